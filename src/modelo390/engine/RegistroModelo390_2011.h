#pragma once

namespace xmlds {
class XmlRecordLayout;
}

// The stored return of the 2011 layout: its 337 text fields (amounts as
// texts of 14 characters) and its five nested datasets kept as the XML that
// was read, in record order, with the elements of the full document that
// carry them and the four element names longer than a field name.
const xmlds::XmlRecordLayout &RegistroModelo390_2011();
