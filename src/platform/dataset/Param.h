#pragma once

#include "platform/dataset/FieldType.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace ds {

// A named parameter of a dataset's statement: a type and a value, NULL being
// an invalid QVariant. The typed setters give the parameter their type; a
// parameter of known type converts what it is given.
class Param {
public:
    explicit Param(const QString &name = {}, FieldType type = FieldType::Unknown);

    const QString &name() const { return m_name; }
    FieldType dataType() const { return m_dataType; }
    void setDataType(FieldType type);

    const QVariant &value() const { return m_value; }
    // Converted to the parameter's type when it has one; throws DataSetError
    // when the value does not convert.
    void setValue(const QVariant &value);
    bool isNull() const { return !m_value.isValid(); }
    void clear() { m_value = QVariant(); }

    QString asString() const;
    void setAsString(const QString &value) { setTyped(FieldType::String, value); }
    int asInteger() const;
    void setAsInteger(int value) { setTyped(FieldType::Integer, value); }
    qint64 asLargeInt() const;
    void setAsLargeInt(qint64 value) { setTyped(FieldType::LargeInt, qlonglong(value)); }
    double asFloat() const;
    void setAsFloat(double value) { setTyped(FieldType::Float, value); }
    QDateTime asDateTime() const;
    void setAsDateTime(const QDateTime &value) { setTyped(FieldType::DateTime, value); }
    bool asBoolean() const;
    void setAsBoolean(bool value) { setTyped(FieldType::Boolean, value); }

private:
    void setTyped(FieldType type, const QVariant &value);
    QVariant as(FieldType type) const;

    QString m_name;
    FieldType m_dataType;
    QVariant m_value;
};

} // namespace ds
