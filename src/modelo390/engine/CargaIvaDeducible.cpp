#include "modelo390/engine/CargaIvaDeducible.h"

#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/CatalogoModelo390.h"
#include "modelo390/engine/ConsultaCasillas.h"
#include "modelo390/engine/LibroIvaSql_p.h"
#include "modelo390/engine/TotalesCasillas.h"
#include "modelo390/engine/ValoresCasillas.h"

#include "app/Varios.h"

#include <array>
#include <vector>

namespace
{

constexpr std::array<double, 7> Porcentajes = {4, 7, 8, 10, 16, 18, 21};

// A block of received invoices: its page, VAT class and further conditions,
// the base and quota boxes of each rate in the order of Porcentajes, and its
// totals.
struct Bloque {
    int pagina;
    int clase;
    QStringList condiciones;
    std::array<const char *, 14> casillas; // base, quota, base, quota...
    const char *totalBase;
    const char *totalCuota;
    bool totalRedondeado;
};

const QString inversion0 = QStringLiteral("AND (BIVA.INVERSIONSN_BIVA = 0)");
const QString inversion1 = QStringLiteral("AND (BIVA.INVERSIONSN_BIVA = 1)");
const QString bienes = QStringLiteral("AND (BIVA.BIEN_O_SERVICIO_BIVA = \"B\")");
const QString servicios = QStringLiteral("AND (BIVA.BIEN_O_SERVICIO_BIVA = \"S\")");

const std::vector<Bloque> &bloques()
{
    static const std::vector<Bloque> lista = {
        // A: interior operations, current goods and services (and the class-6
        // reverse charge of the ordinary boxes, added by a second query).
        {3,
         1,
         {inversion0, LibroIvaSql::baseMayorQueCero()},
         {"190", "191", "192", "193", "555", "556", "603", "604", "194", "195", "557", "558", "605", "606"},
         "48",
         "49",
         false},
        // B: interior operations, investment goods.
        {3,
         1,
         {inversion1, LibroIvaSql::baseMayorQueCero()},
         {"196", "197", "198", "199", "563", "564", "611", "612", "200", "201", "565", "566", "613", "614"},
         "50",
         "51",
         true},
        // C: imports of current goods. An imported investment good belongs to
        // block D alone; a line without the mark stays here.
        {3,
         2,
         {QStringLiteral("AND (BIVA.INVERSIONSN_BIVA IS DISTINCT FROM 1)"), LibroIvaSql::baseMayorQueCero()},
         {"202", "203", "204", "205", "571", "572", "619", "620", "206", "207", "573", "574", "621", "622"},
         "52",
         "53",
         true},
        // D: imports of investment goods.
        {4,
         2,
         {inversion1, LibroIvaSql::baseMayorQueCero()},
         {"208", "209", "210", "211", "575", "576", "623", "624", "212", "213", "577", "578", "625", "626"},
         "54",
         "55",
         false},
        // E: intra-community acquisitions of current goods.
        {4,
         5,
         {inversion0, bienes, LibroIvaSql::baseMayorQueCero()},
         {"214", "215", "216", "217", "579", "580", "627", "628", "218", "219", "581", "582", "629", "630"},
         "56",
         "57",
         true},
        // F: intra-community acquisitions of investment goods, any sign.
        {4,
         5,
         {inversion1, bienes},
         {"220", "221", "222", "223", "583", "584", "631", "632", "224", "225", "585", "586", "633", "634"},
         "58",
         "59",
         false},
        // G: intra-community acquisitions of services, any sign.
        {4,
         5,
         {servicios},
         {"587", "588", "589", "590", "591", "592", "635", "636", "593", "594", "595", "596", "637", "638"},
         "597",
         "598",
         true},
    };
    return lista;
}

class Cargador
{
public:
    Cargador(fb::Database &baseDatos, fb::Transaction &transaccion, int decimales, ValoresCasillas &valores)
        : m_consulta(baseDatos, transaccion), m_sujetoPasivo(baseDatos, transaccion), m_decimales(decimales),
          m_valores(valores)
    {
    }

