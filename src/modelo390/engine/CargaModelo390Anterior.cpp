/*
 * Loads a new return of an earlier layout into Valores. Pages 2, 3-4 and 7 are loaded by running
 * the layout's VAT-book statements through CargarConsultasLibroIva. Page 6 is loaded through
 * CargadorPagina6, which fills the settlement, the period-return boxes read from MODELO303, the
 * volume of operations and the layout's own page 6 statements. CargadorPagina6 also keeps in a
 * ResultadoPagina6 the values the caller gets back. Each step writes boxes that a later total
 * reads, so the order inside CargadorPagina6::cargar matters, and CargarModelo390Anterior runs
 * page 6 after the page 2 and deductible loaders.
 */
#include "modelo390/engine/CargaModelo390Anterior.h"

#include "modelo390/engine/CargaConsultasLibroIva.h"
#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/ConsultaCasillas.h"
#include "modelo390/engine/DisenoModelo390.h"
#include "modelo390/engine/LecturaUnicaLibros.h"
#include "modelo390/engine/LineasLibroIvaAnterior.h"
#include "modelo390/engine/TotalesCasillas.h"
#include "modelo390/engine/ValoresCasillas.h"

#include "app/Varios.h"

namespace {

// Page of every box CargadorPagina6 writes or totals.
constexpr int Pagina6 = 6;

// Runs one list of layout statements over two query objects on the same database and transaction;
// the three page loaders that use it differ only in the list they pass.
void cargar(const DisenoModelo390 &diseno, fb::Database &baseDatos, fb::Transaction &transaccion, int decimales,
            const std::vector<ConsultaLibroIva> &consultas, ValoresCasillas &valores)
{
    ConsultaCasillas consulta(baseDatos, transaccion);
    ConsultaCasillas anadida(baseDatos, transaccion);
    CargarConsultasLibroIva(consulta, anadida, diseno.catalogo, consultas, decimales, valores);
}

// Loads page 6 once: built by CargarDatosPAGINA6Anterior, it reads the layout's page 6 table and
// writes straight into Valores.
class CargadorPagina6 {
public:
    CargadorPagina6(const DisenoModelo390 &diseno, fb::Database &baseDatos, fb::Transaction &transaccion, int decimales,
                    ValoresCasillas &valores)
        : m_diseno(diseno), m_tabla(diseno.bloques.libroPagina6), m_baseDatos(baseDatos), m_transaccion(transaccion),
          m_consulta(baseDatos, transaccion), m_decimales(decimales), m_valores(valores)
    {
    }

    ResultadoPagina6 cargar()
    {
        // 85 is written before 84 and 86 are summed, so those totals see it.
        compensacion();
        total("84", true);
        total("86", true);
        declaraciones();
        devolucionesMensuales();
        ultimoPeriodo();
        // 99 is summed only after 95 to 98 are written.
        total("99", true);
        m_resultado.EntregasBienesInstalacionOtrosEM = entregasInstalacion();
        m_valores.asignar(Pagina6, QStringLiteral("112"), m_resultado.EntregasBienesInstalacionOtrosEM);
        agricultura();
        ConsultaCasillas anadida(m_baseDatos, m_transaccion);
        // The layout's page 6 statements run after the fixed boxes above; 227, 228 and 108 are
        // summed last, and 108 is left unrounded.
        CargarConsultasLibroIva(m_consulta, anadida, m_diseno.catalogo, m_tabla.consultas, m_decimales, m_valores);
        total("227", true);
        total("228", true);
        total("108", false);
        return m_resultado;
    }

private:
    // The value is narrowed to double before it is rounded.
    double redondeado(long double valor) const { return Redondear(double(valor), m_decimales); }
    void poner(const char *casilla, double valor) { m_valores.asignar(Pagina6, QString::fromLatin1(casilla), valor); }
    void total(const char *casilla, bool redondear)
    {
        CalcularSuma(m_diseno.catalogo.suma({Pagina6, QString::fromLatin1(casilla)}), m_valores, m_decimales,
                     redondear);
    }

    // The opening debit and credit of the accounts of VAT to compensate,
    // added together.
    void compensacion()
    {
        // Rounded here, while CompensacionLibroAnterior itself returns the raw sum.
        poner("85", redondeado(CompensacionLibroAnterior(m_baseDatos, m_transaccion)));
    }

