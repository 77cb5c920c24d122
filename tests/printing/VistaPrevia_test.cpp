// The program's report preview under the offscreen platform: paging,
// search, saving in each type, the hand-off file's unattended mode, sending.
#include "dialogo_impresion.h"
#include "report_fixture.h"

#include "app/FormatoNumerico.h"
#include "platform/report/ReportDataSets.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportPreparer.h"
#include "platform/report/ReportTemplate.h"
#include "platform/system/Places.h"
#include "platform/system/ReplacementFile.h"
#include "platform/ui/FileDialogs.h"
#include "printing/VistaPrevia.h"
#include "support/DiscoLleno.h"
#include "support/ScriptedDialogs.h"
#include "support/SoloLectura.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

// Builds one prepared report from the listing template over a one-row company dataset and 25
// lines, points the program folder at a temporary folder, and answers file dialogs from a queue.
class VistaPreviaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        empresa.setObjectName(QStringLiteral("tEmpresas"));
        empresa.addField(QStringLiteral("NOMBREFISCAL_EMP"), ds::FieldType::String, 50);
        empresa.open();
        empresa.append();
        empresa.fieldByName(QStringLiteral("NOMBREFISCAL_EMP")).setAsString(QStringLiteral("EMPRESA DE PRUEBA, S.L."));
        empresa.post();
        report_fixture::fillLines(lines, 25);
        // The names given here must be the dataset names the template uses, tEmpresas and tLineas.
        report::ReportDataSets dataSets;
        dataSets.add(QStringLiteral("tEmpresas"), &empresa);
        dataSets.add(QStringLiteral("tLineas"), &lines);
        report::PrepareOptions options;
        // Numbers are formatted by the program's own routine, which gives amounts such as
        // "18.517,50" in the search results.
        options.formatNumber = [](const QString &m, double v) { return FormatearNumero(m, v); };
        informe = report::prepareReport(report::ReportTemplate::fromDocument(report_fixture::listingTemplate()),
                                        dataSets, options);
        // Given with a trailing '/'; the hand-off file and the sender are looked for in this
        // folder.
        places::setProgramFolder(programa.path() + QLatin1Char('/'));
        // Records every request, then hands out the front answer; an empty queue answers nullopt,
        // and a queued nullopt does the same, which the tests use as a cancelled dialog.
        ui::setFileDialogHandler([this](const ui::FileDialogRequest &request) -> std::optional<ui::FileDialogAnswer> {
            peticiones.push_back(request);
            if (respuestas.empty())
                return std::nullopt;
            const auto respuesta = respuestas.front();
            respuestas.erase(respuestas.begin());
            return respuesta;
        });
    }
    void TearDown() override
    {
        // Both are reset so that no later test calls into this fixture after it has been
        // destroyed.
        ui::setFileDialogHandler(nullptr);
        places::setProgramFolder(QString());
    }

    // Writes ListaDireccionesEMail.ini in the program folder, replacing any earlier one in full.
    void handOff(const QByteArray &contenido)
    {
        QFile file(programa.filePath(QStringLiteral("ListaDireccionesEMail.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contenido);
    }
    // Returns an empty array when the file cannot be opened, so a missing file reads the same as
    // an empty one.
    QByteArray leer(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    ds::MemoryDataSet empresa;
    ds::MemoryDataSet lines;
    report::PreparedReport informe;
    QTemporaryDir programa;
    // Saves go here; some tests list its files to prove that nothing was left behind.
    QTemporaryDir salida;
    ScriptedDialogs dialogs;
    std::vector<std::optional<ui::FileDialogAnswer>> respuestas;
    std::vector<ui::FileDialogRequest> peticiones;
};

TEST_F(VistaPreviaTest, PagesThumbnailsAndSearchOnTheSecondPage)
{
    TQRStandardPreview vista;
    vista.setReport(informe);
    EXPECT_EQ(vista.windowTitle(), QStringLiteral("Vista previa del informe : Listado de prueba"));
    EXPECT_EQ(vista.pageCount(), 3);
    EXPECT_EQ(vista.currentPage(), 1);
    // On page 1 Anterior is off while Imprimir and Guardar are on.
    EXPECT_FALSE(vista.button(QStringLiteral("Anterior"))->isEnabled());
    EXPECT_TRUE(vista.button(QStringLiteral("Imprimir"))->isEnabled());
    EXPECT_TRUE(vista.button(QStringLiteral("Guardar"))->isEnabled());
    EXPECT_FALSE(vista.button(QStringLiteral("Cancelar"))->isEnabled());
    EXPECT_EQ(vista.findChild<QListWidget *>(QStringLiteral("Miniaturas"))->count(), 3);

    vista.nextPage();
    EXPECT_EQ(vista.currentPage(), 2);
    vista.lastPage();
    EXPECT_EQ(vista.currentPage(), 3);
    EXPECT_FALSE(vista.button(QStringLiteral("Siguiente"))->isEnabled());
    // nextPage() on the last page leaves it at 3.
    vista.nextPage();
    EXPECT_EQ(vista.currentPage(), 3);
    vista.firstPage();

    // The search ignores case, since "concepto 15" finds the "Concepto 15" line; it returns the
    // pages that hold the text and moves the view to one of them.
    EXPECT_EQ(vista.find(QStringLiteral("concepto 15")), QList<int>{2});
    EXPECT_EQ(vista.currentPage(), 2);
    const auto *resultados = vista.findChild<QListWidget *>(QStringLiteral("ResultadosBusqueda"));
    ASSERT_EQ(resultados->count(), 1);
    EXPECT_EQ(resultados->item(0)->text(), QStringLiteral("Página 2: Concepto 15 18.517,50"));
    // The text is on every page, and the pages come back in order.
    EXPECT_EQ(vista.find(QStringLiteral("Página")), (QList<int>{1, 2, 3}));
    EXPECT_EQ(vista.currentPage(), 2); // the first at or after the page shown
    EXPECT_TRUE(vista.find(QStringLiteral("no está")).isEmpty());

    // Zoom before the click, so Ampliar must make it strictly larger.
    const double zoom = vista.zoom();
    vista.button(QStringLiteral("Ampliar"))->click();
    EXPECT_GT(vista.zoom(), zoom);
}

TEST_F(VistaPreviaTest, SavingInEachTypeWritesTheFileAndNamesIt)
{
    TQRStandardPreview vista;
    vista.setReport(informe);
    struct Caso {
        const char *nombre;
        int filtro; // position in the dialog's filter
        const char *escrito;
        int extensionIndicada;
    };
    // Each case gives the typed name, the chosen filter (1 to 8), the file expected on disk and
    // the expected ExtensionIndicada; "i" without a suffix under PDF becomes "i.PDF".
    const Caso casos[] = {
        {"a.qrp", 1, "a.qrp", 0}, {"b.htm", 2, "b.htm", 1}, {"c.pdf", 3, "c.pdf", 2}, {"d.rtf", 4, "d.rtf", 3},
        {"e.xls", 5, "e.xls", 4}, {"f.txt", 6, "f.txt", 5}, {"g.qrx", 7, "g.qrx", 6}, {"h.csv", 8, "h.csv", 7},
        {"i", 3, "i.PDF", 2},     {"j.html", 2, "j.html", 2}, // ".html" leaves the type index as it was
    };
    for (const Caso &c : casos) {
        respuestas.push_back(ui::FileDialogAnswer{salida.filePath(QLatin1String(c.nombre)), c.filtro});
        dialogs.clear();
        // Each SaveClick takes one queued answer.
        vista.SaveClick();
        const QString escrito = salida.filePath(QLatin1String(c.escrito));
        EXPECT_TRUE(QFileInfo(escrito).size() > 0) << c.nombre;
        EXPECT_EQ(vista.ExtensionIndicada, c.extensionIndicada) << c.nombre;
        if (c.filtro == 1) {
            // The page file itself: no message, nothing to send.
            EXPECT_TRUE(dialogs.shown().empty());
            EXPECT_TRUE(vista.FFichero.isEmpty());
            EXPECT_EQ(report::PreparedReport::load(escrito).pages.size(), 3);
        } else {
            ASSERT_EQ(dialogs.shown().size(), 1u) << c.nombre;
            EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("Informe guardado en: \r\n") + escrito);
            EXPECT_EQ(vista.FFichero, escrito);
        }
    }
    // Without a hand-off file the dialog proposes PDF.
    EXPECT_EQ(peticiones.front().filterIndex, 3);
    EXPECT_EQ(peticiones.front().fileName, QStringLiteral("*.PDF"));
    EXPECT_EQ(peticiones.front().title, QStringLiteral("Guardar informe"));

    // A cancelled save writes nothing and forgets the last file.
    respuestas.push_back(std::nullopt);
    vista.SaveClick();
    EXPECT_TRUE(vista.FFichero.isEmpty());
}

// "Guardar" on a disk that takes no more (every write fails as on a full
// disk): in every type the user is told why, no file is left (a file of
// that name stays as it was) and nothing says it was saved.
TEST_F(VistaPreviaTest, ASaveThatCannotBeWrittenSaysWhyAndLeavesNoFile)
{
    TQRStandardPreview vista;
    vista.setReport(informe);
    vista.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&vista));
    QPushButton *guardar = vista.button(QStringLiteral("Guardar"));
    // The C library's text for ENOSPC, decoded locally as the message is expected to carry it.
    const QString motivo = QString::fromLocal8Bit(std::strerror(ENOSPC));
    const QByteArray anterior("el informe de ayer");
    struct Caso {
        const char *nombre;
        int filtro;
        bool existe; // a file of that name was there before
    };
    // Every filter once with no earlier file, "i" saved as "i.PDF", then three names where an
    // earlier file already exists.
    const Caso casos[] = {
        {"a.qrp", 1, false}, {"b.htm", 2, false}, {"c.pdf", 3, false}, {"d.rtf", 4, false},
        {"e.xls", 5, false}, {"f.txt", 6, false}, {"g.qrx", 7, false}, {"h.csv", 8, false},
        {"i", 3, false},     {"j.rtf", 4, true},  {"k.qrp", 1, true},  {"l.xls", 5, true},
    };
    for (const Caso &c : casos) {
        const QString nombre = salida.filePath(QLatin1String(c.nombre));
        // Same rule as for saving: a name without a suffix gets ".PDF".
        const QString escrito = QFileInfo(nombre).suffix().isEmpty() ? nombre + QStringLiteral(".PDF") : nombre;
        if (c.existe) {
            QFile file(escrito);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(anterior);
        }
        // The failure is switched on only around the click and off right after it, so the earlier
        // file written above and the later cases are untouched.
        ReplacementFile::setWriteFailureForTests(ENOSPC);
        respuestas.push_back(ui::FileDialogAnswer{nombre, c.filtro});
        dialogs.clear();
        // A click on the real button rather than SaveClick(), so the button's connection is
        // covered too.
        QTest::mouseClick(guardar, Qt::LeftButton);
        ReplacementFile::setWriteFailureForTests(0);

        ASSERT_EQ(dialogs.shown().size(), 1u) << c.nombre;
        EXPECT_EQ(dialogs.shown()[0].kind, QStringLiteral("Error")) << c.nombre;
        const QString texto = dialogs.shown()[0].text;
        EXPECT_TRUE(texto.contains(QDir::toNativeSeparators(escrito)) && texto.contains(motivo))
            << c.nombre << ": " << texto.toStdString();
        // One wording for every type, the workbook's included.
        EXPECT_TRUE(texto.contains(QStringLiteral("Error %1 al grabar el fichero %2: %3")
                                       .arg(ENOSPC)
                                       .arg(QDir::toNativeSeparators(escrito), motivo)))
            << c.nombre << ": " << texto.toStdString();
        // An empty status bar: nothing claims the report was saved.
        EXPECT_TRUE(vista.statusBar()->currentMessage().isEmpty()) << c.nombre;
        EXPECT_TRUE(vista.FFichero.isEmpty()) << c.nombre;
        // Hidden files are listed too, so a stray file left by the failed write would be seen.
        const QStringList quedan = QDir(salida.path()).entryList(QDir::Files | QDir::Hidden);
        if (c.existe) {
            // Only the earlier file remains, byte for byte; it is removed so the next case starts
            // from an empty folder.
            EXPECT_EQ(quedan, QStringList{QFileInfo(escrito).fileName()}) << c.nombre;
            EXPECT_EQ(leer(escrito), anterior) << c.nombre;
            QFile::remove(escrito);
        } else {
            EXPECT_TRUE(quedan.isEmpty()) << c.nombre << ": " << quedan.join(QLatin1Char(' ')).toStdString();
        }
    }

    // "Enviar email" saving to the hand-off file's name: the same error,
    // no file and nothing handed to the sender.
    const QString rtf = salida.filePath(QStringLiteral("adjunto.rtf"));
    // Written before the failure is switched on; NombreArchivo gives FormActivate the .rtf name,
    // and GenerarPDF=0 keeps activation from saving by itself.
    handOff("[Configuracion]\r\nNombreArchivo=" + rtf.toUtf8() + "\r\nGenerarPDF=0\r\n");
    vista.FormActivate();
    ASSERT_EQ(vista.FFichero, rtf);
    ReplacementFile::setWriteFailureForTests(ENOSPC);
    dialogs.clear();
    QTest::mouseClick(vista.button(QStringLiteral("EnviarEmail")), Qt::LeftButton);
    ReplacementFile::setWriteFailureForTests(0);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_TRUE(dialogs.shown()[0].text.contains(motivo)) << dialogs.shown()[0].text.toStdString();
    EXPECT_TRUE(QDir(salida.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // The hand-off file got no RutaAdjunto line, so no attachment was handed on.
    EXPECT_FALSE(leer(programa.filePath(QStringLiteral("ListaDireccionesEMail.ini"))).contains("RutaAdjunto"));
}

// "Guardar" in every type onto a real full disk that holds a file of each
// name from an earlier save: the system's reason naming the file, nothing
// said saved, and every earlier file byte for byte as it was.
TEST_F(VistaPreviaTest, ASaveOntoARealFullDiskKeepsEveryEarlierFile)
{
    // A real file system that can be filled; the test is skipped where none can be mounted.
    DiscoLleno disco;
    if (!disco.montado())
        GTEST_SKIP() << disco.motivo().toStdString();
    TQRStandardPreview vista;
    vista.setReport(informe);
    vista.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&vista));
    struct Caso {
        const char *nombre;
        int filtro;
    };
    const Caso casos[] = {{"a.qrp", 1}, {"b.htm", 2}, {"c.pdf", 3}, {"d.rtf", 4},
                          {"e.xls", 5}, {"f.txt", 6}, {"g.qrx", 7}, {"h.csv", 8}};
    // The earlier files are written before the disk is filled, so each one exists with known
    // bytes.
    for (const Caso &c : casos)
        disco.escribir(QLatin1String(c.nombre), QByteArray("el informe de ayer en ") + c.nombre);
    disco.llenar();
    // The listing is taken once, after filling, and every case must leave it the same.
    const QStringList antes = QDir(disco.ruta()).entryList(QDir::Files | QDir::Hidden);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString nombre = disco.ruta() + QLatin1String(c.nombre);
        respuestas.push_back(ui::FileDialogAnswer{nombre, c.filtro});
        dialogs.clear();
        QTest::mouseClick(vista.button(QStringLiteral("Guardar")), Qt::LeftButton);
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown()[0].kind, QStringLiteral("Error"));
        EXPECT_TRUE(dialogs.shown()[0].text.contains(QStringLiteral("Error %1 al grabar el fichero %2: %3")
                                                         .arg(ENOSPC)
                                                         .arg(QDir::toNativeSeparators(nombre),
                                                              QString::fromLocal8Bit(std::strerror(ENOSPC)))))
            << dialogs.shown()[0].text.toStdString();
        EXPECT_TRUE(vista.statusBar()->currentMessage().isEmpty());
        EXPECT_EQ(LeerFichero(nombre), QByteArray("el informe de ayer en ") + c.nombre);
        EXPECT_EQ(QDir(disco.ruta()).entryList(QDir::Files | QDir::Hidden), antes);
    }
}

