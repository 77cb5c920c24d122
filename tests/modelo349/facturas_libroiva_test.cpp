// The invoices of a return: the list's statements, and on a hand-made
// company the included and excluded lists of both sides, their sums,
// sorting, and an invoice taken out of the return.
#include "empresa_modelo349.h"
#include "otro_programa_349.h"
#include "support/Invariantes349.h"

#include "app/ConsultaFacturasLibroIva.h"
#include "components/qvBoton.h"
#include "components/qvDBGrid.h"
#include "modelo349/ConfirmarModelo349.h"
#include "modelo349/FacturasLibroIva.h"
#include "modelo349/Modelo349.h"
#include "modelo349/PieRejilla.h"
#include "platform/system/IniFile.h"
#include "platform/system/Places.h"
#include "platform/ui/EventGuard.h"

#include <QDir>
#include <QHeaderView>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using empresa349::EmpresaModelo349;
using empresa349::Factura;

TEST(ConsultaFacturasLibroIva, ConditionsOfEachListAreParametersAndTheOrderIsReplaced)
{
    const struct {
        bool excluidas;
        QString orden;
        QStringList presentes;
        QStringList ausentes;
    } casos[] = {
        {false, QString(),
         {QStringLiteral("AND (LIBROIVA.ID_MODELO349_LIVA = :ParIdModelo)"),
          QStringLiteral("ORDER BY LIBROIVA.SERIE_LIVA, LIBROIVA.NUMERO_LIVA;")},
         {QStringLiteral("AND (LIBROIVA.ID_MODELO349_LIVA IS NULL)")}},
        {true, QString(),
         {QStringLiteral("AND (LIBROIVA.FECHAFACTURA_LIVA >= :ParFechaDesde) AND "
                         "(LIBROIVA.FECHAFACTURA_LIVA < :ParFechaHasta)"),
          QStringLiteral("AND (LIBROIVA.ID_MODELO349_LIVA IS NULL)")},
         {QStringLiteral("AND (LIBROIVA.ID_MODELO349_LIVA = :ParIdModelo)")}},
        {true, QStringLiteral("LIBROIVA.TOTALFACTURA_LIVA DESC"),
         {QStringLiteral("ORDER BY LIBROIVA.TOTALFACTURA_LIVA DESC;")},
         {QStringLiteral("ORDER BY LIBROIVA.SERIE_LIVA, LIBROIVA.NUMERO_LIVA;")}},
    };
    for (const auto &c : casos) {
        const QStringList lineas = LineasFacturasLibroIva(c.excluidas, c.orden);
        SCOPED_TRACE(lineas.join(QLatin1Char('\n')).toStdString());
        EXPECT_EQ(lineas.value(1), QStringLiteral("FROM LIBROIVA LIBROIVA"));
        EXPECT_TRUE(lineas.contains(QStringLiteral("AND (LIBROIVA.SOPOR_REPER_LIVA = :ParTipoIva)")));
        EXPECT_TRUE(lineas.contains(
            QStringLiteral("WHERE (LIBROIVA.DEDUCIBLESN_LIVA = 1) AND (LIBROIVA.TIPOX_LIVA = 0)")));
        for (const QString &l : c.presentes)
            EXPECT_TRUE(lineas.contains(l)) << l.toStdString();
        for (const QString &l : c.ausentes)
            EXPECT_FALSE(lineas.contains(l)) << l.toStdString();
        // Grouped by every invoice column and both user names, not by the class.
        const QString grupo = lineas.at(lineas.size() - 2);
        EXPECT_TRUE(grupo.startsWith(QStringLiteral("GROUP BY LIBROIVA.IDLIBROIVA_LIVA, LIBROIVA.SOPOR_REPER_LIVA")));
        EXPECT_TRUE(grupo.endsWith(QStringLiteral("UA.USUARIO_USU, UM.USUARIO_USU")));
        EXPECT_FALSE(grupo.contains(QStringLiteral("CLASEIVA")));
    }
}

