// A new Modelo 349 return loaded from a hand-made VAT book, as an ordinary
// user and without widgets: operator lines by key, rectifications, the
// invoices linked, lines of base 0 or less removed and their invoices alone
// unlinked, the change of periodicity by year, the same-period fold.
#include "empresa_modelo349.h"

#include "modelo349/CargaModelo349.h"
#include "platform/firebird/Error.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace {

using empresa349::EmpresaModelo349;
using empresa349::Factura;
using empresa349::OpcionesEmpresa;

QDate d(int y, int m, int dia)
{
    return QDate(y, m, dia);
}

// The first quarter of 2016 and what lies around it.
const std::vector<Factura> libro = {
    {1, "S", d(2016, 2, 10), "FR11111111111", 1000, 210, "B"},  // A
    {2, "S", d(2016, 3, 5), "FR11111111111", 500, 105, "S"},    // I
    {3, "S", d(2016, 1, 20), "DE222222222", 300, 0, "B"},       // T
    {4, "R", d(2016, 2, 1), "IT33333333333", 2000, 0, "B"},     // E
    {5, "R", d(2016, 3, 15), "IT33333333333", 700, 0, "S"},     // S
    {6, "R", d(2016, 1, 10), "PT444444444", 800, 0, "B"},       // E, netted to 0 by 7
    {7, "R", d(2016, 3, 20), "PT444444444", -800, 0, "B"},
    {8, "R", d(2016, 2, 20), "PT444444444", 400, 0, "S"},       // S of the same operator
    {9, "R", d(2016, 2, 2), "IT33333333333", 999, 0, "B", 5, 0, 1, 900}, // held by another return
    {10, "S", d(2015, 11, 10), "FR11111111111", -250, -52.5, "B"}, // credit note of the year before
    {11, "R", d(2016, 5, 10), "IT33333333333", 5000, 0, "B"},   // second quarter
    {12, "S", d(2016, 2, 11), "FR11111111111", 100, 21, "B", 5, 1}, // not a book entry that counts
    {13, "S", d(2016, 2, 12), "FR11111111111", 100, 21, "B", 1},    // domestic
    {14, "R", d(2016, 2, 13), "DE222222222", 150, 0, ""},       // a service without the mark
};

// One stored line as lineas reads it: the EU id, the key and the amount column asked for.
struct Linea {
    QString nif;
    QString clave;
    double base;
};

// Reads one return's lines from the given table and amount column, ordered by operator name and
// then key, not by EU id, so expected lists follow that order (within an operator, A before I, S
// before T, E before S). The first arg fills %1 and %2, and the second fills %3 with the id.
QList<Linea> lineas(const EmpresaModelo349 &e, int id, const char *tabla, const char *importe)
{
    QList<Linea> result;
    for (const fb::Row &f : e.filas(QStringLiteral("SELECT NIF_OPE_INTRACOMUNITARTIO_349, CLAVE_OPERACION_349, %1 "
                                                   "FROM %2 WHERE ID_MODELO_349 = %3 "
                                                   "ORDER BY NOMBRE_RAZONSOC_OPE_INTRA_349, CLAVE_OPERACION_349")
                                        .arg(QLatin1String(importe), QLatin1String(tabla))
                                        .arg(id)))
        result.append({f.at(0).toString(), f.at(1).toString(), f.at(2).toDouble()});
    return result;
}

// Sizes are asserted first so the loop stays in range. A failing ASSERT returns only from this
// helper, and que and the index name the line that differs.
void mismasLineas(const QList<Linea> &hechas, const QList<Linea> &esperadas, const char *que)
{
    ASSERT_EQ(hechas.size(), esperadas.size()) << que;
    for (int i = 0; i < hechas.size(); ++i) {
        EXPECT_EQ(hechas[i].nif, esperadas[i].nif) << que << " " << i;
        EXPECT_EQ(hechas[i].clave, esperadas[i].clave) << que << " " << i;
        EXPECT_DOUBLE_EQ(hechas[i].base, esperadas[i].base) << que << " " << i;
    }
}

