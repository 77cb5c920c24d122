#pragma once

#include <QString>

namespace xmlds {

// What a field of a stored record holds.
enum class XmlValueKind {
    Text,     // a string of up to `size` characters (a stored one may hold more)
    Integer,  // a 32-bit whole number
    Amount,   // a fixed-point amount with four decimals, held as a double
    Fragment, // every element at the path, kept as the XML text that was read
};

// One field of a record kept in an XML document, and where the document
// holds it: a path of element names below the root separated by "/", each
// name followed by "[n]" when it is not the first element of that name in
// its parent ("DatEstadisticos/Otras[2]/Descripcion"). An empty path: the
// document does not carry the field, which reads empty. A fragment's path
// names its elements without occurrence.
struct XmlRecordField {
    QString name;
    XmlValueKind kind = XmlValueKind::Text;
    int size = 20; // characters of a text
    QString path;
};

} // namespace xmlds
