#pragma once

#include "platform/dataset/FieldType.h"

#include <QString>
#include <QVariant>

// Conversions between the values of fields and parameters, with fixed
// formats that do not depend on the process locale: numbers with "." as the
// decimal point (parsing takes "." or ","), dates as "dd/mm/yyyy", times as
// "hh:mm:ss", a date-time without its time when that is midnight.
namespace ds::value {

// The value in the canonical type of `type` (see FieldType). NULL stays NULL,
// and so does a blank text given to a field that does not hold text. Text
// longer than a non-zero `size` is cut to it. Throws DataSetError naming
// `fieldName` when the value does not convert or does not fit the type.
QVariant toType(const QVariant &value, FieldType type, int size, const QString &fieldName);

// Whether a value already has the canonical type of `type` (NULL has).
bool isCanonical(const QVariant &value, FieldType type);

// The text of any value; NULL is "".
QString toText(const QVariant &value);

} // namespace ds::value