// A return of the period created and accepted as the period dialog does.
int cargar(EmpresaModelo349 &e, const QString &tipo, int numero)
{
    // The steps run in this order: the dataset's query is opened, a return is proposed for the
    // company's year, its period is set by type and number, and the return is accepted. The id
    // read afterwards is that of the header row left current.
    CargaModelo349 carga(e.datos);
    e.datos.AbrirDsModulo349Query();
    carga.NuevaDeclaracion(e.opciones.ejercicio);
    carga.CargarFechas(tipo, numero);
    carga.Aceptar();
    return e.datos.tModelo349.fieldByName(QStringLiteral("IDMODELO_349")).asInteger();
}

// Reads a header field as a float; counts are compared after truncating to int.
double campo(EmpresaModelo349 &e, const char *nombre)
{
    return e.datos.tModelo349.fieldByName(QString::fromLatin1(nombre)).asFloat();
}

TEST(CargaModelo349, FirstQuarterLoadsOneLinePerOperatorAndKeyAndLinksItsInvoices)
{
    EmpresaModelo349 e(libro);
    // From the book, invoices 1, 2, 3 and 14 give FR A 1000, FR I 500, DE T 300 and DE S 150.
    // Invoices 4 and 5 give IT E 2000 and IT S 700. Invoices 6 and 7 net to 0, so PT has no E
    // line, and 8 gives PT S 400. Invoice 9 is held by return 900, 11 lies in the second quarter,
    // and 12 and 13 do not count.
    const int id = cargar(e, QStringLiteral("T"), 1);

    const QList<Linea> operadores = {
        {QStringLiteral("FR11111111111"), QStringLiteral("A"), 1000},
        {QStringLiteral("FR11111111111"), QStringLiteral("I"), 500},
        {QStringLiteral("DE222222222"), QStringLiteral("S"), 150},
        {QStringLiteral("DE222222222"), QStringLiteral("T"), 300},
        {QStringLiteral("PT444444444"), QStringLiteral("S"), 400},
        {QStringLiteral("IT33333333333"), QStringLiteral("E"), 2000},
        {QStringLiteral("IT33333333333"), QStringLiteral("S"), 700},
    };
    mismasLineas(lineas(e, id, "OPE_INTRACOMUNITARIAS_MOD_349", "BASE_IMPONIBLE_349"), operadores, "operators");
    // The 2015 credit note of -250 on FR A becomes the one rectification, stored as 250.
    mismasLineas(lineas(e, id, "RECTIFICA_PERI_ANTE_MOD_349", "RECT_BASEIMPONIBLE_RECTIFIC_349"),
                 {{QStringLiteral("FR11111111111"), QStringLiteral("A"), 250}}, "rectifications");

    // The netted operator's goods line went with invoices 6 and 7; its
    // services line keeps invoice 8. The credit note of 2015 is held too.
    EXPECT_EQ(e.enlazadas(id), (QList<int>{1, 2, 3, 4, 5, 8, 10, 14}));
    // Invoice 9 stays with the return that already held it and is not linked again.
    EXPECT_EQ(e.enlazadas(900), QList<int>{9});

    // The header's counts and sums are those of the rows.
    double suma = 0;
    for (const Linea &l : operadores)
        suma += l.base;
    // Seven lines whose bases add up to 1000+500+150+300+400+2000+700 = 5050.
    EXPECT_EQ(int(campo(e, "NUM_TOTAL_OPER_INTRA_349")), operadores.size());
    EXPECT_DOUBLE_EQ(campo(e, "IMPORTE_OPER_INTRA_349"), suma);
    EXPECT_EQ(int(campo(e, "NUM_TOTAL_OPER_INTRA_RECT_349")), 1);
    EXPECT_DOUBLE_EQ(campo(e, "IMPORTE_RECTIFICACIONES_349"), 250);
    const ds::DataSet &t = e.datos.tModelo349;
    // A quarterly first period is stored as 1T, covering 1 January to 31 March, and no change of
    // periodicity is marked.
    EXPECT_EQ(t.fieldByName(QStringLiteral("PERIODO_349")).asString(), QStringLiteral("1T"));
    EXPECT_EQ(t.fieldByName(QStringLiteral("FECHADESDESOPOR_349")).asDateTime().date(), d(2016, 1, 1));
    EXPECT_EQ(t.fieldByName(QStringLiteral("FECHAHASTASOPOR_349")).asDateTime().date(), d(2016, 3, 31));
    EXPECT_EQ(t.fieldByName(QStringLiteral("FECHAHASTAREPER_349")).asDateTime().date(), d(2016, 3, 31));
    EXPECT_TRUE(t.fieldByName(QStringLiteral("CAMBIO_PERIODICIDAD_349")).asString().isEmpty());
    // The end of the loading is announced once.
    EXPECT_EQ(e.dialogos.kinds(), QStringList{QStringLiteral("Aviso")});
}

