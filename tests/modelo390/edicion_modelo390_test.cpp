// The editing model of a return without its window: boxes entered, typed
// into and left, a return opened or loaded, and what the model answers:
// the boxes' new values and which boxes open, close or turn red.
#include "modelo390/engine/CargaPagina6.h"
#include "modelo390/engine/DisenoModelo390.h"
#include "modelo390/engine/DisenoModelo390Actual.h"
#include "modelo390/engine/EdicionModelo390.h"
#include "modelo390/engine/ErrorModelo390.h"
#include "modelo390/engine/LimitesCasillas.h"
#include "modelo390/engine/ValoresCasillas.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

// Builds the key the model and the values use for a box; the box's text is converted from
// std::string to QString.
ClaveCasilla clave(int pagina, const std::string &casilla)
{
    return {pagina, QString::fromStdString(casilla)};
}

// The window as far as the model sees it: the boxes as the pages hold them,
// and what each box shows.
struct Ventana {
    // The amount the model's callback returns as the compensation; comprobar's expected 85 = 10
    // comes from this default.
    double aCompensar = 10;
    // When set, the callback throws before returning, as
    // AFailedReadOfTheCompensationChangesNothing needs.
    bool fallaACompensar = false;
    // The callback reads aCompensar and fallaACompensar through the captured this, so a Ventana
    // must stay where it was built: a copy's model would still read the original's fields.
    EdicionModelo390 edicion{DisenoModelo390Actual(), 2, [this] {
                                 if (fallaACompensar)
                                     throw std::runtime_error("sin conexión");
                                 return aCompensar;
                             }};
    // Salir changes these values in place (a base typed rewrites its quota here), so the tests
    // read the model's results from v.
    ValoresCasillas v;
    // Only boxes that some answer mentioned get an entry here; a missing key is how SinTocar is
    // told apart from open or closed.
    std::map<ClaveCasilla, bool> abiertas;
    std::map<ClaveCasilla, bool> rojas;

    // Merges one answer into the window's state: a box mentioned again takes its newest state, and
    // a box not mentioned keeps the one it had.
    void mostrar(const AspectoCasillas &a)
    {
        for (const auto &[c, abierta] : a.disponibles)
            abiertas[c] = abierta;
        for (const auto &[c, roja] : a.enRojo)
            rojas[c] = roja;
    }
    // Enters the box, types the value (NULL: empties it) and leaves it.
    void teclear(int pagina, const std::string &casilla, const QVariant &valor, bool enEdicion = true)
    {
        // Entrar is given the value held before typing, so that Salir can tell a changed box from
        // one left as entered; in that case no rule runs.
        const ClaveCasilla c = clave(pagina, casilla);
        edicion.Entrar(c, v.valor(c));
        v.asignar(c, valor);
        // enEdicion false stands for leaving a box while the page is only browsed; most rules then
        // run nothing.
        mostrar(edicion.Salir(c, v, enEdicion));
    }
    // Writes straight into the values with no call to the model, so no rule runs; tests use it to
    // set up a state or to plant a value that shows whether a rule later rewrote it.
    void poner(int pagina, const std::string &casilla, double valor) { v.asignar(clave(pagina, casilla), valor); }
    double importe(int pagina, const std::string &casilla) const { return v.importe(clave(pagina, casilla)); }
    // Looks only at page 6 and gives nullopt when no answer has ever mentioned the box.
    std::optional<bool> abierta(const std::string &casilla) const
    {
        const auto it = abiertas.find(clave(6, casilla));
        return it == abiertas.end() ? std::nullopt : std::optional<bool>(it->second);
    }
};

// What a box of page 6 shows at the end: open, closed, or as it was.
enum Estado { Abierta, Cerrada, SinTocar };

// One scenario for comprobar: the steps to run, the amounts expected by (page, box), the page-6
// states expected, and the value the model should keep from box 93.
struct Secuencia {
    const char *nombre;
    std::function<void(Ventana &)> pasos;
    std::map<std::pair<int, std::string>, double> casillas;
    std::map<std::string, Estado> estados = {}; // page-6 boxes
    // Compared with ComCuotasEjercicioAnteriorTC only when set; nullopt skips the check.
    std::optional<double> memoria93 = std::nullopt;
};

