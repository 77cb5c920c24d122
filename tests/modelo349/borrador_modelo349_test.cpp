// The draft print of a return: its page count, the selection record, the
// print dialog offering the program's own type-349 template, and the pages
// prepared with it, read back from a PDF.
#include "empresa_modelo349.h"

#include "app/PlantillasPrograma.h"
#include "components/qvBoton.h"
#include "components/qvDBEdit.h"
#include "components/qvRadioGroup.h"
#include "modelo349/BorradorModelo349.h"
#include "modelo349/ExportacionModelo349.h"
#include "modelo349/Modelo349.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportPainter.h"
#include "printing/ImprimirFormulario.h"
#include "printing/ModuloDatosInformes.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using empresa349::EmpresaModelo349;

// The cases fix the page count as one summary page plus a page for each started group of thirteen
// operators and another for each started group of thirteen rectifications: {14, 1} gives 1 + 2 + 1
// = 4, {27, 0} gives 1 + 3 = 4, and {0, 13} gives 1 + 0 + 1 = 2.
TEST(PaginasBorrador349, TheSummaryPageAndThirteenLinesToAPageOfEachKind)
{
    const struct {
        int operadores, rectificaciones, paginas;
    } casos[] = {{0, 0, 1}, {1, 0, 2}, {13, 0, 2}, {14, 1, 4}, {26, 0, 3}, {27, 0, 4}, {0, 13, 2}, {13, 14, 4}};
    for (const auto &c : casos)
        EXPECT_EQ(PaginasBorrador349(c.operadores, c.rectificaciones), c.paginas)
            << c.operadores << " / " << c.rectificaciones;
}

