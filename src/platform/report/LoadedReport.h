#pragma once

#include "platform/report/PreparedReport.h"
#include "platform/report/ReportCursor.h"
#include "platform/report/ReportDataSets.h"
#include "platform/report/ReportTemplate.h"

#include <QByteArray>
#include <QString>

namespace report {

// A template document as the designer dialog loaded it, handed to its
// after-load hook: the document's own bytes (kept as they are, so a save
// writes what was loaded), its template, and the datasets it may read.
class LoadedReport {
public:
    // An empty document is a new, blank template. ReportError when the
    // document is not a template of this program.
    LoadedReport(const QByteArray &document, const ReportDataSets &dataSets, NumberFormatter formatNumber);

    const QByteArray &document() const { return m_document; }
    const ReportTemplate &reportTemplate() const { return m_template; }

    // Writes the document to a file as it is; ReportError on failure.
    void saveReport(const QString &fileName) const;
    // Replaces the document by a file's (readTemplateFile); ReportError
    // naming the file when it cannot be read or does not load (the loaded
    // one stays).
    void loadReport(const QString &fileName);
    // Replaces the document by one already read; ReportError when it does
    // not load (the loaded one stays).
    void loadDocument(const QByteArray &document);

    // The dataset the detail band walks when it names none.
    void setMainDataSet(ds::DataSet *dataSet) { m_dataSets.setMainDataSet(dataSet); }
    const ReportDataSets &dataSets() const { return m_dataSets; }
    const NumberFormatter &formatNumber() const { return m_formatNumber; }
    PreparedReport prepare() const;

    // The source a new template starts from.
    static QByteArray blankDocument();

private:
    QByteArray m_document;
    ReportTemplate m_template;
    ReportDataSets m_dataSets;
    NumberFormatter m_formatNumber;
};

} // namespace report
