/*
 * Builds and classifies the database layer's errors. The constructor keeps the operation, the
 * engine text, the codes and the SQL. The three predicates answer from the whole list of engine
 * codes, not only the first. withMessage and details derive a new error or a log text from those
 * same fields.
 */
#include "platform/firebird/Error.h"

namespace fb {

Error::Error(QString operation, QString engineMessage, long engineCode, int sqlCode, QString sql,
             QList<long> engineCodes)
    : std::runtime_error(engineMessage.toStdString()),
      m_operation(std::move(operation)),
      m_engineMessage(std::move(engineMessage)),
      m_engineCode(engineCode),
      m_sqlCode(sqlCode),
      m_sql(std::move(sql)),
      m_engineCodes(std::move(engineCodes))
{
    // Seeds the list with the main code when the caller gave none, so the predicates below also
    // work for an error built with a single code. A code of 0 is left out.
    if (m_engineCodes.isEmpty() && m_engineCode != 0)
        m_engineCodes << m_engineCode;
}

bool Error::isLockConflict() const
{
    return m_engineCodes.contains(codes::LockConflict) || m_engineCodes.contains(codes::LockTimeout)
           || (m_engineCodes.contains(codes::Deadlock) && m_engineCodes.contains(codes::UpdateConflict));
}

bool Error::isNotADatabase() const
{
    return m_engineCodes.contains(codes::BadDatabaseFormat)
           || (m_engineCodes.contains(codes::IoError) && m_engineCodes.contains(codes::ShortFile));
}

bool Error::isConnectionLost() const
{
    for (long code : {codes::ConnectionLost, codes::NetworkError, codes::NetReadError, codes::NetWriteError,
                      codes::LostDbConnection, codes::AttachmentShutdown})
        if (m_engineCodes.contains(code))
            return true;
    return false;
}

Error Error::withMessage(QString engineMessage) const
{
    Error copy(m_operation, std::move(engineMessage), m_engineCode, m_sqlCode, m_sql, m_engineCodes);
    // The constructor takes no arguments, so they are copied here.
    copy.m_engineArguments = m_engineArguments;
    return copy;
}

QString Error::details() const
{
    QString text = m_operation + QStringLiteral(": ") + m_engineMessage;
    if (m_engineCode != 0)
        text += QStringLiteral(" [%1]").arg(m_engineCode);
    if (!m_sql.isEmpty())
        text += QStringLiteral("\nSQL: ") + m_sql;
    return text;
}

} // namespace fb
