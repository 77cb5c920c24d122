// The box editing of the 2012 and 2011 layouts without widgets, as the
// window tells it the events (the text a box is left with, the record's
// amounts with what its field took from that text): typed 0 and emptied
// boxes (an emptied box counts as 0) in the exempt supplies, box 85, the
// percentages and box 93, each followed by the values the confirmation
// files; the lock rule after a new
// return and at opening; box 110 in red.
#include "casillas_prueba.h"

#include "app/FormatoNumerico.h"
#include "modelo390/engine/CargaPagina6.h"
#include "modelo390/engine/EdicionModelo390Anterior.h"
#include "modelo390/engine/ErrorModelo390.h"
#include "modelo390/engine/RecalculoModelo390_2011.h"
#include "modelo390/engine/RecalculoModelo390_2012.h"
#include "modelo390/engine/ReglasModelo390Anterior.h"
#include "modelo390/engine/ValoresCasillas.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using casillas390::clave;
using casillas390::importe;
using casillas390::poner;

constexpr int Decimales = 2;
const char *const Territorio84 = "Administraciones_SumResultados";

struct Capa {
    const char *nombre;
    const ReglasModelo390Anterior &(*reglas)();
    // The 2011 record keeps its amounts as texts, an emptied box as "0";
    // the 2012 one as numbers, an emptied box as NULL.
    bool textos;
};

const Capa Capas[] = {{"2012", &ReglasModelo390_2012, false}, {"2011", &ReglasModelo390_2011, true}};

class EdicionAnterior : public ::testing::TestWithParam<Capa> {
protected:
    EdicionAnterior() : edicion(GetParam().reglas(), Decimales, [this] { return libro; }) {}

    // What the box's field takes from a typed text.
    QVariant campo(const QString &Texto) const
    {
        if (GetParam().textos)
            return Texto.isEmpty() ? QStringLiteral("0") : QString(Texto).remove(QLatin1Char('.'));
        if (Texto.isEmpty())
            return QVariant();
        return LeerImporte(Texto).value();
    }

    // The user enters a box of page 6, types Texto over what it held and
    // leaves it.
    AspectoCasillas teclear(const char *Casilla, const QString &Texto, bool EnEdicion = true)
    {
        const ClaveCasilla k = clave(6, Casilla);
        const QVariant antes = valores.valor(k);
        edicion.Entrar(k, antes.isNull() ? std::nullopt : std::optional<double>(valores.importe(k)));
        valores.asignar(k, campo(Texto));
        return edicion.Salir(k, Texto, valores, EnEdicion);
    }

    static std::map<QString, bool> disponibles(const AspectoCasillas &Aspecto)
    {
        std::map<QString, bool> d;
        for (const auto &[k, disponible] : Aspecto.disponibles)
            d[k.casilla] = disponible;
        return d;
    }

    // A result of 5000 settled by the annual settlement.
    void anual5000()
    {
        poner(valores, 4, "65", 5000.0);
        poner(valores, 6, "84", 5000.0);
        poner(valores, 6, "86", 5000.0);
    }
    // Back at the annual settlement: 84 the result, 86 as given, the
    // territory section at 0.
    void liquidacionAnual(double Resultado86)
    {
        EXPECT_DOUBLE_EQ(importe(valores, 6, "84"), 5000.0);
        EXPECT_DOUBLE_EQ(importe(valores, 6, "86"), Resultado86);
        for (const char *c : {Territorio84, "92", "94"})
            EXPECT_DOUBLE_EQ(importe(valores, 6, c), 0.0) << c;
    }

    double libro = 0;
    ValoresCasillas valores;
    EdicionModelo390Anterior edicion;
};

// A new return whose books gave 2000 of exports (104), 500 of exempt
// intra-community supplies (103) and 150 of surcharge bases (112), over a
// volume of 1000 in the general regime.
ResultadoPagina6 cargada(ValoresCasillas &v)
{
    poner(v, 6, "99", 1000.0);
    for (const char *c : {"103", "104", "112"})
        poner(v, 6, c, 0.0);
    ResultadoPagina6 r;
    r.EntregasIntracomunitariasExentas = 500;
    r.ExportacionesExentasConDrchoDedu = 2000;
    r.EntregasBienesInstalacionOtrosEM = 150;
    return r;
}

