#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

#include <memory>
#include <stdexcept>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;
class QTemporaryFile;

namespace xlsx {

// A failure to build or save a workbook, in words a user can read.
class XlsxError : public std::runtime_error {
public:
    explicit XlsxError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// A one-sheet spreadsheet file (.xlsx) written with libxlsxwriter. Cells
// are written by row and column from 0; a number format is given as the
// spreadsheet's format string ("@" text, "dd/mm/yyyy" a date; empty for
// none). Nothing reaches the chosen file until save(): the workbook is
// built in a temporary file of the same folder and then saved whole in
// place of the chosen one, so an existing file is replaced only by a
// complete one; a new file gets the permissions of any new file.
class Workbook {
public:
    // XlsxError when the file cannot be written there: a read-only file of
    // that name, or a folder that is missing or refuses new files.
    explicit Workbook(const QString &fileName);
    ~Workbook();
    Workbook(const Workbook &) = delete;
    Workbook &operator=(const Workbook &) = delete;

    void setPortrait();
    // Each throws XlsxError when the cell cannot be written; the rest of the
    // sheet stays usable.
    void writeString(int row, int column, const QString &text, const QString &format = {});
    void writeNumber(int row, int column, double value, const QString &format = {});
    void writeBoolean(int row, int column, bool value, const QString &format = {});
    // The date and time as the spreadsheet's serial number; a value
    // without a date is a time of day.
    void writeDateTime(int row, int column, const QDateTime &value, const QString &format);
    void writeTime(int row, int column, const QTime &value, const QString &format);
    void setColumnWidth(int column, double characters);

    // Writes the file and puts it in place of any file of that name.
    // XlsxError when it cannot; the old file is then left as it was.
    void save();

    const QString &fileName() const { return m_fileName; }

private:
    lxw_format *format(const QString &code);
    void check(int error, int row, int column) const;

    QString m_fileName;
    std::unique_ptr<QTemporaryFile> m_temporal;
    lxw_workbook *m_workbook = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    QHash<QString, lxw_format *> m_formats;
};

// The spreadsheet's name of a column: A to Z, then AA, AB, ...
QString columnName(int column);

} // namespace xlsx
