// The return window of the current layout over a generated company: every
// box of the catalogue bound to its column, "  Nueva Liquidación" filling the
// pages from the books, and the stored return kept until a confirmation.
#include "carga_iva_esperada.h"
#include "empresa_modelo390.h"

#include "components/qvDBComboBox.h"
#include "components/qvDBDateTimePicker.h"
#include "components/qvDBEdit.h"
#include "components/qvRuedaSinFoco.h"
#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/CatalogoModelo390.h"
#include "modelo390/Modelo390.h"
#include "platform/dataset/Field.h"
#include "support/Rueda.h"

#include <QDir>
#include <QLineEdit>
#include <QApplication>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using empresa390::EmpresaModelo390;

fixtures::DemoCompanyOptions opciones(int asientos, bool personaFisica = false)
{
    fixtures::DemoCompanyOptions o;
    o.seed = 3901;
    o.vatBookEntries = asientos;
    o.naturalPerson = personaFisica;
    return o;
}

// The control of the window bound to a column through a data source.
bool enlazada(const TFormModelo390 &ventana, const QString &columna, const ds::DataSource *fuente)
{
    // Looks through the edits, then the combo boxes, then the date pickers, and stops at the first
    // control whose field and data source both match. A control bound to the right column but to
    // another page's source does not count.
    for (const TqvDBEdit *e : ventana.findChildren<TqvDBEdit *>())
        if (e->DataField() == columna && e->DataSource() == fuente)
            return true;
    for (const TqvDBComboBox *c : ventana.findChildren<TqvDBComboBox *>())
        if (c->DataField() == columna && c->DataSource() == fuente)
            return true;
    for (const TqvDBDateTimePicker *d : ventana.findChildren<TqvDBDateTimePicker *>())
        if (d->DataField() == columna && d->DataSource() == fuente)
            return true;
    // False when no control of the three kinds matches; the caller then names the column in its
    // failure message.
    return false;
}

TEST(FormModelo390, OpensWithEveryShownBoxOfTheCatalogueBoundToItsColumn)
{
    EmpresaModelo390 empresa(opciones(50));
    TFormModelo390 ventana(empresa.datos);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));

    // Bound by the controls, except the three yes/no pairs the window keeps
    // outside the bindings.
    const QStringList libres = {QStringLiteral("P1_1_DECLCONCURSOACREEDORES_390"),
                                QStringLiteral("P1_1_REG_ESP_CRITERIOCAJA_390"),
                                QStringLiteral("P1_1_DESTIN_CRITERIOCAJA_390")};
    // Counts the boxes actually checked, because a filter that skipped nearly every box would
    // otherwise let the loop pass with nothing tested.
    int comprobadas = 0;
    for (const Casilla &c : CatalogoModelo390().casillas()) {
        // Skipped: hidden boxes, every box of page 5 (whose tab is hidden), and the three yes/no
        // columns listed above.
        if (!c.visible || c.clave.pagina == 5 || libres.contains(c.columna))
            continue;
        // The source must be the one of the box's own page, so a box bound to the right column on
        // another page's source fails here.
        EXPECT_TRUE(enlazada(ventana, c.columna, &empresa.datos.FuentePaginaModelo390(c.clave.pagina)))
            << c.columna.toStdString();
        ++comprobadas;
    }
    // With more than 250 boxes required, a catalogue or filter that dropped whole pages would fail
    // here.
    EXPECT_GT(comprobadas, 250) << "the pages of the catalogue";
    // A box's rate travels in its tag; a total is grey and takes nothing.
    EXPECT_EQ(ventana.EditCasilla(QStringLiteral("P2_05_390"))->Tag(), 21);
    EXPECT_EQ(ventana.EditCasilla(QStringLiteral("P2_41_390"))->Tag(), 175);
    EXPECT_FALSE(ventana.EditCasilla(QStringLiteral("P4_65_390"))->isEnabled());
    EXPECT_TRUE(ventana.EditCasilla(QStringLiteral("P4_63_390"))->isEnabled());
    // Stored but not shown.
    EXPECT_EQ(ventana.EditCasilla(QStringLiteral("P3_192_390")), nullptr);

    // Page 5 is not shown, but its result counts in box 84.
    for (int p = 1; p <= 7; ++p)
        EXPECT_TRUE(empresa.datos.PaginaModelo390(p).active()) << p;
    // Tab indices start at zero: index 4 is page 5 and index 7 is an eighth tab, and both are
    // hidden. Index 1 is page 2, whose text carries an ampersand for Qt's keyboard mnemonic.
    const QTabWidget *tabs = ventana.PageControl1();
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_FALSE(tabs->isTabVisible(4));
    EXPECT_FALSE(tabs->isTabVisible(7));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Página &2"));
    EXPECT_EQ(ventana.windowTitle(), QStringLiteral("  Modelo 390 - 2016"));

    // Closing must deactivate all seven page datasets, page 5 included. Since the return was only
    // opened and not changed, no dialog may appear.
    ventana.close();
    for (int p = 1; p <= 7; ++p)
        EXPECT_FALSE(empresa.datos.PaginaModelo390(p).active()) << p;
    // The dialog kinds, joined by spaces, go into the failure message so any unexpected dialog is
    // named.
    EXPECT_TRUE(empresa.dialogos.kinds().isEmpty()) << empresa.dialogos.kinds().join(QLatin1Char(' ')).toStdString();
}

