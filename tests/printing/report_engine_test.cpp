// The report engine over the company record and a memory dataset: the pages
// it prepares, the PDF read back, every export type, foreign documents.
#include "report_fixture.h"

#include "app/FormatoNumerico.h"
#include "app/ModuloDatos.h"
#include "app/ModuloSesion.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/ReportDataSets.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportPainter.h"
#include "platform/report/ReportPreparer.h"
#include "platform/report/ReportTemplate.h"
#include "support/LectorXlsx.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace report;

// Opens the demo company and keeps its fiscal name. It registers the company table and 25
// generated lines as the only datasets templates can reach.
class ReportEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        company.open(sesion.BaseDatos);
        datos.setSesion(sesion);
        datos.AbrirEmpresa();
        // Page texts are compared against the real company name rather than a literal.
        nombre = datos.tEmpresas.fieldByName(QStringLiteral("NOMBREFISCAL_EMP")).asString();
        report_fixture::fillLines(lines, 25);
        dataSets.add(QStringLiteral("tEmpresas"), &datos.tEmpresas);
        dataSets.add(QStringLiteral("tLineas"), &lines);
    }

    // Parses the document, then prepares it against the registered datasets. Masked numbers are
    // formatted with the application's FormatearNumero. Both parse and data errors reach callers
    // as ReportError.
    PreparedReport prepare(const QByteArray &document)
    {
        PrepareOptions options;
        options.formatNumber = [](const QString &mask, double value) { return FormatearNumero(mask, value); };
        return prepareReport(ReportTemplate::fromDocument(document), dataSets, options);
    }

    TempDatabase company{fixtures::DemoCompanyOptions{.vatBookEntries = 1, .cashMovements = 0}};
    TDatosSesion sesion;
    TDatos datos;
    ScriptedDialogs dialogs;
    ds::MemoryDataSet lines;
    ReportDataSets dataSets;
    QString nombre;
};

// A record page, then the lines on pages of their own under their titles,
// which repeat on every page the lines continue on.
TEST_F(ReportEngineTest, ASubDetailStartsItsOwnPageAndRepeatsItsTitles)
{
    // One company row gives a page of its own. The 25 lines follow in pages of 10, each headed by
    // the subHeader title.
    const QByteArray document = R"(<report format="nubra7-report">
  <band kind="detail" height="20" dataset="tEmpresas">
    <field x="0" y="0" width="100" height="6" dataset="tEmpresas" field="NOMBREFISCAL_EMP"/>
  </band>
  <band kind="subHeader" height="8" dataset="tLineas">
    <text x="0" y="0" width="100" height="6">Concepto</text>
  </band>
  <band kind="subDetail" height="6" dataset="tLineas" rowsPerPage="10" newPage="true">
    <field x="0" y="0" width="100" height="6" dataset="tLineas" field="CONCEPTO"/>
  </band>
</report>)";
    const PreparedReport r = prepare(document);
    // The company page comes first, then the lines in pages of 10, 10 and 5.
    ASSERT_EQ(r.pages.size(), 4);
    EXPECT_EQ(r.pages[0].text(), nombre);
    EXPECT_TRUE(r.pages[1].text().startsWith(QStringLiteral("Concepto\nConcepto 1\n")));
    EXPECT_TRUE(r.pages[1].text().endsWith(QStringLiteral("\nConcepto 10")));
    EXPECT_TRUE(r.pages[2].text().startsWith(QStringLiteral("Concepto\nConcepto 11\n")));
    EXPECT_EQ(r.pages[3].text().count(QStringLiteral("\n")), 5);
    // The attributes survive a save.
    EXPECT_EQ(ReportTemplate::fromDocument(ReportTemplate::fromDocument(document).toDocument()).bands[2].newPage, true);

    // Without lines there is no page of lines.
    ds::MemoryDataSet vacio;
    report_fixture::fillLines(vacio, 0);
    // Adding the name tLineas again points the template at the empty set.
    dataSets.add(QStringLiteral("tLineas"), &vacio);
    EXPECT_EQ(prepare(document).pages.size(), 1);
}

