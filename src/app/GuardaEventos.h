#pragma once

// Makes the event guard report what escapes a handler as the program does:
// database errors through ErrorBaseDatos, any other error through
// ErrorNoBaseDatos; the silent abort that ends both is discarded by the
// guard. The shell calls it once at start-up.
void InstalarGuardaEventos();
