// Running another program and waiting for it: how each way of ending is told.
#include "platform/system/WaitedProgram.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using programs::WaitedRun;

TEST(WaitedProgram, EachWayOfEndingIsTold)
{
    QTemporaryDir carpeta;
    // Caso pairs a program and its arguments with the outcome and exit code that runAndWait must
    // report.
    struct Caso {
        QString programa;
        QStringList argumentos;
        WaitedRun::Outcome fin;
        int codigo;
    };
    // "kill -9 $$" makes the shell kill itself, which counts as a crash. "sleep 600" outlasts the
    // 1000 ms limit, so it times out. The exit code is expected to be 0 in every case where the
    // program did not finish by itself.
    const Caso casos[] = {
        {QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exit 0")}, WaitedRun::Outcome::Finished, 0},
        {QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exit 4")}, WaitedRun::Outcome::Finished, 4},
        {QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("kill -9 $$")}, WaitedRun::Outcome::Crashed, 0},
        {carpeta.filePath(QStringLiteral("no-existe")), {}, WaitedRun::Outcome::NotStarted, 0},
        {QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("sleep 600")}, WaitedRun::Outcome::TimedOut, 0},
    };
    for (const Caso &c : casos) {
        const WaitedRun r = programs::runAndWait(c.programa, c.argumentos, carpeta.path(), 1000);
        EXPECT_EQ(r.outcome, c.fin) << c.argumentos.join(' ').toStdString();
        EXPECT_EQ(r.exitCode, c.codigo) << c.argumentos.join(' ').toStdString();
    }
}

TEST(WaitedProgram, ArgumentsReachTheProgramAsTheyAreWithoutAShell)
{
    QTemporaryDir carpeta;
    // The value holds a space, a semicolon, a command substitution and both kinds of quote, which
    // a shell would split or run.
    const QString raro = QStringLiteral("a b;$(touch hecho)'\"");
    // The "sh" argument becomes $0, the odd value becomes both $1 and $2, and the folder's
    // canonical path becomes $3. The script exits 0 only when both copies arrived unchanged and
    // $PWD equals $3.
    const WaitedRun r = programs::runAndWait(
        QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("[ \"$1\" = \"$2\" ] && [ \"$PWD\" = \"$3\" ]"),
                                    QStringLiteral("sh"), raro, raro, QDir(carpeta.path()).canonicalPath()},
        carpeta.path(), 5000);
    EXPECT_EQ(r.outcome, WaitedRun::Outcome::Finished);
    EXPECT_EQ(r.exitCode, 0);
    // No "hecho" file shows that "$(touch hecho)" was passed along as text and never run.
    EXPECT_FALSE(QDir(carpeta.path()).exists(QStringLiteral("hecho")));
}

} // namespace
