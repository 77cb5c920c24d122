/*
 * Declares the column tables of the Modelo 349 header, its intracommunity operator lines and its
 * rectification lines, plus the text widths the filing file gives some of those columns. It also
 * holds the checks and notices for amounts, integers and years entered into them. The three spans
 * expose the tables in declared order, so a header's key is the first header column.
 * PosicionesImporte349 gives the digits the file holds for an amount column, ImporteCabe349 tests
 * a value against them, and MensajeImporte349 states the range those digits allow.
 */
#include "app/ColumnasModelo349.h"

#include "app/AvisosImporte.h"
#include "app/FormatoNumerico.h"
#include "platform/dataset/Tecleo.h"

#include <cmath>
#include <limits>

namespace {

using T = ds::FieldType;

// Each row gives the column name, field type, text length (0 where not text), label, a flag, and
// for year columns an Anio349 rule; the key comes first, which CabeceraModelo349 relies on.
const ColumnaModelo349 cabecera[] = {
    {"IDMODELO_349", T::Integer, 0, "", true},
    {"EJERCICIO_349", T::Integer, 0, "Ejercicio", false, Anio349::Obligatorio},
    {"ESTADO_349", T::String, 1, "Estado", false},
    {"NIF_349", T::String, 20, "Nif", true},
    {"NOMBRE_RAZONSOCIAL_349", T::String, 50, "Apellidos y Nombre o Razón Social del Declarante", false},
    {"TIPO_SOPORTE_349", T::String, 1, "Tipo Soporte", false},
    {"TELEFONO_CONTACTO_349", T::String, 15, "Telf. Contacto", false},
    {"PERSONA_CONTACTO_349", T::String, 50, "Persona Contacto", false},
    {"NUMERO_IDENTIFICATIVO_349", T::Integer, 0, "Número Identificativo", false},
    {"DECLARACION_COMPLEMENTARIA_349", T::String, 1, "Declaración Complementaria", false},
    {"DECLARACION_SUSTITUTIVA_349", T::String, 1, "Declaración Sustitutiva", false},
    // Thirteen digits: text since the upgrade that widened it.
    {"DECL_ANT_NUMIDENTIFICATIVO_349", T::String, 13, "Nº. Identificativo Declaración Anterior", false},
    {"PERIODO_349", T::String, 3, "Período", false},
    {"NUM_TOTAL_OPER_INTRA_349", T::Integer, 0, "Nº. Total Operaciones", false},
    {"IMPORTE_OPER_INTRA_349", T::Float, 0, "Importe Operaciones", false},
    {"NUM_TOTAL_OPER_INTRA_RECT_349", T::Integer, 0, "Nº. Total Operaciones Rectificativas", false},
    {"IMPORTE_RECTIFICACIONES_349", T::Float, 0, "Importe Operaciones Rectificativas", false},
    {"CAMBIO_PERIODICIDAD_349", T::String, 1, "Cambio Periodicidad", false},
    {"NIF_REPRESENTANTE_349", T::String, 20, "Nif Representante", false},
    {"SELLO_ELECTRONICO_349", T::String, 15, "Sello Electrónico", false},
    {"FECHAPRESENTACION_349", T::DateTime, 0, "Fecha Presentación", true},
    {"FECHAALTA_349", T::DateTime, 0, "Fecha Alta", true},
    {"FECHAMODIFICACION_349", T::DateTime, 0, "Fecha Modificación", false},
    {"USUARIOALTA_349", T::Integer, 0, "Usuario Alta", true},
    {"USUARIOMODIFICACION_349", T::Integer, 0, "Usuario Modificación", false},
    {"FECHADESDESOPOR_349", T::DateTime, 0, "Fecha Desde Adquisiciones", false},
    {"FECHAHASTASOPOR_349", T::DateTime, 0, "Fecha Hasta Adquisiciones", false},
    {"FECHADESDEREPER_349", T::DateTime, 0, "Fecha Desde Entregas", false},
    {"FECHAHASTAREPER_349", T::DateTime, 0, "Fecha Hasta Entregas", false},
};

// Operator lines point to their header through ID_MODELO_349; their count and base sum are the
// header's boxes 01 and 02.
const ColumnaModelo349 operadores[] = {
    {"IDOPE_INTRACOMUNITARIAS_MOD_349", T::Integer, 0, "", true},
    {"ID_MODELO_349", T::Integer, 0, "", true},
    {"EJERCICIO_349", T::Integer, 0, "", false, Anio349::Obligatorio},
    {"NIF_DECLARANTE_349", T::String, 20, "NIF Declarante", false},
    {"NIF_OPE_INTRACOMUNITARTIO_349", T::String, 20, "NIF Comunitario", false},
    {"NOMBRE_RAZONSOC_OPE_INTRA_349", T::String, 50, "Apellidos y Nombre, denominación o Razón Social", false},
    {"CLAVE_OPERACION_349", T::String, 1, "Clave", false},
    {"BASE_IMPONIBLE_349", T::Float, 0, "Base Imponible", false},
    {"CODIGO_PAIS_349", T::String, 2, "Cód. País", false},
    {"FECHAALTA_349", T::DateTime, 0, "Fecha Alta", true},
    {"FECHAMODIFICACION_349", T::DateTime, 0, "Fecha Modificación", false},
    {"USUARIOALTA_349", T::Integer, 0, "Usuario Alta", true},
    {"USUARIOMODIFICACION_349", T::Integer, 0, "Usuario Modificación", false},
    {"NOMBRECUENTA", T::String, 50, "", false},
};

// The rectified year is four characters of text, with Anio349::Opcional where the line's own year
// has Anio349::Obligatorio.
const ColumnaModelo349 rectificaciones[] = {
    {"IDRECTIFICA_PERI_ANTE_MOD_349", T::Integer, 0, "", true},
    {"ID_MODELO_349", T::Integer, 0, "", true},
    {"EJERCICIO_349", T::Integer, 0, "", false, Anio349::Obligatorio},
    {"NIF_DECLARANTE_349", T::String, 20, "NIF Declarante", false},
    {"NIF_OPE_INTRACOMUNITARTIO_349", T::String, 20, "NIF Comunitario", false},
    {"NOMBRE_RAZONSOC_OPE_INTRA_349", T::String, 50, "Apellidos y Nombre, denominación o Razón Social", false},
    {"CLAVE_OPERACION_349", T::String, 1, "Clave", false},
    {"RECT_EJERCICIO_349", T::String, 4, "Ejercicio Rectificación", false, Anio349::Opcional},
    {"RECT_PERIODO_349", T::String, 3, "Período Rectificación", false},
    {"RECT_BASEIMPONIBLE_RECTIFIC_349", T::Float, 0, "Base Imponible Rectificada", false},
    {"RECT_BASEIMPONIBLE_ANTERIOR_349", T::Float, 0, "Base Imponible declarada anteriormente", false},
    {"CODIGO_PAIS_349", T::String, 2, "Cód. País", false},
    {"FECHAALTA_349", T::DateTime, 0, "Fecha Alta", true},
    {"FECHAMODIFICACION_349", T::DateTime, 0, "Fecha Modificación", false},
    {"USUARIOALTA_349", T::Integer, 0, "Usuario Alta", true},
    {"USUARIOMODIFICACION_349", T::Integer, 0, "Usuario Modificación", false},
    {"NOMBRECUENTA", T::String, 50, "", false},
};

// The declarant record's name, telephone, contact, earlier return and
// period; a line's operator name and id and rectified period.
const AnchoTexto349 textosFichero[] = {
    {"NOMBRE_RAZONSOCIAL_349", 40, false},
    {"TELEFONO_CONTACTO_349", 9, true},
    {"PERSONA_CONTACTO_349", 40, false},
    {"DECL_ANT_NUMIDENTIFICATIVO_349", 13, true},
    {"PERIODO_349", 2, false},
    {"NOMBRE_RAZONSOC_OPE_INTRA_349", 40, false},
    // The country code and the id: 17 when the id begins with the code.
    {"NIF_OPE_INTRACOMUNITARTIO_349", 17, false},
    {"RECT_PERIODO_349", 2, false},
};

} // namespace

