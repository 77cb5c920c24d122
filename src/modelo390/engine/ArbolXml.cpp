#include "modelo390/engine/ArbolXml.h"

#include "modelo390/engine/DocumentoXml.h"

#include <algorithm>

namespace {

bool tieneValor(const FuenteXml &Fuente, const ClaveCasilla &Campo)
{
    FormaValorXml forma = FormaValorXml::Texto;
    const QString texto = Fuente.Valor(Campo, &forma);
    return TieneValorXml(texto, forma);
}

QString texto(const FuenteXml &Fuente, const ClaveCasilla &Campo)
{
    FormaValorXml forma = FormaValorXml::Texto;
    return Fuente.Valor(Campo, &forma);
}

bool cumple(const TerminoXml &t, const FuenteXml &Fuente)
{
    const auto alguno = [&](auto prueba) { return std::any_of(t.campos.begin(), t.campos.end(), prueba); };
    switch (t.prueba) {
    case PruebaXml::ConValor:
        return alguno([&](const ClaveCasilla &c) { return tieneValor(Fuente, c); });
    case PruebaXml::AlgunoIgual:
        return alguno([&](const ClaveCasilla &c) { return texto(Fuente, c) == t.literal; });
    case PruebaXml::NingunoIgual:
        return !alguno([&](const ClaveCasilla &c) { return texto(Fuente, c) == t.literal; });
    case PruebaXml::Desde:
        return alguno([&](const ClaveCasilla &c) { return QString::compare(texto(Fuente, c), t.literal) >= 0; });
    case PruebaXml::Entidad:
        return Fuente.Entidad();
    case PruebaXml::Persona:
        return !Fuente.Entidad();
    }
    return false;
}

void escribir(DocumentoXml &Documento, const NodoXml &Nodo, int Nivel, int Extra, const FuenteXml &Fuente)
{
    if (!std::all_of(Nodo.condicion.begin(), Nodo.condicion.end(),
                     [&](const TerminoXml &t) { return cumple(t, Fuente); }))
        return;
    const int extra = Extra + Nodo.blancosExtra;
    if (Nodo.elemento.isEmpty()) {
        for (const NodoXml &hijo : Nodo.hijos)
            escribir(Documento, hijo, Nivel, extra, Fuente);
        return;
    }
    const int blancos = 2 * Nivel + extra;
    if (Nodo.contenedor || !Nodo.hijos.empty()) {
        Documento.Abrir(Nodo.elemento, blancos);
        for (const NodoXml &hijo : Nodo.hijos)
            escribir(Documento, hijo, Nivel + 1, extra, Fuente);
        Documento.Cerrar(Nodo.elemento, blancos);
        return;
    }
    if (!Nodo.tieneCampo()) {
        if (Nodo.constante.isEmpty())
            Documento.Vacio(Nodo.elemento, blancos);
        else
            Documento.Hoja(Nodo.elemento, Nodo.constante, blancos, Nodo.elemento);
        return;
    }
    FormaValorXml forma = FormaValorXml::Texto;
    QString valor = Fuente.Valor(Nodo.campo, &forma);
    if (!Nodo.siempre && !TieneValorXml(valor, forma))
        return;
    if (Nodo.cero && valor.isEmpty() && forma == FormaValorXml::Importe)
        valor = ImporteXml(0);
    if (Nodo.absoluto && valor.startsWith(QLatin1Char('-')))
        valor.remove(0, 1);
    // Cut first, escape after: an entity is never split.
    if (Nodo.ancho > 0)
        valor.truncate(Nodo.ancho);
    Documento.Hoja(Nodo.elemento, valor, blancos, Nodo.elemento + QStringLiteral(" (") + Fuente.Nombre(Nodo.campo)
                                                       + QLatin1Char(')'));
}

} // namespace

void EscribirArbolXml(DocumentoXml &Documento, const std::vector<NodoXml> &Nodos, const FuenteXml &Fuente)
{
    for (const NodoXml &nodo : Nodos)
        escribir(Documento, nodo, 1, 0, Fuente);
}