// "Imprimir" through the real print dialog to a PDF file: a file that
// reads whole, every page in it; onto a real full disk the system's reason
// naming the file, and an earlier file byte for byte as it was (a new name:
// no file at all).
TEST_F(VistaPreviaTest, PrintingToAFileStoresItWholeOrKeepsTheEarlierOne)
{
    // Same disk as above; without it the test is skipped.
    DiscoLleno disco;
    if (!disco.montado())
        GTEST_SKIP() << disco.motivo().toStdString();
    TQRStandardPreview vista;
    vista.setReport(informe);
    vista.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&vista));
    const QByteArray anterior = "%PDF-1.4 el informe de ayer";
    struct Caso {
        const char *nombre;
        bool existe; // a file of that name was there before
        bool lleno;
    };
    // Both cases on a disk with room come before the two on a full disk, since filling is done
    // once and never undone.
    const Caso casos[] = {
        {"nuevo.pdf", false, false},
        {"viejo.pdf", true, false},
        {"otro.pdf", false, true},
        {"anterior.pdf", true, true},
    };
    for (const Caso &c : casos)
        if (c.existe)
            disco.escribir(QLatin1String(c.nombre), anterior);
    bool lleno = false;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        if (c.lleno && !lleno) {
            disco.llenar();
            lleno = true;
        }
        const QString fichero = disco.ruta() + QLatin1String(c.nombre);
        const QStringList antes = QDir(disco.ruta()).entryList(QDir::Files | QDir::Hidden);
        dialogs.clear();
        // The queued action drives the print dialog to print to this file.
        dialogs.queueAction(dialogo_impresion::imprimirAFichero(fichero));
        QTest::mouseClick(vista.button(QStringLiteral("Imprimir")), Qt::LeftButton);
        const QByteArray escrito = LeerFichero(fichero);
        if (!c.lleno) {
            EXPECT_EQ(dialogs.kinds(), QStringList{QStringLiteral("QPrintDialog")});
            // A whole PDF: its header at the start and "%%EOF" at the end once trailing whitespace
            // is dropped.
            EXPECT_TRUE(escrito.startsWith("%PDF") && escrito.trimmed().endsWith("%%EOF"));
            // One page object for each page of the preview.
            EXPECT_EQ(escrito.count("/Type /Page\n"), vista.pageCount());
            continue;
        }
        // The print dialog first, then one error.
        ASSERT_EQ(dialogs.kinds(), (QStringList{QStringLiteral("QPrintDialog"), QStringLiteral("Error")}));
        EXPECT_TRUE(dialogs.shown()[1].text.contains(QStringLiteral("Error %1 al grabar el fichero %2: %3")
                                                         .arg(ENOSPC)
                                                         .arg(QDir::toNativeSeparators(fichero),
                                                              QString::fromLocal8Bit(std::strerror(ENOSPC)))))
            << dialogs.shown()[1].text.toStdString();
        EXPECT_EQ(escrito, c.existe ? anterior : QByteArray());
        // The same listing as before the print, so neither a new file nor a stray one was left.
        EXPECT_EQ(QDir(disco.ruta()).entryList(QDir::Files | QDir::Hidden), antes);
    }
}