TEST(ConsultaFacturasLibroIva, OnlyTheListsColumnsHaveASortOrigin)
{
    const QPair<const char *, const char *> casos[] = {
        {"SERIE_LIVA", "LIBROIVA.SERIE_LIVA"},
        {"totalfactura_liva", "LIBROIVA.TOTALFACTURA_LIVA"},
        {"USUARIOALTA", "UA.USUARIO_USU"},
        {"CLASEIVA_BIVA", ""},
        {"SERIE_LIVA; DROP TABLE LIBROIVA", ""},
        {"", ""},
    };
    for (const auto &[campo, origen] : casos)
        EXPECT_EQ(OrigenFacturaLibroIva(QString::fromLatin1(campo)), QString::fromLatin1(origen)) << campo;
}

// Invoices of the first quarter of 2016 on both sides and one received in
// the second quarter.
const std::vector<Factura> libro = {
    {1, "S", QDate(2016, 2, 10), "FR11111111111", 1000, 210, "B"},
    {2, "R", QDate(2016, 2, 1), "IT33333333333", 2000, 0, "B"},
    {3, "R", QDate(2016, 3, 15), "IT33333333333", 700, 0, "S"},
    {4, "R", QDate(2016, 1, 20), "PT444444444", 450, 0, "B"},
    {6, "S", QDate(2016, 4, 10), "DE222222222", 300, 63, "B"},
};

class FacturasLibroIva : public testing::Test {
protected:
    FacturasLibroIva() : empresa(libro), ventana(empresa.datos)
    {
        ventana.resize(1100, 800);
        ventana.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&ventana));
        ventana.qvBotonNuevaLiquidacion->Click();
        empresa.dialogos.clear();
        // Booked after the first quarter's return was made: invoice 8 of the
        // quarter, whose intra-community base is 0 beside an interior base
        // of 80, and invoice 9 of the second quarter.
        empresa.ejecutar(QStringLiteral("INSERT INTO LIBROIVA (IDLIBROIVA_LIVA, SOPOR_REPER_LIVA, "
                                        "FECHAFACTURA_LIVA) VALUES (8, 'R', '2016-03-20')"));
        empresa.ejecutar(QStringLiteral("INSERT INTO LIBROIVA (IDLIBROIVA_LIVA, SOPOR_REPER_LIVA, "
                                        "FECHAFACTURA_LIVA) VALUES (9, 'R', '2016-04-02')"));
        for (const char *base : {"(8, 8, 0, 0, 5)", "(1008, 8, 80, 16.8, 1)", "(9, 9, 50, 0, 5)"})
            empresa.ejecutar(QStringLiteral("INSERT INTO BASESLIBROIVA (IDBASESLIBROIVA_BIVA, ID_LIBROIVA_BIVA, "
                                            "BASEIMPONIBLE_BIVA, IMPORTEIVA_BIVA, CLASEIVA_BIVA) VALUES %1")
                                 .arg(QLatin1String(base)));
        // The invoices' totals, as the VAT book keeps them.
        empresa.ejecutar(QStringLiteral(
            "UPDATE LIBROIVA L SET SUMBASEIMPONIBLE_LIVA = (SELECT SUM(BASEIMPONIBLE_BIVA) FROM BASESLIBROIVA "
            "WHERE ID_LIBROIVA_BIVA = L.IDLIBROIVA_LIVA), SUMIMPORTEIVA_LIVA = (SELECT SUM(IMPORTEIVA_BIVA) FROM "
            "BASESLIBROIVA WHERE ID_LIBROIVA_BIVA = L.IDLIBROIVA_LIVA), SERIE_LIVA = 'A', NUMERO_LIVA = "
            "'F-' || (10 - L.IDLIBROIVA_LIVA)"));
        empresa.ejecutar(QStringLiteral("UPDATE LIBROIVA SET TOTALFACTURA_LIVA = SUMBASEIMPONIBLE_LIVA + "
                                        "SUMIMPORTEIVA_LIVA"));
    }

    // The invoices a list shows, in its order.
    QList<int> lista(TFormFacturasLibroIva &f)
    {
        QList<int> ids;
        TqvIBQuery &q = empresa.datos.qFacturasLibroIva;
        for (int i = 0; i < q.recordCount(); ++i) {
            q.setRecNo(i + 1);
            ids << q.fieldByName(QStringLiteral("IDLIBROIVA_LIVA")).asInteger();
        }
        return ids;
    }

    QList<int> lista(bool excluidas, bool soportado)
    {
        TFormFacturasLibroIva f(empresa.datos);
        f.ExcluidasSN = excluidas;
        soportado ? f.qvBotonSoportadoClick() : f.qvBotonRepercutidoClick();
        return lista(f);
    }

    int idModelo() { return empresa.datos.tModelo349.fieldByName(QStringLiteral("IDMODELO_349")).asInteger(); }

    // The footer's text under the column of a field.
    static int columna(const TFormFacturasLibroIva &f, const char *campo)
    {
        const QStringList columnas = f.qvDBGridConsulta->Selected();
        for (int i = 0; i < columnas.size(); ++i)
            if (columnas[i].section(QLatin1Char('\t'), 0, 0) == QLatin1String(campo))
                return i;
        return -1;
    }
    static QString pie(const TFormFacturasLibroIva &f, const char *campo)
    {
        return f.PieFacturas->texto(columna(f, campo));
    }

    EmpresaModelo349 empresa;
    TFormMantenimientoModelo349 ventana;
};

