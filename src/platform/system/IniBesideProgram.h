#pragma once

#include "platform/system/IniFile.h"

#include <QString>

namespace places {

// How often a settings file that no folder takes is told.
enum class Refusal {
    // A setting the program keeps by itself at every move of the user (a
    // grid's layout, its filters): the first refusal in a run only, never
    // at every grid and every start of a window.
    OncePerRun,
    // A file something waits for (the print hand-off): every time.
    Always,
};

// An ini file the program keeps for itself, from where it was written last
// (readBesideProgram).
IniFile readIniBesideProgram(const QString &name);

// Stores ini under name beside the program or, when the program's folder
// takes no file, in the user's data folder (writeBesideProgram). When
// neither takes it: IniFileError with every folder's reason, as refusal
// says.
void saveIniBesideProgram(const IniFile &ini, const QString &name, Refusal refusal);

// Stores ini under name in the program's folder alone: a file that another
// program reads there (the e-mail sender's hand-off) is of no use in any
// other folder. When the folder refuses it: IniFileError with the system's
// reason, as refusal says.
void saveIniInProgramFolder(const IniFile &ini, const QString &name, Refusal refusal);

// A new run (tests): every refusal is told again.
void forgetIniRefusals();

} // namespace places
