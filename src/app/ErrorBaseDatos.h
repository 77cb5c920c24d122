#pragma once

#include <exception>

#include <QString>
class QWidget;

namespace fb {
class Error;
}

// An error of a database operation caught by a handler: the program's
// notices (a record held by another user first explains itself), then a
// silent abort ends the operation.
[[noreturn]] void ErrorBaseDatos(const fb::Error &E);
// Any other error: the notice by kind of error, then a silent abort. A
// silent abort passed in shows nothing and goes on as itself.
[[noreturn]] void ErrorNoBaseDatos(const std::exception &E);
// A lost connection is told once per user action (ui::currentAction): what
// else fails in that action because of it (the closing steps that follow)
// is no news. True when E is a lost connection:
// told now, "Aviso", Explicacion (by default that nothing was stored and
// what was typed stays on screen) and the engine's text last, or already
// told in this action. False for any other error, which is left untold.
bool AvisoConexionPerdida(const std::exception &E, const QString &Explicacion = {});
// Whether a lost connection has been told since the program started.
bool ConexionPerdidaAvisada();
// The explanation of a lost connection met by a window that closes.
QString ExplicacionCierreSinConexion();
// The notice of a record another user holds: "Aviso" with
// the explanation that it is no error and to try again, then Detalle.
void AvisoCoincidenciaRegistro(const QString &Detalle);
// A Modelo 349 return refused because another return of its year holds its
// period (the key of one return per year and period), told by the engine's
// codes and the key's name it gave with them.
bool PeriodoModelo349Ocupado(const fb::Error &E);
// The notice of a record another user changed or deleted after the window
// read it: "Aviso" and Detalle, which says what happened.
void AvisoRegistroCambiado(const QString &Detalle);
// A window that failed while being created: frees it (when there is one) and
// shows "Error General" with the exception's text. The caller goes on.
void ErrorNoBaseDatos(const std::exception &E, QWidget *Form);