// A return whose result 65 is 40.00 (box 01 at 1000.00), 10.00 to compensate:
// 84 = 40, 85 = 10, 86 = 30.
void comprobar(const Secuencia &s)
{
    SCOPED_TRACE(s.nombre);
    Ventana w;
    // Totals start from box 01 = 1000 and 02 = 40, so the quota is 4% of the base; CalcularTotales
    // then fills the totals before any step runs.
    w.poner(2, "01", 1000);
    w.poner(2, "02", 40);
    w.edicion.CalcularTotales(w.v);
    s.pasos(w);
    for (const auto &[casilla, esperado] : s.casillas)
        EXPECT_NEAR(w.importe(casilla.first, casilla.second), esperado, 1e-9) << "box " << casilla.second;
    for (const auto &[casilla, estado] : s.estados) {
        const std::optional<bool> abierta = w.abierta(casilla);
        if (estado == SinTocar) {
            // SinTocar means no answer mentioned the box at all, not that it was answered closed.
            EXPECT_FALSE(abierta) << "box " << casilla;
        } else {
            EXPECT_EQ(abierta, std::optional<bool>(estado == Abierta)) << "box " << casilla;
        }
    }
    if (s.memoria93) {
        EXPECT_EQ(w.edicion.ComCuotasEjercicioAnteriorTC(), *s.memoria93);
    }
}

TEST(EdicionModelo390, BaseAndQuotaBoxes)
{
    // In the first case 01 = 2000 gives 02 = 80 at the same 4%, and 86 = 84 − 85 = 80 − 10 = 70.
    const Secuencia secuencias[] = {
        {"a base changed writes its quota and the totals",
         [](Ventana &w) { w.teclear(2, "01", 2000.0); },
         {{{2, "02"}, 80}, {{2, "33"}, 2000}, {{2, "34"}, 80}, {{2, "47"}, 80}, {{4, "65"}, 80}, {{6, "84"}, 80},
          {{6, "85"}, 10}, {{6, "86"}, 70}}},
        {"a base left as entered runs nothing",
         [](Ventana &w) {
             // 33 = 5 is a planted value: 01 retyped as 1000, the value it already held, must
             // leave it untouched.
             w.poner(2, "33", 5);
             w.teclear(2, "01", 1000.0);
         },
         {{{2, "33"}, 5}}},
        {"a base changed while its page is browsed runs nothing",
         [](Ventana &w) { w.teclear(2, "01", 2000.0, false); },
         {{{2, "02"}, 40}, {{2, "33"}, 1000}}},
        {"an emptied base writes 0 into its quota",
         [](Ventana &w) { w.teclear(2, "01", QVariant()); },
         {{{2, "02"}, 0}, {{2, "33"}, 0}, {{6, "84"}, 0}, {{6, "86"}, -10}}},
        {"a page-7 base writes the box after it",
         [](Ventana &w) { w.teclear(7, "654", 1000.0); },
         {{{7, "655"}, 40}}},
        {"a base without a rate recomputes the totals alone",
         [](Ventana &w) { w.teclear(2, "27", 100.0); },
         {{{2, "28"}, 0}, {{2, "33"}, 1100}, {{6, "84"}, 40}}},
        {"a quota typed recomputes the totals, whatever its page's state",
         [](Ventana &w) { w.teclear(2, "02", 50.0, false); },
         {{{2, "01"}, 1000}, {{2, "34"}, 50}, {{2, "47"}, 50}, {{6, "84"}, 50}, {{6, "86"}, 40}}},
        {"a quota left as entered runs nothing",
         [](Ventana &w) {
             // 34 = 7 is planted likewise: 02 retyped as 40 runs no totals.
             w.poner(2, "34", 7);
             w.teclear(2, "02", 40.0);
         },
         {{{2, "34"}, 7}}},
        {"a base changed after a split keeps the split",
         [](Ventana &w) {
             // The split is taken on 84, not on 86: after 01 = 2000, 84 = 80, so 92 = 60% of 80 =
             // 48, while 85 keeps 10 and 86 stays 0.
             w.teclear(6, "87", 60.0);
             w.teclear(2, "01", 2000.0);
         },
         {{{6, "84"}, 80}, {{6, "85"}, 10}, {{6, "86"}, 0}, {{6, "92"}, 48}, {{6, "94"}, 48}},
         {{"85", Cerrada}}},
    };
    for (const Secuencia &s : secuencias)
        comprobar(s);
}

