/*
 * Turns a grid's title-popup choices into column filters, tests cell values against them and
 * stores them in an ini file. wwFiltroDeEtiqueta maps a menu tag and the asked values to a
 * TwwFieldInfo, using wwRangoFechas for the date items. wwCumpleFiltro then checks one cell,
 * comparing it as a number, a date or text according to the QVariant's type, and inverts the
 * result for NonMatching filters. wwGuardarFiltros and wwLeerFiltros write and read the same keys,
 * each suffixed with the filter's position, so a list read back keeps its order.
 */
#include "components/wwFiltrosRejilla.h"

#include "platform/system/IniFile.h"

#include <QDateTime>

namespace {

// The one format dates are written in; wwFechaDeTexto also accepts an unpadded day and month when
// reading.
const QString kFormatoFecha = QStringLiteral("dd/MM/yyyy");

QDate primeroDeMes(const QDate &d)
{
    return QDate(d.year(), d.month(), 1);
}

QDate finDeMes(const QDate &d)
{
    return QDate(d.year(), d.month(), d.daysInMonth());
}

// The first day of the three-month quarter holding a date.
QDate inicioTrimestre(const QDate &d)
{
    // Integer division groups months in threes: month 5 gives (4 / 3) * 3 + 1 = 4, and month 12
    // gives 10.
    return QDate(d.year(), (d.month() - 1) / 3 * 3 + 1, 1);
}

QString iniBool(bool b)
{
    // Booleans are stored as "1" and "0"; leerBool reads those back, and also "true" and "-1".
    return b ? QStringLiteral("1") : QStringLiteral("0");
}

bool leerBool(const QString &texto)
{
    // Any other text, including an empty or missing key, reads as false; case and surrounding
    // blanks are ignored.
    const QString t = texto.trimmed().toLower();
    return t == QLatin1String("1") || t == QLatin1String("true") || t == QLatin1String("-1");
}

// A value and a filter text as comparable values of the cell's kind: -1, 0,
// 1, or nullopt when the text is not a value of that kind.
std::optional<int> comparar(const QVariant &valor, const QString &texto, bool mayusculas)
{
    // Only these four types are compared as numbers; any other type, such as an unsigned or float
    // column, falls through to the text comparison below.
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Double: {
        bool ok = false;
        // A decimal comma is accepted, so "3,5" becomes 3.5. Text that does not parse returns
        // nullopt, and the filter then fails on this cell rather than matching.
        double n = QString(texto).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(&ok);
        if (!ok)
            return std::nullopt;
        const double v = valor.toDouble();
        return v < n ? -1 : (v > n ? 1 : 0);
    }
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        const QDate f = wwFechaDeTexto(texto);
        if (!f.isValid())
            return std::nullopt;
        // A date-time cell is compared by its date alone, so a filter for one day matches every
        // time on that day.
        const QDate v = valor.typeId() == QMetaType::QDate ? valor.toDate() : valor.toDateTime().date();
        return v < f ? -1 : (v > f ? 1 : 0);
    }
    default:
        // Here the result is QString::compare's, which can be any negative or positive number
        // rather than just -1 or 1; callers only test its sign or zero.
        return valor.toString().compare(texto, mayusculas ? Qt::CaseSensitive : Qt::CaseInsensitive);
    }
}

