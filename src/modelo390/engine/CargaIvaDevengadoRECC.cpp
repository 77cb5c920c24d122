/*
 * Loads page 2 of a new return under the cash-criterion regime into Valores through one Cargador.
 * cargar first reads the period-return modifications. It then gives the four query objects their
 * statements: two over the cash book (ordinary and reverse charge) and two over invoices outside
 * the regime, each opened once per VAT type found in the cash book. Each rate pass of the layout
 * zeroes its boxes and then adds into them, while the special sections and the 1.75 % surcharge
 * overwrite theirs. The query objects are reused and each setSql replaces the statement an earlier
 * step used, so the order of steps in cargar must hold.
 */
#include "modelo390/engine/CargaIvaDevengadoRECC.h"

#include "modelo390/engine/ConsultaCasillas.h"
#include "modelo390/engine/DisenoModelo390.h"
#include "modelo390/engine/EscrituraCasillas.h"
#include "modelo390/engine/LecturaUnicaLibros.h"
#include "modelo390/engine/LibroIvaSql_p.h"
#include "modelo390/engine/ValoresCasillas.h"

#include <vector>

namespace
{

// Every box this file writes is on page 2; poner, sumar and total pass it on.
constexpr int Pagina = 2;

// Fragments shared by the statements below: porcentajeIva ties the invoice line's rate to
// :ParPorcentaje, and deducible keeps only lines marked deductible.
const QString porcentajeIva = QStringLiteral("AND (BIVA.PORCENTAJEIVA_BIVA = :ParPorcentaje)");
const QString deducible = QStringLiteral("AND (BIVA.DEDUCIBLESN_BIVA = 1)");

// The cash book at one rate, grouped by VAT type: ordinary operations (class
// 1, or a movement without its base line), or reverse charge by the
// invoice's side when the VAT type keeps it out of 27/28.
QStringList consultaLibroCaja(bool sujetoPasivo)
{
    QStringList sql = {QStringLiteral("SELECT SUM(LCAJA.BASEIMPONIBLE_LCAJA) AS BASEIMPONIBLE,"),
                       QStringLiteral("       LCAJA.PORCENTAJEIVA_LCAJA AS PORCENTAJEIVA,"),
                       QStringLiteral("       SUM(LCAJA.IMPORTEIVA_LCAJA) AS IMPORTEIVA, BIVA.ID_TABLAIVA_BIVA")};
    sql << LibroIvaSql::origenLibroCaja();
    if (sujetoPasivo)
        sql << QStringLiteral("LEFT OUTER JOIN TABLAIVA TIVA ON (BIVA.ID_TABLAIVA_BIVA = TIVA.IDTABLAIVA_IVA)");
    sql << QStringLiteral("WHERE ((LIVA.TIPOX_LIVA = 0) or (LIVA.TIPOX_LIVA is null))")
        << QStringLiteral("AND (LCAJA.BASEIMPONIBLE_LCAJA > 0.0)");
    if (sujetoPasivo) {
        // Reverse charge is fixed to class 6 and filtered by the invoice's side (LIVA), while the
        // ordinary branch filters by the movement's own side (LCAJA).
        sql << QStringLiteral("AND (LIVA.SOPOR_REPER_LIVA = :ParTipoIva) AND (BIVA.CLASEIVA_BIVA = 6)")
            << QStringLiteral("AND (LCAJA.PORCENTAJEIVA_LCAJA = :ParPorcentaje) AND (TIVA.MOD303_CASILLA_44_SN_IVA = 0)");
    } else {
        // A null class, a movement without its base line, is kept with class 1.
        sql << QStringLiteral("AND (LCAJA.SOPOR_REPER_LCAJA = :ParTipoIva) AND ((BIVA.CLASEIVA_BIVA = :ParClaseIva) "
                              "or (BIVA.CLASEIVA_BIVA is null))")
            << QStringLiteral("AND (LCAJA.PORCENTAJEIVA_LCAJA = :ParPorcentaje)");
    }
    sql << QStringLiteral("AND ((BIVA.DEDUCIBLESN_BIVA = 1) or (BIVA.DEDUCIBLESN_BIVA is null))")
        << QStringLiteral("GROUP BY BIVA.ID_TABLAIVA_BIVA, LCAJA.PORCENTAJEIVA_LCAJA;");
    return sql;
}

// The invoices outside the regime of one VAT type at one rate, by surcharge
// rate.
QStringList consultaFueraRegimen(bool sujetoPasivo)
{
    QStringList sql = {
        QStringLiteral("SELECT SUM(BIVA.BASEIMPONIBLE_BIVA) AS BASEIMPONIBLE,"),
        QStringLiteral("       BIVA.PORCENTAJEIVA_BIVA AS PORCENTAJEIVA, BIVA.PORCENTAJERECARGO_BIVA AS "
                       "PORCENTAJERECARGO,"),
        QStringLiteral("       SUM(BIVA.IMPORTEIVA_BIVA) AS IMPORTEIVA,"),
        QStringLiteral("       SUM(BIVA.IMPORTERECARGO_BIVA) AS IMPORTERECARGO")};
    sql << LibroIvaSql::origen();
    if (sujetoPasivo)
        sql << QStringLiteral("INNER JOIN TABLAIVA TIVA ON (BIVA.ID_TABLAIVA_BIVA = TIVA.IDTABLAIVA_IVA)");
    // ESCRITERIOCAJASN = 0 keeps only invoices outside the cash regime.
    sql << QStringLiteral("WHERE (LIVA.TIPOX_LIVA = 0) AND (LIVA.ESCRITERIOCAJASN_LIVA = 0)")
        << LibroIvaSql::baseMayorQueCero();
    if (sujetoPasivo) {
        sql << QStringLiteral("AND (LIVA.SOPOR_REPER_LIVA = :ParTipoIva) AND (BIVA.CLASEIVA_BIVA = 6)")
            << QStringLiteral("AND (BIVA.PORCENTAJEIVA_BIVA = :ParPorcentaje) AND (TIVA.MOD303_CASILLA_44_SN_IVA = 0)");
    } else {
        sql << QStringLiteral("AND (LIVA.SOPOR_REPER_LIVA = :ParTipoIva) AND (BIVA.CLASEIVA_BIVA = :ParClaseIva)")
            << porcentajeIva;
    }
    // Grouping by surcharge rate keeps rows of different surcharge apart, so sumarMovimientos can
    // pick those inside a pass's surcharge bounds.
    sql << deducible << QStringLiteral("AND (BIVA.ID_TABLAIVA_BIVA = :ParIdTabla)")
        << QStringLiteral("GROUP BY BIVA.PORCENTAJEIVA_BIVA, BIVA.PORCENTAJERECARGO_BIVA;");
    return sql;
}

// Holds the layout's cash-criterion tables, four query objects and the box writer for one load;
// CargarDatosIVADEVENGADO_RECC builds it and runs it once.
class Cargador
{
public:
    Cargador(const DisenoModelo390 &diseno, fb::Database &baseDatos, fb::Transaction &transaccion, int decimales,
             ValoresCasillas &valores)
        : m_bloques(diseno.bloques.criterioCaja), m_consultas(baseDatos, transaccion),
          m_sujetoPasivo(baseDatos, transaccion), m_consultasRECC(baseDatos, transaccion),
          m_sujetoPasivoRECC(baseDatos, transaccion), m_casillas(diseno.catalogo, decimales, valores)
    {
    }

