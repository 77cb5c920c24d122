#include "platform/report/ReportTemplate.h"

#include "platform/report/ReportError.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <optional>

namespace report {

namespace {

const QString kRoot = QStringLiteral("report");
const QString kFormat = QStringLiteral("nubra7-report");

struct BandName {
    ReportBand::Kind kind;
    const char *name;
};
// Both reading and writing use this table, so a band kind needs an entry here to be readable and
// to get a name on output.
const BandName kBandNames[] = {
    {ReportBand::Kind::Title, "title"},           {ReportBand::Kind::PageHeader, "pageHeader"},
    {ReportBand::Kind::Detail, "detail"},         {ReportBand::Kind::SubDetail, "subDetail"},
    {ReportBand::Kind::SubHeader, "subHeader"},   {ReportBand::Kind::PageFooter, "pageFooter"},
    {ReportBand::Kind::Summary, "summary"},
};

struct ItemName {
    ReportItem::Kind kind;
    const char *name;
};
const ItemName kItemNames[] = {
    {ReportItem::Kind::Text, "text"}, {ReportItem::Kind::Field, "field"}, {ReportItem::Kind::PageNumber, "pageNumber"},
    {ReportItem::Kind::Date, "date"}, {ReportItem::Kind::Line, "line"},   {ReportItem::Kind::Box, "box"},
    {ReportItem::Kind::Picture, "picture"},
};

struct AlignName {
    Qt::Alignment kind;
    const char *name;
};
// Only these three horizontal alignments are read or written; left is the item default and is
// omitted on write.
const AlignName kAlignNames[] = {
    {Qt::AlignLeft, "left"},
    {Qt::AlignRight, "right"},
    {Qt::AlignHCenter, "center"},
};

// Linear lookup of a kind's name in one of the tables; a kind with no entry yields an empty
// string.
template <typename Table, typename Kind>
const char *nameOf(const Table &table, Kind kind)
{
    for (const auto &entry : table)
        if (entry.kind == kind)
            return entry.name;
    return "";
}

class Reader {
public:
    // m_looksLikeXml records whether the text, once surrounding whitespace is trimmed, starts with
    // '<'. read() uses it to choose between a malformed-XML message with a position and the
    // generic not-a-template message.
    explicit Reader(const QByteArray &document)
        : m_xml(document), m_looksLikeXml(document.trimmed().startsWith('<'))
    {
    }

