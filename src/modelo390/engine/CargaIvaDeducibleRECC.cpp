/*
 * Fills the deductible VAT boxes under the cash-criterion regime. Interior current and investment
 * goods combine four statements per rate: ordinary and reverse-charge movements from the cash
 * book, plus the matching invoices outside the regime. The layout's other sections are read
 * straight from the VAT book with their own conditions. The agriculture compensation and the
 * stored period returns follow, then totals 64 and 65. Every write goes through EscrituraCasillas,
 * which holds the catalogue, the decimals and the value store. The four ConsultaCasillas members
 * are re-prepared with setSql before each group of abrir calls.
 */
#include "modelo390/engine/CargaIvaDeducibleRECC.h"

#include "modelo390/engine/ConsultaCasillas.h"
#include "modelo390/engine/DisenoModelo390.h"
#include "modelo390/engine/EscrituraCasillas.h"
#include "modelo390/engine/LecturaUnicaLibros.h"
#include "modelo390/engine/LibroIvaSql_p.h"
#include "modelo390/engine/ValoresCasillas.h"

#include <vector>

namespace
{

// Shared fragments that each begin with AND, so each must follow a WHERE clause.
const QString ladoYClase =
    QStringLiteral("AND (LIVA.SOPOR_REPER_LIVA = :ParTipoIva) AND (BIVA.CLASEIVA_BIVA = :ParClaseIva)");
const QString porcentajeIva = QStringLiteral("AND (BIVA.PORCENTAJEIVA_BIVA = :ParPorcentaje)");
const QString deducibleBasePositiva =
    QStringLiteral("AND (BIVA.DEDUCIBLESN_BIVA = 1) AND (BIVA.BASEIMPONIBLE_BIVA > 0.0)");

// The input-side cash book at one rate: ordinary operations (class 1, or a
// movement without its base line) or reverse charge by the invoice's side;
// current goods accept a missing investment mark, investment goods need 1.
QStringList consultaLibroCaja(bool inversion, bool sujetoPasivo)
{
    // The side comes from the cash row for ordinary movements and from the invoice for reverse
    // charge. The rate filter always tests the cash row's rate, not the invoice line's. TIPOX_LIVA
    // may be 0 or null, and a null deductible mark is accepted.
    QStringList sql = {QStringLiteral("SELECT SUM(LCAJA.BASEIMPONIBLE_LCAJA) AS BASEIMPONIBLE,"),
                       QStringLiteral("       LCAJA.PORCENTAJEIVA_LCAJA AS PORCENTAJEIVA,"),
                       QStringLiteral("       SUM(LCAJA.IMPORTEIVA_LCAJA) AS IMPORTEIVA")};
    sql << LibroIvaSql::origenLibroCaja();
    if (inversion) {
        sql << QStringLiteral("WHERE ((LIVA.TIPOX_LIVA = 0) or (LIVA.TIPOX_LIVA is null)) AND (BIVA.INVERSIONSN_BIVA = 1)")
            << QStringLiteral("AND (LCAJA.BASEIMPONIBLE_LCAJA > 0.0)");
    } else {
        sql << QStringLiteral("WHERE ((LIVA.TIPOX_LIVA = 0) or (LIVA.TIPOX_LIVA is null))")
            << QStringLiteral("AND (LCAJA.BASEIMPONIBLE_LCAJA > 0.0) AND ((BIVA.INVERSIONSN_BIVA = 0) OR "
                              "(BIVA.INVERSIONSN_BIVA IS NULL))");
    }
    sql << (sujetoPasivo ? QStringLiteral("AND (LIVA.SOPOR_REPER_LIVA = :ParTipoIva) AND (BIVA.CLASEIVA_BIVA = 6)")
                         : QStringLiteral("AND (LCAJA.SOPOR_REPER_LCAJA = :ParTipoIva) AND ((BIVA.CLASEIVA_BIVA = "
                                          ":ParClaseIva) or (BIVA.CLASEIVA_BIVA is null))"))
        << QStringLiteral("AND (LCAJA.PORCENTAJEIVA_LCAJA = :ParPorcentaje)")
        << QStringLiteral("AND ((BIVA.DEDUCIBLESN_BIVA = 1) or (BIVA.DEDUCIBLESN_BIVA is null))")
        << QStringLiteral("GROUP BY LCAJA.PORCENTAJEIVA_LCAJA;");
    return sql;
}

// Ordinary invoices outside the regime at one rate.
QStringList consultaFueraRegimen(bool inversion)
{
    // Outside the regime means ESCRITERIOCAJASN_LIVA = 0, and TIPOX_LIVA must be exactly 0, with
    // null excluded. In the current-goods branch the WHERE clause already demands INVERSIONSN_BIVA
    // = 0, so a null mark does not pass.
    QStringList sql = {QStringLiteral("SELECT SUM(BIVA.BASEIMPONIBLE_BIVA) AS BASEIMPONIBLE,"),
                       QStringLiteral("   BIVA.PORCENTAJEIVA_BIVA, BIVA.PORCENTAJERECARGO_BIVA,"),
                       QStringLiteral("   SUM(BIVA.IMPORTEIVA_BIVA) AS IMPORTEIVA,"),
                       QStringLiteral("   SUM(BIVA.IMPORTERECARGO_BIVA) AS IMPORTERECARGO")};
    sql << LibroIvaSql::origen();
    if (inversion) {
        sql << QStringLiteral("WHERE (LIVA.TIPOX_LIVA = 0) AND (BIVA.INVERSIONSN_BIVA = 1) AND "
                              "(LIVA.ESCRITERIOCAJASN_LIVA = 0)")
            << ladoYClase << porcentajeIva;
    } else {
        sql << QStringLiteral("WHERE (LIVA.TIPOX_LIVA = 0) AND (BIVA.INVERSIONSN_BIVA = 0) AND "
                              "(LIVA.ESCRITERIOCAJASN_LIVA = 0)")
            << ladoYClase
            << QStringLiteral("AND (BIVA.PORCENTAJEIVA_BIVA = :ParPorcentaje) AND ((BIVA.INVERSIONSN_BIVA = 0) OR "
                              "(BIVA.INVERSIONSN_BIVA IS NULL))");
    }
    sql << deducibleBasePositiva << QStringLiteral("GROUP BY BIVA.PORCENTAJEIVA_BIVA, BIVA.PORCENTAJERECARGO_BIVA;");
    return sql;
}

// Reverse-charge invoices outside the regime at one rate, whatever their
// deductible mark and VAT type.
QStringList consultaSujetoPasivo(bool inversion)
{
    // Bases must be positive and the class is fixed at 6. Investment goods need mark 1; current
    // goods take 0 or null.
    QStringList sql = {QStringLiteral("SELECT SUM(BIVA.BASEIMPONIBLE_BIVA) AS BASEIMPONIBLE,"),
                       QStringLiteral("       SUM(BIVA.IMPORTEIVA_BIVA) AS IMPORTEIVA")};
    sql << LibroIvaSql::origen()
        << QStringLiteral("WHERE (LIVA.TIPOX_LIVA = 0) AND (BIVA.BASEIMPONIBLE_BIVA > 0.0) AND "
                          "(LIVA.ESCRITERIOCAJASN_LIVA = 0)")
        << (inversion ? QStringLiteral("AND (LIVA.SOPOR_REPER_LIVA = :ParTipoIva) AND (BIVA.CLASEIVA_BIVA = 6) AND "
                                       "(BIVA.INVERSIONSN_BIVA = 1)")
                      : QStringLiteral("AND (LIVA.SOPOR_REPER_LIVA = :ParTipoIva) AND (BIVA.CLASEIVA_BIVA = 6) AND "
                                       "((BIVA.INVERSIONSN_BIVA = 0) OR (BIVA.INVERSIONSN_BIVA IS NULL))"))
        << porcentajeIva << QStringLiteral("GROUP BY BIVA.PORCENTAJEIVA_BIVA;");
    return sql;
}

class Cargador
{
public:
    // m_bloques refers into the layout, which must outlive the Cargador.
    Cargador(const DisenoModelo390 &diseno, fb::Database &baseDatos, fb::Transaction &transaccion, int decimales,
             ValoresCasillas &valores)
        : m_bloques(diseno.bloques.criterioCaja), m_consultas(baseDatos, transaccion),
          m_sujetoPasivo(baseDatos, transaccion), m_consultasRECC(baseDatos, transaccion),
          m_sujetoPasivoRECC(baseDatos, transaccion), m_casillas(diseno.catalogo, decimales, valores)
    {
    }

