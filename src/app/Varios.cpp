#include "app/Varios.h"

int UsuarioActivo = 0;
int Decimales = 2;