TEST_F(VistaPreviaTest, TheHandOffFileProposesTheTypeAndCanForbidSaving)
{
    // PuedeGuardar=0 refuses saving before any file dialog is asked for.
    handOff("[Configuracion]\r\nIndiceFiltroQRDefecto=5\r\nPuedeGuardar=0\r\n");
    TQRStandardPreview vista;
    vista.setReport(informe);
    vista.SaveClick();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("No tiene permisos para guardar/enviar el informe.\r\n"
                                                      "Consulte con su Administrador de Kormi6 SQL"));
    EXPECT_TRUE(peticiones.empty());

    handOff("[Configuracion]\r\nIndiceFiltroQRDefecto=5\r\n");
    // Cancels the dialog once the request has been recorded.
    respuestas.push_back(std::nullopt);
    vista.SaveClick();
    ASSERT_EQ(peticiones.size(), 1u);
    // With the value 5 in the hand-off file, the dialog opens on its 8th filter and proposes
    // "*.CSV".
    EXPECT_EQ(peticiones[0].filterIndex, 8);
    EXPECT_EQ(peticiones[0].fileName, QStringLiteral("*.CSV"));
}

TEST_F(VistaPreviaTest, ThePreviewClosesByItselfOnlyWhenTheHandOffFileAsks)
{
    const QString pdf = salida.filePath(QStringLiteral("adjunto.pdf"));
    struct Caso {
        QByteArray fichero; // empty: no hand-off file
        bool cierra;
    };
    // Only a NombreArchivo together with GenerarPDF=1 makes the preview write the PDF and close by
    // itself.
    const Caso casos[] = {
        {QByteArray(), false},
        {"[Configuracion]\r\nNombreArchivo=" + pdf.toUtf8() + "\r\n", false},
        {"[Configuracion]\r\nNombreArchivo=" + pdf.toUtf8() + "\r\nGenerarPDF=0\r\n", false},
        {"[Configuracion]\r\nNombreArchivo=" + pdf.toUtf8() + "\r\nGenerarPDF=1\r\n", true},
    };
    for (const Caso &c : casos) {
        // Both files are removed each round, so a case sees only what it made itself.
        QFile::remove(programa.filePath(QStringLiteral("ListaDireccionesEMail.ini")));
        QFile::remove(pdf);
        if (!c.fichero.isEmpty())
            handOff(c.fichero);
        // The QPointer turns null once the window is deleted, which is how closing by itself is
        // observed.
        QPointer<TQRStandardPreview> vista = TQRStandardPreview::Mostrar(informe);
        if (c.cierra) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return vista.isNull(); }, 5000));
            EXPECT_TRUE(leer(pdf).startsWith("%PDF"));
        } else {
            // Gives a self-close 1.5 seconds to happen before the window is required to still be
            // there.
            QTest::qWait(1500);
            ASSERT_FALSE(vista.isNull()) << c.fichero.constData();
            EXPECT_TRUE(vista->isVisible());
            EXPECT_FALSE(QFile::exists(pdf));
            vista->close();
        }
    }
}

