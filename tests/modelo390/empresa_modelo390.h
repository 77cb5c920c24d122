#pragma once

// A generated company whose database the program's upgrade has brought to
// the current Modelo 390 tables, with the session, company record and page
// datasets the return window works on, connected as an ordinary user.
#include "app/ModuloDatosModelo390.h"
#include "app/ModuloSesion.h"
#include "app/Principal.h"
#include "app/Varios.h"
#include "components/qvIBQuery.h"
#include "modelo390/engine/CatalogoModelo390.h"
#include "modelo390/engine/ValoresCasillas.h"
#include "platform/dataset/Field.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"
#include "platform/system/Places.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDatabase.h"

#include <QTemporaryDir>

#include <initializer_list>
#include <memory>

namespace empresa390 {

// The upgrade without its template import.
class SesionSinPlantillas : public TDatosSesion {
public:
    void Actualizar_FL(const QString &) override {}
};

class EmpresaModelo390 {
public:
    // The upgraded company is a copy of one made once per options.
    explicit EmpresaModelo390(const fixtures::DemoCompanyOptions &opciones)
        : db(opciones, QStringLiteral("upgraded"), [this](const TempDatabase &nueva) { actualizar(nueva); })
    {
        places::setProgramFolder(carpeta.path());
        db.open(sesion.BaseDatos);
        empresa.setSql(QStringLiteral("SELECT * FROM EMPRESAS "));
        empresa.setDatabase(&sesion.BaseDatos);
        empresa.setTransaction(&sesion.IBTransaccion);
        empresa.open();
        datos.setSesionModelo390(sesion, &empresa);
        Decimales = empresa.fieldByName(QStringLiteral("NUMDECIMALES_EMP")).asInteger();
        Ejercicio_0 = QString::number(opciones.fiscalYear);
        UsuarioActivo = 7;
    }

    ~EmpresaModelo390() { places::setProgramFolder(QString()); }

    // A statement of the test's own, committed, on a connection of its own.
    void ejecutar(const QString &sql) const { db.run(sql + QLatin1Char(';'), TempDatabase::adminName()); }

    QList<fb::Row> filas(const QString &sql) const { return db.rows(sql); }

    // The program's upgrade of a new company, as its administrator.
    void actualizar(const TempDatabase &nueva)
    {
        places::setProgramFolder(carpeta.path());
        SesionSinPlantillas administrador;
        nueva.open(administrador.BaseDatos, TempDatabase::adminName());
        administrador.ActualizarBD();
    }

    QTemporaryDir carpeta;
    ScriptedDialogs dialogos;
    TempDatabase db;
    TDatosSesion sesion;
    TqvIBQuery empresa;
    TDatosModelo390 datos;
};

// The boxes of those pages as the window's datasets hold them; a page
// without a row gives none.
inline ValoresCasillas valoresPaginas(TDatosModelo390 &datos, std::initializer_list<int> paginas)
{
    ValoresCasillas valores;
    for (int p : paginas) {
        TqvIBDataSet &pagina = datos.PaginaModelo390(p);
        if (!pagina.active() || pagina.isEmpty())
            continue;
        QVariantMap columnas;
        for (ds::Field *f : pagina.fields())
            columnas.insert(f->fieldName(), f->value());
        valores.leerColumnas(CatalogoModelo390(), p, columnas);
    }
    return valores;
}

} // namespace empresa390
