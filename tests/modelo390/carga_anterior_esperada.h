/*
 * Works out, from rows read back in the same read transaction, what the 2012 and 2011 loaders
 * should have put into the return's boxes, and checks it with gtest expectations. CargaAnterior
 * runs CargarModelo390Anterior and then reads the book lines, the MODELO303 rows and the auxiliary
 * accounts. A table of Caja entries says which lines each box adds and which amount of them.
 * compararCarga checks those boxes, then folds the catalogue's sums for pages up to 4 over the
 * test's own values, then checks page 6 from the periods and accounts. Every comparison is in
 * qint64 cents from centimos.
 */
#pragma once

// What the loaders of the 2012 and 2011 layouts should give, worked out here
// from the rows of the company's book, period returns and accounts.
#include "filas_libro_iva.h"

#include "modelo390/engine/CargaModelo390Anterior.h"
#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/DisenoModelo390.h"
#include "modelo390/engine/ValoresCasillas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

namespace esperadoAnterior {

using libro390::centimos;
using libro390::Linea;
using libro390::LineaLibro;
using libro390::scriptLineas;

// Which amount of a matching line a box adds; BaseMasCuota adds both, so a line of base 10000 and
// quota 2100 cents adds 12100.
enum class Columna { Base, Cuota, Recargo, BaseMasCuota };

// A loaded box: the lines it takes and what of them it adds.
struct Caja {
    int pagina;
    const char *casilla;
    Columna columna;
    // Decides which book lines the box adds; sumar passes every line read back through it.
    std::function<bool(const Linea &)> filtro;
};

// A line counts only when its tipoX is 0; emitida and recibida both require it, so a line with any
// other tipoX never enters a box.
inline bool vigente(const Linea &l)
{
    return l.tipoX == 0;
}

// Counting lines of side R.
inline bool emitida(const Linea &l)
{
    return vigente(l) && l.lado == QLatin1String("R");
}

// Counting lines of side S.
inline bool recibida(const Linea &l)
{
    return vigente(l) && l.lado == QLatin1String("S");
}

// Rates are doubles, so they are compared within 1e-9 rather than exactly.
inline bool tasa(const Linea &l, double t)
{
    return std::abs(l.iva - t) < 1e-9;
}

// A base/quota pair of one rate.
inline std::vector<Caja> par(int pagina, const char *base, const char *cuota, std::function<bool(const Linea &)> filtro,
                             Columna columnaCuota = Columna::Cuota)
{
    // Both boxes share one filter, so the base and quota of a rate always sum the same lines;
    // columnaCuota lets the second box take Recargo or BaseMasCuota instead.
    return {{pagina, base, Columna::Base, filtro}, {pagina, cuota, columnaCuota, filtro}};
}

// The loaders run as a new return runs them, on a return whose amounts are
// all 0, through an ordinary user's connection; then the rows read back.
struct CargaAnterior {
    // Box amounts written by the loader, read in cents through casilla.
    ValoresCasillas valores;
    // The loader's page-6 result; compararPagina6 checks its exempt deliveries, exports and
    // installation deliveries against the test's sums.
    ResultadoPagina6 resultado;
    std::vector<Linea> lineas;
    // One MODELO303 row, amounts in cents, fields in the order of the SELECT in leerPeriodos.
    struct Periodo {
        int numero;
        qint64 ingreso, entregas, exportaciones, noSujetas, compensar, devolucion;
        // Only a period where this is 1 adds its devolucion to box 96.
        int devolucionMensual;
    };
    std::vector<Periodo> periodos;
    qint64 aCompensar = 0; // accounts 4700 and 4707, debit plus credit

    // The loader runs first, then the three reads, all inside the one transaction enLectura opens.
    CargaAnterior(const DisenoModelo390 &diseno, const TempDatabase &db)
    {
        libro390::enLectura(db, [&](fb::Database &conexion, fb::Transaction &transaccion) {
            resultado = CargarModelo390Anterior(diseno, conexion, transaccion, 2, valores);
            lineas = libro390::leerLineas(conexion, transaccion);
            leerPeriodos(conexion, transaccion);
            leerCuentas(conexion, transaccion);
        });
    }

