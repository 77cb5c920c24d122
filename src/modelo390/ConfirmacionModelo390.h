#pragma once

#include "modelo390/engine/DatosFicheroModelo390.h"
#include "modelo390/engine/ErrorModelo390.h"
#include "platform/system/FicheroAgencia.h"

#include <functional>
#include <optional>

class TDatosModelo390;

namespace fb {
class Database;
class Transaction;
}

// Holds the company's Modelo 390 returns, of every layout, for the work of
// the transaction until its commit or rollback: one confirmation at a time
// across programs. The transaction does not wait: while another program
// holds them, fb::Error with the engine's lock conflict.
void ReservarDeclaracionModelo390(fb::Database &BaseDatos, fb::Transaction &Transaccion);

// Prepares a filing file from the stored page rows.
using EscritorFicheroModelo390 = std::function<FicheroAgencia(const DatosFicheroModelo390 &)>;

// Stores the return on screen, pages 1, 2, 3, 4, 6 and 7, in one transaction
// of the pages' connection: each page's row as the window holds it (new,
// edited or as read) replaces the table's stored row, so the stored return
// is the window's whole. With an Escritor, the filing file is prepared from
// the rows as stored inside the same transaction, and takes its name only
// after the commit. Everything or nothing: on any failure the transaction is
// rolled back, the pages keep their typed values and their state, no file is
// written, and the error goes on. On success the pages show the stored rows.
// ErrorModelo390 when there is no return (page 1 holds no row).
// With Leida, the rows the window read when it opened the return or stored
// it last: when the tables no longer hold them (another user has stored a
// return since), nothing is stored or written and DeclaracionCambiada goes
// on; on success Leida becomes the rows stored.
// The path of the file written, when there was an Escritor.
std::optional<QString> ConfirmarPaginasModelo390(TDatosModelo390 &Datos, const EscritorFicheroModelo390 &Escritor,
                                                 DatosFicheroModelo390 *Leida = nullptr);

// The page rows as the tables hold them now, read through the pages'
// connection and transaction.
DatosFicheroModelo390 LeerDeclaracionGuardada(TDatosModelo390 &Datos);

// Another user stored a return after the window read the one it shows.
// Guardada: what the tables hold now.
class DeclaracionCambiada : public ErrorModelo390 {
public:
    explicit DeclaracionCambiada(DatosFicheroModelo390 Guardada)
        : ErrorModelo390("Otro usuario ha guardado la declaración después de que esta ventana la leyera"),
          m_guardada(std::move(Guardada))
    {
    }
    const DatosFicheroModelo390 &Guardada() const { return m_guardada; }

private:
    DatosFicheroModelo390 m_guardada;
};

// Tells the user, with the program's record-in-use notice, that another
// user has stored the return since the window read it: nothing was stored
// or written, what was typed stays, and confirming again replaces it.
void AvisoDeclaracionCambiada();

// The notice of a confirmation that a program ended before it stored
// anything: the stored return and its filing file (Ruta, the agency's) are
// as they were before it.
QString TextoConfirmacionSinGuardar(const QString &Ruta);
