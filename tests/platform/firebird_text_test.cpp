// Text handling of the database layer that needs no database: named
// parameters, script splitting, parameter blocks.
#include "platform/firebird/Error.h"
#include "platform/firebird/NamedParameters.h"
#include "platform/firebird/ParameterBlocks_p.h"
#include "platform/firebird/Script.h"

#include <gtest/gtest.h>

#include <ibase.h>

namespace {

// One case: the text as written, the text the engine should get with each marker replaced by "?",
// and the marker names in order of appearance, with a repeated name listed again each time it
// occurs.
struct ParamCase {
    const char *sql;
    const char *engineSql;
    QStringList names;
};

class NamedParametersTest : public ::testing::TestWithParam<ParamCase> {};

TEST_P(NamedParametersTest, ReplacesMarkersOutsideLiteralsAndComments)
{
    const ParamCase &c = GetParam();
    const fb::NamedParameters parsed = fb::parseNamedParameters(QString::fromUtf8(c.sql));
    EXPECT_EQ(parsed.sql, QString::fromUtf8(c.engineSql));
    // Positions map each "?" to a name by index, so the repeated ":A" case expects {"A", "OLD_ID",
    // "A"} rather than one entry per distinct name.
    EXPECT_EQ(parsed.positions, c.names);
}

// A colon inside a single- or double-quoted literal, a line comment or a block comment is text,
// and an unterminated double quote keeps everything after it as text, so ":x" there yields no
// name.
INSTANTIATE_TEST_SUITE_P(
    Cases, NamedParametersTest,
    ::testing::Values(
        ParamCase{"SELECT * FROM T WHERE A = :Par1 AND B = :par_2", "SELECT * FROM T WHERE A = ? AND B = ?",
                  {"Par1", "par_2"}},
        // Dialect 1: double quotes delimit strings; a colon inside is text.
        ParamCase{"SELECT \"a:b\", 'c:d' FROM T WHERE X = :X", "SELECT \"a:b\", 'c:d' FROM T WHERE X = ?",
                  {"X"}},
        ParamCase{"SELECT 'it''s :no' FROM T WHERE X = :Yes", "SELECT 'it''s :no' FROM T WHERE X = ?",
                  {"Yes"}},
        ParamCase{"SELECT 1 -- :comment\nFROM T /* :other */ WHERE A=:A",
                  "SELECT 1 -- :comment\nFROM T /* :other */ WHERE A=?", {"A"}},
        ParamCase{"UPDATE T SET A = :A WHERE ID = :OLD_ID AND A2 = :A", "UPDATE T SET A = ? WHERE ID = ? AND A2 = ?",
                  {"A", "OLD_ID", "A"}},
        ParamCase{"SELECT '10:30' FROM RDB$DATABASE", "SELECT '10:30' FROM RDB$DATABASE", {}},
        ParamCase{"SELECT \"unterminated :x", "SELECT \"unterminated :x", {}}));

TEST(ScriptSplitTest, HonoursTerminatorsLiteralsAndSetTerm)
{
    const QString script = QStringLiteral(
        "SET SQL DIALECT 1;\n"
        "CREATE TABLE A (X VARCHAR(10)); -- a comment; with a semicolon\n"
        "INSERT INTO A VALUES (\"x;y\");\n"
        "SET TERM ^ ;\n"
        "CREATE TRIGGER T FOR A BEFORE INSERT AS BEGIN NEW.X = 'a;b'; END^\n"
        "SET TERM ; ^\n"
        "COMMIT;\n");
    // SET SQL DIALECT and both SET TERM lines yield no statement, so the seven script lines give
    // four statements, each without its terminator. While the terminator is "^", the ";" inside
    // the trigger body and the one inside 'a;b' stay in the text.
    const QStringList statements = fb::splitScript(script);
    ASSERT_EQ(statements.size(), 4);
    EXPECT_EQ(statements[0], QStringLiteral("CREATE TABLE A (X VARCHAR(10))"));
    EXPECT_EQ(statements[1], QStringLiteral("INSERT INTO A VALUES (\"x;y\")"));
    EXPECT_EQ(statements[2],
              QStringLiteral("CREATE TRIGGER T FOR A BEFORE INSERT AS BEGIN NEW.X = 'a;b'; END"));
    EXPECT_EQ(statements[3], QStringLiteral("COMMIT"));
}

TEST(ParameterBlocksTest, KnownNamesBuildAndUnknownNamesFail)
{
    // The checks only look for the values among the block's bytes, not at where they are placed;
    // an unknown name such as "colour" throws fb::Error instead of being skipped.
    const QByteArray dpb = fb::detail::buildDpb(
        {QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=secret"), QStringLiteral("lc_ctype=ISO8859_1")},
        1);
    EXPECT_TRUE(dpb.contains("SYSDBA"));
    EXPECT_TRUE(dpb.contains("ISO8859_1"));
    EXPECT_THROW(fb::detail::buildDpb({QStringLiteral("colour=blue")}, 1), fb::Error);

    const QByteArray tpb = fb::detail::buildTpb(
        {QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait")});
    EXPECT_EQ(tpb.size(), 5); // version, three options, write
    EXPECT_THROW(fb::detail::buildTpb({QStringLiteral("sometimes")}), fb::Error);
    // A wait of some seconds: its tag, a length of 4 and the seconds.
    const QByteArray waiting = fb::detail::buildTpb({QStringLiteral("wait"), QStringLiteral("lock_timeout=3")});
    // Following the count above: one byte of version, one for "wait", six for the timeout (tag,
    // length 4, four bytes of seconds) and one for write, which makes 9.
    EXPECT_EQ(waiting.size(), 1 + 1 + 6 + 1);
    // The seconds are expected low byte first: 3 followed by three zero bytes, just after the
    // length byte 4.
    EXPECT_TRUE(waiting.contains(QByteArray("\x04\x03\x00\x00\x00", 5).prepend(char(isc_tpb_lock_timeout))));
    // Zero, negative, empty and non-numeric timeouts are each refused with fb::Error; the streamed
    // text names the failing value.
    for (const char *wrong : {"lock_timeout=0", "lock_timeout=-2", "lock_timeout=", "lock_timeout=x"})
        EXPECT_THROW(fb::detail::buildTpb({QString::fromLatin1(wrong)}), fb::Error) << wrong;
}

} // namespace
