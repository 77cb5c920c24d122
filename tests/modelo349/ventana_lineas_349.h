#pragma once

// The Modelo 349 window embedded in a form container as the main window has
// it, on a new return made from a small VAT book, with the means to type
// into its line grids and summary sheet as the user does, to leave the
// return each way the window offers, and to read what another connection
// sees.
#include "empresa_modelo349.h"

#include "app/DBNavegador.h"
#include "components/qvBoton.h"
#include "components/qvDBEdit.h"
#include "components/qvDBGrid.h"
#include "components/qvFormContainer.h"
#include "components/qvIBDataSet.h"
#include "modelo349/Modelo349.h"
#include "support/Invariantes349.h"

#include <QApplication>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace ventana349 {

using empresa349::EmpresaModelo349;
using empresa349::Factura;

inline const std::vector<Factura> &Libro()
{
    static const std::vector<Factura> libro = {
        {1, "S", QDate(2016, 2, 10), "FR11111111111", 30750, 0, "B"},
        {2, "R", QDate(2016, 2, 1), "IT33333333333", 2000, 0, "B"},
        {3, "S", QDate(2015, 11, 10), "FR11111111111", -250, -52.5, "B"},
    };
    return libro;
}

// One line grid of the window: its tab, the table of its lines, their key
// and the amount column typed into.
struct Rejilla {
    const char *nombre;
    bool rectificaciones;
    const char *tabla;
    const char *clave;
    const char *importe;
};

inline const Rejilla operaciones{"operaciones", false, "OPE_INTRACOMUNITARIAS_MOD_349",
                                 "IDOPE_INTRACOMUNITARIAS_MOD_349", "BASE_IMPONIBLE_349"};
inline const Rejilla rectificaciones{"rectificaciones", true, "RECTIFICA_PERI_ANTE_MOD_349",
                                     "IDRECTIFICA_PERI_ANTE_MOD_349", "RECT_BASEIMPONIBLE_RECTIFIC_349"};

// The ways the window's current return changes.
enum class Salida { NuevaLiquidacion, Anterior, Siguiente, Lista, ElegidaEnLista, Cierre };

inline const char *nombre(Salida s)
{
    switch (s) {
    case Salida::NuevaLiquidacion:
        return "NuevaLiquidacion";
    case Salida::Anterior:
        return "Anterior";
    case Salida::Siguiente:
        return "Siguiente";
    case Salida::Lista:
        return "Lista";
    case Salida::ElegidaEnLista:
        return "ElegidaEnLista";
    case Salida::Cierre:
        return "Cierre";
    }
    return "";
}

// A return of the year before that comes before a new one in the window's
// order (by period code), so that both arrows leave the new one.
inline const char *const FilasAnterior[] = {
    "INSERT INTO MODELO_349 (IDMODELO_349, EJERCICIO_349, ESTADO_349, NIF_349, PERIODO_349, "
    "FECHAPRESENTACION_349, FECHAALTA_349, USUARIOALTA_349) "
    "VALUES (899, 2015, 'C', 'B22222222', '01M', '2000-01-01', '2000-01-01', 1)",
};

class VentanaLineas349 : public testing::Test {
protected:
    VentanaLineas349() : empresa(Libro(), empresa349::conFilas(FilasAnterior))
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
        // Read again in the window's order: the new return between the
        // other two.
        TqvIBDataSet &t = empresa.datos.tModelo349;
        const QVariant nueva = t.fieldByName(QStringLiteral("IDMODELO_349")).value();
        t.refresh();
        t.locate(QStringLiteral("IDMODELO_349"), nueva);
        empresa.dialogos.clear();
    }

    ~VentanaLineas349() override
    {
        ContenedorPrincipal = nullptr;
        delete ventana.data();
    }

    void SetUp() override { invariantes.Inicio(consulta()); }
    // However the window was left, the returns stay whole.
    void TearDown() override { invariantes.Comprobar(consulta()); }

    // Every select of one check on one connection of its own.
    Invariantes349::Filas consulta() const { return empresa.db.reader(); }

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

    void mostrarLineas(const Rejilla &r)
    {
        ventana->PageControlModelo349->setCurrentWidget(r.rectificaciones ? ventana->TabSheetRectificaciones
                                                                          : ventana->TabSheetOperaciones);
    }

    // The amount of the grid's first line typed with the user's keys,
    // left with Tab or still in its editor; the line's key.
    int teclearImporte(const Rejilla &r, const QString &texto, bool tabulador)
    {
        mostrarLineas(r);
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

    int idModelo() const { return empresa.datos.tModelo349.fieldByName(QStringLiteral("IDMODELO_349")).asInteger(); }

    // A column of a stored return, as another connection reads it.
    QVariant guardado(int id, const char *columna) const
    {
        return empresa
            .filas(QStringLiteral("SELECT %1 FROM MODELO_349 WHERE IDMODELO_349 = %2").arg(QLatin1String(columna)).arg(id))
            .value(0)
            .value(0);
    }

    void cerrar()
    {
        QToolButton *boton = ventana->wwDBNavegadorCerrarFormulario;
        QTest::mouseClick(boton, Qt::LeftButton, {}, boton->rect().center());
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void clic(QWidget *w, const QPoint &donde)
    {
        QTest::mouseClick(w, Qt::LeftButton, {}, donde);
        QCoreApplication::processEvents();
    }

    void clicEnLista()
    {
        QTabBar *barra = ventana->PageControl->tabBar();
        clic(barra, barra->tabRect(ventana->PageControl->indexOf(ventana->TabSheetLista)).center());
    }

    // Leaves the current return the way given, with the mouse as the user
    // does.
    void salir(Salida s)
    {
        switch (s) {
        case Salida::NuevaLiquidacion:
            clic(ventana->qvBotonNuevaLiquidacion, ventana->qvBotonNuevaLiquidacion->rect().center());
            break;
        case Salida::Anterior:
        case Salida::Siguiente: {
            QToolButton *b =
                ventana->wwDBNavegador->boton(s == Salida::Anterior ? TDBNavegador::nbPrior : TDBNavegador::nbNext);
            clic(b, b->rect().center());
            break;
        }
        case Salida::Lista:
            clicEnLista();
            break;
        case Salida::ElegidaEnLista: {
            const int dejado = idModelo();
            clicEnLista();
            // Another return of the list, then its record page.
            TqvDBGrid *lista = ventana->qvDBGridLista;
            if (ventana->PageControl->currentWidget() != ventana->TabSheetLista)
                break;
            TqvIBDataSet &t = empresa.datos.tModelo349;
            const ds::Field &clave = t.fieldByName(QStringLiteral("IDMODELO_349"));
            int fila = 0;
            while (fila < t.recordCount() - 1 && t.valueAt(fila, clave).toInt() == dejado)
                ++fila;
            clic(lista->viewport(), lista->visualRect(lista->model()->index(fila, 1)).center());
            clic(ventana->BitBtnDetalles, ventana->BitBtnDetalles->rect().center());
            break;
        }
        case Salida::Cierre:
            cerrar();
            break;
        }
    }

    EmpresaModelo349 empresa;
    QWidget principal;
    TqvFormContainer *contenedor = nullptr;
    QPointer<TFormMantenimientoModelo349> ventana;
    Invariantes349 invariantes;
};

} // namespace ventana349
