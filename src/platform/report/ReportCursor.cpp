/*
 * Reads field values of one dataset at a row index it keeps for itself, through the dataset's
 * row-addressed accessors, so the dataset's current record stays put. Each reader first resolves
 * the field by name, raising ReportError for hidden or missing names. It then returns empty unless
 * the row lies within the record count.
 */
#include "platform/report/ReportCursor.h"

#include "platform/dataset/DataSet.h"
#include "platform/dataset/DateTimeFormat.h"
#include "platform/dataset/Field.h"
#include "platform/report/ReportError.h"

namespace report {

void ReportCursor::unknown(const QString &name) const
{
    throw ReportError(
        QStringLiteral("El conjunto de datos \"%1\" no tiene el campo \"%2\".").arg(m_dataSet.objectName(), name));
}

ds::Field *ReportCursor::fieldOf(const QString &name) const
{
    // No fields means the dataset has not been opened, so its declared names are read once and
    // cached in m_declared.
    if (m_dataSet.fieldCount() == 0) {
        if (!m_declared)
            m_declared = m_dataSet.declaredFieldNames();
        // One that cannot tell its fields before it opens reads NULL throughout.
        if (!m_declared->isEmpty()
            && (!m_declared->contains(name, Qt::CaseInsensitive) || m_hidden.contains(name, Qt::CaseInsensitive)))
            unknown(name);
        // A declared name, or any name when none are declared, yields no field, which every reader
        // turns into NULL or empty text.
        return nullptr;
    }
    // Hidden names are tested before the lookup, so a hidden field fails exactly like one the
    // dataset lacks.
    ds::Field *field = m_hidden.contains(name, Qt::CaseInsensitive) ? nullptr : m_dataSet.findField(name);
    if (!field)
        unknown(name);
    return field;
}

ReportCursor::ReportCursor(ds::DataSet &dataSet, const QStringList &hiddenFields)
    : m_dataSet(dataSet), m_hidden(hiddenFields), m_row(dataSet.active() ? dataSet.recNo() - 1 : -1)
{
    // A negative start moves to the first row only when records exist; an inactive dataset counts
    // 0 and stays at -1.
    if (m_row < 0 && count() > 0)
        m_row = 0;
}

int ReportCursor::count() const
{
    return m_dataSet.active() ? m_dataSet.recordCount() : 0;
}

bool ReportCursor::onRecord() const
{
    return m_row >= 0 && m_row < count();
}

QVariant ReportCursor::value(const QString &field) const
{
    ds::Field *f = fieldOf(field);
    return f && onRecord() ? m_dataSet.valueAt(m_row, *f) : QVariant();
}

QVariant ReportCursor::numberOrDate(const QString &field) const
{
    ds::Field *f = fieldOf(field);
    if (!f || !onRecord())
        return {};
    const QVariant v = m_dataSet.valueAt(m_row, *f);
    if (!v.isValid() || v.isNull())
        return {};
    if (ds::isNumericType(f->dataType()))
        return v.toDouble();
    if (ds::isDateTimeType(f->dataType()))
        return v.toDateTime().isValid() ? v.toDateTime() : QDateTime(v.toDate(), QTime(0, 0));
    return {};
}

QString ReportCursor::text(const QString &field, const QString &mask, const NumberFormatter &formatter) const
{
    ds::Field *f = fieldOf(field);
    if (!f || !onRecord())
        return {};
    // With no mask the dataset's own display text is used.
    if (mask.isEmpty())
        return m_dataSet.displayTextAt(m_row, *f);
    const QVariant v = m_dataSet.valueAt(m_row, *f);
    if (!v.isValid())
        return {};
    if (ds::isNumericType(f->dataType()))
        return formatter ? formatter(mask, v.toDouble()) : QString::number(v.toDouble(), 'f', 2);
    if (ds::isDateTimeType(f->dataType()))
        return ds::formatDateTime(mask, v.toDateTime().isValid() ? v.toDateTime() : QDateTime(v.toDate(), QTime(0, 0)));
    // Fields neither numeric nor date-time ignore the mask.
    return m_dataSet.displayTextAt(m_row, *f);
}

} // namespace report
