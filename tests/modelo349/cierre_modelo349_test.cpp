// The Modelo 349 window closed with "Cerrar Formulario" while a line of one
// of its grids is being typed: the line is stored with what was typed
// before the window goes; a line the database refuses (another user holds
// it) keeps the window open with what was typed on screen.
#include "empresa_modelo349.h"

#include "components/qvBoton.h"
#include "components/qvDBEdit.h"
#include "components/qvDBGrid.h"
#include "components/qvFormContainer.h"
#include "modelo349/Modelo349.h"
#include "platform/firebird/Database.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <QApplication>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

using empresa349::EmpresaModelo349;
using empresa349::Factura;

const std::vector<Factura> libro = {
    {1, "S", QDate(2016, 2, 10), "FR11111111111", 30750, 0, "B"},
    {2, "R", QDate(2016, 2, 1), "IT33333333333", 2000, 0, "B"},
    {3, "S", QDate(2015, 11, 10), "FR11111111111", -250, -52.5, "B"},
};

// One line grid of the window: its tab, the table of its lines, their key
// and the amount column typed into.
struct Rejilla {
    const char *nombre;
    bool rectificaciones;
    const char *tabla;
    const char *clave;
    const char *importe;
};

const Rejilla operaciones{"operaciones", false, "OPE_INTRACOMUNITARIAS_MOD_349", "IDOPE_INTRACOMUNITARIAS_MOD_349",
                          "BASE_IMPONIBLE_349"};
const Rejilla rectificaciones{"rectificaciones", true, "RECTIFICA_PERI_ANTE_MOD_349", "IDRECTIFICA_PERI_ANTE_MOD_349",
                              "RECT_BASEIMPONIBLE_RECTIFIC_349"};

class CierreModelo349 : public testing::Test {
protected:
    CierreModelo349() : empresa(libro)
    {
        principal.resize(1200, 850);
        auto *layout = new QVBoxLayout(&principal);
        layout->setContentsMargins(0, 0, 0, 0);
        contenedor = new TqvFormContainer(&principal);
        layout->addWidget(contenedor);
        ContenedorPrincipal = contenedor;
        ventana = new TFormMantenimientoModelo349(empresa.datos);
        contenedor->ShowFormEx(ventana, false, ventana->AlineamientoFormulario);
        principal.show();
        principal.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&principal));
        ventana->qvBotonNuevaLiquidacion->Click();
        empresa.dialogos.clear();
    }

    ~CierreModelo349() override
    {
        ContenedorPrincipal = nullptr;
        delete ventana.data();
    }

    TqvDBGrid *rejilla(const Rejilla &r) const
    {
        return r.rectificaciones ? ventana->qvDBGridRectificaciones : ventana->qvDBGridResumen;
    }

    ds::DataSet &lineas(const Rejilla &r)
    {
        if (r.rectificaciones)
            return empresa.datos.tRectificacionesAnteriores349;
        return empresa.datos.tOpeIntracomunitarias349;
    }

    static int columna(TqvDBGrid *grid, const char *campo)
    {
        return empresa349::columna(*grid, QLatin1String(campo));
    }

    // The amount of the grid's first line typed with the user's keys,
    // left with Tab or still in its editor; the line's key.
    int teclearImporte(const Rejilla &r, const QString &texto, bool tabulador)
    {
        ventana->PageControlModelo349->setCurrentWidget(r.rectificaciones ? ventana->TabSheetRectificaciones
                                                                          : ventana->TabSheetOperaciones);
        TqvDBGrid *grid = rejilla(r);
        EXPECT_GT(grid->model()->rowCount(), 0) << r.nombre;
        const int importe = columna(grid, r.importe);
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, importe));
        const int id = lineas(r).fieldByName(QLatin1String(r.clave)).asInteger();
        SCOPED_TRACE(r.nombre);
        TqvDBEdit *editor = empresa349::teclearCelda(*grid, 0, importe, texto);
        if (editor && tabulador)
            QTest::keyClick(editor, Qt::Key_Tab);
        return id;
    }

    QString textoCelda(const Rejilla &r) const
    {
        TqvDBGrid *grid = rejilla(r);
        return grid->model()->index(0, columna(grid, r.importe)).data().toString();
    }

    // What another connection reads of the line.
    double importeGuardado(const Rejilla &r, int id) const
    {
        return empresa
            .filas(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = %4")
                       .arg(QLatin1String(r.importe), QLatin1String(r.tabla), QLatin1String(r.clave))
                       .arg(id))
            .value(0)
            .value(0)
            .toDouble();
    }

    void cerrar()
    {
        QToolButton *boton = ventana->wwDBNavegadorCerrarFormulario;
        QTest::mouseClick(boton, Qt::LeftButton, {}, boton->rect().center());
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    EmpresaModelo349 empresa;
    QWidget principal;
    TqvFormContainer *contenedor = nullptr;
    QPointer<TFormMantenimientoModelo349> ventana;
};

