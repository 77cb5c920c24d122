// The template data module's operations on FORMULARIOS and LISTADOS as an
// ordinary user: create by import, export byte for byte, edit saved back,
// preview, print, copy, and the selection record.
#include "plantillas_fixture.h"

#include "app/Varios.h"
#include "components/qvDBEditLookupSrc.h"
#include "components/qvDBGrid.h"
#include "components/qvScan.h"
#include "platform/report/ReportDesignerWindow.h"
#include "platform/ui/SilentAbort.h"
#include "printing/CopiarPlantilla.h"

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

const QString kFormularios = QStringLiteral("FORMULARIOS");
const QString kListados = QStringLiteral("LISTADOS");

// Type 349 is used for both the row and the CrearFormulario call; the import's bytes must come
// back unchanged both from the posted column and from the exported file.
TEST_F(PlantillasTest, CreatingImportsTheFileAndExportingGivesItBackByteForByte)
{
    const QByteArray documento = report_fixture::listingTemplate();
    const QString origen = writeFile(QStringLiteral("borrador.QR2"), documento);
    nuevaPlantilla(datos.tFormularios, QStringLiteral("BORRADOR 349"), 349);

    // Queued before the call so that the import's file dialog answers with the file just written;
    // nothing else in this step asks for a file.
    fileAnswers.push_back(origen);
    informes.CrearFormulario(formulario(), 349);
    // No question on an empty document; the designer opened on the file's
    // document and saved it into the row, which the user then posts.
    EXPECT_EQ(fileRequests.back().title, QStringLiteral("Importar un Informe"));
    EXPECT_EQ(fileRequests.back().filter, QStringLiteral("Ficheros QuickReport (*.QR2)|*.QR2"));
    // Exactly one designer was shown, so the document reached the row through the designer and not
    // by a direct store.
    ASSERT_EQ(dialogs.kinds().count(QStringLiteral("ReportDesigner")), 1);
    EXPECT_EQ(dialogs.shown().back().caption, QStringLiteral("Edición Formulario"));
    // CrearFormulario leaves the row in Edit and does not post it, so the test posts before
    // guardado() reads the column from the database.
    EXPECT_EQ(datos.tFormularios.state(), ds::DataSetState::Edit);
    datos.tFormularios.post();
    EXPECT_EQ(guardado(kFormularios, QStringLiteral("FORMULARIO"), QStringLiteral("BORRADOR 349")), documento);

    // A second import or export of the type proposes the last file.
    const QString destino = dir.filePath(QStringLiteral("exportado.QR2"));
    fileAnswers.push_back(destino);
    dialogs.setDefaultAnswer(0); // the designer closes without saving
    // The export's file dialog is given a different destination, while the proposed fileName must
    // still be origen, the file of the earlier import of the same type.
    informes.SalvarFormulario(formulario(), 349);
    EXPECT_EQ(fileRequests.back().title, QStringLiteral("Exportar un Informe"));
    EXPECT_EQ(fileRequests.back().fileName, origen);
    EXPECT_EQ(readFile(destino), documento);
}

// Listings of type 0 behave like forms for import and export, except that their export proposes no
// file name.
TEST_F(PlantillasTest, ListingsCreateExportAndProposeNoNameForFreeListings)
{
    const QByteArray documento = report_fixture::listingTemplate();
    nuevaPlantilla(datos.tListados, QStringLiteral("CONCEPTOS"), 0);
    fileAnswers.push_back(writeFile(QStringLiteral("conceptos.qr2"), documento));
    // The listing row was created without a document, so no overwrite question comes before the
    // import's file dialog.
    informes.CrearListado(listado(), 0);
    EXPECT_EQ(fileRequests.back().title, QStringLiteral("Importar un Listado"));
    EXPECT_EQ(dialogs.shown().back().caption, QStringLiteral("Edición Listado"));
    datos.tListados.post();
    EXPECT_EQ(guardado(kListados, QStringLiteral("LISTADO"), QStringLiteral("CONCEPTOS")), documento);

    const QString destino = dir.filePath(QStringLiteral("salida.QR2"));
    fileAnswers.push_back(destino);
    informes.SalvarListado(listado(), 0);
    // The import just above used a file, yet for a type-0 listing the export's request carries an
    // empty fileName.
    EXPECT_TRUE(fileRequests.back().fileName.isEmpty());
    EXPECT_EQ(readFile(destino), documento);

    // Previewed over the offered datasets: the listing's own lines.
    informes.PrevisualizarListado(listado());
    ASSERT_EQ(previews.size(), 1u);
    // Three pages: the page count that the fixture's lines give for listingTemplate, the same
    // count the preview tests expect.
    EXPECT_EQ(previews.back().pages.size(), 3);
}