TEST(CargaModelo349, TheNextQuarterTakesWhatNoReturnHoldsAndNoCreditNoteTwice)
{
    EmpresaModelo349 e(libro);
    const int primero = cargar(e, QStringLiteral("T"), 1);
    // The second return is loaded after the first has linked its invoices, so only invoice 11 (IT
    // E 5000) is free. Credit note 10 is already held and gives no rectification.
    const int segundo = cargar(e, QStringLiteral("T"), 2);
    EXPECT_EQ(e.datos.tModelo349.fieldByName(QStringLiteral("PERIODO_349")).asString(), QStringLiteral("2T"));
    mismasLineas(lineas(e, segundo, "OPE_INTRACOMUNITARIAS_MOD_349", "BASE_IMPONIBLE_349"),
                 {{QStringLiteral("IT33333333333"), QStringLiteral("E"), 5000}}, "operators");
    EXPECT_TRUE(lineas(e, segundo, "RECTIFICA_PERI_ANTE_MOD_349", "RECT_BASEIMPONIBLE_RECTIFIC_349").isEmpty());
    EXPECT_EQ(e.enlazadas(segundo), QList<int>{11});
    // Loading the second return leaves the first one's links as they were.
    EXPECT_EQ(e.enlazadas(primero), (QList<int>{1, 2, 3, 4, 5, 8, 10, 14}));
}

TEST(CargaModelo349, DeletingALineUnlinksOnlyTheInvoicesBehindIt)
{
    EmpresaModelo349 e(libro);
    const int id = cargar(e, QStringLiteral("T"), 1);
    TqvIBDataSet &o = e.datos.tOpeIntracomunitarias349;
    ASSERT_TRUE(o.locate(QStringLiteral("NIF_OPE_INTRACOMUNITARTIO_349;CLAVE_OPERACION_349"),
                         QVariantList{QStringLiteral("FR11111111111"), QStringLiteral("A")}));
    o.remove();
    // Invoice 1 goes; the services invoice 2 and the credit note behind the
    // rectification stay.
    EXPECT_EQ(e.enlazadas(id), (QList<int>{2, 3, 4, 5, 8, 10, 14}));

    TqvIBDataSet &r = e.datos.tRectificacionesAnteriores349;
    r.first();
    // Removing the only rectification unlinks credit note 10.
    r.remove();
    EXPECT_EQ(e.enlazadas(id), (QList<int>{2, 3, 4, 5, 8, 14}));

    // Deleting the return unlinks every invoice it held.
    e.datos.tModelo349.remove();
    // After the header's removal, neither links nor operator lines of the id remain.
    EXPECT_TRUE(e.enlazadas(id).isEmpty());
    EXPECT_TRUE(e.filas(QStringLiteral("SELECT 1 FROM OPE_INTRACOMUNITARIAS_MOD_349 WHERE ID_MODELO_349 = %1").arg(id))
                    .isEmpty());
}

