/*
 * Definitions of the shared start-up globals: empty or null until set.
 */
#include "app/Principal.h"

QString ParBaseDatos;
int ParIdUsuario = 0;
QString Ejercicio_0;
QString Password_SYSDBA;
QString ParBaseDatosN1;
QMainWindow *FormPrincipal = nullptr;