bool cumple(const TwwFieldInfo &f, const QVariant &valor)
{
    // A null or invalid value, or one whose text is empty, counts as an empty cell.
    const bool vacio = !valor.isValid() || valor.isNull() || valor.toString().isEmpty();
    // Only the exact empty-marker filter matches empty cells. For every other filter an empty cell
    // fails here, before wwCumpleFiltro applies NonMatching, so an empty cell passes a negated
    // filter of any other kind.
    if (f.FilterValue == wwMarcaVacio() && f.MatchType == fdMatchExact)
        return vacio;
    if (vacio)
        return false;
    const Qt::CaseSensitivity cs = f.CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const QString texto = valor.toString();
    switch (f.MatchType) {
    case fdMatchStart:
        return texto.startsWith(f.FilterValue, cs);
    case fdMatchAny:
        return texto.contains(f.FilterValue, cs);
    case fdMatchEnd:
        return texto.endsWith(f.FilterValue, cs);
    case fdMatchExact: {
        const std::optional<int> c = comparar(valor, f.FilterValue, f.CaseSensitive);
        return c && *c == 0;
    }
    case fdMatchRange: {
        // Each bound is inclusive and optional. An empty MinValue or MaxValue leaves that side
        // open, and a bound text that is not a value of the cell's kind fails the cell.
        if (!f.MinValue.isEmpty()) {
            const std::optional<int> c = comparar(valor, f.MinValue, f.CaseSensitive);
            if (!c || *c < 0)
                return false;
        }
        if (!f.MaxValue.isEmpty()) {
            const std::optional<int> c = comparar(valor, f.MaxValue, f.CaseSensitive);
            if (!c || *c > 0)
                return false;
        }
        return true;
    }
    case fdMatchKeyword:
        // Matches when one blank-separated word of the cell equals the whole filter value.
        return texto.split(QLatin1Char(' '), Qt::SkipEmptyParts).contains(f.FilterValue, cs);
    default:
        // An unknown match type lets every cell through.
        return true;
    }
}

} // namespace

QString wwMarcaVacio()
{
    // Stored as the FilterValue of tags 301 and 302; cumple recognises it only with an exact
    // match.
    return QStringLiteral("<Vacío>");
}

QString wwTextoFecha(const QDate &fecha)
{
    return fecha.toString(kFormatoFecha);
}

QDate wwFechaDeTexto(const QString &texto)
{
    // The padded form is tried first, then day and month without leading zeros, both after
    // trimming. An invalid QDate means neither form matched.
    QDate d = QDate::fromString(texto.trimmed(), kFormatoFecha);
    if (!d.isValid())
        d = QDate::fromString(texto.trimmed(), QStringLiteral("d/M/yyyy"));
    return d;
}

TwwRangoFechas wwRangoFechas(int Tag, const QDate &Hoy)
{
    // Weeks run from Sunday to Saturday.
    const QDate domingo = Hoy.addDays(-(Hoy.dayOfWeek() % 7));
    // The Sunday above comes from dayOfWeek, which runs from Monday 1 to Sunday 7, so modulo 7
    // sends Sunday to 0: a Wednesday (3) steps back three days to its Sunday, and a Sunday stays
    // put.
    const QDate trimestre = inicioTrimestre(Hoy);
    switch (Tag) {
    case 111:
        return {Hoy.addDays(1), Hoy.addDays(1)};
    case 112:
        return {Hoy, Hoy};
    case 113:
        return {Hoy.addDays(-1), Hoy.addDays(-1)};
    case 114:
        // Next week runs from the following Sunday (domingo + 7) to its Saturday (domingo + 13);
        // the previous week ends the day before this week's Sunday.
        return {domingo.addDays(7), domingo.addDays(13)};
    case 115:
        return {domingo, domingo.addDays(6)};
    case 116:
        return {domingo.addDays(-7), domingo.addDays(-1)};
    case 117:
        // Months are shifted from their first day so that addMonths never has to clip a day;
        // finDeMes then takes that month's own length, 28 to 31 days.
        return {primeroDeMes(Hoy).addMonths(1), finDeMes(primeroDeMes(Hoy).addMonths(1))};
    case 118:
        return {primeroDeMes(Hoy), finDeMes(Hoy)};
    case 119:
        return {primeroDeMes(Hoy).addMonths(-1), finDeMes(primeroDeMes(Hoy).addMonths(-1))};
    case 120:
        // A quarter ends on the last day of its third month. The next quarter starts three months
        // after this one's first day and ends at the end of the month five months after it.
        return {trimestre.addMonths(3), finDeMes(trimestre.addMonths(5))};
    case 121:
        return {trimestre, finDeMes(trimestre.addMonths(2))};
    case 122:
        return {trimestre.addMonths(-3), finDeMes(trimestre.addMonths(-1))};
    case 123:
        return {QDate(Hoy.year() + 1, 1, 1), QDate(Hoy.year() + 1, 12, 31)};
    case 124:
        return {QDate(Hoy.year(), 1, 1), QDate(Hoy.year(), 12, 31)};
    case 125:
        return {QDate(Hoy.year() - 1, 1, 1), QDate(Hoy.year() - 1, 12, 31)};
    default:
        // Any other tag gives two invalid dates.
        return {};
    }
}

