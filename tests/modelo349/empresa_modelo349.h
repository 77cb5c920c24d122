#pragma once

// A small company of the suite with a hand-made VAT book of intra-community
// invoices, brought by the program's upgrade to the Modelo 349 tables, with
// the session and the data module the return works on, connected as an
// ordinary user.
#include "app/ModuloDatos.h"
#include "app/ModuloSesion.h"
#include "app/Principal.h"
#include "app/Varios.h"
#include "components/qvDBEdit.h"
#include "components/qvDBGrid.h"
#include "platform/dataset/Field.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"
#include "platform/system/Places.h"
#include "support/Invariantes349.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDatabase.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace empresa349 {

// One invoice of the VAT book with one base line.
struct Factura {
    int id;
    const char *lado;       // "S" received, "R" issued
    QDate fecha;
    const char *operador;   // NUM_IDENT_PAIS_RESI_LIVA
    double base;
    double iva;
    const char *bienServicio; // "B" goods, else a service ("" NULL)
    int clase = 5;
    int tipoX = 0;
    int deducible = 1;
    int devolucion = 0;     // ID_MODELO349_LIVA already set (another return)
};

struct Operador {
    const char *nif;
    const char *pais;
    const char *nombre;
    int cuenta; // auxiliary account of DATOSAUXILIARES
};

inline const std::vector<Operador> &Operadores()
{
    static const std::vector<Operador> o = {
        {"FR11111111111", "FR", "ALPHA SARL", 11},
        {"DE222222222", "DE", "BETA GMBH", 12},
        {"IT33333333333", "IT", "GAMMA SRL", 13},
        {"PT444444444", "PT", "DELTA LDA", 14},
    };
    return o;
}

inline const Operador &operador(const QString &nif)
{
    for (const Operador &o : Operadores())
        if (QString::fromLatin1(o.nif) == nif)
            return o;
    return Operadores().front();
}

// The upgrade without its template import.
class SesionSinPlantillas : public TDatosSesion {
public:
    void Actualizar_FL(const QString &) override {}
};

struct OpcionesEmpresa {
    int ejercicio = 2016;
    QString modelo300 = QStringLiteral("T");
    int sii = 0;
    QString telefono = QStringLiteral("609 12 34 56");
    int claveSN = 0;
    QString clave;
    // Rows of the test's own, stored by the administrator after the book as
    // part of the company made once and copied (one statement each, without
    // its ";"): a copy holds them where storing them in each test would
    // start and stop the database for each.
    QStringList filas;
};

// Options of the default company and these rows of the test's own.
template <typename Filas>
OpcionesEmpresa conFilas(const Filas &filas, OpcionesEmpresa opciones = {})
{
    for (const char *fila : filas)
        opciones.filas << QString::fromUtf8(fila);
    return opciones;
}

class EmpresaModelo349 {
public:
    // Made once for each book and options and copied for every company
    // asked for with them: the upgrade takes seconds, a copy milliseconds.
    EmpresaModelo349(const std::vector<Factura> &facturas, const OpcionesEmpresa &opciones = {})
        : facturas(facturas), opciones(opciones),
          db(preparacion(guionEmpresa(opciones), guionLibro(facturas, opciones)),
             [this](const TempDatabase &nueva) { preparar(nueva); })
    {
        places::setProgramFolder(carpeta.path());
        conectar();
        invariantes.Inicio(consulta());
    }

    // A generated company of the demo options, upgraded the same way: a copy
    // of one made once per options.
    explicit EmpresaModelo349(const fixtures::DemoCompanyOptions &demo)
        : db(demo, QStringLiteral("upgraded"), [this](const TempDatabase &nueva) { actualizar(nueva); })
    {
        places::setProgramFolder(carpeta.path());
        opciones.ejercicio = demo.fiscalYear;
        conectar();
        invariantes.Inicio(consulta());
    }

    // Whatever the test did, its company's returns stay whole: checked as
    // another connection reads them once the test's windows are gone.
    ~EmpresaModelo349()
    {
        try {
            invariantes.Comprobar(consulta());
        } catch (const std::exception &e) {
            ADD_FAILURE() << "Invariantes349: " << e.what();
        }
        places::setProgramFolder(QString());
    }

    // A statement of the test's own, committed, on a connection of its own.
    // It makes the company the test starts from: what it breaks is not the
    // program's doing.
    void ejecutar(const QString &sql) const
    {
        db.run(sql + QLatin1Char(';'), TempDatabase::adminName());
        invariantes.Inicio(consulta());
    }

