#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The five pro-rata rows of page 7 of the 2011 return. The window keeps
// them in unbound edits named "qvDBEdit_Pro_" + part + "_" + row (the
// activity, "CNAE" box 114 of row 1 and 119 of row 2 and so on, the
// total 115, the amount with the right to deduct 116, the type 117 and
// the percentage 118); the stored record keeps them in its nested dataset
// "Pro" of the group "Prorratas": one "Pro" element a row, holding
// "Descripcion", "CNAE", "ImpOper", "ImpOperConDrchoDed", "Tipo" and
// "Porc", every one written, empty or not. The rows go from row 1 to the
// last one with anything typed, an empty row before it as an empty "Pro",
// so that each row opens again where it was typed. Amounts stand in the
// document's decimal form ("1000.5"), the type in capitals.
//
// The rows pass between these functions as the edits' texts by the edits'
// names; a name missing is an empty edit.
using TextosProrratasModelo390_2011 = QHash<QString, QString>;

// The edits' names of a row (1 to 5), in the order of its elements.
QStringList ControlesProrrataModelo390_2011(int Fila);

// The characters a text edit of the rows keeps (the activity 40, as the
// main activity's; the CNAE 31 and the type 1, as in 2012); 0 for the
// amounts and for any other edit.
int AnchoProrrataModelo390_2011(const QString &Control);

// The confirmation's check of the rows: every amount and percentage a
// number its box admits (ComprobarImporteProrrataModelo390_2012), and no
// row with anything typed but its CNAE, which names the row's activity in
// the agency's document: RechazoModelo390 naming the first box with a value
// and the empty CNAE box.
void ComprobarProrratasModelo390_2011(const TextosProrratasModelo390_2011 &Textos);

// The text of the nested dataset "Pro" for the rows as the record keeps it
// (rows joined by CR LF, each from its start tag, inner lines indented as
// the stored file has them); empty when no row has anything typed.
// ErrorModelo390 for an amount that is no number.
QString ProrratasXmlModelo390_2011(const TextosProrratasModelo390_2011 &Textos);

// The rows a stored "Pro" text holds, as the edits show them: amounts with
// the thousands point and decimal comma ("1.000,50"), an amount that is no
// number as it stands (the confirmation refuses it naming its box).
// ErrorModelo390 when the text holds what the five rows cannot show whole
// (more rows, other elements, attributes, an element twice), so that a
// return read in part is never filed over the stored one.
TextosProrratasModelo390_2011 LeerProrratasModelo390_2011(const QString &Pro);

// The agency copy's lines of the group "Prorratas" for a stored "Pro" text:
// one "Pro" for each row with its CNAE, holding the CNAE and the elements
// with a value (amounts not zero); the activity's name is not filed. No line
// when no row has its CNAE. ErrorModelo390 as LeerProrratasModelo390_2011.
QStringList LineasAgenciaProrratasModelo390_2011(const QString &Pro);
