#pragma once

#include "platform/firebird/Error.h"

#include <stdexcept>
#include <utility>

// Runs trabajo and gives back what it gives. A database error it lets out is
// unexpected in a test: it goes on as std::runtime_error carrying the
// layer's operation, message and SQL (fb::Error's what() is the engine's
// text alone), so the test's failure prints all three.
template <typename Trabajo>
decltype(auto) SinErrorBaseDatos(Trabajo &&trabajo)
{
    try {
        return std::forward<Trabajo>(trabajo)();
    } catch (const fb::Error &e) {
        throw std::runtime_error(e.details().toStdString());
    }
}