struct Caso {
    const Rejilla *rejilla;
    bool tabulador;
};

class CierreConLineaTecleada : public CierreModelo349, public testing::WithParamInterface<Caso> {};

TEST_P(CierreConLineaTecleada, StoresTheLineBeforeTheWindowGoes)
{
    const Rejilla &r = *GetParam().rejilla;
    const int id = teclearImporte(r, QStringLiteral("32000"), GetParam().tabulador);
    ASSERT_FALSE(HasFailure());
    EXPECT_NE(lineas(r).state(), ds::DataSetState::Browse);
    if (GetParam().tabulador) {
        EXPECT_EQ(textoCelda(r), QStringLiteral("32.000,00"));
    }

    cerrar();

    EXPECT_TRUE(empresa.dialogos.shown().empty()) << empresa.dialogos.kinds().join(' ').toStdString();
    EXPECT_TRUE(ventana.isNull());
    EXPECT_EQ(importeGuardado(r, id), 32000.0);
}

INSTANTIATE_TEST_SUITE_P(Rejillas, CierreConLineaTecleada,
                         testing::Values(Caso{&operaciones, false}, Caso{&operaciones, true},
                                         Caso{&rectificaciones, false}, Caso{&rectificaciones, true}),
                         [](const testing::TestParamInfo<Caso> &info) {
                             return std::string(info.param.rejilla->nombre)
                                    + (info.param.tabulador ? "ConTab" : "SinTab");
                         });

// The sheet's phone and a line's amount both typed, neither posted: the
// closing stores the return first, then its line.
TEST_F(CierreModelo349, StoresTheReturnAndThenItsLine)
{
    auto *telefono = ventana->findChild<TqvDBEdit *>(QStringLiteral("qvDBEditTelefono"));
    ASSERT_NE(telefono, nullptr);
    QTest::mouseClick(telefono, Qt::LeftButton, {}, telefono->rect().center());
    telefono->selectAll();
    QTest::keyClicks(telefono, QStringLiteral("911222333"));
    const int id = teclearImporte(operaciones, QStringLiteral("32000"), false);
    ASSERT_NE(empresa.datos.tModelo349.state(), ds::DataSetState::Browse);
    const int idModelo = empresa.datos.tModelo349.fieldByName(QStringLiteral("IDMODELO_349")).asInteger();

    cerrar();

    EXPECT_TRUE(empresa.dialogos.shown().empty()) << empresa.dialogos.kinds().join(' ').toStdString();
    EXPECT_TRUE(ventana.isNull());
    EXPECT_EQ(importeGuardado(operaciones, id), 32000.0);
    EXPECT_EQ(empresa.filas(QStringLiteral("SELECT TELEFONO_CONTACTO_349 FROM MODELO_349 WHERE IDMODELO_349 = %1")
                                .arg(idModelo))
                  .value(0)
                  .value(0)
                  .toString(),
              QStringLiteral("911222333"));
}

// Another user holds the line (an update not yet committed): its post is
// refused with the record-in-use notice, the window cannot close and keeps
// the amount typed; once the other user is done, closing stores it.
class CierreConLineaBloqueada : public CierreModelo349, public testing::WithParamInterface<const Rejilla *> {};

