#pragma once

#include <QString>

namespace places {

// The program folder: the executable's folder, with a trailing separator
// (as the program builds file names by appending to it). Tests point it
// elsewhere.
QString programFolder();
void setProgramFolder(const QString &folder);

// The folder that receives every filing file for the tax agency, with a
// trailing separator: "AEAT" at the root of the program's drive on Windows
// (the share for a program on a network share), "AEAT" in the user's home
// folder elsewhere. Created when missing; PlaceError when it cannot be.
// Tests point it elsewhere.
QString aeatFolder();
void setAeatFolder(const QString &folder);

// The user's own folder of the program's data, with a trailing separator:
// the system's place for it (the user's application data on Windows,
// ~/.local/share/<program> elsewhere), for what the program must keep where
// the program folder takes no file. Created when missing; PlaceError when it
// cannot be. Tests point it elsewhere.
QString userDataFolder();
// Its name, without making it (empty when the system has no such place).
QString userDataFolderName();
void setUserDataFolder(const QString &folder);

// The path of the file Name in Folder. PlaceError when Name is empty, holds
// a separator, a drive colon or "..", or would otherwise resolve outside
// Folder.
QString fileInFolder(const QString &Folder, const QString &Name);

} // namespace places