TEST(EdicionModelo390, TheSettlementAndItsSplitByTerritory)
{
    // With every percentage 0, typing 93 = 5 zeroes 85 and 86 and leaves 94 = 92 − 93 = 0 − 5 =
    // −5; the model keeps the 5.
    const Secuencia secuencias[] = {
        {"93 typed with every percentage 0 splits the settlement",
         [](Ventana &w) { w.teclear(6, "93", 5.0); },
         {{{6, "84"}, 40}, {{6, "85"}, 0}, {{6, "86"}, 0}, {{6, "92"}, 0}, {{6, "93"}, 5}, {{6, "94"}, -5}},
         // The lock waits for the next change of 85 or the next loading.
         {{"85", Cerrada}, {"87", SinTocar}, {"93", SinTocar}},
         5},
        {"93 back to 0 resets the settlement and reopens 85",
         [](Ventana &w) {
             // Going back to 0 rereads the compensation, so 85 returns to 10 and 86 to 40 − 10 =
             // 30, and the value kept drops to 0.
             w.teclear(6, "93", 5.0);
             w.teclear(6, "93", 0.0);
         },
         {{{6, "85"}, 10}, {{6, "86"}, 30}, {{6, "92"}, 0}, {{6, "94"}, 0}},
         {{"85", Abierta}, {"87", Abierta}, {"91", Abierta}, {"93", Abierta}},
         0},
        {"an emptied 93 runs nothing and keeps the value typed before",
         [](Ventana &w) {
             // An empty 93 is not treated as 0: the settlement stays split and the model still
             // keeps 5.
             w.teclear(6, "93", 5.0);
             w.teclear(6, "93", QVariant());
         },
         {{{6, "85"}, 0}, {{6, "86"}, 0}, {{6, "94"}, -5}},
         {{"85", Cerrada}},
         5},
        {"93 left as entered keeps the settlement",
         [](Ventana &w) {
             // 85 = 3 is planted after the split; retyping 93 unchanged must not reset it.
             w.teclear(6, "93", 5.0);
             w.poner(6, "85", 3);
             w.teclear(6, "93", 5.0);
         },
         {{{6, "85"}, 3}},
         {},
         5},
        {"a percentage splits and closes 85",
         [](Ventana &w) { w.teclear(6, "87", 60.0); },
         {{{6, "84"}, 40}, {{6, "85"}, 10}, {{6, "86"}, 0}, {{6, "92"}, 24}, {{6, "93"}, 0}, {{6, "94"}, 24}},
         {{"85", Cerrada}, {"87", SinTocar}}},
        {"every percentage back to 0 resets the settlement",
         [](Ventana &w) {
             // 88 goes to 30 and then back to 0; once no percentage is above 0 the split ends.
             w.teclear(6, "88", 30.0);
             w.teclear(6, "88", 0.0);
         },
         {{{6, "85"}, 10}, {{6, "86"}, 30}, {{6, "92"}, 0}, {{6, "94"}, 0}},
         {{"85", Abierta}, {"87", Abierta}, {"93", Abierta}}},
        {"a 93 kept keeps the split when the percentages go back to 0",
         [](Ventana &w) {
             // While 93 keeps 5 the settlement stays split, even with every percentage back at 0,
             // so 85 and 86 remain 0.
             w.teclear(6, "93", 5.0);
             w.teclear(6, "87", 60.0);
             w.teclear(6, "87", 0.0);
         },
         {{{6, "85"}, 0}, {{6, "86"}, 0}, {{6, "92"}, 0}, {{6, "94"}, 0}},
         {{"85", Cerrada}},
         5},
        {"a percentage left while its page is browsed runs nothing",
         [](Ventana &w) { w.teclear(6, "87", QVariant(), false); },
         {{{6, "86"}, 30}},
         {{"85", SinTocar}}},
        {"85 typed: 86 follows, and the lock follows box 93",
         [](Ventana &w) {
             // 93 is planted with poner, so the model keeps nothing from it (expected 0), yet
             // typing 85 still closes the percentages because box 93 holds a value; 86 = 40 − 15 =
             // 25.
             w.poner(6, "93", 5);
             w.teclear(6, "85", 15.0);
         },
         {{{6, "85"}, 15}, {{6, "86"}, 25}},
         {{"85", SinTocar}, {"87", Cerrada}, {"90", Cerrada}, {"93", Cerrada}},
         0},
        {"85 typed without box 93 leaves the percentages open",
         [](Ventana &w) { w.teclear(6, "85", 15.0); },
         {{{6, "86"}, 25}},
         {{"87", Abierta}, {"93", Abierta}}},
    };
    for (const Secuencia &s : secuencias)
        comprobar(s);
}