    void cargar()
    {
        // Runs first because it sets its own statement on m_consultas, which the next line
        // replaces.
        modificacionesDeclaraciones();
        m_consultas.setSql(consultaFueraRegimen(false));
        m_sujetoPasivo.setSql(consultaFueraRegimen(true));
        m_consultasRECC.setSql(consultaLibroCaja(false));
        m_sujetoPasivoRECC.setSql(consultaLibroCaja(true));
        // The passes must run before the sections, since cargarSeccion replaces the statements of
        // m_consultas and m_sujetoPasivo.
        for (const PasadaCriterioCaja &pasada : m_bloques.pasadasDevengado)
            pasadaPorcentaje(pasada);
        // Boxes 500 to 505, and 11 and 12 below, are always written as zero on this path.
        for (const char *casilla : {"500", "501", "502", "503", "504", "505"})
            poner(QString::fromLatin1(casilla), 0.0L);
        for (const SeccionCriterioCaja &seccion : m_bloques.seccionesDevengado)
            cargarSeccion(seccion);
        poner(QStringLiteral("11"), 0.0L);
        poner(QStringLiteral("12"), 0.0L);
        // 33 and 34 are summed after every pass and section has written its boxes; 47 waits for
        // recargoTabaco so that a sum over 41 and 42 sees their new values.
        total(QStringLiteral("33"));
        total(QStringLiteral("34"));
        recargoTabaco();
        total(QStringLiteral("47"));
    }

private:
    // poner overwrites a box, sumar adds to what it holds, total sums it from the catalogue.
    void poner(const QString &casilla, long double valor) { m_casillas.poner(Pagina, casilla, valor); }
    void sumar(const QString &casilla, long double valor) { m_casillas.sumar(Pagina, casilla, valor); }
    void total(const QString &casilla) { m_casillas.total(Pagina, casilla); }