TwwFieldInfo wwFiltroDeEtiqueta(int Tag, const QString &Valor, const QString &Valor2, const QDate &Hoy)
{
    TwwFieldInfo f;
    f.Tag = Tag;
    // Date items carry no asked value. A single day becomes an exact match on its formatted date,
    // and any longer span becomes an inclusive range.
    if (Tag >= 111 && Tag <= 125) {
        const TwwRangoFechas r = wwRangoFechas(Tag, Hoy);
        if (r.Desde == r.Hasta) {
            f.MatchType = fdMatchExact;
            f.FilterValue = wwTextoFecha(r.Desde);
        } else {
            f.MatchType = fdMatchRange;
            f.MinValue = wwTextoFecha(r.Desde);
            f.MaxValue = wwTextoFecha(r.Hasta);
        }
        return f;
    }
    switch (Tag) {
    case 1:
    case 11:
        f.MatchType = fdMatchExact;
        f.FilterValue = Valor;
        break;
    case 2:
    case 12:
        f.MatchType = fdMatchExact;
        f.FilterValue = Valor;
        f.NonMatching = true;
        break;
    // Tag 3 keeps cells up to and including the value and tag 4 keeps cells from it upward,
    // because cumple treats range bounds as inclusive.
    case 3:
        f.MatchType = fdMatchRange;
        f.MaxValue = Valor;
        break;
    case 4:
        f.MatchType = fdMatchRange;
        f.MinValue = Valor;
        break;
    case 5:
        f.MatchType = fdMatchRange;
        f.MinValue = Valor;
        f.MaxValue = Valor2;
        break;
    case 13:
    case 14:
        f.MatchType = fdMatchStart;
        f.FilterValue = Valor;
        f.NonMatching = Tag == 14;
        break;
    case 15:
    case 16:
        f.MatchType = fdMatchAny;
        f.FilterValue = Valor;
        f.NonMatching = Tag == 16;
        break;
    case 17:
    case 18:
        f.MatchType = fdMatchEnd;
        f.FilterValue = Valor;
        f.NonMatching = Tag == 18;
        break;
    // Both tags test for an empty cell; 302 inverts the test through NonMatching.
    case 301:
    case 302:
        f.MatchType = fdMatchExact;
        f.FilterValue = wwMarcaVacio();
        f.NonMatching = Tag == 302;
        break;
    default:
        // An unknown tag makes a filter that wwCumpleFiltro passes for every cell.
        f.MatchType = fdMatchNone;
        break;
    }
    return f;
}

bool wwCumpleFiltro(const TwwFieldInfo &Filtro, const QVariant &Valor)
{
    if (Filtro.MatchType == fdMatchNone)
        return true;
    // A true NonMatching flips the match result, which turns each tag pair such as 13 and 14 into
    // a test and its opposite.
    return cumple(Filtro, Valor) != Filtro.NonMatching;
}

