/*
 * Loads page 6 of a new return from the stored period returns of MODELO303_RECC and from the VAT
 * book, then fills the page's totals. A Cargador built once by CargarDatosPAGINA6 writes each box
 * into Valores and returns the exempt deliveries and exports together with the cash-regime flag.
 * One query object is reused, each step setting its own statement. The order in cargar decides
 * which boxes a sum sees, so the compensation is written between the two settlement totals and the
 * page totals come last. RegimenCriterioCaja chooses whether the sales of the year go to 653 or to
 * 99.
 */
#include "modelo390/engine/CargaPagina6.h"

#include "modelo390/engine/CalcularTotales.h"
#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/CompensacionPeriodos.h"
#include "modelo390/engine/ConsultaCasillas.h"
#include "modelo390/engine/DisenoModelo390.h"
#include "modelo390/engine/LecturaUnicaLibros.h"
#include "modelo390/engine/LibroIvaSql_p.h"
#include "modelo390/engine/TotalesCasillas.h"
#include "modelo390/engine/ValoresCasillas.h"

#include "app/Varios.h"
#include "platform/firebird/Statement.h"

#include <cmath>

namespace
{

// Page of every box written here; other pages are only read.
constexpr int Pagina = 6;

class Cargador
{
public:
    // The constructor only stores references and the flag; no query runs until cargar.
    Cargador(const DisenoModelo390 &diseno, fb::Database &baseDatos, fb::Transaction &transaccion, int decimales,
             bool criterioCaja, ValoresCasillas &valores)
        : m_diseno(diseno), m_baseDatos(baseDatos), m_transaccion(transaccion), m_consulta(baseDatos, transaccion),
          m_decimales(decimales), m_criterioCaja(criterioCaja), m_valores(valores)
    {
    }

    ResultadoPagina6 cargar()
    {
        ResultadoPagina6 resultado;
        resultado.CriterioCaja = m_criterioCaja;
        sumasDeclaraciones(resultado);
        ultimoPeriodo();
        cuotasPendientes();
        const CasillasLiquidacion &liquidacion = m_diseno.liquidacion;
        // The compensation box is written between the two settlement totals, so the first sum is
        // taken with the value it held before and the second with the new one.
        total(liquidacion.suma, false);
        poner(liquidacion.compensacion, redondeado(CuotasACompensarPrimerPeriodo(m_baseDatos, m_transaccion)));
        total(liquidacion.resultado, true);
        devolucionesMensuales();
        operacionesRegimenGeneral();
        resultado.EntregasBienesInstalacionOtrosEM = 0;
        poner("103", resultado.EntregasIntracomunitariasExentas);
        poner("104", resultado.ExportacionesExentasConDrchoDedu);
        // 112, and 102 below, are always 0 on this path.
        poner("112", resultado.EntregasBienesInstalacionOtrosEM);
        agricultura();
        poner("102", 0.0);
        total("227", true);
        // 228 adds page 2 boxes 13 and 539 directly, rounded once.
        poner("228", redondeado(m_valores.importe(2, QStringLiteral("13")) + m_valores.importe(2, QStringLiteral("539"))));
        inmueblesEInversion();
        // The page totals run last, after every box above is written.
        CargarTotalesPagina6(m_diseno, m_valores);
        return resultado;
    }

private:
    void poner(const QString &casilla, double valor) { m_valores.asignar(Pagina, casilla, valor); }
    void poner(const char *casilla, double valor) { poner(QString::fromLatin1(casilla), valor); }

    double redondeado(double valor) const { return Redondear(valor, m_decimales); }

    // Sum of a column over every row of the open query, narrowed to double.
    double suma(const char *columna) const { return double(m_consulta.suma(QString::fromLatin1(columna))); }

    void total(const QString &casilla, bool redondear)
    {
        CalcularSuma(m_diseno.catalogo.suma({Pagina, casilla}), m_valores, m_decimales, redondear);
    }
    void total(const char *casilla, bool redondear) { total(QString::fromLatin1(casilla), redondear); }

