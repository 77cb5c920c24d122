// A file replaced only once its successor is whole on disk: the older file
// stays as it was until the commit, whatever fails before, and nothing of
// the temporary file is left behind.
#include "platform/system/ReplacementFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>

namespace {

// Each test starts in a fresh temporary folder whose target file already holds "old", so any
// change to that file is visible.
class ReplacementFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("OPE.B12345678.390.2016"));
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    // Puts the injected write failure back to 0 so that a test that sets it cannot make later
    // tests fail.
    void TearDown() override { ReplacementFile::setWriteFailureForTests(0); }

    QByteArray contents() const
    {
        QFile f(path);
        // A missing file reads as "(missing)" rather than as empty bytes, so a lost file cannot
        // pass as an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }
    // Folders are listed too, so a leftover folder counts as a left entry.
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot); }

    QTemporaryDir dir;
    QString path;
};

TEST_F(ReplacementFileTest, TheOldFileStaysUntilTheCommitReplacesIt)
{
    const QByteArray content(6061, 'x');
    {
        ReplacementFile file(path, content);
        EXPECT_EQ(contents(), QByteArray("old"));
        // Before the commit the folder holds two files: the untouched target and the temporary
        // copy.
        EXPECT_EQ(files().size(), 2);
        QFile temporary(file.temporaryPath());
        ASSERT_TRUE(temporary.open(QIODevice::ReadOnly));
        EXPECT_EQ(temporary.readAll(), content);
        // The temporary name starts with the target's path and a dot, so it lies in the same
        // folder as the target.
        EXPECT_TRUE(file.temporaryPath().startsWith(path + QLatin1Char('.')));
        file.commit();
    }
    EXPECT_EQ(contents(), content);
    EXPECT_EQ(files(), QStringList{QStringLiteral("OPE.B12345678.390.2016")});
}

TEST_F(ReplacementFileTest, NotCommittedLeavesTheOldFileAndNoTemporaryFile)
{
    std::optional<ReplacementFile> file;
    file.emplace(path, QByteArray("new"));
    // After the move, reset destroys the moved-from object; the count of two shows that this
    // destruction did not delete the temporary file.
    ReplacementFile moved = std::move(*file);
    file.reset();
    EXPECT_EQ(files().size(), 2) << "the moved-from object removes nothing";
    {
        // Destroying the last owner without a commit removes the temporary file and leaves "old"
        // in place.
        ReplacementFile gone = std::move(moved);
    }
    EXPECT_EQ(contents(), QByteArray("old"));
    EXPECT_EQ(files(), QStringList{QStringLiteral("OPE.B12345678.390.2016")});
}

TEST_F(ReplacementFileTest, AWriteThatFailsAfterTheOpenIsAnErrorAndLeavesNothing)
{
    // Every write now fails with ENOSPC, so the constructor itself must throw.
    ReplacementFile::setWriteFailureForTests(ENOSPC);
    try {
        ReplacementFile file(path, QByteArray(6061, 'x'));
        FAIL() << "no error";
    } catch (const FileWriteError &e) {
        EXPECT_EQ(e.code(), ENOSPC);
        const QString text = QString::fromStdString(e.what());
        // The message starts with the error number and the target's path in native separators, not
        // the temporary file's path.
        EXPECT_TRUE(text.startsWith(QStringLiteral("Error %1 al grabar el fichero ").arg(ENOSPC)
                                    + QDir::toNativeSeparators(path)))
            << e.what();
    }
    EXPECT_EQ(contents(), QByteArray("old"));
    EXPECT_EQ(files(), QStringList{QStringLiteral("OPE.B12345678.390.2016")});
}

TEST_F(ReplacementFileTest, AFolderThatTakesNoFilesIsAnError)
{
    // The folder accepts no new files, so creating the temporary file fails in the constructor,
    // before any commit.
    EXPECT_THROW(ReplacementFile(QStringLiteral("/proc/self/OPE.B1.390.2016"), QByteArray("x")), FileWriteError);
}

TEST_F(ReplacementFileTest, ANameThatCannotBeGivenIsAnErrorAndRemovesTheTemporaryFile)
{
    // A folder of that name, not empty: no file can take its place.
    QFile::remove(path);
    // A non-empty folder under the target's name makes the commit fail; afterwards only that
    // folder is listed, so the temporary file is gone.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("OPE.B12345678.390.2016/inside")));
    ReplacementFile file(path, QByteArray("new"));
    EXPECT_THROW(file.commit(), FileWriteError);
    EXPECT_EQ(files(), QStringList{QStringLiteral("OPE.B12345678.390.2016")});
}

TEST_F(ReplacementFileTest, LeftoversOfThatNameAloneAreRemoved)
{
    const QStringList names = {QStringLiteral("OPE.B12345678.390.2016.ab12cd.tmp"),
                               QStringLiteral("OPE.B12345678.390.2016.zzzzzz.tmp"),
                               QStringLiteral("OPE.B12345678.390.2017.ab12cd.tmp"),
                               QStringLiteral("OPE.B12345678.390.2016.tmp"),
                               QStringLiteral("OPE.B12345678.390.2016.notes")};
    for (const QString &name : names) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Only the first two names, the target's name plus a dot, a six-letter part and ".tmp", are
    // removed; another year's name, a name without the middle part and a ".notes" file stay.
    ReplacementFile::removeLeftovers(path);
    QStringList expected = {QStringLiteral("OPE.B12345678.390.2016"), names[2], names[3], names[4]};
    expected.sort();
    QStringList left = files();
    // Both lists are sorted so that the listing order of entryList does not matter.
    left.sort();
    EXPECT_EQ(left, expected);
}

} // namespace
