#pragma once

#include "platform/dataset/DataSet.h"
#include "platform/xmldataset/XmlRecordField.h"

#include <QString>

namespace xmlds {

class XmlRecordLayout;

// Reads the record that an XML document holds, through the layout's paths:
// a text as it stands (whole, also beyond its field's size), an integer, an amount with
// "." or "," before its decimals (rounded to four), a fragment as the text
// read. An element the document lacks, or one without text, reads as NULL;
// elements the layout does not name are passed over. Values in field order.
// XmlRecordError naming Origin when the text is not well-formed XML, its
// root is not the layout's, or a value is not of its field's kind.
ds::RecordValues readXmlRecord(const XmlRecordLayout &layout, const QString &text, const QString &origin);

// A value of the record as the document writes it: a text as it stands, an
// integer in decimal digits, an amount in plain decimal notation with "."
// and at most four decimals, no trailing zeros, "-" before a negative one
// (1234.5, 1000, -12.3); NULL gives the empty text.
QString xmlValueText(XmlValueKind kind, const QVariant &value);

} // namespace xmlds
