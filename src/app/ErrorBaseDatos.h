#pragma once

#include <exception>

class QWidget;

// A window that failed while being created: frees it (when there is one) and
// shows "Error General" with the exception's text. The caller goes on.
void ErrorNoBaseDatos(const std::exception &E, QWidget *Form);
