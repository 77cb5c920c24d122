/*
 * Writes a prepared report as XML and reads it back, stores it in the program's page file, and
 * flattens a page to text. toXml() writes a root element carrying the title and margins, then one
 * page element per page with one child per item, named after its kind. fromXml() reads the same
 * layout and throws ReportError on any unexpected element or broken XML. save() compresses that
 * XML behind a fixed prefix; load() checks the prefix, uncompresses the rest and hands it to
 * fromXml().
 */
#include "platform/report/PreparedReport.h"

#include "platform/report/ReportError.h"
#include "platform/report/ReportFile.h"
#include "platform/report/TextLines.h"

#include <QDateTime>
#include <QFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace report {

namespace {

// Opens every page file that save() writes; load() rejects a file without it.
const QByteArray kPageFileMagic("N7QRP\x01", 6);
const QString kRoot = QStringLiteral("preparedReport");

// Indexed by int(PreparedItem::Kind), so the order must match Text, Line, Box, Picture: toXml()
// picks the element name by index and fromXml() maps the name back to it.
const char *const kKindNames[] = {"text", "line", "box", "picture"};

// Only the horizontal part is stored, right before centre; vertical flags do not survive a round
// trip.
QString alignName(Qt::Alignment a)
{
    if (a & Qt::AlignRight)
        return QStringLiteral("right");
    if (a & Qt::AlignHCenter)
        return QStringLiteral("center");
    return QStringLiteral("left");
}

// A missing or unknown name reads as left.
Qt::Alignment alignOf(QStringView name)
{
    if (name == QLatin1String("right"))
        return Qt::AlignRight;
    if (name == QLatin1String("center"))
        return Qt::AlignHCenter;
    return Qt::AlignLeft;
}

// Geometry with ten significant digits; item values use 17 (see toXml) so a double reads back
// unchanged.
QString num(double v)
{
    return QString::number(v, 'g', 10);
}

} // namespace

// Cells of a line are joined by one blank and lines by a newline.
QString PreparedPage::text() const
{
    QStringList out;
    for (const TextLine &line : textLines(*this)) {
        QStringList cells;
        for (const TextCell &cell : line.cells)
            cells.append(cell.text);
        out.append(cells.join(QLatin1Char(' ')));
    }
    return out.join(QLatin1Char('\n'));
}