// Each of the five operations on a template with no document shows the one notice and stops before
// any file dialog, preview or print.
TEST_F(PlantillasTest, AnEmptyDocumentIsReportedAndOpensNoFileDialog)
{
    nuevaPlantilla(datos.tFormularios, QStringLiteral("VACIO"), 0);
    using Operacion = std::function<void()>;
    const Operacion operaciones[] = {
        [&] { informes.SalvarFormulario(formulario(), 0); },
        [&] { informes.EditarFormulario(formulario(), false, false); },
        [&] { informes.PrevisualizarFormulario(formulario()); },
        [&] { informes.ImprimirFormulario(formulario()); },
        [&] { informes.SalvarListado(listado(), 0); },
    };
    nuevaPlantilla(datos.tListados, QStringLiteral("VACIO"), 0);
    for (const Operacion &operacion : operaciones) {
        // Only the dialogs are cleared for each operation; fileRequests, previews and impresiones
        // accumulate, so the checks after the loop cover all five operations together.
        dialogs.clear();
        operacion();
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown().front().text, QStringLiteral("No existe plantilla asociada ..."));
    }
    EXPECT_TRUE(fileRequests.empty());
    EXPECT_TRUE(previews.empty());
    EXPECT_TRUE(impresiones.empty());
}

// Creating over a stored document asks first; a "no" keeps it, and a cancelled file dialog in
// CargarFormulario leaves it too.
TEST_F(PlantillasTest, CreatingOverADocumentAsksAndACancelledImportChangesNothing)
{
    const QByteArray documento = report_fixture::listingTemplate();
    nuevaPlantilla(datos.tFormularios, QStringLiteral("CON PLANTILLA"), 0, documento);

    // The queued answer is taken by the ConfirmarProceso question, and 0 declines the overwrite.
    dialogs.queueAnswer(0); // no, keep it
    informes.CrearFormulario(formulario(), 0);
    ASSERT_FALSE(dialogs.shown().empty());
    EXPECT_EQ(dialogs.shown().back().kind, QStringLiteral("ConfirmarProceso"));
    EXPECT_EQ(dialogs.shown().back().text,
              QStringLiteral("El formulario ya tiene una plantilla asociada,\n\r¿ desea sobreescribirla ?"));
    // Even after the refusal the row is found in Edit, with the old document and no file request.
    EXPECT_EQ(datos.tFormularios.state(), ds::DataSetState::Edit);
    EXPECT_EQ(formulario().value().toByteArray(), documento);
    EXPECT_TRUE(fileRequests.empty());

    fileAnswers.push_back(QString()); // the file dialog is cancelled
    // With an empty answer queued, one file request is made and then nothing else happens: no
    // designer, and the column still holds documento.
    informes.CargarFormulario(formulario(), 0);
    EXPECT_EQ(fileRequests.size(), 1u);
    EXPECT_FALSE(dialogs.kinds().contains(QStringLiteral("ReportDesigner")));
    EXPECT_EQ(formulario().value().toByteArray(), documento);
}

