#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The text edits that filter and sort a list query, kept as lines: line 0
// opens the statement, the base-condition line holds the list's own
// condition, filter lines (each beginning with " AND") stand between it and
// the last line, and the last line is the sort line "ORDER BY FIELDS DIR;".

// The base-condition line: the first from position 1 that begins with
// "WHERE" or holds " WHERE "; -1 when none.
int LineaCondicionBase(const QStringList &Lineas);

// The lines without their filter lines; nullopt when there is no
// base-condition line (nothing can be removed, nor added).
std::optional<QStringList> LineasSinFiltro(const QStringList &Lineas);

// The filter lines inserted as one block before the last line. The block
// is one group in parentheses, so it can only narrow the list's own
// condition: "FILTER" lines that begin with AND become " AND (FILTER)".
QStringList LineasConFiltro(const QStringList &Lineas, const QStringList &Filtro);

// The sort line of a field list: "ORDER BY " + the fields + " " + "ASC" or
// "DESC" + ";" (the direction applies to the last field), in place of the
// last line from position 1 holding "ORDER"; unchanged without one.
QStringList LineasOrdenLista(const QStringList &Lineas, const QString &Campos, bool Asc);
