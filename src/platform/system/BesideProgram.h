#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace places {

// Where a file the program keeps for itself went.
struct WrittenBesideProgram {
    // The file written; empty when no folder took it.
    QString path;
    // Why each folder tried refused it (the system's reason), in the order
    // tried.
    QStringList errors;
};

// Writes a file the program keeps for itself (a grid's layout, an upgrade
// step's log) through write(path): beside the program or, when the
// program's folder takes no file (a program installed for every user, a
// read-only share), in the user's data folder. The data folder is asked for
// only when the program's folder refuses: making it is already a write.
WrittenBesideProgram writeBesideProgram(const QString &name, const std::function<void(const QString &path)> &write);

// Where such a file is read from: of the copies in the program's folder and
// in the user's data folder, the one written last (the program folder's
// when they tie, or when there is none).
QString readBesideProgram(const QString &name);

} // namespace places
