// Two users on one return, the window's user having stored the summary
// sheet over the other's change ("Guardar lo mío encima"): the line they
// then both change is still stored field by field. The question over the
// line names only what both changed, and storing over writes only what
// this user typed; the other's amount and the header's total stay.
#include "otro_programa_349.h"
#include "ventana_lineas_349.h"

#include "app/DBNavegador.h"

#include <QTabBar>

#include <gtest/gtest.h>

namespace {

using ventana349::VentanaLineas349;
using ventana349::operaciones;

class ConflictoTrasCabecera349 : public VentanaLineas349 {
protected:
    TqvDBEdit *caja(const char *nombre) const { return ventana->findChild<TqvDBEdit *>(QLatin1String(nombre)); }

    void pestana(QWidget *hoja)
    {
        QTabBar *barra = ventana->PageControlModelo349->tabBar();
        clic(barra, barra->tabRect(ventana->PageControlModelo349->indexOf(hoja)).center());
        ASSERT_EQ(ventana->PageControlModelo349->currentWidget(), hoja);
    }

    void pulsar(TDBNavegador::Boton Boton)
    {
        QToolButton *b = ventana->wwDBNavegador->boton(Boton);
        clic(b, b->rect().center());
    }

    // The declarant's name typed over in the summary sheet, the box left.
    void teclearNombre(const QString &Nombre)
    {
        pestana(ventana->TabSheetDeclaracion);
        TqvDBEdit *nombre = caja("qvDBEditNombre");
        ASSERT_NE(nombre, nullptr);
        clic(nombre, nombre->rect().center());
        QTest::keyClick(nombre, Qt::Key_Home);
        QTest::keyClick(nombre, Qt::Key_End, Qt::ShiftModifier);
        QTest::keyClicks(nombre, Nombre);
        QTest::keyClick(nombre, Qt::Key_Tab);
    }

    QVariant linea(int id, const char *campo) const
    {
        return empresa
            .filas(QStringLiteral("SELECT %1 FROM OPE_INTRACOMUNITARIAS_MOD_349 WHERE IDOPE_INTRACOMUNITARIAS_MOD_349 = %2")
                       .arg(QLatin1String(campo))
                       .arg(id))
            .value(0)
            .value(0);
    }

    QStringList preguntas() const
    {
        QStringList textos;
        for (const ui::DialogRequest &r : empresa.dialogos.shown())
            if (r.kind == QStringLiteral("RegistroCambiado"))
                textos << r.text;
        return textos;
    }
};

TEST_F(ConflictoTrasCabecera349, ALineChangedByBothAfterTheHeaderWasStoredOverKeepsTheOthersAmount)
{
    empresa349::OtroPrograma a(empresa);
    TqvIBDataSet &cabeceraA = a.datos.tModelo349;
    cabeceraA.open();
    ASSERT_TRUE(cabeceraA.locate(QStringLiteral("IDMODELO_349"), idModelo()));
    a.datos.AbrirLineasModelo349();

    // Both change the declarant's name; A stores first, B stores over it.
    teclearNombre(QStringLiteral("HDR B"));
    ASSERT_EQ(empresa.datos.tModelo349.state(), ds::DataSetState::Edit);
    ui::guardEvent([&] {
        cabeceraA.edit();
        cabeceraA.fieldByName(QStringLiteral("NOMBRE_RAZONSOCIAL_349")).setAsString(QStringLiteral("HDR A"));
        cabeceraA.post();
    });
    ASSERT_TRUE(empresa.dialogos.shown().empty()) << empresa.dialogos.kinds().join(' ').toStdString();
    empresa.dialogos.queueAnswer(TqvIBDataSet::GuardarEncima);
    pulsar(TDBNavegador::nbPost);
    ASSERT_EQ(preguntas().size(), 1) << empresa.dialogos.kinds().join(' ').toStdString();
    EXPECT_TRUE(preguntas().front().contains(QStringLiteral("Los dos han cambiado «"))) << preguntas().front().toStdString();
    EXPECT_EQ(guardado(idModelo(), "NOMBRE_RAZONSOCIAL_349").toString(), QStringLiteral("HDR B"));
    empresa.dialogos.clear();

    // B types the first line's name and keeps its editor; A stores that
    // line's base meanwhile.
    pestana(ventana->TabSheetOperaciones);
    TqvDBGrid *grid = ventana->qvDBGridResumen;
    ASSERT_GE(grid->model()->rowCount(), 2);
    const int nombre = columna(grid, "NOMBRE_RAZONSOC_OPE_INTRA_349");
    const int importe = columna(grid, operaciones.importe);
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, nombre));
    const int id = lineas(operaciones).fieldByName(QLatin1String(operaciones.clave)).asInteger();
    const double baseLeida = linea(id, operaciones.importe).toDouble();
    TqvDBEdit *editor = empresa349::teclearCelda(*grid, 0, nombre, QStringLiteral("LINEA B"));
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Return);

    TqvIBDataSet &lineasA = a.datos.tOpeIntracomunitarias349;
    ASSERT_TRUE(lineasA.locate(QLatin1String(operaciones.clave), id));
    ui::guardEvent([&] {
        lineasA.edit();
        lineasA.fieldByName(QLatin1String(operaciones.importe)).setAsFloat(1000);
        lineasA.post();
    });
    ASSERT_EQ(linea(id, operaciones.importe).toDouble(), 1000.0);
    ASSERT_NE(baseLeida, 1000.0);

    // B leaves the line: asked, it stores its name over the row as stored.
    empresa.dialogos.queueAnswer(TqvIBDataSet::GuardarEncima);
    clic(grid->viewport(), grid->visualRect(grid->model()->index(1, importe)).center());
    const QStringList dicho = preguntas();
    ASSERT_EQ(dicho.size(), 1) << empresa.dialogos.kinds().join(' ').toStdString();
    EXPECT_FALSE(dicho.front().contains(QStringLiteral("Los dos han cambiado"))) << dicho.front().toStdString();
    EXPECT_EQ(lineas(operaciones).state(), ds::DataSetState::Browse);
    EXPECT_EQ(linea(id, "NOMBRE_RAZONSOC_OPE_INTRA_349").toString(), QStringLiteral("LINEA B"));
    EXPECT_EQ(linea(id, operaciones.importe).toDouble(), 1000.0);
    EXPECT_EQ(guardado(idModelo(), "NOMBRE_RAZONSOCIAL_349").toString(), QStringLiteral("HDR B"));
    // The header's total follows the lines as stored (the invariants check
    // it again at the end).
    EXPECT_TRUE(Invariantes349::Incumplidos(consulta()).isEmpty())
        << Invariantes349::Incumplidos(consulta()).join(QLatin1Char('\n')).toStdString();
}

} // namespace