TEST_F(FacturasLibroIva, IncludedAndExcludedListsOfBothSidesWithTheirSums)
{
    TFormFacturasLibroIva f(empresa.datos);
    f.qvBotonRepercutidoClick();
    // Default order: series then number ("F-6", "F-7", "F-8").
    EXPECT_EQ(lista(f), (QList<int>{4, 3, 2}));
    EXPECT_DOUBLE_EQ(f.BaseImponible, 3150);
    EXPECT_DOUBLE_EQ(f.TotalFactura, 3150);
    EXPECT_EQ(f.LabelTitulo->text(), QStringLiteral("Facturas Incluidas en el Modelo 349  (1T)"));
    // Each sum under its own column.
    EXPECT_EQ(pie(f, "SUMBASEIMPONIBLE_LIVA"), QStringLiteral("3.150,00"));
    EXPECT_EQ(pie(f, "SUMIMPORTEIVA_LIVA"), QStringLiteral("0,00"));
    EXPECT_EQ(pie(f, "TOTALFACTURA_LIVA"), QStringLiteral("3.150,00"));
    EXPECT_EQ(pie(f, "NUMERO_LIVA"), QString());

    f.qvBotonSoportadoClick();
    EXPECT_EQ(lista(f), QList<int>{1});
    EXPECT_DOUBLE_EQ(f.ImporteIva, 210);
    EXPECT_EQ(pie(f, "SUMIMPORTEIVA_LIVA"), QStringLiteral("210,00"));
    EXPECT_EQ(pie(f, "TOTALFACTURA_LIVA"), QStringLiteral("1.210,00"));

    // Its intra-community base is 0, but the invoice's is not; the second
    // quarter's invoices are outside the ranges.
    EXPECT_EQ(lista(true, false), QList<int>{8});
    EXPECT_EQ(lista(true, true), QList<int>{});
}

TEST_F(FacturasLibroIva, EachSideOfTheExcludedListGoesByItsOwnRange)
{
    // Acquisitions of the second quarter, deliveries of the first.
    empresa.ejecutar(QStringLiteral("UPDATE MODELO_349 SET FECHADESDESOPOR_349 = '2016-04-01', "
                                    "FECHAHASTASOPOR_349 = '2016-06-30' WHERE IDMODELO_349 = %1")
                         .arg(idModelo()));
    empresa.datos.tModelo349.reloadCurrentRecord();
    EXPECT_EQ(lista(true, true), QList<int>{6});
    EXPECT_EQ(lista(true, false), QList<int>{8});
}