TEST_F(VistaPreviaTest, SendingSavesTheFileNamesItAndStartsTheSender)
{
    TQRStandardPreview vista;
    vista.setReport(informe);
    // No hand-off file: saving was never allowed.
    vista.SendMailClick();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].kind, QStringLiteral("Warning"));

    // The sender: a program in the program folder that leaves a mark.
    const QString marca = salida.filePath(QStringLiteral("enviado"));
    // The name is the sender's, but the content is a shell script that writes its working folder
    // into the mark.
    const QString gestor = programa.filePath(QStringLiteral("Kormi6_GestorEmails.exe"));
    {
        QFile script(gestor);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\npwd > '" + marca.toUtf8() + "'\n");
    }
    // Owner execute permission is needed for it to start.
    QFile::setPermissions(gestor, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(TQRStandardPreview::RutaGestorEmails(), gestor);

    const QString rtf = salida.filePath(QStringLiteral("informe.rtf"));
    handOff("[Direcciones]\r\nDireccionEMail0=a@b.es\r\n[Configuracion]\r\nNombreArchivo=" + rtf.toUtf8()
            + "\r\nIndiceFiltroQRDefecto=3\r\nGenerarPDF=0\r\n");
    vista.FormActivate();
    EXPECT_EQ(vista.FFichero, rtf);
    // 3 is the RTF index, as "d.rtf" gave in the save test.
    vista.ExtensionIndicada = 3;
    dialogs.clear();
    vista.SendMailClick();
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_TRUE(leer(rtf).startsWith("{\\rtf1"));
    const QByteArray ini = leer(programa.filePath(QStringLiteral("ListaDireccionesEMail.ini")));
    // The earlier [Direcciones] section is kept at the start, and RutaAdjunto is added naming the
    // saved file.
    EXPECT_TRUE(ini.startsWith("[Direcciones]\r\nDireccionEMail0=a@b.es\r\n[Configuracion]\r\n"));
    EXPECT_TRUE(ini.contains("RutaAdjunto=" + rtf.toUtf8() + "\r\n"));
    EXPECT_TRUE(ini.contains("IndiceFiltroQRDefecto=3\r\n"));
    // The sender runs on its own, so the test waits up to 5 seconds for its mark.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(marca); }, 5000));
    // The canonical path is compared, so the folder still matches when the temporary path runs
    // through a symbolic link.
    EXPECT_EQ(leer(marca).trimmed(), QDir(programa.path()).canonicalPath().toUtf8());

    // A file without an export filter, or a cancelled save: nothing is sent.
    QFile::remove(marca);
    // A ".doc" file has no export filter.
    vista.FFichero = salida.filePath(QStringLiteral("informe.doc"));
    vista.SendMailClick();
    vista.FFichero.clear();
    // Cancels the save that this send asks for.
    respuestas.push_back(std::nullopt);
    vista.SendMailClick();
    // A short wait, so that a sender started by mistake would have time to leave its mark.
    QTest::qWait(300);
    EXPECT_FALSE(QFile::exists(marca));
    EXPECT_FALSE(QFile::exists(vista.FFichero));
}

