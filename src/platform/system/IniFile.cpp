/*
 * Holds the file as a vector of lines, each with its raw bytes plus a kind and name parsed once on
 * reading, so untouched lines go back unchanged. Lookups walk the vector: a header matched without
 * case, its end at the next header, and a key between them. A write re-encodes only the changed
 * line, with CRLF. Saving joins the raw bytes and replaces the file whole. update and
 * removeLeftovers serialise processes through a ".lock" file beside the ini.
 */
#include "platform/system/IniFile.h"

#include "platform/system/LockFile.h"
#include "platform/system/ReplacementFile.h"
#include "platform/system/Windows1252.h"

#include <QFile>

namespace {

// Throws rather than substituting, so a value never reaches the file altered.
QByteArray encode(const QString &text, const QString &fileName)
{
    QChar missing;
    const std::optional<QByteArray> bytes = windows1252::encode(text, &missing);
    if (!bytes)
        throw IniFileError(QStringLiteral("%1: el texto contiene el carácter \"%2\", que el fichero no admite")
                               .arg(fileName, QString(missing)));
    return *bytes;
}

// Strips every trailing CR and LF, so "a=1\r\n" and a last line with no break parse alike.
QByteArray withoutEnd(const QByteArray &raw)
{
    QByteArray line = raw;
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return line;
}

} // namespace