TEST(CargaModelo349, OperatorsSharingAnEuIdDoNotUnlinkEachOthersInvoices)
{
    // One EU id under two names, and under one of the names in two countries.
    EmpresaModelo349 e({{1, "S", d(2016, 2, 10), "FR11111111111", 1000, 210, "B"},
                        {2, "S", d(2016, 2, 11), "FR11111111111", 400, 84, "B"},
                        {3, "S", d(2016, 2, 12), "FR11111111111", 300, 63, "B"},
                        {4, "S", d(2015, 11, 10), "FR11111111111", -250, -52.5, "B"},
                        {5, "S", d(2015, 11, 11), "FR11111111111", -100, -21, "B"}});
    // Invoices 2 and 4 get a second name under the same EU id, and invoice 3 gets the country BE.
    // The book then holds one id under two names, and one of those names in two countries.
    for (const char *otro : {"NOMBRE_LIVA = 'ALPHA DOS SARL' WHERE IDLIBROIVA_LIVA IN (2, 4)",
                             "CODIGOPAIS_LIVA = 'BE' WHERE IDLIBROIVA_LIVA = 3"})
        e.ejecutar(QStringLiteral("UPDATE LIBROIVA SET ") + QLatin1String(otro));
    const int id = cargar(e, QStringLiteral("T"), 1);
    ASSERT_EQ(e.enlazadas(id), (QList<int>{1, 2, 3, 4, 5}));
    TqvIBDataSet &o = e.datos.tOpeIntracomunitarias349;
    // There are three operator lines: the first name in FR (invoice 1), the first name in BE (3)
    // and the second name in FR (2). Credit notes 4 and 5 become two rectifications, one per name.
    ASSERT_EQ(o.recordCount(), 3);

    const QString columnas = QStringLiteral("NOMBRE_RAZONSOC_OPE_INTRA_349;CODIGO_PAIS_349");
    ASSERT_TRUE(o.locate(columnas, QVariantList{QStringLiteral("ALPHA SARL"), QStringLiteral("FR")}));
    o.remove();
    // Each removal unlinks only the invoices of its own name and country: the FR line takes
    // invoice 1 and the BE line invoice 3, though all share the EU id.
    EXPECT_EQ(e.enlazadas(id), (QList<int>{2, 3, 4, 5}));
    ASSERT_TRUE(o.locate(columnas, QVariantList{QStringLiteral("ALPHA SARL"), QStringLiteral("BE")}));
    o.remove();
    EXPECT_EQ(e.enlazadas(id), (QList<int>{2, 4, 5}));

    TqvIBDataSet &r = e.datos.tRectificacionesAnteriores349;
    ASSERT_EQ(r.recordCount(), 2);
    ASSERT_TRUE(r.locate(QStringLiteral("NOMBRE_RAZONSOC_OPE_INTRA_349"), QStringLiteral("ALPHA DOS SARL")));
    r.remove();
    // The second name's rectification takes credit note 4 only, leaving invoice 2 and credit note
    // 5, the first name's.
    EXPECT_EQ(e.enlazadas(id), (QList<int>{2, 5}));
}

TEST(CargaModelo349, APeriodStoredMeanwhileByAnotherUserMakesTheNewReturnTakeTheNext)
{
    EmpresaModelo349 e(std::vector<Factura>{});
    CargaModelo349 carga(e.datos);
    e.datos.AbrirDsModulo349Query();
    TqvIBDataSet &t = e.datos.tModelo349;
    // Another program stores the first quarter after this one read the
    // periods and before it posts.
    bool otro = false;
    // The hook stands for another user storing 1T between this program's read of the periods and
    // its post. std::exchange makes the insert run only at the first post, so any later post goes
    // through untouched.
    t.onBeforePost = [&](ds::DataSet &) {
        if (std::exchange(otro, true))
            return;
        e.ejecutar(QStringLiteral("INSERT INTO MODELO_349 (IDMODELO_349, EJERCICIO_349, ESTADO_349, NIF_349, "
                                  "PERIODO_349, FECHAPRESENTACION_349, FECHAALTA_349, USUARIOALTA_349) VALUES "
                                  "(901, 2016, 'B', 'B22222222', '1T', '2016-01-01', '2016-01-01', 1)"));
    };
    // The return is proposed for 2016 and, with 1T now taken, is stored as 2T and left in Browse.
    EXPECT_EQ(carga.NuevaDeclaracion(2016), QStringLiteral("2T"));
    // The hook is removed so that the posts below see no insert.
    t.onBeforePost = nullptr;
    EXPECT_EQ(t.state(), ds::DataSetState::Browse);
    const QList<fb::Row> periodos =
        e.filas(QStringLiteral("SELECT PERIODO_349 FROM MODELO_349 WHERE EJERCICIO_349 = 2016 ORDER BY PERIODO_349"));
    ASSERT_EQ(periodos.size(), 2);
    EXPECT_EQ(periodos[0].at(0).toString(), QStringLiteral("1T"));
    EXPECT_EQ(periodos[1].at(0).toString(), QStringLiteral("2T"));

    // The database itself refuses a second return of a year and period.
    t.edit();
    // Setting the stored return back to 1T makes the database reject the post with fb::Error;
    // cancel then drops the edit.
    t.fieldByName(QStringLiteral("PERIODO_349")).setAsString(QStringLiteral("1T"));
    EXPECT_THROW(t.post(), fb::Error);
    t.cancel();
}

