// A program that this one starts, in any of the ways it starts programs,
// holds no descriptor of this process but standard input, output and error,
// and a program that cannot be started is still told.
#include "platform/system/DetachedProgram.h"
#include "platform/system/StartedProgram.h"
#include "platform/system/WaitedProgram.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <functional>

namespace {

// A script that lists its own descriptors, with what each one names, into
// "descriptores.txt" of the folder, then says it is done.
QString listingScript(const QTemporaryDir &folder)
{
    const QString path = folder.filePath(QStringLiteral("lista.sh"));
    QFile script(path);
    script.open(QIODevice::WriteOnly);
    // Output redirected for good first, so that the shell keeps no copy of
    // the descriptor it had; each number looked at without opening anything.
    script.write("#!/bin/sh\n"
                 "cd \"$(dirname \"$0\")\"\n"
                 "exec > descriptores.tmp\n"
                 "fd=0\n"
                 "while [ $fd -lt 1024 ]; do\n"
                 "  [ -e /proc/$$/fd/$fd ] && echo \"$fd $(readlink /proc/$$/fd/$fd)\"\n"
                 "  fd=$((fd + 1))\n"
                 "done\n"
                 "mv descriptores.tmp descriptores.txt\n");
    script.close();
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    return path;
}

struct Starter {
    const char *name;
    std::function<bool(const QString &program, const QString &folder)> start;
};

TEST(ProgramDescriptors, AStartedProgramHoldsOnlyTheStandardOnes)
{
    programs::StartedProgram started;
    const Starter starters[] = {
        {"StartedProgram", [&](const QString &p, const QString &) { return started.start(p); }},
        {"runAndWait",
         [](const QString &p, const QString &f) {
             return programs::runAndWait(p, {}, f, 10000).outcome == programs::WaitedRun::Outcome::Finished;
         }},
        {"startDetached", [](const QString &p, const QString &f) { return programs::startDetached(p, {}, f); }},
    };
    for (const Starter &s : starters) {
        QTemporaryDir folder;
        const QString program = listingScript(folder);
        // A file this process holds open the way the database engine does:
        // with no close-on-exec of its own.
        const QString held = folder.filePath(QStringLiteral("base.fdb"));
        const int fd = ::open(QFile::encodeName(held).constData(), O_CREAT | O_RDWR, 0600);
        ASSERT_GE(fd, 3);

        ASSERT_TRUE(s.start(program, folder.path())) << s.name;
        const QString listing = folder.filePath(QStringLiteral("descriptores.txt"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(listing); }, 10000)) << s.name;
        QFile file(listing);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromLocal8Bit(file.readAll());
        QStringList numbers;
        for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            // The shell's own of the script it reads.
            if (line.section(QLatin1Char(' '), 1) != QDir(folder.path()).canonicalPath() + QStringLiteral("/lista.sh"))
                numbers << line.section(QLatin1Char(' '), 0, 0);
        }
        EXPECT_EQ(numbers, (QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}))
            << s.name << ":\n" << text.toStdString();
        EXPECT_FALSE(text.contains(held)) << s.name << ":\n" << text.toStdString();
        ::close(fd);
        started.close();
    }
}

TEST(ProgramDescriptors, AProgramThatCannotBeStartedIsStillTold)
{
    QTemporaryDir folder;
    const QString missing = folder.filePath(QStringLiteral("no-existe"));
    programs::StartedProgram started;
    EXPECT_FALSE(started.start(missing));
    EXPECT_EQ(programs::runAndWait(missing, {}, folder.path(), 5000).outcome,
              programs::WaitedRun::Outcome::NotStarted);
    EXPECT_FALSE(programs::startDetached(missing, {}, folder.path()));
}

} // namespace