// A file that is not a template of ours is refused where it comes in: the
// notice names the file and why, no designer opens, the template is left as
// it was, not even put in editing.
TEST_F(PlantillasTest, ImportingAForeignDocumentFailsWithTheMessagesAndKeepsTheTemplate)
{
    const QByteArray documento = report_fixture::listingTemplate();
    nuevaPlantilla(datos.tFormularios, QStringLiteral("MODELO"), 349, documento);
    // The file's bytes are not a document in the program's template format; only the refusal's
    // wording is checked, not anything about the bytes.
    const QString ajeno = writeFile(QStringLiteral("ajeno.QR2"), QByteArrayLiteral("TPF0\x0bTQuickRep\x08QuickRep1"));
    fileAnswers.push_back(ajeno);
    dialogs.clear();
    informes.CargarFormulario(formulario(), 349);
    QStringList textos;
    for (const ui::DialogRequest &r : dialogs.shown())
        textos << r.text;
    // Exactly one notice; on failure the stream prints every text joined by '|' so an extra
    // message can be seen.
    ASSERT_EQ(textos.size(), 1) << qPrintable(textos.join(QLatin1Char('|')));
    // The path is quoted with native separators, so the expected text follows the platform's
    // separator.
    EXPECT_EQ(textos[0], QStringLiteral("Error en la carga del formulario ...\r\n"
                                        "El fichero %1 no se puede cargar: "
                                        "El documento no es una plantilla de informe de este programa.")
                             .arg(QDir::toNativeSeparators(ajeno)));
    EXPECT_FALSE(dialogs.kinds().contains(QStringLiteral("ReportDesigner")));
    // Browse, not Edit: the refused import never put the row into editing.
    EXPECT_EQ(datos.tFormularios.state(), ds::DataSetState::Browse);
    EXPECT_EQ(formulario().value().toByteArray(), documento);

    // A listing likewise, and a stored foreign document fails to preview.
    nuevaPlantilla(datos.tListados, QStringLiteral("AJENO"), 0, QByteArrayLiteral("TPF0 listado"));
    dialogs.clear();
    // The form still holds its valid document, so its preview succeeds and adds the first entry to
    // previews.
    informes.PrevisualizarFormulario(formulario());
    EXPECT_EQ(previews.size(), 1u);
    // The listing holds foreign bytes: no preview is added and, as the next line checks, no dialog
    // is shown either.
    informes.PrevisualizarListado(listado());
    EXPECT_EQ(previews.size(), 1u);
    EXPECT_TRUE(dialogs.shown().empty()); // the listing preview says nothing of a failed load
    datos.tFormularios.edit();
    datos.tFormularios.fieldByName(QStringLiteral("FORMULARIO")).setValue(QByteArrayLiteral("TPF0 formulario"));
    // The form now holds foreign bytes as well; unlike the listing, its preview reports the
    // failure.
    informes.PrevisualizarFormulario(formulario());
    ASSERT_FALSE(dialogs.shown().empty());
    // Nothing told the reason before: the notice gives it.
    EXPECT_EQ(dialogs.shown().back().text, QStringLiteral("Error al previsualizar el Formulario ... \r\n"
                                                          "El documento no es una plantilla de informe de este programa."));
}

// Runs the real designer window and edits its source before saving.
class DesignerDialogs : public ScriptedDialogs {
public:
    // Called with the live designer window once it is the active modal widget; when empty,
    // designer requests fall through to the scripted answers.
    std::function<void(report::ReportDesignerWindow &)> onDesigner;
    // The zero-delay timer fires only once an event loop turns, which here is the modal loop
    // started by request.run(), so activeModalWidget() is the designer at that moment.
    int show(const ui::DialogRequest &request) override
    {
        if (request.kind != QStringLiteral("ReportDesigner") || !onDesigner)
            return ScriptedDialogs::show(request);
        QTimer::singleShot(0, [this] {
            auto *window = qobject_cast<report::ReportDesignerWindow *>(QApplication::activeModalWidget());
            // ASSERT_NE in a void lambda returns from the lambda on failure, so onDesigner is
            // never called with a null window.
            ASSERT_NE(window, nullptr);
            onDesigner(*window);
        });
        return request.run();
    }
};