TEST(CargaModelo349, ARectificationOfTheSamePeriodFoldsIntoTheOperatorLine)
{
    EmpresaModelo349 e(libro);
    const int id = cargar(e, QStringLiteral("T"), 1);
    TqvIBDataSet &r = e.datos.tRectificacionesAnteriores349;
    e.dialogos.clear();
    // A rectification of IT E for 2016 1T, the period being loaded, with -300: it folds into the
    // operator line and is shown once as AvisoNew.
    r.append();
    r.fieldByName(QStringLiteral("NIF_OPE_INTRACOMUNITARTIO_349")).setAsString(QStringLiteral("IT33333333333"));
    r.fieldByName(QStringLiteral("CLAVE_OPERACION_349")).setAsString(QStringLiteral("E"));
    r.fieldByName(QStringLiteral("RECT_EJERCICIO_349")).setAsString(QStringLiteral("2016"));
    r.fieldByName(QStringLiteral("RECT_PERIODO_349")).setAsString(QStringLiteral("1T"));
    r.fieldByName(QStringLiteral("RECT_BASEIMPONIBLE_RECTIFIC_349")).setAsFloat(-300);
    r.post();
    EXPECT_EQ(e.dialogos.kinds(), QStringList{QStringLiteral("AvisoNew")});

    const QList<fb::Row> base = e.filas(
        QStringLiteral("SELECT BASE_IMPONIBLE_349 FROM OPE_INTRACOMUNITARIAS_MOD_349 WHERE ID_MODELO_349 = %1 "
                       "AND NIF_OPE_INTRACOMUNITARTIO_349 = 'IT33333333333' AND CLAVE_OPERACION_349 = 'E'")
            .arg(id));
    ASSERT_EQ(base.size(), 1);
    // The folded amount is subtracted from the line, 2000 - 300 = 1700, and the rectification
    // table keeps only the loading's 250.
    EXPECT_DOUBLE_EQ(base.first().at(0).toDouble(), 1700);
    EXPECT_EQ(lineas(e, id, "RECTIFICA_PERI_ANTE_MOD_349", "RECT_BASEIMPONIBLE_RECTIFIC_349").size(), 1);
    // The header holds the totals of the lines as stored: the operator's
    // base less the amount rectified, and the loading's one rectification.
    EXPECT_DOUBLE_EQ(campo(e, "IMPORTE_OPER_INTRA_349"), 5050 - 300);
    EXPECT_EQ(int(campo(e, "NUM_TOTAL_OPER_INTRA_RECT_349")), 1);
    EXPECT_DOUBLE_EQ(campo(e, "IMPORTE_RECTIFICACIONES_349"), 250);
    // Nothing that the other lines stand for was unlinked.
    EXPECT_EQ(e.enlazadas(id), (QList<int>{1, 2, 3, 4, 5, 8, 10, 14}));
}

TEST(CargaModelo349, ALargerRectifiedAmountOrAnotherPeriodDoesNotFold)
{
    EmpresaModelo349 e(libro);
    cargar(e, QStringLiteral("T"), 1);
    TqvIBDataSet &r = e.datos.tRectificacionesAnteriores349;
    e.dialogos.clear();
    // Neither case folds: 2000.01 is more than IT's base of 2000, and 4T is not the period loaded.
    // Both are added as rectifications without a dialog, next to the loaded one, making three.
    for (const auto &[periodo, importe] : {std::pair{"1T", 2000.01}, std::pair{"4T", 10.0}}) {
        r.append();
        r.fieldByName(QStringLiteral("NIF_OPE_INTRACOMUNITARTIO_349")).setAsString(QStringLiteral("IT33333333333"));
        r.fieldByName(QStringLiteral("RECT_EJERCICIO_349")).setAsString(QStringLiteral("2016"));
        r.fieldByName(QStringLiteral("RECT_PERIODO_349")).setAsString(QString::fromLatin1(periodo));
        r.fieldByName(QStringLiteral("RECT_BASEIMPONIBLE_RECTIFIC_349")).setAsFloat(importe);
        r.post();
    }
    EXPECT_TRUE(e.dialogos.kinds().isEmpty());
    EXPECT_EQ(r.recordCount(), 3);
}

