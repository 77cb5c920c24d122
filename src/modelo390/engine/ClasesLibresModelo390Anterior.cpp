/*
 * Gives the kind of each edit the 2012 and 2011 windows keep outside the stored record, from its
 * key. A key is looked up first in the layout's own table, then in the table both layouts share,
 * and SinDeclarar comes back when neither holds it. A key ending in digits also matches the entry
 * equal to the part before them, so one stem covers every numbered row.
 */
#include "modelo390/engine/ClasesLibresModelo390Anterior.h"

#include <QRegularExpression>

#include <vector>

namespace {

// A key, or a key's stem followed by its row's number.
struct ClaseLibre {
    const char *clave;
    ClaseCasilla clase;
};

// Both layouts: the answers by click, the "Por poder" blocks and the
// pro-rata rows.
const std::vector<ClaseLibre> Comunes = {
    {"DecSustitutiva", ClaseCasilla::Marca},
    {"RegDevMensual", ClaseCasilla::Marca},
    {"GrupoEntidades", ClaseCasilla::Marca},
    {"Dominante", ClaseCasilla::Marca},
    {"Dependiente", ClaseCasilla::Marca},
    {"Art.6.5_SI", ClaseCasilla::Marca},
    {"Art.6.5_NO", ClaseCasilla::Marca},
    {"UltAutoliquid_SI", ClaseCasilla::Marca},
    {"UltAutoliquid_NO", ClaseCasilla::Marca},
    {"OpTercerasPax", ClaseCasilla::Marca},
    {"Nombre_", ClaseCasilla::Texto},
    {"Nif_", ClaseCasilla::Nif},
    {"FechaPoder_", ClaseCasilla::Texto},
    {"Notaria_", ClaseCasilla::Texto},
    {"Pro_Actividad_", ClaseCasilla::Texto},
    {"Pro_ImporteTotal_", ClaseCasilla::Importe},
    {"Pro_ImporteDeucc_", ClaseCasilla::Importe},
    {"Pro_Tipo_", ClaseCasilla::TipoProrrata},
    {"Pro_PocProrrata_", ClaseCasilla::Porcentaje},
};

// Looked up before Comunes for 2012 keys, so an entry here would win over a shared one with the
// same key.
const std::vector<ClaseLibre> Libres2012 = {
    {"NumGrupo", ClaseCasilla::Texto},
    {"ConcursoAcreedores_", ClaseCasilla::SiNo},
    {"OtrasDescripcion_", ClaseCasilla::Texto},
    {"OtrasClave_", ClaseCasilla::Texto},
    {"OtrasEpigrafe_", ClaseCasilla::Texto},
    {"CNAE_", ClaseCasilla::Texto},
};

// The 2011 window's other activities are three boxes a row numbered from
// 22 on (description, key, heading).
const std::vector<ClaseLibre> Libres2011 = {
    {"qvDBEdit", ClaseCasilla::Texto},
    {"Pro_CNAE_", ClaseCasilla::Texto},
};

ClaseCasilla buscar(const std::vector<ClaseLibre> &Tabla, const QString &Clave)
{
    // Splits a trailing row number off: "Nombre_2" gives the stem "Nombre_", while a key with no
    // trailing digits, or made only of digits, gives no stem.
    static const QRegularExpression fila(QStringLiteral("^(.*[^0-9])([0-9]+)$"));
    const QRegularExpressionMatch m = fila.match(Clave);
    const QString raiz = m.hasMatch() ? m.captured(1) : QString();
    for (const ClaseLibre &c : Tabla) {
        const QLatin1String clave(c.clave);
        // The first entry in table order that equals the key or its stem wins, and stems are tried
        // against every entry, not only those ending in "_".
        if (Clave == clave || (!raiz.isEmpty() && raiz == clave))
            return c.clase;
    }
    return ClaseCasilla::SinDeclarar;
}

ClaseCasilla clase(const std::vector<ClaseLibre> &Propias, const QString &Clave)
{
    const ClaseCasilla c = buscar(Propias, Clave);
    return c != ClaseCasilla::SinDeclarar ? c : buscar(Comunes, Clave);
}

} // namespace

ClaseCasilla ClaseLibreModelo390_2012(const QString &Clave)
{
    return clase(Libres2012, Clave);
}

ClaseCasilla ClaseLibreModelo390_2011(const QString &Clave)
{
    return clase(Libres2011, Clave);
}
