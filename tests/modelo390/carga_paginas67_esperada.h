/*
 * Computes in cents what pages 6 and 7 should hold, from rows read straight from a test database.
 * Filas loads the stored period returns and every base line with its entry in one transaction,
 * which it rolls back; its libro helper sums the lines of entries with TIPOX_LIVA 0 that pass a
 * filter. pagina6 and pagina7 combine those sums with box amounts read through casilla, both from
 * the values after the page-2/4/5 load and from those before it, so Filas must read the same
 * database the load read.
 */
#pragma once

// What the loaders of the results page (6) and the special-sectors page (7)
// should give, worked out here from the raw rows of the VAT book and of the
// stored period returns, added up in C++; the boxes of pages 2, 4 and 5 they
// build on are taken as loaded.
#include "modelo390/engine/CargaPagina7.h"
#include "modelo390/engine/ValoresCasillas.h"

#include "platform/firebird/Database.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"
#include "support/TempDatabase.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

namespace esperado67 {

// Scales to cents and rounds half away from zero: 28.8 becomes 2880 and -1460.85 becomes -146085;
// every figure in this header is compared in these whole cents.
inline qint64 centimos(double importe)
{
    return std::llround(importe * 100.0);
}

// One stored period return: its number, the selected amounts in cents and whether it asked for a
// monthly refund.
struct Periodo {
    int periodo = 0;
    qint64 ci = 0, c59 = 0, c60 = 0, c61 = 0, c67 = 0, c72 = 0, c73 = 0, c76 = 0, c77 = 0;
    bool devolucionMensual = false;
};

// A base line with the entry it belongs to (tipoX -1: no entry).
struct Linea {
    QString lado;
    // -1 marks a base line whose entry the join did not find; libro never counts such a line.
    int tipoX = -1;
    int clase = 0;
    double base = 0;
    double cuota = 0;
    int deducible = 0;
    int criterioCaja = 0;
};

struct Filas {
    std::vector<Periodo> periodos;
    std::vector<Linea> lineas;

    // Runs only SELECTs and ends with a rollback, so reading the expected rows leaves nothing
    // behind in the database the loaders use.
    explicit Filas(const TempDatabase &db)
    {
        const std::unique_ptr<fb::Database> conexion = db.connect();
        fb::Transaction transaccion(conexion.get());
        transaccion.params() = TempDatabase::transactionParams();
        fb::Statement s(conexion.get(), &transaccion);
        s.setSql(QStringLiteral("SELECT PERIODO_303, CI_IMPORTE_A_INGRESAR_303, C59_IA_ENTRE_INTRACOMUN_303, "
                                "C60_IA_EXPORTACIONES_303, C61_IA_OPE_NO_SUJETA_O_ISP_303, "
                                "C67_RE_CUOTAS_A_COMPENSAR_303, C72_C_IMPORTE_A_COMPENSAR_303, "
                                "C73_D_IMPORTEDEVOLUCION_303, C76_REGUL_CUOTAS_303, C77_IVA_IMPORT_ADU_PTE_303, "
                                "DEVOLUCIONMENSUAL_303 FROM MODELO303_RECC"));
        s.execute();
        for (const fb::Row &f : s.rows()) {
            Periodo p;
            p.periodo = f[0].toInt();
            // The pointers follow the SELECT's column order from column 1 on, so a column added to
            // the query needs its field in the same place here; column 10 is the monthly-refund
            // flag.
            qint64 *columnas[] = {&p.ci, &p.c59, &p.c60, &p.c61, &p.c67, &p.c72, &p.c73, &p.c76, &p.c77};
            for (int i = 0; i < 9; ++i)
                *columnas[i] = centimos(f[i + 1].toDouble());
            p.devolucionMensual = f[10].toInt() == 1;
            periodos.push_back(p);
        }
        s.setSql(QStringLiteral("SELECT L.SOPOR_REPER_LIVA, L.TIPOX_LIVA, B.CLASEIVA_BIVA, B.BASEIMPONIBLE_BIVA, "
                                "B.IMPORTEIVA_BIVA, B.DEDUCIBLESN_BIVA, L.ESCRITERIOCAJASN_LIVA "
                                "FROM BASESLIBROIVA B LEFT JOIN LIBROIVA L ON L.IDLIBROIVA_LIVA = B.ID_LIBROIVA_BIVA"));
        s.execute();
        for (const fb::Row &f : s.rows()) {
            Linea l;
            l.lado = f[0].toString();
            // The LEFT JOIN yields a null entry type for base lines without an entry; they get -1.
            l.tipoX = f[1].isValid() && !f[1].isNull() ? f[1].toInt() : -1;
            l.clase = f[2].toInt();
            l.base = f[3].toDouble();
            l.cuota = f[4].toDouble();
            l.deducible = f[5].toInt();
            l.criterioCaja = f[6].toInt();
            lineas.push_back(l);
        }
        transaccion.rollback();
    }