TEST(EdicionModelo390, TheVolumeBoxesAndTheExemptSupplies)
{
    // The expected 108 = 850 matches 500 + 300 + 70 − 20, and emptying 103 below lowers it by 500
    // to 350.
    Ventana w;
    w.teclear(6, "103", 500.0);
    w.teclear(6, "104", 300.0);
    w.teclear(6, "112", 70.0);
    w.teclear(6, "106", 20.0);
    EXPECT_DOUBLE_EQ(w.importe(6, "108"), 850);
    // The model keeps the amounts typed into 103 and 104 apart from the boxes.
    EXPECT_EQ(w.edicion.EntregasIntracomunitariasExentas(), 500);
    EXPECT_EQ(w.edicion.ExportacionesExentasConDrchoDedu(), 300);
    // 112 is a plain volume box here: its own value is kept by the loader.
    EXPECT_EQ(w.edicion.EntregasBienesInstalacionOtrosEM(), 0);

    // Left as entered: 108 is not recomputed, nothing is kept.
    w.poner(6, "108", 3);
    // 103 is retyped as the value it holds and 99 goes from empty to empty, so neither changes and
    // the planted 108 = 3 survives.
    w.teclear(6, "103", 500.0);
    w.teclear(6, "99", QVariant());
    EXPECT_DOUBLE_EQ(w.importe(6, "108"), 3);

    // Emptying a box with a value changes it.
    w.teclear(6, "103", QVariant());
    // Emptying 103 counts as a change: the kept amount falls to 0 and 108 is recomputed.
    EXPECT_EQ(w.edicion.EntregasIntracomunitariasExentas(), 0);
    EXPECT_DOUBLE_EQ(w.importe(6, "108"), 350);
    // No volume or exempt box opens or closes any other box.
    EXPECT_TRUE(w.abiertas.empty());
}

// One stored return: its page-6 amounts, the cash-criterion flag passed on opening, and the states
// and kept value expected afterwards.
struct CasoApertura {
    const char *nombre;
    std::map<std::string, double> pagina6;
    bool criterioCaja;
    bool compensacion85, porcentajes, criterioCaja653, rojo110;
    double memoria93;
};

