/*
 * Keeps the separator in one file-local variable that starts as a comma.
 */
#include "platform/system/DecimalSeparator.h"

namespace decimals {

namespace {
QChar current = QLatin1Char(',');
}

QChar separator()
{
    return current;
}

void setSeparator(QChar separator)
{
    current = separator;
}

} // namespace decimals
