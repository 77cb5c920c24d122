// The spreadsheet export of a list: the file read back as a spreadsheet
// reads it (titles, typed cells, formats, empty cells), the choice of
// columns by title, and every way it can fail without touching the file
// that was there.
#include "app/ExportacionExcell.h"
#include "app/JvDBGridExport.h"
#include "app/PanelListasEmparejadas.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/MemoryDataSet.h"
#include "platform/spreadsheet/XlsxWorkbook.h"
#include "platform/system/ReplacementFile.h"
#include "support/DiscoLleno.h"
#include "support/LectorXlsx.h"
#include "support/ScriptedDialogs.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QListWidget>
#include <QToolButton>
#include <QTemporaryDir>
#include <QUrl>

#include <QProgressDialog>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

// Stands in for the desktop: records the documents it is asked to open.
class Escritorio : public QObject {
    Q_OBJECT
public:
    // Registering this object as the handler for the "file" scheme makes every
    // QDesktopServices::openUrl of a local file call abrir instead of an outside program, so a
    // test can check which workbook the export opened, if any.
    Escritorio() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "abrir"); }
    // Removing the handler when the fixture goes keeps the scheme from pointing at this object
    // once it is destroyed; the next fixture registers its own.
    ~Escritorio() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    // Local paths of the documents asked to open, in the order asked; an empty list means the
    // export opened nothing.
    QStringList abiertos;

public slots:
    // The URL is turned back into a path so it compares directly with ruta(...) in the tests.
    void abrir(const QUrl &url) { abiertos << url.toLocalFile(); }
};

