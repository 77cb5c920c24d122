/*
 * Implements field access by leaving storage to the owning dataset. value, oldValue and setValue
 * go through the dataset's fieldValue, fieldOldValue and setFieldValue, and reads are converted to
 * the field's canonical type. The typed accessors convert again to their own type and read NULL as
 * a zero value, and text goes through onGetText or onSetText when set. A field and its display
 * descriptor point at each other, and setDisplayDescriptor keeps that pairing.
 */
#include "platform/dataset/Field.h"

#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSetError.h"
#include "platform/dataset/DateTimeFormat.h"
#include "platform/dataset/FieldDescriptor.h"
#include "platform/dataset/ValueConversion.h"

namespace ds {

Field::Field(DataSet *dataSet, const QString &name, FieldType type, int size, FieldKind kind)
    : m_dataSet(dataSet)
    , m_fieldName(name)
    , m_dataType(type)
    , m_fieldKind(kind)
    , m_size(size)
{
}

Field::~Field()
{
    // Unhooks the descriptor so it reads nullptr once the field is gone.
    setDisplayDescriptor(nullptr);
}

void Field::setSize(int size)
{
    // The size can change only while the dataset is closed; the message goes through errorText to
    // carry the dataset's name.
    if (m_dataSet->active())
        throw DataSetError(m_dataSet->errorText(
            QStringLiteral("Cannot change the size of field '%1' of an open dataset").arg(m_fieldName)));
    m_size = size;
}

QString Field::displayLabel() const
{
    return m_displayLabel.isEmpty() ? m_fieldName : m_displayLabel;
}

int Field::displayWidth() const
{
    if (m_displayWidth > 0)
        return m_displayWidth;
    switch (m_dataType) {
    // A string field with no size shows 20 characters; one of size 30 shows 30.
    case FieldType::String: return m_size > 0 ? m_size : 20;
    case FieldType::SmallInt: return 6;
    case FieldType::Integer: return 11;
    case FieldType::LargeInt: return 15;
    case FieldType::DateTime: return 18;
    case FieldType::Boolean: return 5;
    default: return 10;
    }
}

DataSet *Field::lookupDataSet() const
{
    return m_lookupDataSet;
}

void Field::setLookupDataSet(DataSet *dataSet)
{
    m_lookupDataSet = dataSet;
}

void Field::setDisplayDescriptor(FieldDescriptor *descriptor)
{
    if (m_descriptor == descriptor)
        return;
    // The old descriptor loses this field, and the new descriptor's previous field loses the new
    // descriptor, so each side points at no more than one partner.
    if (m_descriptor)
        m_descriptor->m_field = nullptr;
    m_descriptor = descriptor;
    if (descriptor) {
        if (descriptor->m_field)
            descriptor->m_field->m_descriptor = nullptr;
        descriptor->m_field = this;
    }
}

QVariant Field::converted(const QVariant &value, FieldType type) const
{
    // Values that isCanonical accepts come back as they are; only the rest go through toType,
    // which is given the field's name.
    if (value::isCanonical(value, type))
        return value;
    return value::toType(value, type, 0, m_fieldName);
}

QVariant Field::value() const
{
    const QVariant stored = m_dataSet->fieldValue(*this);
    // A field bound to a column of a compatible type (an integer field on a
    // small-integer column, a date field on a timestamp) reads in its own type.
    return converted(stored, m_dataType);
}

void Field::setValue(const QVariant &value)
{
    m_dataSet->setFieldValue(*this, value);
}

QVariant Field::oldValue() const
{
    return converted(m_dataSet->fieldOldValue(*this), m_dataType);
}

QString Field::asString() const
{
    return value::toText(value());
}

int Field::asInteger() const
{
    const QVariant v = converted(value(), FieldType::Integer);
    return v.isValid() ? v.toInt() : 0;
}

qint64 Field::asLargeInt() const
{
    const QVariant v = converted(value(), FieldType::LargeInt);
    return v.isValid() ? v.toLongLong() : 0;
}

double Field::asFloat() const
{
    const QVariant v = converted(value(), FieldType::Float);
    return v.isValid() ? v.toDouble() : 0.0;
}

QDateTime Field::asDateTime() const
{
    const QVariant v = converted(value(), FieldType::DateTime);
    return v.isValid() ? v.toDateTime() : QDateTime();
}

bool Field::asBoolean() const
{
    const QVariant v = converted(value(), FieldType::Boolean);
    return v.isValid() && v.toBool();
}

QString Field::plainText(bool display) const
{
    // The display format applies only to date and time fields with a value; a NULL date-time falls
    // through to asString.
    if (display && !m_displayFormat.isEmpty() && isDateTimeType(m_dataType) && !isNull())
        return formatDateTime(m_displayFormat, asDateTime());
    return asString();
}

QString Field::text() const
{
    if (!onGetText)
        return plainText(false);
    QString result;
    onGetText(const_cast<Field &>(*this), result, false);
    return result;
}

QString Field::displayText() const
{
    if (!onGetText)
        return plainText(true);
    QString result;
    onGetText(const_cast<Field &>(*this), result, true);
    return result;
}

void Field::setText(const QString &text)
{
    if (onSetText)
        onSetText(*this, text);
    else
        setAsString(text);
}

bool Field::canModify() const
{
    // Calculated fields are never writable from a control, and neither is any field while the
    // dataset is closed or cannot modify.
    return !m_readOnly && m_fieldKind != FieldKind::Calculated && m_dataSet->active() && m_dataSet->canModify();
}

void Field::focusControl()
{
    m_dataSet->notify(DataEvent::FocusControl, this);
}

} // namespace ds
