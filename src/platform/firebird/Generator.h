#pragma once

#include <QString>

namespace fb {

class Database;
class Transaction;

// Next value of a generator (sequence): GEN_ID(name, step). The name is an
// identifier of the program's own, checked before it is placed in the text.
qint64 nextGeneratorValue(Database &database, Transaction &transaction, const QString &generator,
                          int step = 1);

// True for a plain SQL identifier: a letter, then letters, digits, "_" or "$".
bool isPlainIdentifier(const QString &name);

} // namespace fb
