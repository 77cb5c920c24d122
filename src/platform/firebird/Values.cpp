/*
 * Converts between QVariant values and the client library's XSQLVAR slots. describeColumn maps a
 * described slot to a Column. bindInput fills an input slot from a QVariant and points it at a
 * buffer and indicator owned by the caller; blob values are first stored through writeBlob.
 * readOutput and readNumber decode a fetched slot, and readOutput fetches blob contents through
 * readBlob. Dates count days from engineDayZero. The low bit of sqltype marks a nullable slot
 * throughout, so every type test masks it off.
 */
#include "platform/firebird/Values_p.h"

#include "platform/firebird/Dialect.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Status_p.h"

#include <QDateTime>

#include <cmath>
#include <cstring>
#include <limits>

namespace fb::detail {

namespace {

constexpr qint64 engineDayZero = 2400001; // Julian day of 17 November 1858

ColumnType columnTypeOf(const XSQLVAR &var)
{
    // Masking the low bit drops the nullable flag, so nullable and not-null columns of one type
    // map alike.
    switch (var.sqltype & ~1) {
    case SQL_TEXT:
        return ColumnType::Char;
    case SQL_VARYING:
        return ColumnType::VarChar;
    case SQL_SHORT:
        // A negative scale means the integer stores a fixed-point value (scale -2 holds
        // hundredths), so the column is Numeric whatever its storage width.
        return var.sqlscale < 0 ? ColumnType::Numeric : ColumnType::SmallInt;
    case SQL_LONG:
        return var.sqlscale < 0 ? ColumnType::Numeric : ColumnType::Integer;
    case SQL_INT64:
        return var.sqlscale < 0 ? ColumnType::Numeric : ColumnType::BigInt;
    case SQL_FLOAT:
        return ColumnType::Float;
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return ColumnType::Double;
    case SQL_TIMESTAMP:
        return ColumnType::Timestamp;
    case SQL_TYPE_DATE:
        return ColumnType::Date;
    case SQL_TYPE_TIME:
        return ColumnType::Time;
    case SQL_BLOB:
        // Only sub-type 1 is read as text; every other blob sub-type is binary.
        return var.sqlsubtype == 1 ? ColumnType::TextBlob : ColumnType::Blob;
    case SQL_BOOLEAN:
        return ColumnType::Boolean;
    default:
        return ColumnType::Null;
    }
}

QString nameOf(const char *text, short length)
{
    return dialect::fromDatabase(text, length).trimmed();
}

QByteArray readBlob(ISC_QUAD id, const BlobContext &blobs, const QString &sql)
{
    const QString operation = QStringLiteral("Error al leer un campo blob");
    StatusVector status;
    isc_blob_handle blob = 0;
    isc_open_blob2(status.get(), blobs.database, blobs.transaction, &blob, &id, 0, nullptr);
    status.check(operation, sql);
    QByteArray data;
    char segment[32768];
    for (;;) {
        unsigned short length = 0;
        // isc_segment reports a segment larger than the buffer: the part already read is kept, and
        // the loop asks for the rest.
        const ISC_STATUS code = isc_get_segment(status.get(), &blob, &length, sizeof segment, segment);
        if (code != 0 && code != isc_segment) {
            // The end of the blob ends the loop normally. Any other failure closes the handle with
            // a separate vector, so the original error is the one thrown.
            if (code == isc_segstr_eof)
                break;
            StatusVector closeStatus;
            isc_close_blob(closeStatus.get(), &blob);
            status.check(operation, sql);
            break;
        }
        data.append(segment, length);
    }
    // Closing can fail on its own, and that failure is thrown too.
    isc_close_blob(status.get(), &blob);
    status.check(operation, sql);
    return data;
}

ISC_QUAD writeBlob(const QByteArray &data, const BlobContext &blobs, const QString &sql)
{
    const QString operation = QStringLiteral("Error al escribir un campo blob");
    StatusVector status;
    isc_blob_handle blob = 0;
    ISC_QUAD id{};
    isc_create_blob2(status.get(), blobs.database, blobs.transaction, &blob, &id, 0, nullptr);
    status.check(operation, sql);
    constexpr qsizetype chunk = 32768;
    // Writes segments of at most 32768 bytes so each length fits the unsigned short. For example,
    // 70000 bytes go as 32768, 32768 and 4464. Empty data writes no segment and yields an empty
    // blob.
    for (qsizetype offset = 0; offset < data.size(); offset += chunk) {
        const qsizetype length = qMin(chunk, data.size() - offset);
        isc_put_segment(status.get(), &blob, static_cast<unsigned short>(length), data.constData() + offset);
        // A failed segment cancels the blob, discarding what was written, before the error is
        // thrown.
        if (status.failed()) {
            StatusVector cancelStatus;
            isc_cancel_blob(cancelStatus.get(), &blob);
            status.check(operation, sql);
        }
    }
    isc_close_blob(status.get(), &blob);
    status.check(operation, sql);
    return id;
}

template <typename T>
void putValue(XSQLVAR &var, QByteArray &buffer, short sqlType, T value, short scale = 0)
{
    // The slot's data points into buffer, so buffer must stay alive and unresized until the
    // statement has run. The low bit set below marks the slot nullable, so the engine reads
    // sqlind.
    buffer.resize(sizeof(T));
    std::memcpy(buffer.data(), &value, sizeof(T));
    var.sqltype = short(sqlType | 1);
    var.sqlscale = scale;
    var.sqllen = short(sizeof(T));
    var.sqldata = buffer.data();
}

void putText(XSQLVAR &var, QByteArray &buffer, const QByteArray &bytes, short charset)
{
    buffer = bytes;
    if (buffer.isEmpty())
        buffer.reserve(1); // a valid pointer for an empty text
    var.sqltype = short(SQL_TEXT | 1);
    var.sqlscale = 0;
    var.sqlsubtype = charset;
    // sqllen is a byte count, so a multi-byte character counts all of its bytes.
    var.sqllen = short(bytes.size());
    var.sqldata = buffer.data();
}

bool isTextType(short type)
{
    const short t = short(type & ~1);
    return t == SQL_TEXT || t == SQL_VARYING;
}

// Plain decimal text for a number, independent of the process locale.
QByteArray numberText(double value)
{
    // Seventeen significant digits let any finite double round-trip exactly, and the decimal point
    // is always a dot.
    return QByteArray::number(value, 'g', 17);
}

} // namespace

Column describeColumn(const XSQLVAR &var)
{
    Column column;
    column.name = nameOf(var.sqlname, var.sqlname_length);
    column.alias = nameOf(var.aliasname, var.aliasname_length);
    column.relation = nameOf(var.relname, var.relname_length);
    column.type = columnTypeOf(var);
    column.scale = var.sqlscale;
    column.length = var.sqllen;
    column.subType = var.sqlsubtype;
    column.nullable = (var.sqltype & 1) != 0;
    return column;
}

ISC_DATE encodeDate(const QDate &date)
{
    // For example, Qt Julian day 2400011 encodes as 10, which is ten days after the engine's day
    // zero.
    return ISC_DATE(date.toJulianDay() - engineDayZero);
}

QDate decodeDate(ISC_DATE value)
{
    return QDate::fromJulianDay(qint64(value) + engineDayZero);
}

ISC_TIME encodeTime(const QTime &time)
{
    // The value is milliseconds times ten, so 1.5 s past midnight is 15000. Decoding divides by
    // ten, which drops any finer engine fraction.
    return ISC_TIME(qint64(time.msecsSinceStartOfDay()) * 10);
}

QTime decodeTime(ISC_TIME value)
{
    return QTime::fromMSecsSinceStartOfDay(int(value / 10));
}

void bindInput(XSQLVAR &var, const DescribedParam &described, const QVariant &value,
               QByteArray &buffer, short &indicator, const BlobContext &blobs,
               const QString &name, const QString &sql)
{
    // Start from what the engine asked for; the value may travel in another
    // type, which the engine converts.
    var.sqltype = short(described.type | 1);
    var.sqlscale = described.scale;
    var.sqlsubtype = described.subType;
    var.sqllen = described.length;
    // The engine reads the indicator at execute time, so, like buffer, it must outlive this call.
    var.sqlind = &indicator;

    // A NULL still gets a data pointer: room for the described length plus two bytes, and never
    // less than one byte. The engine skips that data because the indicator is -1.
    if (!value.isValid() || value.isNull()) {
        indicator = -1;
        buffer.resize(qMax<int>(1, described.length + 2));
        var.sqldata = buffer.data();
        return;
    }
    indicator = 0;

    const QString operation = QStringLiteral("Error al asignar el parámetro %1").arg(name);
    const short type = short(described.type & ~1);
    // Text bound to a text parameter keeps that parameter's character set; text bound to any other
    // type is tagged with dialect::CharacterSetId.
    const short textCharset = isTextType(described.type) ? described.subType : dialect::CharacterSetId;

    // A blob parameter's contents are stored first, whatever the QVariant type, and only the blob
    // id is bound. A QByteArray goes as raw bytes; anything else goes as its text in the database
    // encoding.
    if (type == SQL_BLOB) {
        const QByteArray data = value.typeId() == QMetaType::QByteArray
                                    ? value.toByteArray()
                                    : dialect::toDatabase(value.toString(), operation);
        const ISC_QUAD id = writeBlob(data, blobs, sql);
        putValue(var, buffer, SQL_BLOB, id);
        var.sqlsubtype = described.subType;
        return;
    }

    switch (value.typeId()) {
    case QMetaType::Bool:
        // Without a boolean parameter, true and false go as the small integers 1 and 0.
        if (type == SQL_BOOLEAN)
            putValue<FB_BOOLEAN>(var, buffer, SQL_BOOLEAN, value.toBool() ? FB_TRUE : FB_FALSE);
        else
            putValue<short>(var, buffer, SQL_SHORT, value.toBool() ? 1 : 0);
        return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::ULong: {
        const qlonglong n = value.toLongLong();
        // A text parameter gets the integer's decimal text. Otherwise, values that fit ISC_LONG
        // are bound as such, and larger ones as double: 3000000000 exceeds 2147483647 and goes as
        // a double.
        if (isTextType(described.type))
            putText(var, buffer, QByteArray::number(n), textCharset);
        else if (n >= std::numeric_limits<ISC_LONG>::min() && n <= std::numeric_limits<ISC_LONG>::max())
            putValue<ISC_LONG>(var, buffer, SQL_LONG, ISC_LONG(n));
        else
            putValue<double>(var, buffer, SQL_DOUBLE, double(n));
        return;
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // Infinity and NaN have no engine form, so they throw instead of being bound.
        if (!std::isfinite(d))
            throw Error(operation, QStringLiteral("El valor no es un número"), 0, 0, sql);
        if (isTextType(described.type))
            putText(var, buffer, numberText(d), textCharset);
        else
            putValue<double>(var, buffer, SQL_DOUBLE, d);
        return;
    }
    case QMetaType::QDate:
        if (type == SQL_TYPE_DATE) {
            putValue<ISC_DATE>(var, buffer, SQL_TYPE_DATE, encodeDate(value.toDate()));
        } else {
            // A date bound to anything but a date parameter goes as a timestamp at midnight, which
            // the engine then converts.
            ISC_TIMESTAMP ts{encodeDate(value.toDate()), 0};
            putValue<ISC_TIMESTAMP>(var, buffer, SQL_TIMESTAMP, ts);
        }
        return;
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // Only the QDateTime's own date and time fields are sent; its time zone plays no part.
        ISC_TIMESTAMP ts{encodeDate(dt.date()), encodeTime(dt.time())};
        putValue<ISC_TIMESTAMP>(var, buffer, SQL_TIMESTAMP, ts);
        return;
    }
    case QMetaType::QTime:
        putValue<ISC_TIME>(var, buffer, SQL_TYPE_TIME, encodeTime(value.toTime()));
        return;
    case QMetaType::QByteArray:
        putText(var, buffer, value.toByteArray(), isTextType(described.type) ? described.subType : short(1));
        return;
    default:
        // Text, or anything that reads as text: the engine converts it to the
        // parameter's type (numbers, and dates as month/day/year in dialect 1).
        putText(var, buffer, dialect::toDatabase(value.toString(), operation), textCharset);
        return;
    }
}

