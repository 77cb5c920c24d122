/*
 * Works out how large an amount or how long a text each box of the model 390 may take, and checks
 * values against those bounds. A LimiteImporte counts an amount in whole units of its decimals, so
 * a bound is a count of units, an optional ban on negatives and a scale. The current design's
 * bounds come from the file fields that carry the box, narrowing the 15-digit column bound, while
 * the earlier models use 14 digits with 4 decimals. The checks throw RechazoModelo390 for a value
 * typed into a box and ErrorModelo390 for a whole return, each with a message built here.
 */
#include "modelo390/engine/LimitesCasillas.h"

#include "app/AvisosImporte.h"
#include "app/FormatoNumerico.h"
#include "app/Varios.h"
#include "modelo390/engine/CampoFichero.h"
#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/ComprobacionCasillasModelo390.h"
#include "modelo390/engine/DatosFicheroModelo390.h"
#include "modelo390/engine/DisenoFicheroModelo390.h"
#include "modelo390/engine/DisenoModelo390.h"
#include "modelo390/engine/DisenoModelo390Actual.h"
#include "modelo390/engine/ErrorModelo390.h"
#include "modelo390/engine/ArbolXml.h"
#include "modelo390/engine/ValoresCasillas.h"
#include "platform/dataset/Tecleo.h"
#include "platform/xmldataset/XmlRecordLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// 15 digits: the cents a double holds exactly.
constexpr std::int64_t CentimosColumna = 999999999999999;
// The 2012 and 2011 amounts: 14 digits, 4 of them decimals.
constexpr std::int64_t UnidadesAnterior = 99999999999999;

// A count of Digitos nines, never above the 15-digit column bound: nueves(5) is 99999, nueves(20)
// stops at 15 nines, and zero or fewer digits give 0.
std::int64_t nueves(int Digitos)
{
    std::int64_t n = 0;
    for (int i = 0; i < Digitos && n < CentimosColumna; ++i)
        n = n * 10 + 9;
    return std::min(n, CentimosColumna);
}

double potencia(int Decimales)
{
    return std::pow(10.0, Decimales);
}

// Non-finite values and those of 1e18 or more skip the mask and print with 17 significant digits;
// the rest get a thousands mask with Decimales decimals, so 2 gives "#,##0.00".
QString texto(double Importe, int Decimales)
{
    if (!std::isfinite(Importe) || std::fabs(Importe) >= 1e18)
        return QString::number(Importe, 'g', 17);
    return FormatearNumero(QStringLiteral("#,##0.") + QString(Decimales, QLatin1Char('0')), Importe);
}

// A Limite of zero or less means no bound yet, so the width stands: menor(0, 14) is 14, menor(10,
// 14) is 10.
int menor(int Limite, int Ancho)
{
    return Limite > 0 ? std::min(Limite, Ancho) : Ancho;
}

// Walks the whole tree depth first, narrowing Limite by every node that carries the box and has a
// positive width.
void limiteXml(const std::vector<NodoXml> &Nodos, const ClaveCasilla &Clave, int &Limite)
{
    for (const NodoXml &n : Nodos) {
        if (n.ancho > 0 && n.campo == Clave)
            Limite = menor(Limite, n.ancho);
        limiteXml(n.hijos, Clave, Limite);
    }
}

// The field rules whose fields hold text, the only ones LimiteTexto measures.
bool textual(ReglaCampo Regla)
{
    switch (Regla) {
    case ReglaCampo::CerosIzquierda:
    case ReglaCampo::BlancosDerecha:
    case ReglaCampo::BlancosIzquierda:
    case ReglaCampo::NifDeclarante:
        return true;
    default:
        return false;
    }
}

} // namespace

// Compares in whole units of the limit's decimals, rounded half away from zero: with 2 decimals
// 1.5 is 150 units. A negative that rounds to 0 units, such as -0.004 with 2 decimals, passes even
// an unsigned limit.
bool LimiteImporte::admite(double Importe) const
{
    // Far beyond any limit, and beyond what the units' integer holds.
    if (!std::isfinite(Importe) || std::fabs(Importe) * potencia(decimales) >= 1e18)
        return false;
    const std::int64_t unidades = std::llround(Importe * potencia(decimales));
    if (sinSigno && unidades < 0)
        return false;
    return std::llabs(unidades) <= maximoUnidades;
}

// The bound back in currency: 99999999999999 units at 4 decimals give 9999999999.9999.
double LimiteImporte::maximo() const
{
    return double(maximoUnidades) / potencia(decimales);
}

double LimiteImporte::minimo() const
{
    return sinSigno ? 0.0 : -maximo();
}

LimiteImporte LimiteColumna()
{
    return {CentimosColumna};
}

// A signed field keeps one position for the sign, so width 10 allows 9 nines; an unsigned one uses
// every position, is capped by Tope when Tope is positive, and counts cents. Any other rule falls
// back to the column bound.
LimiteImporte LimiteCampo(const CampoFichero &Campo)
{
    switch (Campo.Regla) {
    case ReglaCampo::ConSigno:
        return {nueves(Campo.Ancho - 1)};
    case ReglaCampo::SinSigno:
        return {Campo.Tope > 0 ? std::min(nueves(Campo.Ancho), std::int64_t(Campo.Tope)) : nueves(Campo.Ancho), 2,
                true};
    default:
        return LimiteColumna();
    }
}