    // One connection for all the selects of a check.
    Invariantes349::Filas consulta() const { return db.reader(); }

    QList<fb::Row> filas(const QString &sql) const { return db.rows(sql); }

    // The invoices linked to a return, by key.
    QList<int> enlazadas(int idModelo) const
    {
        QList<int> ids;
        for (const fb::Row &f : filas(QStringLiteral("SELECT IDLIBROIVA_LIVA FROM LIBROIVA WHERE ID_MODELO349_LIVA = %1 "
                                                     "ORDER BY IDLIBROIVA_LIVA")
                                          .arg(idModelo)))
            ids << f.at(0).toInt();
        return ids;
    }

    // The company's record and its operators' accounts.
    static QString guionEmpresa(const OpcionesEmpresa &opciones)
    {
        QString script = QStringLiteral(
                             "INSERT INTO EMPRESAS (NOMBRE_EMP, EJERCICIO_EMP, NOMBREFISCAL_EMP, DNI_EMP, "
                             "MODELO300_EMP, NUMDECIMALES_EMP, ACOGIDA_AL_SII_EMP, TIPOEMPRESA_EMP, "
                             "REPRESENTANTE_NOMBREFISCAL_EMP, REPRESENTANTE_NIF_EMP, REPRESENTANTE_TELEFONO1_EMP, "
                             "CLAVESN_EMP, CLAVEACCESO_EMP) VALUES ('EMPRESA', '%1', 'EMPRESA DE PRUEBAS SL', "
                             "'B22222222', '%2', 2, %3, 'J', 'PEREZ LOPEZ JUAN', '12345678Z', '%4', %5, '%6');\n")
                             .arg(opciones.ejercicio)
                             .arg(opciones.modelo300)
                             .arg(opciones.sii)
                             .arg(opciones.telefono)
                             .arg(opciones.claveSN)
                             .arg(opciones.clave);
        for (const Operador &o : Operadores())
            script += QStringLiteral("INSERT INTO CUENTASAUXILIARES (IDCUENTASAUXILIARES_CTA, CODIGO_CTA, NOMBRE_CTA) "
                                     "VALUES (%1, '4000%1', '%2');\n")
                          .arg(o.cuenta)
                          .arg(QLatin1String(o.nombre));
        for (const Operador &o : Operadores())
            script += QStringLiteral("INSERT INTO DATOSAUXILIARES (IDDATOSAUXILIARES_DAT, ID_CUENTASAUXILIARES_DAT, "
                                     "NOMBREFISCAL_DAT, CODIGOPAIS_DAT, NUM_IDENT_PAIS_RESI_DAT) "
                                     "VALUES (%1, %1, '%2', '%3', '%4');\n")
                          .arg(o.cuenta)
                          .arg(QLatin1String(o.nombre), QLatin1String(o.pais), QLatin1String(o.nif));
        return script;
    }

