#pragma once

// The program as the suite starts it on the Modelo 349 (menu option 1), over
// a small company with a new return of the year made by "  Nueva
// Liquidación" (between the two returns stored before it in the window's
// order), with the means the user has: the main window's menu, typing into
// a box of the summary sheet or a line's cell without leaving it.
#include "empresa_modelo349.h"
#include "ventana_lineas_349.h"

#include "components/qvFormContainer.h"
#include "modelo349/Modelo349.h"
#include "support/ProgramRun.h"

#include <QMenu>
#include <QMenuBar>

#include <memory>

namespace programa349 {

class Programa349 : public testing::Test {
protected:
    Programa349() : empresa(ventana349::Libro(), empresa349::conFilas(ventana349::FilasAnterior))
    {
        run = std::make_unique<ProgramRun>(ProgramRun::arguments(empresa.db.path(), TempDatabase::userName(),
                                                                 QString(), QStringLiteral("2016"), 1));
        run->window->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(run->window.get()));
        ventana = FormMantenimientoModelo349;
        if (!ventana)
            return;
        clic(ventana->qvBotonNuevaLiquidacion);
        nueva = idModelo();
        empresa.dialogos.clear();
    }

    ~Programa349() override { run.reset(); }

    TqvFormContainer *contenedor() const { return run->window->qvFormContainer; }
    TqvIBDataSet &tModelo349() const { return run->datos.tModelo349; }
    int idModelo() const { return tModelo349().fieldByName(QStringLiteral("IDMODELO_349")).asInteger(); }

    static void clic(QWidget *w)
    {
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        QCoreApplication::processEvents();
    }

    // An entry of "Utilidades" chosen with the mouse: the menu dropped down
    // from the menu bar, then the entry clicked.
    void menu(const char *entrada)
    {
        QMenuBar *barra = run->window->menuBar();
        QAction *utilidades = barra->actions().value(0);
        ASSERT_NE(utilidades, nullptr);
        QMenu *desplegable = utilidades->menu();
        ASSERT_NE(desplegable, nullptr);
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->actionGeometry(utilidades).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return desplegable->isVisible(); }));
        auto *accion = run->window->findChild<QAction *>(QLatin1String(entrada));
        ASSERT_NE(accion, nullptr);
        QTest::mouseClick(desplegable, Qt::LeftButton, {}, desplegable->actionGeometry(accion).center());
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The summary sheet's box of the field.
    TqvDBEdit *casilla(const QString &campo) const
    {
        for (TqvDBEdit *e : ventana->findChildren<TqvDBEdit *>())
            if (e->DataField() == campo && e->isVisibleTo(ventana))
                return e;
        ADD_FAILURE() << campo.toStdString();
        return nullptr;
    }

    // Typed at the end of the box, which keeps the focus.
    void teclearAlFinal(TqvDBEdit *e, const QString &texto)
    {
        ventana->PageControlModelo349->setCurrentWidget(ventana->TabSheetDeclaracion);
        e->setFocus();
        QTest::keyClick(e, Qt::Key_End);
        QTest::keyClicks(e, texto);
        EXPECT_TRUE(e->hasFocus());
    }

    // The amount of the first operator line typed, its editor keeping the
    // focus; the line's key.
    int teclearImporte(const QString &texto)
    {
        ventana->PageControlModelo349->setCurrentWidget(ventana->TabSheetOperaciones);
        TqvDBGrid *grid = ventana->qvDBGridResumen;
        EXPECT_GT(grid->model()->rowCount(), 0);
        const int importe = empresa349::columna(*grid, QStringLiteral("BASE_IMPONIBLE_349"));
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, importe));
        const int id = run->datos.tOpeIntracomunitarias349.fieldByName(QStringLiteral("IDOPE_INTRACOMUNITARIAS_MOD_349"))
                           .asInteger();
        empresa349::teclearCelda(*grid, 0, importe, texto);
        return id;
    }

    QString textoImporte() const
    {
        TqvDBGrid *grid = ventana->qvDBGridResumen;
        return grid->model()->index(0, empresa349::columna(*grid, QStringLiteral("BASE_IMPONIBLE_349"))).data().toString();
    }

    // What another connection reads.
    QVariant guardado(const QString &sql) const { return empresa.filas(sql).value(0).value(0); }
    QString nombreGuardado(int id) const
    {
        return guardado(QStringLiteral("SELECT NOMBRE_RAZONSOCIAL_349 FROM MODELO_349 WHERE IDMODELO_349 = %1").arg(id))
            .toString();
    }
    double importeGuardado(int linea) const
    {
        return guardado(QStringLiteral("SELECT BASE_IMPONIBLE_349 FROM OPE_INTRACOMUNITARIAS_MOD_349 "
                                       "WHERE IDOPE_INTRACOMUNITARIAS_MOD_349 = %1")
                            .arg(linea))
            .toDouble();
    }

    empresa349::EmpresaModelo349 empresa;
    std::unique_ptr<ProgramRun> run;
    QPointer<TFormMantenimientoModelo349> ventana;
    int nueva = 0;
};

} // namespace programa349
