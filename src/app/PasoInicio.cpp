/*
 * Runs one start-up step and rethrows any standard or database failure with the step's name and a
 * line break in front of its text; other standard errors become std::runtime_error.
 */
#include "app/PasoInicio.h"

#include "platform/firebird/Error.h"
#include "platform/ui/SilentAbort.h"

#include <stdexcept>

void PasoInicio(const QString &Paso, const std::function<void()> &Accion)
{
    const QString cabecera = Paso + QStringLiteral(":\r\n");
    try {
        Accion();
    } catch (const ui::SilentAbort &) {
        // Silent aborts pass through with nothing added.
        throw;
    } catch (const fb::Error &e) {
        throw e.withMessage(cabecera + e.engineMessage());
    } catch (const std::exception &e) {
        throw std::runtime_error((cabecera + QString::fromUtf8(e.what())).toStdString());
    }
}
