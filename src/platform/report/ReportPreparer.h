#pragma once

#include "platform/report/PreparedReport.h"
#include "platform/report/ReportCursor.h"

#include <QDateTime>

namespace report {

class ReportDataSets;
struct ReportTemplate;

struct PrepareOptions {
    // Numbers with a mask; without one a plain text with two decimals.
    NumberFormatter formatNumber;
    // The date the date items show; now when not set.
    QDateTime now;
};

// Lays a template's bands out on pages over the registered datasets: the
// title on the first page, page headers and footers on every page, one
// detail band per record of its dataset (the main one when it names none;
// once when there is neither), after each detail record its sub-details
// (rows per page honoured), and the summary at the end. Page numbers are
// filled once the page count is known. A template that names a dataset or a
// field that is not there is a ReportError; no dataset is moved or changed.
PreparedReport prepareReport(const ReportTemplate &reportTemplate, const ReportDataSets &dataSets,
                             const PrepareOptions &options = {});

} // namespace report
