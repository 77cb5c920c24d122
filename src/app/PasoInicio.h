#pragma once

#include <QString>

#include <functional>

// Runs one step of the start-up. An error it raises goes on with the step
// named in front of its text, so that the notice says which connection or
// step failed; a database error stays one (the reporter tells a record held
// by another user by it).
void PasoInicio(const QString &Paso, const std::function<void()> &Accion);
