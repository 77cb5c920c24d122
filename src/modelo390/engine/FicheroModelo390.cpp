/*
 * Builds the return's file for the tax agency as one fixed-width text. ContenidoFicheroModelo390
 * checks the developer NIF, then wraps an AUX block and every record of the layout between an
 * opening and a closing tag built from the year. RegistroModelo390 lays out a record's fields in
 * position order, picking one of the alternatives at each position, and CampoModelo390 formats a
 * field by its rule once its condition holds. Conditions read the stored boxes through
 * DatosFicheroModelo390. An amount a field cannot hold raises ErrorModelo390 rather than being
 * cut. GenerarficheroASCII checks the file name before building the content.
 */
#include "modelo390/engine/FicheroModelo390.h"

#include "app/FiltrarCampos.h"
#include "app/FormatoNumerico.h"
#include "app/Mayusculas.h"
#include "app/Varios.h"
#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/DatosFicheroModelo390.h"
#include "modelo390/engine/DisenoModelo390.h"
#include "modelo390/engine/ErrorModelo390.h"
#include "modelo390/engine/LimitesCasillas.h"
#include "modelo390/engine/RepartoTerritorio.h"
#include "modelo390/engine/ValoresCasillas.h"
#include "platform/system/Places.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

#include <cmath>

namespace {

const ClaveCasilla Ejercicio{1, QStringLiteral("2_EJERCICIO")};
const ClaveCasilla Nif{1, QStringLiteral("1_NIF")};
const ClaveCasilla RegimenEntidades{1, QStringLiteral("1_REG_ESP_ENTIDADES")};

// The absolute amount with two decimals and the point, as the rule 3 field
// takes it; the separators go there.
QString centimos(double Importe)
{
    // The sign is dropped here; ConSigno writes it as a separate first character.
    return FormatearNumero(QStringLiteral("0.00"), std::fabs(Importe), QLatin1Char('.'), QLatin1Char(','));
}

// The field's amount; ErrorModelo390 naming the box when the field has too
// few digits for it: a cut amount would file what the return does not say.
double importeCampo(const CatalogoCasillas &Catalogo, const CampoFichero &Campo, const DatosFicheroModelo390 &Datos)
{
    const double importe = Datos.Importe(Catalogo, Campo.Casilla);
    const LimiteImporte limite = LimiteCampo(Campo);
    if (!limite.admite(importe))
        throw ErrorModelo390(MensajeLimite(Campo.Casilla, importe, limite).toStdString());
    return importe;
}

// A split by territory as the window decides it, from the stored
// percentages and box 93.
bool reparto(const DisenoModelo390 &Diseno, const DatosFicheroModelo390 &Datos)
{
    const CasillasLiquidacion &l = Diseno.liquidacion;
    // A copy, so the compensation box can join the percentages.
    std::vector<QString> casillas = l.porcentajes;
    casillas.push_back(l.compensacionTerritorioComun);
    ValoresCasillas valores;
    for (const QString &c : casillas)
        valores.asignar(l.clave(c), Datos.Importe(Diseno.catalogo, l.clave(c)));
    return HayRepartoTerritorio(Diseno, valores);
}

bool cumple(const DisenoModelo390 &Diseno, CondicionCampo Condicion, const DatosFicheroModelo390 &Datos)
{
    switch (Condicion) {
    case CondicionCampo::Siempre:
        return true;
    case CondicionCampo::Persona:
        return !Datos.Entidad();
    case CondicionCampo::Entidad:
        return Datos.Entidad();
    case CondicionCampo::Grupo:
        return Datos.Texto(Diseno.catalogo, RegimenEntidades) == QLatin1String("X");
    case CondicionCampo::UnTerritorio:
    case CondicionCampo::VariosTerritorios:
        // UnTerritorio holds when there is no split, VariosTerritorios when there is one.
        return reparto(Diseno, Datos) == (Condicion == CondicionCampo::VariosTerritorios);
    }
    // Reached only for a value outside the enumeration.
    return false;
}

// A field whose condition does not hold: blanks for texts, zeros for
// numbers, amounts and dates, the "no" of a flag.
QString vacio(const CampoFichero &Campo)
{
    switch (Campo.Regla) {
    case ReglaCampo::CerosIzquierda:
    case ReglaCampo::ConSigno:
    case ReglaCampo::SinSigno:
    case ReglaCampo::Fecha:
        // Fills the field's full width with zeros, including for dates.
        return QString(Campo.Ancho, QLatin1Char('0'));
    case ReglaCampo::Marca:
    case ReglaCampo::MarcaNoVacia:
        // The no-value of a flag is the field's Otro text.
        return QString::fromLatin1(Campo.Otro);
    default:
        return QString(Campo.Ancho, QLatin1Char(' '));
    }
}

QString regla(const QString &Valor, int Ancho, int Tipo)
{
    QString campo;
    FiltrarCampos(campo, Valor, Ancho, Tipo);
    return campo;
}

QString fecha(const QVariant &Valor)
{
    // Accepts both QDateTime and QDate variants.
    const QDate dia = Valor.typeId() == QMetaType::QDateTime ? Valor.toDateTime().date() : Valor.toDate();
    // Dates up to 30 December 1899 count as no date.
    if (Valor.isNull() || !dia.isValid() || dia <= QDate(1899, 12, 30))
        return regla(QStringLiteral("0"), 8, FiltroCerosIzquierda);
    // Day and month are padded to two digits and the year to four, in that order, eight digits in
    // all.
    return regla(QString::number(dia.day()), 2, FiltroCerosIzquierda)
           + regla(QString::number(dia.month()), 2, FiltroCerosIzquierda)
           + regla(QString::number(dia.year()), 4, FiltroCerosIzquierda);
}

QString nifDeclarante(const QString &Nif)
{
    QString nif = ValidarNombre(MayusculasAZ(Nif));
    // Only one zero is added: an eight-character NIF becomes nine, but a shorter one stays short
    // of nine.
    if (nif.size() < 9)
        nif.prepend(QLatin1Char('0'));
    return nif;
}

} // namespace

