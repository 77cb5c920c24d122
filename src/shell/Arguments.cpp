#include "shell/Arguments.h"

#include <stdexcept>

QString Arguments::text(int position) const
{
    return position >= 1 && position <= m_values.size() ? m_values.at(position - 1) : QString();
}

int Arguments::integer(int position) const
{
    const QString value = text(position);
    bool ok = false;
    const int number = value.toInt(&ok);
    if (!ok)
        throw std::runtime_error(
            QStringLiteral("\"%1\" no es un número entero válido").arg(value).toStdString());
    return number;
}
