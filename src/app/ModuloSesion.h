#pragma once

#include "platform/firebird/Database.h"
#include "platform/firebird/Transaction.h"

// The program's connections and their transactions. Every dataset works on
// BaseDatos and IBTransaccion; the start-up sets their parameters and opens
// them. No password is built in: the start-up gives every one.
class TDatosSesion {
public:
    TDatosSesion();
    // Commits what is pending and closes the connections; a commit that
    // fails is shown and the connection closed all the same.
    ~TDatosSesion();
    TDatosSesion(const TDatosSesion &) = delete;
    TDatosSesion &operator=(const TDatosSesion &) = delete;

    // The versioned schema upgrade of the database BaseDatos is open on.
    void ActualizarBD();

    fb::Database BaseDatos;
    fb::Transaction IBTransaccion;
    fb::Database BaseDatos1;
    fb::Transaction IBTransaccion1;
    fb::Database IBDBAdministrador;
    fb::Transaction IBTAdministrador;

private:
    static void closeConnection(fb::Database &database, fb::Transaction &transaction);
};

extern TDatosSesion *DatosSesion;