bool CampoEscritoModelo390(const DisenoModelo390 &Diseno, const CampoFichero &Campo, const DatosFicheroModelo390 &Datos)
{
    return cumple(Diseno, Campo.Condicion, Datos);
}

QString CampoModelo390(const DisenoModelo390 &Diseno, const CampoFichero &Campo, const DatosFicheroModelo390 &Datos)
{
    if (!cumple(Diseno, Campo.Condicion, Datos))
        return vacio(Campo);
    const CatalogoCasillas &catalogo = Diseno.catalogo;
    const auto texto = [&] { return Datos.Texto(catalogo, Campo.Casilla); };
    switch (Campo.Regla) {
    case ReglaCampo::Literal:
        // The literal text is padded with blanks and truncated to the field's width.
        return QString::fromLatin1(Campo.Texto).leftJustified(Campo.Ancho, QLatin1Char(' '), true);
    case ReglaCampo::CerosIzquierda:
        return regla(texto(), Campo.Ancho, FiltroCerosIzquierda);
    case ReglaCampo::BlancosDerecha:
    case ReglaCampo::Ejercicio:
        return regla(texto(), Campo.Ancho, FiltroBlancosDerecha);
    case ReglaCampo::BlancosIzquierda:
        return regla(texto(), Campo.Ancho, FiltroBlancosIzquierda);
    case ReglaCampo::ConSigno: {
        const double importe = importeCampo(catalogo, Campo, Datos);
        const QString digitos = centimos(importe);
        // The sign of the amount as written: -0.001 is a zero.
        const bool negativo = importe < 0 && digitos != QLatin1String("0.00");
        // The sign takes one character, so the digits get Ancho - 1.
        return (negativo ? QStringLiteral("N") : QStringLiteral("0")) + regla(digitos, Campo.Ancho - 1, FiltroImporte);
    }
    case ReglaCampo::SinSigno:
        return regla(centimos(importeCampo(catalogo, Campo, Datos)), Campo.Ancho, FiltroImporte);
    case ReglaCampo::Fecha:
        return fecha(Datos.Valor(catalogo, Campo.Casilla));
    case ReglaCampo::Marca:
        // An "X" selects Texto; any other value selects Otro.
        return QString::fromLatin1(texto() == QLatin1String("X") ? Campo.Texto : Campo.Otro);
    case ReglaCampo::MarcaNoVacia:
        // The first box being non-empty gives Texto; otherwise a second box, when set (page 0
        // means none) and non-empty, gives Otro2; otherwise the answer is Otro.
        if (!texto().isEmpty())
            return QString::fromLatin1(Campo.Texto);
        if (Campo.Casilla2.pagina != 0 && !Datos.Texto(catalogo, Campo.Casilla2).isEmpty())
            return QString::fromLatin1(Campo.Otro2);
        return QString::fromLatin1(Campo.Otro);
    case ReglaCampo::NifDeclarante:
        return regla(nifDeclarante(texto()), Campo.Ancho, FiltroBlancosIzquierda);
    case ReglaCampo::NombreRepresentante: {
        const QString apellidos = texto();
        const QString nombre = Datos.Texto(catalogo, Campo.Casilla2);
        // With no surnames the name stands alone; otherwise the field holds surnames, a blank,
        // then the name.
        return regla(apellidos.isEmpty() ? nombre : apellidos + QLatin1Char(' ') + nombre, Campo.Ancho,
                     FiltroBlancosDerecha);
    }
    }
    // A rule not listed gives an empty value, which RegistroModelo390 pads with blanks to the
    // field's width.
    return {};
}