TEST_F(FacturasLibroIva, AnInvoiceTakenOutMovesToTheExcludedListAndTheTotalsStay)
{
    const int lineas = empresa.datos.tModelo349.fieldByName(QStringLiteral("NUM_TOTAL_OPER_INTRA_349")).asInteger();
    TFormFacturasLibroIva f(empresa.datos);
    f.qvBotonRepercutidoClick();
    ASSERT_TRUE(empresa.datos.qFacturasLibroIva.locate(QStringLiteral("IDLIBROIVA_LIVA"), 3));

    // Declined: nothing changes.
    empresa.dialogos.queueAnswer(0);
    f.NoIncluirFactura();
    EXPECT_EQ(lista(f), (QList<int>{4, 3, 2}));

    ASSERT_TRUE(empresa.datos.qFacturasLibroIva.locate(QStringLiteral("IDLIBROIVA_LIVA"), 3));
    f.NoIncluirFactura();
    EXPECT_EQ(empresa.dialogos.kinds().last(), QStringLiteral("AvisoNew"));
    EXPECT_EQ(lista(f), (QList<int>{4, 2}));
    EXPECT_DOUBLE_EQ(f.BaseImponible, 2450);
    EXPECT_EQ(lista(true, false), (QList<int>{8, 3}));
    // Only its link changed.
    EXPECT_EQ(empresa.enlazadas(idModelo()), (QList<int>{1, 2, 4}));
    EXPECT_EQ(empresa.datos.tModelo349.fieldByName(QStringLiteral("NUM_TOTAL_OPER_INTRA_349")).asInteger(), lineas);
    EXPECT_EQ(empresa.filas(QStringLiteral("SELECT COUNT(*) FROM OPE_INTRACOMUNITARIAS_MOD_349 WHERE "
                                           "ID_MODELO_349 = %1")
                                .arg(idModelo()))
                  .value(0)
                  .value(0)
                  .toInt(),
              lineas);
}

TEST_F(FacturasLibroIva, AConfirmedReturnKeepsItsInvoices)
{
    TFormConfirmarModelo349::GuardarEstado(empresa.datos, QStringLiteral("C"));
    TFormFacturasLibroIva f(empresa.datos);
    f.qvBotonRepercutidoClick();
    ASSERT_TRUE(empresa.datos.qFacturasLibroIva.locate(QStringLiteral("IDLIBROIVA_LIVA"), 3));
    ui::guardEvent([&] { f.NoIncluirFactura(); });
    EXPECT_EQ(empresa.dialogos.kinds().size(), 2); // the question, then the refusal
    EXPECT_EQ(empresa.enlazadas(idModelo()), (QList<int>{1, 2, 3, 4}));
    EXPECT_EQ(lista(f), (QList<int>{4, 3, 2}));
}

// The invoices window of one program while another user works on the
// returns: whatever they did, the returns stay whole.
class FacturasLibroIvaDosUsuarios : public FacturasLibroIva {
protected:
    void SetUp() override { invariantes.Inicio(consulta()); }
    void TearDown() override { invariantes.Comprobar(consulta()); }

    // Every select of one check on one connection of its own.
    Invariantes349::Filas consulta() const { return empresa.db.reader(); }

    Invariantes349 invariantes;
};