// A source edited in the real designer reaches the row only when it passes the check; a failing
// source is refused and the row keeps the last good one.
TEST_F(PlantillasTest, AnEditIsSavedBackIntoTheTemplateOnlyWhenItChecks)
{
    nuevaPlantilla(datos.tFormularios, QStringLiteral("EDITADO"), 0, report_fixture::listingTemplate());
    // The real designer runs under a seam of its own; the fixture's comes back after.
    DesignerDialogs designer;
    designer.onDesigner = [](report::ReportDesignerWindow &window) {
        QString text = window.editor()->toPlainText();
        // The replaced text still checks, and "Fin editado" marks which version was stored.
        window.editor()->setPlainText(text.replace(QStringLiteral("Fin del listado"), QStringLiteral("Fin editado")));
        window.findChild<QPushButton *>(QStringLiteral("Guardar"))->click();
    };
    informes.EditarFormulario(formulario(), false, false);
    datos.tFormularios.post();
    EXPECT_TRUE(guardado(kFormularios, QStringLiteral("FORMULARIO"), QStringLiteral("EDITADO")).contains("Fin editado"));

    // A source that does not check is refused and the window stays until closed.
    designer.onDesigner = [](report::ReportDesignerWindow &window) {
        // A bare "<report>" does not pass the check, so Guardar leaves the window visible and a
        // ShowMessage is recorded; Cerrar then ends the modal run.
        window.editor()->setPlainText(QStringLiteral("<report>"));
        window.findChild<QPushButton *>(QStringLiteral("Guardar"))->click();
        EXPECT_TRUE(window.isVisible());
        window.findChild<QPushButton *>(QStringLiteral("Cerrar"))->click();
    };
    informes.EditarFormulario(formulario(), false, false);
    EXPECT_TRUE(designer.kinds().contains(QStringLiteral("ShowMessage")));
    // The row still holds the first edit, so nothing from the refused source was written into the
    // field.
    EXPECT_TRUE(formulario().value().toByteArray().contains("Fin editado"));
    datos.tFormularios.cancel();
}

TEST_F(PlantillasTest, ATemplateBrokenInTheDatabaseStillOpensInTheDesignerWithItsReason)
{
    // A misspelt field, stored as an earlier check let it be.
    const QByteArray roto = QByteArray(report_fixture::listingTemplate()).replace("NOMBREFISCAL_EMP", "NOMBREFISCAL_EMPX");
    nuevaPlantilla(datos.tFormularios, QStringLiteral("ROTO"), 0, roto);
    DesignerDialogs designer;
    QString problema;
    QString fuente;
    designer.onDesigner = [&](report::ReportDesignerWindow &window) {
        // Both values are read inside the callback, while the window and its editor still exist.
        problema = window.problem();
        fuente = window.editor()->toPlainText();
        // The picture is saved under the build folder for a person to look at; nothing asserts on
        // it.
        QDir().mkpath(QStringLiteral(NUBRA_BINARY_DIR "/capturas"));
        window.grab().save(QStringLiteral(NUBRA_BINARY_DIR "/capturas/disenador_plantilla_rota.png"));
        // The editor gets the sound template back before Guardar, so the save passes the check and
        // the row is mended.
        window.editor()->setPlainText(QString::fromUtf8(report_fixture::listingTemplate()));
        window.findChild<QPushButton *>(QStringLiteral("Guardar"))->click();
    };
    informes.EditarFormulario(formulario(), false, false);
    EXPECT_EQ(fuente, QString::fromUtf8(roto));
    // Shown with the line at fault.
    EXPECT_EQ(problema, QStringLiteral("Plantilla no válida (línea 5): el conjunto de datos \"tEmpresas\" no tiene el "
                                       "campo \"NOMBREFISCAL_EMPX\""));
    // The load's notice before the designer; mended and saved, the edit did not fail.
    ASSERT_EQ(designer.shown().size(), 1u);
    // The load notice carries the reason without the "Plantilla no válida (línea 5)" lead and ends
    // with a period; only the designer's problem() names the line.
    EXPECT_EQ(designer.shown()[0].text, QStringLiteral("Error en la carga del formulario ...\r\nEl conjunto de datos "
                                                       "\"tEmpresas\" no tiene el campo \"NOMBREFISCAL_EMPX\"."));
    datos.tFormularios.post();
    EXPECT_EQ(guardado(kFormularios, QStringLiteral("FORMULARIO"), QStringLiteral("ROTO")), report_fixture::listingTemplate());

    // Damaged XML: the parser's words under a lead that says what failed,
    // in the designer and in the notice after it is closed.
    datos.tFormularios.edit();
    // The <text> element is never closed before </band>, which makes the XML malformed on the
    // second line.
    formulario().setValue(QByteArrayLiteral("<report format=\"nubra7-report\">\n<band kind=\"title\"><text>x</band>\n</report>"));
    datos.tFormularios.post();
    // Clears what the earlier run recorded, so back() below is a notice from this edit.
    designer.clear();
    designer.onDesigner = [&](report::ReportDesignerWindow &window) {
        problema = window.problem();
        window.findChild<QPushButton *>(QStringLiteral("Cerrar"))->click();
    };
    informes.EditarFormulario(formulario(), false, false);
    // The column comes from the XML parser, so only the lead and the fixed middle of the message
    // are pinned.
    EXPECT_TRUE(problema.startsWith(QStringLiteral("Plantilla no válida (línea 2, columna ")));
    EXPECT_TRUE(problema.contains(QStringLiteral(": el documento XML está mal formado: "))) << qPrintable(problema);
    ASSERT_FALSE(designer.shown().empty());
    // After Cerrar the notice repeats the designer's problem word for word under the edit's lead.
    EXPECT_EQ(designer.shown().back().text, QStringLiteral("Error al editar el Formulario ... \r\n") + problema);
    datos.tFormularios.cancel();
}

