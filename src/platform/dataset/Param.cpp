/*
 * Holds a named parameter value kept in its declared type: setValue and setDataType convert
 * through toType, while setTyped stores the type and value as given, with no conversion. The typed
 * readers convert on each call.
 */
#include "platform/dataset/Param.h"

#include "platform/dataset/ValueConversion.h"

namespace ds {

Param::Param(const QString &name, FieldType type)
    : m_name(name)
    , m_dataType(type)
{
}

void Param::setDataType(FieldType type)
{
    // Converts before the type changes, so if toType throws, the old type and value stay.
    m_value = value::toType(m_value, type, 0, m_name);
    m_dataType = type;
}

void Param::setValue(const QVariant &value)
{
    m_value = value::toType(value, m_dataType, 0, m_name);
}

void Param::setTyped(FieldType type, const QVariant &value)
{
    m_dataType = type;
    m_value = value;
}

QVariant Param::as(FieldType type) const
{
    return value::toType(m_value, type, 0, m_name);
}

QString Param::asString() const
{
    return value::toText(m_value);
}

int Param::asInteger() const
{
    return as(FieldType::Integer).toInt();
}

qint64 Param::asLargeInt() const
{
    return as(FieldType::LargeInt).toLongLong();
}

double Param::asFloat() const
{
    return as(FieldType::Float).toDouble();
}

QDateTime Param::asDateTime() const
{
    return as(FieldType::DateTime).toDateTime();
}

bool Param::asBoolean() const
{
    return as(FieldType::Boolean).toBool();
}

} // namespace ds
