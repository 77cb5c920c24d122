#pragma once

#include "modelo390/engine/ClaveCasilla.h"
#include "platform/dataset/DataSet.h"

#include <QHash>
#include <QString>

// The pro-rata rows of page 7 of the 2012 return: row 1 (boxes 114 to 118)
// in the stored record, rows 2 to 5 (119 to 138) in unbound edits named
// "qvDBEdit_Pro_" + part + "_" + row.

// The box an edit of rows 2 to 5 stands for ("qvDBEdit_Pro_PocProrrata_2"
// is box 123 of page 7; the 2011 window keeps row 1 in edits named alike,
// "qvDBEdit_Pro_CNAE_1" box 114); page 0 for any other edit.
ClaveCasilla CasillaProrrataModelo390_2012(const QString &Control);

// What an amount edit of rows 2 to 5 (of 1 to 5 in 2011) (total, with the right to deduct,
// percentage) admits, as it is left: an empty text, or an amount that
// LimiteImporteModelo390Anterior of its box admits. RechazoModelo390 naming
// the box otherwise; nothing for any other edit.
void ComprobarImporteProrrataModelo390_2012(const QString &Control, const QString &Texto);

// The confirmation's check of the five rows, Registro in the order of
// RegistroModelo390_2012 and Controles the edits' texts by name: every
// amount edit as above, and no row holding an amount, type or percentage
// without its CNAE, which the filing document would leave out
// (RechazoModelo390 naming the first such box).
void ComprobarProrratasModelo390_2012(const ds::RecordValues &Registro, const QHash<QString, QString> &Controles);