// Each test gets a fresh eight-field, three-record list behind fuente, an empty temporary folder,
// and a script of dialog answers that elegir fills before the export runs.
class ExportacionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order of the fields is the order the column dialog offers their titles: the first
        // test expects Código, Nombre, Importe, Fecha, Alta, Notas, Foto, whatever order the user
        // then picks.
        datos.addField(QStringLiteral("CODIGO"), ds::FieldType::Integer).setDisplayLabel(QStringLiteral("C\u00F3digo"));
        datos.addField(QStringLiteral("NOMBRE"), ds::FieldType::String, 60).setDisplayLabel(QStringLiteral("Nombre"));
        datos.addField(QStringLiteral("IMPORTE"), ds::FieldType::Float).setDisplayLabel(QStringLiteral("Importe"));
        ds::Field &fecha = datos.addField(QStringLiteral("FECHA"), ds::FieldType::DateTime);
        fecha.setDisplayLabel(QStringLiteral("Fecha"));
        // With this format FECHA is written as "29/02/2024", while ALTA, which has no format,
        // comes out with its time as "02/01/2023 13:45:30".
        fecha.setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
        datos.addField(QStringLiteral("ALTA"), ds::FieldType::DateTime).setDisplayLabel(QStringLiteral("Alta"));
        datos.addField(QStringLiteral("NOTAS"), ds::FieldType::Memo).setDisplayLabel(QStringLiteral("Notas"));
        datos.addField(QStringLiteral("FOTO"), ds::FieldType::Blob).setDisplayLabel(QStringLiteral("Foto"));
        // A hidden field is never offered by the column dialog: "OCULTO" has no display label and
        // is missing from the titles the first test expects.
        datos.addField(QStringLiteral("OCULTO"), ds::FieldType::String, 10).setVisible(false);
        datos.open();
        // The first record packs what a writer could break: quotes, an apostrophe and a non-ASCII
        // letter in the name, a leap day, and a two-line note.
        anadir(1, QStringLiteral("Pe\u00D1a \"La Uni\u00F3n\" d'Or"), 1234.5, QDateTime(QDate(2024, 2, 29), QTime(0, 0)),
               QDateTime(QDate(2023, 1, 2), QTime(13, 45, 30)), QStringLiteral("l\u00EDnea 1\nl\u00EDnea 2"));
        // Only the code is set, so sheet row 3 holds a single cell, B3, and the row still exists.
        anadir(2, QString(), QVariant(), QVariant(), QVariant(), QVariant());
        // "=1+1" must arrive as text, not as a formula, and "007" must keep its zeros; this record
        // also leaves ALTA NULL, so E4 stays empty.
        anadir(3, QStringLiteral("=1+1"), -0.01, QDateTime(QDate(1999, 12, 31), QTime(0, 0)), QVariant(),
               QStringLiteral("007"));
        // The cursor starts on the second record so the first test's last check, recNo() == 1,
        // shows that the export moved it.
        datos.setRecNo(2);
        fuente.setDataSet(&datos);
    }

    // Appends and posts one record; FOTO always gets the same bytes and OCULTO always gets "x", so
    // every row carries a picture and a hidden value that the sheet must leave out (G2 to G4 stay
    // empty).
    void anadir(int codigo, const QVariant &nombre, const QVariant &importe, const QVariant &fecha,
                const QVariant &alta, const QVariant &notas)
    {
        datos.append();
        datos.fieldByName(QStringLiteral("CODIGO")).setValue(codigo);
        datos.fieldByName(QStringLiteral("NOMBRE")).setValue(nombre);
        datos.fieldByName(QStringLiteral("IMPORTE")).setValue(importe);
        datos.fieldByName(QStringLiteral("FECHA")).setValue(fecha);
        datos.fieldByName(QStringLiteral("ALTA")).setValue(alta);
        datos.fieldByName(QStringLiteral("NOTAS")).setValue(notas);
        datos.fieldByName(QStringLiteral("FOTO")).setValue(QByteArray("\x89PNG"));
        datos.fieldByName(QStringLiteral("OCULTO")).setValue(QStringLiteral("x"));
        datos.post();
    }

    // The user's answers: the titles moved to the chosen list, in order,
    // then the file name.
    void elegir(const QStringList &titulos, const QString &fichero, int resultado = ListasEmparejadas::Aceptado)
    {
        // The first queued answer belongs to the column dialog: it records the offered titles in
        // mostrados, then moves each requested title across with BotonLlevar, so the order of
        // titulos becomes the order of the sheet's columns, and the dialog ends with resultado.
        dialogos.queueAction([=, this](const ui::DialogRequest &request) {
            auto *dialogo = qobject_cast<TFormExportacionExcell *>(request.dialog);
            // On the wrong dialog the expectation fails and 0 is returned, so a test reports the
            // mismatch instead of dereferencing null.
            EXPECT_NE(dialogo, nullptr);
            if (!dialogo)
                return 0;
            QListWidget *disponibles = dialogo->Listas->ListaDisponibles;
            mostrados.clear();
            for (int i = 0; i < disponibles->count(); ++i)
                mostrados << disponibles->item(i)->text();
            for (const QString &titulo : titulos) {
                // An exact match is needed; a title that is not offered is reported and skipped,
                // and the rest are still moved.
                const QList<QListWidgetItem *> items = disponibles->findItems(titulo, Qt::MatchExactly);
                EXPECT_FALSE(items.isEmpty()) << titulo.toStdString();
                if (items.isEmpty())
                    continue;
                disponibles->setCurrentItem(items.constFirst());
                dialogo->Listas->BotonLlevar->click();
            }
            return resultado;
        });
        // Any result but Aceptado ends the export before it asks for a file name, so no file
        // answer is queued; CancelAndDefaultValuesExportNothing relies on this.
        if (resultado != ListasEmparejadas::Aceptado)
            return;
        dialogos.queueAction([=](const ui::DialogRequest &request) {
            auto *dialogo = qobject_cast<QFileDialog *>(request.dialog);
            EXPECT_NE(dialogo, nullptr);
            if (!dialogo)
                return 0;
            // The name is given without an extension; the first test finds the workbook as
            // "lista.xlsx", so the export adds it.
            dialogo->selectFile(fichero);
            return int(QDialog::Accepted);
        });
    }

    QString ruta(const QString &nombre) const { return carpeta.filePath(nombre); }

    // A file that cannot be opened reads as an empty array, so a missing file never equals the
    // earlier contents.
    static QByteArray contenido(const QString &fichero)
    {
        QFile f(fichero);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    void escribir(const QString &fichero, const QByteArray &bytes)
    {
        QFile f(fichero);
        // An ASSERT inside a helper only leaves the helper; the calling test goes on, with the
        // failure recorded.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // Only the files the test made: no temporary file left behind.
    QStringList ficheros() const { return QDir(carpeta.path()).entryList(QDir::Files | QDir::Hidden); }

    // QTemporaryDir deletes the folder and everything in it when the fixture is destroyed, so no
    // test sees another's files.
    QTemporaryDir carpeta;
    ds::MemoryDataSet datos;
    // Declared after datos, so it is built after the data set it points at and destroyed before
    // it.
    ds::DataSource fuente;
    // Answers are taken in the order queued; kinds() and shown() record each dialog the export
    // raised, and clear() resets them between exports in one test.
    ScriptedDialogs dialogos;
    Escritorio escritorio;
    // Filled by the column dialog's answer with every title it offered, before any is moved.
    QStringList mostrados;
};

TEST_F(ExportacionTest, FileReadBackHasTitlesTypedCellsFormatsAndEmptyCells)
{
    const QStringList titulos = {QStringLiteral("Nombre"), QStringLiteral("C\u00F3digo"), QStringLiteral("Importe"),
                                 QStringLiteral("Fecha"),  QStringLiteral("Alta"),        QStringLiteral("Notas"),
                                 QStringLiteral("Foto")};
    elegir(titulos, ruta(QStringLiteral("lista")));
    Exportar_a_Excell(&fuente);

    // A file that does not exist yet raises no replace question: only the column choice and the
    // save dialog appear.
    ASSERT_EQ(dialogos.kinds(), (QStringList{"TFormExportacionExcell", "GetSaveFileName"}));
    EXPECT_EQ(dialogos.shown()[0].caption, QStringLiteral("   Selecci\u00F3n de Columnas"));
    // The hidden field is absent, and the titles follow the field order even though Nombre was
    // chosen first.
    EXPECT_EQ(mostrados, (QStringList{QStringLiteral("C\u00F3digo"), "Nombre", "Importe", "Fecha", "Alta", "Notas",
                                      "Foto"}));
    const QString fichero = ruta(QStringLiteral("lista.xlsx"));
    // After a successful export the workbook is opened once, at the name with the extension added.
    ASSERT_EQ(escritorio.abiertos, QStringList{fichero});
    EXPECT_EQ(ficheros(), QStringList{QStringLiteral("lista.xlsx")});

    const LectorXlsx hoja(fichero);
    ASSERT_TRUE(hoja.error().isEmpty()) << hoja.error().toStdString();
    // Row 1 holds the titles in chosen order: c = 0 gives "A1" = Nombre, and c = 6 gives "G1" =
    // Foto, even though no Foto cell follows.
    for (int c = 0; c < titulos.size(); ++c)
        EXPECT_EQ(hoja.celda(xlsx::columnName(c) + QStringLiteral("1")).valor, titulos[c]);

    // Type "s" is a string cell, "n" a number; "@" is the text format and "General" the plain
    // number format.
    struct {
        const char *ref;
        const char *tipo;
        QString valor;
        const char *formato;
    } celdas[] = {
        {"A2", "s", QStringLiteral("Pe\u00D1a \"La Uni\u00F3n\" d'Or"), "@"},
        {"B2", "n", "1", "General"},
        {"C2", "n", "1234.5", "General"},
        // Date-times are their text, in the text format, as the list shows them.
        {"D2", "s", "29/02/2024", "@"},
        {"E2", "s", "02/01/2023 13:45:30", "@"},
        {"F2", "s", QStringLiteral("l\u00EDnea 1\nl\u00EDnea 2"), "@"},
        {"A4", "s", "=1+1", "@"}, // text, never a formula
        {"C4", "n", "-0.01", "General"},
        {"D4", "s", "31/12/1999", "@"},
        {"F4", "s", "007", "@"},
    };
    for (const auto &c : celdas) {
        const QString ref = QString::fromLatin1(c.ref);
        ASSERT_TRUE(hoja.contiene(ref)) << c.ref;
        const LectorXlsx::Celda celda = hoja.celda(ref);
        EXPECT_EQ(celda.tipo, QString::fromLatin1(c.tipo)) << c.ref;
        // Numbers are compared within 1e-6 because the reader returns them as text that is parsed
        // back to a double.
        if (celda.tipo == QLatin1String("n"))
            EXPECT_NEAR(celda.valor.toDouble(), c.valor.toDouble(), 1e-6) << c.ref;
        else
            EXPECT_EQ(celda.valor, c.valor) << c.ref;
        EXPECT_EQ(celda.formato, QString::fromLatin1(c.formato)) << c.ref;
    }
    // NULL values and the picture column stay empty; the row is still there.
    for (const char *vacia : {"A3", "C3", "D3", "E3", "F3", "E4", "G2", "G3", "G4"})
        EXPECT_FALSE(hoja.contiene(QString::fromLatin1(vacia))) << vacia;
    // B3 is the only cell of record 2, so the empty row is written rather than dropped.
    EXPECT_TRUE(hoja.contiene(QStringLiteral("B3")));
    // Three records give rows 2 to 4 and nothing in row 5.
    EXPECT_FALSE(hoja.contiene(QStringLiteral("A5")));
    // Widths fitted to the contents: the long name is wider than the code.
    EXPECT_GT(hoja.anchos().value(1), hoja.anchos().value(2));
    // The list stands on its first record, as the dialog left it.
    EXPECT_EQ(datos.recNo(), 1);
}

// Date and time fields become numbers with a date or time format; date-time fields stay text, as
// in the first test.
TEST_F(ExportacionTest, DatesAndTimesAreTypedCellsDateTimesText)
{
    // The column types a company database gives: DATE, TIME and TIMESTAMP.
    ds::MemoryDataSet tipos;
    tipos.addField(QStringLiteral("DIA"), ds::FieldType::Date).setDisplayLabel(QStringLiteral("D\u00EDa"));
    tipos.addField(QStringLiteral("HORA"), ds::FieldType::Time).setDisplayLabel(QStringLiteral("Hora"));
    tipos.addField(QStringLiteral("MOMENTO"), ds::FieldType::DateTime).setDisplayLabel(QStringLiteral("Momento"));
    tipos.addField(QStringLiteral("CUOTA"), ds::FieldType::Float).setDisplayLabel(QStringLiteral("Cuota"));
    tipos.open();
    tipos.append();
    tipos.fieldByName(QStringLiteral("DIA")).setValue(QDate(2024, 2, 29));
    tipos.fieldByName(QStringLiteral("HORA")).setValue(QTime(13, 45, 30));
    tipos.fieldByName(QStringLiteral("MOMENTO")).setValue(QDateTime(QDate(2023, 1, 2), QTime(8, 5, 0)));
    tipos.fieldByName(QStringLiteral("CUOTA")).setValue(21.5);
    tipos.post();
    fuente.setDataSet(&tipos);
    elegir({QStringLiteral("D\u00EDa"), QStringLiteral("Hora"), QStringLiteral("Momento"), QStringLiteral("Cuota")},
           ruta(QStringLiteral("tipos")));
    Exportar_a_Excell(&fuente);

    const LectorXlsx hoja(ruta(QStringLiteral("tipos.xlsx")));
    ASSERT_TRUE(hoja.error().isEmpty()) << hoja.error().toStdString();
    EXPECT_EQ(hoja.celda(QStringLiteral("A2")).tipo, QStringLiteral("n"));
    // 45351 is 29 February 2024 counted in days from 30 December 1899, the spreadsheet's day zero:
    // 1 January 2024 is 45292, plus 31 days of January and 28 more.
    EXPECT_NEAR(hoja.celda(QStringLiteral("A2")).valor.toDouble(), 45351, 1e-9);
    EXPECT_EQ(hoja.celda(QStringLiteral("A2")).formato, QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(hoja.celda(QStringLiteral("B2")).tipo, QStringLiteral("n"));
    // A time is a fraction of a day: 13:45:30 is 49530 seconds, and 49530 / 86400 is about 0.5733.
    EXPECT_NEAR(hoja.celda(QStringLiteral("B2")).valor.toDouble(), (13 * 3600 + 45 * 60 + 30) / 86400.0, 1e-9);
    EXPECT_EQ(hoja.celda(QStringLiteral("B2")).formato, QStringLiteral("hh:mm:ss"));
    EXPECT_EQ(hoja.celda(QStringLiteral("C2")).tipo, QStringLiteral("s"));
    EXPECT_EQ(hoja.celda(QStringLiteral("C2")).valor, QStringLiteral("02/01/2023 08:05:00"));
    EXPECT_EQ(hoja.celda(QStringLiteral("C2")).formato, QStringLiteral("@"));
    EXPECT_EQ(hoja.celda(QStringLiteral("D2")).tipo, QStringLiteral("n"));
    EXPECT_NEAR(hoja.celda(QStringLiteral("D2")).valor.toDouble(), 21.5, 1e-9);
    // tipos is destroyed when this test body ends while fuente lives on, so fuente is pointed back
    // at the fixture's data set first.
    fuente.setDataSet(&datos);
}

TEST_F(ExportacionTest, ColumnsAreTakenByTitleTheLastOfATitleOncePerChoice)
{
    // Two fields now share the title "Nombre", so choosing by title must pick one of them.
    datos.fieldByName(QStringLiteral("IMPORTE")).setDisplayLabel(QStringLiteral("Nombre"));
    TJvDBGridExcelExport exportar;
    exportar.DataSet = &datos;
    exportar.Columnas = TJvDBGridExcelExport::ColumnasDe(datos);
    exportar.FileName = ruta(QStringLiteral("dobles.xlsx"));
    // "Nada" matches no field and adds no column; "Nombre" is chosen twice and gives two columns,
    // A and B, and B2 = 1234.5 shows that B takes IMPORTE, the later field with that title.
    exportar.ColumnasVisualizar = {QStringLiteral("Nombre"), QStringLiteral("Nada"), QStringLiteral("Nombre")};
    QList<int> progreso;
    // Called once per record with the running count: three records give 1, 2, 3.
    exportar.OnProgress = [&](int registros) { progreso << registros; };
    ASSERT_TRUE(exportar.ExportGrid()) << exportar.Errores().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(progreso, (QList<int>{1, 2, 3}));
    const LectorXlsx hoja(exportar.FileName);
    // Row 3 has no cells because record 2's IMPORTE is NULL; row 1 holds the two titles.
    EXPECT_EQ(hoja.referencias(), (QStringList{"A1", "B1", "A2", "B2", "A4", "B4"}));
    EXPECT_EQ(hoja.celda(QStringLiteral("B2")).valor, QStringLiteral("1234.5"));

    // Nothing chosen: a workbook with no columns is still written.
    exportar.ColumnasVisualizar.clear();
    exportar.FileName = ruta(QStringLiteral("vacia.xlsx"));
    ASSERT_TRUE(exportar.ExportGrid());
    EXPECT_TRUE(LectorXlsx(exportar.FileName).referencias().isEmpty());
}

TEST_F(ExportacionTest, FailuresAreShownAndKeepTheFileThatWasThere)
{
    const QString fichero = ruta(QStringLiteral("lista.xlsx"));
    const QByteArray antiguo("el fichero de ayer");
    // Every failure below must leave exactly these bytes in place.
    escribir(fichero, antiguo);

    // A cell the spreadsheet cannot hold (more than 32767 characters).
    datos.first();
    datos.edit();
    // 40000 characters is over the 32767 a spreadsheet cell can hold; with Nombre and Notas
    // chosen, this first record's note lands in cell B2, which the error details must name.
    datos.fieldByName(QStringLiteral("NOTAS")).setAsString(QString(40000, QLatin1Char('x')));
    datos.post();
    elegir({QStringLiteral("Nombre"), QStringLiteral("Notas")}, fichero);
    // Answers the "ConfirmarProceso" question that an existing file raises; 1 lets the export go
    // on.
    dialogos.queueAnswer(1); // replace it
    Exportar_a_Excell(&fuente);
    ASSERT_EQ(dialogos.kinds(), (QStringList{"TFormExportacionExcell", "GetSaveFileName", "ConfirmarProceso",
                                             "AvisoError"}));
    EXPECT_TRUE(dialogos.shown()[3].details.contains(QStringLiteral("B2")))
        << dialogos.shown()[3].details.toStdString();
    EXPECT_EQ(contenido(fichero), antiguo);
    EXPECT_TRUE(escritorio.abiertos.isEmpty());
    // Only the original file remains: no partial workbook or temporary file is left beside it.
    EXPECT_EQ(ficheros(), QStringList{QStringLiteral("lista.xlsx")});

    // A read-only file of that name.
    datos.first();
    datos.edit();
    // The long note is removed so the only cause of the next failure is the read-only file.
    datos.fieldByName(QStringLiteral("NOTAS")).clear();
    datos.post();
    ASSERT_TRUE(QFile::setPermissions(fichero, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    // Clears what was recorded, so the four dialogs counted below belong to this export only.
    dialogos.clear();
    elegir({QStringLiteral("Nombre")}, fichero);
    dialogos.queueAnswer(1);
    Exportar_a_Excell(&fuente);
    ASSERT_EQ(dialogos.kinds().size(), 4);
    EXPECT_EQ(dialogos.shown()[3].kind, QStringLiteral("AvisoError"));
    EXPECT_TRUE(dialogos.shown()[3].details.contains(QStringLiteral("solo lectura")));
    EXPECT_EQ(contenido(fichero), antiguo);
    EXPECT_EQ(ficheros(), QStringList{QStringLiteral("lista.xlsx")});

    // A folder that does not exist.
    dialogos.clear();
    // No file exists there, so there is no replace question; the error follows the save dialog
    // directly.
    elegir({QStringLiteral("Nombre")}, ruta(QStringLiteral("no/existe.xlsx")));
    Exportar_a_Excell(&fuente);
    ASSERT_EQ(dialogos.kinds(), (QStringList{"TFormExportacionExcell", "GetSaveFileName", "AvisoError"}));
    EXPECT_TRUE(escritorio.abiertos.isEmpty());
}

// The list's export onto a real full disk that holds the workbook of an
// earlier export (larger than a page of the disk): the system's reason,
// nothing opened, and the earlier workbook byte for byte.
TEST_F(ExportacionTest, ARealFullDiskKeepsTheEarlierWorkbook)
{
    DiscoLleno disco;
    // The test is skipped, with the reason DiscoLleno gives, where the full disk cannot be set up.
    if (!disco.montado())
        GTEST_SKIP() << disco.motivo().toStdString();
    const QString fichero = disco.ruta() + QStringLiteral("lista.xlsx");
    // 9000 bytes, more than a page of the disk, per the comment above.
    const QByteArray antiguo(9000, 'x');
    disco.escribir(QStringLiteral("lista.xlsx"), antiguo);
    // Fills the disk after the earlier workbook is written, so any new write fails for lack of
    // space.
    disco.llenar();
    // The listing before the export, to show afterwards that no file was added or removed.
    const QStringList antes = QDir(disco.ruta()).entryList(QDir::Files | QDir::Hidden);
    elegir({QStringLiteral("Nombre"), QStringLiteral("Importe")}, fichero);
    dialogos.queueAnswer(1); // replace it
    Exportar_a_Excell(&fuente);

    ASSERT_EQ(dialogos.kinds().last(), QStringLiteral("AvisoError"));
    // The details hold the system's error number, the path with the platform's separators, and the
    // system's text for that number.
    EXPECT_EQ(dialogos.shown().back().details,
              QStringLiteral("Error %1 al grabar el fichero %2: %3")
                  .arg(ENOSPC)
                  .arg(QDir::toNativeSeparators(fichero), QString::fromLocal8Bit(std::strerror(ENOSPC))));
    EXPECT_TRUE(escritorio.abiertos.isEmpty());
    EXPECT_EQ(LeerFichero(fichero), antiguo);
    EXPECT_EQ(QDir(disco.ruta()).entryList(QDir::Files | QDir::Hidden), antes);
}

// A disk that takes no more: the library's own writes of the workbook fail
// as on a full disk. The user reads the system's reason in the text every
// file of the program gives, the file that was there stays as it was, no
// new or temporary file is left, and nothing is opened.
TEST_F(ExportacionTest, AFullDiskIsToldWithTheSystemsReasonAndLeavesNoFile)
{
    const QByteArray antiguo("el fichero de ayer");
    // One pass writes a new file and one replaces an existing one; both must fail the same way.
    for (const bool existe : {false, true}) {
        SCOPED_TRACE(existe ? "replacing a file" : "a new file");
        const QString fichero = ruta(QStringLiteral("lista.xlsx"));
        if (existe)
            escribir(fichero, antiguo);
        dialogos.clear();
        elegir({QStringLiteral("Nombre"), QStringLiteral("Importe")}, fichero);
        // The replace question is only raised when the file exists, so only then is its answer
        // queued.
        if (existe)
            dialogos.queueAnswer(1); // replace it
        // Every write through ReplacementFile now fails with ENOSPC; it is set back to 0 right
        // after the export, before any ASSERT can end the test with the failure still active.
        ReplacementFile::setWriteFailureForTests(ENOSPC);
        Exportar_a_Excell(&fuente);
        ReplacementFile::setWriteFailureForTests(0);

        ASSERT_EQ(dialogos.kinds().last(), QStringLiteral("AvisoError"));
        EXPECT_EQ(dialogos.shown().back().text, QStringLiteral("No se ha podido exportar la lista a Excel."));
        EXPECT_EQ(dialogos.shown().back().details,
                  QStringLiteral("Error %1 al grabar el fichero %2: %3")
                      .arg(ENOSPC)
                      .arg(QDir::toNativeSeparators(fichero), QString::fromLocal8Bit(std::strerror(ENOSPC))));
        EXPECT_TRUE(escritorio.abiertos.isEmpty());
        if (existe) {
            EXPECT_EQ(contenido(fichero), antiguo);
            EXPECT_EQ(ficheros(), QStringList{QStringLiteral("lista.xlsx")});
        } else {
            // A failed new file leaves the folder empty: not even a partial workbook.
            EXPECT_EQ(ficheros(), QStringList{});
        }
    }
}

TEST_F(ExportacionTest, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo)
{
    const QString fichero = ruta(QStringLiteral("lista.xlsx"));
    escribir(fichero, "el fichero de ayer");
    elegir({QStringLiteral("Nombre")}, fichero);
    // 0 declines the replace question, so the export stops after it and the file keeps its bytes.
    dialogos.queueAnswer(0);
    Exportar_a_Excell(&fuente);
    ASSERT_EQ(dialogos.kinds(), (QStringList{"TFormExportacionExcell", "GetSaveFileName", "ConfirmarProceso"}));
    EXPECT_TRUE(dialogos.shown()[2].text.contains(QStringLiteral("ya existe")));
    EXPECT_EQ(contenido(fichero), QByteArray("el fichero de ayer"));

    dialogos.clear();
    elegir({QStringLiteral("Nombre")}, fichero);
    // 1 accepts it: the workbook replaces the file and is then opened.
    dialogos.queueAnswer(1);
    Exportar_a_Excell(&fuente);
    EXPECT_EQ(LectorXlsx(fichero).celda(QStringLiteral("A1")).valor, QStringLiteral("Nombre"));
    EXPECT_EQ(escritorio.abiertos, QStringList{fichero});
}

TEST_F(ExportacionTest, CancelAndDefaultValuesExportNothing)
{
    // Both results other than Aceptado stop the export after the column dialog.
    for (int resultado : {int(ListasEmparejadas::Cancelado), int(ListasEmparejadas::ValoresPorDefecto)}) {
        dialogos.clear();
        elegir({QStringLiteral("Nombre")}, ruta(QStringLiteral("nada.xlsx")), resultado);
        Exportar_a_Excell(&fuente);
        EXPECT_EQ(dialogos.kinds(), QStringList{"TFormExportacionExcell"}) << resultado;
    }
    // Neither pass wrote any file.
    EXPECT_TRUE(ficheros().isEmpty());
}

// An export that ends before its first row (a folder that does not exist)
// tells it in a notice that nothing covers: the progress window is gone
// for good, also while the notice waits for its answer.
TEST_F(ExportacionTest, TheNoticeAfterAnExportIsNotCoveredByItsProgressWindow)
{
    elegir({QStringLiteral("Nombre")}, ruta(QStringLiteral("no/existe.xlsx")));
    bool visto = false;
    // Runs when the error notice is raised: waiting 100 ms lets pending events run, then every
    // visible top-level QProgressDialog counts as covering the notice.
    dialogos.queueAction([&visto](const ui::DialogRequest &) {
        QTest::qWait(100);
        for (QWidget *w : QApplication::topLevelWidgets())
            visto = visto || (qobject_cast<QProgressDialog *>(w) && w->isVisible());
        return 1;
    });
    Exportar_a_Excell(&fuente);
    ASSERT_EQ(dialogos.kinds(), (QStringList{"TFormExportacionExcell", "GetSaveFileName", "AvisoError"}));
    EXPECT_FALSE(visto);
}

// Column numbers start at 0; one letter covers 0 to 25, two letters the next 26 × 26 = 676, so 701
// is "ZZ", the last of them, and 702 starts "AAA".
TEST(ColumnasHoja, NamesRunFromAToZThenAA)
{
    const std::pair<int, const char *> casos[] = {{0, "A"}, {25, "Z"}, {26, "AA"}, {27, "AB"}, {51, "AZ"},
                                                  {52, "BA"}, {701, "ZZ"}, {702, "AAA"}};
    for (const auto &[columna, nombre] : casos)
        EXPECT_EQ(xlsx::columnName(columna), QString::fromLatin1(nombre)) << columna;
}

} // namespace

#include "ExportacionExcell_test.moc"
