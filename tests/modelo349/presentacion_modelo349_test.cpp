// What "Presentación Telemática" files is the return as stored: the window
// leaves the record first (stores what was typed, or refuses and files
// nothing), then the export reads the return again, so that a change another
// user stored since the window read it is filed too. And a return another
// user confirmed after this window read it takes no change from it: every
// write checks the state as stored, before anything is stored.
#include "ventana_lineas_349.h"

#include "app/GuardaEventos.h"
#include "app/ModuloDatos.h"
#include "app/ModuloSesion.h"
#include "modelo349/CargaModelo349.h"
#include "modelo349/ConfirmarModelo349.h"
#include "modelo349/ExportacionModelo349.h"
#include "modelo349/FacturasLibroIva.h"
#include "modelo349/FicheroModelo349.h"
#include "platform/system/Places.h"
#include "platform/system/Windows1252.h"
#include "platform/ui/EventGuard.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace ventana349;

const QString textoConfirmada =
    QStringLiteral("La declaración está confirmada: desconfírmela antes de modificarla o de borrar sus líneas.");

// Another program on the same company: its own connection and data module,
// on the return of key IdModelo.
struct OtroPrograma {
    OtroPrograma(const EmpresaModelo349 &empresa, int IdModelo)
    {
        empresa.db.open(sesion.BaseDatos);
        datos.setSesion(sesion);
        datos.setUsuarioActivo(7);
        datos.tModelo349.open();
        EXPECT_TRUE(datos.tModelo349.locate(QStringLiteral("IDMODELO_349"), IdModelo));
        datos.AbrirLineasModelo349();
    }
    TDatosSesion sesion;
    TDatos datos;
};

