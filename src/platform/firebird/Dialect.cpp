#include "platform/firebird/Dialect.h"

#include "platform/firebird/Error.h"

namespace fb::dialect {

QByteArray toDatabase(const QString &text, const QString &operation)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    // By code point, so that a character beyond the first plane (an emoji)
    // is named whole rather than by half of its surrogate pair.
    for (char32_t c : text.toUcs4()) {
        if (c > 0xFF)
            throw Error(operation,
                        QStringLiteral("El texto contiene el carácter \"%1\", que la base de datos no admite")
                            .arg(QString::fromUcs4(&c, 1)));
        bytes.append(char(c));
    }
    return bytes;
}

QString fromDatabase(const char *data, int length)
{
    return QString::fromLatin1(data, length);
}

} // namespace fb::dialect
