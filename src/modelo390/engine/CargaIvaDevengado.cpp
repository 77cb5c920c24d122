/*
 * Loads the accrued VAT boxes of page 2. Cargador first copies modification and ordinary-regime
 * sums from MODELO303_RECC and zeroes a fixed set of boxes. It then hands the layout's accrued
 * blocks to CargarBloquesIva, zeroes 11 and 12, and computes totals 33 and 34. The equivalence
 * surcharge is loaded by rate window, and total 47 comes last. A single ConsultaCasillas is shared
 * with CargarBloquesIva, so each step sets its own SQL before opening it.
 */
#include "modelo390/engine/CargaIvaDevengado.h"

#include "modelo390/engine/CargaBloquesIva.h"
#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/ConsultaCasillas.h"
#include "modelo390/engine/DisenoModelo390.h"
#include "modelo390/engine/LecturaUnicaLibros.h"
#include "modelo390/engine/LibroIvaSql_p.h"
#include "modelo390/engine/TotalesCasillas.h"
#include "modelo390/engine/ValoresCasillas.h"

#include "app/Varios.h"

namespace
{

// Every box written in this file is on page 2.
constexpr int Pagina = 2;

class Cargador
{
public:
    Cargador(const DisenoModelo390 &diseno, fb::Database &baseDatos, fb::Transaction &transaccion, int decimales,
             ValoresCasillas &valores)
        : m_diseno(diseno), m_consulta(baseDatos, transaccion), m_decimales(decimales), m_valores(valores)
    {
    }

    // Totals 33 and 34 follow the block load, and 47 follows the surcharge, so each total reads
    // boxes that are already set.
    void cargar()
    {
        modificacionesDeclaraciones();
        regimenOrdinarioDeclaraciones();
        // These zeros are stored unrounded through poner.
        for (const char *casilla : {"500", "501", "502", "503", "504", "505", "643", "644", "645", "646", "647", "648"})
            poner(casilla, 0.0);
        // This call receives m_consulta and replaces its SQL, so the steps after it must set their
        // own, as recargoEquivalencia does.
        CargarBloquesIva(m_consulta, m_diseno.bloques.ivaDevengado, m_decimales, m_valores);
        poner("11", 0.0);
        poner("12", 0.0);
        total("33");
        total("34");
        recargoEquivalencia();
        total("47");
    }

private:
    void poner(const char *casilla, double valor) { m_valores.asignar(Pagina, QString::fromLatin1(casilla), valor); }

    void ponerSuma(const QString &casilla, const char *columna)
    {
        // Reads the sum from whichever statement was last opened on m_consulta and rounds it
        // before storing.
        m_valores.asignar(Pagina, casilla, Redondear(double(m_consulta.suma(QString::fromLatin1(columna))), m_decimales));
    }
    void ponerSuma(const char *casilla, const char *columna) { ponerSuma(QString::fromLatin1(casilla), columna); }

    void total(const char *casilla)
    {
        // Totals on this page are always rounded.
        CalcularSuma(m_diseno.catalogo.suma({Pagina, QString::fromLatin1(casilla)}), m_valores, m_decimales, true);
    }

    void modificacionesDeclaraciones()
    {
        // There is no WHERE clause, so every stored row is summed.
        m_consulta.setSql({QStringLiteral("SELECT SUM(C14_RG_MOD_BASE_303) AS C14_RG_MOD_BASE_303,"),
                           QStringLiteral("SUM(C15_RG_MOD_CUOTA_303) AS C15_RG_MOD_CUOTA_303,"),
                           QStringLiteral("SUM(C25_RG_RE_MOD_BASE_303) AS C25_RG_RE_MOD_BASE_303,"),
                           QStringLiteral("SUM(C26_RG_RE_MOD_CUOTA_303) AS C26_RG_RE_MOD_CUOTA_303"),
                           QStringLiteral("FROM MODELO303_RECC")});
        m_consulta.abrir();
        ponerSuma("29", "C14_RG_MOD_BASE_303");
        ponerSuma("30", "C15_RG_MOD_CUOTA_303");
        ponerSuma("43", "C25_RG_RE_MOD_BASE_303");
        ponerSuma("44", "C26_RG_RE_MOD_CUOTA_303");
    }