QByteArray leer(const QString &Ruta)
{
    QFile f(Ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class PresentacionModelo349 : public VentanaLineas349 {
protected:
    PresentacionModelo349()
    {
        InstalarGuardaEventos();
        places::setAeatFolder(aeat.path());
    }
    ~PresentacionModelo349() override
    {
        places::setAeatFolder(QString());
        ui::setExceptionReporter({});
    }

    // The filing file of the return as a fresh connection reads it.
    QByteArray ficheroGuardado(int Id) const
    {
        OtroPrograma fresco(empresa, Id);
        const FicheroModelo349 f = GenerarFichero349(LeerDeclaracion349(fresco.datos), true, 2);
        QStringList incidencias = f.Incidencias;
        return windows1252::encode(TextoFichero349(f.Registros, incidencias)).value_or(QByteArray());
    }

    // "Presentación Telemática" clicked, and "&Aceptar" of its dialog when
    // it opens.
    void presentar()
    {
        empresa.dialogos.queueAction([](const ui::DialogRequest &r) {
            auto *dialogo = qobject_cast<TFormExportacionModelo349 *>(r.dialog);
            if (!dialogo)
                return 0; // another question: answered no, and seen in the kinds
            dialogo->show();
            QTest::mouseClick(dialogo->BitBtnAceptar, Qt::LeftButton);
            return 1;
        });
        clic(ventana->qvBotonImpresionOficial, ventana->qvBotonImpresionOficial->rect().center());
    }

    QString avisos() const
    {
        QStringList textos;
        for (const ui::DialogRequest &r : empresa.dialogos.shown())
            textos << r.kind + QStringLiteral(": ") + r.text + r.details;
        return textos.join(QLatin1Char('\n'));
    }

    QString estadoGuardado(int Id) const { return guardado(Id, "ESTADO_349").toString(); }

    QTemporaryDir aeat;
};

// One way the return changes before "Presentación Telemática": typed in
// this window, or stored by another connection after this window read it.
struct Cambio {
    const char *nombre;
    std::function<void()> hacer;
    bool archivado; // else refused: no file written, and a notice says why
};

// A return of the second quarter with its own file, filed before: its file
// must never change.
const char *const segundoTrimestre[] = {
    "INSERT INTO MODELO_349 (IDMODELO_349, EJERCICIO_349, ESTADO_349, NIF_349, NOMBRE_RAZONSOCIAL_349, PERIODO_349, "
    "FECHAPRESENTACION_349, FECHAALTA_349, USUARIOALTA_349, TELEFONO_CONTACTO_349, PERSONA_CONTACTO_349, "
    "NUM_TOTAL_OPER_INTRA_349, IMPORTE_OPER_INTRA_349) VALUES (700, 2016, 'B', 'B22222222', "
    "'EMPRESA DE PRUEBAS SL', '2T', '2016-07-10', '2016-07-10', 7, '609123456', 'PEREZ LOPEZ JUAN', 1, 5000)",
    "INSERT INTO OPE_INTRACOMUNITARIAS_MOD_349 (IDOPE_INTRACOMUNITARIAS_MOD_349, ID_MODELO_349, EJERCICIO_349, "
    "NIF_OPE_INTRACOMUNITARTIO_349, NOMBRE_RAZONSOC_OPE_INTRA_349, CLAVE_OPERACION_349, BASE_IMPONIBLE_349, "
    "CODIGO_PAIS_349, FECHAALTA_349, USUARIOALTA_349) VALUES (700, 700, 2016, 'DE222222222', 'BETA GMBH', 'A', "
    "5000, 'DE', '2016-07-10', 7)",
};

TEST_F(PresentacionModelo349, WhatIsFiledIsTheStoredReturnOrNothing)
{
    const int id = idModelo();
    ASSERT_EQ(guardado(id, "PERIODO_349").toString(), QStringLiteral("1T"));
    for (const char *sql : segundoTrimestre)
        empresa.ejecutar(QString::fromLatin1(sql));
    QString ruta2T;
    {
        OtroPrograma otro(empresa, 700);
        ruta2T = ExportarModelo349(otro.datos, true).Ruta;
    }
    const QByteArray fichero2T = leer(ruta2T);
    ASSERT_FALSE(fichero2T.isEmpty());
    const QString ruta = RutaFichero349(empresa.datos);
    ASSERT_NE(ruta, ruta2T);

    const Cambio cambios[] = {
        {"a name typed at the end of the declarant's",
         [this] {
             auto *nombre = ventana->findChild<TqvDBEdit *>(QStringLiteral("qvDBEditNombre"));
             nombre->setFocus();
             QTest::keyClick(nombre, Qt::Key_End);
             QTest::keyClicks(nombre, QStringLiteral(" EXP"));
         },
         true},
        {"the period of another return typed and left with Tab",
         [this] {
             auto *periodo = ventana->findChild<TqvDBEdit *>(QStringLiteral("qvDBEditPeriodo"));
             periodo->setFocus();
             periodo->selectAll();
             QTest::keyClicks(periodo, QStringLiteral("2T"));
             QTest::keyClick(periodo, Qt::Key_Tab);
         },
         false},
        {"a line deleted by another user after this window read the return",
         [this, id] {
             OtroPrograma otro(empresa, id);
             TqvIBDataSet &lineas = otro.datos.tOpeIntracomunitarias349;
             ASSERT_TRUE(lineas.locate(QStringLiteral("NIF_OPE_INTRACOMUNITARTIO_349"), QStringLiteral("FR11111111111")));
             lineas.remove();
             CargaModelo349 carga(otro.datos);
             carga.GuardarTotales(false, carga.ContarLineas(false));
         },
         true},
    };
    for (const Cambio &c : cambios) {
        SCOPED_TRACE(c.nombre);
        const QByteArray antes = leer(ruta);
        c.hacer();
        empresa.dialogos.clear();
        presentar();
        if (c.archivado) {
            EXPECT_TRUE(empresa.dialogos.kinds().contains(QStringLiteral("TFormExportacionModelo349"))) << avisos().toStdString();
            EXPECT_TRUE(avisos().contains(QStringLiteral("¡ Proceso de Exportación finalizado !"))) << avisos().toStdString();
            EXPECT_EQ(leer(ruta), ficheroGuardado(id));
        } else {
            // The leaving refused: no export at all, the notice says why,
            // and what was typed stays on screen.
            EXPECT_FALSE(empresa.dialogos.kinds().contains(QStringLiteral("TFormExportacionModelo349")))
                << avisos().toStdString();
            EXPECT_FALSE(avisos().contains(QStringLiteral("finalizado"))) << avisos().toStdString();
            EXPECT_FALSE(empresa.dialogos.shown().empty());
            EXPECT_EQ(leer(ruta), antes);
            EXPECT_NE(empresa.datos.tModelo349.state(), ds::DataSetState::Browse);
            // The navigator's cancel takes the typing back.
            QToolButton *cancelar = ventana->wwDBNavegador->boton(TDBNavegador::nbCancel);
            clic(cancelar, cancelar->rect().center());
            EXPECT_EQ(empresa.datos.tModelo349.state(), ds::DataSetState::Browse);
        }
        EXPECT_EQ(leer(ruta2T), fichero2T);
        EXPECT_EQ(QDir(aeat.path()).entryList(QDir::Files).size(), leer(ruta).isEmpty() ? 1 : 2);
    }
    const QByteArray archivado = leer(ruta);
    EXPECT_TRUE(archivado.contains("EMPRESA DE PRUEBAS SL EXP"));
    // The operator line deleted; the operator's rectification stays.
    EXPECT_EQ(archivado.count("FR11111111111"), 1);
    EXPECT_EQ(guardado(id, "PERIODO_349").toString(), QStringLiteral("1T"));
    EXPECT_EQ(guardado(id, "NOMBRE_RAZONSOCIAL_349").toString(), QStringLiteral("EMPRESA DE PRUEBAS SL EXP"));
}

// The return deleted by another user: nothing filed, and said so.
TEST_F(PresentacionModelo349, AReturnAnotherUserDeletedIsNotFiled)
{
    const int id = idModelo();
    empresa.ejecutar(QStringLiteral("DELETE FROM OPE_INTRACOMUNITARIAS_MOD_349 WHERE ID_MODELO_349 = %1").arg(id));
    empresa.ejecutar(QStringLiteral("DELETE FROM RECTIFICA_PERI_ANTE_MOD_349 WHERE ID_MODELO_349 = %1").arg(id));
    empresa.ejecutar(QStringLiteral("DELETE FROM MODELO_349 WHERE IDMODELO_349 = %1").arg(id));
    empresa.dialogos.clear();
    presentar();
    EXPECT_TRUE(avisos().contains(TextoDeclaracionBorradaSinGenerar349())) << avisos().toStdString();
    EXPECT_FALSE(avisos().contains(QStringLiteral("finalizado"))) << avisos().toStdString();
    EXPECT_EQ(QDir(aeat.path()).entryList(QDir::Files), QStringList{});
}

// --- A return another user confirmed after this window read it ---

// One write the window tries on it, with the user's keys and clicks.
struct Escritura {
    const char *nombre;
    std::function<void()> intentar;
    bool cabecera; // the header's own edit: its copy cannot be read again while edited
};

TEST_F(PresentacionModelo349, AReturnConfirmedElsewhereTakesNoChangeFromAWindowReadBefore)
{
    const int id = idModelo();
    const auto lineasGuardadas = [&] {
        return empresa
            .filas(QStringLiteral("SELECT IDOPE_INTRACOMUNITARIAS_MOD_349, BASE_IMPONIBLE_349, "
                                  "NOMBRE_RAZONSOC_OPE_INTRA_349 FROM OPE_INTRACOMUNITARIAS_MOD_349 WHERE ID_MODELO_349 = "
                                  "%1 UNION ALL SELECT IDRECTIFICA_PERI_ANTE_MOD_349, RECT_BASEIMPONIBLE_RECTIFIC_349, "
                                  "NOMBRE_RAZONSOC_OPE_INTRA_349 FROM RECTIFICA_PERI_ANTE_MOD_349 WHERE ID_MODELO_349 = %1")
                           .arg(id));
    };
    const auto cabeceraGuardada = [&] {
        return empresa.filas(QStringLiteral("SELECT * FROM MODELO_349 WHERE IDMODELO_349 = %1").arg(id));
    };
    const auto dejarLinea = [](TqvDBGrid *grid, TqvDBEdit *editor) {
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : grid, Qt::Key_Down);
    };
    const Escritura escrituras[] = {
        {"an operator line's base changed and left with Down",
         [&] {
             mostrarLineas(operaciones);
             TqvDBGrid *grid = ventana->qvDBGridResumen;
             dejarLinea(grid, empresa349::teclearCelda(*grid, 0, columna(grid, "BASE_IMPONIBLE_349"),
                                                      QStringLiteral("1111")));
         },
         false},
        {"an operator line deleted with F8",
         [this] {
             mostrarLineas(operaciones);
             ventana->qvDBGridResumen->setFocus();
             QTest::keyClick(ventana->qvDBGridResumen, Qt::Key_F8);
         },
         false},
        {"a rectification's name changed and left for the summary sheet",
         [this] {
             mostrarLineas(rectificaciones);
             TqvDBGrid *grid = ventana->qvDBGridRectificaciones;
             TqvDBEdit *editor = empresa349::teclearCelda(
                 *grid, 0, columna(grid, "NOMBRE_RAZONSOC_OPE_INTRA_349"), QStringLiteral("ALPHA FRANCE"));
             ASSERT_NE(editor, nullptr);
             QTest::keyClick(editor, Qt::Key_Tab);
             QTabBar *pestanas = ventana->PageControlModelo349->tabBar();
             clic(pestanas, pestanas->tabRect(0).center());
         },
         false},
        {"a rectification deleted with F8",
         [this] {
             mostrarLineas(rectificaciones);
             ventana->qvDBGridRectificaciones->setFocus();
             QTest::keyClick(ventana->qvDBGridRectificaciones, Qt::Key_F8);
         },
         false},
        {"the sheet's telephone typed, then the filing asked for",
         [this] {
             auto *telefono = ventana->findChild<TqvDBEdit *>(QStringLiteral("qvDBEditTelefono"));
             telefono->setFocus();
             // The box holds its nine digits: a tenth is not taken.
             telefono->selectAll();
             QTest::keyClicks(telefono, QStringLiteral("9"));
             presentar();
         },
         true},
        {"an invoice taken out of the return in its invoices window",
         [this] {
             // The delivery to Italy with its total, as the VAT book keeps it.
             empresa.ejecutar(QStringLiteral("UPDATE LIBROIVA SET SUMBASEIMPONIBLE_LIVA = 2000, DEDUCIBLESN_LIVA = 1 "
                                             "WHERE IDLIBROIVA_LIVA = 2"));
             empresa.dialogos.queueAction([](const ui::DialogRequest &r) {
                 auto *f = qobject_cast<TFormFacturasLibroIva *>(r.dialog);
                 f->show(); // the issued invoices
                 EXPECT_EQ(f->qvDBGridConsulta->model()->rowCount(), 1);
                 f->findChild<QAction *>(QStringLiteral("NoIncluirFactura"))->trigger();
                 return 1;
             });
             clic(ventana->qvBotonVerIncluidos, ventana->qvBotonVerIncluidos->rect().center());
         },
         false},
    };
    for (const Escritura &e : escrituras) {
        SCOPED_TRACE(e.nombre);
        // The window reads the return as a draft; then another user confirms it.
        {
            OtroPrograma otro(empresa, id);
            TFormConfirmarModelo349::GuardarEstado(otro.datos, QStringLiteral("B"));
        }
        empresa.datos.tModelo349.reloadCurrentRecord();
        empresa.datos.AbrirLineasModelo349();
        ASSERT_TRUE(ventana->ImageConfirmada->isHidden());
        {
            OtroPrograma otro(empresa, id);
            TFormConfirmarModelo349::GuardarEstado(otro.datos, QStringLiteral("C"));
        }
        const auto cabecera = cabeceraGuardada();
        const auto lineas = lineasGuardadas();
        const QList<int> enlazadas = empresa.enlazadas(id);
        ASSERT_FALSE(enlazadas.isEmpty());
        empresa.dialogos.clear();

        e.intentar();

        EXPECT_TRUE(avisos().contains(textoConfirmada)) << avisos().toStdString();
        EXPECT_FALSE(avisos().contains(QStringLiteral("finalizado"))) << avisos().toStdString();
        EXPECT_EQ(cabeceraGuardada(), cabecera);
        EXPECT_EQ(lineasGuardadas(), lineas);
        EXPECT_EQ(empresa.enlazadas(id), enlazadas);
        EXPECT_EQ(QDir(aeat.path()).entryList(QDir::Files), QStringList{});
        // The window now shows the return confirmed (a header being edited
        // keeps its copy until the typing is dropped).
        EXPECT_EQ(ventana->ImageConfirmada->isHidden(), e.cabecera);
        // Before the next write: the refused typing dropped.
        for (ds::DataSet *d : std::initializer_list<ds::DataSet *>{&empresa.datos.tOpeIntracomunitarias349,
                                                                   &empresa.datos.tRectificacionesAnteriores349,
                                                                   &empresa.datos.tModelo349})
            d->cancel();
    }
}

} // namespace