    void sumasDeclaraciones(ResultadoPagina6 &resultado)
    {
        // Sums over every stored period of MODELO303_RECC.
        m_consulta.setSql({QStringLiteral("SELECT SUM(CI_IMPORTE_A_INGRESAR_303) AS CI_IMPORTE_A_INGRESAR_303,"),
                           QStringLiteral("SUM(C73_D_IMPORTEDEVOLUCION_303) AS C73_D_IMPORTEDEVOLUCION_303,"),
                           QStringLiteral("SUM(C59_IA_ENTRE_INTRACOMUN_303) AS C59_IA_ENTRE_INTRACOMUN_303,"),
                           QStringLiteral("SUM(C60_IA_EXPORTACIONES_303) AS C60_IA_EXPORTACIONES_303,"),
                           QStringLiteral("SUM(C76_REGUL_CUOTAS_303) AS C76_REGUL_CUOTAS_303,"),
                           QStringLiteral("SUM(C77_IVA_IMPORT_ADU_PTE_303) AS C77_IVA_IMPORT_ADU_PTE_303,"),
                           QStringLiteral("SUM(C61_IA_OPE_NO_SUJETA_O_ISP_303) AS C61_IA_OPE_NO_SUJETA_O_ISP_303"),
                           QStringLiteral("FROM MODELO303_RECC")});
        m_consulta.abrir();
        // The year's sums of C76 and C77 go to 658 and 659, rounded.
        poner("658", redondeado(suma("C76_REGUL_CUOTAS_303")));
        poner("659", redondeado(suma("C77_IVA_IMPORT_ADU_PTE_303")));
        // The amounts paid over the year; refunds are declared apart (96, 98)
        // and are not taken from it.
        const double ingresado = redondeado(suma("CI_IMPORTE_A_INGRESAR_303"));
        // For example a net -200 gives 0 in 95.
        poner("95", ingresado < 0 ? 0.0 : ingresado);
        resultado.EntregasIntracomunitariasExentas = redondeado(suma("C59_IA_ENTRE_INTRACOMUN_303"));
        resultado.ExportacionesExentasConDrchoDedu = redondeado(suma("C60_IA_EXPORTACIONES_303"));
        // 103 and 104 take the same rounded values returned in resultado.
        poner("103", resultado.EntregasIntracomunitariasExentas);
        poner("104", resultado.ExportacionesExentasConDrchoDedu);
        poner("110", redondeado(suma("C61_IA_OPE_NO_SUJETA_O_ISP_303")));
    }

    // The newest period return only: the query gives every period, newest
    // first, and a sum over its rows would mix them.
    void ultimoPeriodo()
    {
        // Both boxes start at zero, so with no returns they end at zero.
        poner("97", 0.0);
        poner("98", 0.0);
        // Read through fb::Statement by column position: 0 is the amount to compensate, 1 the
        // refund.
        fb::Statement consulta(&m_baseDatos, &m_transaccion);
        consulta.setSql(QStringLiteral("SELECT C72_C_IMPORTE_A_COMPENSAR_303, C73_D_IMPORTEDEVOLUCION_303\n"
                                       "FROM MODELO303_RECC\n"
                                       "ORDER BY PERIODO_303 DESC"));
        consulta.execute();
        if (consulta.rows().empty())
            return;
        const fb::Row &ultimo = consulta.rows().front();
        // An invalid or null column counts as 0.
        const auto importe = [](const QVariant &v) { return v.isValid() && !v.isNull() ? v.toDouble() : 0.0; };
        // 97 takes the magnitude unrounded, so -300.5 gives 300.5; 98 is rounded.
        poner("97", std::fabs(importe(ultimo.at(0))));
        poner("98", redondeado(importe(ultimo.at(1))));
    }

    void cuotasPendientes()
    {
        // Pairs each period with the next one: what period p left to compensate minus what period
        // p+1 compensated. With period 1 leaving 500 and period 2 using 300 the result is 200; the
        // last period has no successor and drops out.
        m_consulta.setSql({QStringLiteral("SELECT (SUM(M1.C72_C_IMPORTE_A_COMPENSAR_303) - "
                                          "SUM(M2.C67_RE_CUOTAS_A_COMPENSAR_303)) AS CUOTASPENDIENTESCOMPENSAR"),
                           QStringLiteral("FROM MODELO303_RECC M1"),
                           QStringLiteral("INNER JOIN MODELO303_RECC M2 ON ((M1.PERIODO_303 + 1) = M2.PERIODO_303)")});
        m_consulta.abrir();
        // A cent or less is noise: box 662 keeps what it holds.
        const double pendientes = suma("CUOTASPENDIENTESCOMPENSAR");
        // Negative values are also left out; the amount is written unrounded.
        if (pendientes > 0.01)
            poner("662", pendientes);
    }

    void devolucionesMensuales()
    {
        // Only returns marked as monthly refunds count.
        m_consulta.setSql({QStringLiteral("SELECT SUM(C73_D_IMPORTEDEVOLUCION_303) AS C73_D_IMPORTEDEVOLUCION_303"),
                           QStringLiteral("FROM MODELO303_RECC WHERE (DEVOLUCIONMENSUAL_303 = 1);")});
        m_consulta.abrir();
        poner("96", redondeado(suma("C73_D_IMPORTEDEVOLUCION_303")));
    }

    QStringList libroIva(const QStringList &select, const QStringList &condiciones) const
    {
        // The conditions follow primeraCondicion, so each starts with AND.
        return QStringList(select) << LibroIvaSql::origen() << LibroIvaSql::primeraCondicion() << condiciones;
    }

