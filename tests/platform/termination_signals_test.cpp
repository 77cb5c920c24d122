// SIGTERM and SIGINT reach the program's handler in its event loop, and the
// database client library, which takes the signals once it has connected,
// no longer kills the connections by itself.
#include "platform/firebird/Database.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"
#include "platform/system/TerminationSignals.h"

#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

namespace {

int handled = 0;

TEST(TerminationSignals, ReachTheHandlerAndLeaveTheConnectionsAlive)
{
    // Installed first, as main does: the client library puts its own
    // handler in front when it connects.
    termination::onTerminationSignal([] { ++handled; });

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("signals.fdb"));
    fb::Database::create(path, QStringLiteral("SYSDBA"), QString());
    fb::Database db;
    db.setDatabaseName(path);
    db.params() = {QStringLiteral("user_name=SYSDBA")};
    db.open();

    int expected = 0;
    for (int signal : {SIGTERM, SIGINT}) {
        std::raise(signal);
        ++expected;
        ASSERT_TRUE(QTest::qWaitFor([&] { return handled == expected; }, 5000)) << signal;
        // The library's shutdown runs in a thread of its own: give it time
        // to do its worst before the connection is used again.
        QTest::qWait(500);
        fb::Transaction tr(&db);
        fb::Statement s(&db, &tr);
        s.setSql(QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
        ASSERT_NO_THROW(s.execute()) << signal;
        EXPECT_EQ(s.rows().at(0).at(0).toInt(), 1);
        tr.commit();
    }
    db.drop();
}

} // namespace
