#pragma once

#include <QString>

// The delete triggers of the two line tables of the Modelo 349. Deleting a
// line unlinks from its return only the VAT-book invoices behind that line:
// the invoices of its operator (same country, EU id and name) that the
// loading's query for the line's key
// takes (side, class, with or without VAT, goods or services; for an
// operator line dated from the start of the return's range, for a
// rectification a negative base dated before it), and that no other line of
// the return also stands for.
QString TriggerDesenlaceOperadores349();
QString TriggerDesenlaceRectificaciones349();