    void declaraciones()
    {
        QStringList sql = {QStringLiteral("SELECT SUM(IMPORTEINGRESO_303) AS IMPORTEINGRESO_303,"),
                           QStringLiteral("SUM(C42_ENTREGASINTRA_303) AS C42_ENTREGASINTRA_303,")};
        if (m_tabla.operacionesNoSujetas)
            sql << QStringLiteral("SUM(C43_EXPORTACIONES_303) AS C43_EXPORTACIONES_303,")
                << QStringLiteral("SUM(C44_OPERACIONESNOSUJETAS_303) AS C44_OPERACIONESNOSUJETAS_303");
        else
            sql << QStringLiteral("SUM(C43_EXPORTACIONES_303) AS C43_EXPORTACIONES_303");
        sql << QStringLiteral("FROM MODELO303");
        m_consulta.setSql(sql);
        m_consulta.abrir();
        // Every row of MODELO303 is summed, so each stored period adds in.
        poner("95", redondeado(m_consulta.suma(QStringLiteral("IMPORTEINGRESO_303"))));
        m_resultado.EntregasIntracomunitariasExentas =
            redondeado(m_consulta.suma(QStringLiteral("C42_ENTREGASINTRA_303")));
        m_resultado.ExportacionesExentasConDrchoDedu =
            redondeado(m_consulta.suma(QStringLiteral("C43_EXPORTACIONES_303")));
        poner("103", m_resultado.EntregasIntracomunitariasExentas);
        poner("104", m_resultado.ExportacionesExentasConDrchoDedu);
        // 110 is written only when the layout has it; otherwise it keeps its value.
        if (m_tabla.operacionesNoSujetas)
            poner("110", redondeado(m_consulta.suma(QStringLiteral("C44_OPERACIONESNOSUJETAS_303"))));
    }

    void devolucionesMensuales()
    {
        // Only returns marked as monthly refunds count toward 96.
        m_consulta.setSql({QStringLiteral("SELECT SUM(C50_IMPORTEDEVOLUCION_303) AS C50_IMPORTEDEVOLUCION_303"),
                           QStringLiteral("FROM MODELO303 WHERE (DEVOLUCIONMENSUAL_303 = 1);")});
        m_consulta.abrir();
        poner("96", redondeado(m_consulta.suma(QStringLiteral("C50_IMPORTEDEVOLUCION_303"))));
    }

    // The last period's figure: negative to compensate, positive to refund.
    void ultimoPeriodo()
    {
        m_consulta.setSql({QStringLiteral("SELECT C49_IMPORTECOMPENSAR_303, C50_IMPORTEDEVOLUCION_303 FROM MODELO303"),
                           QStringLiteral("ORDER BY PERIODONUMERO_303 DESC")});
        m_consulta.abrir();
        // With the layout flag both boxes start at zero; without it, the box not written below
        // keeps its earlier value.
        if (m_tabla.ultimoPeriodoACero) {
            poner("97", 0.0);
            poner("98", 0.0);
        }
        // Row 0 is the newest period by the ORDER BY; with no rows the figure is 0 and 98 gets 0.
        const long double v =
            m_consulta.filas() > 0 ? m_consulta.importe(0, QStringLiteral("C49_IMPORTECOMPENSAR_303")) : 0.0L;
        // For example -150.25 puts 150.25 in 97 unrounded, and 320 puts 320 in 98 after rounding.
        if (v < 0)
            poner("97", double(-v));
        else
            poner("98", redondeado(v));
    }

    double entregasInstalacion() const
    {
        long double suma = 0.0L;
        for (const ClaveCasilla &c : m_tabla.entregasInstalacion)
            suma += m_valores.importe(c);
        // With no boxes listed the result is 0.0, without calling Redondear.
        return m_tabla.entregasInstalacion.empty() ? 0.0 : redondeado(suma);
    }

    // Special regime of agriculture, livestock and fishing: bases and quotas
    // of the compensations paid.
    void agricultura()
    {
        QStringList sql = {QStringLiteral("SELECT SUM(BIVA.BASEIMPONIBLE_BIVA) AS BASEIMPONIBLE_BIVA,"),
                           QStringLiteral("SUM(BIVA.IMPORTEIVA_BIVA) AS IMPORTEIVA_BIVA,"),
                           QStringLiteral("SUM(BIVA.IMPORTERECARGO_BIVA) AS IMPORTERECARGO_BIVA")};
        // mid(1) drops the first line of the statement bases() builds; the three lines above stand
        // at its head instead.
        sql << LineasLibroIvaAnterior::bases({QStringLiteral("AND (BIVA.DEDUCIBLESN_BIVA = 1)")}).mid(1);
        m_consulta.setSql(sql);
        // Input side ("S") of class 3; 101 takes base plus quota, rounded once.
        m_consulta.abrir({{QStringLiteral("ParTipoIva"), QStringLiteral("S")}, {QStringLiteral("ParClaseIva"), 3}});
        poner("101", redondeado(m_consulta.suma(QStringLiteral("IMPORTEIVA_BIVA")) +
                                m_consulta.suma(QStringLiteral("BASEIMPONIBLE_BIVA"))));
    }

