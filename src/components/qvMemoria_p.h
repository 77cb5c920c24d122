#pragma once

namespace ds {
class DataSet;
}

// What the two memory tables add alike to the platform's memory dataset.

// After the new-record handler: every floating-point and small-integer data
// field starts at 0, whatever the handler put there. Read-only fields are
// left alone (nothing could write them).
void PonerCamposNumericosACero(ds::DataSet &DataSet);

// Before a delete: a pending edit is cancelled first, so the record deleted
// is the stored one. (A delete during an insert only cancels the insert, and
// an empty dataset refuses the delete before this step: its before-delete
// handler never runs.)
void CancelarEdicionAntesDeBorrar(ds::DataSet &DataSet);
