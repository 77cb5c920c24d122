#include "platform/dataset/DataSetError.h"

namespace ds {

DataSetError::DataSetError(const QString &message)
    : DataSetError(message, false)
{
}

DataSetError::DataSetError(const QString &message, bool abort)
    : std::runtime_error(message.toStdString())
    , m_abort(abort)
{
}

DataSetError DataSetError::aborted()
{
    return DataSetError(QStringLiteral("Operation aborted"), true);
}

} // namespace ds