TEST_F(ReportEngineTest, PagesHoldTheBandsRowsPerPageNumbersAndMaskedAmounts)
{
    ASSERT_FALSE(nombre.isEmpty());
    const PreparedReport r = prepare(report_fixture::listingTemplate());
    // 25 rows at rowsPerPage 10 make three pages.
    ASSERT_EQ(r.pages.size(), 3);
    EXPECT_EQ(r.title, QStringLiteral("Listado de prueba"));

    const QString first = r.pages[0].text();
    // Amounts go through the Spanish mask, with a dot for thousands and a comma for decimals:
    // 1234.5 prints as 1.234,50.
    EXPECT_TRUE(first.startsWith(nombre + QStringLiteral("\nListado de conceptos\nConcepto Importe\n"))) << qPrintable(first);
    EXPECT_TRUE(first.contains(QStringLiteral("Concepto 1 1.234,50")));
    EXPECT_TRUE(first.contains(QStringLiteral("Concepto 7 -8.641,50")));
    EXPECT_TRUE(first.contains(QStringLiteral("Concepto 10 12.345,00")));
    EXPECT_FALSE(first.contains(QStringLiteral("Concepto 11 ")));
    EXPECT_TRUE(first.endsWith(QStringLiteral("Página 1 de 3")));

    // The title only on the first page; the header on every page.
    const QString second = r.pages[1].text();
    EXPECT_FALSE(second.contains(nombre));
    EXPECT_TRUE(second.startsWith(QStringLiteral("Concepto Importe\nConcepto 11 13.579,50\n")));
    EXPECT_TRUE(second.endsWith(QStringLiteral("Concepto 20 24.690,00\nPágina 2 de 3")));

    const QString third = r.pages[2].text();
    EXPECT_TRUE(third.contains(QStringLiteral("Concepto 25 30.862,50\nFin del listado\nPágina 3 de 3")));

    // The lines' own cursor was not moved.
    EXPECT_EQ(lines.recNo(), 1);
}

TEST_F(ReportEngineTest, RowsThatDoNotFitGoToTheNextPageWithoutARowLimit)
{
    QByteArray document = report_fixture::listingTemplate();
    document.replace("rowsPerPage=\"10\"", "");
    document.replace("height=\"6\" dataset=\"tLineas\"", "height=\"40\" dataset=\"tLineas\"");
    const PreparedReport r = prepare(document);
    // 297 - 30 margins - 8 footer leaves room for the title, header and 5 rows
    // of 40 on the first page, 6 on the others.
    ASSERT_EQ(r.pages.size(), 5);
    EXPECT_TRUE(r.pages[0].text().contains(QStringLiteral("Concepto 5 ")));
    EXPECT_FALSE(r.pages[0].text().contains(QStringLiteral("Concepto 6 ")));
    EXPECT_TRUE(r.pages[4].text().contains(QStringLiteral("Fin del listado")));
}

TEST_F(ReportEngineTest, AnEmptyDatasetStillPrintsTheFrameUnlessTheTemplateSaysNot)
{
    // There are no lines, and the lines band becomes the detail band, yet one page still carries
    // the closing text.
    lines.emptyTable();
    QByteArray document = report_fixture::listingTemplate();
    document.replace("<band kind=\"subDetail\"", "<band kind=\"detail\"");
    PreparedReport r = prepare(document);
    ASSERT_EQ(r.pages.size(), 1);
    EXPECT_TRUE(r.pages[0].text().contains(QStringLiteral("Fin del listado")));

    // printIfEmpty false on the report element suppresses even that frame page, so there are no
    // pages.
    document.replace("title=\"Listado de prueba\"", "title=\"x\" printIfEmpty=\"false\"");
    EXPECT_TRUE(prepare(document).pages.isEmpty());
}

TEST_F(ReportEngineTest, TheTemplateReachesOnlyRegisteredDatasetsAndTheirFields)
{
    QByteArray document = report_fixture::listingTemplate();
    // An unknown field of a registered dataset fails preparation.
    document.replace("dataset=\"tEmpresas\" field=\"NOMBREFISCAL_EMP\"", "dataset=\"tEmpresas\" field=\"NO_HAY\"");
    EXPECT_THROW(prepare(document), ReportError);

    document = report_fixture::listingTemplate();
    // Every reference to tEmpresas is renamed, so the dataset itself is unknown, and the message
    // names it.
    document.replace("dataset=\"tEmpresas\"", "dataset=\"tUsuarios\"");
    try {
        prepare(document);
        FAIL();
    } catch (const ReportError &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("La plantilla usa el conjunto de datos \"tUsuarios\", que no está disponible."));
    }
}