// The designer window's check() reports the first dataset or field that is not offered, together
// with its line; the editor moves to that line and save() is refused.
TEST_F(PlantillasTest, TheCheckNamesTheFirstDatasetOrFieldAmissWithItsLineAndIsNotSaved)
{
    const QString fuente = QString::fromUtf8(report_fixture::listingTemplate());
    // The line of the source that holds a text, from 1.
    const auto linea = [&](const QString &texto) { return fuente.left(fuente.indexOf(texto)).count(QLatin1Char('\n')) + 1; };
    struct Caso {
        int tipoListado; // -1: a free form, which is offered every registered dataset
        QString de;
        QString a;
        QString esperado;
    };
    // In order: a lines field renamed; a company field renamed to one tEmpresas lacks; the
    // unchanged source under a type-0 listing, where tLineas is not offered and the fault lands on
    // the subDetail band; and the unchanged free form, which passes with an empty problem.
    const Caso casos[] = {
        {-1, QStringLiteral("field=\"IMPORTE\""), QStringLiteral("field=\"IMPORTEX\""),
         QStringLiteral("Plantilla no válida (línea %1): el conjunto de datos \"tLineas\" no tiene el campo \"IMPORTEX\"")
             .arg(linea(QStringLiteral("field=\"IMPORTE\"")))},
        {-1, QStringLiteral("NOMBREFISCAL_EMP"), QStringLiteral("CLAVEACCESO_EMP"),
         QStringLiteral("Plantilla no válida (línea %1): el conjunto de datos \"tEmpresas\" no tiene el campo \"CLAVEACCESO_EMP\"")
             .arg(linea(QStringLiteral("NOMBREFISCAL_EMP")))},
        {0, QString(), QString(),
         QStringLiteral("Plantilla no válida (línea %1): el conjunto de datos \"tLineas\" no está disponible para este tipo de plantilla")
             .arg(linea(QStringLiteral("<band kind=\"subDetail\"")))},
        {-1, QString(), QString(), QString()},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.esperado.toStdString());
        // Both types are prepared again on every round, so each case starts from the same offered
        // datasets.
        informes.PrepararTipoFormulario(0);
        informes.PrepararTipoListado(0);
        const report::ReportDesignerDialog &generador =
            c.tipoListado < 0 ? informes.GeneradorFormularios : informes.GeneradorListados;
        QString texto = fuente;
        if (!c.de.isEmpty())
            texto.replace(c.de, c.a);
        // The window is built directly over the generator's datasets, so check() and save() can be
        // called without a modal run.
        report::ReportDesignerWindow ventana(texto.toUtf8(), generador.offeredDataSets(), {}, {});
        dialogs.clear();
        // check() returns true exactly when no problem is expected, and problem() is empty in that
        // case.
        EXPECT_EQ(ventana.check(), c.esperado.isEmpty());
        EXPECT_EQ(ventana.problem(), c.esperado);
        if (c.esperado.isEmpty())
            continue;
        // A failed check shows one notice whose text equals problem().
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown().back().text, c.esperado);
        // The editor stands on the line named.
        EXPECT_EQ(ventana.editor()->textCursor().blockNumber() + 1,
                  c.esperado.section(QStringLiteral("línea "), 1).section(QLatin1Char(')'), 0, 0).toInt());
        // After a failed check, save() must not accept the dialog.
        ventana.save();
        EXPECT_NE(ventana.result(), QDialog::Accepted);
    }
}

