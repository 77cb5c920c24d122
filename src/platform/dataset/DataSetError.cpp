/*
 * Builds dataset errors; the public constructors both go through the private one with abort off,
 * so only aborted() makes an error whose isAbort() is true.
 */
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

DataSetError::DataSetError(const QString &message, ValorRechazado valor)
    : DataSetError(message, false)
{
    m_valor = std::move(valor);
}

void DataSetError::setEtiquetaCampo(const QString &etiqueta)
{
    // Only an error that carries a refused value takes a label; on any other the call does
    // nothing.
    if (m_valor)
        m_valor->etiqueta = etiqueta;
}

DataSetError DataSetError::aborted()
{
    return DataSetError(QStringLiteral("Operation aborted"), true);
}

} // namespace ds
