#pragma once

#include "platform/dataset/DataSetError.h"

namespace ds {

// A modify that found its row no longer as the dataset read it: another
// user changed or deleted it meanwhile. Nothing was written; the dataset has
// dropped the typed values and shows the row as it is stored now (or no
// longer shows it). what() tells the user so; told() when the user has
// already been told, having chosen to drop the typing.
class RowChanged : public DataSetError {
public:
    explicit RowChanged(bool deleted, bool told = false)
        : DataSetError(deleted ? QStringLiteral("Otro usuario ha borrado este registro después de que esta ventana "
                                                "lo leyera: no se ha guardado nada de lo tecleado en él.")
                               : QStringLiteral("Otro usuario ha cambiado este registro después de que esta ventana "
                                                "lo leyera: no se ha guardado nada de lo tecleado en él, y la "
                                                "ventana muestra ahora el registro como está guardado."))
        , m_deleted(deleted)
        , m_told(told)
    {
    }
    bool deleted() const { return m_deleted; }
    bool told() const { return m_told; }

private:
    bool m_deleted;
    bool m_told;
};

} // namespace ds