TEST(FormModelo390, NuevaLiquidacionFillsThePagesWithTheBookSums)
{
    // 700 book entries, far more than the other tests use, so the pages are filled from a large
    // book.
    EmpresaModelo390 empresa(opciones(700));
    TFormModelo390 ventana(empresa.datos);
    ventana.show();
    // Called directly rather than by a click. Any dialog here means the new return asked or
    // refused something, so the test stops.
    ventana.qvBotonNuevaLiquidacionClick();
    ASSERT_TRUE(empresa.dialogos.kinds().isEmpty());

    // Page 5 is left out; the six other pages must be in insert state after the new return.
    for (int p : {1, 2, 3, 4, 6, 7})
        EXPECT_EQ(empresa.datos.PaginaModelo390(p).state(), ds::DataSetState::Insert) << p;
    // The expected sums are computed from the database books and set against the values of pages
    // 2, 3 and 4 as the window's datasets hold them.
    const esperado390::Carga carga(empresa.db, empresa390::valoresPaginas(empresa.datos, {2, 3, 4}));
    esperado390::compararBloques(carga, true);
    esperado390::compararDeclaracionesYTotales(carga);

    // Page 1 from the company record.
    const ds::DataSet &emp = empresa.empresa;
    // Accessors by Latin-1 column name: p1 gives a field of page 1's dataset, and e gives a field
    // of the company record as text.
    const auto p1 = [&](const char *c) -> ds::Field & {
        return empresa.datos.tModelo390_P1.fieldByName(QString::fromLatin1(c));
    };
    const auto e = [&](const char *c) { return emp.fieldByName(QString::fromLatin1(c)).asString(); };
    EXPECT_EQ(p1("P1_2_EJERCICIO_390").asInteger(), 2016);
    EXPECT_EQ(p1("P1_1_NIF_390").asString(), e("DNI_EMP").toUpper());
    // The province is the first two characters of the company's postal code; for example, 28001
    // gives "28".
    EXPECT_EQ(p1("P1_1_PROVINCIA_190").asString(), e("CODIGOPOSTAL_EMP").left(2));
    // The name is upper-cased, then Ñ becomes N, so "Peña" is expected as "PENA".
    EXPECT_EQ(p1("P1_1_NOMBRE_RAZONSOCIAL_390").asString(),
              e("NOMBREFISCAL_EMP").toUpper().replace(QStringLiteral("Ñ"), QStringLiteral("N")));
    EXPECT_EQ(p1("P1_ESTADO_390").asString(), QStringLiteral("B"));
    EXPECT_EQ(p1("P1_USUARIOALTA_390").asInteger(), 7);

    // Amounts show as Spanish text; a zero box shows nothing.
    const double importe = empresa.datos.tModelo390_P2.fieldByName(QStringLiteral("P2_05_390")).asFloat();
    ASSERT_NE(importe, 0.0);
    const QString texto = ventana.EditCasilla(QStringLiteral("P2_05_390"))->text();
    // Points group the thousands and a comma comes before exactly two decimals, with an optional
    // minus; for example, 12345.6 shows as "12.345,60".
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})*,\\d{2}$")).match(texto).hasMatch())
        << texto.toStdString();
    // Reverses the format: "12.345,60" loses its points and its comma becomes a point, giving
    // 12345.60. That is compared exactly with the stored double.
    EXPECT_EQ(QString(texto).remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(), importe);
    // Box 500 of page 2 is expected to be zero after the new return, so its edit shows nothing.
    EXPECT_TRUE(ventana.EditCasilla(QStringLiteral("P2_500_390"))->text().isEmpty());
}