TEST(EdicionModelo390, AStoredReturnOpensWithThePageSixStatesOfItsBoxes)
{
    // A percentage above 0 closes 85 only; a stored 93 closes 85 and every percentage and is kept;
    // the cash criterion opens 653, and a negative 110 turns red.
    const CasoApertura casos[] = {
        {"no split", {}, false, true, true, false, false, 0},
        {"split by percentage", {{"87", 60}}, false, false, true, false, false, 0},
        {"box 93 stored", {{"93", 7}}, false, false, false, false, false, 7},
        {"cash criterion, 110 negative", {{"110", -3}}, true, true, true, true, true, 0},
    };
    for (const CasoApertura &c : casos) {
        SCOPED_TRACE(c.nombre);
        Ventana w;
        for (const auto &[casilla, valor] : c.pagina6)
            w.poner(6, casilla, valor);
        // Planted values that must be kept on opening; unlike typing, opening also keeps 112's
        // amount.
        w.poner(6, "103", 11);
        w.poner(6, "104", 22);
        w.poner(6, "112", 33);
        w.mostrar(w.edicion.DeclaracionAbierta(w.v, c.criterioCaja));
        EXPECT_EQ(w.abierta("85"), c.compensacion85);
        for (const char *p : {"87", "88", "89", "90", "91", "93"})
            EXPECT_EQ(w.abierta(p), c.porcentajes) << p;
        EXPECT_EQ(w.abierta("653"), c.criterioCaja653);
        // at() throws if 110 was not reported, so every opening must report 110 either red or not.
        EXPECT_EQ(w.rojas.at(clave(6, "110")), c.rojo110);
        EXPECT_EQ(w.edicion.ComCuotasEjercicioAnteriorTC(), c.memoria93);
        EXPECT_EQ(w.edicion.EntregasIntracomunitariasExentas(), 11);
        EXPECT_EQ(w.edicion.ExportacionesExentasConDrchoDedu(), 22);
        EXPECT_EQ(w.edicion.EntregasBienesInstalacionOtrosEM(), 33);
    }
}

TEST(EdicionModelo390, ANewReturnForgetsBox93AndKeepsWhatItsLoaderGives)
{
    Ventana w;
    w.teclear(6, "93", 5.0);
    // A new return forgets the value kept from box 93.
    w.edicion.NuevaLiquidacion();
    EXPECT_EQ(w.edicion.ComCuotasEjercicioAnteriorTC(), 0);

    // The values are cleared before loading, so the kept amounts below can only come from the
    // ResultadoPagina6 and not from any box.
    w.v = ValoresCasillas();
    w.poner(6, "93", 0);
    ResultadoPagina6 cargado;
    cargado.CriterioCaja = true;
    cargado.EntregasIntracomunitariasExentas = 1;
    cargado.ExportacionesExentasConDrchoDedu = 2;
    cargado.EntregasBienesInstalacionOtrosEM = 3;
    // With CriterioCaja true and 93 at 0, the loading opens 653, 85 and the percentages.
    w.mostrar(w.edicion.Pagina6Cargada(w.v, cargado));
    EXPECT_EQ(w.edicion.EntregasIntracomunitariasExentas(), 1);
    EXPECT_EQ(w.edicion.ExportacionesExentasConDrchoDedu(), 2);
    EXPECT_EQ(w.edicion.EntregasBienesInstalacionOtrosEM(), 3);
    EXPECT_EQ(w.abierta("653"), true);
    EXPECT_EQ(w.abierta("85"), true);
    EXPECT_EQ(w.abierta("87"), true);
}

// The compensation is read before any box is written: a failed read leaves
// the boxes and the value kept from box 93 as they were.
TEST(EdicionModelo390, AFailedReadOfTheCompensationChangesNothing)
{
    Ventana w;
    w.poner(2, "01", 1000);
    w.poner(2, "02", 40);
    w.edicion.CalcularTotales(w.v);
    // From here on every read of the compensation throws.
    w.fallaACompensar = true;
    // The throw leaves Salir before it answers, so mostrar never runs and no box changes state.
    EXPECT_THROW(w.teclear(2, "01", 2000.0), std::runtime_error);
    // The quota and the totals keep the values CalcularTotales gave them.
    EXPECT_DOUBLE_EQ(w.importe(2, "02"), 40);
    EXPECT_DOUBLE_EQ(w.importe(2, "33"), 1000);
    EXPECT_THROW(w.teclear(6, "93", 5.0), std::runtime_error);
    // Even though 93 was typed, the model keeps nothing from it, and 85 and 86 keep 10 and 30.
    EXPECT_EQ(w.edicion.ComCuotasEjercicioAnteriorTC(), 0);
    EXPECT_DOUBLE_EQ(w.importe(6, "85"), 10);
    EXPECT_DOUBLE_EQ(w.importe(6, "86"), 30);
    EXPECT_TRUE(w.abiertas.empty());
}

