#pragma once

#include <QString>
#include <QStringList>

// The update of a Modelo 349 header: every column the window edits is
// written where the row still holds what the window read, as every table's
// update is, but the counts and totals of the lines are no part of that
// comparison, nor the user's to set: they are counted and added up from the
// lines stored, in the writing transaction, whatever the window holds of
// them (typed into boxes 01 to 04, or read before another user's lines
// changed them). So a header stored over another user's change never
// brings back totals that the other user's lines changed, and the filing
// file finds them as the lines are.
QString ModificacionCabecera349();

// The count and total columns of the header (boxes 01 to 04).
QStringList TotalesCabecera349();

// The header of key :IDMODELO349 counted and added up again from its
// stored lines: run in the transaction of every line written or deleted,
// so that the header stored is always its lines'.
QString RecuentoCabecera349();
