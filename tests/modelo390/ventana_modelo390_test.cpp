// What the return window shows a person: amounts with the company's
// decimals, names from their beginning, the order of page 1, and a stored
// return reopened with the page-6 states its boxes call for.
#include "empresa_modelo390.h"
#include "teclear_casilla.h"

#include "components/qvDBEdit.h"
#include "modelo390/Modelo390.h"
#include "platform/dataset/Field.h"
#include "platform/system/Places.h"
#include "platform/ui/EventGuard.h"

#include <QApplication>
#include <QGroupBox>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using empresa390::EmpresaModelo390;

// Builds the same demo company on every run from a fixed seed and 200 VAT-book entries; the 80
// cash movements are added only when the cash criterion is on.
fixtures::DemoCompanyOptions opciones(bool criterioCaja = false)
{
    fixtures::DemoCompanyOptions o;
    o.seed = 3921;
    o.vatBookEntries = 200;
    o.cashCriterion = criterioCaja;
    if (criterioCaja)
        o.cashMovements = 80;
    return o;
}

// Waits until the window is exposed so typed keys and clicks reach it; a failed ASSERT here ends
// only this helper, not the calling test.
void mostrar(TFormModelo390 &ventana)
{
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
}

TEST(VentanaModelo390, AmountsShowTheCompanysDecimalsAndBoxes651And652ThePlainNumber)
{
    EmpresaModelo390 empresa(opciones());
    const int antes = Decimales;
    // Decimales is a global read by the window, so it is set before the window is built; with 3
    // decimals the typed 1234,567 keeps all three digits.
    Decimales = 3;
    {
        TFormModelo390 ventana(empresa.datos);
        mostrar(ventana);
        ventana.qvBotonNuevaLiquidacionClick();
        TeclearCasilla(ventana, QStringLiteral("P6_105_390"), QStringLiteral("1234,567"));
        EXPECT_DOUBLE_EQ(empresa.datos.tModelo390_P6.fieldByName(QStringLiteral("P6_105_390")).asFloat(), 1234.567);
        // The edit shows the company's format: a dot for thousands and a comma for decimals.
        EXPECT_EQ(ventana.EditCasilla(QStringLiteral("P6_105_390"))->text(), QStringLiteral("1.234,567"));
        // Boxes 651 and 652 are set straight in the P4 dataset, not typed, and must show 1234,5
        // with no thousands dot and no padding to three decimals.
        for (const char *columna : {"P4_651_390", "P4_652_390"}) {
            TqvIBDataSet &p4 = empresa.datos.tModelo390_P4;
            p4.fieldByName(QString::fromLatin1(columna)).setAsFloat(1234.5);
            EXPECT_EQ(ventana.EditCasilla(QString::fromLatin1(columna))->text(), QStringLiteral("1234,5")) << columna;
        }
        EXPECT_TRUE(empresa.dialogos.kinds().isEmpty()) << empresa.dialogos.kinds().join(' ').toStdString();
    }
    // Restored only after the inner scope has destroyed the window, so the window never sees the
    // value change back.
    Decimales = antes;
    // Reports each dialog still recorded, with its kind and text, as a separate failure.
    for (const ui::DialogRequest &r : empresa.dialogos.shown())
        ADD_FAILURE() << r.kind.toStdString() << ": " << r.text.toStdString();
}

