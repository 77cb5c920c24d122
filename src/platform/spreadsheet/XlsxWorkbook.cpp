#include "platform/spreadsheet/XlsxWorkbook.h"

#include "platform/system/ReplacementFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>

#include <xlsxwriter.h>

namespace xlsx {

namespace {

// A file the user marked read-only is not replaced, even where the system
// would let this process do it (an administrator, a rename over it).
void checkReplaceable(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (!info.exists())
        return;
    if (info.isDir() || !info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner))
        throw XlsxError(QStringLiteral("El fichero \"%1\" es de solo lectura: no se puede reemplazar.")
                            .arg(QDir::toNativeSeparators(fileName)));
}

// The library's failures in the program's words. Those of the file itself
// carry the system's reason (errno, as the library leaves it) in the text
// every other file of the program gets.
QString errorText(lxw_error error, int systemCode, const QString &fileName)
{
    switch (error) {
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_PARAMETER_ERROR:
    case LXW_ERROR_ZIP_BAD_ZIP_FILE:
    case LXW_ERROR_ZIP_INTERNAL_ERROR:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        if (systemCode != 0)
            return QString::fromStdString(FileWriteError::forFile(systemCode, fileName).what());
        return QStringLiteral("No se puede guardar el fichero \"%1\".").arg(QDir::toNativeSeparators(fileName));
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return QStringLiteral("No hay memoria suficiente.");
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED:
        return QStringLiteral("el texto pasa de los 32.767 caracteres que admite una celda.");
    case LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE:
        return QStringLiteral("la fila o la columna pasa de las que admite una hoja.");
    default:
        return QStringLiteral("error %1 de la hoja de c\u00E1lculo (%2).")
            .arg(int(error))
            .arg(QString::fromUtf8(lxw_strerror(error)));
    }
}

// Where the library writes the workbook: its temporary file, or, while the
// tests make every write fail as on a full disk, a device that is always
// full, so that the library itself meets the full disk.
QByteArray libraryTarget(const QString &temporaryPath)
{
#ifdef Q_OS_UNIX
    if (ReplacementFile::writeFailureForTests() == ENOSPC && QFileInfo::exists(QStringLiteral("/dev/full")))
        return QByteArrayLiteral("/dev/full");
#endif
    return QFile::encodeName(temporaryPath);
}

} // namespace

QString columnName(int column)
{
    QString name;
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + (n - 1) % 26));
    return name;
}

Workbook::Workbook(const QString &fileName) : m_fileName(QFileInfo(fileName).absoluteFilePath())
{
    checkReplaceable(m_fileName);
    const QFileInfo info(m_fileName);
    const QString folder = info.absolutePath();
    if (!QFileInfo(folder).isDir())
        throw XlsxError(QStringLiteral("No existe la carpeta \"%1\".").arg(QDir::toNativeSeparators(folder)));
    m_temporal = std::make_unique<QTemporaryFile>(folder + QStringLiteral("/.~") + info.completeBaseName()
                                                  + QStringLiteral("-XXXXXX.tmp"));
    if (!m_temporal->open())
        throw XlsxError(QStringLiteral("No se puede escribir en la carpeta \"%1\": %2")
                            .arg(QDir::toNativeSeparators(folder), m_temporal->errorString()));
    m_temporal->close();
    m_workbook = workbook_new(libraryTarget(m_temporal->fileName()).constData());
    m_sheet = m_workbook ? workbook_add_worksheet(m_workbook, nullptr) : nullptr;
    if (!m_sheet)
        throw XlsxError(QStringLiteral("No se puede crear la hoja de c\u00E1lculo."));
}

Workbook::~Workbook()
{
    // Not saved: nothing is written, the temporary file goes.
    if (m_workbook)
        lxw_workbook_free(m_workbook);
}

lxw_format *Workbook::format(const QString &code)
{
    if (code.isEmpty())
        return nullptr;
    auto found = m_formats.constFind(code);
    if (found != m_formats.constEnd())
        return *found;
    lxw_format *format = workbook_add_format(m_workbook);
    format_set_num_format(format, code.toUtf8().constData());
    m_formats.insert(code, format);
    return format;
}

void Workbook::check(int error, int row, int column) const
{
    if (error != LXW_NO_ERROR)
        throw XlsxError(QStringLiteral("No se puede escribir la celda %1%2: %3")
                            .arg(columnName(column))
                            .arg(row + 1)
                            .arg(errorText(lxw_error(error), 0, m_fileName)));
}

void Workbook::setPortrait()
{
    worksheet_set_portrait(m_sheet);
}

void Workbook::writeString(int row, int column, const QString &text, const QString &code)
{
    check(worksheet_write_string(m_sheet, row, column, text.toUtf8().constData(), format(code)), row, column);
}

void Workbook::writeNumber(int row, int column, double value, const QString &code)
{
    check(worksheet_write_number(m_sheet, row, column, value, format(code)), row, column);
}

void Workbook::writeBoolean(int row, int column, bool value, const QString &code)
{
    check(worksheet_write_boolean(m_sheet, row, column, value ? 1 : 0, format(code)), row, column);
}

void Workbook::writeDateTime(int row, int column, const QDateTime &value, const QString &code)
{
    const QDate date = value.date();
    const QTime time = value.time();
    lxw_datetime cell{date.year(), date.month(), date.day(), time.hour(), time.minute(),
                      time.second() + time.msec() / 1000.0};
    check(worksheet_write_datetime(m_sheet, row, column, &cell, format(code)), row, column);
}

void Workbook::writeTime(int row, int column, const QTime &value, const QString &code)
{
    lxw_datetime cell{0, 0, 0, value.hour(), value.minute(), value.second() + value.msec() / 1000.0};
    check(worksheet_write_datetime(m_sheet, row, column, &cell, format(code)), row, column);
}

void Workbook::setColumnWidth(int column, double characters)
{
    check(worksheet_set_column(m_sheet, column, column, characters, nullptr), 0, column);
}

void Workbook::save()
{
    if (!m_workbook)
        throw XlsxError(QStringLiteral("La hoja de c\u00E1lculo ya se ha guardado."));
    const QString shown = QDir::toNativeSeparators(m_fileName);
    lxw_workbook *workbook = m_workbook;
    m_workbook = nullptr; // closing frees it, whatever the outcome
    errno = 0;
    const lxw_error error = workbook_close(workbook);
    const int systemCode = errno;
    if (error != LXW_NO_ERROR)
        throw XlsxError(errorText(error, systemCode, m_fileName));
    checkReplaceable(m_fileName);
    // Put in place as the filing files are: a copy of the built workbook
    // flushed to the disk beside the chosen file and renamed over it. A new
    // file gets the permissions every other file of the program gets, not
    // the private ones of the temporary file; an existing one keeps its own.
    QFile built(m_temporal->fileName());
    if (!built.open(QIODevice::ReadOnly))
        throw XlsxError(QStringLiteral("No se puede guardar el fichero \"%1\": %2").arg(shown, built.errorString()));
    try {
        ReplacementFile::replace(m_fileName, built.readAll());
    } catch (const FileWriteError &e) {
        throw XlsxError(QString::fromStdString(e.what()));
    }
}

} // namespace xlsx
