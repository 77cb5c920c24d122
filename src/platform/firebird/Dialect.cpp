#include "platform/firebird/Dialect.h"

#include "platform/firebird/Error.h"

namespace fb::dialect {

QByteArray toDatabase(const QString &text, const QString &operation)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar c : text) {
        if (c.unicode() > 0xFF)
            throw Error(operation,
                        QStringLiteral("El texto contiene el carácter \"%1\", que la base de datos no admite")
                            .arg(c));
        bytes.append(char(c.unicode()));
    }
    return bytes;
}

QString fromDatabase(const char *data, int length)
{
    return QString::fromLatin1(data, length);
}

} // namespace fb::dialect
