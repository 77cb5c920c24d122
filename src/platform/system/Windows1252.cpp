/*
 * Converts between text and Windows-1252 bytes one character at a time, using kHigh for the 32
 * bytes 0x80 to 0x9F.
 */
#include "platform/system/Windows1252.h"

namespace windows1252 {

namespace {

// Bytes 0x80 to 0x9F; the five the code page leaves undefined stand for the
// control character of the same number.
const char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

std::optional<QByteArray> encode(const QString &Text, QChar *Unencodable)
{
    QByteArray bytes;
    bytes.reserve(Text.size());
    for (const QChar c : Text) {
        const char16_t u = c.unicode();
        // ASCII and U+00A0 to U+00FF map to the byte of the same number, for example U+00E9 to
        // 0xE9.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            bytes += char(u);
            continue;
        }
        // Any other character is looked up among the 32 entries; index i gives byte 0x80 + i.
        int found = -1;
        for (int i = 0; i < 32 && found < 0; ++i)
            if (kHigh[i] == u)
                found = i;
        if (found < 0) {
            if (Unencodable)
                *Unencodable = c;
            // Stops at the first unencodable character; the bytes built so far are dropped.
            return std::nullopt;
        }
        bytes += char(0x80 + found);
    }
    return bytes;
}

QString decode(const QByteArray &Bytes)
{
    QString text;
    text.reserve(Bytes.size());
    for (const char c : Bytes) {
        const uchar b = uchar(c);
        // Each byte gives exactly one character, so the text is as long as the byte array.
        text += (b >= 0x80 && b < 0xA0) ? QChar(kHigh[b - 0x80]) : QChar(b);
    }
    return text;
}

} // namespace windows1252
