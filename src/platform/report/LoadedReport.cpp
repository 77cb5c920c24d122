#include "platform/report/LoadedReport.h"

#include "platform/report/ReportError.h"
#include "platform/report/ReportFile.h"
#include "platform/report/ReportPreparer.h"

#include <QDir>
#include <QFile>

namespace report {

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
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(
            QStringLiteral("No se puede leer el fichero %1: %2").arg(QDir::toNativeSeparators(fileName), file.errorString()));
    const QByteArray document = file.readAll();
    m_template = ReportTemplate::fromDocument(document);
    m_document = document;
}

PreparedReport LoadedReport::prepare() const
{
    PrepareOptions options;
    options.formatNumber = m_formatNumber;
    return prepareReport(m_template, m_dataSets, options);
}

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
