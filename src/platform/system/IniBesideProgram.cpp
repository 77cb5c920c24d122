#include "platform/system/IniBesideProgram.h"

#include "platform/system/BesideProgram.h"

#include <QSet>

namespace places {

namespace {

// The files whose refusal this run already told.
QSet<QString> &refusalsTold()
{
    static QSet<QString> told;
    return told;
}

} // namespace

IniFile readIniBesideProgram(const QString &name)
{
    return IniFile(readBesideProgram(name));
}

void saveIniBesideProgram(const IniFile &ini, const QString &name, Refusal refusal)
{
    const WrittenBesideProgram written = writeBesideProgram(name, [&ini](const QString &path) { ini.saveAs(path); });
    if (!written.path.isEmpty())
        return;
    if (refusal == Refusal::OncePerRun) {
        if (refusalsTold().contains(name))
            return;
        refusalsTold().insert(name);
    }
    throw IniFileError(written.errors.join(QStringLiteral("\r\n")));
}

void forgetIniRefusals()
{
    refusalsTold().clear();
}

} // namespace places
