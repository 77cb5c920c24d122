#include "modelo390/engine/CargaIvaDevengado.h"

#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/CatalogoModelo390.h"
#include "modelo390/engine/ConsultaCasillas.h"
#include "modelo390/engine/LibroIvaSql_p.h"
#include "modelo390/engine/TotalesCasillas.h"
#include "modelo390/engine/ValoresCasillas.h"

#include "app/Varios.h"

#include <vector>

namespace
{

constexpr int Pagina = 2;

struct Par {
    double porcentaje;
    const char *base;
    const char *cuota;
};

// A block of the VAT book: its conditions after the common ones, its fixed
// parameters, and the box pair of each rate it queries, in order.
struct Bloque {
    QStringList condiciones;
    QVariantMap parametros;
    std::vector<Par> pares;
};

const std::vector<Bloque> &bloquesIva()
{
    static const std::vector<Bloque> bloques = {
        // Used goods, works of art, antiques and collectors' items: classes 2
        // and 3 of the issued side; 21 % is not queried (boxes 11/12 are set
        // to 0 apart).
        {{QStringLiteral("AND ((BIVA.CLASEIVA_BIVA = :ParClaseIva1) OR (BIVA.CLASEIVA_BIVA = :ParClaseIva2))"),
          QStringLiteral("AND (LIVA.SOPOR_REPER_LIVA = :ParTipoIva)"), LibroIvaSql::baseMayorQueCero()},
         {{QStringLiteral("ParClaseIva1"), 2},
          {QStringLiteral("ParClaseIva2"), 3},
          {QStringLiteral("ParTipoIva"), QStringLiteral("R")}},
         {{4, "07", "08"}, {10, "09", "10"}}},
        // Travel agencies, bases of any sign.
        {{QStringLiteral("AND (BIVA.CLASEIVA_BIVA = :ParClaseIva)"),
          QStringLiteral("AND (LIVA.SOPOR_REPER_LIVA = :ParTipoIva)")},
         {{QStringLiteral("ParClaseIva"), 4}, {QStringLiteral("ParTipoIva"), QStringLiteral("R")}},
         {{21, "13", "14"}}},
        // Intra-community acquisitions of goods, either side of the book.
        {{QStringLiteral("AND (BIVA.CLASEIVA_BIVA = :ParClaseIva)"),
          QStringLiteral("AND (BIVA.BIEN_O_SERVICIO_BIVA = \"B\")"), LibroIvaSql::baseMayorQueCero()},
         {{QStringLiteral("ParClaseIva"), 5}},
         {{4, "21", "22"}, {10, "23", "24"}, {21, "25", "26"}}},
        // Intra-community acquisitions of services, either side, any sign.
        {{QStringLiteral("AND (BIVA.CLASEIVA_BIVA = :ParClaseIva)"),
          QStringLiteral("AND (BIVA.BIEN_O_SERVICIO_BIVA = \"S\")")},
         {{QStringLiteral("ParClaseIva"), 5}},
         {{4, "545", "546"}, {10, "547", "548"}, {21, "551", "552"}}},
    };
    return bloques;
}

struct Recargo {
    double desde; // both bounds excluded
    double hasta;
    const char *base;
    const char *cuota;
};

const Recargo recargos[] = {
    {0.4, 0.6, "35", "36"},
    {1.2, 1.5, "599", "600"},
    {5.1, 5.3, "601", "602"},
    {1.74, 1.76, "41", "42"},
};

class Cargador
{
public:
    Cargador(fb::Database &baseDatos, fb::Transaction &transaccion, int decimales, ValoresCasillas &valores)
        : m_consulta(baseDatos, transaccion), m_decimales(decimales), m_valores(valores)
    {
    }

    void cargar()
    {
        modificacionesDeclaraciones();
        regimenOrdinarioDeclaraciones();
        for (const char *casilla : {"500", "501", "502", "503", "504", "505", "643", "644", "645", "646", "647", "648"})
            poner(casilla, 0.0);
        for (const Bloque &bloque : bloquesIva())
            bloqueIva(bloque);
        poner("11", 0.0);
        poner("12", 0.0);
        total("33");
        total("34");
        recargoEquivalencia();
        total("47");
    }

private:
    void poner(const char *casilla, double valor) { m_valores.asignar(Pagina, QString::fromLatin1(casilla), valor); }

    void ponerSuma(const char *casilla, const char *columna)
    {
        poner(casilla, Redondear(double(m_consulta.suma(QString::fromLatin1(columna))), m_decimales));
    }

    void total(const char *casilla)
    {
        CalcularSuma(CatalogoModelo390().suma({Pagina, QString::fromLatin1(casilla)}), m_valores, m_decimales, true);
    }

    void modificacionesDeclaraciones()
    {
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
        ponerSuma("01", "C01_RG_BASE_303");
        ponerSuma("02", "C03_RG_CUOTA_303");
        ponerSuma("03", "C04_RG_BASE_303");
        ponerSuma("04", "C06_RG_CUOTA_303");
        ponerSuma("05", "C07_RG_BASE_303");
        ponerSuma("06", "C09_RG_CUOTA_303");
        ponerSuma("27", "C12_RG_ISP_BASE_303");
        ponerSuma("28", "C13_RG_ISP_CUOTA_303");
    }

    void bloqueIva(const Bloque &bloque)
    {
        QStringList sql = {QStringLiteral("SELECT SUM(BIVA.BASEIMPONIBLE_BIVA) AS BASEIMPONIBLE_BIVA,"),
                           QStringLiteral("SUM(BIVA.IMPORTEIVA_BIVA) AS IMPORTEIVA_BIVA")};
        sql << LibroIvaSql::origen() << LibroIvaSql::primeraCondicion()
            << QStringLiteral("AND (BIVA.DEDUCIBLESN_BIVA = 1)") << bloque.condiciones
            << QStringLiteral("AND (BIVA.PORCENTAJEIVA_BIVA = :ParPorcentaje)")
            << QStringLiteral("GROUP BY BIVA.PORCENTAJEIVA_BIVA;");
        m_consulta.setSql(sql);
        for (const Par &par : bloque.pares) {
            QVariantMap parametros = bloque.parametros;
            parametros.insert(QStringLiteral("ParPorcentaje"), par.porcentaje);
            m_consulta.abrir(parametros);
            ponerSuma(par.base, "BASEIMPONIBLE_BIVA");
            ponerSuma(par.cuota, "IMPORTEIVA_BIVA");
        }
    }

    void recargoEquivalencia()
    {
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
        for (const Recargo &r : recargos) {
            m_consulta.abrir({{QStringLiteral("ParClaseIva"), 1},
                              {QStringLiteral("ParTipoIva"), QStringLiteral("R")},
                              {QStringLiteral("ParPorcentaje1"), r.desde},
                              {QStringLiteral("ParPorcentaje2"), r.hasta}});
            // Rates stored slightly apart inside one window give one row
            // each: all of them belong to the box.
            ponerSuma(r.base, "BASEIMPONIBLE_BIVA");
            ponerSuma(r.cuota, "IMPORTERECARGO_BIVA");
        }
    }

    ConsultaCasillas m_consulta;
    int m_decimales;
    ValoresCasillas &m_valores;
};

} // namespace

void CargarDatosIVADEVENGADO(fb::Database &BaseDatos, fb::Transaction &Transaccion, int Decimales,
                             ValoresCasillas &Valores)
{
    Cargador(BaseDatos, Transaccion, Decimales, Valores).cargar();
}
