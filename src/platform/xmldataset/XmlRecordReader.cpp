/*
 * Reads one record out of XML text and writes single values back as document text. readXmlRecord
 * walks the elements with a stack of Level entries and gives each element two paths: one with
 * occurrences and one without. The layout maps the bare path to a fragment field, whose raw XML is
 * kept, or the keyed path to a value field, whose text converted() turns into the field's kind.
 * Any other element is pushed as a level so that its children get full paths. xmlValueText turns a
 * value back into the text the document writes.
 */
#include "platform/xmldataset/XmlRecordReader.h"

#include "platform/xmldataset/XmlRecordError.h"
#include "platform/xmldataset/XmlRecordLayout.h"

#include <QHash>
#include <QXmlStreamReader>

#include <cmath>
#include <vector>

namespace xmlds {
namespace {

// One open element: its path with and without occurrences, and how many children of each name it
// has had so far, which fixes the next child's occurrence. The root's level has empty paths, so
// its children's paths do not start with the root name.
struct Level {
    QString key;  // with occurrences
    QString bare; // without
    QHash<QString, int> children; // occurrences of each child name so far
};

QVariant converted(const XmlRecordField &field, const QString &text, const QString &origin)
{
    // An empty text reads as NULL for every kind, so the parsing below never sees an empty string.
    if (text.isEmpty())
        return {};
    auto refuse = [&] {
        return XmlRecordError(QStringLiteral("%1: el campo %2 no admite el valor \"%3\"").arg(origin, field.name, text));
    };
    switch (field.kind) {
    case XmlValueKind::Text:
    case XmlValueKind::Fragment:
        // A text longer than its field is kept whole: the record's user
        // tells it rather than losing its end.
        return text;
    case XmlValueKind::Integer: {
        bool ok = false;
        const int value = text.trimmed().toInt(&ok);
        if (!ok)
            throw refuse();
        return value;
    }
    case XmlValueKind::Amount: {
        QString plain = text.trimmed();
        plain.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double value = plain.toDouble(&ok);
        if (!ok || !std::isfinite(value) || plain.contains(QLatin1Char('e'), Qt::CaseInsensitive))
            throw refuse();
        // Rounds to four decimals: 1.23456 becomes 12345.6, rounds to 12346 and gives 1.2346.
        // Adding 0.0 turns a rounded -0.0, as from "-0.00001", into 0.
        return std::round(value * 10000.0) / 10000.0 + 0.0;
    }
    }
    // A kind not handled above reads as NULL.
    return {};
}

} // namespace

ds::RecordValues readXmlRecord(const XmlRecordLayout &layout, const QString &text, const QString &origin)
{
    const std::vector<XmlRecordField> &fields = layout.fields();
    // One slot per field, in field order, filled as the matching elements are met.
    ds::RecordValues values(int(fields.size()));
    QXmlStreamReader xml(text);
    std::vector<Level> stack;
    bool rootSeen = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QString name = xml.name().toString().toLower();
            // The first top-level element must be the layout's root, compared in lower case. A
            // second top-level element is refused even if it has the root's name.
            if (stack.empty()) {
                if (rootSeen || name != layout.root().toLower())
                    throw XmlRecordError(QStringLiteral("%1 no es una declaración %2: su elemento raíz es %3")
                                             .arg(origin, layout.root(), xml.name().toString()));
                rootSeen = true;
                stack.push_back({});
                continue;
            }
            Level &parent = stack.back();
            // Occurrences count per parent and per lower-cased name. In <r><a><b/><b/></a></r> the
            // second b gets key "a[1]/b[2]" and bare path "a/b".
            const int occurrence = ++parent.children[name];
            const QString step = QStringLiteral("%1[%2]").arg(name).arg(occurrence);
            const QString key = parent.key.isEmpty() ? step : parent.key + QLatin1Char('/') + step;
            const QString bare = parent.bare.isEmpty() ? name : parent.bare + QLatin1Char('/') + name;

            // Fragments are looked up by bare path, so every occurrence matches. Each occurrence's
            // raw XML is appended to the field, joined by CRLF.
            const int fragment = layout.fragmentAtPath(bare);
            if (fragment >= 0) {
                // The start tag ends where the reader stands; no "<" is inside it.
                const qint64 start = text.lastIndexOf(QLatin1Char('<'), xml.characterOffset() - 1);
                // skipCurrentElement and readElementText both stop on the element's end tag, and
                // continue then moves past it. These elements are never pushed, so their end tags
                // must not reach pop_back.
                xml.skipCurrentElement();
                if (xml.hasError())
                    break;
                // Cuts the raw text from the start tag's '<' to just past the end tag. This works
                // because the reader's offsets count in the same QString.
                const QString raw = text.mid(start, xml.characterOffset() - start);
                const QString before = values[fragment].toString();
                values[fragment] = before.isEmpty() ? raw : before + QStringLiteral("\r\n") + raw;
                continue;
            }
            const int index = layout.fieldAtPath(key);
            if (index >= 0) {
                // A value field takes the text of all its descendants joined together, so child
                // markup does not cause an error.
                const QString value = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                if (xml.hasError())
                    break;
                values[index] = converted(fields[size_t(index)], value, origin);
                continue;
            }
            // Only elements that carry no field are pushed. Their end tag pops them, and the
            // root's end tag leaves the stack empty.
            stack.push_back({key, bare, {}});
        } else if (xml.isEndElement()) {
            stack.pop_back();
        }
    }
    if (xml.hasError())
        throw XmlRecordError(QStringLiteral("%1 no es un documento XML válido: %2 (línea %3, columna %4)")
                                 .arg(origin, xml.errorString())
                                 .arg(xml.lineNumber())
                                 .arg(xml.columnNumber()));
    // Reached for text that holds no element at all.
    if (!rootSeen)
        throw XmlRecordError(QStringLiteral("%1 no contiene la declaración %2").arg(origin, layout.root()));
    return values;
}

QString xmlValueText(XmlValueKind kind, const QVariant &value)
{
    // NULL and invalid values both give the empty text.
    if (!value.isValid() || value.isNull())
        return {};
    switch (kind) {
    case XmlValueKind::Integer:
        return QString::number(value.toLongLong());
    case XmlValueKind::Amount: {
        // Fixed notation always has a point and four decimals, so the loop removes only decimal
        // zeros. 1234.5 gives "1234.5000" and then "1234.5"; 1000 gives "1000.0000", then "1000."
        // and then "1000".
        QString text = QString::number(value.toDouble(), 'f', 4);
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
        // A tiny negative such as -0.00001 prints as "-0.0000" and is stripped to "-0", which
        // becomes "0".
        return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
    }
    case XmlValueKind::Text:
    case XmlValueKind::Fragment:
        break;
    }
    return value.toString();
}

} // namespace xmlds
