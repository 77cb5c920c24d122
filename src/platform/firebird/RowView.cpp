/*
 * Reads the columns of the current fetched row straight from the output XSQLDA, handing each
 * variable to the value helpers.
 */
#include "platform/firebird/RowView.h"

#include "platform/firebird/Values_p.h"

namespace fb {

namespace {

const XSQLVAR &variable(const void *sqlda, int column)
{
    return static_cast<const XSQLDA *>(sqlda)->sqlvar[column];
}

} // namespace

int RowView::count() const
{
    return static_cast<const XSQLDA *>(m_sqlda)->sqld;
}

bool RowView::isNull(int column) const
{
    return detail::isNull(variable(m_sqlda, column));
}

bool RowView::isText(int column) const
{
    // The low bit of sqltype only marks a nullable column, so it is masked off.
    const int type = variable(m_sqlda, column).sqltype & ~1;
    return type == SQL_TEXT || type == SQL_VARYING;
}

QByteArrayView RowView::text(int column) const
{
    return detail::textBytes(variable(m_sqlda, column));
}

double RowView::number(int column) const
{
    if (isNull(column))
        return 0;
    double n;
    if (detail::readNumber(variable(m_sqlda, column), n))
        return n;
    // For types that readNumber does not handle, falls back to the full conversion.
    return value(column).toDouble();
}

QVariant RowView::value(int column) const
{
    return detail::readOutput(variable(m_sqlda, column), m_blobs, m_sql);
}

} // namespace fb