TEST_F(ReportEngineTest, ADocumentThatIsNotOursFailsToLoad)
{
    const QByteArray foreign[] = {
        QByteArrayLiteral("TPF0\x0bTQuickRep\x08QuickRep1"), // another engine's binary stream
        QByteArrayLiteral("<?xml version=\"1.0\"?><report><band/></report>"), // no format mark
        QByteArray(),
        report_fixture::listingTemplate().left(300), // cut short
        QByteArrayLiteral("<report format=\"nubra7-report\"><band kind=\"detail\" height=\"5\"/></report>"),
    };
    // Each document is printed on failure, so the one that loaded anyway can be seen.
    for (const QByteArray &document : foreign)
        EXPECT_THROW(ReportTemplate::fromDocument(document), ReportError) << document.constData();
    // Our own document survives a round trip through its text.
    const ReportTemplate t = ReportTemplate::fromDocument(report_fixture::listingTemplate());
    EXPECT_EQ(ReportTemplate::fromDocument(t.toDocument()).toDocument(), t.toDocument());
}

TEST_F(ReportEngineTest, ThePdfReadsBackWithTheTexts)
{
    const PreparedReport r = prepare(report_fixture::listingTemplate());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("listado.pdf"));
    exportReport(r, pdf, ExportFilter::Pdf);
    QProcess pdftotext;
    // Needs pdftotext on the PATH. -layout keeps each row's texts on one line, and - sends the
    // text to standard output.
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // A missing tool or a hang fails here after 30 seconds.
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    for (const QString &expected : {nombre, QStringLiteral("Concepto 1"), QStringLiteral("1.234,50"),
                                    QStringLiteral("-8.641,50"), QStringLiteral("Página 1 de 3"),
                                    QStringLiteral("Página 3 de 3"), QStringLiteral("30.862,50"),
                                    QStringLiteral("Fin del listado")})
        EXPECT_TRUE(text.contains(expected)) << qPrintable(expected) << "\n" << qPrintable(text);
    // pdftotext ends each page with a form feed, so three feeds mean three pages.
    EXPECT_EQ(text.count(QLatin1Char('\f')), 3);
}

TEST_F(ReportEngineTest, EveryExportTypeWritesItsFile)
{
    const PreparedReport r = prepare(report_fixture::listingTemplate());
    QTemporaryDir dir;
    struct Case {
        const char *extension;
        QByteArray start;
        const char *contains;
    };
    // Each export is checked by its first bytes and one sample. The xls output starts with PK, the
    // mark of a zip container. The csv start is empty, so only its sample counts.
    const Case cases[] = {
        {"pdf", "%PDF", nullptr},
        {"htm", "<!DOCTYPE html>", "<td style=\"text-align:right\">1.234,50</td>"},
        {"rtf", "{\\rtf1", "Concepto 1\\tab 1.234,50\\par"},
        {"txt", "Empresa", "Concepto 1"},
        {"csv", "", "Concepto 1,\"1.234,50\"\r\n"},
        {"xls", "PK", nullptr},
        {"qrx", "<?xml", "Concepto 25"},
    };
    for (const Case &c : cases) {
        // Extensions are looked up in upper case. An unknown one such as DOC gives an empty
        // result, and html maps to the same filter as htm.
        const auto filter = exportFilterForExtension(QString::fromLatin1(c.extension).toUpper());
        ASSERT_TRUE(filter) << c.extension;
        const QString path = dir.filePath(QStringLiteral("informe.") + QLatin1String(c.extension));
        exportReport(r, path, *filter);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.extension;
        const QByteArray data = file.readAll();
        EXPECT_GT(data.size(), 100) << c.extension;
        if (c.extension != std::string("txt")) {
            EXPECT_TRUE(data.startsWith(c.start)) << c.extension;
        }
        if (c.contains) {
            EXPECT_TRUE(data.contains(c.contains)) << c.extension;
        }
    }
    EXPECT_FALSE(exportFilterForExtension(QStringLiteral("DOC")));
    EXPECT_EQ(exportFilterForExtension(QStringLiteral("html")), ExportFilter::Html);
    // Only the files asked for are left: no temporary files.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 7);

    // The QRX reads back as the same pages; so does the page file.
    const QString qrp = dir.filePath(QStringLiteral("informe.qrp"));
    // The page file is written only after the file count, so it does not change that count.
    r.save(qrp);
    const PreparedReport back = PreparedReport::load(qrp);
    ASSERT_EQ(back.pages.size(), 3);
    EXPECT_EQ(back.toXml(), r.toXml());
    // Although the qrx export holds the pages as XML, PreparedReport::load refuses it.
    EXPECT_THROW(PreparedReport::load(dir.filePath(QStringLiteral("informe.qrx"))), ReportError);
}