// Starts at the column bound and keeps the smallest maximum of every field of the design that
// carries the box; a single unsigned field makes the box unsigned. The decimals stay the column
// bound's.
LimiteImporte LimiteCasilla(const DisenoModelo390 &Diseno, const ClaveCasilla &Clave)
{
    LimiteImporte limite = LimiteColumna();
    for (const RegistroFichero &registro : Diseno.registrosFichero) {
        for (const CampoFichero &campo : registro.Campos) {
            if (!(campo.Casilla == Clave))
                continue;
            const LimiteImporte delCampo = LimiteCampo(campo);
            limite.maximoUnidades = std::min(limite.maximoUnidades, delCampo.maximoUnidades);
            limite.sinSigno = limite.sinSigno || delCampo.sinSigno;
        }
    }
    return limite;
}

LimiteImporte LimiteImporteModelo390Anterior()
{
    return {UnidadesAnterior, 4};
}

// Only numeric boxes 114 to 138 of page 7 are narrowed further, by the current design's bound
// rescaled to 4 decimals: a current bound in 2 decimals is multiplied by 100, so 999999999 units
// become 99999999900. Their sign rule also follows the current design.
LimiteImporte LimiteImporteModelo390Anterior(const ClaveCasilla &Clave)
{
    LimiteImporte limite = LimiteImporteModelo390Anterior();
    bool numero = false;
    const int casilla = Clave.casilla.toInt(&numero);
    if (Clave.pagina != 7 || !numero || casilla < 114 || casilla > 138)
        return limite;
    const LimiteImporte actual = LimiteCasilla(DisenoModelo390Actual(), Clave);
    const double escala = potencia(limite.decimales - actual.decimales);
    limite.maximoUnidades = std::min(limite.maximoUnidades, std::int64_t(double(actual.maximoUnidades) * escala));
    limite.sinSigno = actual.sinSigno;
    return limite;
}

// Percentage boxes take the 0 to 100 bound whatever their key.
LimiteImporte LimiteImporteModelo390Anterior(const Casilla &c)
{
    if (c.clase != ClaseCasilla::Porcentaje)
        return LimiteImporteModelo390Anterior(c.clave);
    return LimitePorcentajeModelo390Anterior();
}

// 100 counted at the amounts' 4 decimals, that is 1000000 units, with no negatives.
LimiteImporte LimitePorcentajeModelo390Anterior()
{
    const LimiteImporte importe = LimiteImporteModelo390Anterior();
    return {std::int64_t(100 * potencia(importe.decimales)), importe.decimales, true};
}

// Only amount and percentage boxes with non-blank text are checked. Unreadable text throws the
// reader's own rejection; a readable value outside its bound throws the limit message.
void ComprobarImporteLibreModelo390Anterior(const QString &Nombre, ClaseCasilla Clase, const QString &Texto)
{
    if ((Clase != ClaseCasilla::Importe && Clase != ClaseCasilla::Porcentaje) || Texto.trimmed().isEmpty())
        return;
    // The notice quotes the amount as it stands in the box.
    const ds::TecleoEnCurso tecleo(Texto);
    QString rechazo;
    const std::optional<double> importe = LeerImporteTecleado(Nombre, Texto, Decimales, rechazo);
    if (!importe)
        throw RechazoModelo390(rechazo.toStdString());
    const LimiteImporte limite =
        Clase == ClaseCasilla::Porcentaje ? LimitePorcentajeModelo390Anterior() : LimiteImporteModelo390Anterior();
    if (!limite.admite(*importe))
        throw RechazoModelo390(MensajeLimite(Nombre, *importe, limite).toStdString());
}

// Starts at Columna and narrows by each text field of the design that carries the box, skipping
// fields meant for the other kind of company, as Entidad chooses.
int LimiteTexto(const DisenoModelo390 &Diseno, const ClaveCasilla &Clave, bool Entidad, int Columna)
{
    int limite = Columna;
    for (const RegistroFichero &registro : Diseno.registrosFichero) {
        for (const CampoFichero &campo : registro.Campos) {
            if (!(campo.Casilla == Clave) || !textual(campo.Regla))
                continue;
            // The other kind of company's field never carries the box.
            if ((campo.Condicion == CondicionCampo::Persona && Entidad)
                || (campo.Condicion == CondicionCampo::Entidad && !Entidad))
                continue;
            limite = menor(limite, campo.Ancho);
        }
    }
    return limite;
}

QString MensajeLimite(const ClaveCasilla &Clave, double Importe, const LimiteImporte &Limite)
{
    return MensajeLimite(NombreCasilla(Clave.pagina, Clave.casilla), Importe, Limite);
}

