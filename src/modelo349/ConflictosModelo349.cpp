#include "modelo349/ConflictosModelo349.h"

#include "app/ErrorBaseDatos.h"
#include "app/ModuloDatosModelo349.h"
#include "modelo349/PeriodosModelo349.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Tecleo.h"
#include "platform/firebird/Error.h"

#include <QTimer>

namespace {

// The refusal of a write into a return that is gone, worded for the user.
class DeclaracionBorrada : public ds::DataSetError, public ds::Rechazo {
public:
    DeclaracionBorrada() : ds::DataSetError(TextoDeclaracionBorrada349()) {}
};

const fb::Error *errorBaseDatos(const std::exception &E)
{
    return dynamic_cast<const fb::Error *>(&E);
}

} // namespace

QString TextoDeclaracionBorrada349()
{
    return QStringLiteral("Otro usuario ha borrado esta declaración después de que esta ventana la leyera: no se ha "
                          "guardado nada de lo tecleado en ella, y la ventana muestra ahora las declaraciones "
                          "guardadas.");
}

void InstalarAvisosConflicto349(TDatosModelo349 &Datos, QObject &Ventana, std::function<void()> Releer)
{
    Datos.tModelo349.onPostError = [](ds::DataSet &t, const std::exception &e, ds::DataAction &) {
        const fb::Error *error = errorBaseDatos(e);
        // A new return's period is the loading's own business.
        if (!error || t.state() != ds::DataSetState::Edit || !PeriodoModelo349Ocupado(*error))
            return;
        throw ds::ValorNoAdmitido(TextoPeriodoOcupado349(t.fieldByName(QStringLiteral("PERIODO_349")).asString(),
                                                         t.fieldByName(QStringLiteral("EJERCICIO_349")).asInteger()));
    };
    // A write into a return another user deleted, found before anything
    // is written: what was typed goes, told once, and the returns are read
    // again once the write has ended.
    Datos.AlFaltarDeclaracion = [&Ventana, Releer] {
        QTimer::singleShot(0, &Ventana, Releer);
        throw DeclaracionBorrada();
    };
    for (TqvIBDataSet *lineas : {&Datos.tOpeIntracomunitarias349, &Datos.tRectificacionesAnteriores349}) {
        lineas->onPostError = [&Ventana, Releer](ds::DataSet &l, const std::exception &e, ds::DataAction &) {
            const fb::Error *error = errorBaseDatos(e);
            if (!error || l.state() != ds::DataSetState::Insert
                || !error->engineCodes().contains(fb::codes::ForeignKeyViolation))
                return;
            // The line has no return to go to: what was typed in it goes,
            // and the returns are read again once this post has ended.
            l.cancel();
            QTimer::singleShot(0, &Ventana, Releer);
            throw DeclaracionBorrada();
        };
    }
}

void QuitarAvisosConflicto349(TDatosModelo349 &Datos)
{
    Datos.AlFaltarDeclaracion = nullptr;
    for (TqvIBDataSet *t : {&Datos.tModelo349, &Datos.tOpeIntracomunitarias349, &Datos.tRectificacionesAnteriores349})
        t->onPostError = nullptr;
}
