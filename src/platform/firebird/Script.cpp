/*
 * Splits a script into statements with a scanner that tracks the current terminator, then runs
 * them one by one. It commits after each definition and at the end.
 */
#include "platform/firebird/Script.h"

#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"


namespace fb {

namespace {

bool startsWithWords(const QString &text, const char *words)
{
    const QString normal = text.simplified().toUpper();
    return normal.startsWith(QLatin1String(words));
}

} // namespace

QStringList splitScript(const QString &script)
{
    QStringList statements;
    QString terminator = QStringLiteral(";");
    QString current;
    const qsizetype n = script.size();
    qsizetype i = 0;

    const auto finish = [&]() {
        const QString text = current.trimmed();
        current.clear();
        if (text.isEmpty())
            return;
        if (startsWithWords(text, "SET TERM")) {
            // The new terminator is whatever follows TERM. "SET TERM ^ ;" ends at the old ";",
            // leaving "SET TERM ^", so "^" ends statements until "SET TERM ; ^".
            terminator = text.mid(text.indexOf(QStringLiteral("TERM"), 0, Qt::CaseInsensitive) + 4).trimmed();
            return;
        }
        if (startsWithWords(text, "SET SQL DIALECT") || startsWithWords(text, "SET NAMES")
            || startsWithWords(text, "CREATE DATABASE") || startsWithWords(text, "CONNECT"))
            return;
        statements << text;
    };

    while (i < n) {
        const QChar c = script.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            qsizetype j = i + 1;
            while (j < n) {
                if (script.at(j) == c) {
                    if (j + 1 < n && script.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            const qsizetype end = qMin(j + 1, n);
            current += script.mid(i, end - i);
            i = end;
        } else if (c == QLatin1Char('-') && i + 1 < n && script.at(i + 1) == QLatin1Char('-')) {
            // A line comment is dropped from the statement text up to its newline.
            qsizetype j = script.indexOf(QLatin1Char('\n'), i);
            i = j < 0 ? n : j;
        } else if (c == QLatin1Char('/') && i + 1 < n && script.at(i + 1) == QLatin1Char('*')) {
            qsizetype j = script.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype end = j < 0 ? n : j + 2;
            current += script.mid(i, end - i);
            i = end;
        } else if (script.mid(i, terminator.size()) == terminator) {
            finish();
            i += terminator.size();
        } else {
            current += c;
            ++i;
        }
    }
    // Text after the last terminator still counts as a statement.
    finish();
    return statements;
}

void runScript(Database &database, Transaction &transaction, const QString &script)
{
    for (const QString &text : splitScript(script)) {
        // Restarts the transaction after any commit made by the previous step.
        transaction.ensureStarted();
        if (text.compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) == 0) {
            transaction.commit();
            continue;
        }
        Statement statement(&database, &transaction);
        statement.setParamCheck(false);
        statement.setSql(text);
        statement.execute();
        if (statement.type() == StatementType::Ddl) {
            // The statement is released before the commit that publishes the definition.
            statement.unprepare();
            transaction.commit();
        }
    }
    // Commits whatever the last non-definition statements left open.
    if (transaction.active())
        transaction.commit();
}

} // namespace fb