    // Reads every MODELO303 row with no filter; columns are taken by position, so the SELECT order
    // must match the Periodo fields.
    void leerPeriodos(fb::Database &conexion, fb::Transaction &transaccion)
    {
        fb::Statement s(&conexion, &transaccion);
        s.setSql(QStringLiteral("SELECT PERIODONUMERO_303, IMPORTEINGRESO_303, C42_ENTREGASINTRA_303, "
                                "C43_EXPORTACIONES_303, C44_OPERACIONESNOSUJETAS_303, "
                                "C49_IMPORTECOMPENSAR_303, "
                                "C50_IMPORTEDEVOLUCION_303, DEVOLUCIONMENSUAL_303 FROM MODELO303"));
        s.execute();
        for (const fb::Row &f : s.rows())
            periodos.push_back({f[0].toInt(), centimos(f[1].toDouble()), centimos(f[2].toDouble()),
                                centimos(f[3].toDouble()), centimos(f[4].toDouble()), centimos(f[5].toDouble()),
                                centimos(f[6].toDouble()), f[7].toInt()});
    }

    // Adds the opening debit and credit of every auxiliary account whose code starts with 4700 or
    // 4707; an account 47000001 with 10.00 debit and 5.00 credit adds 1500 cents.
    void leerCuentas(fb::Database &conexion, fb::Transaction &transaccion)
    {
        fb::Statement s(&conexion, &transaccion);
        s.setSql(QStringLiteral("SELECT CODIGO_CTA, INICIALDEBE_CTA, "
                                "INICIALHABER_CTA FROM CUENTASAUXILIARES"));
        s.execute();
        for (const fb::Row &f : s.rows()) {
            const QString codigo = f[0].toString();
            if (codigo.startsWith(QLatin1String("4700")) || codigo.startsWith(QLatin1String("4707")))
                aCompensar += centimos(f[1].toDouble()) + centimos(f[2].toDouble());
        }
    }