    ReportTemplate read()
    {
        const bool started = m_xml.readNextStartElement();
        // A damaged source of ours says where; another engine's document is
        // not read at all.
        if (!started && m_xml.hasError() && m_looksLikeXml)
            fail(QStringLiteral("el documento XML está mal formado: ") + m_xml.errorString());
        // A missing root, a different root name or a different format attribute all give the
        // generic message, which, unlike fail(), carries no position.
        if (!started || m_xml.name() != kRoot || m_xml.attributes().value(QStringLiteral("format")) != kFormat)
            throw ReportError(QStringLiteral("El documento no es una plantilla de informe de este programa."));
        // t starts with the struct's defaults, and attributes absent from the root leave them;
        // with no fontSize, for example, it stays 9.
        ReportTemplate t;
        const auto a = m_xml.attributes();
        t.title = a.value(QStringLiteral("title")).toString();
        t.printIfEmpty = boolean(QStringLiteral("printIfEmpty"), true);
        // The font is assigned only when the attribute is present, so font="" clears the default
        // family while a missing attribute keeps it.
        if (a.hasAttribute(QStringLiteral("font")))
            t.fontFamily = a.value(QStringLiteral("font")).toString();
        t.fontSize = number(QStringLiteral("fontSize"), t.fontSize);
        // Loops over the root's direct children. Each branch must consume its element through the
        // end tag so that the next call lands on a sibling.
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == QLatin1String("page")) {
                // Missing page dimensions fall back to 210 by 297 mm with 10 mm margins; a second
                // page element overwrites the first.
                t.pageSize = {number(QStringLiteral("width"), 210), number(QStringLiteral("height"), 297)};
                t.margins = {number(QStringLiteral("left"), 10), number(QStringLiteral("top"), 10),
                             number(QStringLiteral("right"), 10), number(QStringLiteral("bottom"), 10)};
                // Only the size is checked; the margins may take any number.
                if (t.pageSize.width() <= 0 || t.pageSize.height() <= 0)
                    fail(QStringLiteral("el tamaño de la página debe ser positivo"));
                m_xml.skipCurrentElement();
            } else if (m_xml.name() == QLatin1String("band")) {
                t.bands.append(band());
            } else {
                fail(QStringLiteral("elemento desconocido <%1>").arg(m_xml.name().toString()));
            }
        }
        // readNextStartElement also returns false on an XML error, so the loop's end has to be
        // checked for one.
        if (m_xml.hasError())
            fail(QStringLiteral("el documento XML está mal formado: ") + m_xml.errorString());
        return t;
    }

private:
    // Reads a band element: a required kind from kBandNames, numeric and text attributes with
    // defaults, then each child element as an item.
    ReportBand band()
    {
        ReportBand b;
        // The position is taken at the start tag, before the children are read, so it points at
        // the band's opening line.
        b.line = int(m_xml.lineNumber());
        const QString kind = m_xml.attributes().value(QStringLiteral("kind")).toString();
        std::optional<ReportBand::Kind> found;
        // Matching is case sensitive, so kind="Detail" fails.
        for (const BandName &n : kBandNames)
            if (kind == QLatin1String(n.name))
                found = n.kind;
        if (!found)
            fail(QStringLiteral("tipo de banda desconocido \"%1\"").arg(kind));
        b.kind = *found;
        b.height = number(QStringLiteral("height"), b.height);
        b.dataSet = text(QStringLiteral("dataset"));
        b.rowsPerPage = int(number(QStringLiteral("rowsPerPage"), 0));
        b.linkField = text(QStringLiteral("linkField"));
        b.masterField = text(QStringLiteral("masterField"));
        b.newPage = boolean(QStringLiteral("newPage"), false);
        // Bands that walk or head a dataset must name one; Title, PageHeader, PageFooter and
        // Summary may leave it out.
        if ((b.kind == ReportBand::Kind::Detail || b.kind == ReportBand::Kind::SubDetail
             || b.kind == ReportBand::Kind::SubHeader)
            && b.dataSet.isEmpty())
            fail(QStringLiteral("la banda \"%1\" necesita el atributo dataset").arg(kind));
        // height="0" or rowsPerPage="-1" fails. rowsPerPage="2.7" is cut to 2 by the int
        // conversion before this check.
        if (b.height <= 0 || b.rowsPerPage < 0)
            fail(QStringLiteral("la banda \"%1\" tiene medidas no válidas").arg(kind));
        // Every child element is taken as an item, and an unknown tag fails inside item().
        while (m_xml.readNextStartElement())
            b.items.append(item());
        return b;
    }

    // Reads an item whose tag names its kind: first its attributes, then its text body.
    ReportItem item()
    {
        ReportItem i;
        i.line = int(m_xml.lineNumber());
        std::optional<ReportItem::Kind> found;
        for (const ItemName &n : kItemNames)
            if (m_xml.name() == QLatin1String(n.name))
                found = n.kind;
        if (!found)
            fail(QStringLiteral("elemento desconocido <%1>").arg(m_xml.name().toString()));
        i.kind = *found;
        // Missing coordinates default to 0, so an item without width or height has an empty
        // rectangle.
        i.rect = {number(QStringLiteral("x"), 0), number(QStringLiteral("y"), 0), number(QStringLiteral("width"), 0),
                  number(QStringLiteral("height"), 0)};
        i.dataSet = text(QStringLiteral("dataset"));
        i.field = text(QStringLiteral("field"));
        i.mask = text(QStringLiteral("mask"));
        i.fontFamily = text(QStringLiteral("font"));
        i.fontSize = number(QStringLiteral("size"), 0);
        i.bold = boolean(QStringLiteral("bold"), false);
        i.italic = boolean(QStringLiteral("italic"), false);
        i.lineWidth = number(QStringLiteral("lineWidth"), i.lineWidth);
        // fit accepts only clip or shrink; clip, like an absent attribute, leaves shrinkToFit
        // false.
        const QString fit = text(QStringLiteral("fit"));
        if (fit == QLatin1String("shrink"))
            i.shrinkToFit = true;
        else if (!fit.isEmpty() && fit != QLatin1String("clip"))
            fail(QStringLiteral("el atributo fit debe ser clip o shrink"));
        const QString align = text(QStringLiteral("align"));
        if (!align.isEmpty()) {
            bool known = false;
            // The loop does not stop at a match; since the names are distinct, at most one entry
            // matches.
            for (const AlignName &n : kAlignNames)
                if (align == QLatin1String(n.name)) {
                    i.alignment = n.kind;
                    known = true;
                }
            if (!known)
                fail(QStringLiteral("alineación desconocida \"%1\"").arg(align));
        }
        // A field item needs both a dataset and a field; other kinds may carry either without a
        // check.
        if (i.kind == ReportItem::Kind::Field && (i.dataSet.isEmpty() || i.field.isEmpty()))
            fail(QStringLiteral("un campo necesita los atributos dataset y field"));
        // readElementText consumes the element through its end tag, which keeps the band's
        // readNextStartElement loop in step. A nested element inside an item sets an XML error,
        // which the final hasError check in read() reports.
        const QString body = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        // A picture's body is base64 text decoded into bytes; every other kind keeps the body as
        // its text.
        if (i.kind == ReportItem::Kind::Picture)
            i.picture = QByteArray::fromBase64(body.toLatin1());
        else
            i.text = body;
        // Defaults applied after the body is read: a PageNumber without a body shows just the page
        // number, and a Date without a body uses the day/month/year pattern.
        if (i.kind == ReportItem::Kind::PageNumber && i.text.isEmpty())
            i.text = QStringLiteral("%1");
        if (i.kind == ReportItem::Kind::Date && i.text.isEmpty())
            i.text = QStringLiteral("dd/mm/yyyy");
        return i;
    }