TEST_F(PlantillasTest, PreviewWritesThePreparedCopyAndPrintUsesThePrintState)
{
    nuevaPlantilla(datos.tFormularios, QStringLiteral("FORMULARIO"), 0, report_fixture::listingTemplate());
    // Removed first so the load below can only read the copy that this preview wrote.
    QFile::remove(FotocopiaTemporal());
    informes.PrevisualizarFormulario(formulario());
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews[0].pages.size(), 3);
    EXPECT_EQ(report::PreparedReport::load(FotocopiaTemporal()).toXml(), previews[0].toXml());

    // The print state is set before the call, and the recorded print must carry printer 0 and 3
    // copies.
    informes.ImprimirXCopias = 3;
    informes.ImpresoraSeleccionada = 0;
    informes.ImprimirFormulario(formulario());
    ASSERT_EQ(impresiones.size(), 1u);
    EXPECT_EQ(impresiones[0].impresora, 0);
    EXPECT_EQ(impresiones[0].copias, 3);
    EXPECT_EQ(impresiones[0].informe.pages.size(), 3);

    // A template over a dataset it is not offered fails with the operation's text.
    informes.PrepararTipoListado(0);
    nuevaPlantilla(datos.tListados, QStringLiteral("LINEAS"), 0, report_fixture::listingTemplate());
    EXPECT_THROW(informes.PrevisualizarListado(listado()), ui::SilentAbort);
    EXPECT_TRUE(dialogs.shown().back().text.startsWith(QStringLiteral(
        "Error en la previsualización del listado ...\r\nLa plantilla usa el conjunto de datos \"tLineas\"")));

    // The supervisor key is not there for a template.
    datos.tListados.edit();
    // The lines band is moved onto RxDatosSeleccion with its Titulo and TotalDebe fields and the
    // company field is swapped for CLAVEACCESO_EMP; the failure then reported concerns that
    // company field.
    listado().setValue(QByteArray(report_fixture::listingTemplate()).replace("NOMBREFISCAL_EMP", "CLAVEACCESO_EMP").replace("tLineas", "RxDatosSeleccion").replace("\"CONCEPTO\"", "\"Titulo\"").replace("\"IMPORTE\"", "\"TotalDebe\""));
    EXPECT_THROW(informes.PrevisualizarListado(listado()), ui::SilentAbort);
    EXPECT_TRUE(dialogs.shown().back().text.endsWith(
        QStringLiteral("El conjunto de datos \"tEmpresas\" no tiene el campo \"CLAVEACCESO_EMP\".")));
}