// The list was read before another user stored one of its invoices as held
// by another return, confirmed since: taking it out of this one is refused
// in the program's words, no link changes, and the refusal holds nothing of
// this return for the other users.
TEST_F(FacturasLibroIvaDosUsuarios, AnInvoiceMovedToAnotherReturnAfterTheListWasReadIsNotTakenOut)
{
    TFormFacturasLibroIva f(empresa.datos);
    f.qvBotonRepercutidoClick();
    ASSERT_TRUE(empresa.datos.qFacturasLibroIva.locate(QStringLiteral("IDLIBROIVA_LIVA"), 3));
    const int propia = idModelo();

    // The other user's confirmed fourth quarter, with a line of the
    // invoice's operator, now holds it.
    empresa.ejecutar(QStringLiteral("INSERT INTO MODELO_349 (IDMODELO_349, EJERCICIO_349, ESTADO_349, NIF_349, "
                                    "PERIODO_349, FECHAPRESENTACION_349, FECHAALTA_349, USUARIOALTA_349) VALUES "
                                    "(950, 2016, 'C', 'B22222222', '4T', '2017-01-20', '2017-01-20', 8)"));
    empresa.ejecutar(QStringLiteral(
        "INSERT INTO OPE_INTRACOMUNITARIAS_MOD_349 (IDOPE_INTRACOMUNITARIAS_MOD_349, ID_MODELO_349, EJERCICIO_349, "
        "NIF_OPE_INTRACOMUNITARTIO_349, NOMBRE_RAZONSOC_OPE_INTRA_349, CLAVE_OPERACION_349, BASE_IMPONIBLE_349, "
        "CODIGO_PAIS_349, FECHAALTA_349, USUARIOALTA_349) SELECT 950, 950, 2016, NUM_IDENT_PAIS_RESI_LIVA, "
        "NOMBRE_LIVA, 'E', SUMBASEIMPONIBLE_LIVA, CODIGOPAIS_LIVA, '2017-01-20', 8 FROM LIBROIVA "
        "WHERE IDLIBROIVA_LIVA = 3"));
    empresa.ejecutar(QStringLiteral("UPDATE MODELO_349 SET NUM_TOTAL_OPER_INTRA_349 = 1, IMPORTE_OPER_INTRA_349 = "
                                    "(SELECT SUMBASEIMPONIBLE_LIVA FROM LIBROIVA WHERE IDLIBROIVA_LIVA = 3) "
                                    "WHERE IDMODELO_349 = 950"));
    empresa.ejecutar(QStringLiteral("UPDATE LIBROIVA SET ID_MODELO349_LIVA = 950 WHERE IDLIBROIVA_LIVA = 3"));
    invariantes.Inicio(consulta());

    empresa.dialogos.clear();
    ui::guardEvent([&] { f.NoIncluirFactura(); });
    ASSERT_EQ(empresa.dialogos.shown().size(), 2u); // the question, then the refusal
    const QString aviso = empresa.dialogos.shown().back().text;
    const QString numero =
        empresa.filas(QStringLiteral("SELECT NUMERO_LIVA FROM LIBROIVA WHERE IDLIBROIVA_LIVA = 3")).value(0).value(0).toString();
    EXPECT_TRUE(aviso.contains(QStringLiteral("La factura A %1 ya no está incluida en esta declaración").arg(numero)))
        << aviso.toStdString();
    EXPECT_EQ(empresa.enlazadas(950), QList<int>{3});
    EXPECT_EQ(empresa.enlazadas(propia), (QList<int>{1, 2, 4}));
    // The list shows what is stored.
    EXPECT_EQ(lista(f), (QList<int>{4, 2}));

    empresa.dialogos.clear();
    empresa349::OtroPrograma otro(empresa);
    EXPECT_TRUE(otro.GuardaLinea(propia, QStringLiteral("CUENTA DEL OTRO")));
}

