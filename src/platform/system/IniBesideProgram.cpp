#include "platform/system/IniBesideProgram.h"

#include "platform/system/BesideProgram.h"
#include "platform/system/Places.h"

#include <QSet>

namespace places {

namespace {

// The files whose refusal this run already told.
QSet<QString> &refusalsTold()
{
    static QSet<QString> told;
    return told;
}

// Whether a refusal of the file is to be told now: always, or the first
// time in a run.
bool tellRefusal(const QString &name, Refusal refusal)
{
    if (refusal == Refusal::Always)
        return true;
    if (refusalsTold().contains(name))
        return false;
    refusalsTold().insert(name);
    return true;
}

} // namespace

IniFile readIniBesideProgram(const QString &name)
{
    return IniFile(readBesideProgram(name));
}

void saveIniBesideProgram(const IniFile &ini, const QString &name, Refusal refusal)
{
    const WrittenBesideProgram written = writeBesideProgram(name, [&ini](const QString &path) { ini.saveAs(path); });
    if (!written.path.isEmpty() || !tellRefusal(name, refusal))
        return;
    throw IniFileError(written.errors.join(QStringLiteral("\r\n")));
}

void saveIniInProgramFolder(const IniFile &ini, const QString &name, Refusal refusal)
{
    try {
        ini.saveAs(programFolder() + name);
    } catch (const IniFileError &) {
        if (tellRefusal(name, refusal))
            throw;
    }
}

void forgetIniRefusals()
{
    refusalsTold().clear();
}

} // namespace places
