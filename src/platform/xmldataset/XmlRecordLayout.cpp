/*
 * Holds a record's fields and indexes them by name without case, and by normalised path in one
 * table for single-value fields and another for fragments. The constructor rejects duplicate names
 * and invalid or duplicate paths, and keeps the long and short element-name pairs used to rewrite
 * document text.
 */
#include "platform/xmldataset/XmlRecordLayout.h"

#include "platform/xmldataset/XmlRecordError.h"

#include <QRegularExpression>
#include <QStringList>

namespace xmlds {

XmlRecordLayout::XmlRecordLayout(QString root, std::vector<XmlRecordField> fields,
                                 std::vector<QPair<QString, QString>> longNames)
    : m_root(std::move(root))
    , m_fields(std::move(fields))
    , m_longNames(std::move(longNames))
{
    for (int i = 0; i < int(m_fields.size()); ++i) {
        const XmlRecordField &f = m_fields[size_t(i)];
        const QString name = f.name.toLower();
        // Names are compared in lower case, so "Nombre" and "NOMBRE" clash.
        if (m_byName.contains(name))
            throw XmlRecordError(QStringLiteral("El campo %1 está repetido en el registro %2").arg(f.name, m_root));
        m_byName.insert(name, i);
        if (f.path.isEmpty())
            continue;
        const bool fragment = f.kind == XmlValueKind::Fragment;
        const QString key = pathKey(f.path, fragment);
        // Fragment keys carry no occurrence, so they are kept in a table apart from the
        // single-value keys.
        QHash<QString, int> &table = fragment ? m_fragments : m_byPath;
        if (key.isEmpty() || table.contains(key))
            throw XmlRecordError(
                QStringLiteral("La ruta %1 del campo %2 no es válida o está repetida").arg(f.path, f.name));
        table.insert(key, i);
    }
}

int XmlRecordLayout::indexOf(const QString &name) const
{
    return m_byName.value(name.toLower(), -1);
}

int XmlRecordLayout::fieldAtPath(const QString &key) const
{
    return m_byPath.value(key, -1);
}

int XmlRecordLayout::fragmentAtPath(const QString &key) const
{
    return m_fragments.value(key, -1);
}

QString XmlRecordLayout::toShortNames(const QString &text) const
{
    QString result = text;
    // Each long name is replaced, in the layout's order and ignoring case, wherever it appears in
    // the text, not only inside tags.
    for (const auto &[longName, shortName] : m_longNames)
        result.replace(longName, shortName, Qt::CaseInsensitive);
    return result;
}

QString XmlRecordLayout::elementName(const QString &shortName) const
{
    for (const auto &[longName, name] : m_longNames) {
        if (name.compare(shortName, Qt::CaseInsensitive) == 0)
            return longName;
    }
    return shortName;
}

QString XmlRecordLayout::pathKey(const QString &path, bool bare)
{
    // Each step is a name, optionally followed by a positive index with no leading zero; an empty
    // step, as in "a//b", fails the match.
    static const QRegularExpression step(QStringLiteral("^([A-Za-z_][A-Za-z0-9_.\\-]*)(?:\\[([1-9][0-9]*)\\])?$"));
    QStringList steps;
    for (const QString &part : path.split(QLatin1Char('/'))) {
        const QRegularExpressionMatch m = step.match(part);
        if (!m.hasMatch() || (bare && !m.captured(2).isEmpty()))
            return {};
        const QString name = m.captured(1).toLower();
        // Names are lowercased and a missing index becomes [1], so
        // "DatEstadisticos/Otras[2]/Descripcion" keys as
        // "datestadisticos[1]/otras[2]/descripcion[1]"; a bare key keeps names only and rejects
        // any index.
        steps << (bare ? name : QStringLiteral("%1[%2]").arg(name, m.captured(2).isEmpty() ? QStringLiteral("1") : m.captured(2)));
    }
    return steps.join(QLatin1Char('/'));
}

} // namespace xmlds
