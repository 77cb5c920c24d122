#pragma once

#include "platform/dataset/DataSet.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace xmlds {

class XmlRecordLayout;

// The file of a stored record: single-byte ISO-8859-1 text.

// Reads the record of the file at Path. The long element names are read as
// their short ones (ignoring case); the file itself is never rewritten, so
// it stays the document its writer made. XmlRecordError when the file
// cannot be read or is not the layout's document.
ds::RecordValues readXmlRecordFile(const XmlRecordLayout &layout, const QString &path);

// What opening a stored record found.
struct OpenedXmlRecord {
    std::optional<ds::RecordValues> record; // none when it started anew
    bool fromTemplate = false;              // no stored file was there
};

// Opens the stored record at Path. With no file there, the template (when
// it exists and reads as the layout's document) is first copied to Path and
// the record starts anew; with neither, it starts anew and no file is made.
// XmlRecordError when a file cannot be read or is not the layout's
// document: the stored file is then left as it was, and a template that
// does not read is not copied.
OpenedXmlRecord openXmlRecordFile(const XmlRecordLayout &layout, const QString &path, const QString &templatePath);

// Replaces the file at Path with Bytes once they are whole on disk; an
// older file stays as it was when they cannot be written. XmlRecordError
// naming the file.
void writeXmlRecordFile(const QString &path, const QByteArray &bytes);

} // namespace xmlds