// One case of the periodicity change: the year, the April delivery's amount and whether quarter 2
// turns into the two-month period.
struct CasoCambio {
    int ejercicio;
    double entregas; // issued intra-community goods of the quarter's first two months
    bool cambia;
};

class CambioPeriodicidad : public testing::TestWithParam<CasoCambio> {};

TEST_P(CambioPeriodicidad, AQuarterlyFilerAboveTheYearsThresholdFilesTheFirstTwoMonths)
{
    const CasoCambio &c = GetParam();
    OpcionesEmpresa opciones;
    opciones.ejercicio = c.ejercicio;
    // The April invoice holds the case's amount; the June invoice of 1000 lies outside April and
    // May.
    EmpresaModelo349 e({{1, "R", d(c.ejercicio, 4, 15), "IT33333333333", c.entregas, 0, "B"},
                        {2, "R", d(c.ejercicio, 6, 15), "IT33333333333", 1000, 0, "B"}},
                       opciones);
    CargaModelo349 carga(e.datos);
    e.datos.AbrirDsModulo349Query();
    carga.NuevaDeclaracion(c.ejercicio);
    // CargarFechas returns whether the change of periodicity applies to the chosen period.
    EXPECT_EQ(carga.CargarFechas(QStringLiteral("T"), 2), c.cambia);
    carga.Aceptar();
    const ds::DataSet &t = e.datos.tModelo349;
    // When the change applies, the period is stored as 05 with mark X and ends on 31 May;
    // otherwise it is stored as 2T and ends on 30 June.
    EXPECT_EQ(t.fieldByName(QStringLiteral("PERIODO_349")).asString(), c.cambia ? QStringLiteral("05") : QStringLiteral("2T"));
    EXPECT_EQ(t.fieldByName(QStringLiteral("CAMBIO_PERIODICIDAD_349")).asString(), c.cambia ? QStringLiteral("X") : QString());
    const QDate fin = c.cambia ? d(c.ejercicio, 5, 31) : d(c.ejercicio, 6, 30);
    EXPECT_EQ(t.fieldByName(QStringLiteral("FECHAHASTAREPER_349")).asDateTime().date(), fin);
    EXPECT_EQ(t.fieldByName(QStringLiteral("FECHAHASTASOPOR_349")).asDateTime().date(), fin);
    // June's delivery waits for the next return when the period is shorter.
    EXPECT_DOUBLE_EQ(campo(e, "IMPORTE_OPER_INTRA_349"), c.entregas + (c.cambia ? 0 : 1000));
}

// The cases put the limit at 50000 for 2016 and 100000 for 2011. An amount equal to the limit
// keeps the quarter and one cent more switches, so 60000 switches in 2016 but not in 2011.
INSTANTIATE_TEST_SUITE_P(Umbrales, CambioPeriodicidad,
                         testing::Values(CasoCambio{2016, 50000, false}, CasoCambio{2016, 50000.01, true},
                                         CasoCambio{2016, 60000, true}, CasoCambio{2011, 60000, false},
                                         CasoCambio{2011, 100000, false}, CasoCambio{2011, 100000.01, true}));

TEST(CargaModelo349, AChoiceThatDoesNotSwitchTakesTheMarkBack)
{
    EmpresaModelo349 e({{1, "R", d(2016, 4, 15), "IT33333333333", 60000, 0, "B"}});
    CargaModelo349 carga(e.datos);
    e.datos.AbrirDsModulo349Query();
    carga.NuevaDeclaracion(2016);
    // Choosing quarter 2 switches; choosing quarter 1 afterwards does not, and the X mark set by
    // the first choice is removed before accepting.
    EXPECT_TRUE(carga.CargarFechas(QStringLiteral("T"), 2));
    EXPECT_FALSE(carga.CargarFechas(QStringLiteral("T"), 1));
    carga.Aceptar();
    const ds::DataSet &t = e.datos.tModelo349;
    EXPECT_EQ(t.fieldByName(QStringLiteral("PERIODO_349")).asString(), QStringLiteral("1T"));
    EXPECT_TRUE(t.fieldByName(QStringLiteral("CAMBIO_PERIODICIDAD_349")).asString().isEmpty());
}

