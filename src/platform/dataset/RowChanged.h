#pragma once

#include "platform/dataset/DataSetError.h"

namespace ds {

// A modify that found its row no longer as the dataset read it: another
// user changed or deleted it meanwhile. Nothing was written; the dataset has
// dropped the typed values and shows the row as it is stored now (or no
// longer shows it). what() tells the user so.
class RowChanged : public DataSetError {
public:
    explicit RowChanged(bool deleted)
        : DataSetError(deleted ? QStringLiteral("Otro usuario ha borrado este registro después de que esta ventana "
                                                "lo leyera: no se ha guardado nada de lo tecleado en él.")
                               : QStringLiteral("Otro usuario ha cambiado este registro después de que esta ventana "
                                                "lo leyera: no se ha guardado nada de lo tecleado en él, y la "
                                                "ventana muestra ahora el registro como está guardado."))
        , m_deleted(deleted)
    {
    }
    bool deleted() const { return m_deleted; }

private:
    bool m_deleted;
};

} // namespace ds
