// The summary sheet holds typing (not stored) while the user stores a line
// of its return on a grid: the header stored is counted from its lines with
// that line, in its transaction, whatever the sheet holds; the sheet shows
// the counts and totals as stored and keeps its typing, which the user then
// stores or cancels without a question. Another user's filing in between
// files the totals of the records it files.
#include "otro_programa_349.h"
#include "ventana_lineas_349.h"

#include "app/DBNavegador.h"
#include "app/Varios.h"
#include "modelo349/FicheroModelo349.h"

#include <QTabBar>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using ventana349::VentanaLineas349;
using ventana349::operaciones;

// How the user leaves the sheet's typing.
enum class Final { Cancelar, Guardar };

class HojaResumen349 : public VentanaLineas349 {
protected:
    TqvDBEdit *caja(const char *nombre) const { return ventana->findChild<TqvDBEdit *>(QLatin1String(nombre)); }

    // A tab of the return shown with a click on its tab, as the user does.
    void pestana(QWidget *hoja)
    {
        QTabBar *barra = ventana->PageControlModelo349->tabBar();
        clic(barra, barra->tabRect(ventana->PageControlModelo349->indexOf(hoja)).center());
        ASSERT_EQ(ventana->PageControlModelo349->currentWidget(), hoja);
    }

    // " W" typed at the end of the declarant's name; the box is left.
    void teclearNombre()
    {
        pestana(ventana->TabSheetDeclaracion);
        TqvDBEdit *nombre = caja("qvDBEditNombre");
        ASSERT_NE(nombre, nullptr);
        clic(nombre, nombre->rect().center());
        QTest::keyClick(nombre, Qt::Key_End);
        QTest::keyClicks(nombre, QStringLiteral(" W"));
        QTest::keyClick(nombre, Qt::Key_Tab);
    }

    // The first line's base typed on the grid, then a click on the second
    // line: the first is stored.
    void guardarLinea(const QString &Base)
    {
        pestana(ventana->TabSheetOperaciones);
        TqvDBGrid *grid = ventana->qvDBGridResumen;
        ASSERT_GE(grid->model()->rowCount(), 2);
        const int importe = columna(grid, operaciones.importe);
        TqvDBEdit *editor = empresa349::teclearCelda(*grid, 0, importe, Base);
        ASSERT_NE(editor, nullptr);
        clic(grid->viewport(), grid->visualRect(grid->model()->index(1, importe)).center());
        EXPECT_EQ(lineas(operaciones).state(), ds::DataSetState::Browse);
    }

    void pulsar(TDBNavegador::Boton Boton)
    {
        QToolButton *b = ventana->wwDBNavegador->boton(Boton);
        clic(b, b->rect().center());
    }

    // The return as another program reads and files it: its declarant
    // record's totals are those of its operator records.
    void presentarDesdeOtroPrograma()
    {
        empresa349::OtroPrograma otro(empresa);
        TqvIBDataSet &t = otro.datos.tModelo349;
        t.open();
        ASSERT_TRUE(t.locate(QStringLiteral("IDMODELO_349"), idModelo()));
        otro.datos.AbrirLineasModelo349();
        const DeclaracionFichero349 d = LeerDeclaracion349(otro.datos);
        double suma = 0;
        for (const LineaFichero349 &l : d.Operadores)
            suma += l.Base;
        EXPECT_EQ(d.NumeroOperadores, d.Operadores.size());
        EXPECT_LT(std::fabs(d.ImporteOperadores - suma), 0.005) << d.ImporteOperadores << " / " << suma;
        const FicheroModelo349 f = GenerarFichero349(d, true, ::Decimales);
        for (const QString &i : f.Incidencias)
            EXPECT_FALSE(i.contains(QStringLiteral("No coincide"))) << i.toStdString();
    }
};

TEST_F(HojaResumen349, ALineStoredWhileTheSheetHoldsTypingRecountsTheStoredHeaderAndTheSheetShowsIt)
{
    TqvIBDataSet &t = empresa.datos.tModelo349;
    const QString nombreGuardado = guardado(idModelo(), "NOMBRE_RAZONSOCIAL_349").toString();
    const struct {
        Final final;
        const char *base;
    } casos[] = {{Final::Cancelar, "12.345,67"}, {Final::Guardar, "23.456,78"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.final == Final::Cancelar ? "cancelled" : "stored");
        empresa.dialogos.clear();
        teclearNombre();
        ASSERT_EQ(t.state(), ds::DataSetState::Edit);
        guardarLinea(QString::fromLatin1(c.base));

        // The line and its header are stored together; the sheet keeps
        // its typing and shows the figures stored.
        EXPECT_TRUE(Invariantes349::Incumplidos(consulta()).isEmpty())
            << Invariantes349::Incumplidos(consulta()).join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(t.state(), ds::DataSetState::Edit);
        EXPECT_TRUE(caja("qvDBEditNombre")->text().endsWith(QStringLiteral(" W")));
        EXPECT_EQ(guardado(idModelo(), "NOMBRE_RAZONSOCIAL_349").toString(), nombreGuardado);
        for (const auto &[campo, casilla] : {std::pair{"IMPORTE_OPER_INTRA_349", "qvDBEditCasilla02"},
                                            std::pair{"NUM_TOTAL_OPER_INTRA_349", "qvDBEditCasilla01"}}) {
            EXPECT_EQ(t.fieldByName(QLatin1String(campo)).asFloat(), guardado(idModelo(), campo).toDouble()) << campo;
            EXPECT_EQ(caja(casilla)->text(), t.fieldByName(QLatin1String(campo)).displayText()) << casilla;
        }
        presentarDesdeOtroPrograma();

        // Cancelled, or stored: no question, the header as its lines.
        pestana(ventana->TabSheetDeclaracion);
        pulsar(c.final == Final::Cancelar ? TDBNavegador::nbCancel : TDBNavegador::nbPost);
        EXPECT_EQ(t.state(), ds::DataSetState::Browse);
        EXPECT_TRUE(empresa.dialogos.shown().empty()) << empresa.dialogos.kinds().join(' ').toStdString();
        EXPECT_TRUE(Invariantes349::Incumplidos(consulta()).isEmpty())
            << Invariantes349::Incumplidos(consulta()).join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(guardado(idModelo(), "NOMBRE_RAZONSOCIAL_349").toString(),
                  c.final == Final::Cancelar ? nombreGuardado : nombreGuardado + QStringLiteral(" W"));
        EXPECT_EQ(t.fieldByName(QStringLiteral("IMPORTE_OPER_INTRA_349")).asFloat(),
                  guardado(idModelo(), "IMPORTE_OPER_INTRA_349").toDouble());
        presentarDesdeOtroPrograma();
    }
}

} // namespace
