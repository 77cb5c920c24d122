#pragma once

#include <QString>

class QMainWindow;

// What the start-up reads from the suite's command line, for the rest of the
// program. Set once by the main window's start-up sequence.
extern QString ParBaseDatos;      // argument 1: the company database
extern int ParIdUsuario;          // argument 2: the current user's id
extern QString Ejercicio_0;       // argument 6: the fiscal year, as text
extern QString Password_SYSDBA;   // argument 8: the administrator's password
extern QString ParBaseDatosN1;    // argument 9: a second database, or "X"

// The main window; closing it ends the program.
extern QMainWindow *FormPrincipal;
