#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

namespace ds {
class DataSet;
class Field;
}

namespace report {

// Formats a number with a display mask ("#,##0.00") as the program shows it.
using NumberFormatter = std::function<QString(const QString &mask, double value)>;

// A read-only cursor over one of our datasets: it moves over the stored
// records without moving the dataset's own cursor, firing its events or
// changing a value. It starts on the dataset's current record.
class ReportCursor {
public:
    // Hidden fields read as fields the dataset does not have.
    explicit ReportCursor(ds::DataSet &dataSet, const QStringList &hiddenFields = {});

    int count() const;
    int row() const { return m_row; }
    void setRow(int row) { m_row = row; }
    bool onRecord() const;

    // NULL when not on a record. Throws ReportError for an unknown field.
    // A dataset without fields yet (a query never opened) has no record to
    // read: a field it declares reads NULL, any other is unknown, as the
    // template check says.
    QVariant value(const QString &field) const;
    // A number field's value as a double, a date or time field's as a
    // QDateTime; invalid for other fields and for NULL.
    QVariant numberOrDate(const QString &field) const;
    // The field's display text, or its value through the mask: numbers with
    // the formatter, dates with the date tokens. NULL gives "".
    QString text(const QString &field, const QString &mask, const NumberFormatter &formatter) const;

private:
    // ReportError for a field the dataset does not have; nullptr for one
    // that a dataset without fields yet declares.
    ds::Field *fieldOf(const QString &name) const;
    [[noreturn]] void unknown(const QString &name) const;

    ds::DataSet &m_dataSet;
    QStringList m_hidden;
    int m_row;
    // The dataset's declared field names, read once when needed.
    mutable std::optional<QStringList> m_declared;
};

} // namespace report