TEST_F(ReportEngineTest, AnExportThatCannotBeWrittenFailsAndLeavesNothing)
{
    const PreparedReport r = prepare(report_fixture::listingTemplate());
    QTemporaryDir dir;
    // The folder no does not exist, and the export throws rather than creating the path.
    EXPECT_THROW(exportReport(r, dir.filePath(QStringLiteral("no/existe.pdf")), ExportFilter::Pdf), ReportError);
    EXPECT_THROW(exportReport(r, dir.filePath(QStringLiteral("no/existe.xls")), ExportFilter::Xls), ReportError);

    // A folder in the way of the file: an error, and the folder stays.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("informe.txt")));
    // A directory with the file's name must make the export fail. The directory must be left in
    // place, and no partial file beside it.
    EXPECT_THROW(exportReport(r, dir.filePath(QStringLiteral("informe.txt")), ExportFilter::Txt), ReportError);
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("informe.txt"))).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
}

// A text wider than its item is cut at the item's edge, or drawn smaller
// until it fits when the item asks for that: nothing reaches the neighbour.
TEST_F(ReportEngineTest, ATextNeverDrawsOutsideItsItem)
{
    // cut is 30 by 6 mm at (10, 10), holding 40 wide letters, far more than fit. shrunk sits at y
    // 20 with 14 letters and may reduce its font.
    PreparedItem cut;
    cut.rect = {10, 10, 30, 6};
    cut.text = QString(40, QLatin1Char('W'));
    cut.fontFamily = QStringLiteral("DejaVu Sans");
    PreparedItem shrunk = cut;
    shrunk.rect.moveTop(20);
    shrunk.text = QStringLiteral("WWWWWWWWWWWWWW");
    shrunk.shrinkToFit = true;
    PreparedPage page{{100, 40}, {cut, shrunk}};

    // placeText reports whether the text fits and where it would go. For the cut item the drawn
    // area stays inside the item, even though the text does not fit.
    const TextPlacement c = placeText(cut);
    EXPECT_FALSE(c.fits);
    EXPECT_TRUE(cut.rect.contains(c.drawnRect));
    const TextPlacement s = placeText(shrunk);
    EXPECT_TRUE(s.fits);
    EXPECT_LT(s.font.pixelSize(), c.font.pixelSize());
    EXPECT_TRUE(shrunk.rect.contains(s.textRect));

    // Drawn at 10 dots a millimetre: no ink right of the items.
    QImage image(1000, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        // At 10 dots a millimetre the 100 by 40 mm page fills the 1000 by 400 image. The items'
        // right edge, at 10 + 30 = 40 mm, falls on pixel 400.
        drawPage(painter, page, 10);
    }
    int inside = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) > 128)
                continue;
            // Pixel 400 is the edge; 401 is allowed as one pixel of tolerance.
            EXPECT_LE(x, 401) << x << "," << y;
            ++inside;
        }
    // More than 1000 dark pixels are required, so a blank image cannot pass.
    EXPECT_GT(inside, 1000);
}