// Answers the copy dialog as a user does: opens its lookup's search
// window, takes the first row offered and accepts. Records what the search
// window offered and its columns.
struct DialogosCopia : ScriptedDialogs {
    // Values of NOMBRE, in query order, from every row the search window offered.
    QStringList ofrecidas;
    // The search grid's Selected() entries, as "field\twidth\ttitle".
    QStringList columnas;
    // Search windows are read and then answered by the scripted seam; copy dialogs get clicks
    // scheduled from inside their own modal run; every other request goes straight to the scripted
    // answers.
    int show(const ui::DialogRequest &request) override
    {
        if (request.kind == QStringLiteral("TqvScan")) {
            auto *scan = static_cast<TqvScan *>(request.dialog);
            columnas = scan->qvDBGridScan->Selected();
            TqvIBQuery *filas = scan->ResultQuery();
            // Walks every row of the result, then rewinds so that the scripted answer takes the
            // first row offered.
            for (filas->first(); !filas->eof(); filas->next())
                ofrecidas << filas->fieldByName(QStringLiteral("NOMBRE")).asString();
            filas->first();
            return ScriptedDialogs::show(request);
        }
        // startsWith lets a kind carrying a suffix after the class name still match.
        if (!request.kind.startsWith(QStringLiteral("TFormCopiarPlantilla")))
            return ScriptedDialogs::show(request);
        QTimer::singleShot(0, [] {
            auto *dialog = qobject_cast<TFormCopiarPlantilla *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            // The lookup's button opens the search window, which comes back into show() as a
            // TqvScan request before the Aceptar click.
            QTest::mouseClick(dialog->Plantillas()->Boton(), Qt::LeftButton);
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("Aceptar")), Qt::LeftButton);
        });
        return request.run();
    }
};

TEST_F(PlantillasTest, CopyTakesTheChosenTemplatesDocumentAndStopsWhenItIsGone)
{
    const QByteArray documento = report_fixture::listingTemplate();
    nuevaPlantilla(datos.tFormularios, QStringLiteral("ORIGEN"), 349, documento);
    // The id is read while the row just created is the current one; the same is done for the
    // destination below.
    const int origen = datos.tFormularios.fieldByName(QStringLiteral("IDFORMULARIOS")).asInteger();
    // A type-0 row with a document: the copy for type 349 must not offer it.
    nuevaPlantilla(datos.tFormularios, QStringLiteral("OTRO TIPO"), 0, QByteArrayLiteral("x"));
    nuevaPlantilla(datos.tFormularios, QStringLiteral("DESTINO"), 349);
    const int destino = datos.tFormularios.fieldByName(QStringLiteral("IDFORMULARIOS")).asInteger();

    // The real dialog: the user opens its lookup's search window, which
    // offers only the other templates of the type, in a column "Formulario"
    // 35 characters wide, takes the row and accepts.
    DialogosCopia copia;
    informes.CopiarFormulario(349);
    // Only ORIGEN is offered: DESTINO is the row being filled, and OTRO TIPO has another type.
    EXPECT_EQ(copia.ofrecidas, QStringList{QStringLiteral("ORIGEN")});
    EXPECT_EQ(copia.columnas, QStringList{QStringLiteral("NOMBRE\t35\tFormulario")});
    EXPECT_EQ(guardado(kFormularios, QStringLiteral("FORMULARIO"), QStringLiteral("DESTINO")), documento);
    // After the copy the current row is again the destination.
    EXPECT_EQ(datos.tFormularios.fieldByName(QStringLiteral("IDFORMULARIOS")).asInteger(), destino);

    // A source that is no longer there stores nothing.
    informes.setElegirPlantilla([](bool, int, int) { return 999999; });
    datos.tFormularios.edit();
    datos.tFormularios.fieldByName(QStringLiteral("FORMULARIO")).clear();
    datos.tFormularios.post();
    copia.clear();
    informes.CopiarFormulario(349);
    ASSERT_FALSE(copia.shown().empty());
    EXPECT_EQ(copia.shown().back().text, QStringLiteral("No se encuentra la plantilla de origen."));
    EXPECT_TRUE(guardado(kFormularios, QStringLiteral("FORMULARIO"), QStringLiteral("DESTINO")).isEmpty());
    EXPECT_NE(origen, destino);
}

