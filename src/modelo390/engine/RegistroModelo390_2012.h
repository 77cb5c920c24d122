#pragma once

class QString;

namespace xmlds {
class XmlRecordLayout;
}

// The stored return of the 2012 layout: its 417 fields in record order
// (texts, whole numbers, amounts with four decimals), the elements of the
// filing document that carry them, and the four element names longer than
// a field name.
const xmlds::XmlRecordLayout &RegistroModelo390_2012();

// The width of the filing document's element that an edit of the 2012
// window not bound to the record writes, by the edit's name
// ("qvDBEditNotaria_2", "qvDBEdit_OtrasDescripcion_3"): the size of the
// stored return's field that keeps that element; 0 for an edit whose text
// is not filed as it stands (the answers, the amounts of the prorrata
// rows, the activities' names of page 7).
int AnchoControlModelo390_2012(const QString &Control);
// Of those, the edits of the three "Por poder," rows, filed as the legal
// representatives by the 2011 document too (whose record keeps that group
// whole, with no widths of its own).
int AnchoPorPoderModelo390(const QString &Control);