TEST(FormModelo390, TheStoredReturnSurvivesANewReturnThatIsNotConfirmed)
{
    EmpresaModelo390 empresa(opciones(100));
    // Rows are written straight to the database before the window opens, so the window opens a
    // stored return. Page 1 gets a NIF and year, page 2 boxes 05 and 06, page 4 a negative box 65,
    // and page 3 no row.
    empresa.ejecutar(QStringLiteral("INSERT INTO MODELO390_P1 (P1_1_NIF_390, P1_2_EJERCICIO_390) VALUES "
                                    "('B00000000', 2016)"));
    empresa.ejecutar(QStringLiteral("INSERT INTO MODELO390_P2 (P2_05_390, P2_06_390) VALUES (1000, 210)"));
    empresa.ejecutar(QStringLiteral("INSERT INTO MODELO390_P4 (P4_65_390) VALUES (-12.5)"));

    {
        TFormModelo390 ventana(empresa.datos);
        ventana.show();
        // The stored 1000 shows as "1.000,00", which proves the stored return was loaded.
        EXPECT_EQ(ventana.EditCasilla(QStringLiteral("P2_05_390"))->text(), QStringLiteral("1.000,00"));
        // The first new return asks nothing even though a stored return exists. The answer for the
        // second is queued before the click that asks for it.
        ventana.qvBotonNuevaLiquidacionClick();
        // A second new return in a row asks before it replaces the first,
        // not confirmed, on screen; "Sí" replaces it.
        empresa.dialogos.queueAnswer(QDialog::Accepted);
        ventana.qvBotonNuevaLiquidacionClick();
        // After the replacement, both page 1's NIF and box 05 differ from the stored values.
        EXPECT_NE(ventana.EditCasilla(QStringLiteral("P1_1_NIF_390"))->text(), QStringLiteral("B00000000"));
        EXPECT_NE(empresa.datos.tModelo390_P2.fieldByName(QStringLiteral("P2_05_390")).asFloat(), 1000.0);
        // The close asks first, naming what the new return changed; "Sí"
        // drops it.
        empresa.dialogos.queueAnswer(QDialog::Accepted);
        // Closing with an unconfirmed new return asks once more, and the queued acceptance drops
        // the new return.
        ventana.close();
        EXPECT_FALSE(ventana.isVisible());
    }
    // Exactly two dialogs, both ConfirmarProceso: one before the second new return and one at the
    // close.
    ASSERT_EQ(empresa.dialogos.kinds(), QStringList(2, QStringLiteral("ConfirmarProceso")));
    EXPECT_TRUE(empresa.dialogos.shown()[0].text.contains(QStringLiteral("¿Hace una nueva liquidación")))
        << empresa.dialogos.shown()[0].text.toStdString();
    EXPECT_TRUE(empresa.dialogos.shown()[1].text.contains(QStringLiteral("La casilla \"NIF del sujeto pasivo\" de la página 1")))
        << empresa.dialogos.shown()[1].text.toStdString();

    // Each entry pairs a query returning a row count and a value with the value expected; an
    // expected 0 means the table must stay empty.
    const struct {
        const char *sql;
        QVariant valor;
    } guardadas[] = {
        {"SELECT COUNT(*), MAX(P1_1_NIF_390) FROM MODELO390_P1", QStringLiteral("B00000000")},
        {"SELECT COUNT(*), MAX(P2_05_390) FROM MODELO390_P2", 1000.0},
        {"SELECT COUNT(*), MAX(P4_65_390) FROM MODELO390_P4", -12.5},
        {"SELECT COUNT(*), 0 FROM MODELO390_P3", 0},
    };
    for (const auto &g : guardadas) {
        const QList<fb::Row> filas = empresa.filas(QString::fromLatin1(g.sql));
        // No rows are expected when the expected value equals QVariant(0), and one row otherwise.
        // Page 3 had no row and must still have none.
        const int esperadas = g.valor == QVariant(0) ? 0 : 1;
        EXPECT_EQ(filas.value(0).value(0).toInt(), esperadas) << g.sql;
        if (esperadas) {
            // Stored and expected values are compared through their string forms.
            EXPECT_EQ(filas.value(0).value(1).toString(), g.valor.toString()) << g.sql;
        }
    }
}