    // An absent attribute gives an empty string, the same as an empty one.
    QString text(const QString &name) const { return m_xml.attributes().value(name).toString(); }

    // An absent or empty attribute returns the default. Otherwise the whole value must parse as a
    // double: width="12.5" gives 12.5, and width="12mm" fails.
    double number(const QString &name, double defaultValue)
    {
        const auto value = m_xml.attributes().value(name);
        if (value.isEmpty())
            return defaultValue;
        bool ok = false;
        const double n = value.toDouble(&ok);
        if (!ok)
            fail(QStringLiteral("el atributo %1 no es un número: \"%2\"").arg(name, value.toString()));
        return n;
    }

    // Accepts exactly true, 1, false or 0, case sensitive; an absent or empty attribute gives the
    // default.
    bool boolean(const QString &name, bool defaultValue)
    {
        const auto value = m_xml.attributes().value(name);
        if (value.isEmpty())
            return defaultValue;
        if (value == QLatin1String("true") || value == QLatin1String("1"))
            return true;
        if (value == QLatin1String("false") || value == QLatin1String("0"))
            return false;
        fail(QStringLiteral("el atributo %1 debe ser true o false").arg(name));
    }

    // Every validation failure throws from here with the reader's current position, and passes the
    // line separately as well.
    [[noreturn]] void fail(const QString &what) const
    {
        throw ReportError(QStringLiteral("Plantilla no válida (línea %1, columna %2): %3")
                              .arg(m_xml.lineNumber())
                              .arg(m_xml.columnNumber())
                              .arg(what),
                          int(m_xml.lineNumber()));
    }

    QXmlStreamReader m_xml;
    bool m_looksLikeXml;
};

// Ten significant digits in 'g' form, so 210 is written as 210 and 0.2 as 0.2, with no trailing
// zeros.
void writeNumber(QXmlStreamWriter &xml, const QString &name, double value)
{
    xml.writeAttribute(name, QString::number(value, 'g', 10));
}

} // namespace

// The Reader is a temporary and the whole parse happens in read(), so a failure returns no partial
// template.
ReportTemplate ReportTemplate::fromDocument(const QByteArray &document)
{
    return Reader(document).read();
}

