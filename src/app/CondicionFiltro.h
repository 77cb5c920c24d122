#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Checks condition text that a person wrote (expert mode, or a saved
// filter's stored WHERE lines) before it reaches a list query. It may use
// only the list's own field origins, comparisons, AND, OR, NOT, IS [NOT]
// NULL, LIKE, CONTAINING, STARTING [WITH], BETWEEN, IN with literals,
// parentheses, literals and UPPER; a leading AND (as the filter lines
// begin) is allowed. A literal may hold any character; outside literals
// there are no sub-selects, statements, parameters, comments or ";", and no
// more than 64 parentheses or NOT nest. Empty when the text passes, else
// what is wrong, for the user.
std::optional<QString> ErrorCondicionFiltro(const QString &Texto, const QStringList &Origenes);