QByteArray PreparedReport::toXml() const
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(kRoot);
    xml.writeAttribute(QStringLiteral("title"), title);
    xml.writeAttribute(QStringLiteral("left"), num(margins.left()));
    xml.writeAttribute(QStringLiteral("top"), num(margins.top()));
    xml.writeAttribute(QStringLiteral("right"), num(margins.right()));
    xml.writeAttribute(QStringLiteral("bottom"), num(margins.bottom()));
    for (const PreparedPage &page : pages) {
        xml.writeStartElement(QStringLiteral("page"));
        xml.writeAttribute(QStringLiteral("width"), num(page.size.width()));
        xml.writeAttribute(QStringLiteral("height"), num(page.size.height()));
        for (const PreparedItem &item : page.items) {
            xml.writeStartElement(QLatin1String(kKindNames[int(item.kind)]));
            xml.writeAttribute(QStringLiteral("x"), num(item.rect.x()));
            xml.writeAttribute(QStringLiteral("y"), num(item.rect.y()));
            xml.writeAttribute(QStringLiteral("width"), num(item.rect.width()));
            xml.writeAttribute(QStringLiteral("height"), num(item.rect.height()));
            // Text items carry font, alignment, value and mask with the text as element body; a
            // picture's bytes go in as Base64; lines and boxes keep only their line width.
            if (item.kind == PreparedItem::Kind::Text) {
                xml.writeAttribute(QStringLiteral("font"), item.fontFamily);
                xml.writeAttribute(QStringLiteral("size"), num(item.fontSize));
                xml.writeAttribute(QStringLiteral("bold"), item.bold ? QStringLiteral("true") : QStringLiteral("false"));
                xml.writeAttribute(QStringLiteral("italic"), item.italic ? QStringLiteral("true") : QStringLiteral("false"));
                xml.writeAttribute(QStringLiteral("align"), alignName(item.alignment));
                if (item.shrinkToFit)
                    xml.writeAttribute(QStringLiteral("fit"), QStringLiteral("shrink"));
                if (item.value.typeId() == QMetaType::Double)
                    xml.writeAttribute(QStringLiteral("number"), QString::number(item.value.toDouble(), 'g', 17));
                else if (item.value.typeId() == QMetaType::QDateTime)
                    xml.writeAttribute(QStringLiteral("date"), item.value.toDateTime().toString(Qt::ISODateWithMs));
                if (!item.mask.isEmpty())
                    xml.writeAttribute(QStringLiteral("mask"), item.mask);
                xml.writeCharacters(item.text);
            } else if (item.kind == PreparedItem::Kind::Picture) {
                xml.writeCharacters(QString::fromLatin1(item.picture.toBase64()));
            } else {
                xml.writeAttribute(QStringLiteral("lineWidth"), num(item.lineWidth));
            }
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

PreparedReport PreparedReport::fromXml(const QByteArray &data)
{
    QXmlStreamReader xml(data);
    // fail() throws, so nothing after a call to it runs.
    auto fail = [&] { throw ReportError(QStringLiteral("El fichero no es un informe preparado de este programa.")); };
    if (!xml.readNextStartElement() || xml.name() != kRoot)
        fail();
    PreparedReport report;
    const auto root = xml.attributes();
    report.title = root.value(QStringLiteral("title")).toString();
    // A missing or empty margin attribute keeps the struct's default of 10 mm.
    auto margin = [&](const char *name, double defaultValue) {
        const auto value = root.value(QLatin1String(name));
        return value.isEmpty() ? defaultValue : value.toDouble();
    };
    report.margins = {margin("left", report.margins.left()), margin("top", report.margins.top()),
                      margin("right", report.margins.right()), margin("bottom", report.margins.bottom())};
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("page"))
            fail();
        PreparedPage page;
        // A missing width or height reads as 0, not as the struct's default page size.
        page.size = {xml.attributes().value(QStringLiteral("width")).toDouble(),
                     xml.attributes().value(QStringLiteral("height")).toDouble()};
        while (xml.readNextStartElement()) {
            PreparedItem item;
            int kind = -1;
            for (int k = 0; k < 4; ++k)
                if (xml.name() == QLatin1String(kKindNames[k]))
                    kind = k;
            if (kind < 0)
                fail();
            item.kind = PreparedItem::Kind(kind);
            const auto a = xml.attributes();
            item.rect = {a.value(QStringLiteral("x")).toDouble(), a.value(QStringLiteral("y")).toDouble(),
                         a.value(QStringLiteral("width")).toDouble(), a.value(QStringLiteral("height")).toDouble()};
            // Every attribute is read whatever the kind; those a kind never writes keep their
            // defaults (size 9, line width 0.2) or come out empty or false.
            item.fontFamily = a.value(QStringLiteral("font")).toString();
            if (a.hasAttribute(QStringLiteral("size")))
                item.fontSize = a.value(QStringLiteral("size")).toDouble();
            item.bold = a.value(QStringLiteral("bold")) == QLatin1String("true");
            item.italic = a.value(QStringLiteral("italic")) == QLatin1String("true");
            item.alignment = alignOf(a.value(QStringLiteral("align")));
            item.shrinkToFit = a.value(QStringLiteral("fit")) == QLatin1String("shrink");
            if (a.hasAttribute(QStringLiteral("number")))
                item.value = a.value(QStringLiteral("number")).toDouble();
            else if (a.hasAttribute(QStringLiteral("date")))
                item.value = QDateTime::fromString(a.value(QStringLiteral("date")).toString(), Qt::ISODateWithMs);
            item.mask = a.value(QStringLiteral("mask")).toString();
            if (a.hasAttribute(QStringLiteral("lineWidth")))
                item.lineWidth = a.value(QStringLiteral("lineWidth")).toDouble();
            // readElementText() also moves past the item's end tag, so the next
            // readNextStartElement() finds its sibling.
            const QString body = xml.readElementText();
            if (item.kind == PreparedItem::Kind::Picture)
                item.picture = QByteArray::fromBase64(body.toLatin1());
            else
                item.text = body;
            page.items.append(item);
        }
        report.pages.append(page);
    }
    // Broken XML ends the loops early, as readNextStartElement() returns false, and is reported
    // here.
    if (xml.hasError())
        fail();
    return report;
}

void PreparedReport::save(const QString &fileName) const
{
    // The file is the prefix followed by the zlib-compressed XML.
    writeReportFile(fileName, kPageFileMagic + qCompress(toXml()));
}

PreparedReport PreparedReport::load(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("No se puede leer el fichero %1: %2").arg(fileName, file.errorString()));
    const QByteArray data = file.readAll();
    if (!data.startsWith(kPageFileMagic))
        throw ReportError(QStringLiteral("El fichero no es un informe preparado de este programa."));
    // qUncompress() gives an empty array for corrupt data, and an empty payload is rejected the
    // same way.
    const QByteArray xml = qUncompress(data.mid(kPageFileMagic.size()));
    if (xml.isEmpty())
        throw ReportError(QStringLiteral("El fichero no es un informe preparado de este programa."));
    return fromXml(xml);
}

} // namespace report
