#pragma once

namespace xmlds {
class XmlRecordLayout;
}

// The stored return of the 2012 layout: its 417 fields in record order
// (texts, whole numbers, amounts with four decimals), the elements of the
// filing document that carry them, and the four element names longer than
// a field name.
const xmlds::XmlRecordLayout &RegistroModelo390_2012();
