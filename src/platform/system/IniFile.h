#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>
#include <vector>

// An error reading or writing an ini file: the file and what went wrong.
class IniFileError : public std::runtime_error {
public:
    explicit IniFileError(const QString &message);
};

// A Windows-style ini file in the ANSI code page (Windows-1252), as the
// program's own files ("Rejillas.ini" and the like) are kept. Lines that are
// not touched are written back byte for byte, in their order, comments and
// blank lines included; a changed key keeps its place, a new one goes at the
// end of its section, a new section at the end of the file. Section and key
// names compare without regard to case, as on Windows; names and values are
// read without the blanks around them.
//
// Changes stay in memory until save(), which replaces the file only once
// the new one is complete.
class IniFile {
public:
    // Reads the file when it exists; a missing file is an empty one.
    explicit IniFile(const QString &fileName);

    const QString &fileName() const { return m_fileName; }

    QStringList sections() const;
    bool sectionExists(const QString &section) const;
    // The keys of a section in file order.
    QStringList keys(const QString &section) const;
    // Keys and values of a section in file order.
    QList<QPair<QString, QString>> sectionValues(const QString &section) const;
    QString readString(const QString &section, const QString &key, const QString &defaultValue = {}) const;

    // A character that Windows-1252 lacks is refused with IniFileError.
    void writeString(const QString &section, const QString &key, const QString &value);
    void eraseSection(const QString &section);
    void deleteKey(const QString &section, const QString &key);

    void save();
    // The same content under another name (the file read stays as it is).
    void saveAs(const QString &fileName) const;

    // Reads the file, lets Change work on it and saves it, while no other
    // process or thread does the same with the file (a lock file beside it),
    // so two programs writing different sections at once both keep theirs.
    // IniFileError when the file stays locked for seconds, cannot be read
    // or cannot be saved: the file is then as it was. Temporary files of the
    // name that a program ended while saving left go with it.
    static void update(const QString &fileName, const std::function<void(IniFile &)> &Change);
    // Removes those temporary files under the same lock, and the lock file
    // a program ended while holding: the temporary files' paths removed
    // (none when there were none or the file stays locked for a second).
    static QStringList removeLeftovers(const QString &fileName);

private:
    struct Line {
        enum Kind { Section, Key, Other } kind;
        QString name; // section or key name
        QByteArray raw;
    };

    // Index of the section's header line, -1 when absent.
    int findSection(const QString &section) const;
    // One past the section's last line.
    int sectionEnd(int header) const;
    int findKey(int header, const QString &key) const;
    QString valueOf(const Line &line) const;

    QString m_fileName;
    std::vector<Line> m_lines;
};
