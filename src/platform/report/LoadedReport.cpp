/*
 * Keeps a template document's bytes and the template parsed from them in step, and hands the
 * template, datasets and number formatter to prepareReport() in prepare().
 */
#include "platform/report/LoadedReport.h"

#include "platform/report/ReportError.h"
#include "platform/report/ReportFile.h"
#include "platform/report/ReportPreparer.h"

#include <QDir>
#include <QFile>

namespace report {

// m_template is built from m_document, so m_document must stay declared before it in the class.
LoadedReport::LoadedReport(const QByteArray &document, const ReportDataSets &dataSets, NumberFormatter formatNumber)
    : m_document(document.isEmpty() ? blankDocument() : document)
    , m_template(ReportTemplate::fromDocument(m_document))
    , m_dataSets(dataSets)
    , m_formatNumber(std::move(formatNumber))
{
}

void LoadedReport::saveReport(const QString &fileName) const
{
    writeReportFile(fileName, m_document);
}

void LoadedReport::loadReport(const QString &fileName)
{
    loadDocument(readTemplateFile(fileName));
}

// Parsing comes first, so when fromDocument() throws, neither member has changed.
void LoadedReport::loadDocument(const QByteArray &document)
{
    m_template = ReportTemplate::fromDocument(document);
    m_document = document;
}

PreparedReport LoadedReport::prepare() const
{
    PrepareOptions options;
    options.formatNumber = m_formatNumber;
    return prepareReport(m_template, m_dataSets, options);
}

// A title band 12 mm high holding the title as bold 12-point text, 190 mm wide.
QByteArray LoadedReport::blankDocument()
{
    ReportTemplate t;
    t.title = QStringLiteral("Nuevo informe");
    ReportBand title;
    title.kind = ReportBand::Kind::Title;
    title.height = 12;
    ReportItem text;
    text.rect = {0, 0, 190, 8};
    text.text = t.title;
    text.bold = true;
    text.fontSize = 12;
    title.items.append(text);
    t.bands.append(title);
    return t.toDocument();
}

} // namespace report
