// The loaders answer their statements over the VAT book and the cash book
// from one read of each: on generated companies of both regimes, of the
// years each layout serves, every box of every layout equals the box that
// the same statements give when the database runs them one by one. And what
// the in-memory reading refuses rather than answer on a guess.
#include "filas_libro_iva.h"

#include "modelo390/engine/CargaIvaDeducible.h"
#include "modelo390/engine/CargaIvaDeducibleRECC.h"
#include "modelo390/engine/CargaIvaDevengado.h"
#include "modelo390/engine/CargaIvaDevengadoRECC.h"
#include "modelo390/engine/CargaModelo390Anterior.h"
#include "modelo390/engine/CargaPagina6.h"
#include "modelo390/engine/CargaPagina7.h"
#include "modelo390/engine/DisenoModelo390Actual.h"
#include "modelo390/engine/DisenoModelo390_2011.h"
#include "modelo390/engine/DisenoModelo390_2012.h"
#include "modelo390/engine/ErrorModelo390.h"
#include "modelo390/engine/LecturaUnicaLibros.h"
#include "modelo390/engine/LibroAgrupado.h"
#include "modelo390/engine/SentenciaLibro.h"

#include <gtest/gtest.h>

namespace
{

using libro390::centimos;

// The statements as they are written, each run by the database.
class SentenciaASentencia : public FuenteLibros {
public:
    // Answers nothing, so under its scope every statement reaches the database as written. This
    // gives the reference values.
    std::optional<SentenciaLibro::Resultado> responder(const QStringList &, const QVariantMap &) override
    {
        return std::nullopt;
    }
};

// The books in memory, counting what they answer; a statement over a book
// that reaches the database fails the test.
class Contada : public FuenteLibros {
public:
    // Reads the books into memory once, on the test's connection and transaction, when the object
    // is built.
    Contada(fb::Database &conexion, fb::Transaction &transaccion) : m_libros(LibrosEnMemoria(conexion, transaccion)) {}

    std::optional<SentenciaLibro::Resultado> responder(const QStringList &sql, const QVariantMap &parametros) override
    {
        // Delegates to the in-memory books, and counts only the statements they answer.
        std::optional<SentenciaLibro::Resultado> r = m_libros->responder(sql, parametros);
        // The statement lines are joined so that a table name can be found on whichever line it
        // sits.
        const QString texto = sql.join(QLatin1Char(' '));
        // A statement left unanswered is allowed only when it names neither book; otherwise the
        // loaders would be reading the books from the database.
        if (r)
            ++respondidas;
        else
            EXPECT_FALSE(texto.contains(QLatin1String("BASESLIBROIVA")) || texto.contains(QLatin1String("LIBROCAJA")))
                << texto.toStdString();
        return r;
    }