    // A loaded box in cents, for comparing with the test's sums.
    qint64 casilla(int pagina, const char *numero) const
    {
        return centimos(valores.importe(pagina, QString::fromLatin1(numero)));
    }
};

// Adds one column of every line the box's filter accepts; with no matching line the box expects 0.
inline qint64 sumar(const std::vector<Linea> &lineas, const Caja &caja)
{
    qint64 total = 0;
    for (const Linea &l : lineas) {
        if (!caja.filtro(l))
            continue;
        switch (caja.columna) {
        case Columna::Base:
            total += l.base;
            break;
        case Columna::Cuota:
            total += l.cuota;
            break;
        case Columna::Recargo:
            total += l.importeRecargo;
            break;
        case Columna::BaseMasCuota:
            total += l.base + l.cuota;
            break;
        }
    }
    return total;
}

// Every box of the table equals its lines' sum; the sums are kept for the
// totals.
inline std::map<ClaveCasilla, qint64> compararCajas(const CargaAnterior &carga, const std::vector<Caja> &cajas)
{
    std::map<ClaveCasilla, qint64> esperados;
    for (const Caja &c : cajas) {
        const qint64 e = sumar(carga.lineas, c);
        // Keyed by page and box, so later totals use the test's own sum for the box instead of the
        // loaded amount.
        esperados[{c.pagina, QString::fromLatin1(c.casilla)}] = e;
        EXPECT_EQ(carga.casilla(c.pagina, c.casilla), e) << "box " << c.pagina << "/" << c.casilla;
    }
    return esperados;
}

// A total of the form over the boxes the test worked out (a box it did not
// work out counts as the loaders left it).
inline qint64 total(const CargaAnterior &carga, const std::map<ClaveCasilla, qint64> &esperados,
                    std::initializer_list<const char *> casillas, int pagina)
{
    qint64 suma = 0;
    for (const char *c : casillas) {
        QString texto = QString::fromLatin1(c);
        int p = pagina;
        // An entry written page:box overrides the page argument: "4:65" reads box 65 of page 4
        // even when the call passes page 6.
        if (texto.contains(QLatin1Char(':'))) {
            p = texto.section(QLatin1Char(':'), 0, 0).toInt();
            texto = texto.section(QLatin1Char(':'), 1);
        }
        const auto it = esperados.find({p, texto});
        // The test's own sum wins when it has one; otherwise the loaded amount, in cents.
        suma += it != esperados.end() ? it->second : centimos(carga.valores.importe(p, texto));
    }
    return suma;
}

// Page 6 from the period returns and accounts the test read.
struct OpcionesPagina6 {
    bool noSujetas;                          // box 110 from the period returns
    std::initializer_list<const char *> p99; // page-2 boxes of box 99
    // The page-2 boxes whose total box 227 must equal; p228 does the same for box 228.
    std::initializer_list<const char *> p227;
    std::initializer_list<const char *> p228;
    std::initializer_list<const char *> p112; // page-2 boxes of box 112, none: 0
};

inline void compararPagina6(const CargaAnterior &carga, const std::map<ClaveCasilla, qint64> &esperados,
                            const OpcionesPagina6 &o)
{
    qint64 ingreso = 0, entregas = 0, exportaciones = 0, noSujetas = 0, mensuales = 0;
    // The period with the highest number; with no periods it stays null and boxes 97 and 98 expect
    // 0.
    const CargaAnterior::Periodo *ultimo = nullptr;
    for (const CargaAnterior::Periodo &p : carga.periodos) {
        ingreso += p.ingreso;
        entregas += p.entregas;
        exportaciones += p.exportaciones;
        noSujetas += p.noSujetas;
        if (p.devolucionMensual == 1)
            mensuales += p.devolucion;
        // Only a strictly greater number replaces it, so of two rows with the same number the
        // first read stays.
        if (!ultimo || p.numero > ultimo->numero)
            ultimo = &p;
    }
    const qint64 ultimoCompensar = ultimo ? ultimo->compensar : 0;
    // Box 85 is the accounts' debit plus credit, and box 86 is box 84 less it.
    EXPECT_EQ(carga.casilla(6, "85"), carga.aCompensar);
    // Box 84 is box 65 of page 4 plus box 83 of page 5.
    const qint64 c84 = total(carga, esperados, {"4:65", "5:83"}, 6);
    EXPECT_EQ(carga.casilla(6, "84"), c84);
    EXPECT_EQ(carga.casilla(6, "86"), c84 - carga.aCompensar);
    EXPECT_EQ(carga.casilla(6, "95"), ingreso);
    EXPECT_EQ(carga.casilla(6, "103"), entregas);
    EXPECT_EQ(carga.casilla(6, "104"), exportaciones);
    EXPECT_EQ(centimos(carga.resultado.EntregasIntracomunitariasExentas), entregas);
    EXPECT_EQ(centimos(carga.resultado.ExportacionesExentasConDrchoDedu), exportaciones);
    EXPECT_EQ(carga.casilla(6, "110"), o.noSujetas ? noSujetas : 0);
    EXPECT_EQ(carga.casilla(6, "96"), mensuales);
    // A negative amount to compensate in the last period goes to box 97 as its absolute value, a
    // positive one to box 98: -300 cents gives 97 = 300 and 98 = 0.
    EXPECT_EQ(carga.casilla(6, "97"), ultimoCompensar < 0 ? -ultimoCompensar : 0);
    EXPECT_EQ(carga.casilla(6, "98"), ultimoCompensar < 0 ? 0 : ultimoCompensar);
    // A copy, so the page-6 values added for the volume do not reach the caller's map.
    std::map<ClaveCasilla, qint64> pagina6 = esperados;
    pagina6[{6, QStringLiteral("99")}] = total(carga, esperados, o.p99, 2);
    pagina6[{6, QStringLiteral("227")}] = total(carga, esperados, o.p227, 2);
    pagina6[{6, QStringLiteral("228")}] = total(carga, esperados, o.p228, 2);
    pagina6[{6, QStringLiteral("112")}] = total(carga, esperados, o.p112, 2);
    const auto en6 = [&](const char *c) { return pagina6[ClaveCasilla{6, QString::fromLatin1(c)}]; };
    for (const char *c : {"99", "227", "228", "112"})
        EXPECT_EQ(carga.casilla(6, c), en6(c)) << "box " << c;
    EXPECT_EQ(centimos(carga.resultado.EntregasBienesInstalacionOtrosEM), en6("112"));
    // Boxes 103, 104 and 110 enter the map only now, so the volume below takes the period sums and
    // not the loaded amounts.
    pagina6[{6, QStringLiteral("103")}] = entregas;
    pagina6[{6, QStringLiteral("104")}] = exportaciones;
    pagina6[{6, QStringLiteral("110")}] = o.noSujetas ? noSujetas : 0;
    // Box 108 adds eleven page-6 boxes and subtracts 106 and 107: with 99 = 1000, 103 = 200, 106 =
    // 50 and the rest 0, it expects 1150.
    const qint64 volumen =
        total(carga, pagina6, {"99", "103", "104", "105", "110", "112", "100", "101", "102", "227", "228"}, 6) -
        total(carga, pagina6, {"106", "107"}, 6);
    EXPECT_EQ(carga.casilla(6, "108"), volumen);
}

// The boxes of the table, then every total of pages 2 to 4 of the catalogue
// over them, then page 6.
inline void compararCarga(const CargaAnterior &carga, const CatalogoCasillas &catalogo, const std::vector<Caja> &cajas,
                          const OpcionesPagina6 &opciones)
{
    // The catalogue's sums are taken in order, each stored before the next, so a total built on an
    // earlier total sees the test's value; sums landing beyond page 4 are skipped.
    std::map<ClaveCasilla, qint64> esperados = compararCajas(carga, cajas);
    for (const SumaCasillas &s : catalogo.sumas()) {
        if (s.destino.pagina > 4)
            continue;
        qint64 suma = 0;
        for (const SumaCasillas::Termino &t : s.terminos) {
            const auto it = esperados.find(t.casilla);
            // The term's signo multiplies the box, so a term with signo -1 subtracts it.
            suma += t.signo * (it != esperados.end() ? it->second : centimos(carga.valores.importe(t.casilla)));
        }
        esperados[s.destino] = suma;
        EXPECT_EQ(centimos(carga.valores.importe(s.destino)), suma) << "total " << s.destino.casilla.toStdString();
    }
    compararPagina6(carga, esperados, opciones);
}

// The boxes of pages 6 and 7 that come from the book, the same in both
// layouts.
inline std::vector<Caja> cajasPaginas67()
{
    using C = Columna;
    // Builds a filter for counting S-side lines of one class and deducible flag; with sinIva only
    // lines whose quota is 0 pass.
    const auto recibidaDeClase = [](int clase, int deducible, bool sinIva) {
        return [=](const Linea &l) {
            return recibida(l) && l.clase == clase && l.deducible == deducible && (!sinIva || l.cuota == 0);
        };
    };
    return {
        {6, "101", C::BaseMasCuota, recibidaDeClase(3, 1, false)},
        {6, "102", C::Base,
         [](const Linea &l) { return emitida(l) && l.clase == 1 && l.importeRecargo != 0 && l.deducible == 1; }},
        {6, "106", C::Base,
         [](const Linea &l) { return emitida(l) && l.clase == 2 && l.cuota == 0 && l.deducible == 1; }},
        {6, "107", C::Base,
         [](const Linea &l) { return emitida(l) && l.clase == 2 && l.cuota != 0 && l.deducible == 1; }},
        {7, "230", C::Base, recibidaDeClase(1, 1, true)},
        {7, "109", C::Base, recibidaDeClase(5, 1, true)},
        {7, "231", C::Base, recibidaDeClase(2, 1, true)},
        {7, "232", C::Base, recibidaDeClase(1, 0, false)},
        {7, "523", C::Base, recibidaDeClase(6, 1, false)},
    };
}

// Figures written out, so that a filter wrong in both a loader and the
// test's table still shows.
struct Cifra {
    int pagina;
    const char *casilla;
    // In currency units; centimos turns it into cents before the comparison.
    double valor;
};

// Checks each listed box against its written figure, apart from the Caja table and its filters.
inline void compararCifras(const CargaAnterior &carga, std::initializer_list<Cifra> cifras)
{
    for (const Cifra &c : cifras)
        EXPECT_EQ(carga.casilla(c.pagina, c.casilla), centimos(c.valor)) << c.pagina << "/" << c.casilla;
}

} // namespace esperadoAnterior
