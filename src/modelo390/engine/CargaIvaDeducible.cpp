/*
 * Fills the deductible VAT boxes of the general regime. Cargador first walks the layout's
 * deductible blocks and queries the VAT book once per rate for each block. It then loads the
 * agriculture compensation and the regularisations and rectifications summed from MODELO303_RECC.
 * Finally it computes totals 64 and 65 on page 4. One ConsultaCasillas is reused, with setSql
 * before each group of abrir calls; the second one is used only by blocks marked conSujetoPasivo.
 * Every amount passes through poner, which rounds it to m_decimales.
 */
#include "modelo390/engine/CargaIvaDeducible.h"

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

class Cargador
{
public:
    // Holds references to the layout and to the value store, so both must outlive the Cargador.
    Cargador(const DisenoModelo390 &diseno, fb::Database &baseDatos, fb::Transaction &transaccion, int decimales,
             ValoresCasillas &valores)
        : m_diseno(diseno), m_consulta(baseDatos, transaccion), m_sujetoPasivo(baseDatos, transaccion),
          m_decimales(decimales), m_valores(valores)
    {
    }

    // Totals 64 and 65 are computed last, so the boxes they sum are already set when they run.
    void cargar()
    {
        for (const BloqueIvaSoportado &bloque : m_diseno.bloques.ivaDeducible)
            cargarBloque(bloque);
        agricultura();
        regularizacionesDeclaraciones();
        rectificacionesDeclaraciones();
        total(4, "64", true);
        total(4, "65", true);
    }

private:
    void poner(int pagina, const QString &casilla, long double valor)
    {
        // Every amount is rounded here before it is stored.
        m_valores.asignar(pagina, casilla, Redondear(double(valor), m_decimales));
    }
    void poner(int pagina, const char *casilla, long double valor)
    {
        poner(pagina, QString::fromLatin1(casilla), valor);
    }

    void total(int pagina, const QString &casilla, bool redondear)
    {
        CalcularSuma(m_diseno.catalogo.suma({pagina, casilla}), m_valores, m_decimales, redondear);
    }
    void total(int pagina, const char *casilla, bool redondear) { total(pagina, QString::fromLatin1(casilla), redondear); }

    static QStringList consultaBloque(const QStringList &condiciones)
    {
        // Only deductible lines are read. The input side, the class and the rate are bound at
        // abrir, and the block's own conditions are appended after the fixed filters. Unlike the
        // reverse-charge query, this one has no base > 0 filter.
        QStringList sql = {QStringLiteral("SELECT SUM(BIVA.BASEIMPONIBLE_BIVA) AS BASEIMPONIBLE_BIVA,"),
                           QStringLiteral("BIVA.PORCENTAJEIVA_BIVA, BIVA.PORCENTAJERECARGO_BIVA,"),
                           QStringLiteral("SUM(BIVA.IMPORTEIVA_BIVA) AS IMPORTEIVA_BIVA,"),
                           QStringLiteral("SUM(BIVA.IMPORTERECARGO_BIVA) AS IMPORTERECARGO_BIVA")};
        sql << LibroIvaSql::origen() << LibroIvaSql::primeraCondicion()
            << QStringLiteral("AND (LIVA.SOPOR_REPER_LIVA = :ParTipoIva)")
            << QStringLiteral("AND (BIVA.CLASEIVA_BIVA = :ParClaseIva)")
            << QStringLiteral("AND (BIVA.PORCENTAJEIVA_BIVA = :ParPorcentaje)")
            << QStringLiteral("AND (BIVA.DEDUCIBLESN_BIVA = 1)") << condiciones
            << QStringLiteral("GROUP BY BIVA.PORCENTAJEIVA_BIVA, BIVA.PORCENTAJERECARGO_BIVA;");
        return sql;
    }