    void regimenOrdinarioDeclaraciones()
    {
        m_consulta.setSql({QStringLiteral("SELECT SUM(C01_RG_BASE_303) AS C01_RG_BASE_303,"),
                           QStringLiteral("SUM(C03_RG_CUOTA_303) AS C03_RG_CUOTA_303,"),
                           QStringLiteral("SUM(C04_RG_BASE_303) AS C04_RG_BASE_303,"),
                           QStringLiteral("SUM(C06_RG_CUOTA_303) AS C06_RG_CUOTA_303,"),
                           QStringLiteral("SUM(C07_RG_BASE_303) AS C07_RG_BASE_303,"),
                           QStringLiteral("SUM(C09_RG_CUOTA_303) AS C09_RG_CUOTA_303,"),
                           QStringLiteral("SUM(C12_RG_ISP_BASE_303) AS C12_RG_ISP_BASE_303,"),
                           QStringLiteral("SUM(C13_RG_ISP_CUOTA_303) AS C13_RG_ISP_CUOTA_303"),
                           QStringLiteral("FROM MODELO303_RECC")});
        m_consulta.abrir();
        // Columns map to boxes as shown, for example C03 into 02 and C12 into 27.
        ponerSuma("01", "C01_RG_BASE_303");
        ponerSuma("02", "C03_RG_CUOTA_303");
        ponerSuma("03", "C04_RG_BASE_303");
        ponerSuma("04", "C06_RG_CUOTA_303");
        ponerSuma("05", "C07_RG_BASE_303");
        ponerSuma("06", "C09_RG_CUOTA_303");
        ponerSuma("27", "C12_RG_ISP_BASE_303");
        ponerSuma("28", "C13_RG_ISP_CUOTA_303");
    }

    void recargoEquivalencia()
    {
        // Reads deductible lines of class 1 on side R with positive base. Both window bounds are
        // exclusive: with desde 5.1 and hasta 5.3, a rate of 5.2 is taken but 5.1 and 5.3 are not.
        QStringList sql = {QStringLiteral("SELECT SUM(BIVA.BASEIMPONIBLE_BIVA) AS BASEIMPONIBLE_BIVA,"),
                           QStringLiteral("BIVA.PORCENTAJERECARGO_BIVA,"),
                           QStringLiteral("SUM(BIVA.IMPORTERECARGO_BIVA) AS IMPORTERECARGO_BIVA")};
        sql << LibroIvaSql::origen() << LibroIvaSql::primeraCondicion()
            << QStringLiteral("AND (BIVA.DEDUCIBLESN_BIVA = 1)")
            << QStringLiteral("AND (BIVA.CLASEIVA_BIVA = :ParClaseIva)")
            << QStringLiteral("AND (LIVA.SOPOR_REPER_LIVA = :ParTipoIva)") << LibroIvaSql::baseMayorQueCero()
            << QStringLiteral("AND ((BIVA.PORCENTAJERECARGO_BIVA > :ParPorcentaje1) AND "
                              "(BIVA.PORCENTAJERECARGO_BIVA < :ParPorcentaje2))")
            << QStringLiteral("GROUP BY BIVA.PORCENTAJERECARGO_BIVA;");
        m_consulta.setSql(sql);
        // The same statement is reopened with each window's bounds and writes into that window's
        // own base and quota boxes.
        for (const RecargoIva &r : m_diseno.bloques.recargos) {
            m_consulta.abrir({{QStringLiteral("ParClaseIva"), 1},
                              {QStringLiteral("ParTipoIva"), QStringLiteral("R")},
                              {QStringLiteral("ParPorcentaje1"), r.desde},
                              {QStringLiteral("ParPorcentaje2"), r.hasta}});
            // Rates stored slightly apart inside one window give one row
            // each: all of them belong to the box.
            ponerSuma(r.base, "BASEIMPONIBLE_BIVA");
            // The quota comes from the surcharge column, not the VAT column.
            ponerSuma(r.cuota, "IMPORTERECARGO_BIVA");
        }
    }

    const DisenoModelo390 &m_diseno;
    // Shared by every step and by CargarBloquesIva.
    ConsultaCasillas m_consulta;
    int m_decimales;
    ValoresCasillas &m_valores;
};

} // namespace

void CargarDatosIVADEVENGADO(const DisenoModelo390 &Diseno, fb::Database &BaseDatos, fb::Transaction &Transaccion,
                             int Decimales, ValoresCasillas &Valores)
{
    // Built before the Cargador and destroyed after cargar returns, so it spans every query of the
    // load.
    LecturaUnicaLibros libros(BaseDatos, Transaccion);
    Cargador(Diseno, BaseDatos, Transaccion, Decimales, Valores).cargar();
}