    void modificacionesDeclaraciones()
    {
        // Sums over every row of MODELO303_RECC, so all stored periods add into 29, 30, 43 and 44.
        m_consultas.setSql({QStringLiteral("SELECT SUM(C14_RG_MOD_BASE_303) AS C14_RG_MOD_BASE_303,"),
                            QStringLiteral("       SUM(C15_RG_MOD_CUOTA_303) AS C15_RG_MOD_CUOTA_303,"),
                            QStringLiteral("       SUM(C25_RG_RE_MOD_BASE_303) AS C25_RG_RE_MOD_BASE_303,"),
                            QStringLiteral("       SUM(C26_RG_RE_MOD_CUOTA_303) AS C26_RG_RE_MOD_CUOTA_303"),
                            QStringLiteral("FROM MODELO303_RECC")});
        m_consultas.abrir();
        poner(QStringLiteral("29"), m_consultas.suma(QStringLiteral("C14_RG_MOD_BASE_303")));
        poner(QStringLiteral("30"), m_consultas.suma(QStringLiteral("C15_RG_MOD_CUOTA_303")));
        poner(QStringLiteral("43"), m_consultas.suma(QStringLiteral("C25_RG_RE_MOD_BASE_303")));
        poner(QStringLiteral("44"), m_consultas.suma(QStringLiteral("C26_RG_RE_MOD_CUOTA_303")));
    }

