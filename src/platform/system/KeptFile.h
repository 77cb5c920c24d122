#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class ReplacementFile;

// A file kept as it is while what replaces it, and what goes with that, is
// written, so that it can be given its name back without new space on the
// disk: a second name for it in its folder ("<name>.anterior", a hard link),
// or where the filesystem has none its bytes, written again on restore().
class KeptFile {
public:
    // Keeps path when it is there; FileWriteError when it is there and can
    // be neither linked nor read.
    explicit KeptFile(const QString &path);
    // The second name goes; whatever is under path stays.
    ~KeptFile();
    KeptFile(const KeptFile &) = delete;
    KeptFile &operator=(const KeptFile &) = delete;

    // Puts the kept file back under its name, or removes the file there
    // when there was none. FileWriteError (the system's reason) when it
    // cannot.
    void restore();
    const QString &path() const { return m_path; }
    // The second name is left where it is when this goes (the kept file
    // could not be given its name back); its path, or "" when the file was
    // kept as bytes or was not there.
    QString leave();

    // Removes the second name a run ended before it let go left beside path.
    static void removeLeftover(const QString &path);
    // That second name's path, whether it is there or not.
    static QString leftoverPath(const QString &path);

private:
    QString m_path;
    QString m_linkPath; // empty when not linked
    std::optional<QByteArray> m_bytes;
    bool m_existed = false;
};

// Files that stand or fall together (documents and the index that lists
// them), each already written whole under its temporary name: an earlier
// file of any of their names, or among those to go with them (removed),
// that is marked read-only refuses the whole set before anything moves;
// the earlier ones are kept, then each file takes its name and the removed
// ones go. When one cannot, every file already placed or removed gets its
// earlier file back and FileWriteError (the system's reason) is thrown; an
// earlier file that could not be put back is named in it, with where it is.
void commitTogether(std::vector<ReplacementFile> &files, const QStringList &removed = {});
