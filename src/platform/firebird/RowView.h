#pragma once

#include <QByteArrayView>
#include <QString>
#include <QVariant>

namespace fb {

namespace detail {
struct BlobContext;
}

// The row a select has just fetched, read where the client library left
// it: for long results that are summed or grouped as they pass rather than
// kept. Valid only during the call it is handed to.
class RowView {
public:
    int count() const;
    bool isNull(int column) const;
    // CHAR and VARCHAR columns; their bytes, trailing blanks included, in the
    // connection's character set.
    bool isText(int column) const;
    QByteArrayView text(int column) const;
    // The column as a number: what value(column).toDouble() gives, without
    // making the QVariant for integer, fixed-point and floating columns.
    double number(int column) const;
    // The column as Statement::rows() holds it.
    QVariant value(int column) const;

private:
    friend class Statement;
    RowView(const void *sqlda, const detail::BlobContext &blobs, const QString &sql)
        : m_sqlda(sqlda), m_blobs(blobs), m_sql(sql)
    {
    }

    const void *m_sqlda; // the XSQLDA of the statement's output
    const detail::BlobContext &m_blobs;
    const QString &m_sql;
};

} // namespace fb