    const DisenoModelo390 &m_diseno;
    const BloquesCarga::Pagina6 &m_tabla;
    fb::Database &m_baseDatos;
    fb::Transaction &m_transaccion;
    ConsultaCasillas m_consulta;
    int m_decimales;
    ValoresCasillas &m_valores;
    // Filled along cargar and returned by value at its end.
    ResultadoPagina6 m_resultado;
};

} // namespace

void CargarDatosIVADEVENGADOAnterior(const DisenoModelo390 &Diseno, fb::Database &BaseDatos,
                                     fb::Transaction &Transaccion, int Decimales, ValoresCasillas &Valores)
{
    // Each loader keeps its own libros for the length of its load.
    LecturaUnicaLibros libros(BaseDatos, Transaccion);
    cargar(Diseno, BaseDatos, Transaccion, Decimales, Diseno.bloques.libroDevengado, Valores);
}

void CargarDatosIVADEDUCIBLEAnterior(const DisenoModelo390 &Diseno, fb::Database &BaseDatos,
                                     fb::Transaction &Transaccion, int Decimales, ValoresCasillas &Valores)
{
    LecturaUnicaLibros libros(BaseDatos, Transaccion);
    cargar(Diseno, BaseDatos, Transaccion, Decimales, Diseno.bloques.libroDeducible, Valores);
}

ResultadoPagina6 CargarDatosPAGINA6Anterior(const DisenoModelo390 &Diseno, fb::Database &BaseDatos,
                                            fb::Transaction &Transaccion, int Decimales, ValoresCasillas &Valores)
{
    LecturaUnicaLibros libros(BaseDatos, Transaccion);
    return CargadorPagina6(Diseno, BaseDatos, Transaccion, Decimales, Valores).cargar();
}

void CargarDatosPAGINA7Anterior(const DisenoModelo390 &Diseno, fb::Database &BaseDatos, fb::Transaction &Transaccion,
                                int Decimales, ValoresCasillas &Valores)
{
    LecturaUnicaLibros libros(BaseDatos, Transaccion);
    cargar(Diseno, BaseDatos, Transaccion, Decimales, Diseno.bloques.libroPagina7, Valores);
}

ResultadoPagina6 CargarModelo390Anterior(const DisenoModelo390 &Diseno, fb::Database &BaseDatos,
                                         fb::Transaction &Transaccion, int Decimales, ValoresCasillas &Valores)
{
    // Page 6 runs after the page 2 and deductible loaders, because its totals and installation
    // list read boxes of Valores written before it.
    LecturaUnicaLibros libros(BaseDatos, Transaccion);
    CargarDatosIVADEVENGADOAnterior(Diseno, BaseDatos, Transaccion, Decimales, Valores);
    CargarDatosIVADEDUCIBLEAnterior(Diseno, BaseDatos, Transaccion, Decimales, Valores);
    ResultadoPagina6 resultado = CargarDatosPAGINA6Anterior(Diseno, BaseDatos, Transaccion, Decimales, Valores);
    CargarDatosPAGINA7Anterior(Diseno, BaseDatos, Transaccion, Decimales, Valores);
    return resultado;
}

double CompensacionLibroAnterior(fb::Database &BaseDatos, fb::Transaction &Transaccion)
{
    ConsultaCasillas consulta(BaseDatos, Transaccion);
    // Each account adds its opening debit and credit: 4700 with 100 and 0 plus 4707 with 0 and 50
    // gives 150.
    consulta.setSql({QStringLiteral("SELECT SUM(INICIALDEBE_CTA + INICIALHABER_CTA) ACOMPENSAR"),
                     QStringLiteral("FROM CUENTASAUXILIARES"),
                     QStringLiteral("WHERE ((CODIGO_CTA LIKE \"4700%\") OR (CODIGO_CTA LIKE \"4707%\"));")});
    consulta.abrir();
    // Returned unrounded; the callers round it.
    return double(consulta.suma(QStringLiteral("ACOMPENSAR")));
}
