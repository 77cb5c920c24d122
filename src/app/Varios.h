#pragma once

// Globals of the shared routines set at start-up.
extern int UsuarioActivo; // the current user's id (argument 2)
extern int Decimales;     // decimals of every amount of the company