TEST(EdicionModelo390, EachBoxTakesTheRuleOfItsPlaceInTheLayout)
{
    // A box's role comes from where it sits in the layout; boxes the model computes or only shows
    // have Ninguno.
    const std::pair<ClaveCasilla, RolCasilla> casos[] = {
        {clave(2, "01"), RolCasilla::Base},
        {clave(2, "27"), RolCasilla::Base},
        {clave(7, "654"), RolCasilla::Base},
        {clave(2, "02"), RolCasilla::Cuota},
        {clave(4, "61"), RolCasilla::Cuota},
        {clave(2, "33"), RolCasilla::Ninguno},
        {clave(6, "84"), RolCasilla::Ninguno},
        {clave(6, "108"), RolCasilla::Ninguno},
        {clave(1, "1_NIF"), RolCasilla::Ninguno},
        {clave(6, "85"), RolCasilla::Compensacion},
        {clave(6, "87"), RolCasilla::Porcentaje},
        {clave(6, "91"), RolCasilla::Porcentaje},
        {clave(6, "93"), RolCasilla::CuotasTerritorioComun},
        {clave(6, "103"), RolCasilla::EntregaExenta},
        {clave(6, "104"), RolCasilla::EntregaExenta},
        {clave(6, "99"), RolCasilla::Volumen},
        {clave(6, "112"), RolCasilla::Volumen},
        {clave(6, "653"), RolCasilla::Volumen},
    };
    Ventana w;
    for (const auto &[c, rol] : casos)
        EXPECT_EQ(w.edicion.Rol(c), rol) << c.pagina << "/" << c.casilla.toStdString();
    // Of the roles tested, TecleaImporte is true for 93, volume and exempt boxes and false for
    // percentages and 85.
    EXPECT_TRUE(TecleaImporte(RolCasilla::CuotasTerritorioComun));
    EXPECT_TRUE(TecleaImporte(RolCasilla::Volumen));
    EXPECT_TRUE(TecleaImporte(RolCasilla::EntregaExenta));
    EXPECT_FALSE(TecleaImporte(RolCasilla::Porcentaje));
    EXPECT_FALSE(TecleaImporte(RolCasilla::Compensacion));
}