    void cargar()
    {
        // Totals 64 and 65 come last, after every box they read has been written.
        interior(m_bloques.interiorCorrientes, false);
        interior(m_bloques.interiorInversion, true);
        for (const BloqueIvaSoportado &seccion : m_bloques.seccionesDeducible)
            cargarSeccion(seccion);
        agricultura();
        declaraciones();
        total(4, "64", true);
        total(4, "65", true);
    }

private:
    // poner, sumar and total only forward to EscrituraCasillas, which applies the decimals and the
    // catalogue.
    void poner(int pagina, const QString &casilla, long double valor) { m_casillas.poner(pagina, casilla, valor); }
    void poner(int pagina, const char *casilla, long double valor)
    {
        poner(pagina, QString::fromLatin1(casilla), valor);
    }
    void sumar(int pagina, const QString &casilla, long double valor) { m_casillas.sumar(pagina, casilla, valor); }
    void total(int pagina, const QString &casilla, bool redondear) { m_casillas.total(pagina, casilla, redondear); }
    void total(int pagina, const char *casilla, bool redondear)
    {
        total(pagina, QString::fromLatin1(casilla), redondear);
    }

    void totales(const BloqueIvaSoportado &casillas)
    {
        total(casillas.pagina, casillas.totalBase, casillas.totalRedondeado);
        total(casillas.pagina, casillas.totalCuota, casillas.totalRedondeado);
    }