    void pasadaPorcentaje(const PasadaCriterioCaja &pasada)
    {
        // Output side ("R") and class 1 are fixed; only the rate changes from one pass to the
        // next.
        const QVariant salida = QStringLiteral("R");
        const QVariant porcentaje = pasada.porcentaje;
        m_consultasRECC.abrir({{QStringLiteral("ParTipoIva"), salida},
                               {QStringLiteral("ParClaseIva"), 1},
                               {QStringLiteral("ParPorcentaje"), porcentaje}});
        // The six boxes are zeroed first because sumarMovimientos only adds: without this a box
        // would keep what it held before the load, and a rate with no movements ends at zero.
        for (const QString &casilla : {pasada.base, pasada.cuota, pasada.baseCaja, pasada.cuotaCaja, pasada.baseRecargo,
                                       pasada.cuotaRecargo})
            poner(casilla, 0.0L);
        // For each VAT type in the cash book at this rate, the invoices outside the regime of that
        // same type and rate are read and added.
        for (int fila = 0; fila < m_consultasRECC.filas(); ++fila) {
            m_consultas.abrir({{QStringLiteral("ParIdTabla"), idTabla(m_consultasRECC, fila)},
                               {QStringLiteral("ParClaseIva"), 1},
                               {QStringLiteral("ParTipoIva"), salida},
                               {QStringLiteral("ParPorcentaje"), porcentaje}});
            sumarMovimientos(pasada, m_consultasRECC, fila, m_consultas);
        }
        // The reverse-charge statements fix class 6 in their SQL, so no :ParClaseIva is bound.
        m_sujetoPasivoRECC.abrir({{QStringLiteral("ParTipoIva"), salida}, {QStringLiteral("ParPorcentaje"), porcentaje}});
        for (int fila = 0; fila < m_sujetoPasivoRECC.filas(); ++fila) {
            m_sujetoPasivo.abrir({{QStringLiteral("ParIdTabla"), idTabla(m_sujetoPasivoRECC, fila)},
                                  {QStringLiteral("ParTipoIva"), salida},
                                  {QStringLiteral("ParPorcentaje"), porcentaje}});
            sumarMovimientos(pasada, m_sujetoPasivoRECC, fila, m_sujetoPasivo);
        }
    }

    // A movement without its base line has no VAT type: type 0, which no
    // invoice has.
    static int idTabla(const ConsultaCasillas &caja, int fila)
    {
        const QVariant id = caja.valor(fila, QStringLiteral("ID_TABLAIVA_BIVA"));
        return id.isValid() ? id.toInt() : 0;
    }

    void sumarMovimientos(const PasadaCriterioCaja &pasada, const ConsultaCasillas &caja, int fila,
                          const ConsultaCasillas &facturas)
    {
        // The cash row's base and quota go to the cash boxes once, whatever the invoice rows hold.
        sumar(pasada.baseCaja, caja.importe(fila, QStringLiteral("BASEIMPONIBLE")));
        sumar(pasada.cuotaCaja, caja.importe(fila, QStringLiteral("IMPORTEIVA")));
        for (int f = 0; f < facturas.filas(); ++f) {
            const long double recargo = facturas.importe(f, QStringLiteral("PORCENTAJERECARGO"));
            // Both bounds are exclusive: with recargoDesde 0 and recargoHasta 1, a row at 0.5 %
            // counts and rows at 0 % or 1 % are skipped.
            if (recargo <= pasada.recargoDesde || recargo >= pasada.recargoHasta)
                continue;
            const long double base = facturas.importe(f, QStringLiteral("BASEIMPONIBLE"));
            // The base of a counted row goes both to the ordinary base and to the surcharge base.
            sumar(pasada.base, base);
            sumar(pasada.cuota, facturas.importe(f, QStringLiteral("IMPORTEIVA")));
            sumar(pasada.baseRecargo, base);
            sumar(pasada.cuotaRecargo, facturas.importe(f, QStringLiteral("IMPORTERECARGO")));
        }
    }