// What a box admits: its column keeps 15 significant digits (to the cent,
// 9,999,999,999,999.99 at most) and its field of the filing file no more
// than it can write: a base and a quota (signed fields of 17) take the
// column's limits, a percentage (an unsigned field of 5, the absolute value
// written) 999.99, either sign. An amount outside them is refused on leaving the box: the box
// takes back what it held, no rule runs, and the message names the box.
TEST(EdicionModelo390, AnAmountTheBoxCannotHoldIsRefusedAndTheBoxKeepsItsValue)
{
    // A box, an amount typed into it, and whether leaving the box must accept it.
    const struct {
        int pagina;
        const char *casilla;
        double tecleado;
        bool admitido;
    } casos[] = {
        {2, "11", 9999999999999.99, true},
        {2, "11", 10000000000000.00, false},
        {2, "11", -9999999999999.99, true},
        {2, "11", -10000000000000.00, false},
        {2, "11", 99999999999999999999.0, false},
        {2, "12", 9999999999999.99, true},
        {2, "12", 10000000000000.00, false},
        {2, "12", -9999999999999.99, true},
        {2, "12", -10000000000000.00, false},
        // A territory's percentage: 100 at most.
        {6, "87", 100.00, true},
        {6, "87", 100.01, false},
        {6, "87", 100.004, true}, // 100.00 once rounded to cents
        {6, "87", 100.005, false},
        {6, "87", 999.99, false},
        // No sign in its field of the file: no amount below zero.
        {6, "87", -999.99, false},
        {6, "87", -0.01, false},
        {6, "87", -0.004, true}, // 0 once rounded to cents
        {6, "87", -1000.00, false},
        {6, "95", -100.00, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.casilla) + " " + std::to_string(c.tecleado));
        Ventana w;
        // No compensation: the totals that add the box's limit stay within
        // theirs (one beyond is refused, naming it).
        w.aCompensar = 0;
        // 5 in the box and 123 in 33 are planted values: a refusal must restore the first and must
        // not run the totals that would rewrite the second.
        w.poner(c.pagina, c.casilla, 5);
        w.poner(2, "33", 123);
        const ClaveCasilla casilla = clave(c.pagina, c.casilla);
        // Entrar records 5 as the value to restore if the amount is refused.
        w.edicion.Entrar(casilla, w.v.valor(casilla));
        w.v.asignar(casilla, c.tecleado);
        if (c.admitido) {
            EXPECT_NO_THROW(w.mostrar(w.edicion.Salir(casilla, w.v, true)));
            // An admitted amount is kept as typed: 100.004 stays 100.004 and is not rounded.
            EXPECT_EQ(w.importe(c.pagina, c.casilla), c.tecleado);
            continue;
        }
        try {
            // A refused amount surfaces as ErrorModelo390 thrown by Salir, and no answer is
            // returned.
            w.edicion.Salir(casilla, w.v, true);
            ADD_FAILURE() << "admitted";
        } catch (const ErrorModelo390 &e) {
            const QString mensaje = QString::fromUtf8(e.what());
            EXPECT_TRUE(mensaje.startsWith(QStringLiteral("La casilla %1 de la página %2 no admite el importe ")
                                               .arg(QString::fromLatin1(c.casilla))
                                               .arg(c.pagina)))
                << e.what();
            // The message gives the box's range: 0 to 100 for 87, 0 to the column's maximum for
            // the other page-6 box (95, which has no sign), and the signed range for the page-2
            // boxes.
            EXPECT_TRUE(mensaje.contains(std::string(c.casilla) == "87" ? QStringLiteral("entre 0,00 y 100,00")
                                         : c.pagina == 6 ? QStringLiteral("entre 0,00 y 9.999.999.999.999,99")
                                                         : QStringLiteral("entre -9.999.999.999.999,99 y "
                                                                          "9.999.999.999.999,99")))
                << e.what();
        }
        // The model wrote back the value held on entering.
        EXPECT_EQ(w.importe(c.pagina, c.casilla), 5);
        EXPECT_EQ(w.importe(2, "33"), 123); // no totals ran
    }
}

TEST(EdicionModelo390, TheLimitsComeFromTheColumnAndTheFileFields)
{
    const DisenoModelo390 &diseno = DisenoModelo390Actual();
    // A base goes to signed fields, so it takes the column's limit on both sides.
    const LimiteImporte base = LimiteCasilla(diseno, clave(2, "01"));
    EXPECT_EQ(base.maximo(), 9999999999999.99);
    EXPECT_EQ(base.minimo(), -9999999999999.99);
    // 118 of page 7 gets its maximum from its own rule, not from what its five digits could hold.
    const LimiteImporte porcentaje = LimiteCasilla(diseno, clave(7, "118"));
    // A pro-rata percentage: at most 100, whatever its five digits write.
    EXPECT_EQ(porcentaje.maximo(), 100.0);
    EXPECT_EQ(porcentaje.minimo(), 0.0);
    // Box 659 goes to two unsigned fields of 17: the column's limit, and no
    // sign.
    EXPECT_TRUE(LimiteCasilla(diseno, clave(6, "659")).admite(9999999999999.99));
    EXPECT_FALSE(LimiteCasilla(diseno, clave(6, "659")).admite(10000000000000.0));
    EXPECT_FALSE(LimiteCasilla(diseno, clave(6, "659")).admite(-0.01));
    // A box the file does not carry: the column's limit alone.
    EXPECT_EQ(LimiteCasilla(diseno, clave(5, "83")).maximo(), 9999999999999.99);
}

} // namespace
