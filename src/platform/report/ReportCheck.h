#pragma once

namespace report {

class ReportDataSets;
struct ReportTemplate;

// Checks what a template reads against the datasets offered to it: every
// dataset it names is offered, and every field it reads, links or masters is a field of that
// dataset that a template may see. A dataset's fields are those it declares
// (its fields, or for a closed query the columns of its statement as
// prepared), whether or not it was opened before; one that cannot tell them
// before opening is not searched for fields.
// ReportError naming the first problem and its line in the source.
void checkTemplateData(const ReportTemplate &reportTemplate, const ReportDataSets &dataSets);

} // namespace report