    void cargarSeccion(const SeccionCriterioCaja &seccion)
    {
        // pares must not be empty, since front() is read; the first pair's rate decides for every
        // pair whether the query groups by rate and binds :ParPorcentaje.
        const bool conPorcentaje = seccion.pares.front().porcentaje != 0;
        QStringList sql = {QStringLiteral("SELECT SUM(BIVA.BASEIMPONIBLE_BIVA) AS BASEIMPONIBLE_BIVA,"),
                           QStringLiteral("       SUM(BIVA.IMPORTEIVA_BIVA) AS IMPORTEIVA_BIVA")};
        sql << LibroIvaSql::origen() << seccion.condiciones;
        if (conPorcentaje)
            sql << QStringLiteral("GROUP BY BIVA.PORCENTAJEIVA_BIVA;");
        // The section picks the reverse-charge or the ordinary query object; its statement is set
        // once and opened once per pair.
        ConsultaCasillas &consulta = seccion.sujetoPasivo ? m_sujetoPasivo : m_consultas;
        consulta.setSql(sql);
        for (const BloqueIva::Par &par : seccion.pares) {
            // Each pair starts from a fresh copy of the section's parameters, so a rate inserted
            // for one pair does not carry over to the next.
            QVariantMap parametros = seccion.parametros;
            if (conPorcentaje)
                parametros.insert(QStringLiteral("ParPorcentaje"), par.porcentaje);
            consulta.abrir(parametros);
            // poner overwrites, and suma adds every row the grouped query gives.
            poner(par.base, consulta.suma(QStringLiteral("BASEIMPONIBLE_BIVA")));
            poner(par.cuota, consulta.suma(QStringLiteral("IMPORTEIVA_BIVA")));
        }
    }

    // The 1.75 % surcharge, of invoices under the regime and outside it.
    void recargoTabaco()
    {
        QStringList sql = {QStringLiteral("SELECT SUM(BIVA.BASEIMPONIBLE_BIVA) AS BASEIMPONIBLE_BIVA,"),
                           QStringLiteral("   BIVA.PORCENTAJERECARGO_BIVA,"),
                           QStringLiteral("   SUM(BIVA.IMPORTERECARGO_BIVA) AS IMPORTERECARGO_BIVA")};
        sql << LibroIvaSql::origen() << LibroIvaSql::primeraCondicion() << LibroIvaSql::baseMayorQueCero()
            << QStringLiteral("AND (LIVA.SOPOR_REPER_LIVA = :ParTipoIva) AND (BIVA.CLASEIVA_BIVA = :ParClaseIva)")
            << QStringLiteral("AND ((BIVA.PORCENTAJERECARGO_BIVA > :ParPorcentaje1) AND "
                              "(BIVA.PORCENTAJERECARGO_BIVA < :ParPorcentaje2))")
            << deducible << QStringLiteral("GROUP BY BIVA.PORCENTAJERECARGO_BIVA;");
        m_consultas.setSql(sql);
        // The bounds 1.74 and 1.76 are exclusive, so a stored 1.75 matches without comparing
        // floating values for equality; only output class 1 counts.
        m_consultas.abrir({{QStringLiteral("ParClaseIva"), 1},
                           {QStringLiteral("ParTipoIva"), QStringLiteral("R")},
                           {QStringLiteral("ParPorcentaje1"), 1.74},
                           {QStringLiteral("ParPorcentaje2"), 1.76}});
        poner(QStringLiteral("41"), m_consultas.suma(QStringLiteral("BASEIMPONIBLE_BIVA")));
        poner(QStringLiteral("42"), m_consultas.suma(QStringLiteral("IMPORTERECARGO_BIVA")));
    }

    // Refers into the layout passed to the constructor, which must outlive the Cargador.
    const BloquesCriterioCaja &m_bloques;
    ConsultaCasillas m_consultas;
    ConsultaCasillas m_sujetoPasivo;
    // The two RECC objects hold the cash-book statements; m_consultas and m_sujetoPasivo hold the
    // invoice statements during the passes and are reused after them.
    ConsultaCasillas m_consultasRECC;
    ConsultaCasillas m_sujetoPasivoRECC;
    EscrituraCasillas m_casillas;
};

} // namespace

void CargarDatosIVADEVENGADO_RECC(const DisenoModelo390 &Diseno, fb::Database &BaseDatos,
                                  fb::Transaction &Transaccion, int Decimales, ValoresCasillas &Valores)
{
    // libros lives until the load returns, so it spans every query the Cargador runs.
    LecturaUnicaLibros libros(BaseDatos, Transaccion);
    Cargador(Diseno, BaseDatos, Transaccion, Decimales, Valores).cargar();
}
