/*
 * Reads the next value of a generator by placing its checked name and the step into a GEN_ID
 * select on RDB$DATABASE, run on the given transaction.
 */
#include "platform/firebird/Generator.h"

#include "platform/firebird/Error.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

namespace fb {

bool isPlainIdentifier(const QString &name)
{
    // A name passes with at most 31 characters, the first an ASCII letter and the rest ASCII
    // letters, digits, "_" or "$": "GEN_CLIENTES" passes, while "1GEN" and "GEN-X" fail.
    if (name.isEmpty() || name.size() > 31 || !(name.at(0).unicode() < 128 && name.at(0).isLetter()))
        return false;
    for (QChar c : name) {
        const bool ok = c.unicode() < 128
                        && (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'));
        if (!ok)
            return false;
    }
    return true;
}

qint64 nextGeneratorValue(Database &database, Transaction &transaction, const QString &generator, int step)
{
    if (!isPlainIdentifier(generator))
        throw Error(QStringLiteral("Error al obtener el valor del generador"),
                    QStringLiteral("Nombre de generador no válido: %1").arg(generator));
    Statement statement(&database, &transaction);
    statement.setSql(QStringLiteral("SELECT GEN_ID(%1, %2) FROM RDB$DATABASE").arg(generator).arg(step));
    statement.execute();
    // Dialect 1 gives the value as a double; it is a whole number.
    return qint64(statement.rows().at(0).at(0).toDouble());
}

} // namespace fb
