#pragma once

#include "platform/xmldataset/XmlRecordField.h"

#include <QHash>
#include <QPair>
#include <QString>

#include <vector>

namespace xmlds {

// The fields of a record kept in an XML document, in record order, with the
// element paths that carry them, and the element names that are longer
// than a field name may be (a long name and the short one the fields use).
class XmlRecordLayout {
public:
    // XmlRecordError when two fields share a name or a path, or a path is
    // not well formed.
    XmlRecordLayout(QString root, std::vector<XmlRecordField> fields,
                    std::vector<QPair<QString, QString>> longNames = {});

    const QString &root() const { return m_root; }
    const std::vector<XmlRecordField> &fields() const { return m_fields; }
    // -1 when no field has that name (names compare without regard to case).
    int indexOf(const QString &name) const;
    // The field carried at a path in the form pathKey gives; -1 when none.
    int fieldAtPath(const QString &key) const;
    // The fragment field whose elements sit at that path (without
    // occurrences); -1 when none.
    int fragmentAtPath(const QString &key) const;

    // Every long element name in the text replaced by its short name,
    // ignoring case.
    QString toShortNames(const QString &text) const;
    // The name an element is written with: the long one for a short name
    // (ignoring case), else the name itself.
    QString elementName(const QString &shortName) const;

    // A path in comparable form: lower case, every step with its occurrence
    // ("a/b[2]" gives "a[1]/b[2]"); without occurrences when bare. Empty for
    // a path that is not well formed.
    static QString pathKey(const QString &path, bool bare = false);

private:
    QString m_root;
    std::vector<XmlRecordField> m_fields;
    std::vector<QPair<QString, QString>> m_longNames;
    QHash<QString, int> m_byName;
    QHash<QString, int> m_byPath;
    QHash<QString, int> m_fragments;
};

} // namespace xmlds