TEST_P(EdicionAnterior, AnExemptSupplyTypedZeroOrEmptiedIsFiledAsZero)
{
    const struct {
        const char *casilla;
        double ValoresTrabajoModelo390Anterior::*trabajo;
        double cargado;
    } casos[] = {{"103", &ValoresTrabajoModelo390Anterior::EntregasIntracomunitariasExentas, 500},
                 {"104", &ValoresTrabajoModelo390Anterior::ExportacionesExentasConDrchoDedu, 2000},
                 {"112", &ValoresTrabajoModelo390Anterior::EntregasBienesInstalacionOtrosEM, 150}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.casilla);
        valores = ValoresCasillas();
        edicion.NuevaLiquidacion(valores, cargada(valores));
        teclear(c.casilla, QStringLiteral("2.000,00"));
        EXPECT_DOUBLE_EQ(edicion.Trabajo().*c.trabajo, 2000.0);
        const double con2000 = 1000 + 500 + 2000 + 150 - c.cargado + 2000;
        EXPECT_DOUBLE_EQ(importe(valores, 6, "108"), con2000);

        // Emptied: the box counts as 0, the volume falls back.
        teclear(c.casilla, QString());
        EXPECT_DOUBLE_EQ(edicion.Trabajo().*c.trabajo, 0.0);
        EXPECT_DOUBLE_EQ(importe(valores, 6, "108"), con2000 - 2000);

        // Entered empty and left empty (or at 0): nothing changes.
        poner(valores, 6, "108", -1.0);
        teclear(c.casilla, QString());
        teclear(c.casilla, QStringLiteral("0"));
        EXPECT_DOUBLE_EQ(importe(valores, 6, "108"), -1.0);
        teclear(c.casilla, QStringLiteral("2000"));
        EXPECT_DOUBLE_EQ(importe(valores, 6, "108"), con2000);

        // Typed 0 over an amount (the box then shows empty): the volume
        // falls back.
        teclear(c.casilla, QStringLiteral("2000"));
        teclear(c.casilla, QStringLiteral("0"));
        EXPECT_DOUBLE_EQ(edicion.Trabajo().*c.trabajo, 0.0);
        EXPECT_DOUBLE_EQ(importe(valores, 6, "108"), con2000 - 2000);
    }
}

TEST_P(EdicionAnterior, AnEmptiedOrZeroedBox85CountsAsChanged)
{
    for (const QString &texto : {QString(), QStringLiteral("0")}) {
        SCOPED_TRACE(texto.toStdString());
        valores = ValoresCasillas();
        poner(valores, 6, "84", 500.0);
        poner(valores, 6, "85", 120.0);
        poner(valores, 6, "86", 380.0);
        const AspectoCasillas aspecto = teclear("85", texto);
        EXPECT_DOUBLE_EQ(importe(valores, 6, "86"), 500.0);
        // 85 at 0: the percentages and box 93 open.
        const auto d = disponibles(aspecto);
        EXPECT_TRUE(d.at("85"));
        EXPECT_TRUE(d.at("87"));
        EXPECT_TRUE(d.at("93"));
    }
    // Outside the record's editing nothing runs.
    poner(valores, 6, "85", 120.0);
    teclear("85", QString(), false);
    EXPECT_DOUBLE_EQ(importe(valores, 6, "86"), 500.0);
}