    // The cash book at each rate, and with it, only when it has movements
    // there, the invoices outside the regime at that rate.
    void interior(const BloqueIvaSoportado &casillas, bool inversion)
    {
        // All four statements are prepared once per block and reopened for each rate.
        m_consultas.setSql(consultaFueraRegimen(inversion));
        m_sujetoPasivo.setSql(consultaSujetoPasivo(inversion));
        m_consultasRECC.setSql(consultaLibroCaja(inversion, false));
        m_sujetoPasivoRECC.setSql(consultaLibroCaja(inversion, true));
        const QVariant entrada = QStringLiteral("S");
        const std::vector<double> &porcentajes = m_bloques.porcentajesDeducible;
        for (int i = 0; i < int(porcentajes.size()); ++i) {
            const QString &base = casillas.casillas[2 * i];
            const QString &cuota = casillas.casillas[2 * i + 1];
            const QVariant porcentaje = porcentajes[i];
            m_consultasRECC.abrir({{QStringLiteral("ParTipoIva"), entrada},
                                   {QStringLiteral("ParClaseIva"), 1},
                                   {QStringLiteral("ParPorcentaje"), porcentaje}});
            // Both boxes are zeroed first, so a rate without cash movements still ends at 0 and
            // the sumar calls below start from that value.
            poner(casillas.pagina, base, 0.0L);
            poner(casillas.pagina, cuota, 0.0L);
            // Invoices outside the regime are looked up only when the cash book returned rows at
            // this rate. For example, at a rate with no cash rows, the boxes stay 0 even if such
            // invoices exist.
            if (m_consultasRECC.filas() > 0) {
                m_consultas.abrir({{QStringLiteral("ParClaseIva"), 1},
                                   {QStringLiteral("ParTipoIva"), entrada},
                                   {QStringLiteral("ParPorcentaje"), porcentaje}});
                sumarConFacturas(casillas.pagina, base, cuota, m_consultasRECC, m_consultas);
            }
            m_sujetoPasivoRECC.abrir(
                {{QStringLiteral("ParTipoIva"), entrada}, {QStringLiteral("ParPorcentaje"), porcentaje}});
            // The reverse-charge branch runs independently of the ordinary one, and both can add
            // into the same two boxes.
            if (m_sujetoPasivoRECC.filas() > 0) {
                m_sujetoPasivo.abrir(
                    {{QStringLiteral("ParTipoIva"), entrada}, {QStringLiteral("ParPorcentaje"), porcentaje}});
                sumarConFacturas(casillas.pagina, base, cuota, m_sujetoPasivoRECC, m_sujetoPasivo);
            }
        }
        totales(casillas);
    }

    // Cash and invoices are added together before the sum is rounded.
    void sumarConFacturas(int pagina, const QString &base, const QString &cuota, const ConsultaCasillas &caja,
                          const ConsultaCasillas &facturas)
    {
        sumar(pagina, base,
              caja.suma(QStringLiteral("BASEIMPONIBLE")) + facturas.suma(QStringLiteral("BASEIMPONIBLE")));
        sumar(pagina, cuota, caja.suma(QStringLiteral("IMPORTEIVA")) + facturas.suma(QStringLiteral("IMPORTEIVA")));
    }