    // Read after the scope ends, to show that the in-memory books really served the loads.
    int respondidas = 0;

private:
    std::unique_ptr<FuenteLibros> m_libros;
};

// Everything a load produces. Earlier layouts leave pagina7 default-constructed on both sides, so
// comparing it compares defaults.
struct Carga {
    ValoresCasillas valores;
    ResultadoPagina6 pagina6;
    ResultadoPagina7 pagina7;
};

// A new return of a layout: the current one runs its four loaders (those of
// the cash-criterion regime when the company is under it), the earlier ones
// their single loader.
Carga cargar(const DisenoModelo390 &diseno, fb::Database &conexion, fb::Transaction &transaccion, bool criterioCaja)
{
    Carga c;
    // Layouts are told apart by the address of their singleton, not by a field.
    if (&diseno != &DisenoModelo390Actual()) {
        // The single loader of earlier layouts fills valores itself and returns page 6.
        c.pagina6 = CargarModelo390Anterior(diseno, conexion, transaccion, 2, c.valores);
        return c;
    }
    // The current layout starts from pages 2 to 4 at zero, as a new return does, before its
    // loaders add to them.
    c.valores = libro390::cerosPaginas2a4();
    // The cash-criterion regime swaps in the RECC loaders for both accrued and deductible VAT.
    if (criterioCaja) {
        CargarDatosIVADEVENGADO_RECC(diseno, conexion, transaccion, 2, c.valores);
        CargarDatosIVADEDUCIBLE_RECC(diseno, conexion, transaccion, 2, c.valores);
    } else {
        CargarDatosIVADEVENGADO(diseno, conexion, transaccion, 2, c.valores);
        CargarDatosIVADEDUCIBLE(diseno, conexion, transaccion, 2, c.valores);
    }
    // Runs after the two loaders above and is given the values they filled.
    c.pagina6 = CargarDatosPAGINA6(diseno, conexion, transaccion, 2, criterioCaja, c.valores);
    // Page 7 takes the regime as the integer 1 or 0 rather than a bool.
    c.pagina7 = CargarDatosPAGINA7(diseno, conexion, transaccion, criterioCaja ? 1 : 0, c.valores);
    return c;
}

void comparar(const Carga &unaLectura, const Carga &referencia)
{
    const auto &a = unaLectura.valores.paginas();
    const auto &b = referencia.valores.paginas();
    // The page count, each page's presence and its box count are asserted first, so a box on only
    // one side fails instead of being skipped.
    ASSERT_EQ(a.size(), b.size());
    int casillas = 0;
    for (const auto &[pagina, valores] : b) {
        ASSERT_TRUE(a.count(pagina)) << "page " << pagina;
        ASSERT_EQ(a.at(pagina).size(), valores.size()) << "page " << pagina;
        for (const auto &[casilla, valor] : valores) {
            const ClaveCasilla clave{pagina, casilla};
            // Compared in cents, so float noise below half a cent is ignored; 10.004 and 10.0 both
            // become 1000.
            EXPECT_EQ(centimos(unaLectura.valores.importe(clave)), centimos(referencia.valores.importe(clave)))
                << "box " << pagina << "/" << casilla.toStdString();
            ++casillas;
        }
    }
    // More than 100 boxes are required, so two empty loads cannot pass by matching each other.
    EXPECT_GT(casillas, 100);
    EXPECT_EQ(unaLectura.pagina6.CriterioCaja, referencia.pagina6.CriterioCaja);
    EXPECT_EQ(centimos(unaLectura.pagina6.EntregasIntracomunitariasExentas),
              centimos(referencia.pagina6.EntregasIntracomunitariasExentas));
    EXPECT_EQ(centimos(unaLectura.pagina6.ExportacionesExentasConDrchoDedu),
              centimos(referencia.pagina6.ExportacionesExentasConDrchoDedu));
    EXPECT_EQ(centimos(unaLectura.pagina6.EntregasBienesInstalacionOtrosEM),
              centimos(referencia.pagina6.EntregasBienesInstalacionOtrosEM));
    EXPECT_EQ(unaLectura.pagina7.RegimenEspecialCriterioCaja, referencia.pagina7.RegimenEspecialCriterioCaja);
    EXPECT_EQ(unaLectura.pagina7.DestinatarioCriterioCaja, referencia.pagina7.DestinatarioCriterioCaja);
}

// One generated company: fiscal year, regime and the generator's seed.
struct Empresa {
    int ejercicio;
    bool criterioCaja;
    quint32 semilla;
};

class LecturaUnicaLibrosEmpresa : public testing::TestWithParam<Empresa> {};

TEST_P(LecturaUnicaLibrosEmpresa, EveryLayoutLoadsTheBoxesOfTheStatementsRunOneByOne)
{
    const Empresa e = GetParam();
    fixtures::DemoCompanyOptions opciones;
    opciones.seed = e.semilla;
    opciones.fiscalYear = e.ejercicio;
    // 900 VAT-book entries; cash-book movements are generated only for the cash-criterion regime.
    opciones.vatBookEntries = 900;
    opciones.cashMovements = e.criterioCaja ? 400 : 0;
    opciones.cashCriterion = e.criterioCaja;
    const TempDatabase db(opciones);
    // Every load for this company runs in one transaction that is rolled back at the end, so all
    // three readings see the same rows.
    libro390::enLectura(db, [&](fb::Database &conexion, fb::Transaction &transaccion) {
        for (const DisenoModelo390 *diseno :
             {&DisenoModelo390Actual(), &DisenoModelo390_2012(), &DisenoModelo390_2011()}) {
            SCOPED_TRACE(diseno == &DisenoModelo390Actual() ? "current layout"
                                                             : (diseno == &DisenoModelo390_2012() ? "2012 layout"
                                                                                                  : "2011 layout"));
            // The reference is built under a scope whose source answers nothing; the scope ends
            // with the block, before the in-memory reading starts.
            Carga referencia;
            {
                SentenciaASentencia unaAUna;
                const LecturaUnicaLibros ambito(unaAUna);
                referencia = cargar(*diseno, conexion, transaccion, e.criterioCaja);
            }
            // Declared outside the inner block, so its count can still be read after the scope
            // closes.
            Contada libros(conexion, transaccion);
            Carga unaLectura;
            {
                const LecturaUnicaLibros ambito(libros);
                unaLectura = cargar(*diseno, conexion, transaccion, e.criterioCaja);
            }
            // More than 20 answered statements show that the in-memory books, not the database,
            // fed the loaders.
            EXPECT_GT(libros.respondidas, 20);
            comparar(unaLectura, referencia);
            // Without any scope around them the loaders read the books once
            // each themselves.
            comparar(cargar(*diseno, conexion, transaccion, e.criterioCaja), referencia);
        }
    });
}

// Four years, each in both regimes, with a distinct seed per company.
INSTANTIATE_TEST_SUITE_P(AniosYRegimenes, LecturaUnicaLibrosEmpresa,
                         testing::Values(Empresa{2011, false, 11}, Empresa{2011, true, 12}, Empresa{2012, false, 21},
                                         Empresa{2012, true, 22}, Empresa{2014, false, 41}, Empresa{2014, true, 42},
                                         Empresa{2016, false, 61}, Empresa{2016, true, 62}),
                         [](const testing::TestParamInfo<Empresa> &i) {
                             // Names the instance by year and regime, for example
                             // 2014CriterioCaja.
                             return std::to_string(i.param.ejercicio)
                                    + (i.param.criterioCaja ? "CriterioCaja" : "RegimenGeneral");
                         });

// The cash book read from the base lines: a line that several movements
// collect counts once in the VAT book, and a movement whose line is gone is
// read with those that have no link.
TEST(LecturaUnicaLibros, LinesCollectedSeveralTimesAndMovementsWhoseLineIsGone)
{
    fixtures::DemoCompanyOptions opciones;
    opciones.seed = 5;
    opciones.fiscalYear = 2016;
    opciones.vatBookEntries = 120;
    // 900 movements over 120 VAT entries, so many movements collect the same base line.
    opciones.cashMovements = 900;
    opciones.cashCriterion = true;
    const TempDatabase db(opciones);
    // Two movements point at base-line ids 999999 and 999998, the movements whose line is gone.
    // They are written by the admin user.
    db.run(QStringLiteral("INSERT INTO LIBROCAJA (IDLIBROCAJA_LCAJA, ID_BASELIBROIVA_LCAJA, SOPOR_REPER_LCAJA, "
                          "BASEIMPONIBLE_LCAJA, PORCENTAJEIVA_LCAJA, IMPORTEIVA_LCAJA) "
                          "VALUES (100001, 999999, 'R', 1000.00, 21.00, 210.00);\n"
                          "INSERT INTO LIBROCAJA (IDLIBROCAJA_LCAJA, ID_BASELIBROIVA_LCAJA, SOPOR_REPER_LCAJA, "
                          "BASEIMPONIBLE_LCAJA, PORCENTAJEIVA_LCAJA, IMPORTEIVA_LCAJA) "
                          "VALUES (100002, 999998, 'S', 400.00, 10.00, 40.00);\n"),
           TempDatabase::adminName());
    libro390::enLectura(db, [&](fb::Database &conexion, fb::Transaction &transaccion) {
        fb::Statement varias(&conexion, &transaccion);
        // Counts the base-line ids that more than one movement collects; the assertion below makes
        // sure the generated data holds enough of them.
        varias.setSql(QStringLiteral("SELECT COUNT(*) FROM (SELECT ID_BASELIBROIVA_LCAJA FROM LIBROCAJA "
                                     "WHERE ID_BASELIBROIVA_LCAJA IS NOT NULL GROUP BY 1 HAVING COUNT(*) > 1)"));
        varias.execute();
        ASSERT_GT(varias.rows().front().front().toInt(), 10);
        Carga referencia;
        {
            SentenciaASentencia unaAUna;
            const LecturaUnicaLibros ambito(unaAUna);
            referencia = cargar(DisenoModelo390Actual(), conexion, transaccion, true);
        }
        // The loaders run with no scope, reading the books themselves, and must match the
        // statements run one by one.
        comparar(cargar(DisenoModelo390Actual(), conexion, transaccion, true), referencia);
    });
}

// Statements of other tables go to the database; a test of an amount against
// anything but zero, a column the groups do not keep, a join or a clause not
// understood here are refused instead of answered wrongly.
TEST(SentenciaLibro, RefusesWhatTheGroupsCannotAnswer)
{
    // A statement over another table is not read, so it is left to the database.
    EXPECT_FALSE(SentenciaLibro::leer({QStringLiteral("SELECT SUM(C01_RG_BASE_303) AS C01 FROM MODELO303_RECC")}));

    const QString origen = QStringLiteral(
        "FROM BASESLIBROIVA BIVA LEFT OUTER JOIN LIBROIVA LIVA ON (BIVA.ID_LIBROIVA_BIVA = LIVA.IDLIBROIVA_LIVA) ");
    const QString suma = QStringLiteral("SELECT SUM(BIVA.BASEIMPONIBLE_BIVA) AS BASEIMPONIBLE_BIVA ");
    // ORDER BY is not understood and is refused while the statement is read.
    EXPECT_THROW(SentenciaLibro::leer({suma + origen + QStringLiteral("ORDER BY 1")}), ErrorModelo390);
    // A join to any other table is refused.
    EXPECT_THROW(SentenciaLibro::leer({suma + origen + QStringLiteral("INNER JOIN CUENTAS C ON (C.ID = BIVA.ID)")}),
                 ErrorModelo390);
    // CLASEIVA_BIVA is selected without an aggregate or GROUP BY here, and this is refused while
    // the statement is read.
    EXPECT_THROW(SentenciaLibro::leer({QStringLiteral("SELECT BIVA.CLASEIVA_BIVA ") + origen}), ErrorModelo390);

    const TempDatabase db;
    libro390::enLectura(db, [&](fb::Database &conexion, fb::Transaction &transaccion) {
        const LibroAgrupado libro = LibroAgrupado::libroIva(conexion, transaccion);
        // These three are read without complaint but are refused when evaluated: an amount against
        // 100, an amount against a parameter, and the NIF column that the groups do not keep.
        for (const char *donde : {"WHERE (BIVA.BASEIMPONIBLE_BIVA > 100)", "WHERE (BIVA.IMPORTEIVA_BIVA = :Importe)",
                                  "WHERE (LIVA.NIF_LIVA = 'B1')"}) {
            const std::optional<SentenciaLibro> s = SentenciaLibro::leer({suma + origen + QString::fromLatin1(donde)});
            ASSERT_TRUE(s) << donde;
            // Importe is bound to 0, yet the parameter test is still expected to throw.
            EXPECT_THROW(s->evaluar(libro, {{QStringLiteral("Importe"), 0}}), ErrorModelo390) << donde;
        }
    });
}

// SQL's reading of NULL and of groups: a sum over no row is one row of NULL
// without GROUP BY and no row with it; NOT of an unknown test passes nothing.
TEST(SentenciaLibro, ReadsNullsAndGroupsAsTheEngineDoes)
{
    const TempDatabase db;
    libro390::enLectura(db, [&](fb::Database &conexion, fb::Transaction &transaccion) {
        const LibroAgrupado libro = LibroAgrupado::libroIva(conexion, transaccion);
        // The cases in order: a filtered sum with no GROUP BY; the same with GROUP BY; a grouping
        // over two columns that ends in a semicolon; and NOT, <>, OR and IS NOT DISTINCT FROM
        // combined.
        const QStringList casos[] = {
            {QStringLiteral("SELECT SUM(BIVA.BASEIMPONIBLE_BIVA) AS B, SUM(BIVA.IMPORTEIVA_BIVA)"),
             QStringLiteral("FROM BASESLIBROIVA BIVA WHERE (BIVA.CLASEIVA_BIVA = 99)")},
            {QStringLiteral("SELECT SUM(BIVA.BASEIMPONIBLE_BIVA) AS B, BIVA.CLASEIVA_BIVA"),
             QStringLiteral("FROM BASESLIBROIVA BIVA WHERE (BIVA.CLASEIVA_BIVA = 99) GROUP BY BIVA.CLASEIVA_BIVA")},
            {QStringLiteral("SELECT SUM(BIVA.BASEIMPONIBLE_BIVA) AS B, BIVA.CLASEIVA_BIVA, BIVA.BIEN_O_SERVICIO_BIVA"),
             QStringLiteral("FROM BASESLIBROIVA BIVA"),
             QStringLiteral("GROUP BY BIVA.CLASEIVA_BIVA, BIVA.BIEN_O_SERVICIO_BIVA;")},
            {QStringLiteral("SELECT SUM(BIVA.BASEIMPONIBLE_BIVA) AS B, SUM(BIVA.IMPORTERECARGO_BIVA) AS R"),
             QStringLiteral("FROM BASESLIBROIVA BIVA"),
             QStringLiteral("WHERE NOT (BIVA.INVERSIONSN_BIVA = 1) AND (BIVA.IMPORTERECARGO_BIVA <> 0)"),
             QStringLiteral("OR (BIVA.BIEN_O_SERVICIO_BIVA IS NOT DISTINCT FROM \"S\")")},
        };
        for (const QStringList &sql : casos) {
            // Each case is assumed to be read successfully; its result is compared with the
            // database running the lines joined by newlines.
            const SentenciaLibro::Resultado enMemoria = SentenciaLibro::leer(sql)->evaluar(libro, {});
            fb::Statement s(&conexion, &transaccion);
            s.setSql(sql.join(QLatin1Char('\n')));
            s.execute();
            // Equal row counts check the rule that a sum over no row gives one NULL row without
            // GROUP BY and no row with it.
            ASSERT_EQ(enMemoria.filas.size(), s.rows().size()) << sql.join(QLatin1Char(' ')).toStdString();
            for (std::size_t f = 0; f < s.rows().size(); ++f) {
                for (int c = 0; c < s.columns().size(); ++c) {
                    const QVariant &a = enMemoria.filas[f][c];
                    const QVariant &b = s.rows()[f][c];
                    // NULL-ness must match first; values are compared only when the database gives
                    // one.
                    EXPECT_EQ(a.isNull(), b.isNull()) << f << "/" << c;
                    if (!b.isNull() && b.typeId() == QMetaType::QString) {
                        // The database pads fixed-length CHAR values with spaces, so trailing
                        // blanks are dropped on both sides.
                        EXPECT_EQ(sinBlancosFinales(a.toString()), sinBlancosFinales(b.toString()));
                    } else if (!b.isNull()) {
                        // Numbers are compared in cents, as in the layout comparison.
                        EXPECT_EQ(centimos(a.toDouble()), centimos(b.toDouble())) << f << "/" << c;
                    }
                }
                EXPECT_EQ(enMemoria.columnas.size(), s.columns().size());
            }
        }
    });
}

} // namespace