TEST(VentanaModelo390, NamesShowWhatIsStoredFromTheirBeginningAndPageOneOpensWithTheTaxpayer)
{
    EmpresaModelo390 empresa(opciones());
    empresa.ejecutar(QStringLiteral("UPDATE EMPRESAS SET NOMBREFISCAL_EMP = 'DISTRIBUCIONES Y SUCESIONES "
                                    "ALIMENTARIAS LEVANTE', TIPOEMPRESA_EMP = 'J', "
                                    "REPRESENTANTE_NOMBREFISCAL_EMP = 'FERNANDEZ DE LA TORRE, MARIA'"));
    // Closing and reopening reloads the row changed by the UPDATE, so the window reads the new
    // names.
    empresa.empresa.close();
    empresa.empresa.open();
    TFormModelo390 ventana(empresa.datos);
    mostrar(ventana);
    ventana.qvBotonNuevaLiquidacionClick();

    // The representative's name as stored and filed: its first 15 characters.
    auto *representante = ventana.findChild<TqvDBEdit *>(QStringLiteral("qvDBEdit_PJ_Nombre_1"));
    ASSERT_NE(representante, nullptr);
    // FERNANDEZ DE LA is the first 15 characters of the stored name; the typing limit checked next
    // is a separate value, 12.
    EXPECT_EQ(representante->text(), QStringLiteral("FERNANDEZ DE LA"));
    EXPECT_EQ(representante->LimiteTecleo(), 12);

    // The company's name above the pages of boxes starts at its beginning.
    QTabWidget *paginas = ventana.PageControl1();
    // Shows page 1 and lets the event loop run so its edits are displayed before their text and
    // cursor are read.
    paginas->setCurrentIndex(1);
    QApplication::processEvents();
    int cabeceras = 0;
    for (TqvDBEdit *e : paginas->widget(1)->findChildren<TqvDBEdit *>()) {
        if (e->DataField() != QStringLiteral("P1_1_NOMBRE_RAZONSOCIAL_390"))
            continue;
        ++cabeceras;
        EXPECT_TRUE(e->text().startsWith(QStringLiteral("DISTRIBUCIONES"))) << e->text().toStdString();
        // A cursor at 0 keeps the start of the name in view.
        EXPECT_EQ(e->cursorPosition(), 0);
    }
    // Exactly one edit on that page is bound to the name field.
    EXPECT_EQ(cabeceras, 1);

    // Page 1 in the form's order.
    QStringList titulos;
    // Keeps only group titles that start with a digit and are longer than one character, in
    // findChildren order.
    for (QGroupBox *g : paginas->widget(0)->findChildren<QGroupBox *>())
        if (g->title().size() > 1 && g->title().at(0).isDigit())
            titulos << g->title();
    // Stops the test before the indexed checks below when fewer than three numbered titles exist.
    ASSERT_GE(titulos.size(), 3);
    EXPECT_EQ(titulos[0], QStringLiteral("1. Sujeto pasivo"));
    EXPECT_EQ(titulos[1], QStringLiteral("2. Devengo"));
}

// The installation's settings with the developer's tax id, and the agency's
// folder, in folders of the test.
struct Instalacion {
    QTemporaryDir ajustes;
    QTemporaryDir aeat;
    Instalacion()
    {
        // Points system-scope ini settings at the temporary folder, so the developer's tax id is
        // stored there.
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, ajustes.path());
        GuardarClaveRegistro(ClaveRegistroPrograma, QStringLiteral("NifDesarrollador"), QStringLiteral("A1234567B"),
                             rdString);
        places::setAeatFolder(aeat.path());
    }
    // Clears the agency folder when the struct ends, since the temporary folder is removed with
    // it.
    ~Instalacion() { places::setAeatFolder(QString()); }
};

// A stored return opens with what its boxes call for: a split by territory
// greys box 85, box 93 typed locks the percentages and itself, the
// cash-criterion box 653 opens under the regime.
TEST(VentanaModelo390, AStoredReturnReopensWithItsPageSixStates)
{
    struct Caso {
        const char *nombre;
        const char *columna;
        const char *texto;
        bool compensacion85;
        bool porcentajes;
    };
    // For example, typing 7 in box 93 must leave boxes 85, 87 and 93 all disabled once the return
    // is reopened.
    const Caso casos[] = {
        {"split by percentage", "P6_87_390", "60", false, true},
        {"box 93 alone", "P6_93_390", "7", false, false},
        {"no split", "P6_85_390", "3", true, true},
    };
    Instalacion instalacion;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        // Each case gets a new company, so one stored return does not affect the next.
        EmpresaModelo390 empresa(opciones(true));
        {
            TFormModelo390 ventana(empresa.datos);
            mostrar(ventana);
            ventana.qvBotonNuevaLiquidacionClick();
            TeclearCasilla(ventana, QString::fromLatin1(caso.columna), QString::fromLatin1(caso.texto));
            ui::guardEvent([&] { ventana.qvBotonConfirmarDeclaracionClick(); });
            // Confirming must raise exactly one dialog, of kind Aviso.
            ASSERT_EQ(empresa.dialogos.kinds(), QStringList{QStringLiteral("Aviso")})
                << empresa.dialogos.kinds().join(' ').toStdString();
        }
        // A second window, built after the first is destroyed, opens the stored return.
        TFormModelo390 ventana(empresa.datos);
        mostrar(ventana);
        EXPECT_EQ(ventana.EditCasilla(QStringLiteral("P6_85_390"))->isEnabled(), caso.compensacion85);
        EXPECT_EQ(ventana.EditCasilla(QStringLiteral("P6_87_390"))->isEnabled(), caso.porcentajes);
        EXPECT_EQ(ventana.EditCasilla(QStringLiteral("P6_93_390"))->isEnabled(), caso.porcentajes);
        // Box 653 is enabled in every case because the company uses the cash criterion.
        EXPECT_TRUE(ventana.EditCasilla(QStringLiteral("P6_653_390"))->isEnabled());
    }
}

} // namespace