// Amounts and dates of data fields reach the spreadsheet as numbers and
// dates; the file gets the permissions of the other exports.
TEST_F(ReportEngineTest, TheSpreadsheetHasNumbersAndDatesAndTheUsualPermissions)
{
    // A one-row dataset of dates replaces the closing text with a date field masked dd/mm/yyyy.
    ds::MemoryDataSet fechas;
    fechas.setObjectName(QStringLiteral("tFechas"));
    fechas.addField(QStringLiteral("FECHA"), ds::FieldType::DateTime);
    fechas.open();
    fechas.append();
    fechas.fieldByName(QStringLiteral("FECHA")).setValue(QDateTime(QDate(2016, 4, 1), QTime(0, 0)));
    fechas.post();
    dataSets.add(QStringLiteral("tFechas"), &fechas);
    QByteArray document = report_fixture::listingTemplate();
    document.replace("<text x=\"2\" y=\"2\" width=\"100\" height=\"6\">Fin del listado</text>",
                     "<field x=\"2\" y=\"2\" width=\"100\" height=\"6\" dataset=\"tFechas\" field=\"FECHA\" "
                     "mask=\"dd/mm/yyyy\"/>");
    const PreparedReport r = prepare(document);

    QTemporaryDir dir;
    const QString xls = dir.filePath(QStringLiteral("informe.xls"));
    const QString pdf = dir.filePath(QStringLiteral("informe.pdf"));
    exportReport(r, xls, ExportFilter::Xls);
    exportReport(r, pdf, ExportFilter::Pdf);
    // The spreadsheet and the PDF must end with the same permission bits.
    EXPECT_EQ(QFileInfo(xls).permissions(), QFileInfo(pdf).permissions());
    // Only the two files asked for are left, with no temporaries.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);

    const LectorXlsx libro(xls);
    ASSERT_TRUE(libro.error().isEmpty()) << qPrintable(libro.error());
    // Cells are indexed by their stored raw value; for a repeated value the last cell wins.
    QMap<QString, LectorXlsx::Celda> porValor;
    for (const QString &ref : libro.referencias())
        porValor.insert(libro.celda(ref).valor, libro.celda(ref));
    // 1234.5 is stored as a number with a thousands format, not as the masked text 1.234,50.
    ASSERT_TRUE(porValor.contains(QStringLiteral("1234.5")));
    EXPECT_EQ(porValor[QStringLiteral("1234.5")].tipo, QStringLiteral("n"));
    EXPECT_EQ(porValor[QStringLiteral("1234.5")].formato, QStringLiteral("#,##0.00"));
    ASSERT_TRUE(porValor.contains(QStringLiteral("-8641.5")));
    EXPECT_EQ(porValor[QStringLiteral("-8641.5")].tipo, QStringLiteral("n"));
    // 1 April 2016 is the spreadsheet's day 42461.
    ASSERT_TRUE(porValor.contains(QStringLiteral("42461")));
    // The date keeps the template's mask as its cell format.
    EXPECT_EQ(porValor[QStringLiteral("42461")].formato, QStringLiteral("dd/mm/yyyy"));
    ASSERT_TRUE(porValor.contains(QStringLiteral("Concepto 1")));
    // Text cells have type s, the shared-string type.
    EXPECT_EQ(porValor[QStringLiteral("Concepto 1")].tipo, QStringLiteral("s"));

    // Read back from a page file, the cells are the same.
    const QString qrp = dir.filePath(QStringLiteral("informe.qrp"));
    r.save(qrp);
    EXPECT_EQ(PreparedReport::load(qrp).toXml(), r.toXml());
}

// The RTF document has the template's paper and margins, and its tab stops
// lie within the text width.
TEST_F(ReportEngineTest, TheRtfHasThePaperAndMarginsAndItsTabsInsideTheText)
{
    // The temporary folder is removed when the lambda returns; only the bytes are kept.
    const QByteArray rtf = [&] {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("informe.rtf"));
        exportReport(prepare(report_fixture::listingTemplate()), path, ExportFilter::Rtf);
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    // A4 with 15 mm margins, in twips.
    EXPECT_TRUE(rtf.contains("\\paperw11906\\paperh16838\\margl850\\margr850\\margt850\\margb850")) << rtf.left(300).constData();
    // 180 mm is 10204.7 twips, rounded to 10205. That is one below 11906 − 2 × 850 = 10206.
    const int textWidth = 10205; // 180 mm
    int tabs = 0;
    const QString text = QString::fromLatin1(rtf);
    // Every \tx tab position must lie inside the text width. More than 25 positions are expected
    // across the lines.
    for (const QRegularExpressionMatch &m : QRegularExpression(QStringLiteral("\\\\tx(\\d+)")).globalMatch(text)) {
        EXPECT_LE(m.captured(1).toInt(), textWidth);
        ++tabs;
    }
    EXPECT_GT(tabs, 25);
    // The amounts' right tab is the text's right edge.
    EXPECT_TRUE(rtf.contains("\\tqr\\tx10205 Concepto 1\\tab 1.234,50\\par"));
}

} // namespace
