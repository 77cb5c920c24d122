// Typing into the boxes of the return window: leaving a changed base writes
// its quota, the totals, the result and the settlement, and a confirmation
// stores them; page 6 splits the settlement by territory and keeps the
// volume total.
#include "empresa_modelo390.h"
#include "teclear_casilla.h"

#include "app/Varios.h"
#include "components/qvDBEdit.h"
#include "modelo390/Modelo390.h"
#include "platform/dataset/Field.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using empresa390::EmpresaModelo390;

fixtures::DemoCompanyOptions opciones()
{
    fixtures::DemoCompanyOptions o;
    o.seed = 3911;
    o.vatBookEntries = 300;
    // Before 2015 a confirmation writes the XML filing file.
    o.fiscalYear = 2014;
    return o;
}

class EdicionCasillas : public ::testing::Test {
protected:
    EdicionCasillas() : empresa(opciones()), ventana(empresa.datos)
    {
        QDir(empresa.carpeta.path()).mkpath(QStringLiteral("Mod_Oficiales/Modelo390"));
        places::setAeatFolder(aeat.path());
        ventana.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&ventana));
        ventana.qvBotonNuevaLiquidacionClick();
        EXPECT_TRUE(empresa.dialogos.kinds().isEmpty());
    }

    double valor(const QString &columna)
    {
        const int pagina = columna.mid(1, 1).toInt();
        return empresa.datos.PaginaModelo390(pagina).fieldByName(columna).asFloat();
    }

    // Types the text into the box as the user does, on its page, and leaves
    // it with Enter.
    void teclear(const QString &columna, const QString &texto) { TeclearCasilla(ventana, columna, texto); }

    void liquidacionCumpleSusFormulas()
    {
        EXPECT_NEAR(valor("P6_84_390"), valor("P4_65_390") + valor("P5_83_390") + valor("P6_658_390"), 1e-9);
        EXPECT_NEAR(valor("P6_86_390"), valor("P6_84_390") + valor("P6_659_390") - valor("P6_85_390"), 1e-9);
    }

    ~EdicionCasillas() override { places::setAeatFolder(QString()); }

    QTemporaryDir aeat;
    EmpresaModelo390 empresa;
    TFormModelo390 ventana;
};

TEST_F(EdicionCasillas, ABaseTypedOnEachPageRecomputesItsQuotaTheTotalsAndTheResult)
{
    const struct {
        const char *base;
        const char *cuota;
        const char *texto;
        double importe;
        double cuotaEsperada;
        // Boxes that move by the change of the base (+1/-1) or of the quota.
        std::vector<std::pair<const char *, int>> porBase, porCuota;
    } casos[] = {
        {"P2_01_390", "P2_02_390", "1.000,5", 1000.50, 40.02, {{"P2_33_390", 1}},
         {{"P2_34_390", 1}, {"P2_47_390", 1}, {"P4_65_390", 1}, {"P6_84_390", 1}, {"P6_86_390", 1}}},
        {"P3_190_390", "P3_191_390", "2500", 2500, 100, {{"P3_48_390", 1}},
         {{"P3_49_390", 1}, {"P4_64_390", 1}, {"P4_65_390", -1}, {"P6_86_390", -1}}},
        {"P4_208_390", "P4_209_390", "300", 300, 12, {{"P4_54_390", 1}},
         {{"P4_55_390", 1}, {"P4_64_390", 1}, {"P4_65_390", -1}, {"P6_84_390", -1}}},
        {"P7_654_390", "P7_655_390", "1000", 1000, 40, {}, {{"P6_86_390", 0}}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.base);
        const double base0 = valor(c.base);
        const double cuota0 = valor(c.cuota);
        std::map<std::string, double> antes;
        for (const auto &lista : {c.porBase, c.porCuota}) {
            for (const auto &[columna, signo] : lista)
                antes[columna] = valor(columna);
        }

        teclear(c.base, c.texto);

        EXPECT_DOUBLE_EQ(valor(c.base), c.importe);
        EXPECT_DOUBLE_EQ(valor(c.cuota), c.cuotaEsperada);
        for (const auto &[columna, signo] : c.porBase)
            EXPECT_NEAR(valor(columna), antes[columna] + signo * (c.importe - base0), 1e-6) << columna;
        for (const auto &[columna, signo] : c.porCuota)
            EXPECT_NEAR(valor(columna), antes[columna] + signo * (c.cuotaEsperada - cuota0), 1e-6) << columna;
        liquidacionCumpleSusFormulas();
        EXPECT_TRUE(empresa.dialogos.kinds().isEmpty()) << empresa.dialogos.kinds().join(' ').toStdString();
    }

    // A box left as it shows keeps its value and recomputes nothing.
    const double total = valor("P2_33_390");
    teclear(QStringLiteral("P2_01_390"), QString());
    EXPECT_DOUBLE_EQ(valor("P2_33_390"), total);
    EXPECT_DOUBLE_EQ(valor("P2_01_390"), 1000.50);
    EXPECT_EQ(ventana.EditCasilla(QStringLiteral("P2_01_390"))->text(), QStringLiteral("1.000,50"));

    // The confirmation stores what the rules wrote.
    empresa.dialogos.clear();
    ventana.qvBotonConfirmarDeclaracionClick();
    const QList<fb::Row> p2 = empresa.filas(QStringLiteral("SELECT P2_01_390, P2_02_390, P2_47_390 FROM MODELO390_P2"));
    ASSERT_EQ(p2.size(), 1);
    EXPECT_DOUBLE_EQ(p2[0].value(0).toDouble(), 1000.50);
    EXPECT_DOUBLE_EQ(p2[0].value(1).toDouble(), 40.02);
    const QList<fb::Row> p6 = empresa.filas(QStringLiteral("SELECT P6_84_390, P6_86_390 FROM MODELO390_P6"));
    const QList<fb::Row> p7 = empresa.filas(QStringLiteral("SELECT P7_655_390 FROM MODELO390_P7"));
    ASSERT_EQ(p6.size(), 1);
    EXPECT_NEAR(p6[0].value(0).toDouble(), valor("P6_84_390"), 1e-9);
    EXPECT_NEAR(p6[0].value(1).toDouble(), valor("P6_86_390"), 1e-9);
    EXPECT_DOUBLE_EQ(p7.value(0).value(0).toDouble(), 40.0);
}

