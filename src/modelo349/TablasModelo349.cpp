/*
 * Builds, once each, the lists of operation keys and member countries the Modelo 349 window
 * offers. Each entry pairs a code with a caption that starts with that code in parentheses.
 */
#include "modelo349/TablasModelo349.h"

const QList<EntradaTabla349> &ClavesOperacion349()
{
    static const QList<EntradaTabla349> claves = {
        {QStringLiteral("E"), QStringLiteral("(E) Entregas Intracom. Exentas")},
        {QStringLiteral("T"), QStringLiteral("(T) Entregas otros Estados miembros Exentas Oper. Triangulares")},
        {QStringLiteral("A"), QStringLiteral("(A) Adquisiciones Intracom. Sujetas")},
        {QStringLiteral("S"), QStringLiteral("(S) Prestaciones Intracom. Servicios")},
        {QStringLiteral("I"), QStringLiteral("(I) Adquisiciones Intracom. Servicios")},
    };
    return claves;
}

const QList<EntradaTabla349> &PaisesModelo349()
{
    // Filled by a lambda on the first call. Function-local static initialisation runs only once,
    // even if several threads call at the same time.
    static const QList<EntradaTabla349> paises = [] {
        const char *const datos[][2] = {
            {"DE", "Alemania"},       {"AT", "Austria"},         {"BE", "Bélgica"},
            {"BG", "Bulgaria"},       {"CY", "Chipre"},          {"DK", "Dinamarca"},
            {"SI", "Eslovenia"},      {"EE", "Estonia"},         {"FI", "Finlandia"},
            {"FR", "Francia"},        {"EL", "Grecia"},          {"GB", "Gran Bretaña"},
            {"NL", "Holanda"},        {"HU", "Hungría"},         {"IT", "Italia"},
            {"IE", "Irlanda"},        {"LV", "Letonia"},         {"LT", "Lituania"},
            {"LU", "Luxemburgo"},     {"MT", "Malta"},           {"PL", "Polonia"},
            {"PT", "Portugal"},       {"CZ", "República Checa"}, {"SK", "República Eslovaca"},
            {"RO", "Rumanía"},        {"SE", "Suecia"},          {"HR", "Croacia"},
        };
        QList<EntradaTabla349> lista;
        for (const auto &p : datos) {
            const QString codigo = QString::fromLatin1(p[0]);
            // Names are read as UTF-8 because several carry accented letters. For example, {"DE",
            // "Alemania"} gives the caption "(DE) Alemania".
            lista.append({codigo, QStringLiteral("(%1) %2").arg(codigo, QString::fromUtf8(p[1]))});
        }
        return lista;
    }();
    return paises;
}

QList<EntradaTabla349> PaisesRectificaciones349()
{
    // Returns a copy of the first 26 entries, so the table's order decides what is left out: its
    // last entry, "HR".
    return PaisesModelo349().mid(0, 26);
}