IniFileError::IniFileError(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

IniFile::IniFile(const QString &fileName)
    : m_fileName(fileName)
{
    QFile file(fileName);
    if (!file.exists())
        return;
    // An existing file that cannot be opened throws instead of passing as empty.
    if (!file.open(QIODevice::ReadOnly))
        throw IniFileError(QStringLiteral("%1: %2").arg(fileName, file.errorString()));
    const QByteArray content = file.readAll();
    qsizetype start = 0;
    while (start < content.size()) {
        qsizetype end = content.indexOf('\n', start);
        // Each line keeps its own break: end lands one past the '\n', or at the content's end for
        // a last line with none. Joining the raw bytes therefore gives back the file exactly.
        end = end < 0 ? content.size() : end + 1;
        Line line{Line::Other, QString(), content.mid(start, end - start)};
        const QString text = windows1252::decode(withoutEnd(line.raw)).trimmed();
        // "  [Datos] ; x" becomes a Section named "Datos", while "[a" with no "]" stays Other. A
        // Key needs '=' past position 0 and no leading ';', so "=x" and ";k=v" stay Other.
        if (text.startsWith(QLatin1Char('[')) && text.contains(QLatin1Char(']'))) {
            line.kind = Line::Section;
            line.name = text.mid(1, text.indexOf(QLatin1Char(']')) - 1).trimmed();
        } else if (!text.startsWith(QLatin1Char(';')) && text.indexOf(QLatin1Char('=')) > 0) {
            line.kind = Line::Key;
            line.name = text.left(text.indexOf(QLatin1Char('='))).trimmed();
        }
        m_lines.push_back(line);
        start = end;
    }
}

int IniFile::findSection(const QString &section) const
{
    // The first matching header wins, so with duplicate sections, reads and writes go to the
    // earliest.
    for (int i = 0; i < int(m_lines.size()); ++i) {
        if (m_lines[i].kind == Line::Section && m_lines[i].name.compare(section, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int IniFile::sectionEnd(int header) const
{
    int i = header + 1;
    // For the last section, the end is the vector's size: trailing comments and blank lines count
    // as its lines.
    while (i < int(m_lines.size()) && m_lines[i].kind != Line::Section)
        ++i;
    return i;
}

int IniFile::findKey(int header, const QString &key) const
{
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        if (m_lines[i].kind == Line::Key && m_lines[i].name.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString IniFile::valueOf(const Line &line) const
{
    const QString text = windows1252::decode(withoutEnd(line.raw));
    // Everything after the first '=' is the value, trimmed: "k = a=b " gives "a=b".
    return text.mid(text.indexOf(QLatin1Char('=')) + 1).trimmed();
}

QStringList IniFile::sections() const
{
    QStringList names;
    for (const Line &line : m_lines) {
        if (line.kind == Line::Section)
            names << line.name;
    }
    return names;
}

bool IniFile::sectionExists(const QString &section) const
{
    return findSection(section) >= 0;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList names;
    for (const auto &entry : sectionValues(section))
        names << entry.first;
    return names;
}

QList<QPair<QString, QString>> IniFile::sectionValues(const QString &section) const
{
    QList<QPair<QString, QString>> values;
    const int header = findSection(section);
    if (header < 0)
        return values;
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        if (m_lines[i].kind == Line::Key)
            values.append({m_lines[i].name, valueOf(m_lines[i])});
    }
    return values;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const int header = findSection(section);
    // A missing section skips findKey, whose header argument must be a real index.
    const int line = header < 0 ? -1 : findKey(header, key);
    return line < 0 ? defaultValue : valueOf(m_lines[line]);
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    // Encoded before anything changes, so a refused character throws with m_lines untouched. The
    // key is trimmed to match what reading parses.
    Line entry{Line::Key, key.trimmed(), encode(key.trimmed() + QLatin1Char('=') + value, m_fileName) + "\r\n"};
    int header = findSection(section);
    if (header < 0) {
        const QByteArray headerBytes = encode(QLatin1Char('[') + section + QLatin1Char(']'), m_fileName) + "\r\n";
        // Without this, a last line lacking a break would run into the new header on disk.
        if (!m_lines.empty() && !m_lines.back().raw.endsWith('\n'))
            m_lines.back().raw += "\r\n";
        m_lines.push_back(Line{Line::Section, section, headerBytes});
        m_lines.push_back(entry);
        return;
    }
    const int existing = findKey(header, key);
    if (existing >= 0) {
        m_lines[existing] = entry;
        return;
    }
    // After the section's last key, so blank lines before the next section
    // stay where they are.
    int at = header + 1;
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        if (m_lines[i].kind == Line::Key)
            at = i + 1;
    }
    // at is at least header + 1, so at - 1 is a real line. A last key without a break gets one
    // before the insertion.
    if (at > 0 && !m_lines[at - 1].raw.endsWith('\n'))
        m_lines[at - 1].raw += "\r\n";
    m_lines.insert(m_lines.begin() + at, entry);
}

void IniFile::eraseSection(const QString &section)
{
    // Repeats until no header matches, so every duplicate section of the name goes with its lines.
    for (int header = findSection(section); header >= 0; header = findSection(section))
        m_lines.erase(m_lines.begin() + header, m_lines.begin() + sectionEnd(header));
}

void IniFile::deleteKey(const QString &section, const QString &key)
{
    const int header = findSection(section);
    const int line = header < 0 ? -1 : findKey(header, key);
    if (line >= 0)
        m_lines.erase(m_lines.begin() + line);
}

void IniFile::save()
{
    saveAs(m_fileName);
}

void IniFile::saveAs(const QString &fileName) const
{
    QByteArray content;
    for (const Line &line : m_lines)
        content += line.raw;
    try {
        // Rethrown as IniFileError so callers of the ini API catch one type.
        ReplacementFile::replace(fileName, content);
    } catch (const FileWriteError &e) {
        throw IniFileError(QString::fromUtf8(e.what()));
    }
}

void IniFile::update(const QString &fileName, const std::function<void(IniFile &)> &Change)
{
    LockFile lock(fileName + QStringLiteral(".lock"));
    try {
        // Waits up to ten seconds. A lock file that cannot be made or locked is told as
        // IniFileError too.
        if (!lock.lock(10000))
            throw IniFileError(QStringLiteral("%1: el fichero está en uso por otro programa").arg(fileName));
    } catch (const FileWriteError &e) {
        throw IniFileError(QString::fromUtf8(e.what()));
    }
    // Read only once the lock is held, so Change sees what another holder saved. On any exit, the
    // lock's destructor releases it.
    IniFile ini(fileName);
    Change(ini);
    ini.save();
    // Held, no other program is between writing the file and naming it.
    ReplacementFile::removeLeftovers(fileName);
}

QStringList IniFile::removeLeftovers(const QString &fileName)
{
    // The lock file a program ended while holding goes too once this one
    // has held it.
    const QString lockPath = fileName + QStringLiteral(".lock");
    // Returns without waiting on a lock when there is neither a temporary leftover nor a lock
    // file.
    if (!ReplacementFile::hasLeftovers(fileName) && !QFile::exists(lockPath))
        return {};
    LockFile lock(lockPath);
    try {
        // Another program's save takes a moment; one holding it longer
        // keeps them for a later time.
        if (!lock.lock(1000))
            return {};
    } catch (const FileWriteError &) {
        return {};
    }
    // Listed before removal and filtered after, so only paths really gone are reported.
    QStringList removed = ReplacementFile::leftoverPaths(fileName);
    ReplacementFile::removeLeftovers(fileName);
    removed.removeIf([](const QString &path) { return QFile::exists(path); });
    return removed;
}