// An amount being typed on page 2 and the pointer resting on the tabs: the
// wheel, either way and over every tab shown, turns no page; the box keeps
// the focus and its typing, nothing is stored and nothing asked.
TEST(FormModelo390, TheWheelOverThePageTabsTurnsNoPageAndStoresNothing)
{
    // As the program runs: the wheel rule on the whole application.
    TqvRuedaSinFoco::Instalar(qApp);
    // The guard removes the wheel rule when the test ends, even after a failed ASSERT, so later
    // tests run without it.
    const auto quitar = qScopeGuard([] { TqvRuedaSinFoco::Quitar(qApp); });
    EmpresaModelo390 empresa(opciones(10));
    empresa.ejecutar(QStringLiteral("INSERT INTO MODELO390_P1 (P1_1_NIF_390, P1_2_EJERCICIO_390) VALUES "
                                    "('B00000000', 2016)"));
    empresa.ejecutar(QStringLiteral("INSERT INTO MODELO390_P2 (P2_05_390, P2_06_390) VALUES (1000, 210)"));
    TFormModelo390 ventana(empresa.datos);
    ventana.show();
    // The window is made active so the clicks and keys below reach it and the focus checks mean
    // something.
    QApplication::setActiveWindow(&ventana);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    QTabWidget *paginas = ventana.PageControl1();
    QTabBar *pestanas = paginas->tabBar();
    // Clicking tab 1 shows page 2, which holds box 05.
    QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(1).center());
    ASSERT_EQ(paginas->currentIndex(), 1);
    TqvDBEdit *casilla = ventana.EditCasilla(QStringLiteral("P2_05_390"));
    QTest::mouseClick(casilla, Qt::LeftButton, {}, casilla->rect().center());
    ASSERT_TRUE(casilla->hasFocus());
    // Selecting all makes the typed digits replace the shown amount instead of joining it.
    casilla->selectAll();
    // The box is typed in but never left, so "2500" exists only as text while the database still
    // holds 1000.
    QTest::keyClicks(casilla, QStringLiteral("2500"));

    // Hidden tabs are skipped. Over the centre of each shown tab the wheel turns one notch each
    // way, and page 2 must stay current.
    for (int pestana = 0; pestana < pestanas->count(); ++pestana) {
        if (!pestanas->isTabVisible(pestana))
            continue;
        for (int muescas : {1, -1}) {
            rueda::GirarDesdeElSistema(pestanas, pestanas->tabRect(pestana).center(), muescas);
            EXPECT_EQ(paginas->currentIndex(), 1) << pestana << muescas;
        }
    }
    // Focus, text, stored 1000 and no dialogs together show the wheel neither moved the focus nor
    // committed the edit.
    EXPECT_EQ(QApplication::focusWidget(), casilla);
    EXPECT_EQ(casilla->text(), QStringLiteral("2500"));
    EXPECT_EQ(empresa.filas(QStringLiteral("SELECT P2_05_390 FROM MODELO390_P2")).value(0).value(0).toDouble(), 1000.0);
    EXPECT_TRUE(empresa.dialogos.kinds().isEmpty()) << empresa.dialogos.kinds().join(QLatin1Char(' ')).toStdString();
}

