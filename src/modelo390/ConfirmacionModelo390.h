#pragma once

#include "platform/system/FicheroAgencia.h"

#include <functional>
#include <optional>

class DatosFicheroModelo390;
class TDatosModelo390;

// Prepares a filing file from the stored page rows.
using EscritorFicheroModelo390 = std::function<FicheroAgencia(const DatosFicheroModelo390 &)>;

// Stores the return on screen, pages 1, 2, 3, 4, 6 and 7, in one transaction
// of the pages' connection: a page holding a new return (being inserted)
// replaces the table's stored row, a page being edited updates it, a page
// browsing is left alone. With an Escritor, the filing file is prepared from
// the rows as stored inside the same transaction, and takes its name only
// after the commit. Everything or nothing: on any failure the transaction is
// rolled back, the pages keep their typed values and their state, no file is
// written, and the error goes on. On success the pages show the stored rows.
// ErrorModelo390 when there is no return (page 1 holds no row).
// The path of the file written, when there was an Escritor.
std::optional<QString> ConfirmarPaginasModelo390(TDatosModelo390 &Datos, const EscritorFicheroModelo390 &Escritor);
