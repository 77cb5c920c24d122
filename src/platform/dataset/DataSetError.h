#pragma once

#include "platform/dataset/FieldType.h"

#include <QString>

#include <optional>
#include <stdexcept>

namespace ds {

// An error of the dataset framework: a missing field, a value that does not
// convert, an operation the dataset's state does not allow. what() is the
// text shown to the user, prefixed with the dataset's name when it has one
// ("tEmpresas: Field 'X' not found"), as the program's messages expect.
class DataSetError : public std::runtime_error {
public:
    // A value that a field cannot take: what was given, for which field, and
    // why, so that a window can say it in its own words.
    struct ValorRechazado {
        enum class Motivo {
            NoConvierte, // not a value of the field's type ("E" for an integer)
            FueraDeRango, // a number the field's type cannot hold
            Falta         // nothing, where the field must have a value
        };
        Motivo motivo = Motivo::NoConvierte;
        FieldType tipo = FieldType::Unknown;
        QString campo;    // the field's name
        QString etiqueta; // its display label, when a dataset's field refused it
        QString valor;    // the value as text
        QString minimo, maximo; // the range, for FueraDeRango
    };

    explicit DataSetError(const QString &message);
    DataSetError(const QString &message, ValorRechazado valor);

    // The error that an error handler's Abort answer raises: the operation
    // ends without a message of its own.
    static DataSetError aborted();
    bool isAbort() const { return m_abort; }
    // The refused value, for an error of a value that does not fit its field.
    const std::optional<ValorRechazado> &valorRechazado() const { return m_valor; }
    void setEtiquetaCampo(const QString &etiqueta);

private:
    DataSetError(const QString &message, bool abort);

    bool m_abort = false;
    std::optional<ValorRechazado> m_valor;
};

} // namespace ds
