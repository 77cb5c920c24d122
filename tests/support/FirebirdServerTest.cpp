/*
 * SetUp loads the server or skips the test, createDatabase remembers each database it made, and
 * TearDown drops them all.
 */
#include "support/FirebirdServerTest.h"

#include "platform/firebird/Error.h"

void FirebirdServerTest::SetUp()
{
    m_server = FirebirdServer::fromEnvironment();
    if (!m_server)
        GTEST_SKIP() << FirebirdServer::unavailableReason().toStdString();
}

void FirebirdServerTest::TearDown()
{
    if (!m_server)
        return;
    // Each failed drop is reported and the loop goes on, so one stuck database does not leave the
    // others behind.
    for (const QString &name : std::as_const(m_databases)) {
        try {
            m_server->dropDatabase(name);
        } catch (const fb::Error &e) {
            ADD_FAILURE() << "could not drop " << name.toStdString() << ": " << e.details().toStdString();
        }
    }
}

QString FirebirdServerTest::createDatabase(const QString &stem)
{
    const QString name = m_server->createDatabase(stem);
    m_databases.append(name);
    return name;
}