    // Reverse charge (class 6) whose VAT type does not go to boxes 27 and
    // 28: deducted in the interior current-goods boxes of its rate, whatever
    // its deductible and investment marks.
    static QStringList consultaSujetoPasivo()
    {
        // Class 6 is fixed and there is no deductible filter. The TABLAIVA join is there only to
        // test MOD303_CASILLA_44_SN_IVA, and bases must be greater than zero.
        QStringList sql = {QStringLiteral("SELECT SUM(BIVA.BASEIMPONIBLE_BIVA) AS BASEIMPONIBLE_BIVA,"),
                           QStringLiteral("SUM(BIVA.IMPORTEIVA_BIVA) AS IMPORTEIVA_BIVA")};
        sql << LibroIvaSql::origen()
            << QStringLiteral("INNER JOIN TABLAIVA TIVA ON (BIVA.ID_TABLAIVA_BIVA = TIVA.IDTABLAIVA_IVA)")
            << LibroIvaSql::primeraCondicion() << QStringLiteral("AND (LIVA.SOPOR_REPER_LIVA = :ParTipoIva)")
            << QStringLiteral("AND (BIVA.CLASEIVA_BIVA = 6)")
            << QStringLiteral("AND (BIVA.PORCENTAJEIVA_BIVA = :ParPorcentaje)")
            << QStringLiteral("AND (TIVA.MOD303_CASILLA_44_SN_IVA = 0)") << LibroIvaSql::baseMayorQueCero()
            << QStringLiteral("GROUP BY BIVA.PORCENTAJEIVA_BIVA;");
        return sql;
    }

    void cargarBloque(const BloqueIvaSoportado &bloque)
    {
        // Rate index i fills casillas[2*i] with the base and casillas[2*i+1] with the quota. For
        // example, the rate at index 2 goes into casillas[4] and casillas[5], so casillas must
        // hold twice as many entries as there are rates.
        const std::vector<double> &porcentajes = m_diseno.bloques.porcentajesSoportado;
        const bool conSujetoPasivo = bloque.conSujetoPasivo;
        m_consulta.setSql(consultaBloque(bloque.condiciones));
        // The reverse-charge statement is prepared once per block and reopened for each rate.
        if (conSujetoPasivo)
            m_sujetoPasivo.setSql(consultaSujetoPasivo());
        for (int i = 0; i < int(porcentajes.size()); ++i) {
            m_consulta.abrir({{QStringLiteral("ParTipoIva"), QStringLiteral("S")},
                              {QStringLiteral("ParClaseIva"), bloque.clase},
                              {QStringLiteral("ParPorcentaje"), porcentajes[i]}});
            long double base = m_consulta.suma(QStringLiteral("BASEIMPONIBLE_BIVA"));
            long double cuota = m_consulta.suma(QStringLiteral("IMPORTEIVA_BIVA"));
            if (conSujetoPasivo) {
                m_sujetoPasivo.abrir({{QStringLiteral("ParTipoIva"), QStringLiteral("S")},
                                      {QStringLiteral("ParPorcentaje"), porcentajes[i]}});
                // The reverse-charge amounts are added to the block's sum before poner, so the
                // combined value is rounded only once.
                base = m_sujetoPasivo.suma(QStringLiteral("BASEIMPONIBLE_BIVA")) + base;
                cuota = m_sujetoPasivo.suma(QStringLiteral("IMPORTEIVA_BIVA")) + cuota;
            }
            poner(bloque.pagina, bloque.casillas[2 * i], base);
            poner(bloque.pagina, bloque.casillas[2 * i + 1], cuota);
        }
        // Block totals run after every rate has been written.
        total(bloque.pagina, bloque.totalBase, bloque.totalRedondeado);
        total(bloque.pagina, bloque.totalCuota, bloque.totalRedondeado);
    }