// Each test gets a company with no invoices, a fresh new return and no dialogs left over from
// setting it up, so every dialog a test checks was raised by the test itself.
class BorradorModelo349 : public testing::Test {
protected:
    // The members are built in their declared order, so empresa exists before informes and ventana
    // are given its datos.
    BorradorModelo349() : empresa(std::vector<empresa349::Factura>{}), informes(empresa.datos), ventana(empresa.datos)
    {
        // The global DatosInformes points at this fixture's informes only while the fixture lives;
        // the destructor sets it back to null so nothing reaches it once it is destroyed.
        DatosInformes = &informes;
        // The preview is replaced by a capture, so a print leaves its prepared pages in impreso
        // and no preview window opens.
        informes.GeneradorFormularios.ShowPreview = [this](const report::PreparedReport &r, QWidget *) { impreso = r; };
        ventana.resize(1100, 800);
        ventana.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&ventana));
        // Pressing the new-return button gives tModelo349 a current record, which idModelo and the
        // line inserts below depend on.
        ventana.qvBotonNuevaLiquidacion->Click();
        empresa.dialogos.clear();
    }
    ~BorradorModelo349() override { DatosInformes = nullptr; }

    // The id of the return the window is on, read from the current record of tModelo349.
    int idModelo() { return empresa.datos.tModelo349.fieldByName(QStringLiteral("IDMODELO_349")).asInteger(); }

    // Lines of the current return, written as the loading would.
    void lineas(int operadores, int rectificaciones)
    {
        // Operator i gets id 1000 + i, a padded NIF and name such as "FR014" and "OPERADOR 014",
        // and a base of i × 100.5 with two decimals. For example, i = 14 gives 1407.00.
        QString script;
        for (int i = 1; i <= operadores; ++i)
            script += QStringLiteral("INSERT INTO OPE_INTRACOMUNITARIAS_MOD_349 (IDOPE_INTRACOMUNITARIAS_MOD_349, "
                                     "ID_MODELO_349, EJERCICIO_349, CODIGO_PAIS_349, NIF_OPE_INTRACOMUNITARTIO_349, "
                                     "NOMBRE_RAZONSOC_OPE_INTRA_349, CLAVE_OPERACION_349, BASE_IMPONIBLE_349, "
                                     "FECHAALTA_349, USUARIOALTA_349) VALUES (%1, %2, 2016, 'FR', 'FR%3', "
                                     "'OPERADOR %3', 'E', %4, '2016-04-01', 1);\n")
                          .arg(1000 + i)
                          .arg(idModelo())
                          .arg(i, 3, 10, QLatin1Char('0'))
                          .arg(i * 100.5, 0, 'f', 2);
        // Rectification i gets id 2000 + i, against the fourth quarter of 2015, with 50 as the
        // rectified base and 80 as the previous one.
        for (int i = 1; i <= rectificaciones; ++i)
            script += QStringLiteral("INSERT INTO RECTIFICA_PERI_ANTE_MOD_349 (IDRECTIFICA_PERI_ANTE_MOD_349, "
                                     "ID_MODELO_349, EJERCICIO_349, CODIGO_PAIS_349, NIF_OPE_INTRACOMUNITARTIO_349, "
                                     "NOMBRE_RAZONSOC_OPE_INTRA_349, CLAVE_OPERACION_349, RECT_EJERCICIO_349, "
                                     "RECT_PERIODO_349, RECT_BASEIMPONIBLE_RECTIFIC_349, "
                                     "RECT_BASEIMPONIBLE_ANTERIOR_349, FECHAALTA_349, USUARIOALTA_349) VALUES "
                                     "(%1, %2, 2016, 'DE', 'DE%3', 'RECTIFICADO %3', 'A', 2015, '4T', 50, 80, "
                                     "'2016-04-01', 1);\n")
                          .arg(2000 + i)
                          .arg(idModelo())
                          .arg(i, 3, 10, QLatin1Char('0'));
        // With no lines the script is empty and nothing runs, but the lines are reopened either
        // way, so rows deleted just before are no longer read.
        if (!script.isEmpty()) {
            empresa.db.run(script, TempDatabase::adminName());
            // Made by hand: the test starts from it.
            empresa.invariantes.Inicio(empresa.consulta());
        }
        empresa.datos.AbrirLineasModelo349();
    }

    // "  Borrador 349" (or Pulsar): the print dialog answered on the screen
    // output with the template it offers first; its offered names come back.
    QStringList imprimir(const std::function<void()> &Pulsar = {})
    {
        // A dialog that never prints leaves impreso empty, which the tests check.
        impreso.reset();
        QStringList ofrecidas;
        // The timer is queued before request.run(), so it fires only once events are processed
        // while the print dialog is up. If no print dialog is then the active modal widget, it
        // does nothing.
        empresa.dialogos.queueAction([&ofrecidas, captura = m_captura, this](const ui::DialogRequest &request) {
            QTimer::singleShot(0, [&ofrecidas, captura, this] {
                auto *d = qobject_cast<TFormImprimirFormulario *>(QApplication::activeModalWidget());
                if (!d)
                    return;
                // The attachment name is kept before accepting, for the test on how that name is
                // made.
                adjunto = d->NombreArchivo;
                if (!captura.isEmpty())
                    d->grab().save(captura);
                // Every template the combo offers is collected in its shown order.
                for (int i = 0; i < d->qvDBLookupComboFormulario->count(); ++i)
                    ofrecidas << d->qvDBLookupComboFormulario->itemText(i);
                d->RadioGroupSalida->setItemIndex(0);
                d->Aceptar();
            });
            return request.run();
        });
        // Pulsar lets a test press the button its own way, such as a real mouse click, instead of
        // calling Click().
        if (Pulsar)
            Pulsar();
        else
            ventana.qvBotonBorrador->Click();
        return ofrecidas;
    }

    // Declared before informes and ventana, because both are built from its datos.
    EmpresaModelo349 empresa;
    TDatosInformes informes;
    TFormMantenimientoModelo349 ventana;
    // Empty until the captured preview fills it.
    std::optional<report::PreparedReport> impreso;
    // The attachment's name the print dialog was given.
    QString adjunto;
    // Where the print dialog is pictured, when set.
    QString m_captura;
};