TEST(CargaModelo349, AMonthlyFilerIsNeverSwitchedAndGetsMonthCodes)
{
    OpcionesEmpresa opciones;
    // With the company's modelo300 option set to M, returns are monthly, and the first is proposed
    // as 01M.
    opciones.modelo300 = QStringLiteral("M");
    EmpresaModelo349 e({{1, "R", d(2016, 1, 15), "IT33333333333", 900000, 0, "B"}}, opciones);
    CargaModelo349 carga(e.datos);
    e.datos.AbrirDsModulo349Query();
    EXPECT_EQ(carga.NuevaDeclaracion(2016), QStringLiteral("01M"));
    EXPECT_EQ(e.datos.tModelo349.fieldByName(QStringLiteral("PERIODO_349")).asString(), QStringLiteral("01M"));
    // Even 900000 does not switch a monthly filer. March is stored as 03, and the next proposal is
    // 04M.
    EXPECT_FALSE(carga.CargarFechas(QStringLiteral("M"), 3));
    carga.Aceptar();
    EXPECT_EQ(e.datos.tModelo349.fieldByName(QStringLiteral("PERIODO_349")).asString(), QStringLiteral("03"));
    EXPECT_EQ(carga.NuevaDeclaracion(2016), QStringLiteral("04M"));
}

TEST(CargaModelo349, UnderTheSiiTheSettlementPeriodSelects)
{
    OpcionesEmpresa opciones;
    // With sii set, invoices are chosen by their settlement period rather than by their date.
    opciones.sii = 1;
    // Dated in the first quarter but settled in the second (period 2).
    std::vector<Factura> facturas = {{1, "R", d(2016, 2, 15), "IT33333333333", 700, 0, "B"},
                                     {2, "R", d(2016, 5, 15), "IT33333333333", 300, 0, "B"}};
    EmpresaModelo349 e(facturas, opciones);
    // Every invoice is settled in period 2, so February's 700 and May's 300 both fall in quarter
    // 2, giving 1000.
    e.ejecutar(QStringLiteral("UPDATE LIBROIVA SET PERIODOLIQUIDACION_LIVA = 2"));
    const int id = cargar(e, QStringLiteral("T"), 2);
    EXPECT_DOUBLE_EQ(campo(e, "IMPORTE_OPER_INTRA_349"), 1000);
    EXPECT_EQ(e.enlazadas(id), (QList<int>{1, 2}));
}

TEST(CargaModelo349, ANewReturnTakesTheCompanysDeclarantAndThePhonesDigits)
{
    EmpresaModelo349 e(std::vector<Factura>{});
    CargaModelo349 carga(e.datos);
    e.datos.AbrirDsModulo349Query();
    // With an empty book, the first return of 2016 is proposed as 1T and filled from the company's
    // data. It is created by user 7, in state B with support T, with no modifying user or stamp
    // yet.
    EXPECT_EQ(carga.NuevaDeclaracion(2016), QStringLiteral("1T"));
    const ds::DataSet &t = e.datos.tModelo349;
    const auto texto = [&t](const char *n) { return t.fieldByName(QString::fromLatin1(n)).asString(); };
    EXPECT_EQ(texto("TELEFONO_CONTACTO_349"), QStringLiteral("609123456"));
    EXPECT_EQ(texto("NIF_349"), QStringLiteral("B22222222"));
    EXPECT_EQ(texto("NIF_REPRESENTANTE_349"), QStringLiteral("12345678Z"));
    EXPECT_EQ(texto("PERSONA_CONTACTO_349"), QStringLiteral("PEREZ LOPEZ JUAN"));
    EXPECT_EQ(texto("ESTADO_349"), QStringLiteral("B"));
    EXPECT_EQ(texto("TIPO_SOPORTE_349"), QStringLiteral("T"));
    EXPECT_EQ(t.fieldByName(QStringLiteral("USUARIOALTA_349")).asInteger(), 7);
    EXPECT_TRUE(t.fieldByName(QStringLiteral("USUARIOMODIFICACION_349")).isNull());
    EXPECT_TRUE(t.fieldByName(QStringLiteral("SELLO_ELECTRONICO_349")).isNull());
}
}
