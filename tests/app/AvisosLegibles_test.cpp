// The rule every notice of the test suite is read by (the test main checks
// each test's notices with it): what the user cannot act on is found, what
// names what the user sees passes.
#include "support/AvisosMostrados.h"

#include <gtest/gtest.h>

TEST(AvisosLegibles, InternalNamesAndEnglishLinesAreFoundWhatTheUserSeesPasses)
{
    struct Caso {
        const char *texto;
        const char *ajeno; // what is found, or empty
    };
    const Caso casos[] = {
        {"tFormularios: El campo 'NOMBRE' debe tener un valor", "tFormularios:"},
        {"El campo 'NOMBRE' debe tener un valor", "'NOMBRE'"},
        {"Aviso\r\n'20a6' is not a valid integer value for field 'EJERCICIO_349'", "'EJERCICIO_349'"},
        {"La casilla 1_DEVOLUCIONMENSUAL de la página 1", "1_DEVOLUCIONMENSUAL"},
        {"Aviso\r\nRecord not found", "Record not found"},
        {"Aviso\r\nviolation of PRIMARY or UNIQUE KEY constraint", "violation of"},
        {"Aviso\r\nEl registro se ha leído de nuevo.\r\n\r\ndeadlock\nupdate conflicts with concurrent update",
         "deadlock"},
        {"Operation aborted", "Operation aborted"},
        // By design: the engine's text last, after the program's explanation.
        {"Aviso\r\nSe ha perdido la conexión con la base de datos.\r\nNo se ha guardado nada.\r\n\r\n"
         "Unable to complete network request to host",
         ""},
        {"Coincidencia en el uso del registro.\rOtro usuario lo tiene en uso.\r-----\r"
         "Error InterBase: (deadlock update conflicts with concurrent update)",
         ""},
        {"Aviso\r\nLa base de datos no ha admitido la operación: no se ha guardado nada.\r\n\r\n"
         "arithmetic exception, numeric overflow, or string truncation",
         ""},
        // ...and only there.
        {"Aviso\r\nNo se ha guardado.\r\n\r\nUnable to complete network request to host", "Unable to complete"},
        {"La casilla 84 \"Importe\" de la página 6 no admite el carácter \"€\".", ""},
        {"Se ha generado el fichero /home/u/AEAT/MOD390_B12345678_2012.xml", ""},
        {"El valor de \"Ejercicio\" no es un número entero.", ""},
        {"Plantilla no válida (línea 5): el conjunto de datos \"tEmpresas\" no tiene el campo \"CLAVE_EMP\"", ""},
        {"Validada por la AEAT con el NIF B12345678 y el CNAE 4711", ""},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(avisos_mostrados::ajeno(QString::fromUtf8(c.texto)), QString::fromUtf8(c.ajeno)) << c.texto;
}