// The suite's row -100 is no template to copy from (it holds no document
// here): the copy dialog never offers it, for forms as for listings, and the
// template filled gets the document of the one offered.
TEST_F(PlantillasTest, TheCopyDialogNeverOffersTheSuitesReservedRow)
{
    // Inserted as administrator, with the same types as the rows made below, so only its id of
    // -100 can keep it out of the offer.
    company.run(QStringLiteral("INSERT INTO FORMULARIOS (IDFORMULARIOS, NOMBRE, TIPOFORMULARIO)"
                               " VALUES (-100, 'Reservada', 349);"
                               "INSERT INTO LISTADOS (IDLISTADOS, NOMBRE, TIPOLISTADO)"
                               " VALUES (-100, 'Reservada', 1250);"),
                TempDatabase::adminName());
    const QByteArray documento = report_fixture::listingTemplate();
    struct Caso {
        bool formularios;
        int tipo;
    };
    // One scripted seam for the whole test: the posts below ask too.
    DialogosCopia copia;
    // Caso is copied by value; the first round covers forms of type 349, the second listings of
    // type 1250.
    for (const Caso c : {Caso{true, 349}, Caso{false, 1250}}) {
        SCOPED_TRACE(c.formularios ? "forms" : "listings");
        TqvIBDataSet &tabla = c.formularios ? datos.tFormularios : datos.tListados;
        const QString tablaSql = c.formularios ? kFormularios : kListados;
        const QString columna = c.formularios ? QStringLiteral("FORMULARIO") : QStringLiteral("LISTADO");
        // Reopened so the dataset reads the table again, including the row added by SQL above.
        tabla.close();
        tabla.open();
        nuevaPlantilla(tabla, QStringLiteral("ORIGEN"), c.tipo, documento);
        nuevaPlantilla(tabla, QStringLiteral("DESTINO"), c.tipo);
        copia.ofrecidas.clear();
        if (c.formularios)
            informes.CopiarFormulario(c.tipo);
        else
            informes.CopiarListado(c.tipo);
        EXPECT_EQ(copia.ofrecidas, QStringList{QStringLiteral("ORIGEN")});
        EXPECT_EQ(guardado(tablaSql, columna, QStringLiteral("DESTINO")), documento);
        // The reserved row is still there exactly once, so the copy neither removed nor duplicated
        // it.
        EXPECT_EQ(company.rows(QStringLiteral("SELECT 1 FROM %1 WHERE NOMBRE = 'Reservada'").arg(tablaSql)).size(), 1);
    }
}

// Each call rewrites the selection record, so after any sequence of calls the dataset holds one
// record.
TEST_F(PlantillasTest, TheSelectionRecordKeepsOneRecord)
{
    struct Caso {
        QString desde;
        int pagina;
        QString esperadaDesde;
        int esperadaPagina;
    };
    // An empty desde gives "TODAS"; the page is stored one lower, 1 as 0 and 5 as 4, and 0 stays 0
    // rather than becoming -1.
    const Caso casos[] = {
        {QString(), 1, QStringLiteral("TODAS"), 0},
        {QStringLiteral("4300001"), 5, QStringLiteral("4300001"), 4},
        {QString(), 0, QStringLiteral("TODAS"), 0},
    };
    for (const Caso &c : casos) {
        // With an empty hasta the record reads "TODAS", "ENERO" is stored with a "DE  " lead (two
        // spaces), and an empty month-to leaves MesHasta null.
        informes.CargarRxDatosSeleccion(c.desde, QString(), QStringLiteral("ENERO"), QString(), QStringLiteral("Título"),
                                        QString(), QDateTime(), QDateTime(), QStringLiteral("2016"),
                                        QStringLiteral("2015"), QStringLiteral("S"), QStringLiteral("N"), 1, 2, 3, 4,
                                        c.pagina);
        ds::DataSet &rx = informes.RxDatosSeleccion;
        EXPECT_EQ(rx.recordCount(), 1);
        EXPECT_EQ(rx.fieldByName(QStringLiteral("CuentaDesde")).asString(), c.esperadaDesde);
        EXPECT_EQ(rx.fieldByName(QStringLiteral("CuentaHasta")).asString(), QStringLiteral("TODAS"));
        EXPECT_EQ(rx.fieldByName(QStringLiteral("MesDesde")).asString(), QStringLiteral("DE  ENERO"));
        EXPECT_TRUE(rx.fieldByName(QStringLiteral("MesHasta")).isNull());
        EXPECT_EQ(rx.fieldByName(QStringLiteral("PaginaInicial")).asInteger(), c.esperadaPagina);
        EXPECT_EQ(rx.fieldByName(QStringLiteral("TipoX")).asInteger(), 0);
    }
}

} // namespace