TEST_F(FacturasLibroIva, SortingKeepsTheSideAndTheCurrentInvoice)
{
    TFormFacturasLibroIva f(empresa.datos);
    f.qvBotonRepercutidoClick();
    ASSERT_TRUE(empresa.datos.qFacturasLibroIva.locate(QStringLiteral("IDLIBROIVA_LIVA"), 3));
    f.NombreCampo = QStringLiteral("SUMBASEIMPONIBLE_LIVA");
    f.OrdenarFacturas(false);
    EXPECT_EQ(empresa.datos.qFacturasLibroIva.fieldByName(QStringLiteral("IDLIBROIVA_LIVA")).asInteger(), 3);
    EXPECT_EQ(lista(f), (QList<int>{2, 3, 4}));
    f.OrdenarFacturas(true);
    EXPECT_EQ(lista(f), (QList<int>{4, 3, 2}));
    EXPECT_DOUBLE_EQ(f.BaseImponible, 3150);

    // A column the list cannot sort by is refused and the list stays.
    f.NombreCampo = QStringLiteral("CLASEIVA_BIVA");
    f.OrdenarFacturas(false);
    EXPECT_EQ(empresa.dialogos.kinds().last(), QStringLiteral("Aviso"));
    EXPECT_EQ(lista(f), (QList<int>{4, 3, 2}));

    // An empty list sorts into an empty list of the same side.
    f.qvBotonSoportadoClick();
    f.ExcluidasSN = true;
    f.CargarValores();
    f.NombreCampo = QStringLiteral("NUMERO_LIVA");
    f.OrdenarFacturas(true);
    EXPECT_EQ(lista(f), QList<int>{});
    EXPECT_EQ(empresa.datos.qFacturasLibroIva.paramByName(QStringLiteral("ParTipoIva")).asString(), QStringLiteral("S"));
}

TEST_F(FacturasLibroIva, TheReturnWindowOpensEachListModally)
{
    for (const auto &[boton, titulo] :
         {std::pair{ventana.qvBotonVerIncluidos, QStringLiteral("Facturas Incluidas en el Modelo 349  (1T)")},
          std::pair{ventana.qvBotonVerExcluidos, QStringLiteral("Facturas Excluidas en el Modelo 349  (1T)")}}) {
        QString visto;
        empresa.dialogos.queueAction([&visto](const ui::DialogRequest &r) {
            auto *f = qobject_cast<TFormFacturasLibroIva *>(r.dialog);
            f->show();
            visto = f->LabelTitulo->text();
            return 1;
        });
        boton->Click();
        EXPECT_EQ(visto, titulo);
    }
    EXPECT_EQ(empresa.dialogos.kinds(),
              (QStringList{QStringLiteral("TFormFacturasLibroIva"), QStringLiteral("TFormFacturasLibroIva")}));
}

// The title menu's item, clicked where the menu shows it.
void elegirOrden(TFormFacturasLibroIva &f, const char *accion)
{
    QMenu *menu = f.MenuOrdenar;
    ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000));
    QAction *a = menu->findChild<QAction *>(QLatin1String(accion));
    ASSERT_NE(a, nullptr);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
}

// The invoices window as it opens the first time in a run: its list not
// yet read, and a column layout stored by an earlier run narrower than the
// values the window shows.
void primeraApertura(TFormFacturasLibroIva &f, TqvIBQuery &lista)
{
    lista.close();
    IniFile ini(places::programFolder() + QStringLiteral("Rejillas.ini"));
    const QString seccion = f.qvDBGridConsulta->SeccionRejillas();
    for (const QString &columna : f.qvDBGridConsulta->Selected()) {
        QStringList partes = columna.split(QLatin1Char('\t'));
        ini.writeString(seccion, partes.takeFirst(), QStringLiteral("3;;") + partes.value(1) + QStringLiteral(";;F"));
    }
    ini.save();
    f.setWindowFlag(Qt::Window);
    f.show();
}

TEST_F(FacturasLibroIva, TheMouseSortsByTheTitleItPressedEvenTheFirstTime)
{
    TFormFacturasLibroIva f(empresa.datos, &ventana);
    primeraApertura(f, empresa.datos.qFacturasLibroIva);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QApplication::setActiveWindow(&f);
    QTest::qWait(50);
    // Each title pressed in its middle, the window's first press included.
    for (const char *campo : {"SUMBASEIMPONIBLE_LIVA", "NUMERO_LIVA", "SUMBASEIMPONIBLE_LIVA"}) {
        QHeaderView *cabecera = f.qvDBGridConsulta->horizontalHeader();
        const int c = columna(f, campo);
        const QPoint medio(cabecera->sectionViewportPosition(c) + cabecera->sectionSize(c) / 2, cabecera->height() / 2);
        QTest::mousePress(cabecera->viewport(), Qt::LeftButton, {}, medio);
        QTest::qWait(20);
        QTest::mouseRelease(cabecera->viewport(), Qt::LeftButton, {}, medio);
        elegirOrden(f, "OrdenarFacturasDescendentemente");
        EXPECT_EQ(f.NombreCampo, QLatin1String(campo));
        EXPECT_EQ(TFormFacturasLibroIva::StringColumnasDefecto, OrigenFacturaLibroIva(QLatin1String(campo)));
    }
    EXPECT_EQ(lista(f), (QList<int>{2, 3, 4}));
}