    void cargar()
    {
        for (const Bloque &bloque : bloques())
            cargarBloque(bloque, &bloque == &bloques().front());
        agricultura();
        regularizacionesDeclaraciones();
        rectificacionesDeclaraciones();
        total(4, "64", true);
        total(4, "65", true);
    }

private:
    void poner(int pagina, const char *casilla, long double valor)
    {
        m_valores.asignar(pagina, QString::fromLatin1(casilla), Redondear(double(valor), m_decimales));
    }

    void total(int pagina, const char *casilla, bool redondear)
    {
        CalcularSuma(CatalogoModelo390().suma({pagina, QString::fromLatin1(casilla)}), m_valores, m_decimales,
                     redondear);
    }

    static QStringList consultaBloque(const QStringList &condiciones)
    {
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

    void cargarBloque(const Bloque &bloque, bool conSujetoPasivo)
    {
        m_consulta.setSql(consultaBloque(bloque.condiciones));
        if (conSujetoPasivo)
            m_sujetoPasivo.setSql(consultaSujetoPasivo());
        for (int i = 0; i < int(Porcentajes.size()); ++i) {
            m_consulta.abrir({{QStringLiteral("ParTipoIva"), QStringLiteral("S")},
                              {QStringLiteral("ParClaseIva"), bloque.clase},
                              {QStringLiteral("ParPorcentaje"), Porcentajes[i]}});
            long double base = m_consulta.suma(QStringLiteral("BASEIMPONIBLE_BIVA"));
            long double cuota = m_consulta.suma(QStringLiteral("IMPORTEIVA_BIVA"));
            if (conSujetoPasivo) {
                m_sujetoPasivo.abrir({{QStringLiteral("ParTipoIva"), QStringLiteral("S")},
                                      {QStringLiteral("ParPorcentaje"), Porcentajes[i]}});
                base = m_sujetoPasivo.suma(QStringLiteral("BASEIMPONIBLE_BIVA")) + base;
                cuota = m_sujetoPasivo.suma(QStringLiteral("IMPORTEIVA_BIVA")) + cuota;
            }
            poner(bloque.pagina, bloque.casillas[2 * i], base);
            poner(bloque.pagina, bloque.casillas[2 * i + 1], cuota);
        }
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
        m_consulta.abrir({{QStringLiteral("ParTipoIva"), QStringLiteral("S")}, {QStringLiteral("ParClaseIva"), 3}});
        poner(4, "60", m_consulta.suma(QStringLiteral("BASEIMPONIBLE_BIVA")));
        poner(4, "61", m_consulta.suma(QStringLiteral("IMPORTEIVA_BIVA")));
    }

    void regularizacionesDeclaraciones()
    {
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
        m_consulta.setSql({QStringLiteral("SELECT SUM(C40_RG_DE_BASE_303) AS C40_RG_DE_BASE_303,"),
                           QStringLiteral("SUM(C41_RG_DE_CUOTA_303) AS C41_RG_DE_CUOTA_303,"),
                           QStringLiteral("SUM(C43_RG_DE_REGU_BIENES_INVER_303) AS C43_RG_DE_REGU_BIENES_INVER_303,"),
                           QStringLiteral("SUM(C44_RG_DE_REGU_POR_PRORRATA_303) AS C44_RG_DE_REGU_POR_PRORRATA_303"),
                           QStringLiteral("FROM MODELO303_RECC")});
        m_consulta.abrir();
        poner(4, "639", m_consulta.suma(QStringLiteral("C40_RG_DE_BASE_303")));
        poner(4, "62", m_consulta.suma(QStringLiteral("C41_RG_DE_CUOTA_303")));
    }

    ConsultaCasillas m_consulta;
    ConsultaCasillas m_sujetoPasivo;
    int m_decimales;
    ValoresCasillas &m_valores;
};

} // namespace

void CargarDatosIVADEDUCIBLE(fb::Database &BaseDatos, fb::Transaction &Transaccion, int Decimales,
                             ValoresCasillas &Valores)
{
    Cargador(BaseDatos, Transaccion, Decimales, Valores).cargar();
}
