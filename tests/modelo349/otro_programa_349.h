#pragma once

// A second program on the company of a Modelo 349 test: its own connection
// and data module, as the same user, to act as another user at the same
// time as the test's own program.
#include "empresa_modelo349.h"

#include "app/ModuloDatos.h"
#include "components/qvIBDataSet.h"
#include "platform/dataset/Field.h"
#include "platform/ui/EventGuard.h"

#include <gtest/gtest.h>

namespace empresa349 {

struct OtroPrograma {
    explicit OtroPrograma(const EmpresaModelo349 &empresa) : empresa(empresa)
    {
        empresa.db.open(sesion.BaseDatos);
        datos.setSesion(sesion);
        datos.setUsuarioActivo(7);
    }

    // The program stores a change of the first operator line of the return
    // of key IdModelo (its account name), as a window's post does: true,
    // and the change is stored, unless anything was said of it (another
    // user holding the return, for one).
    bool GuardaLinea(int IdModelo, const QString &Cuenta)
    {
        const size_t avisos = empresa.dialogos.shown().size();
        TqvIBDataSet &t = datos.tModelo349;
        t.close();
        t.open();
        if (!t.locate(QStringLiteral("IDMODELO_349"), IdModelo)) {
            ADD_FAILURE() << "no return " << IdModelo;
            return false;
        }
        datos.AbrirLineasModelo349();
        TqvIBDataSet &l = datos.tOpeIntracomunitarias349;
        if (l.isEmpty()) {
            ADD_FAILURE() << "no line in return " << IdModelo;
            return false;
        }
        const int linea = l.fieldByName(QStringLiteral("IDOPE_INTRACOMUNITARIAS_MOD_349")).asInteger();
        ui::guardEvent([&] {
            l.edit();
            l.fieldByName(QStringLiteral("NOMBRECUENTA")).setAsString(Cuenta);
            l.post();
        });
        for (size_t i = avisos; i < empresa.dialogos.shown().size(); ++i)
            ADD_FAILURE() << (empresa.dialogos.shown()[i].text + empresa.dialogos.shown()[i].details).toStdString();
        if (l.state() != ds::DataSetState::Browse)
            l.cancel();
        return empresa.dialogos.shown().size() == avisos
               && empresa
                          .filas(QStringLiteral("SELECT NOMBRECUENTA FROM OPE_INTRACOMUNITARIAS_MOD_349 "
                                                "WHERE IDOPE_INTRACOMUNITARIAS_MOD_349 = %1")
                                     .arg(linea))
                          .value(0)
                          .value(0)
                          .toString()
                      == Cuenta;
    }

    const EmpresaModelo349 &empresa;
    TDatosSesion sesion;
    TDatos datos;
};

} // namespace empresa349