TEST_F(FacturasLibroIva, TheCornerButtonIsShownAndOpensTheSortChooserTheFirstTime)
{
    TFormFacturasLibroIva f(empresa.datos, &ventana);
    primeraApertura(f, empresa.datos.qFacturasLibroIva);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QToolButton *boton = f.qvDBGridFacturasIButton;
    ASSERT_TRUE(boton->isVisible());
    // It fills the corner between the titles and the row numbers.
    EXPECT_EQ(boton->width(), f.qvDBGridConsulta->verticalHeader()->width());
    EXPECT_EQ(boton->height(), f.qvDBGridConsulta->horizontalHeader()->height());
    EXPECT_GE(boton->width(), 16);
    // Nothing of the grid lies over it where the user clicks.
    const QPoint centro = boton->rect().center();
    EXPECT_EQ(f.childAt(boton->mapTo(&f, centro)), boton);
    empresa.dialogos.queueAnswer(0);
    QTest::mouseClick(boton, Qt::LeftButton, {}, centro);
    EXPECT_EQ(empresa.dialogos.kinds().value(0), QStringLiteral("TFormSeleccionColumnas"));
}

// The window as a person sees it (build/capturas, never compared).
TEST_F(FacturasLibroIva, Capturas)
{
    const QString carpeta = QStringLiteral(NUBRA_BINARY_DIR "/capturas/");
    QDir().mkpath(carpeta);
    empresa.ejecutar(QStringLiteral("UPDATE LIBROIVA SET NUMERO_LIVA = 'F-6/2016/INTRACOM/000123' "
                                    "WHERE IDLIBROIVA_LIVA = 4"));
    TFormFacturasLibroIva f(empresa.datos, &ventana);
    f.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&f));
    QTest::qWait(50);
    EXPECT_TRUE(f.grab().save(carpeta + QStringLiteral("modelo349_facturas_incluidas.png")));
    // The sums stand under their columns, and no column cuts its title or a
    // value (the numbers of the invoices).
    const QHeaderView *cabecera = f.qvDBGridConsulta->horizontalHeader();
    for (const char *campo : {"SUMBASEIMPONIBLE_LIVA", "SUMIMPORTEIVA_LIVA", "TOTALFACTURA_LIVA"}) {
        const int c = columna(f, campo);
        const auto *celda = f.PieFacturas->findChild<QLabel *>(QStringLiteral("PieColumna%1").arg(c));
        ASSERT_NE(celda, nullptr) << campo;
        const int x = cabecera->mapTo(&f, QPoint(cabecera->sectionViewportPosition(c), 0)).x();
        EXPECT_EQ(celda->mapTo(&f, QPoint(0, 0)).x(), x) << campo;
        EXPECT_EQ(celda->width(), cabecera->sectionSize(c)) << campo;
    }
    for (int c = 0; c < cabecera->count(); ++c) {
        EXPECT_GE(cabecera->sectionSize(c), cabecera->sectionSizeHint(c)) << c;
        EXPECT_GE(cabecera->sectionSize(c), static_cast<const QAbstractItemView *>(f.qvDBGridConsulta)->sizeHintForColumn(c)) << c;
    }
    f.ExcluidasSN = true;
    f.qvBotonSoportado->click();
    f.qvBotonRepercutido->click();
    QTest::qWait(50);
    EXPECT_TRUE(f.grab().save(carpeta + QStringLiteral("modelo349_facturas_excluidas.png")));
}

} // namespace
