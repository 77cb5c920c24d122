#include "app/ModuloSesion.h"

#include "platform/firebird/Error.h"
#include "platform/ui/MessageBox.h"

TDatosSesion *DatosSesion = nullptr;

namespace {

// Read committed, record versions, no wait: a write over a row that another
// user holds fails at once.
const QStringList sessionTransaction = {QStringLiteral("read_committed"), QStringLiteral("rec_version"),
                                        QStringLiteral("nowait")};

} // namespace

TDatosSesion::TDatosSesion()
    : IBTransaccion(&BaseDatos), IBTransaccion1(&BaseDatos1), IBTAdministrador(&IBDBAdministrador)
{
    IBTransaccion.params() = sessionTransaction;
    IBTransaccion1.params() = sessionTransaction;
    IBTAdministrador.params() = sessionTransaction;
}

TDatosSesion::~TDatosSesion()
{
    closeConnection(BaseDatos, IBTransaccion);
    closeConnection(IBDBAdministrador, IBTAdministrador);
    closeConnection(BaseDatos1, IBTransaccion1);
}

void TDatosSesion::closeConnection(fb::Database &database, fb::Transaction &transaction)
{
    if (transaction.active() && database.connected()) {
        try {
            transaction.commit();
        } catch (const fb::Error &e) {
            ui::showMessage(QString::fromStdString(e.what()));
        }
    }
    database.close();
}

void TDatosSesion::ActualizarBD()
{
    // The schema of the company database is what the program finds: its own
    // tables are not created yet.
}