    // Base and quota sums in cents of the lines of entries of TIPOX_LIVA 0
    // that pass the filter, added as stored and then taken to cents.
    template <typename Filtro> std::pair<qint64, qint64> libro(Filtro filtro) const
    {
        // Summing in long double and rounding once can differ by a cent from adding amounts
        // already rounded line by line.
        long double base = 0, cuota = 0;
        for (const Linea &l : lineas) {
            if (l.tipoX == 0 && filtro(l)) {
                base += l.base;
                cuota += l.cuota;
            }
        }
        return {centimos(double(base)), centimos(double(cuota))};
    }
};

// The amount of box numero on page pagina of v, in cents.
inline qint64 casilla(const ValoresCasillas &v, int pagina, const char *numero)
{
    return centimos(v.importe(pagina, QString::fromLatin1(numero)));
}

// Page 6 in cents, from the rows, the page-2/4/5 boxes of Valores and the
// page-6 boxes before the load (Antes: what box 662 keeps).
inline std::map<QString, qint64> pagina6(const Filas &filas, const ValoresCasillas &valores,
                                         const ValoresCasillas &antes, bool criterioCaja)
{
    std::map<QString, qint64> e;
    qint64 ci = 0, c59 = 0, c60 = 0, c61 = 0, c76 = 0, c77 = 0, mensual = 0;
    const Periodo *primero = nullptr, *ultimo = nullptr;
    std::map<int, const Periodo *> porNumero;
    // Totals run over every return; primero and ultimo are chosen by period number, not row order,
    // and porNumero keeps the last row read for a repeated number.
    for (const Periodo &p : filas.periodos) {
        ci += p.ci;
        c59 += p.c59;
        c60 += p.c60;
        c61 += p.c61;
        c76 += p.c76;
        c77 += p.c77;
        if (p.devolucionMensual)
            mensual += p.c73;
        if (!primero || p.periodo < primero->periodo)
            primero = &p;
        if (!ultimo || p.periodo > ultimo->periodo)
            ultimo = &p;
        porNumero[p.periodo] = &p;
    }
    qint64 pendientes = 0;
    // Only consecutive period numbers pair up: with periods 1, 2 and 4, period 1's c72 minus
    // period 2's c67 counts and period 4 adds nothing; 15000 and 10000 give 5000.
    for (const auto &[numero, p] : porNumero) {
        const auto siguiente = porNumero.find(numero + 1);
        if (siguiente != porNumero.end())
            pendientes += p->c72 - siguiente->second->c67;
    }
    e[QStringLiteral("658")] = c76;
    e[QStringLiteral("659")] = c77;
    // A negative income total gives 0.
    e[QStringLiteral("95")] = std::max<qint64>(ci, 0);
    e[QStringLiteral("103")] = c59;
    e[QStringLiteral("104")] = c60;
    e[QStringLiteral("110")] = c61;
    // With no returns, 97 and 98 are 0; otherwise 97 is the magnitude of the last period's c72.
    e[QStringLiteral("97")] = ultimo ? std::llabs(ultimo->c72) : 0;
    e[QStringLiteral("98")] = ultimo ? ultimo->c73 : 0;
    // A difference of 1 cent or less, or a negative one, leaves 662 at its pre-load value.
    e[QStringLiteral("662")] = pendientes > 1 ? pendientes : casilla(antes, 6, "662");
    e[QStringLiteral("84")] = casilla(valores, 4, "65") + casilla(valores, 5, "83") + c76;
    e[QStringLiteral("85")] = primero ? primero->c67 : 0;
    // Reads 84 and 85, so it must come after both.
    e[QStringLiteral("86")] = e[QStringLiteral("84")] + c77 - e[QStringLiteral("85")];
    e[QStringLiteral("96")] = mensual;

    // The magnitude of the summed base of received deductible class-6 lines whose base is
    // negative.
    const qint64 negativas = std::llabs(filas
                                            .libro([](const Linea &l) {
                                                return l.lado == QLatin1String("S") && l.base < 0 && l.clase == 6 &&
                                                       l.deducible == 1;
                                            })
                                            .first);
    qint64 ventas = 0;
    for (const char *c : {"01", "03", "05", "29", "31"})
        ventas += casilla(valores, 2, c);
    // The cash criterion moves the sales from 99 to 653 and subtracts the negative reverse charges
    // instead of adding them: with ventas 1000000 and negativas 5000, 99 = 1005000 without it and
    // 653 = 995000 with it.
    e[QStringLiteral("99")] = criterioCaja ? 0 : ventas + negativas;
    e[QStringLiteral("653")] = criterioCaja ? ventas - negativas : 0;
    e[QStringLiteral("112")] = 0;
    const auto agricultura = filas.libro(
        [](const Linea &l) { return l.lado == QLatin1String("R") && l.clase == 3 && l.deducible == 1; });
    e[QStringLiteral("101")] = agricultura.first + agricultura.second;
    e[QStringLiteral("102")] = 0;
    e[QStringLiteral("227")] = casilla(valores, 2, "07") + casilla(valores, 2, "535") + casilla(valores, 2, "09") +
                               casilla(valores, 2, "537") + casilla(valores, 2, "11");
    e[QStringLiteral("228")] = casilla(valores, 2, "13") + casilla(valores, 2, "539");
    // Sums the base of issued deductible class-2 lines; conCuota picks the lines whose quota is
    // non-zero, so zero-quota lines feed 106 and the rest 107.
    const auto clase2 = [&](bool conCuota) {
        return filas
            .libro([&](const Linea &l) {
                return l.lado == QLatin1String("R") && l.clase == 2 && l.deducible == 1 && (l.cuota != 0) == conCuota;
            })
            .first;
    };
    e[QStringLiteral("106")] = clase2(false);
    e[QStringLiteral("107")] = clase2(true);
    qint64 volumen = 0;
    // Every box listed is set above; 108 then takes 106 and 107 back out of this total plus the
    // pre-load 105 and 100.
    for (const char *c : {"99", "653", "103", "104", "110", "112", "101", "102", "227", "228"})
        volumen += e[QString::fromLatin1(c)];
    volumen += casilla(antes, 6, "105") + casilla(antes, 6, "100");
    e[QStringLiteral("108")] = volumen - e[QStringLiteral("106")] - e[QStringLiteral("107")];
    return e;
}

// The expected page-7 boxes in cents with the page-1 answers pagina7 sets.
struct Pagina7 {
    std::map<QString, qint64> casillas;
    ResultadoPagina7 respuestas;
};

// Page 7 in cents, with the page-1 answers; Antes holds the boxes 654 to 657
// keep when their sums are 0.
inline Pagina7 pagina7(const Filas &filas, const ValoresCasillas &antes, int regimenCriterioCaja)
{
    Pagina7 r;
    // Received base of one class and deductible value; with sinCuota only zero-quota lines count,
    // so 230 and 231 take just the purchases with no quota.
    const auto soportada = [&](int clase, int deducible, bool sinCuota) {
        return filas
            .libro([&](const Linea &l) {
                return l.lado == QLatin1String("S") && l.clase == clase && l.deducible == deducible &&
                       (!sinCuota || l.cuota == 0);
            })
            .first;
    };
    r.casillas[QStringLiteral("230")] = soportada(1, 1, true);
    r.casillas[QStringLiteral("109")] = soportada(5, 1, false);
    r.casillas[QStringLiteral("231")] = soportada(2, 1, true);
    r.casillas[QStringLiteral("232")] = soportada(1, 0, false);
    r.casillas[QStringLiteral("523")] = soportada(6, 1, false);
    // Seeded from antes, so 654 to 657 keep their pre-load amounts unless a non-zero sum below
    // replaces them.
    for (const char *c : {"654", "655", "656", "657"})
        r.casillas[QString::fromLatin1(c)] = casilla(antes, 7, c);
    // Regime 1 always sets the answers to {true, false} and fills 654/655 from the issued side;
    // otherwise the answers become {false, true} and 656/657 are filled only when received
    // cash-criterion lines give a non-zero sum, and if not the answers keep ResultadoPagina7's
    // default.
    if (regimenCriterioCaja == 1) {
        r.respuestas = {true, false};
        const auto [base, cuota] = filas.libro(
            [](const Linea &l) { return l.lado == QLatin1String("R") && l.deducible == 1 && l.clase != 5; });
        if (base != 0 || cuota != 0) {
            r.casillas[QStringLiteral("654")] = base;
            r.casillas[QStringLiteral("655")] = cuota;
        }
    } else {
        const auto [base, cuota] = filas.libro([](const Linea &l) {
            return l.lado == QLatin1String("S") && l.deducible == 1 && l.clase != 5 && l.criterioCaja == 1;
        });
        if (base != 0 || cuota != 0) {
            r.respuestas = {false, true};
            r.casillas[QStringLiteral("656")] = base;
            r.casillas[QStringLiteral("657")] = cuota;
        }
    }
    return r;
}

} // namespace esperado67