// The amount and both bounds are shown with the limit's decimals.
QString MensajeLimite(const QString &Nombre, double Importe, const LimiteImporte &Limite)
{
    return QStringLiteral("%1 no admite el importe %2: debe estar entre %3 y %4.")
        .arg(Nombre, ImporteRechazado(Importe, texto(Importe, Limite.decimales)),
             texto(Limite.minimo(), Limite.decimales), texto(Limite.maximo(), Limite.decimales));
}

// The second box's name stands mid-sentence, so its first letter is lowered.
QString MensajeLimiteCalculada(const ClaveCasilla &Clave, const ClaveCasilla &Calculada, double Total,
                               const LimiteImporte &Limite)
{
    QString calculada = NombreCasilla(Calculada.pagina, Calculada.casilla);
    calculada.replace(0, 1, calculada.at(0).toLower());
    return QStringLiteral("%1 no admite ese importe: con él, %2 pasaría a %3, y debe estar entre %4 y %5.")
        .arg(NombreCasilla(Clave.pagina, Clave.casilla), calculada, texto(Total, Limite.decimales),
             texto(Limite.minimo(), Limite.decimales), texto(Limite.maximo(), Limite.decimales));
}

// The total is shown with 2 decimals whatever the box's own limit.
QString MensajeAnchoCalculada(const ClaveCasilla &Clave, const ClaveCasilla &Calculada, double Total, int Ancho)
{
    QString calculada = NombreCasilla(Calculada.pagina, Calculada.casilla);
    calculada.replace(0, 1, calculada.at(0).toLower());
    return QStringLiteral("%1 no admite ese importe: con él, %2 pasaría a %3, que no cabe en los %4 caracteres que "
                          "guarda la declaración.")
        .arg(NombreCasilla(Clave.pagina, Clave.casilla), calculada, texto(Total, 2))
        .arg(Ancho);
}

// Pages below 2, page 5 and boxes without an amount are skipped; the first amount outside its
// bound stops the check.
void ComprobarImportesModelo390(const DisenoModelo390 &Diseno, const DatosFicheroModelo390 &Datos)
{
    for (const Casilla &c : Diseno.catalogo.casillas()) {
        if (c.clave.pagina < 2 || c.clave.pagina == 5 || !LlevaImporte(c.tipo))
            continue;
        const double importe = Datos.Importe(Diseno.catalogo, c.clave);
        const LimiteImporte limite = LimiteCasilla(Diseno, c.clave);
        if (!limite.admite(importe))
            throw ErrorModelo390(MensajeLimite(c.clave, importe, limite).toStdString());
    }
}

int LimiteTextoXml(const std::vector<NodoXml> &Arbol, const ClaveCasilla &Clave, int Columna)
{
    int limite = Columna;
    limiteXml(Arbol, Clave, limite);
    return limite;
}

// First each amount box present in Valores is checked against its earlier-model bound; then the
// sum over territories, where an absent box counts as 0.
void ComprobarImportesModelo390Anterior(const CatalogoCasillas &Catalogo, const ValoresCasillas &Valores)
{
    for (const Casilla &c : Catalogo.casillas()) {
        if (!LlevaImporte(c.tipo) || !Valores.contiene(c.clave))
            continue;
        const LimiteImporte limite = LimiteImporteModelo390Anterior(c);
        const double importe = Valores.importe(c.clave);
        if (!limite.admite(importe))
            throw ErrorModelo390(MensajeLimite(c.clave, importe, limite).toStdString());
    }
    const auto importe = [&](const ClaveCasilla &Clave) {
        return Valores.contiene(Clave) ? Valores.importe(Clave) : 0.0;
    };
    if (const std::optional<QString> rechazo = RechazoSumaTerritorios(DisenoModelo390Actual(), importe))
        throw ErrorModelo390(rechazo->toStdString());
}

QString MensajeTextoLargo(const QString &Nombre, const QString &Texto, int Ancho)
{
    return QStringLiteral("%1 no admite \"%2\": el fichero de la Agencia Tributaria solo admite %3 caracteres en "
                          "ella; escríbalo con %3 caracteres como mucho.")
        .arg(Nombre, Texto)
        .arg(Ancho);
}

// Only text fields whose box does not carry an amount are measured, by the string's length against
// the field's size; the first one too long throws.
void ComprobarTextosModelo390Anterior(const CatalogoCasillas &Catalogo, const xmlds::XmlRecordLayout &Registro,
                                      const std::function<QVariant(int)> &Valor,
                                      const std::function<QString(const QString &)> &Nombre)
{
    const std::vector<xmlds::XmlRecordField> &campos = Registro.fields();
    for (int i = 0; i < int(campos.size()); ++i) {
        const xmlds::XmlRecordField &campo = campos[size_t(i)];
        const Casilla *c = Catalogo.buscarColumna(campo.name);
        if (campo.kind != xmlds::XmlValueKind::Text || (c && LlevaImporte(c->tipo)))
            continue;
        const QString texto = Valor(i).toString();
        if (texto.size() > campo.size)
            throw ErrorModelo390(MensajeTextoLargo(Nombre(campo.name), texto, campo.size).toStdString());
    }
}