void wwGuardarFiltros(IniFile &Ini, const QString &Seccion, const QList<TwwFieldInfo> &Filtros)
{
    // Every section named Seccion, or starting with "Seccion_", is erased first regardless of
    // case, so fields that are no longer filtered leave no keys behind.
    const QString prefijo = Seccion + QLatin1Char('_');
    for (const QString &s : Ini.sections())
        if (s.compare(Seccion, Qt::CaseInsensitive) == 0 || s.startsWith(prefijo, Qt::CaseInsensitive))
            Ini.eraseSection(s);
    QStringList campos;
    for (const TwwFieldInfo &f : Filtros)
        campos << f.FieldName;
    // FilterCount and the '@'-joined field list in the main section tell wwLeerFiltros how many
    // filters to read and which section holds each one.
    Ini.writeString(Seccion, QStringLiteral("FilterCount"), QString::number(Filtros.size()));
    Ini.writeString(Seccion, QStringLiteral("CamposFiltros"), campos.join(QLatin1Char('@')));
    for (int i = 0; i < Filtros.size(); ++i) {
        const TwwFieldInfo &f = Filtros.at(i);
        const QString s = prefijo + f.FieldName;
        const QString n = QString::number(i);
        // Keys carry the filter's index, so the reader finds filter i under the i-th field of the
        // list. MatchType is stored as the enum's number.
        Ini.writeString(s, QStringLiteral("MatchType_") + n, QString::number(f.MatchType));
        Ini.writeString(s, QStringLiteral("Tag_") + n, QString::number(f.Tag));
        // The menu accelerator '&' is dropped from the stored caption.
        Ini.writeString(s, QStringLiteral("TagString_") + n, QString(f.TagString).remove(QLatin1Char('&')));
        Ini.writeString(s, QStringLiteral("FieldName_") + n, f.FieldName);
        Ini.writeString(s, QStringLiteral("DisplayLabel_") + n, f.DisplayLabel);
        Ini.writeString(s, QStringLiteral("FilterValue_") + n, f.FilterValue);
        Ini.writeString(s, QStringLiteral("MaxValue_") + n, f.MaxValue);
        Ini.writeString(s, QStringLiteral("MinValue_") + n, f.MinValue);
        Ini.writeString(s, QStringLiteral("CaseSensitive_") + n, iniBool(f.CaseSensitive));
        Ini.writeString(s, QStringLiteral("NonMatching_") + n, iniBool(f.NonMatching));
    }
}

QList<TwwFieldInfo> wwLeerFiltros(const IniFile &Ini, const QString &Seccion)
{
    QList<TwwFieldInfo> filtros;
    // A missing count reads as 0 and gives an empty list.
    const int cuenta = Ini.readString(Seccion, QStringLiteral("FilterCount")).toInt();
    const QStringList campos =
        Ini.readString(Seccion, QStringLiteral("CamposFiltros")).split(QLatin1Char('@'), Qt::SkipEmptyParts);
    // Reading stops at the shorter of the stored count and the field list; empty parts of the list
    // are skipped.
    for (int i = 0; i < cuenta && i < campos.size(); ++i) {
        const QString s = Seccion + QLatin1Char('_') + campos.at(i);
        const QString n = QString::number(i);
        TwwFieldInfo f;
        // A missing MatchType defaults to 6, fdMatchNone, and any number outside the enum also
        // becomes fdMatchNone, so such an entry filters nothing.
        f.MatchType = Ini.readString(s, QStringLiteral("MatchType_") + n, QStringLiteral("6")).toInt();
        if (f.MatchType < fdMatchStart || f.MatchType > fdMatchNone)
            f.MatchType = fdMatchNone;
        f.Tag = Ini.readString(s, QStringLiteral("Tag_") + n).toInt();
        f.TagString = Ini.readString(s, QStringLiteral("TagString_") + n);
        // FieldName falls back to the list entry that named the section.
        f.FieldName = Ini.readString(s, QStringLiteral("FieldName_") + n, campos.at(i));
        f.DisplayLabel = Ini.readString(s, QStringLiteral("DisplayLabel_") + n);
        f.FilterValue = Ini.readString(s, QStringLiteral("FilterValue_") + n);
        f.MaxValue = Ini.readString(s, QStringLiteral("MaxValue_") + n);
        f.MinValue = Ini.readString(s, QStringLiteral("MinValue_") + n);
        f.CaseSensitive = leerBool(Ini.readString(s, QStringLiteral("CaseSensitive_") + n));
        f.NonMatching = leerBool(Ini.readString(s, QStringLiteral("NonMatching_") + n));
        filtros << f;
    }
    return filtros;
}