// Each case must print the same number of pages that PaginasBorrador349 gives for it. The same
// total must appear in the single selection record and in the last page's footer, for example
// "Hojas: 4 Página 4 de 4" for {14, 1}.
TEST_F(BorradorModelo349, ThePagesOfTheDraftFollowTheLinesOfTheReturn)
{
    const struct {
        int operadores, rectificaciones, paginas;
    } casos[] = {{0, 0, 1}, {13, 0, 2}, {14, 1, 4}, {26, 0, 3}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.operadores);
        // All lines of every return are deleted first, so a case's lines never add to those of the
        // case before it.
        empresa.ejecutar(QStringLiteral("DELETE FROM OPE_INTRACOMUNITARIAS_MOD_349"));
        empresa.ejecutar(QStringLiteral("DELETE FROM RECTIFICA_PERI_ANTE_MOD_349"));
        lineas(c.operadores, c.rectificaciones);
        // Exactly one template of type 349 is offered, and it is the program's own.
        EXPECT_EQ(imprimir(), QStringList{QStringLiteral("Borrador Modelo 349")});
        ASSERT_TRUE(impreso.has_value());
        EXPECT_EQ(impreso->pages.size(), c.paginas);
        // The same total in the selection record, which stays one record.
        ASSERT_EQ(informes.RxDatosSeleccion.recordCount(), 1);
        EXPECT_EQ(informes.RxDatosSeleccion.fieldByName(QStringLiteral("TotalPaginas")).asInteger(), c.paginas);
        EXPECT_TRUE(impreso->pages.last().text().contains(
            QStringLiteral("Hojas: %1 Página %1 de %1").arg(c.paginas)))
            << qPrintable(impreso->pages.last().text());
    }
}