    // Sales of the year; a negative reverse-charge base received (class 6)
    // counts on the side of the regime the company is under.
    void operacionesRegimenGeneral()
    {
        // Only negative bases are read; fabs below turns their sum positive.
        m_consulta.setSql(libroIva({QStringLiteral("SELECT SUM(BIVA.BASEIMPONIBLE_BIVA) AS BASEIMPONIBLE_BIVA")},
                                   {QStringLiteral("AND (LIVA.SOPOR_REPER_LIVA = \"S\")"),
                                    QStringLiteral("AND (BIVA.BASEIMPONIBLE_BIVA < 0)"),
                                    QStringLiteral("AND (BIVA.CLASEIVA_BIVA = :ParClaseIva)"),
                                    QStringLiteral("AND (BIVA.DEDUCIBLESN_BIVA = 1)")}));
        m_consulta.abrir({{QStringLiteral("ParClaseIva"), 6}});
        const double negativas = std::fabs(suma("BASEIMPONIBLE_BIVA"));
        // Both boxes are zeroed so that the one the regime does not choose ends at zero.
        poner("99", 0.0);
        poner("653", 0.0);
        double ventas = 0;
        // The sales come from page 2 boxes already in Valores, so page 2 must be loaded first.
        for (const char *casilla : {"01", "03", "05", "29", "31"})
            ventas += m_valores.importe(2, QString::fromLatin1(casilla));
        // For example, sales of 10000 and negative bases summing -500 give 653 = 9500 under the
        // cash criterion, otherwise 99 = 10500.
        if (m_criterioCaja)
            poner("653", redondeado(ventas - negativas));
        else
            poner("99", redondeado(ventas + negativas));
    }

    // Special regime of agriculture, livestock and fishing: issued class 3
    // of any sign, base and quota together.
    void agricultura()
    {
        m_consulta.setSql(libroIva({QStringLiteral("SELECT SUM(BIVA.BASEIMPONIBLE_BIVA) AS BASEIMPONIBLE_BIVA,"),
                                    QStringLiteral("SUM(BIVA.IMPORTEIVA_BIVA) AS IMPORTEIVA_BIVA,"),
                                    QStringLiteral("SUM(BIVA.IMPORTERECARGO_BIVA) AS IMPORTERECARGO_BIVA")},
                                   {QStringLiteral("AND (LIVA.SOPOR_REPER_LIVA = :ParTipoIva)"),
                                    QStringLiteral("AND (BIVA.CLASEIVA_BIVA = :ParClaseIva)"),
                                    QStringLiteral("AND (BIVA.DEDUCIBLESN_BIVA = 1)")}));
        m_consulta.abrir({{QStringLiteral("ParTipoIva"), QStringLiteral("R")}, {QStringLiteral("ParClaseIva"), 3}});
        poner("101", redondeado(double(m_consulta.suma(QStringLiteral("BASEIMPONIBLE_BIVA")) +
                                       m_consulta.suma(QStringLiteral("IMPORTEIVA_BIVA")))));
    }

    // Issued class 2 without quota (real estate, occasional financial
    // operations) and with it (investment goods).
    void inmueblesEInversion()
    {
        const struct {
            const char *casilla;
            const char *condicion;
        } casos[] = {{"106", "AND (BIVA.IMPORTEIVA_BIVA = 0)"}, {"107", "AND (BIVA.IMPORTEIVA_BIVA <> 0)"}};
        for (const auto &c : casos) {
            m_consulta.setSql(libroIva({QStringLiteral("SELECT SUM(BIVA.BASEIMPONIBLE_BIVA) AS BASEIMPONIBLE_BIVA")},
                                       {QStringLiteral("AND (LIVA.SOPOR_REPER_LIVA = :ParTipoIva)"),
                                        QStringLiteral("AND (BIVA.CLASEIVA_BIVA = :ParClaseIva)"),
                                        QStringLiteral("AND (BIVA.DEDUCIBLESN_BIVA = 1)"),
                                        QString::fromLatin1(c.condicion)}));
            m_consulta.abrir(
                {{QStringLiteral("ParTipoIva"), QStringLiteral("R")}, {QStringLiteral("ParClaseIva"), 2}});
            poner(c.casilla, redondeado(suma("BASEIMPONIBLE_BIVA")));
        }
    }

    const DisenoModelo390 &m_diseno;
    fb::Database &m_baseDatos;
    fb::Transaction &m_transaccion;
    ConsultaCasillas m_consulta;
    int m_decimales;
    bool m_criterioCaja;
    ValoresCasillas &m_valores;
};

} // namespace

ResultadoPagina6 CargarDatosPAGINA6(const DisenoModelo390 &Diseno, fb::Database &BaseDatos, fb::Transaction &Transaccion,
                                    int Decimales, bool RegimenCriterioCaja, ValoresCasillas &Valores)
{
    // libros stays alive for the whole load.
    LecturaUnicaLibros libros(BaseDatos, Transaccion);
    return Cargador(Diseno, BaseDatos, Transaccion, Decimales, RegimenCriterioCaja, Valores).cargar();
}
