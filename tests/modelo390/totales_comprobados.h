#pragma once

// The totals of the current layout that the confirmation checks against
// their boxes (TotalComprobadoModelo390): odd cents in every box they add,
// and each filed total checked against the sum of its filed boxes.
#include "app/ModuloDatosModelo390.h"
#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/ComprobacionTotales.h"
#include "modelo390/engine/DisenoModelo390.h"
#include "modelo390/engine/DisenoModelo390Actual.h"
#include "modelo390/engine/SumaCasillas.h"
#include "platform/dataset/Field.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <set>

namespace totales390 {

inline std::vector<const SumaCasillas *> comprobados()
{
    std::vector<const SumaCasillas *> sumas;
    for (const SumaCasillas &s : DisenoModelo390Actual().catalogo.sumas())
        if (TotalComprobadoModelo390(DisenoModelo390Actual(), s))
            sumas.push_back(&s);
    return sumas;
}

// Every amount box of pages 2 to 4 and every box the checked totals add,
// but those a sum computes, stored with odd cents (1,01, 2,03, 3,05 ...) in
// the rows on screen when the file carries it (Presentada, by its column),
// 0 otherwise; the totals stay as they were until a box is left.
inline void centimosImpares(TDatosModelo390 &Datos, const std::function<bool(const QString &)> &Presentada)
{
    const CatalogoCasillas &catalogo = DisenoModelo390Actual().catalogo;
    std::set<ClaveCasilla> totales, casillas;
    for (const SumaCasillas &s : catalogo.sumas())
        totales.insert(s.destino);
    for (const Casilla &c : catalogo.casillas())
        if (c.clave.pagina >= 2 && c.clave.pagina <= 4 && LlevaImporte(c.tipo) && c.tipo != TipoCasilla::Porcentaje)
            casillas.insert(c.clave);
    for (const SumaCasillas *s : comprobados())
        for (const SumaCasillas::Termino &t : s->terminos)
            casillas.insert(t.casilla);
    int k = 0;
    for (const ClaveCasilla &c : casillas) {
        if (totales.count(c))
            continue;
        const QString columna = catalogo.casilla(c).columna;
        ++k;
        TqvIBDataSet &pagina = Datos.PaginaModelo390(c.pagina);
        if (!ds::isEditState(pagina.state()))
            pagina.edit();
        pagina.fieldByName(columna).setAsFloat(Presentada(columna) ? k + (2 * k - 1) % 100 / 100.0 : 0.0);
    }
}

// Each checked total as filed (Filado: the amount of a column in the file,
// none when the file does not carry it) is the sum of its filed boxes to
// the cent; a box not filed counts as 0, as the agency reads it.
inline void totalesComoSusPartes(const std::function<std::optional<double>(const QString &)> &Filado)
{
    const CatalogoCasillas &catalogo = DisenoModelo390Actual().catalogo;
    const auto centimos = [&](const ClaveCasilla &c) {
        return std::llround(Filado(catalogo.casilla(c).columna).value_or(0.0) * 100);
    };
    for (const SumaCasillas *s : comprobados()) {
        const std::optional<double> total = Filado(catalogo.casilla(s->destino).columna);
        EXPECT_TRUE(total.has_value()) << "casilla " << s->destino.casilla.toStdString() << " no se presenta";
        long long partes = 0;
        for (const SumaCasillas::Termino &t : s->terminos)
            partes += t.signo * centimos(t.casilla);
        EXPECT_EQ(centimos(s->destino), partes)
            << "casilla " << s->destino.casilla.toStdString() << " de la página " << s->destino.pagina;
    }
}

} // namespace totales390