// Root and page attributes are always written. Band and item attributes that equal the reader's
// defaults are mostly left out, and the line fields are never written.
QByteArray ReportTemplate::toDocument() const
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(kRoot);
    xml.writeAttribute(QStringLiteral("format"), kFormat);
    xml.writeAttribute(QStringLiteral("title"), title);
    xml.writeAttribute(QStringLiteral("printIfEmpty"), printIfEmpty ? QStringLiteral("true") : QStringLiteral("false"));
    // The font is written even when empty; on reading, font="" clears the family rather than
    // restoring the default.
    xml.writeAttribute(QStringLiteral("font"), fontFamily);
    writeNumber(xml, QStringLiteral("fontSize"), fontSize);
    // writeEmptyElement leaves the start tag open until the next element is written, so the
    // following attributes attach to the page element.
    xml.writeEmptyElement(QStringLiteral("page"));
    writeNumber(xml, QStringLiteral("width"), pageSize.width());
    writeNumber(xml, QStringLiteral("height"), pageSize.height());
    writeNumber(xml, QStringLiteral("left"), margins.left());
    writeNumber(xml, QStringLiteral("top"), margins.top());
    writeNumber(xml, QStringLiteral("right"), margins.right());
    writeNumber(xml, QStringLiteral("bottom"), margins.bottom());
    for (const ReportBand &b : bands) {
        xml.writeStartElement(QStringLiteral("band"));
        xml.writeAttribute(QStringLiteral("kind"), QLatin1String(nameOf(kBandNames, b.kind)));
        writeNumber(xml, QStringLiteral("height"), b.height);
        if (!b.dataSet.isEmpty())
            xml.writeAttribute(QStringLiteral("dataset"), b.dataSet);
        if (b.rowsPerPage)
            xml.writeAttribute(QStringLiteral("rowsPerPage"), QString::number(b.rowsPerPage));
        if (!b.linkField.isEmpty())
            xml.writeAttribute(QStringLiteral("linkField"), b.linkField);
        if (!b.masterField.isEmpty())
            xml.writeAttribute(QStringLiteral("masterField"), b.masterField);
        if (b.newPage)
            xml.writeAttribute(QStringLiteral("newPage"), QStringLiteral("true"));
        for (const ReportItem &i : b.items) {
            xml.writeStartElement(QLatin1String(nameOf(kItemNames, i.kind)));
            writeNumber(xml, QStringLiteral("x"), i.rect.x());
            writeNumber(xml, QStringLiteral("y"), i.rect.y());
            writeNumber(xml, QStringLiteral("width"), i.rect.width());
            writeNumber(xml, QStringLiteral("height"), i.rect.height());
            if (!i.dataSet.isEmpty())
                xml.writeAttribute(QStringLiteral("dataset"), i.dataSet);
            if (!i.field.isEmpty())
                xml.writeAttribute(QStringLiteral("field"), i.field);
            if (!i.mask.isEmpty())
                xml.writeAttribute(QStringLiteral("mask"), i.mask);
            if (!i.fontFamily.isEmpty())
                xml.writeAttribute(QStringLiteral("font"), i.fontFamily);
            if (i.fontSize > 0)
                writeNumber(xml, QStringLiteral("size"), i.fontSize);
            if (i.bold)
                xml.writeAttribute(QStringLiteral("bold"), QStringLiteral("true"));
            if (i.italic)
                xml.writeAttribute(QStringLiteral("italic"), QStringLiteral("true"));
            if (i.shrinkToFit)
                xml.writeAttribute(QStringLiteral("fit"), QStringLiteral("shrink"));
            if (i.alignment != Qt::AlignLeft)
                xml.writeAttribute(QStringLiteral("align"), QLatin1String(nameOf(kAlignNames, i.alignment)));
            // lineWidth is written only for Line and Box; other kinds read back the 0.2 default.
            if (i.kind == ReportItem::Kind::Line || i.kind == ReportItem::Kind::Box)
                writeNumber(xml, QStringLiteral("lineWidth"), i.lineWidth);
            // Picture bytes go out as base64 text, the inverse of the reader's decoding.
            if (i.kind == ReportItem::Kind::Picture)
                xml.writeCharacters(QString::fromLatin1(i.picture.toBase64()));
            else if (!i.text.isEmpty())
                xml.writeCharacters(i.text);
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

// Band datasets come first, then their items', in band order. The comparison ignores case, so
// Orders and ORDERS count once and the first spelling is kept.
QStringList ReportTemplate::dataSetNames() const
{
    QStringList names;
    auto add = [&](const QString &name) {
        if (!name.isEmpty() && !names.contains(name, Qt::CaseInsensitive))
            names.append(name);
    };
    for (const ReportBand &b : bands) {
        add(b.dataSet);
        for (const ReportItem &i : b.items)
            add(i.dataSet);
    }
    return names;
}

} // namespace report