// Fourteen operators and one rectification give four pages. The draft is exported to PDF and its
// text is read back with pdftotext, waiting up to 30 seconds for it.
TEST_F(BorradorModelo349, TheDraftAsAPdfHoldsTheDeclarantAndEveryLine)
{
    lineas(14, 1);
    QDir().mkpath(QStringLiteral(NUBRA_BINARY_DIR "/capturas/"));
    // Setting m_captura makes the print dialog save a picture of itself before it is answered.
    m_captura = QStringLiteral(NUBRA_BINARY_DIR "/capturas/modelo349_imprimir_borrador.png");
    imprimir();
    ASSERT_TRUE(impreso.has_value());
    const QString carpeta = QStringLiteral(NUBRA_BINARY_DIR "/capturas/");
    QDir().mkpath(carpeta);
    const QString pdf = carpeta + QStringLiteral("Borrador349.pdf");
    report::exportReport(*impreso, pdf, report::ExportFilter::Pdf);
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const QString texto = QString::fromUtf8(pdftotext.readAllStandardOutput());
    EXPECT_TRUE(texto.contains(QStringLiteral("B22222222"))) << qPrintable(texto);
    EXPECT_TRUE(texto.contains(QStringLiteral("EMPRESA DE PRUEBAS SL")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Relación de operadores intracomunitarios")));
    for (int i = 1; i <= 14; ++i)
        EXPECT_TRUE(texto.contains(QStringLiteral("OPERADOR %1").arg(i, 3, 10, QLatin1Char('0')))) << i;
    // 14 × 100.5 = 1407.00, printed with a dot for thousands and a comma for decimals.
    EXPECT_TRUE(texto.contains(QStringLiteral("1.407,00"))); // operator 14's base
    EXPECT_TRUE(texto.contains(QStringLiteral("RECTIFICADO 001")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Página 4 de 4")));
    // Thirteen operators on the first page of lines, the fourteenth on the next.
    EXPECT_TRUE(impreso->pages[1].text().contains(QStringLiteral("OPERADOR 013")));
    // Page 0 is the summary, page 1 holds operators 1 to 13, page 2 holds the fourteenth and page
    // 3 holds the rectifications.
    EXPECT_FALSE(impreso->pages[1].text().contains(QStringLiteral("OPERADOR 014")));
    EXPECT_TRUE(impreso->pages[2].text().contains(QStringLiteral("Relación de operadores intracomunitarios")));
    EXPECT_TRUE(impreso->pages[2].text().contains(QStringLiteral("OPERADOR 014")));
    EXPECT_TRUE(impreso->pages[3].text().contains(QStringLiteral("Rectificaciones de períodos anteriores")));
}

// The draft prints the return as stored: a name typed on the sheet is
// stored first, a line another user deleted since the window read the
// return is not printed, and a return another user deleted prints nothing.
TEST_F(BorradorModelo349, TheDraftPrintsTheReturnAsStored)
{
    lineas(2, 0);
    empresa.ejecutar(QStringLiteral("DELETE FROM OPE_INTRACOMUNITARIAS_MOD_349 WHERE IDOPE_INTRACOMUNITARIAS_MOD_349 = 1002"));
    // The window must be active for the typed keys to reach the name box.
    ventana.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    auto *nombre = ventana.findChild<TqvDBEdit *>(QStringLiteral("qvDBEditNombre"));
    nombre->setFocus();
    QTest::keyClick(nombre, Qt::Key_End);
    QTest::keyClicks(nombre, QStringLiteral(" BOR"));
    // A real mouse click on the button, as a user makes it, instead of Click(). The name typed
    // just before must still be stored and printed.
    const auto pulsar = [this] {
        QTest::mouseClick(ventana.qvBotonBorrador, Qt::LeftButton, {}, ventana.qvBotonBorrador->rect().center());
    };
    imprimir(pulsar);
    ASSERT_TRUE(impreso.has_value());
    QString texto;
    for (const auto &pagina : impreso->pages)
        texto += pagina.text();
    EXPECT_TRUE(texto.contains(QStringLiteral("EMPRESA DE PRUEBAS SL BOR"))) << qPrintable(texto);
    EXPECT_TRUE(texto.contains(QStringLiteral("OPERADOR 001")));
    EXPECT_FALSE(texto.contains(QStringLiteral("OPERADOR 002")));
    // The typed name is in the database, not only in the box.
    EXPECT_EQ(empresa.filas(QStringLiteral("SELECT NOMBRE_RAZONSOCIAL_349 FROM MODELO_349 WHERE IDMODELO_349 = %1")
                                .arg(idModelo()))
                  .value(0)
                  .value(0)
                  .toString(),
              QStringLiteral("EMPRESA DE PRUEBAS SL BOR"));

    // With the return and all its lines deleted, a second press must show only the one notice and
    // print nothing.
    const int id = idModelo();
    for (const char *tabla : {"OPE_INTRACOMUNITARIAS_MOD_349", "RECTIFICA_PERI_ANTE_MOD_349"})
        empresa.ejecutar(QStringLiteral("DELETE FROM %1 WHERE ID_MODELO_349 = %2").arg(QLatin1String(tabla)).arg(id));
    empresa.ejecutar(QStringLiteral("DELETE FROM MODELO_349 WHERE IDMODELO_349 = %1").arg(id));
    empresa.dialogos.clear();
    impreso.reset();
    pulsar();
    EXPECT_EQ(empresa.dialogos.kinds(), QStringList{QStringLiteral("Aviso")});
    EXPECT_EQ(empresa.dialogos.shown().front().text, TextoDeclaracionBorradaSinGenerar349());
    EXPECT_FALSE(impreso.has_value());
}

// Full pages of both kinds of line with the longest values the return
// holds: no text of the draft runs into another, none is cut.
TEST_F(BorradorModelo349, WithTheLongestValuesNoTextOverprintsAnotherOrIsCut)
{
    // The widest letter and the longest amount, repeated to the lengths the checks below expect
    // the return to hold.
    const QString nombre = QString(50, QLatin1Char('W'));
    const QString idUe = QString(17, QLatin1Char('W'));
    const QString importe = QStringLiteral("-99999999999.99");
    empresa.ejecutar(QStringLiteral("UPDATE MODELO_349 SET NOMBRE_RAZONSOCIAL_349 = '%1', PERSONA_CONTACTO_349 = '%1', "
                                    "TELEFONO_CONTACTO_349 = '999999999999999', NIF_REPRESENTANTE_349 = '%2', "
                                    "DECL_ANT_NUMIDENTIFICATIVO_349 = '9999999999999', "
                                    "NUM_TOTAL_OPER_INTRA_349 = 999999999, NUM_TOTAL_OPER_INTRA_RECT_349 = 999999999, "
                                    "IMPORTE_OPER_INTRA_349 = 9999999999999.99, IMPORTE_RECTIFICACIONES_349 = %3 "
                                    "WHERE IDMODELO_349 = %4")
                         .arg(nombre, QString(20, QLatin1Char('W')), importe)
                         .arg(idModelo()));
    QString script;
    // One full page of each kind of line, which with the summary makes the three pages asserted
    // below.
    for (int i = 1; i <= LineasPaginaBorrador349; ++i) {
        script += QStringLiteral("INSERT INTO OPE_INTRACOMUNITARIAS_MOD_349 (IDOPE_INTRACOMUNITARIAS_MOD_349, "
                                 "ID_MODELO_349, EJERCICIO_349, CODIGO_PAIS_349, NIF_OPE_INTRACOMUNITARTIO_349, "
                                 "NOMBRE_RAZONSOC_OPE_INTRA_349, CLAVE_OPERACION_349, BASE_IMPONIBLE_349, FECHAALTA_349, "
                                 "USUARIOALTA_349) VALUES (%1, %2, 2016, 'WW', '%3', '%4', 'W', %5, '2016-04-01', 1);\n")
                      .arg(3000 + i)
                      .arg(idModelo())
                      .arg(idUe, nombre, importe);
        script += QStringLiteral("INSERT INTO RECTIFICA_PERI_ANTE_MOD_349 (IDRECTIFICA_PERI_ANTE_MOD_349, ID_MODELO_349, "
                                 "EJERCICIO_349, CODIGO_PAIS_349, NIF_OPE_INTRACOMUNITARTIO_349, "
                                 "NOMBRE_RAZONSOC_OPE_INTRA_349, CLAVE_OPERACION_349, RECT_EJERCICIO_349, "
                                 "RECT_PERIODO_349, RECT_BASEIMPONIBLE_RECTIFIC_349, RECT_BASEIMPONIBLE_ANTERIOR_349, "
                                 "FECHAALTA_349, USUARIOALTA_349) VALUES (%1, %2, 2016, 'WW', '%3', '%4', 'W', '2015', "
                                 "'4T', %5, %5, '2016-04-01', 1);\n")
                      .arg(4000 + i)
                      .arg(idModelo())
                      .arg(idUe, nombre, importe);
    }
    empresa.db.run(script, TempDatabase::adminName());
    // Made by hand: the test starts from it.
    empresa.invariantes.Inicio(empresa.consulta());
    empresa.datos.AbrirLineasModelo349();
    imprimir();
    ASSERT_TRUE(impreso.has_value());
    ASSERT_EQ(impreso->pages.size(), 3);
    // The rectifications page shows the negative amount grouped in thousands.
    EXPECT_TRUE(impreso->pages[2].text().contains(QStringLiteral("-99.999.999.999,99")));
    // On each page, every non-empty text is placed as it would be drawn. A text that does not fit
    // counts as cut. A text whose drawn rectangle shares more than 0.01 in both width and height
    // with an earlier one on the same page counts as overprinting it, so rectangles that only
    // touch pass.
    for (int p = 0; p < impreso->pages.size(); ++p) {
        QList<QPair<QString, QRectF>> dibujados;
        for (const report::PreparedItem &item : impreso->pages[p].items) {
            if (item.kind != report::PreparedItem::Kind::Text || item.text.isEmpty())
                continue;
            const report::TextPlacement colocado = report::placeText(item);
            EXPECT_TRUE(colocado.fits) << "page " << p + 1 << ": " << qPrintable(item.text) << " is cut";
            for (const auto &[texto, rect] : dibujados) {
                const QRectF comun = rect.intersected(colocado.drawnRect);
                EXPECT_FALSE(comun.width() > 0.01 && comun.height() > 0.01)
                    << "page " << p + 1 << ": " << qPrintable(texto) << " / " << qPrintable(item.text);
            }
            dibujados.append({item.text, colocado.drawnRect});
        }
    }

    // The rectifications page as a person sees it on paper.
    const QString carpeta = QStringLiteral(NUBRA_BINARY_DIR "/capturas/");
    QDir().mkpath(carpeta);
    // A copy of the report with only the rectifications page, exported for a person to look at.
    report::PreparedReport rectificaciones = *impreso;
    rectificaciones.pages = {impreso->pages[2]};
    report::exportReport(rectificaciones, carpeta + QStringLiteral("Borrador349_rectificaciones.pdf"),
                         report::ExportFilter::Pdf);
}

TEST_F(BorradorModelo349, TheEmailAttachmentIsNamedAfterTheReturn)
{
    // Characters that are not letters or digits are dropped, so "B-22222222" becomes "B22222222".
    // Likewise "../x", "20/16" and "C:\\" become "x", "2016" and "C".
    EXPECT_EQ(NombreAdjuntoBorrador349(QStringLiteral("B-22222222"), QStringLiteral("2016"), QStringLiteral("1T")),
              QStringLiteral("Modelo349_B22222222_2016_1T"));
    // Nothing of a name can reach another folder.
    EXPECT_EQ(NombreAdjuntoBorrador349(QStringLiteral("../x"), QStringLiteral("20/16"), QStringLiteral("C:\\")),
              QStringLiteral("Modelo349_x_2016_C"));
    imprimir();
    const auto campo = [&](const char *nombre) {
        return empresa.datos.tModelo349.fieldByName(QLatin1String(nombre)).asString();
    };
    // The name the dialog was given is built from the current return's NIF, year and period.
    EXPECT_EQ(adjunto, QStringLiteral("Modelo349_%1_%2_%3").arg(campo("NIF_349"), campo("EJERCICIO_349"), campo("PERIODO_349")));
    // A non-empty NIF keeps the comparison above from passing on empty fields.
    EXPECT_FALSE(campo("NIF_349").isEmpty());
}

// With every template deleted, pressing the button shows a single notice that none exist, and the
// preview is never reached.
TEST_F(BorradorModelo349, WithoutATemplateOfTheTypeTheDialogSaysSoAndNothingPrints)
{
    empresa.ejecutar(QStringLiteral("DELETE FROM FORMULARIOS"));
    ventana.qvBotonBorrador->Click();
    EXPECT_EQ(empresa.dialogos.kinds(), QStringList{QStringLiteral("Aviso")});
    EXPECT_TRUE(empresa.dialogos.shown().back().text.contains(QStringLiteral("No existen formularios")));
    EXPECT_FALSE(impreso.has_value());
}

} // namespace

namespace {

// The program's template is marked as edited, and then the program's templates are installed
// again. This must report no errors, leave one template in all, and keep the edited notes and type
// 349.
TEST_F(BorradorModelo349, TheProgramsTemplateLeavesOneOfTheSameNameAsItIs)
{
    empresa.ejecutar(QStringLiteral("UPDATE FORMULARIOS SET OBSERVACIONES = 'editada' WHERE NOMBRE = "
                                    "'Borrador Modelo 349'"));
    const QStringList errores = InstalarPlantillasPrograma(empresa.sesion.BaseDatos, empresa.sesion.IBTransaccion,
                                                           QStringLiteral("261215"), 1, QDateTime::currentDateTime());
    EXPECT_TRUE(errores.isEmpty()) << qPrintable(errores.join(QLatin1Char('\n')));
    const QList<fb::Row> filas = empresa.filas(QStringLiteral("SELECT OBSERVACIONES, TIPOFORMULARIO FROM FORMULARIOS"));
    ASSERT_EQ(filas.size(), 1);
    EXPECT_EQ(filas[0].at(0).toString(), QStringLiteral("editada"));
    EXPECT_EQ(filas[0].at(1).toInt(), 349);
}

} // namespace
