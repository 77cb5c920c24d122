// The identification page of the 2012 return: the yes/no answers and the
// controls they open, the new return's identification from the company
// record and the clean-up of its texts.
#include "modelo390/engine/MarcasModelo390_2012.h"
#include "modelo390/engine/NuevaLiquidacionModelo390_2012.h"

#include <QMap>

#include <gtest/gtest.h>

namespace {

// Clicks from empty answers, then the texts and states that matter.
struct CasoClicks {
    // Printed ahead of the control name in every failing expectation, so a failure says which case
    // broke.
    const char *caso;
    // Control names passed to Click in this order on a new MarcasModelo390_2012; a name given
    // twice checks what the second click undoes.
    QStringList clicks;
    // Expected text of each listed control after the clicks; controls not listed are not checked.
    // An empty string means the mark was cleared.
    QMap<QString, QString> textos;
    // Expected enabled state of each listed control; an empty map checks no state at all.
    QMap<QString, bool> activas;
};

// By the table, ConcursoAcreedores_1 cycles NO, SI, NO on each click, and ConcursoAcreedores_2 is
// enabled only while the first reads SI. Dependiente and Dominante clear each other.
// NIFEntidadDominante opens only for Dependiente.
TEST(MarcasModelo390_2012, ClicksChangeTheAnswersAndTheControlsTheyOpen)
{
    // The text a ticked mark holds in these expectations. A cleared mark holds the empty string.
    const QString X = QStringLiteral("X");
    const CasoClicks casos[] = {
        {"monthly refund twice", {"RegDevMensual", "RegDevMensual"}, {{"RegDevMensual", ""}}, {}},
        {"third persons", {"OpTercerasPax"}, {{"OpTercerasPax", X}}, {}},
        {"substitute opens the number", {"DecSustitutiva"}, {{"DecSustitutiva", X}}, {{"JustDecAnterior", true}}},
        {"substitute twice closes it", {"DecSustitutiva", "DecSustitutiva"}, {{"DecSustitutiva", ""}},
         {{"JustDecAnterior", false}}},
        {"group regime opens seven", {"GrupoEntidades"}, {{"GrupoEntidades", X}},
         {{"NumGrupo", true}, {"Dominante", true}, {"UltAutoliquid_NO", true}, {"NIFEntidadDominante", false}}},
        {"group regime twice empties them", {"GrupoEntidades", "Dominante", "Art.6.5_SI", "GrupoEntidades"},
         {{"GrupoEntidades", ""}, {"Dominante", ""}, {"Art.6.5_SI", ""}, {"Art.6.5_NO", ""}},
         {{"Dominante", false}, {"Art.6.5_SI", false}}},
        {"dependent opens the dominant's NIF", {"Dependiente"}, {{"Dependiente", X}, {"Dominante", ""}},
         {{"NIFEntidadDominante", true}}},
        {"dominant after dependent", {"Dependiente", "Dominante"}, {{"Dependiente", ""}, {"Dominante", X}},
         {{"NIFEntidadDominante", false}}},
        {"dependent twice", {"Dependiente", "Dependiente"}, {{"Dependiente", ""}, {"Dominante", ""}},
         {{"NIFEntidadDominante", false}}},
        {"dominant twice empties both", {"Dominante", "Dominante"}, {{"Dependiente", ""}, {"Dominante", ""}}, {}},
        {"yes of a pair", {"Art.6.5_SI"}, {{"Art.6.5_SI", X}, {"Art.6.5_NO", ""}}, {}},
        {"yes of a pair twice", {"Art.6.5_SI", "Art.6.5_SI"}, {{"Art.6.5_SI", ""}, {"Art.6.5_NO", X}}, {}},
        {"no of a pair", {"UltAutoliquid_NO"}, {{"UltAutoliquid_SI", ""}, {"UltAutoliquid_NO", X}}, {}},
        {"no of a pair twice", {"UltAutoliquid_NO", "UltAutoliquid_NO"}, {{"UltAutoliquid_SI", X}, {"UltAutoliquid_NO", ""}},
         {}},
        {"insolvency once", {"ConcursoAcreedores_1"}, {{"ConcursoAcreedores_1", "NO"}}, {{"ConcursoAcreedores_2", false}}},
        {"insolvency twice", {"ConcursoAcreedores_1", "ConcursoAcreedores_1"}, {{"ConcursoAcreedores_1", "SI"}},
         {{"ConcursoAcreedores_2", true}}},
        {"insolvency three times", {"ConcursoAcreedores_1", "ConcursoAcreedores_1", "ConcursoAcreedores_1"},
         {{"ConcursoAcreedores_1", "NO"}}, {{"ConcursoAcreedores_2", false}}},
        {"second question, then the first empties it",
         {"ConcursoAcreedores_1", "ConcursoAcreedores_1", "ConcursoAcreedores_2", "ConcursoAcreedores_1"},
         {{"ConcursoAcreedores_1", "NO"}, {"ConcursoAcreedores_2", ""}}, {}},
        {"second question cycles", {"ConcursoAcreedores_2", "ConcursoAcreedores_2"}, {{"ConcursoAcreedores_2", "SI"}}, {}},
    };
    // Cases run in table order, and each one starts from its own object.
    for (const CasoClicks &c : casos) {
        // A new object per case, so marks and states from earlier cases cannot carry over.
        MarcasModelo390_2012 m;
        for (const QString &click : c.clicks)
            m.Click(click);
        // The message carries the case and the control, because one loop checks many controls.
        for (auto it = c.textos.begin(); it != c.textos.end(); ++it)
            EXPECT_EQ(m.texto(it.key()), it.value()) << c.caso << ": " << it.key().toStdString();
        for (auto it = c.activas.begin(); it != c.activas.end(); ++it)
            EXPECT_EQ(m.activa(it.key()), it.value()) << c.caso << ": " << it.key().toStdString();
    }
}

// Text written with asignar that is not the expected mark counts as no answer. The next click then
// acts as it would on an empty control.
TEST(MarcasModelo390_2012, TypedTextCountsAsUnmarkedAtTheNextClick)
{
    MarcasModelo390_2012 m;
    // A lowercase x is not the mark X, so the click below ticks the control instead of clearing
    // it.
    m.asignar(QStringLiteral("DecSustitutiva"), QStringLiteral("x"));
    m.Click(QStringLiteral("DecSustitutiva"));
    EXPECT_EQ(m.texto(QStringLiteral("DecSustitutiva")), QStringLiteral("X"));
    // An unknown answer counts as empty. One click from empty gives NO, the first step of the NO,
    // SI cycle that the cycling case shows after two clicks.
    m.asignar(QStringLiteral("ConcursoAcreedores_2"), QStringLiteral("QUIZA"));
    m.Click(QStringLiteral("ConcursoAcreedores_2"));
    EXPECT_EQ(m.texto(QStringLiteral("ConcursoAcreedores_2")), QStringLiteral("NO"));
}

// Values assigned as if read from storage, then AjustarTrasLeer recomputes the states. By the
// cases, NumGrupo keeps its text 7 but stays disabled when GrupoEntidades is unset.
TEST(MarcasModelo390_2012, StatesAfterTheAnswersAreReadBack)
{
    const struct {
        const char *caso;
        // Assigned in QMap key order, which is alphabetical, not the order written in the table.
        QMap<QString, QString> leidos;
        // Expected texts after the adjustment; for example, an unset first insolvency question
        // reads NO and empties the second.
        QMap<QString, QString> textos;
        QMap<QString, bool> activas;
    } casos[] = {
        {"nothing stored",
         {},
         {{"ConcursoAcreedores_1", "NO"}, {"ConcursoAcreedores_2", ""}},
         {{"ConcursoAcreedores_2", false}, {"NumGrupo", false}, {"NIFEntidadDominante", false}, {"JustDecAnterior", false}}},
        {"empty first question empties the second",
         {{"ConcursoAcreedores_2", "SI"}},
         {{"ConcursoAcreedores_1", "NO"}, {"ConcursoAcreedores_2", ""}},
         {{"ConcursoAcreedores_2", false}}},
        {"insolvent", {{"ConcursoAcreedores_1", "SI"}, {"ConcursoAcreedores_2", "NO"}},
         {{"ConcursoAcreedores_2", "NO"}}, {{"ConcursoAcreedores_2", true}}},
        {"not insolvent keeps the second's text", {{"ConcursoAcreedores_1", "NO"}, {"ConcursoAcreedores_2", "SI"}},
         {{"ConcursoAcreedores_2", "SI"}}, {{"ConcursoAcreedores_2", false}}},
        {"dependent of a group", {{"GrupoEntidades", "X"}, {"Dependiente", "X"}, {"NumGrupo", "7"}},
         {{"NumGrupo", "7"}}, {{"NumGrupo", true}, {"Art.6.5_SI", true}, {"NIFEntidadDominante", true}}},
        {"dominant of a group", {{"GrupoEntidades", "X"}, {"Dominante", "X"}}, {},
         {{"Dominante", true}, {"NIFEntidadDominante", false}}},
        {"group answers without the group", {{"Dominante", "X"}, {"NumGrupo", "7"}}, {{"NumGrupo", "7"}},
         {{"NumGrupo", false}, {"Dominante", false}}},
        {"substitute return", {{"DecSustitutiva", "X"}}, {}, {{"JustDecAnterior", true}}},
    };
    // Each case builds its own object, so stored answers never mix between cases.
    for (const auto &c : casos) {
        MarcasModelo390_2012 m;
        for (auto it = c.leidos.begin(); it != c.leidos.end(); ++it)
            m.asignar(it.key(), it.value());
        // Called once after every value has been assigned, as after reading a stored return; the
        // expectations below depend on the whole set.
        m.AjustarTrasLeer();
        for (auto it = c.textos.begin(); it != c.textos.end(); ++it)
            EXPECT_EQ(m.texto(it.key()), it.value()) << c.caso << ": " << it.key().toStdString();
        for (auto it = c.activas.begin(); it != c.activas.end(); ++it)
            EXPECT_EQ(m.activa(it.key()), it.value()) << c.caso << ": " << it.key().toStdString();
    }
}

// The last value each field receives.
QMap<QString, QVariant> finales(const CamposModelo390_2012 &campos)
{
    // CamposModelo390_2012 is walked as (field, value) pairs. QMap::insert replaces an existing
    // key, so a field set more than once keeps the last value given.
    QMap<QString, QVariant> m;
    for (const auto &[campo, valor] : campos)
        m.insert(campo, valor);
    return m;
}

// The same company record is computed as a legal person (J) and as a natural person (F). Each type
// fills its own identification fields and leaves the other type's fields unset.
TEST(NuevaLiquidacionModelo390_2012, IdentificationByCompanyType)
{
    // Lowercase, accented and long texts, plus a phone with a 0034 prefix, so the expectations
    // show upper-casing, truncation and the dropped prefix (964123456).
    const QMap<QString, QString> comun = {
        {"DNI_EMP", "b12345678"},
        {"NOMBREFISCAL_EMP", "viña clarés y asociados del norte"},
        {"TELEFONO1_EMP", "0034 964 123 456"},
        {"REPRESENTANTE_NIF_EMP", "x1234567l"},
        {"REPRESENTANTE_NOMBREFISCAL_EMP", "ana maría pérez gonzález"},
        {"REPRESENTANTE_TELEFONO1_EMP", "600111222"},
        {"REPRESENTANTE_SG_EMP", "cl"},
        {"REPRESENTANTE_VIAPUBLICA_EMP", "mayor"},
        {"REPRESENTANTE_NUMERO_EMP", "3"},
        {"REPRESENTANTE_MUNICIPIO_EMP", "castellón de la plana"},
        {"REPRESENTANTE_CODIGOPOSTAL_EMP", "12001"},
        {"HACIENDA_ADMINISTRACION_EMP", "castellón"},
        {"HACIENDA_DELEGACION_EMP", "Notaría Sur"},
    };
    // A fixed date, so Dia 30, Mes ENERO and Anno 2013 do not depend on the day the test runs.
    const QDate hoy(2013, 1, 30);
    // Copies the shared record and adds TIPOEMPRESA_EMP. The lookup lambda reads columns by name,
    // and QMap::value returns an empty string for a column that is absent.
    const auto calcular = [&](const char *tipo) {
        QMap<QString, QString> empresa = comun;
        empresa.insert(QStringLiteral("TIPOEMPRESA_EMP"), QString::fromLatin1(tipo));
        return finales(IdentificacionNuevaLiquidacion2012(
            [&](const char *c) { return empresa.value(QString::fromLatin1(c)); }, QStringLiteral("2012"), hoy));
    };

    const struct {
        const char *tipo;
        const char *campo;
        // An invalid QVariant asserts that the field is never set, which differs from one set to
        // an empty string (Esc).
        QVariant valor; // invalid: not set
    } casos[] = {
        {"J", "IdentPersJuridica_NIF", "B12345678"},
        {"J", "RazonSocial1", "VIñA CLARéS Y ASOCIADOS DEL NORTE"},
        {"J", "Ident_NIF1", "B12345678"},
        {"J", "Nombre1", QVariant()},
        {"J", "Telefono1", "964123456"},
        {"J", "Ident_NIF2", QVariant()},
        {"J", "Nombre2", QVariant()},
        {"J", "Ape12", QVariant()},
        {"J", "CPostal", QVariant()},
        {"J", "Localidad", "CASTELLóN"},
        {"J", "Devengo_Ejercicio", 2012},
        {"J", "Dia", 30},
        {"J", "Mes", "ENERO"},
        {"J", "Anno", 2013},
        {"F", "Ident_NIF1", "B12345678"},
        {"F", "Nombre1", "VIñA CLARéS Y A"},
        {"F", "IdentPersJuridica_NIF", QVariant()},
        {"F", "RazonSocial1", QVariant()},
        {"F", "Ident_NIF2", "X1234567L"},
        {"F", "Nombre2", "ANA MARíA PéREZ"},
        {"F", "Ape12", "ANA MARíA PéREZ"},
        {"F", "Ape22", "ANA MARíA PéREZ"},
        {"F", "Telefono1", "600111222"},
        {"F", "Telefono2", "600111222"},
        {"F", "SG", "CL"},
        {"F", "Esc", ""},
        {"F", "Municipio", "CASTELLóN DE LA PLAN"},
        {"F", "CodProv", "12"},
        {"F", "CPostal", "12001"},
    };
    // Each type is computed once, and all its rows in the table are checked against that one
    // result.
    const QMap<QString, QVariant> juridica = calcular("J");
    const QMap<QString, QVariant> fisica = calcular("F");
    for (const auto &c : casos) {
        // The type letter picks which of the two results a row is checked against.
        const QMap<QString, QVariant> &m = QLatin1String(c.tipo) == QLatin1String("J") ? juridica : fisica;
        const QString campo = QString::fromLatin1(c.campo);
        // An unset field must be missing from the result entirely, not present with an empty
        // value.
        if (!c.valor.isValid())
            EXPECT_FALSE(m.contains(campo)) << c.tipo << " " << c.campo;
        else
            EXPECT_EQ(m.value(campo).toString(), c.valor.toString()) << c.tipo << " " << c.campo;
    }

    const QMap<QString, QString> empresa = comun;
    // Reads the first power of attorney from the same lookup; the name is truncated to 15
    // characters and keeps its case, and Notaria comes from HACIENDA_DELEGACION_EMP.
    const PoderModelo390_2012 poder =
        PrimerPoderModelo390_2012([&](const char *c) { return empresa.value(QString::fromLatin1(c)); });
    EXPECT_EQ(poder.Nombre, QStringLiteral("ana maría pérez"));
    EXPECT_EQ(poder.Nif, QStringLiteral("x1234567l"));
    EXPECT_EQ(poder.Notaria, QStringLiteral("Notaría Sur"));
}

TEST(NuevaLiquidacionModelo390_2012, HeaderAndCleanUp)
{
    // The fixed header of a new return: model code, version, system text, an AEAT reference field
    // and a stamp.
    const QMap<QString, QVariant> cabecera = finales(CabeceraNuevaLiquidacion2012());
    EXPECT_EQ(cabecera.value("CodModelo").toString(), QStringLiteral("390"));
    EXPECT_EQ(cabecera.value("VER").toString(), QStringLiteral("1.2"));
    EXPECT_EQ(cabecera.value("SO").toString(), QStringLiteral("WINDOWS 7"));
    EXPECT_TRUE(cabecera.contains("RefAEAT"));
    // The stamp must be 10 characters long, and all of them digits.
    EXPECT_EQ(cabecera.value("Sello").toString().size(), 10);
    bool digitos = false;
    // toLongLong sets the flag to false when any character is not part of a number, so this checks
    // the digits.
    cabecera.value("Sello").toString().toLongLong(&digitos);
    EXPECT_TRUE(digitos);

    const struct {
        const char *antes;
        const char *despues;
    } casos[] = {{"VIñA CLARéS", "VINA CLARéS"}, {"viña", "VINA"}, {"PEÑA", "PENA"}, {"línea", "LíNEA"}, {"", ""}};
    // The literals are UTF-8, so they are decoded before they reach the filter.
    for (const auto &c : casos)
        EXPECT_EQ(FiltrarCartateres(QString::fromUtf8(c.antes)), QString::fromUtf8(c.despues)) << c.antes;
    // The number of fields the return runs through this filter.
    EXPECT_EQ(CamposFiltrarCartateres().size(), 13);
}

} // namespace