// The yes/no boxes of page 1 change on a click only while a row exists; both
// edits of an unbound pair turn the one answer.
TEST(FormModelo390, YesNoBoxesOfPageOne)
{
    EmpresaModelo390 empresa(opciones(10));
    TFormModelo390 ventana(empresa.datos);
    ventana.show();
    // Clicks a widget found by object name; a missing widget fails the expectation without a
    // crash.
    const auto pulsar = [&](const char *nombre) {
        QWidget *w = ventana.findChild<QWidget *>(QString::fromLatin1(nombre));
        EXPECT_NE(w, nullptr) << nombre;
        if (w)
            QTest::mouseClick(w, Qt::LeftButton);
    };
    const auto texto = [&](const char *nombre) {
        return ventana.findChild<QLineEdit *>(QString::fromLatin1(nombre))->text();
    };
    TqvIBDataSet &p1 = empresa.datos.tModelo390_P1;

    // Before any new return page 1 has no row, so the click must leave the dataset browsing and
    // the box empty.
    pulsar("qvDBEdit_Dev_Mensual");
    EXPECT_EQ(p1.state(), ds::DataSetState::Browse) << "no row: nothing changes";
    EXPECT_TRUE(texto("qvDBEdit_Dev_Mensual").isEmpty());

    // The new return creates the row, and the cash-criterion pair starts with its NO edit marked
    // "X".
    ventana.qvBotonNuevaLiquidacionClick();
    EXPECT_EQ(texto("qvDBEditRegimenEspecialCriterioCaja_NO"), QStringLiteral("X"));
    // Clicking NO moves the "X" to SI and stores "X" in the pair's single column.
    pulsar("qvDBEditRegimenEspecialCriterioCaja_NO");
    EXPECT_EQ(texto("qvDBEditRegimenEspecialCriterioCaja_SI"), QStringLiteral("X"));
    EXPECT_TRUE(texto("qvDBEditRegimenEspecialCriterioCaja_NO").isEmpty());
    EXPECT_EQ(p1.fieldByName(QStringLiteral("P1_1_REG_ESP_CRITERIOCAJA_390")).asString(), QStringLiteral("X"));

    // The monthly-refund box toggles: the first click's stored value must show in the edit, and a
    // second click must change it, whatever it started as.
    pulsar("qvDBEdit_Dev_Mensual");
    const QString mensual = p1.fieldByName(QStringLiteral("P1_1_DEVOLUCIONMENSUAL_390")).asString();
    EXPECT_EQ(texto("qvDBEdit_Dev_Mensual"), mensual);
    pulsar("qvDBEdit_Dev_Mensual");
    EXPECT_NE(p1.fieldByName(QStringLiteral("P1_1_DEVOLUCIONMENSUAL_390")).asString(), mensual);

    // The group boxes wait for the group regime.
    QWidget *dominante = ventana.findChild<QWidget *>(QStringLiteral("qvDBEdit_Dominante"));
    // The dominant box stays disabled until the special-regime box is clicked.
    EXPECT_FALSE(dominante->isEnabled());
    pulsar("qvDBEdit_Reg_Esp");
    EXPECT_TRUE(dominante->isEnabled());
    // Dependiente enables the dominant NIF box. Clicking Dominante disables it again and leaves
    // the dependent column null.
    pulsar("qvDBEdit_Dependiente");
    EXPECT_TRUE(ventana.findChild<QWidget *>(QStringLiteral("qvDBEdit_NIF_Dominante"))->isEnabled());
    pulsar("qvDBEdit_Dominante");
    EXPECT_FALSE(ventana.findChild<QWidget *>(QStringLiteral("qvDBEdit_NIF_Dominante"))->isEnabled());
    EXPECT_TRUE(p1.fieldByName(QStringLiteral("P1_1_DEPENDIENTE_390")).isNull());
    EXPECT_TRUE(empresa.dialogos.kinds().isEmpty());
}

} // namespace