// A program installed read-only for every user, holding the e-mail sender
// and the hand-off file of an earlier sending, whose attachment it names:
// the report saved elsewhere with "Guardar", "Enviar email" is refused with
// a notice that names the program's folder and why; the sender is not
// started, the earlier hand-off file stays as it was, and nothing goes to
// the user's data folder, where the sender would never look.
TEST_F(VistaPreviaTest, WithAReadOnlyProgramFolderSendingIsRefusedAndNoStaleFileIsHandedOver)
{
    const QString carpeta = salida.filePath(QStringLiteral("programa"));
    const QString marca = salida.filePath(QStringLiteral("enviado"));
    const QString anterior = salida.filePath(QStringLiteral("anterior.rtf"));
    const QByteArray envioAnterior = "[Direcciones]\r\nDireccionEMail0=a@b.es\r\n[Configuracion]\r\nNombreArchivo="
                                     + anterior.toUtf8() + "\r\nRutaAdjunto=" + anterior.toUtf8()
                                     + "\r\nGenerarPDF=0\r\n";
    const SoloLectura programaSoloLectura(
        carpeta, {{QStringLiteral("ListaDireccionesEMail.ini"), envioAnterior},
                  {QStringLiteral("Kormi6_GestorEmails.exe"), "#!/bin/sh\ntouch '" + marca.toUtf8() + "'\n", true}});
    if (!programaSoloLectura.montada())
        GTEST_SKIP() << "no read-only file system can be mounted here: " << programaSoloLectura.error();
    QTemporaryDir datosUsuario;
    // The program folder is the read-only one; the user data folder is a fresh empty one, so
    // anything written there would show.
    places::setProgramFolder(carpeta + QLatin1Char('/'));
    places::setUserDataFolder(datosUsuario.path());
    const QString envio = QDir(carpeta).filePath(QStringLiteral("ListaDireccionesEMail.ini"));

    TQRStandardPreview vista;
    vista.setReport(informe);
    vista.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&vista));
    vista.FormActivate();
    // FormActivate took NombreArchivo from the earlier hand-off file.
    EXPECT_EQ(vista.FFichero, anterior);
    const QString nuevo = salida.filePath(QStringLiteral("nuevo.rtf"));
    // Filter 4 is RTF, as in the save test.
    respuestas.push_back(ui::FileDialogAnswer{nuevo, 4});
    QTest::mouseClick(vista.button(QStringLiteral("Guardar")), Qt::LeftButton);
    ASSERT_TRUE(leer(nuevo).startsWith("{\\rtf1"));
    // The send now names this file, not the earlier attachment.
    EXPECT_EQ(vista.FFichero, nuevo);

    dialogs.clear();
    QTest::mouseClick(vista.button(QStringLiteral("EnviarEmail")), Qt::LeftButton);
    ASSERT_EQ(dialogs.shown().size(), 1u) << dialogs.kinds().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(dialogs.shown()[0].text,
              QStringLiteral("No se ha enviado el informe: el fichero \"ListaDireccionesEMail.ini\" no se ha podido "
                             "grabar en la carpeta del programa, %1, el único sitio donde lo lee el gestor de correo."
                             "\r\n%2")
                  .arg(QDir::toNativeSeparators(carpeta + QLatin1Char('/')), SoloLectura::AvisoGrabar(envio)));
    QTest::qWait(300);
    EXPECT_FALSE(QFile::exists(marca));
    // The earlier hand-off file is unchanged, so its stale RutaAdjunto was not handed over again.
    EXPECT_EQ(leer(envio), envioAnterior);
    EXPECT_TRUE(QDir(datosUsuario.path()).isEmpty());
    // Only the user data folder is reset here; the program folder is reset by TearDown.
    places::setUserDataFolder(QString());
}