    void cargarSeccion(const BloqueIvaSoportado &seccion)
    {
        QStringList sql = {QStringLiteral("SELECT SUM(BIVA.BASEIMPONIBLE_BIVA) AS BASEIMPONIBLE_BIVA,"),
                           QStringLiteral("   BIVA.PORCENTAJEIVA_BIVA, BIVA.PORCENTAJERECARGO_BIVA,"),
                           QStringLiteral("   SUM(BIVA.IMPORTEIVA_BIVA) AS IMPORTEIVA_BIVA,"),
                           QStringLiteral("   SUM(BIVA.IMPORTERECARGO_BIVA) AS IMPORTERECARGO_BIVA")};
        // The section's conditions follow origen() directly, so they must supply their own WHERE
        // clause. Any of :ParClaseIva, :ParTipoIva and :ParPorcentaje they use is bound below.
        sql << LibroIvaSql::origen() << seccion.condiciones
            << QStringLiteral("GROUP BY BIVA.PORCENTAJEIVA_BIVA, BIVA.PORCENTAJERECARGO_BIVA;");
        m_consultas.setSql(sql);
        const std::vector<double> &porcentajes = m_bloques.porcentajesDeducible;
        for (int i = 0; i < int(porcentajes.size()); ++i) {
            m_consultas.abrir({{QStringLiteral("ParClaseIva"), seccion.clase},
                               {QStringLiteral("ParTipoIva"), QStringLiteral("S")},
                               {QStringLiteral("ParPorcentaje"), porcentajes[i]}});
            // poner overwrites, so each rate's boxes hold only this section's sum.
            poner(seccion.pagina, seccion.casillas[2 * i], m_consultas.suma(QStringLiteral("BASEIMPONIBLE_BIVA")));
            poner(seccion.pagina, seccion.casillas[2 * i + 1], m_consultas.suma(QStringLiteral("IMPORTEIVA_BIVA")));
        }
        totales(seccion);
    }

    // Compensations of the special regime of agriculture, livestock and
    // fishing paid to suppliers, bases of any sign.
    void agricultura()
    {
        QStringList sql = {QStringLiteral("SELECT SUM(BIVA.BASEIMPONIBLE_BIVA) AS BASEIMPONIBLE_BIVA,"),
                           QStringLiteral("   SUM(BIVA.IMPORTEIVA_BIVA) AS IMPORTEIVA_BIVA,"),
                           QStringLiteral("   SUM(BIVA.IMPORTERECARGO_BIVA) AS IMPORTERECARGO_BIVA")};
        // Unlike the general regime there is no base > 0 filter, and with no rate filter one sum
        // covers every rate.
        sql << LibroIvaSql::origen() << LibroIvaSql::primeraCondicion()
            << QStringLiteral("AND (BIVA.DEDUCIBLESN_BIVA = 1)") << ladoYClase;
        m_consultas.setSql(sql);
        m_consultas.abrir({{QStringLiteral("ParClaseIva"), 3}, {QStringLiteral("ParTipoIva"), QStringLiteral("S")}});
        poner(4, "60", m_consultas.suma(QStringLiteral("BASEIMPONIBLE_BIVA")));
        poner(4, "61", m_consultas.suma(QStringLiteral("IMPORTEIVA_BIVA")));
    }

    void declaraciones()
    {
        // There is no WHERE clause, so every stored row is summed, and all four columns are
        // stored.
        m_consultas.setSql(
            {QStringLiteral("SELECT SUM(C40_RG_DE_BASE_303) AS C40_RG_DE_BASE_303,"),
             QStringLiteral("       SUM(C41_RG_DE_CUOTA_303) AS C41_RG_DE_CUOTA_303,"),
             QStringLiteral("       SUM(C43_RG_DE_REGU_BIENES_INVER_303) AS C43_RG_DE_REGU_BIENES_INVER_303,"),
             QStringLiteral("       SUM(C44_RG_DE_REGU_POR_PRORRATA_303) AS C44_RG_DE_REGU_POR_PRORRATA_303"),
             QStringLiteral("FROM MODELO303_RECC")});
        m_consultas.abrir();
        poner(4, "639", m_consultas.suma(QStringLiteral("C40_RG_DE_BASE_303")));
        poner(4, "62", m_consultas.suma(QStringLiteral("C41_RG_DE_CUOTA_303")));
        poner(4, "63", m_consultas.suma(QStringLiteral("C43_RG_DE_REGU_BIENES_INVER_303")));
        poner(4, "522", m_consultas.suma(QStringLiteral("C44_RG_DE_REGU_POR_PRORRATA_303")));
    }

    const BloquesCriterioCaja &m_bloques;
    // Reused in turn for the invoices outside the regime, the sections, agriculture and the stored
    // returns.
    ConsultaCasillas m_consultas;
    ConsultaCasillas m_sujetoPasivo;
    ConsultaCasillas m_consultasRECC;
    ConsultaCasillas m_sujetoPasivoRECC;
    EscrituraCasillas m_casillas;
};

} // namespace

void CargarDatosIVADEDUCIBLE_RECC(const DisenoModelo390 &Diseno, fb::Database &BaseDatos,
                                  fb::Transaction &Transaccion, int Decimales, ValoresCasillas &Valores)
{
    // Built before the Cargador and destroyed after cargar returns, so it spans every query of the
    // load.
    LecturaUnicaLibros libros(BaseDatos, Transaccion);
    Cargador(Diseno, BaseDatos, Transaccion, Decimales, Valores).cargar();
}