// The name is compared without case; the result is nullptr for a column with no entry in
// textosFichero.
const AnchoTexto349 *AnchoTexto349De(const QString &Columna)
{
    for (const AnchoTexto349 &t : textosFichero)
        if (Columna.compare(QLatin1String(t.nombre), Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// These are views over the static arrays above, which live for the whole program.
const std::span<const ColumnaModelo349> ColumnasModelo349 = cabecera;
const std::span<const ColumnaModelo349> ColumnasOperadores349 = operadores;
const std::span<const ColumnaModelo349> ColumnasRectificaciones349 = rectificaciones;

// For example, IMPORTE_OPER_INTRA_349 gives 15, BASE_IMPONIBLE_349 gives 13, and any column not
// named here gives 0.
int PosicionesImporte349(const QString &Columna)
{
    if (Columna == QLatin1String("IMPORTE_OPER_INTRA_349") || Columna == QLatin1String("IMPORTE_RECTIFICACIONES_349"))
        return 15;
    if (Columna == QLatin1String("BASE_IMPONIBLE_349") || Columna == QLatin1String("RECT_BASEIMPONIBLE_RECTIFIC_349") ||
        Columna == QLatin1String("RECT_BASEIMPONIBLE_ANTERIOR_349"))
        return 13;
    return 0;
}

namespace {

// The largest number of cents in that many digits.
double maximo(int Digitos)
{
    // With 13 digits: (10^13 - 1) / 100 = 99,999,999,999.99.
    return (std::pow(10.0, Digitos) - 1) / 100.0;
}

QString texto(double Importe)
{
    // Non-finite values and those from 10^17 up, the ones ImporteCabe349 refuses outright, are
    // written with 17 significant digits rather than the grouped pattern.
    if (!std::isfinite(Importe) || std::fabs(Importe) >= 1e17)
        return QString::number(Importe, 'g', 17);
    return FormatearNumero(QStringLiteral("#,##0.00"), Importe);
}

} // namespace

bool ImporteCabe349(double Importe, int Posiciones)
{
    // Beyond 10^17 a double holds no cents at all (and no file field takes it).
    if (!std::isfinite(Importe) || std::fabs(Importe) >= 1e17)
        return false;
    // Cents of the absolute value, rounded to the nearest.
    const long long centimos = std::llround(std::fabs(Importe) * 100.0);
    // A negative amount gives up one position to its sign unless it rounds to zero cents. With 13
    // positions, 99,999,999,999.99 is 13 digits of cents and fits, -99,999,999,999.99 needs 14 and
    // is refused, and -9,999,999,999.99 fits in 12.
    const int digitos = Importe < 0 && centimos != 0 ? Posiciones - 1 : Posiciones;
    return QString::number(centimos).size() <= digitos;
}

QString SujetoColumna349(const QString &Columna, const QString &Etiqueta)
{
    // The header's four totals are named as boxes 01 to 04, and the return's number by its quoted
    // title, through NombreCasilla with no page, as in "La casilla 02".
    static const struct {
        const char *columna;
        const char *casilla;
    } casillas[] = {
        {"NUM_TOTAL_OPER_INTRA_349", "01"},
        {"IMPORTE_OPER_INTRA_349", "02"},
        {"NUM_TOTAL_OPER_INTRA_RECT_349", "03"},
        {"IMPORTE_RECTIFICACIONES_349", "04"},
        {"NUMERO_IDENTIFICATIVO_349", "\"Número identificativo de la declaración\""},
    };
    for (const auto &c : casillas)
        if (Columna == QLatin1String(c.columna))
            return NombreCasilla(0, QString::fromUtf8(c.casilla));
    // Any other column is named by the label the caller passes.
    return QStringLiteral("La columna \"%1\"").arg(Etiqueta);
}

QString MensajeImporte349(const QString &Sujeto, double Importe, int Posiciones)
{
    // The range stated is the one ImporteCabe349 accepts: the lower bound has one digit fewer for
    // the sign, so with 13 positions it runs from -9,999,999,999.99 to 99,999,999,999.99. The
    // refused amount is quoted as typed when the typing reads as that amount.
    return QStringLiteral("%1 no admite el importe %2: el fichero de la Agencia Tributaria solo "
                          "admite importes entre %3 y %4.")
        .arg(Sujeto, ImporteRechazado(Importe, texto(Importe)), texto(-maximo(Posiciones - 1)),
             texto(maximo(Posiciones)));
}

QString MensajeEntero349(const QString &Sujeto, const QString &Texto)
{
    // The text quoted is what was typed when anything was, else the given text.
    const QString tecleado = ds::textoTecleado().trimmed();
    // The stated bounds are those of int.
    return QStringLiteral("%1 no admite \"%2\": solo admite un número entero de %3 a %4.")
        .arg(Sujeto, tecleado.isEmpty() ? Texto.trimmed() : tecleado)
        .arg(std::numeric_limits<int>::min())
        .arg(std::numeric_limits<int>::max());
}

std::optional<int> Anio349Admitido(const QString &Texto)
{
    const QString t = Texto.trimmed();
    // Exactly four characters after trimming, each an ASCII digit, so "16" and "+2016" are both
    // refused.
    if (t.size() != 4)
        return std::nullopt;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    const int anio = t.toInt();
    // Then the year must lie from PrimerAnio349 to UltimoAnio349, both included.
    if (anio < PrimerAnio349 || anio > UltimoAnio349)
        return std::nullopt;
    return anio;
}

QString MensajeAnio349(const QString &Sujeto, const QString &Texto)
{
    // Typed text wins over the given text, as in the other notices.
    const QString tecleado = ds::textoTecleado().trimmed().isEmpty() ? Texto.trimmed() : ds::textoTecleado().trimmed();
    // Nothing typed and nothing given means a blank box, which gets its own notice.
    if (tecleado.isEmpty())
        return QStringLiteral("%1 no puede quedar vacía: escriba el ejercicio con sus cuatro cifras, de %2 a %3.")
            .arg(Sujeto)
            .arg(PrimerAnio349)
            .arg(UltimoAnio349);
    return QStringLiteral("%1 no admite \"%2\": el ejercicio se escribe con sus cuatro cifras, de %3 a %4.")
        .arg(Sujeto, tecleado)
        .arg(PrimerAnio349)
        .arg(UltimoAnio349);
}
