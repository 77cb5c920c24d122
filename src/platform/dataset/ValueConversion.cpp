/*
 * Converts values to the canonical type of a FieldType, and any value to text, with fixed formats.
 * toType turns NULL and blank text for non-text fields into NULL, then hands the value to one
 * converter per family (integer, float, date and time, boolean). Each converter first takes values
 * whose variant type is already compatible and otherwise parses text with a helper. A failure goes
 * through notValid, or the integer range check, which throws DataSetError carrying a
 * ValorRechazado with the field, the type and the value as toText renders it.
 */
#include "platform/dataset/ValueConversion.h"

#include "platform/dataset/DataSetError.h"

#include <QDateTime>

#include <cmath>
#include <limits>
#include <optional>

namespace ds::value {

namespace {

// Day zero of the suite's date-times (30/12/1899): a time without a date sits on it.
const QDate DayZero(1899, 12, 30);

QString dateText(const QDate &date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

QString timeText(const QTime &time)
{
    return time.toString(QStringLiteral("hh:mm:ss"));
}

// Trims, then accepts only a whole decimal number: " 42 " gives 42, while "12.5" gives nothing.
std::optional<qint64> parseInteger(const QString &text)
{
    bool ok = false;
    const qint64 result = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(result) : std::nullopt;
}

// Either "." or "," is taken as the decimal point, but not both: "1,5" becomes 1.5, while
// "1.234,5" is refused. A parse that yields an infinity or NaN is refused as well.
std::optional<double> parseFloat(QString text)
{
    text = text.trimmed();
    if (text.contains(QLatin1Char('.')) && text.contains(QLatin1Char(',')))
        return std::nullopt;
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double result = text.toDouble(&ok);
    return ok && std::isfinite(result) ? std::optional<double>(result) : std::nullopt;
}

// Formats are tried in order, and the first valid one wins: "9:05" fails both forms with seconds,
// then matches "H:mm" as 09:05:00. The caller trims first.
std::optional<QTime> parseTime(const QString &text)
{
    for (const char *format : {"H:mm:ss", "H:mm:ss.zzz", "H:mm"}) {
        const QTime time = QTime::fromString(text, QLatin1String(format));
        if (time.isValid())
            return time;
    }
    return std::nullopt;
}

// Date-only forms are tried first and give midnight; the slash forms put the day before the month.
// Forms with a time come next, and the first valid parse is returned.
std::optional<QDateTime> parseDateTime(QString text)
{
    text = text.trimmed();
    for (const char *format : {"d/M/yyyy", "yyyy-MM-dd"}) {
        const QDate date = QDate::fromString(text, QLatin1String(format));
        if (date.isValid())
            return QDateTime(date, QTime(0, 0));
    }
    for (const char *format : {"d/M/yyyy H:mm:ss", "d/M/yyyy H:mm", "yyyy-MM-dd HH:mm:ss",
                               "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz",
                               "yyyy-MM-ddTHH:mm:ss.zzz"}) {
        const QDateTime dateTime = QDateTime::fromString(text, QLatin1String(format));
        if (dateTime.isValid())
            return dateTime;
    }
    return std::nullopt;
}

// Matches the listed words after trimming and upper-casing: " yes " gives true, while "2" gives
// nothing, so the caller refuses it.
std::optional<bool> parseBoolean(const QString &text)
{
    const QString t = text.trimmed().toUpper();
    for (const char *yes : {"TRUE", "T", "S", "SI", "Y", "YES", "1"})
        if (t == QLatin1String(yes))
            return true;
    for (const char *no : {"FALSE", "F", "N", "NO", "0"})
        if (t == QLatin1String(no))
            return false;
    return std::nullopt;
}

// Every signed and unsigned integer width counts.
bool isIntegerValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool isFloatValue(const QVariant &value)
{
    return value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
}

// What a refusal of value for the field tells a window.
DataSetError::ValorRechazado rechazado(const QVariant &value, const QString &fieldName, FieldType type)
{
    // valor is the value in toText's format, the same text the error message quotes.
    DataSetError::ValorRechazado r;
    r.tipo = type;
    r.campo = fieldName;
    r.valor = toText(value);
    return r;
}

// Always throws, so callers may dereference their optional after the check.
[[noreturn]] void notValid(const QVariant &value, const char *what, const QString &fieldName, FieldType type)
{
    throw DataSetError(QStringLiteral("'%1' is not a valid %2 for field '%3'")
                           .arg(toText(value), QLatin1String(what), fieldName),
                       rechazado(value, fieldName, type));
}

// Integer variants are taken as is, a bool as 1 or 0, a double rounded, and text parsed by
// parseInteger. The result is then range-checked for the type: SmallInt allows -32768 to 32767,
// Integer allows 32 bits and LargeInt 64.
QVariant toInteger(const QVariant &value, FieldType type, const QString &fieldName)
{
    std::optional<qint64> result;
    if (isIntegerValue(value))
        result = value.toLongLong();
    else if (value.typeId() == QMetaType::Bool)
        result = value.toBool() ? 1 : 0;
    else if (isFloatValue(value)) {
        const double d = value.toDouble();
        // The bound sits just under the qint64 limit, so llround cannot overflow: 2.5 gives 3 and
        // -2.5 gives -3.
        if (std::isfinite(d) && std::fabs(d) < 9.2e18)
            result = std::llround(d); // halves away from zero
    } else if (value.typeId() == QMetaType::QString)
        result = parseInteger(value.toString());
    if (!result)
        notValid(value, "integer value", fieldName, type);

    // LargeInt keeps the full qint64 range, so only the narrower types can fail here.
    qint64 low = std::numeric_limits<qint64>::min();
    qint64 high = std::numeric_limits<qint64>::max();
    if (type == FieldType::SmallInt) {
        low = -32768;
        high = 32767;
    } else if (type == FieldType::Integer) {
        low = std::numeric_limits<qint32>::min();
        high = std::numeric_limits<qint32>::max();
    }
    // For SmallInt, 40000 is refused with Motivo FueraDeRango, minimo "-32768" and maximo "32767".
    if (*result < low || *result > high) {
        DataSetError::ValorRechazado fuera = rechazado(value, fieldName, type);
        fuera.motivo = DataSetError::ValorRechazado::Motivo::FueraDeRango;
        fuera.minimo = QString::number(low);
        fuera.maximo = QString::number(high);
        throw DataSetError(QStringLiteral("'%1' is not a valid value for field '%2'. The allowed range is %3 to %4")
                               .arg(fuera.valor, fieldName, fuera.minimo, fuera.maximo),
                           fuera);
    }
    // SmallInt and Integer both come back as int, which is what isCanonical expects for them.
    if (type == FieldType::LargeInt)
        return QVariant(qlonglong(*result));
    return QVariant(int(*result));
}

// Integer and float variants are widened to double, a bool gives 1.0 or 0.0, and text goes through
// parseFloat.
QVariant toFloat(const QVariant &value, const QString &fieldName)
{
    std::optional<double> result;
    if (isFloatValue(value) || isIntegerValue(value))
        result = value.toDouble();
    else if (value.typeId() == QMetaType::Bool)
        result = value.toBool() ? 1.0 : 0.0;
    else if (value.typeId() == QMetaType::QString)
        result = parseFloat(value.toString());
    if (!result)
        notValid(value, "floating point value", fieldName, FieldType::Float);
    return QVariant(*result);
}

// Every accepted input first becomes a QDateTime and is then cut down to the field's type. A QDate
// gets midnight and a QTime gets DayZero. Text without a date is read as a bare time only for Time
// fields, so "10:30" given to a Date field is refused.
QVariant toDateTimeValue(const QVariant &value, FieldType type, const QString &fieldName)
{
    std::optional<QDateTime> result;
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        result = value.toDateTime();
        break;
    case QMetaType::QDate:
        result = QDateTime(value.toDate(), QTime(0, 0));
        break;
    case QMetaType::QTime:
        result = QDateTime(DayZero, value.toTime());
        break;
    case QMetaType::QString:
        result = parseDateTime(value.toString());
        if (!result && type == FieldType::Time) {
            if (const auto time = parseTime(value.toString().trimmed()))
                result = QDateTime(DayZero, *time);
        }
        break;
    default:
        break;
    }
    // A parse that yields an invalid QDateTime is refused like no parse at all; the message names
    // the kind the type expects.
    if (!result || !result->isValid())
        notValid(value, type == FieldType::Time ? "time" : type == FieldType::Date ? "date" : "date and time",
                 fieldName, type);
    // A Date field drops any time part of the value, and a Time field drops its date.
    if (type == FieldType::Date)
        return QVariant(result->date());
    if (type == FieldType::Time)
        return QVariant(result->time());
    return QVariant(*result);
}

// Numbers are true when non-zero, so 0.5 gives true; text goes through parseBoolean.
QVariant toBoolean(const QVariant &value, const QString &fieldName)
{
    std::optional<bool> result;
    if (value.typeId() == QMetaType::Bool)
        result = value.toBool();
    else if (isIntegerValue(value) || isFloatValue(value))
        result = value.toDouble() != 0.0;
    else if (value.typeId() == QMetaType::QString)
        result = parseBoolean(value.toString());
    if (!result)
        notValid(value, "boolean value", fieldName, FieldType::Boolean);
    return QVariant(*result);
}

} // namespace

// Text fields, Blob and Unknown keep blank text, while any other type turns "  " into NULL rather
// than refusing it.
QVariant toType(const QVariant &value, FieldType type, int size, const QString &fieldName)
{
    if (!value.isValid())
        return {};
    if (!isTextType(type) && type != FieldType::Blob && type != FieldType::Unknown
        && value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty())
        return {};

    switch (type) {
    case FieldType::String:
    case FieldType::Memo: {
        QString text = toText(value);
        // Only String is cut: with size 5, "abcdefg" becomes "abcde". Memo and a size of 0 keep
        // the whole text.
        if (type == FieldType::String && size > 0 && text.size() > size)
            text.truncate(size);
        return QVariant(text);
    }
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
        return toInteger(value, type, fieldName);
    case FieldType::Float:
        return toFloat(value, fieldName);
    case FieldType::DateTime:
    case FieldType::Date:
    case FieldType::Time:
        return toDateTimeValue(value, type, fieldName);
    case FieldType::Boolean:
        return toBoolean(value, fieldName);
    // A byte array passes unchanged; anything else becomes the Latin-1 bytes of its text.
    case FieldType::Blob:
        if (value.typeId() == QMetaType::QByteArray)
            return value;
        return QVariant(toText(value).toLatin1());
    case FieldType::Unknown:
        break;
    }
    // Reached only for Unknown, which keeps the value as given.
    return value;
}

// SmallInt and Integer share int; NULL and Unknown always count as canonical.
bool isCanonical(const QVariant &value, FieldType type)
{
    if (!value.isValid())
        return true;
    switch (type) {
    case FieldType::String:
    case FieldType::Memo: return value.typeId() == QMetaType::QString;
    case FieldType::SmallInt:
    case FieldType::Integer: return value.typeId() == QMetaType::Int;
    case FieldType::LargeInt: return value.typeId() == QMetaType::LongLong;
    case FieldType::Float: return value.typeId() == QMetaType::Double;
    case FieldType::DateTime: return value.typeId() == QMetaType::QDateTime;
    case FieldType::Date: return value.typeId() == QMetaType::QDate;
    case FieldType::Time: return value.typeId() == QMetaType::QTime;
    case FieldType::Blob: return value.typeId() == QMetaType::QByteArray;
    case FieldType::Boolean: return value.typeId() == QMetaType::Bool;
    case FieldType::Unknown: return true;
    }
    return true;
}

// Booleans give "True" or "False". Doubles use 'g' with 15 digits, so 0.1 gives "0.1" and 1e20
// gives "1e+20". Other variant types fall back to QVariant::toString.
QString toText(const QVariant &value)
{
    if (!value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float:
        // 15 significant digits: what a double holds reliably.
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QDate:
        return dateText(value.toDate());
    case QMetaType::QTime:
        return timeText(value.toTime());
    case QMetaType::QDateTime: {
        const QDateTime dateTime = value.toDateTime();
        // A date-time at midnight shows as its date alone, matching what date-only parsing
        // produces.
        if (dateTime.time() == QTime(0, 0))
            return dateText(dateTime.date());
        return dateText(dateTime.date()) + QLatin1Char(' ') + timeText(dateTime.time());
    }
    case QMetaType::QByteArray:
        return QString::fromLatin1(value.toByteArray());
    default:
        return value.toString();
    }
}

} // namespace ds::value