// An amount too large for the box (the old rounding wrapped it into a
// negative quota) is refused on leaving the box: the message names it, the
// box shows what it held and no quota or total moves.
TEST_F(EdicionCasillas, AnAmountTooLargeForTheBoxIsRefusedAndTheBoxKeepsItsValue)
{
    teclear("P2_11_390", "1000");
    ASSERT_EQ(valor("P2_12_390"), 210.0);
    const double total = valor("P2_33_390");
    empresa.dialogos.clear();

    teclear("P2_11_390", "99999999999999999999");
    const std::vector<ui::DialogRequest> &vistos = empresa.dialogos.shown();
    ASSERT_EQ(vistos.size(), 1u) << empresa.dialogos.kinds().join(' ').toStdString();
    EXPECT_TRUE(vistos[0].text.contains(QStringLiteral("La casilla 11 de la página 2 no admite el importe ")))
        << vistos[0].text.toStdString();
    EXPECT_EQ(valor("P2_11_390"), 1000.0);
    EXPECT_EQ(ventana.EditCasilla(QStringLiteral("P2_11_390"))->text(), QStringLiteral("1.000,00"));
    EXPECT_EQ(valor("P2_12_390"), 210.0);
    EXPECT_EQ(valor("P2_33_390"), total);

    // A box without rules is checked too: total 33 is editable.
    empresa.dialogos.clear();
    teclear("P2_33_390", "-10000000000000");
    ASSERT_EQ(empresa.dialogos.shown().size(), 1u);
    EXPECT_TRUE(empresa.dialogos.shown()[0].text.contains(QStringLiteral("La casilla 33 de la página 2")));
    EXPECT_EQ(valor("P2_33_390"), total);
}

TEST_F(EdicionCasillas, PageSixSplitsTheSettlementAndKeepsTheVolumeTotal)
{
    const double resultado = valor("P6_84_390");
    teclear(QStringLiteral("P6_87_390"), QStringLiteral("60"));
    // Box 92 is held to the company's decimals, as it shows.
    EXPECT_DOUBLE_EQ(valor("P6_92_390"), Redondear(resultado * 60 / 100, Decimales));
    EXPECT_NEAR(valor("P6_94_390"), valor("P6_92_390") + valor("P6_659_390") - valor("P6_93_390"), 1e-9);
    EXPECT_DOUBLE_EQ(valor("P6_86_390"), 0.0);
    EXPECT_FALSE(ventana.EditCasilla(QStringLiteral("P6_85_390"))->isEnabled());

    // Back to no split: the settlement as before, box 85 open again.
    teclear(QStringLiteral("P6_87_390"), QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(valor("P6_92_390"), 0.0);
    EXPECT_DOUBLE_EQ(valor("P6_94_390"), 0.0);
    liquidacionCumpleSusFormulas();
    EXPECT_TRUE(ventana.EditCasilla(QStringLiteral("P6_85_390"))->isEnabled());

    // A comma typed enters the decimal comma, a letter or a sign nothing;
    // the total follows.
    const double total = valor("P6_108_390");
    const double antes = valor("P6_105_390");
    teclear(QStringLiteral("P6_105_390"), QStringLiteral("-12a34,5x"));
    EXPECT_DOUBLE_EQ(valor("P6_105_390"), 1234.5);
    EXPECT_NEAR(valor("P6_108_390"), total + 1234.5 - antes, 1e-6);
    EXPECT_EQ(ventana.EditCasilla(QStringLiteral("P6_105_390"))->text(), QStringLiteral("1.234,50"));
    EXPECT_TRUE(empresa.dialogos.kinds().isEmpty()) << empresa.dialogos.kinds().join(' ').toStdString();
}

TEST_F(EdicionCasillas, AZeroTypedOverAnExemptSupplyIsKeptAndTheVolumeFallsBack)
{
    teclear(QStringLiteral("P6_104_390"), QStringLiteral("2000"));
    const double total = valor("P6_108_390");
    teclear(QStringLiteral("P6_104_390"), QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(valor("P6_104_390"), 0.0);
    EXPECT_NEAR(valor("P6_108_390"), total - 2000, 1e-6);
    EXPECT_EQ(ventana.EditCasilla(QStringLiteral("P6_104_390"))->text(), QString());
    EXPECT_TRUE(empresa.dialogos.kinds().isEmpty()) << empresa.dialogos.kinds().join(' ').toStdString();
}

} // namespace