    // H: compensations of the special regime of agriculture, livestock and
    // fishing paid to suppliers.
    void agricultura()
    {
        QStringList sql = {QStringLiteral("SELECT SUM(BIVA.BASEIMPONIBLE_BIVA) AS BASEIMPONIBLE_BIVA,"),
                           QStringLiteral("SUM(BIVA.IMPORTEIVA_BIVA) AS IMPORTEIVA_BIVA,"),
                           QStringLiteral("SUM(BIVA.IMPORTERECARGO_BIVA) AS IMPORTERECARGO_BIVA")};
        sql << LibroIvaSql::origen() << LibroIvaSql::primeraCondicion()
            << QStringLiteral("AND (LIVA.SOPOR_REPER_LIVA = :ParTipoIva)")
            << QStringLiteral("AND (BIVA.CLASEIVA_BIVA = :ParClaseIva)")
            << QStringLiteral("AND (BIVA.DEDUCIBLESN_BIVA = 1)") << LibroIvaSql::baseMayorQueCero();
        m_consulta.setSql(sql);
        // Class 3 is bound with no rate filter, so one sum over all rates goes into 60 and 61.
        m_consulta.abrir({{QStringLiteral("ParTipoIva"), QStringLiteral("S")}, {QStringLiteral("ParClaseIva"), 3}});
        poner(4, "60", m_consulta.suma(QStringLiteral("BASEIMPONIBLE_BIVA")));
        poner(4, "61", m_consulta.suma(QStringLiteral("IMPORTEIVA_BIVA")));
    }

    void regularizacionesDeclaraciones()
    {
        // There is no WHERE clause, so every stored row of MODELO303_RECC is summed.
        m_consulta.setSql(
            {QStringLiteral("SELECT SUM(C43_RG_DE_REGU_BIENES_INVER_303) AS C43_RG_DE_REGU_BIENES_INVER_303,"),
             QStringLiteral("SUM(C44_RG_DE_REGU_POR_PRORRATA_303) AS C44_RG_DE_REGU_POR_PRORRATA_303"),
             QStringLiteral("FROM MODELO303_RECC")});
        m_consulta.abrir();
        poner(4, "63", m_consulta.suma(QStringLiteral("C43_RG_DE_REGU_BIENES_INVER_303")));
        poner(4, "522", m_consulta.suma(QStringLiteral("C44_RG_DE_REGU_POR_PRORRATA_303")));
    }

    void rectificacionesDeclaraciones()
    {
        // Of the four columns summed, only the base and quota are stored, into 639 and 62. Boxes
        // 63 and 522 come from regularizacionesDeclaraciones.
        m_consulta.setSql({QStringLiteral("SELECT SUM(C40_RG_DE_BASE_303) AS C40_RG_DE_BASE_303,"),
                           QStringLiteral("SUM(C41_RG_DE_CUOTA_303) AS C41_RG_DE_CUOTA_303,"),
                           QStringLiteral("SUM(C43_RG_DE_REGU_BIENES_INVER_303) AS C43_RG_DE_REGU_BIENES_INVER_303,"),
                           QStringLiteral("SUM(C44_RG_DE_REGU_POR_PRORRATA_303) AS C44_RG_DE_REGU_POR_PRORRATA_303"),
                           QStringLiteral("FROM MODELO303_RECC")});
        m_consulta.abrir();
        poner(4, "639", m_consulta.suma(QStringLiteral("C40_RG_DE_BASE_303")));
        poner(4, "62", m_consulta.suma(QStringLiteral("C41_RG_DE_CUOTA_303")));
    }

    const DisenoModelo390 &m_diseno;
    ConsultaCasillas m_consulta;
    // Set and opened only for blocks whose conSujetoPasivo is true.
    ConsultaCasillas m_sujetoPasivo;
    int m_decimales;
    ValoresCasillas &m_valores;
};

} // namespace

void CargarDatosIVADEDUCIBLE(const DisenoModelo390 &Diseno, fb::Database &BaseDatos, fb::Transaction &Transaccion,
                             int Decimales, ValoresCasillas &Valores)
{
    // Built before the Cargador and destroyed after cargar returns, so it spans every query of the
    // load.
    LecturaUnicaLibros libros(BaseDatos, Transaccion);
    Cargador(Diseno, BaseDatos, Transaccion, Decimales, Valores).cargar();
}