    // A return of the year before that already holds some invoices, and the
    // VAT book.
    static QString guionLibro(const std::vector<Factura> &facturas, const OpcionesEmpresa &opciones)
    {
        QString script = QStringLiteral("INSERT INTO MODELO_349 (IDMODELO_349, EJERCICIO_349, ESTADO_349, NIF_349, "
                                        "PERIODO_349, FECHAPRESENTACION_349, FECHAALTA_349, USUARIOALTA_349) "
                                        "VALUES (900, %1, 'C', 'B22222222', '4T', '2000-01-01', '2000-01-01', 1);\n")
                             .arg(opciones.ejercicio - 1);
        for (const Factura &f : facturas) {
            const Operador &o = operador(QString::fromLatin1(f.operador));
            script += QStringLiteral("INSERT INTO LIBROIVA (IDLIBROIVA_LIVA, SOPOR_REPER_LIVA, TIPOX_LIVA, "
                                     "FECHAFACTURA_LIVA, PERIODOLIQUIDACION_LIVA, ID_CUENTAAUXILIAR_LIVA, "
                                     "NOMBRECUENTA_LIVA, NOMBRE_LIVA, CODIGOPAIS_LIVA, NUM_IDENT_PAIS_RESI_LIVA, "
                                     "PRESENTADAEN_SII_LIVA, ID_MODELO349_LIVA) VALUES (%1, '%2', %3, '%4', %5, %6, "
                                     "'CUENTA %7', '%7', '%8', '%9', 1, %10);\n")
                          .arg(f.id)
                          .arg(QLatin1String(f.lado))
                          .arg(f.tipoX)
                          .arg(f.fecha.toString(Qt::ISODate))
                          .arg((f.fecha.month() + 2) / 3)
                          .arg(o.cuenta)
                          .arg(QLatin1String(o.nombre), QLatin1String(o.pais), QLatin1String(o.nif))
                          .arg(f.devolucion ? QString::number(f.devolucion) : QStringLiteral("NULL"));
            script += QStringLiteral("INSERT INTO BASESLIBROIVA (IDBASESLIBROIVA_BIVA, ID_LIBROIVA_BIVA, "
                                     "BASEIMPONIBLE_BIVA, IMPORTEIVA_BIVA, CLASEIVA_BIVA, DEDUCIBLESN_BIVA, "
                                     "BIEN_O_SERVICIO_BIVA) VALUES (%1, %1, %2, %3, %4, %5, %6);\n")
                          .arg(f.id)
                          .arg(f.base, 0, 'f', 2)
                          .arg(f.iva, 0, 'f', 2)
                          .arg(f.clase)
                          .arg(f.deducible)
                          .arg(*f.bienServicio ? QStringLiteral("'%1'").arg(QLatin1String(f.bienServicio))
                                               : QStringLiteral("NULL"));
        }
        for (const QString &fila : opciones.filas)
            script += fila + QStringLiteral(";\n");
        return script;
    }

    // The template's name: the two scripts name everything it holds.
    static QString preparacion(const QString &empresa, const QString &libro)
    {
        const QByteArray huella = QCryptographicHash::hash((empresa + libro).toUtf8(), QCryptographicHash::Sha1);
        return QStringLiteral("empresa349-") + QString::fromLatin1(huella.toHex().left(16));
    }

    // The company's rows, the program's upgrade, then the book.
    void preparar(const TempDatabase &nueva)
    {
        nueva.run(guionEmpresa(opciones), TempDatabase::adminName());
        actualizar(nueva);
        nueva.run(guionLibro(facturas, opciones), TempDatabase::adminName());
    }

    // The program's upgrade, as the administrator.
    void actualizar(const TempDatabase &base)
    {
        places::setProgramFolder(carpeta.path());
        SesionSinPlantillas administrador;
        base.open(administrador.BaseDatos, TempDatabase::adminName());
        administrador.ActualizarBD();
    }

    // The program's connection, as an ordinary user.
    void conectar()
    {
        db.open(sesion.BaseDatos);
        datos.setSesion(sesion);
        Decimales = datos.AbrirEmpresa();
        Ejercicio_0 = QString::number(opciones.ejercicio);
        ParIdUsuario = 7;
        UsuarioActivo = 7;
    }

    std::vector<Factura> facturas;
    OpcionesEmpresa opciones;
    QTemporaryDir carpeta;
    ScriptedDialogs dialogos;
    TempDatabase db;
    TDatosSesion sesion;
    TDatos datos;
    mutable Invariantes349 invariantes;
};

// The column of a line grid that shows Campo; a failure told, and 0, when
// none does.
inline int columna(const TqvDBGrid &Rejilla, const QString &Campo)
{
    const QStringList columnas = Rejilla.Selected();
    for (int i = 0; i < columnas.size(); ++i)
        if (columnas[i].section(QLatin1Char('\t'), 0, 0) == Campo)
            return i;
    ADD_FAILURE() << Campo.toStdString();
    return 0;
}

// A cell of a line grid typed into as the user does: made current, its
// first character typed on the grid opens its editor and the rest goes
// there; the focus stays in the editor. The editor, or none (a failure
// told) when no editor opened.
inline TqvDBEdit *teclearCelda(TqvDBGrid &Rejilla, int Fila, int Columna, const QString &Texto)
{
    Rejilla.setFocus();
    Rejilla.setCurrentIndex(Rejilla.model()->index(Fila, Columna));
    QTest::keyClicks(&Rejilla, Texto.left(1));
    auto *editor = qobject_cast<TqvDBEdit *>(QApplication::focusWidget());
    EXPECT_NE(editor, nullptr);
    if (!editor)
        return nullptr;
    QTest::keyClicks(editor, Texto.mid(1));
    EXPECT_TRUE(editor->hasFocus());
    return editor;
}

} // namespace empresa349
