/*
 * Installs a reporter that rethrows each captured exception in order to route it by its type.
 */
#include "app/GuardaEventos.h"

#include "app/ErrorBaseDatos.h"
#include "platform/firebird/Error.h"
#include "platform/ui/EventGuard.h"

#include <stdexcept>

void InstalarGuardaEventos()
{
    ui::setExceptionReporter([](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const fb::Error &e) {
            ErrorBaseDatos(e);
        } catch (const std::exception &e) {
            ErrorNoBaseDatos(e);
        } catch (...) {
            // A thrown value that is not a std::exception is still reported, under a fixed
            // message.
            ErrorNoBaseDatos(std::runtime_error("Error desconocido"));
        }
    });
}