QString RegistroModelo390(const DisenoModelo390 &Diseno, const RegistroFichero &Registro,
                          const DatosFicheroModelo390 &Datos)
{
    QString texto;
    const std::vector<CampoFichero> &campos = Registro.Campos;
    for (std::size_t i = 0; i < campos.size(); ++i) {
        // Rows at the same position are alternatives: the first whose
        // condition holds is written, else the first written empty.
        std::size_t fin = i + 1;
        // Fields at one position count as alternatives only when they are adjacent in Campos.
        while (fin < campos.size() && campos[fin].Posicion == campos[i].Posicion)
            ++fin;
        const CampoFichero *elegido = nullptr;
        for (std::size_t j = i; j < fin && !elegido; ++j)
            if (cumple(Diseno, campos[j].Condicion, Datos))
                elegido = &campos[j];
        const CampoFichero &campo = elegido ? *elegido : campos[i];
        // Positions are 1-based: the text must end just before the field, so any gap or overlap in
        // the layout raises an error.
        if (texto.size() != campo.Posicion - 1)
            throw ErrorModelo390(QStringLiteral("El registro de la página %1 no tiene el campo de la posición %2 "
                                                "en su sitio")
                                     .arg(Registro.Pagina)
                                     .arg(campo.Posicion)
                                     .toStdString());
        const QString valor = CampoModelo390(Diseno, campo, Datos);
        // Each value is padded or truncated to exactly its width, which keeps the next position
        // check aligned.
        texto += valor.leftJustified(campo.Ancho, QLatin1Char(' '), true);
        // Moves past the alternatives that were not written.
        i = fin - 1;
    }
    return texto;
}

QString ContenidoFicheroModelo390(const DisenoModelo390 &Diseno, const DatosFicheroModelo390 &Datos,
                                  const QString &NifDesarrollador)
{
    // Exactly nine ASCII letters or digits, nothing else.
    static const QRegularExpression nueve(QStringLiteral("^[A-Za-z0-9]{9}$"));
    if (!nueve.match(NifDesarrollador).hasMatch())
        throw ErrorModelo390(QStringLiteral("El NIF del desarrollador \"%1\" no es válido: debe tener 9 letras o "
                                            "dígitos")
                                 .arg(NifDesarrollador)
                                 .toStdString());
    // The year box's text goes into both the opening and the closing tag.
    const QString periodo = Datos.Texto(Diseno.catalogo, Ejercicio);
    QString registro = QStringLiteral("<T3900") + periodo + QStringLiteral("0A0000>");
    // The AUX block is 70 blanks, the layout's file version, 4 blanks, the developer NIF and 213
    // blanks.
    registro += QStringLiteral("<AUX>") + QString(70, QLatin1Char(' ')) + Diseno.versionFichero
                + QString(4, QLatin1Char(' ')) + NifDesarrollador + QString(213, QLatin1Char(' '))
                + QStringLiteral("</AUX>");
    for (const RegistroFichero &r : Diseno.registrosFichero)
        registro += RegistroModelo390(Diseno, r, Datos);
    registro += QStringLiteral("</T3900") + periodo + QStringLiteral("0A0000>");
    return registro;
}

void ComprobarNombreFicheroModelo390(const QString &Nif, const QString &Ejercicio)
{
    static const QRegularExpression nif(QStringLiteral("^[A-Za-z0-9-]+$"));
    static const QRegularExpression ejercicio(QStringLiteral("^[0-9]{4}$"));
    if (!nif.match(Nif).hasMatch())
        throw ErrorModelo390(QStringLiteral("El NIF \"%1\" de la declaración no sirve para nombrar el fichero: "
                                            "solo puede tener letras, dígitos y guiones")
                                 .arg(Nif)
                                 .toStdString());
    if (!ejercicio.match(Ejercicio).hasMatch())
        throw ErrorModelo390(QStringLiteral("El ejercicio \"%1\" de la declaración no es un año de cuatro cifras")
                                 .arg(Ejercicio)
                                 .toStdString());
}

QString NombreFicheroModelo390(const QString &Nif, const QString &Ejercicio)
{
    // The check runs first, so a NIF or year that cannot name a file raises before any content is
    // built, and before the developer NIF is checked.
    ComprobarNombreFicheroModelo390(Nif, Ejercicio);
    return QStringLiteral("OPE.") + Nif + QStringLiteral(".390.") + Ejercicio;
}

FicheroAgencia GenerarficheroASCII(const DisenoModelo390 &Diseno, const DatosFicheroModelo390 &Datos,
                                   const QString &NifDesarrollador)
{
    const QString nombre = NombreFicheroModelo390(Datos.Texto(Diseno.catalogo, Nif),
                                                  Datos.Texto(Diseno.catalogo, Ejercicio));
    const QString contenido = ContenidoFicheroModelo390(Diseno, Datos, NifDesarrollador);
    return FicheroAgencia(places::fileInFolder(places::aeatFolder(), nombre), contenido);
}
