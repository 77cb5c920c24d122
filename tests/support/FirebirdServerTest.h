#pragma once

#include "support/FirebirdServer.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <optional>

// Base of the tests that need the Firebird server: skips them when this run
// has none, and drops the databases they made.
class FirebirdServerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    const FirebirdServer &server() const { return *m_server; }
    // A fresh database on the server, dropped after the test.
    QString createDatabase(const QString &stem = QStringLiteral("test"));

private:
    std::optional<FirebirdServer> m_server;
    QStringList m_databases;
};