TEST_P(CierreConLineaBloqueada, KeepsTheWindowOpenWithWhatWasTyped)
{
    const Rejilla &r = *GetParam();
    ventana->PageControlModelo349->setCurrentWidget(r.rectificaciones ? ventana->TabSheetRectificaciones
                                                                      : ventana->TabSheetOperaciones);
    const int id = lineas(r).fieldByName(QLatin1String(r.clave)).asInteger();
    fb::Database otro;
    empresa.db.open(otro);
    fb::Transaction tr(&otro);
    tr.params() = TempDatabase::transactionParams();
    fb::Statement bloqueo(&otro, &tr);
    bloqueo.setSql(QStringLiteral("UPDATE %1 SET NOMBRE_RAZONSOC_OPE_INTRA_349 = NOMBRE_RAZONSOC_OPE_INTRA_349 "
                                  "WHERE %2 = %3")
                       .arg(QLatin1String(r.tabla), QLatin1String(r.clave))
                       .arg(id));
    bloqueo.execute();
    const double antes = importeGuardado(r, id);

    ASSERT_EQ(teclearImporte(r, QStringLiteral("32000"), false), id);
    cerrar();

    ASSERT_FALSE(ventana.isNull());
    EXPECT_TRUE(contenedor->ContainsForm(ventana));
    const QStringList avisos = empresa.dialogos.kinds();
    ASSERT_EQ(avisos.size(), 2) << avisos.join(' ').toStdString();
    EXPECT_TRUE(empresa.dialogos.shown().front().details.contains(QStringLiteral("Coincidencia en el uso del registro")))
        << empresa.dialogos.shown().front().details.toStdString();
    EXPECT_EQ(empresa.dialogos.shown().back().text,
              QStringLiteral("El formulario no puede cerrarse sin confirmar o rechazar los cambios ..."));
    EXPECT_NE(lineas(r).state(), ds::DataSetState::Browse);
    EXPECT_EQ(textoCelda(r), QStringLiteral("32.000,00"));
    EXPECT_EQ(importeGuardado(r, id), antes);

    tr.rollback();
    empresa.dialogos.clear();
    cerrar();
    EXPECT_TRUE(empresa.dialogos.shown().empty()) << empresa.dialogos.kinds().join(' ').toStdString();
    EXPECT_TRUE(ventana.isNull());
    EXPECT_EQ(importeGuardado(r, id), 32000.0);
}

INSTANTIATE_TEST_SUITE_P(Rejillas, CierreConLineaBloqueada, testing::Values(&operaciones, &rectificaciones),
                         [](const testing::TestParamInfo<const Rejilla *> &info) {
                             return std::string(info.param->nombre);
                         });

// An amount the cell cannot read: refused where it is typed, once; the
// window stays and nothing of the line is stored.
TEST_F(CierreModelo349, AnAmountTheCellRefusesKeepsTheWindowOpen)
{
    const int id = teclearImporte(operaciones, QStringLiteral("1e"), false);
    const double antes = importeGuardado(operaciones, id);
    cerrar();
    ASSERT_FALSE(ventana.isNull());
    EXPECT_TRUE(contenedor->ContainsForm(ventana));
    EXPECT_EQ(empresa.dialogos.shown().size(), 1u) << empresa.dialogos.kinds().join(' ').toStdString();
    EXPECT_EQ(importeGuardado(operaciones, id), antes);
    EXPECT_EQ(QApplication::focusWidget(), ventana->qvDBGridResumen);
}

// A line added by hand (Down on the last row) whose amount is being typed
// when the window closes: stored, and counted in the header's totals
// before the window goes.
TEST_F(CierreModelo349, ALineAddedByHandIsStoredAndCountedBeforeTheWindowGoes)
{
    ventana->PageControlModelo349->setCurrentWidget(ventana->TabSheetOperaciones);
    TqvDBGrid *grid = ventana->qvDBGridResumen;
    const int filas = grid->model()->rowCount();
    ASSERT_EQ(filas, 2);
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(filas - 1, 1));
    QTest::keyClick(grid, Qt::Key_Down);
    ASSERT_EQ(empresa.datos.tOpeIntracomunitarias349.state(), ds::DataSetState::Insert);
    ASSERT_NE(empresa349::teclearCelda(*grid, filas, columna(grid, "BASE_IMPONIBLE_349"), QStringLiteral("500")),
              nullptr);
    const int id = empresa.datos.tModelo349.fieldByName(QStringLiteral("IDMODELO_349")).asInteger();

    cerrar();

    EXPECT_TRUE(empresa.dialogos.shown().empty()) << empresa.dialogos.kinds().join(' ').toStdString() << ": "
                                                  << empresa.dialogos.shown().front().text.toStdString();
    EXPECT_TRUE(ventana.isNull());
    const fb::Row cabecera = empresa
                                 .filas(QStringLiteral("SELECT NUM_TOTAL_OPER_INTRA_349, IMPORTE_OPER_INTRA_349 "
                                                       "FROM MODELO_349 WHERE IDMODELO_349 = %1")
                                            .arg(id))
                                 .value(0);
    EXPECT_EQ(cabecera.value(0).toInt(), 3);
    EXPECT_EQ(cabecera.value(1).toDouble(), 30750.0 + 2000.0 + 500.0);
}

} // namespace