TEST_P(EdicionAnterior, AnEmptiedPercentageEndsTheSplitItMade)
{
    anual5000();
    libro = 120;
    // Passing through an empty percentage changes nothing.
    EXPECT_TRUE(teclear("88", QString()).disponibles.empty());
    EXPECT_DOUBLE_EQ(importe(valores, 6, "86"), 5000.0);
    auto d = disponibles(teclear("87", QStringLiteral("100")));
    EXPECT_FALSE(d.at("85"));
    EXPECT_DOUBLE_EQ(importe(valores, 6, Territorio84), 5000.0);
    EXPECT_DOUBLE_EQ(importe(valores, 6, "84"), 0.0);

    // The percentage held 100: emptying it is a change, back to the annual
    // settlement with the ledger's compensation, which locks the split.
    d = disponibles(teclear("87", QString()));
    EXPECT_TRUE(d.at("85"));
    EXPECT_FALSE(d.at("87"));
    EXPECT_FALSE(d.at("93"));
    EXPECT_DOUBLE_EQ(importe(valores, 6, "85"), 120.0);
    liquidacionAnual(4880.0);
}

TEST_P(EdicionAnterior, Box93AtZeroEndsTheSplitAndTheZeroIsFiled)
{
    anual5000();
    poner(valores, 6, "85", 0.0);
    teclear("87", QStringLiteral("100"));
    auto d = disponibles(teclear("93", QStringLiteral("1500,5")));
    EXPECT_DOUBLE_EQ(edicion.Trabajo().ComCuotasEjercicioAnteriorTC, 1500.5);
    EXPECT_DOUBLE_EQ(importe(valores, 6, "94"), 3499.5);
    EXPECT_FALSE(d.at("85"));

    // 87 back to 0: box 93 still holds the split.
    teclear("87", QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(importe(valores, 6, "94"), -1500.5);
    EXPECT_DOUBLE_EQ(importe(valores, 6, "84"), 0.0);

    // Emptying box 93, as typing 0, ends the split.
    libro = 0;
    for (const QString &texto : {QString(), QStringLiteral("0")}) {
        SCOPED_TRACE(texto.toStdString());
        teclear("93", QStringLiteral("1500,5"));
        EXPECT_DOUBLE_EQ(importe(valores, 6, "94"), -1500.5);
        EXPECT_DOUBLE_EQ(importe(valores, 6, "84"), 0.0);
        d = disponibles(teclear("93", texto));
        EXPECT_DOUBLE_EQ(edicion.Trabajo().ComCuotasEjercicioAnteriorTC, 0.0);
        EXPECT_TRUE(d.at("85"));
        EXPECT_TRUE(d.at("87"));
        liquidacionAnual(5000.0);
    }
}

TEST_P(EdicionAnterior, TheLockRuleHoldsAfterANewReturnAndAtOpening)
{
    poner(valores, 6, "85", 980.15);
    auto d = disponibles(edicion.NuevaLiquidacion(valores, cargada(valores)));
    EXPECT_TRUE(d.at("85"));
    for (const char *c : {"87", "88", "89", "90", "91", "93"})
        EXPECT_FALSE(d.at(c)) << c;

    // A stored return: its box 93 is the working value and holds the split.
    ValoresCasillas guardada;
    poner(guardada, 6, "93", GetParam().textos ? QVariant(QStringLiteral("40,5")) : QVariant(40.5));
    poner(guardada, 6, "104", GetParam().textos ? QVariant(QStringLiteral("7")) : QVariant(7.0));
    d = disponibles(edicion.DeclaracionAbierta(guardada));
    EXPECT_FALSE(d.at("85"));
    EXPECT_TRUE(d.at("87"));
    EXPECT_DOUBLE_EQ(edicion.Trabajo().ComCuotasEjercicioAnteriorTC, 40.5);
    EXPECT_DOUBLE_EQ(edicion.Trabajo().ExportacionesExentasConDrchoDedu, 7.0);
}

TEST_P(EdicionAnterior, Box110IsRedWhenNegativeWhereTheLayoutRulesIt)
{
    const bool regla110 = GetParam().reglas().casilla110;
    poner(valores, 6, "110", -30.0);
    const AspectoCasillas aspecto = edicion.NuevaLiquidacion(valores, cargada(valores));
    ASSERT_EQ(aspecto.enRojo.size(), regla110 ? 1u : 0u);
    if (!regla110)
        return;
    EXPECT_EQ(aspecto.enRojo.front(), std::make_pair(clave(6, "110"), true));
    const AspectoCasillas positivo = teclear("110", QStringLiteral("30"));
    ASSERT_EQ(positivo.enRojo.size(), 1u);
    EXPECT_FALSE(positivo.enRojo.front().second);
    EXPECT_DOUBLE_EQ(importe(valores, 6, "108"), 1000 + 500 + 2000 + 150 + 30);
}

// Box 108 follows the boxes it adds whatever changed them: box 99 that the
// 2012 rules recompute from a base of page 2, and a box left with a new
// amount; a box left as it was, or a box 108 does not add, leaves it alone.
TEST_P(EdicionAnterior, Box108FollowsABoxItAddsChangedByTheUserOrARule)
{
    edicion.NuevaLiquidacion(valores, cargada(valores));
    const double cargado = 1000 + 500 + 2000 + 150;
    poner(valores, 6, "108", -1.0);
    teclear("105", QStringLiteral("250"));
    EXPECT_DOUBLE_EQ(importe(valores, 6, "108"), cargado + 250);
    poner(valores, 6, "108", -1.0);
    teclear("105", QStringLiteral("250"));
    teclear("97", QStringLiteral("12"));
    EXPECT_DOUBLE_EQ(importe(valores, 6, "108"), -1.0);
    teclear("107", QString());
    EXPECT_DOUBLE_EQ(importe(valores, 6, "108"), -1.0) << "107 was empty and stays so";
    teclear("107", QStringLiteral("50"));
    EXPECT_DOUBLE_EQ(importe(valores, 6, "108"), cargado + 250 - 50);
    teclear("105", QString());
    EXPECT_DOUBLE_EQ(importe(valores, 6, "108"), cargado - 50) << "an emptied box counts as 0";
    teclear("105", QStringLiteral("250"));

    // A base of the general regime at 21 % on page 2, the only one: the
    // 2012 rules make box 99 of it.
    const ClaveCasilla base = clave(2, "05");
    edicion.Entrar(base, std::nullopt);
    poner(valores, 2, "05", GetParam().textos ? QVariant(QStringLiteral("400")) : QVariant(400.0));
    edicion.Salir(base, QStringLiteral("400"), valores, true);
    const double con99 = GetParam().reglas().recalcula99 ? 400 : 1000;
    EXPECT_DOUBLE_EQ(importe(valores, 6, "99"), con99);
    EXPECT_DOUBLE_EQ(importe(valores, 6, "108"), con99 - 1000 + cargado + 250 - 50);
}

// Box 108 adds what the boxes of page 6 hold: a box whose amount takes the
// sum beyond what 108 holds is refused as it is left, not first at the
// confirmation; the box goes back to its amount and 108 stays.
TEST_P(EdicionAnterior, ABoxThatTakesBox108BeyondItsLimitIsRefusedAsItIsLeft)
{
    edicion.NuevaLiquidacion(valores, cargada(valores));
    teclear("105", QStringLiteral("9999990000"));
    const double suma = importe(valores, 6, "108");
    ASSERT_LT(suma, 9999999999.9999);
    const double cien = importe(valores, 6, "100");
    try {
        teclear("100", QStringLiteral("10000"));
        ADD_FAILURE() << "box 100 was taken";
    } catch (const RechazoModelo390 &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(
            QStringLiteral("La casilla 100 de la página 6 no admite ese importe: con él, la casilla 108 de la página 6 "
                           "pasaría a 10.000.")))
            << e.what();
    }
    EXPECT_DOUBLE_EQ(importe(valores, 6, "100"), cien);
    EXPECT_DOUBLE_EQ(importe(valores, 6, "108"), suma);
    teclear("100", QStringLiteral("5000"));
    EXPECT_DOUBLE_EQ(importe(valores, 6, "108"), suma + 5000 - cien);
}

INSTANTIATE_TEST_SUITE_P(Capas, EdicionAnterior, ::testing::ValuesIn(Capas),
                         [](const ::testing::TestParamInfo<Capa> &i) { return std::string("Capa") + i.param.nombre; });

} // namespace
