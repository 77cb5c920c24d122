/*
 * Picks where a file the program keeps for itself is written and read: writing tries the program's
 * folder, then the user's data folder, stopping at the first write that throws nothing. Reading
 * compares the modification times of the two copies.
 */
#include "platform/system/BesideProgram.h"

#include "platform/system/Places.h"

#include <QFileInfo>

#include <stdexcept>

namespace places {

WrittenBesideProgram writeBesideProgram(const QString &name, const std::function<void(const QString &path)> &write)
{
    WrittenBesideProgram written;
    // The data folder function is called only after the program folder's write threw a
    // std::runtime_error. An exception of another type leaves the loop.
    for (QString (*folder)() : {&programFolder, &userDataFolder}) {
        try {
            const QString path = folder() + name;
            write(path);
            written.path = path;
            return written;
        } catch (const std::runtime_error &e) {
            // A file the folder refuses, or a data folder that cannot be
            // made: the system's reason.
            written.errors << QString::fromStdString(e.what());
        }
    }
    return written;
}

QString readBesideProgram(const QString &name)
{
    const QFileInfo besideProgram(programFolder() + name);
    const QString dataFolder = userDataFolderName();
    // With no data folder name, the program folder's path is returned even when no file is there.
    if (dataFolder.isEmpty())
        return besideProgram.filePath();
    const QFileInfo inData(dataFolder + name);
    if (!inData.exists() || (besideProgram.exists() && besideProgram.lastModified() >= inData.lastModified()))
        return besideProgram.filePath();
    return inData.filePath();
}

} // namespace places