namespace {

// A fixed-point value: its integer over ten to its scale.
double scaledNumber(qint64 raw, short scale)
{
    // For example, raw 12345 with scale -2 gives 12345 / 100 = 123.45.
    return double(raw) / std::pow(10.0, -scale);
}

// An integer column, or a fixed-point one stored in that integer type.
template <typename Integer>
double integerNumber(const XSQLVAR &var)
{
    Integer v;
    std::memcpy(&v, var.sqldata, sizeof v);
    return var.sqlscale < 0 ? scaledNumber(v, var.sqlscale) : double(v);
}

} // namespace

// Reads any numeric slot as a double, scaled when it is fixed-point. For every other type it
// returns false and leaves number untouched.
bool readNumber(const XSQLVAR &var, double &number)
{
    switch (var.sqltype & ~1) {
    case SQL_SHORT:
        number = integerNumber<short>(var);
        return true;
    case SQL_LONG:
        number = integerNumber<ISC_LONG>(var);
        return true;
    case SQL_INT64:
        number = integerNumber<ISC_INT64>(var);
        return true;
    case SQL_FLOAT: {
        float v;
        std::memcpy(&v, var.sqldata, sizeof v);
        number = double(v);
        return true;
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        std::memcpy(&number, var.sqldata, sizeof number);
        return true;
    default:
        return false;
    }
}

bool isNull(const XSQLVAR &var)
{
    // A slot is NULL only when it is nullable, has an indicator, and that indicator is -1, so a
    // not-null slot never reads as NULL.
    return (var.sqltype & 1) && var.sqlind && *var.sqlind == -1;
}

QByteArrayView textBytes(const XSQLVAR &var)
{
    // CHAR data fills all sqllen bytes, trailing blanks included; VARCHAR data starts with a
    // two-byte length followed by that many bytes.
    if ((var.sqltype & ~1) == SQL_TEXT)
        return QByteArrayView(var.sqldata, var.sqllen);
    short length;
    std::memcpy(&length, var.sqldata, sizeof length);
    return QByteArrayView(var.sqldata + 2, length);
}

QVariant readOutput(const XSQLVAR &var, const BlobContext &blobs, const QString &sql)
{
    if (isNull(var))
        return {};
    const char *data = var.sqldata;
    // Fixed-point integers become doubles; the switch calls this only for negative scales.
    const auto scaled = [&](qint64 raw) -> QVariant {
        if (var.sqlscale >= 0)
            return raw;
        return scaledNumber(raw, var.sqlscale);
    };
    switch (var.sqltype & ~1) {
    case SQL_TEXT:
    case SQL_VARYING: {
        const QByteArrayView bytes = textBytes(var);
        return dialect::fromDatabase(bytes.data(), int(bytes.size()));
    }
    case SQL_SHORT: {
        short v;
        std::memcpy(&v, data, sizeof v);
        return var.sqlscale < 0 ? scaled(v) : QVariant(int(v));
    }
    case SQL_LONG: {
        ISC_LONG v;
        std::memcpy(&v, data, sizeof v);
        return var.sqlscale < 0 ? scaled(v) : QVariant(int(v));
    }
    case SQL_INT64: {
        ISC_INT64 v;
        std::memcpy(&v, data, sizeof v);
        return var.sqlscale < 0 ? scaled(v) : QVariant(qlonglong(v));
    }
    case SQL_FLOAT: {
        float v;
        std::memcpy(&v, data, sizeof v);
        return double(v);
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        double v;
        std::memcpy(&v, data, sizeof v);
        return v;
    }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP v;
        std::memcpy(&v, data, sizeof v);
        return QDateTime(decodeDate(v.timestamp_date), decodeTime(v.timestamp_time));
    }
    case SQL_TYPE_DATE: {
        ISC_DATE v;
        std::memcpy(&v, data, sizeof v);
        return decodeDate(v);
    }
    case SQL_TYPE_TIME: {
        ISC_TIME v;
        std::memcpy(&v, data, sizeof v);
        return decodeTime(v);
    }
    case SQL_BLOB: {
        ISC_QUAD id;
        std::memcpy(&id, data, sizeof id);
        // Each blob is read whole into memory while its row is decoded, using the context's
        // database and transaction.
        const QByteArray bytes = readBlob(id, blobs, sql);
        if (var.sqlsubtype == 1)
            return dialect::fromDatabase(bytes.constData(), int(bytes.size()));
        return bytes;
    }
    case SQL_BOOLEAN:
        // Anything other than FB_FALSE reads as true.
        return *reinterpret_cast<const FB_BOOLEAN *>(data) != FB_FALSE;
    default:
        // Types not handled here read as an invalid QVariant, the same as NULL.
        return {};
    }
}

} // namespace fb::detail