// A picture for a person to look at, under a virtual display.
TEST_F(VistaPreviaTest, Captura)
{
    TQRStandardPreview vista;
    vista.setReport(informe);
    vista.resize(1200, 850);
    vista.show();
    // A search first, so the picture shows the results list and the page found.
    vista.find(QStringLiteral("Concepto 15"));
    QTest::qWait(50);
    const QString carpeta = QStringLiteral(NUBRA_BINARY_DIR "/capturas");
    QDir().mkpath(carpeta);
    EXPECT_TRUE(vista.grab().save(carpeta + QStringLiteral("/VistaPrevia.png")));
}

// Maximised on the screen's free area with nothing beyond it ("Cerrar"
// included) on a 1400 x 900 screen or smaller; Escape closes it.
TEST_F(VistaPreviaTest, ThePreviewFitsTheScreenAndEscapeClosesIt)
{
    QPointer<TQRStandardPreview> vista = TQRStandardPreview::Mostrar(informe);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(vista));
    const QRect libre = vista->screen()->availableGeometry();
    // The minimum size fits a 1400 x 900 screen, or the free area when that is smaller.
    EXPECT_LE(vista->minimumSizeHint().width(), qMin(1400, libre.width()));
    EXPECT_LE(vista->minimumSizeHint().height(), qMin(900, libre.height()));
    EXPECT_TRUE(libre.contains(vista->geometry())) << vista->width() << "x" << vista->height();
    QPushButton *cerrar = vista->button(QStringLiteral("Cerrar"));
    // Cerrar's rectangle in window coordinates, which must lie wholly inside the window.
    const QRect boton(cerrar->mapTo(vista, QPoint(0, 0)), cerrar->size());
    EXPECT_TRUE(vista->rect().contains(boton));
    EXPECT_TRUE(cerrar->isVisible());

    const QString carpeta = QStringLiteral(NUBRA_BINARY_DIR "/capturas/");
    QDir().mkpath(carpeta);
    // grabWindow(0) takes the whole screen, for a person to look at.
    vista->screen()->grabWindow(0).save(carpeta + QStringLiteral("vista_previa_pantalla.png"));

    vista->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(vista));
    QTest::keyClick(vista, Qt::Key_Escape);
    // Escape closes the window and its deletion is deferred; flushing deferred deletes lets the
    // QPointer be checked at once.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(vista.isNull());
}

} // namespace
