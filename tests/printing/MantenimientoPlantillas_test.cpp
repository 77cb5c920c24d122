// The template maintenance windows under the offscreen platform, as an
// ordinary user over a fixture company: the type tabs and the list the
// editable set follows, opening a template in the designer at once, a new
// template copied from another, deleting, a save that fails, the global
// export through its folder chooser and selection panel.
#include "plantillas_fixture.h"

#include "app/GuardaEventos.h"
#include "components/qvBoton.h"
#include "components/qvDBComboBox.h"
#include "components/qvDBEdit.h"
#include "components/qvDBGrid.h"
#include "components/qvDBMemo.h"
#include "components/qvFiltroTecleo.h"
#include "platform/report/ReportDesignerWindow.h"
#include "app/DBNavegador.h"
#include "platform/system/Places.h"
#include "platform/system/ReplacementFile.h"
#include "platform/ui/EventGuard.h"
#include "printing/ImprimirFormulario.h"
#include "printing/MantenimientoFormularios.h"
#include "printing/MantenimientoListados.h"
#include "printing/NuevaPlantilla.h"
#include "printing/PanelExportacionGlobal.h"
#include "printing/SeleccionarDirectorio.h"
#include "printing/VistaPrevia.h"
#include "support/DiscoLleno.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QDir>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <map>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace {

class MantenimientoPlantillasTest : public PlantillasTest {
protected:
    void SetUp() override
    {
        {
            // The company brought up to date, with the Modelo 349 tables.
            TDatosSesion administrador;
            company.open(administrador.BaseDatos, TempDatabase::adminName());
            administrador.ActualizarBD();
        }
        // Only the templates made here: the program's own draft goes.
        company.run(QStringLiteral("DELETE FROM FORMULARIOS;"), TempDatabase::adminName());
        PlantillasTest::SetUp();
        InstalarGuardaEventos();
        // A type-349 template reads the datasets offered to that type.
        informes.RegistrarDataSet(QStringLiteral("tOpeIntracomunitarias349"), &lines);
        documento = report_fixture::listingTemplate().replace("tLineas", "tOpeIntracomunitarias349");
        nuevaPlantilla(datos.tFormularios, QStringLiteral("ZETA 349"), 349, documento);
        zeta = clave();
        nuevaPlantilla(datos.tFormularios, QStringLiteral("ALFA 349"), 349, documento + "<!-- alfa -->");
        alfa = clave();
        nuevaPlantilla(datos.tFormularios, QStringLiteral("LIBRE"), 0, documento);
        libre = clave();
        dialogs.clear();
    }
    void TearDown() override
    {
        ui::setExceptionReporter(nullptr);
        PlantillasTest::TearDown();
    }

    int clave() { return datos.tFormularios.fieldByName(QStringLiteral("IDFORMULARIOS")).asInteger(); }
    QString nombreActual() { return datos.tFormularios.fieldByName(QStringLiteral("NOMBRE")).asString(); }

    // The form window, shown; the key and type to open first when given.
    TFormMantenimientoFormularios &formularios(int tipo = 0, int plantilla = 0)
    {
        auto v = std::make_unique<TFormMantenimientoFormularios>(datos, informes);
        v->setImpresoras({QStringLiteral("PDF"), QStringLiteral("Oficina")});
        v->TipoFormularioAbrir = tipo;
        v->FormularioAbrir = plantilla;
        v->resize(1000, 700);
        TFormMantenimientoFormularios &referencia = *v;
        ventana = std::move(v);
        referencia.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&referencia));
        return referencia;
    }

    // Either window, shown on its own.
    std::unique_ptr<TFormMantenimientoPlantillas> ventanaPlantillas(bool deFormularios)
    {
        std::unique_ptr<TFormMantenimientoPlantillas> v;
        if (deFormularios)
            v = std::make_unique<TFormMantenimientoFormularios>(datos, informes);
        else
            v = std::make_unique<TFormMantenimientoListados>(datos, informes);
        v->resize(1000, 700);
        v->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(v.get()));
        return v;
    }

    // The free form "LIBRE" made to read that field of the return's header
    // as well, stored; gives its document.
    QByteArray libreLeyendoDel349(const char *campo)
    {
        QByteArray libre349 = documento;
        libre349.replace("<text x=\"0\" y=\"10\"",
                         QByteArray("<field x=\"100\" y=\"10\" width=\"40\" height=\"6\" dataset=\"qModelo349\" field=\"")
                             + campo + "\"/>\n    <text x=\"0\" y=\"10\"");
        EXPECT_NE(libre349, documento);
        EXPECT_TRUE(datos.tFormularios.locate(QStringLiteral("IDFORMULARIOS"), libre));
        datos.tFormularios.edit();
        formulario().setValue(libre349);
        datos.tFormularios.post();
        return libre349;
    }

    // The next designer that opens is answered by clicks on its buttons, in
    // that order.
    void pulsarEnElDisenador(const QStringList &botones)
    {
        dialogs.queueAction([botones](const ui::DialogRequest &request) {
            EXPECT_EQ(request.kind, QStringLiteral("ReportDesigner")) << request.text.toStdString();
            if (request.kind != QStringLiteral("ReportDesigner"))
                return 1;
            QTimer::singleShot(0, [botones] {
                QWidget *disenador = QApplication::activeModalWidget();
                ASSERT_NE(disenador, nullptr);
                for (const QString &boton : botones)
                    QTest::mouseClick(disenador->findChild<QPushButton *>(boton), Qt::LeftButton);
            });
            return request.run();
        });
    }

    QStringList lista(ds::DataSet &set, const QString &campo)
    {
        QStringList valores;
        for (int fila = 0; fila < set.recordCount(); ++fila)
            valores << set.valueAt(fila, set.fieldByName(campo)).toString();
        return valores;
    }
    int filas(const QString &sql) { return company.rows(sql).size(); }

    QByteArray documento;
    int zeta = 0, alfa = 0, libre = 0;
    std::unique_ptr<TFormMantenimientoPlantillas> ventana;
};

TEST_F(MantenimientoPlantillasTest, ShowsTheModelo349TabAndTheEditableSetFollowsTheList)
{
    TFormMantenimientoFormularios &v = formularios();
    EXPECT_EQ(v.windowTitle(), QStringLiteral("Mantenimiento de formularios"));
    EXPECT_EQ(v.PageControlTipos->tabText(v.PageControlTipos->currentIndex()), QStringLiteral("Tipos de Formularios"));
    ASSERT_EQ(v.qTipos.recordCount(), 1);
    EXPECT_EQ(v.qTipos.fieldByName(QStringLiteral("NombreTipoDocumento")).asString(), QStringLiteral("Modelo 349"));
    EXPECT_EQ(lista(v.qPlantillas, QStringLiteral("NOMBRE")),
              (QStringList{QStringLiteral("ALFA 349"), QStringLiteral("ZETA 349")}));
    EXPECT_EQ(clave(), alfa);

    v.qPlantillas.next();
    EXPECT_EQ(clave(), zeta);
    EXPECT_EQ(v.qvDBEditNombre->text(), QStringLiteral("ZETA 349"));

    // The free forms' tab lists its own type and templates.
    v.PageControlTipos->setCurrentIndex(0);
    EXPECT_EQ(v.qTipos.fieldByName(QStringLiteral("NombreTipoDocumento")).asString(), QStringLiteral("Libre"));
    EXPECT_EQ(lista(v.qPlantillas, QStringLiteral("NOMBRE")), QStringList{QStringLiteral("LIBRE")});
    EXPECT_EQ(clave(), libre);
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(MantenimientoPlantillasTest, OpeningOnATemplateSelectsItAndOpensItInTheDesigner)
{
    dialogs.setDefaultAnswer(0); // the designer closes without saving
    TFormMantenimientoFormularios &v = formularios(349, zeta);
    ASSERT_TRUE(dialogs.kinds().contains(QStringLiteral("ReportDesigner")));
    EXPECT_EQ(clave(), zeta);
    EXPECT_EQ(v.qPlantillas.fieldByName(QStringLiteral("IDFORMULARIOS")).asInteger(), zeta);
    // A type-349 template is designed over the return's datasets.
    EXPECT_EQ(informes.GeneradorFormularios.AvailableDatasetNames.size(), 5);
    EXPECT_NE(informes.DataSetPrincipalFormulario, nullptr);
    EXPECT_EQ(datos.tFormularios.state(), ds::DataSetState::Browse);

    // The print dialog's "Editar Formulario" goes to the main window's way
    // of opening it, with the chosen template.
    std::vector<std::pair<int, int>> abiertos;
    MantenimientoFormulariosPrincipal = [&](int tipo, int formulario) { abiertos.emplace_back(tipo, formulario); };
    TFormImprimirFormulario imprimir(datos, informes);
    MantenimientoFormulariosPrincipal = nullptr;
    imprimir.TipoFormulario1 = 349;
    imprimir.Formulario = zeta;
    ASSERT_TRUE(imprimir.Entrada());
    imprimir.EditarFormulario();
    EXPECT_EQ(abiertos, (std::vector<std::pair<int, int>>{{349, zeta}}));
}

TEST_F(MantenimientoPlantillasTest, ANewTemplateCopiedFromAnotherIsStoredWithItsDocumentAndSelected)
{
    TFormMantenimientoFormularios &v = formularios();
    informes.setElegirPlantilla([&](bool, int tipo, int) { return tipo == 349 ? alfa : 0; });

    // First without a name: the notice, and the dialog stays open.
    dialogs.queueAction([&](const ui::DialogRequest &request) {
        auto *d = static_cast<TFormNuevo *>(request.dialog);
        EXPECT_EQ(request.caption, QStringLiteral("Nuevo Formulario"));
        d->Entrada();
        d->BotonCopiar->click();
        EXPECT_EQ(dialogs.shown().back().text, QStringLiteral("Teclee un nombre para el formulario y pulse INTRO"));
        EXPECT_EQ(d->result(), 0);
        d->qvDBEditNombre->setFocus();
        QTest::keyClicks(d->qvDBEditNombre, QStringLiteral("BETA 349"));
        d->BotonCopiar->click();
        return d->result();
    });
    v.qvBotonNuevo->click();

    const auto guardadas = company.rows(
        QStringLiteral("SELECT TIPOFORMULARIO FROM FORMULARIOS WHERE NOMBRE = 'BETA 349'"));
    ASSERT_EQ(guardadas.size(), 1);
    EXPECT_EQ(guardadas[0][0].toInt(), 349);
    EXPECT_EQ(guardado(QStringLiteral("FORMULARIOS"), QStringLiteral("FORMULARIO"), QStringLiteral("BETA 349")),
              documento + "<!-- alfa -->");
    EXPECT_EQ(datos.tFormularios.state(), ds::DataSetState::Browse);
    EXPECT_EQ(nombreActual(), QStringLiteral("BETA 349"));
    EXPECT_EQ(lista(v.qPlantillas, QStringLiteral("NOMBRE")),
              (QStringList{QStringLiteral("ALFA 349"), QStringLiteral("BETA 349"), QStringLiteral("ZETA 349")}));
}

TEST_F(MantenimientoPlantillasTest, ClosingTheNewTemplateDialogOrAcceptingWithoutDocumentStoresNothing)
{
    TFormMantenimientoFormularios &v = formularios();
    const int antes = filas(QStringLiteral("SELECT 1 FROM FORMULARIOS"));

    // "Cerrar": the inserted row is cancelled.
    dialogs.queueAction([](const ui::DialogRequest &request) {
        auto *d = static_cast<TFormNuevo *>(request.dialog);
        d->Entrada();
        QTest::keyClicks(d->qvDBEditNombre, QStringLiteral("DESCARTADA"));
        d->BotonCerrar->click();
        return d->result();
    });
    v.qvBotonNuevo->click();
    EXPECT_EQ(datos.tFormularios.state(), ds::DataSetState::Browse);
    EXPECT_EQ(filas(QStringLiteral("SELECT 1 FROM FORMULARIOS")), antes);

    // A copy dialog left unanswered leaves the new row without a document:
    // "&Aceptar" refuses it and the row stays pending, unstored.
    informes.setElegirPlantilla([](bool, int, int) { return 0; });
    dialogs.queueAction([](const ui::DialogRequest &request) {
        auto *d = static_cast<TFormNuevo *>(request.dialog);
        d->Entrada();
        QTest::keyClicks(d->qvDBEditNombre, QStringLiteral("SIN DOCUMENTO"));
        d->BotonCopiar->click();
        return d->result();
    });
    v.qvBotonNuevo->click();
    ASSERT_EQ(dialogs.shown().back().kind, QStringLiteral("AvisoError"));
    EXPECT_EQ(dialogs.shown().back().text, QStringLiteral("No hay un formulario definido"));
    EXPECT_EQ(datos.tFormularios.state(), ds::DataSetState::Insert);
    v.qvBotonCancelar->click();
    EXPECT_EQ(datos.tFormularios.state(), ds::DataSetState::Browse);
    EXPECT_EQ(filas(QStringLiteral("SELECT 1 FROM FORMULARIOS")), antes);
}

// A new template left without a document: on a tab with no template, from
// an external file whose designer is closed without "Guardar"; or copied
// from a template that has no document. "&Aceptar" refuses it and the
// record pane keeps showing the row being inserted; "&Cerrar" confirmed
// refuses it too and the window stays; nothing is stored, read on another
// connection, until the user cancels it.
TEST_F(MantenimientoPlantillasTest, ANewTemplateWithoutDocumentIsShownUntilCancelledAndNeverStored)
{
    company.run(QStringLiteral("DELETE FROM FORMULARIOS WHERE TIPOFORMULARIO = 0;"
                               "DELETE FROM LISTADOS WHERE TIPOLISTADO = 0;"
                               "INSERT INTO FORMULARIOS (IDFORMULARIOS, NOMBRE, TIPOFORMULARIO)"
                               " VALUES (500, 'VACIA 349', 349);"),
                TempDatabase::adminName());
    datos.AbrirDsFormularios();
    datos.AbrirDsListados();
    const QString origen = writeFile(QStringLiteral("externo.QR2"),
                                     QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                                       "<report format=\"nubra7-report\" title=\"Externo\">\n"
                                                       "  <page width=\"210\" height=\"297\"/>\n"
                                                       "  <band kind=\"title\" height=\"20\">\n"
                                                       "    <text x=\"0\" y=\"0\" width=\"100\" height=\"6\">Externo</text>\n"
                                                       "  </band>\n"
                                                       "</report>\n"));
    struct Caso {
        bool formularios;
        int pestana;
        const char *nombre;
        const char *sinDocumento;
    };
    const Caso casos[] = {{false, 0, "DESDE FICHERO", "No hay un listado definido"},
                          {true, 1, "COPIA VACIA", "No hay un formulario definido"}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        std::unique_ptr<TFormMantenimientoPlantillas> v = ventanaPlantillas(c.formularios);
        ds::DataSet &tabla = c.formularios ? static_cast<ds::DataSet &>(datos.tFormularios) : datos.tListados;
        const QString guardadas = c.formularios ? QStringLiteral("SELECT 1 FROM FORMULARIOS WHERE NOMBRE = '%1'")
                                                : QStringLiteral("SELECT 1 FROM LISTADOS WHERE NOMBRE = '%1'");
        QTabBar *pestanas = v->PageControlTipos->tabBar();
        QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(c.pestana).center());
        if (c.formularios) {
            // The only other template of the type, without a document.
            informes.setElegirPlantilla([](bool, int, int) { return 500; });
        } else {
            fileAnswers.push_back(origen);
            dialogs.setDefaultAnswer(0); // the designer closes with "Cerrar"
        }
        dialogs.clear();
        dialogs.queueAction([&c](const ui::DialogRequest &request) {
            auto *d = static_cast<TFormNuevo *>(request.dialog);
            d->Entrada();
            QTest::keyClicks(d->qvDBEditNombre, QString::fromLatin1(c.nombre));
            (c.formularios ? d->BotonCopiar : d->BotonFichero)->click();
            return d->result();
        });
        QTest::mouseClick(v->qvBotonNuevo, Qt::LeftButton);
        ASSERT_FALSE(dialogs.shown().empty());
        EXPECT_EQ(dialogs.shown().back().kind, QStringLiteral("AvisoError"));
        EXPECT_EQ(dialogs.shown().back().text, QString::fromUtf8(c.sinDocumento));
        EXPECT_EQ(tabla.state(), ds::DataSetState::Insert);
        EXPECT_TRUE(v->qvDBEditNombre->isEnabled());
        EXPECT_EQ(v->qvDBEditNombre->text(), QString::fromLatin1(c.nombre));
        EXPECT_TRUE(company.rows(guardadas.arg(QLatin1String(c.nombre))).isEmpty());

        // "&Cerrar", the changes confirmed: refused, the window stays.
        dialogs.clear();
        dialogs.queueAnswer(1);
        QTest::mouseClick(v->qvBotonCerrar, Qt::LeftButton);
        ASSERT_EQ(dialogs.shown().size(), 2u) << dialogs.kinds().join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(dialogs.shown().back().text.startsWith(QString::fromUtf8(c.sinDocumento)))
            << dialogs.shown().back().text.toStdString();
        EXPECT_TRUE(v->isVisible());
        EXPECT_EQ(tabla.state(), ds::DataSetState::Insert);
        EXPECT_TRUE(company.rows(guardadas.arg(QLatin1String(c.nombre))).isEmpty());

        if (!c.formularios)
            dialogs.queueAnswer(1); // "¿Desea cancelar los cambios?"
        QTest::mouseClick(v->qvBotonCancelar, Qt::LeftButton);
        EXPECT_EQ(tabla.state(), ds::DataSetState::Browse);
        // The pane goes back to the list's template, or to none.
        EXPECT_EQ(v->qvDBEditNombre->isEnabled(), c.formularios);
        EXPECT_NE(v->qvDBEditNombre->text(), QString::fromLatin1(c.nombre));
        EXPECT_TRUE(company.rows(guardadas.arg(QLatin1String(c.nombre))).isEmpty());
    }
}

TEST_F(MantenimientoPlantillasTest, AFailedSaveKeepsTheStoredTemplateAndTheEdit)
{
    TFormMantenimientoFormularios &v = formularios();
    ASSERT_EQ(clave(), alfa);
    // A name is required: the edit emptied cannot be stored.
    v.qvDBEditNombre->setFocus();
    v.qvDBEditNombre->selectAll();
    QTest::keyClick(v.qvDBEditNombre, Qt::Key_Delete);
    v.qvBotonAceptar->click();
    EXPECT_FALSE(dialogs.shown().empty());
    EXPECT_EQ(datos.tFormularios.state(), ds::DataSetState::Edit);
    EXPECT_EQ(company.rows(QStringLiteral("SELECT NOMBRE FROM FORMULARIOS WHERE IDFORMULARIOS = %1").arg(alfa))[0][0],
              QStringLiteral("ALFA 349"));

    // Cancelled, the stored template shows again.
    v.qvBotonCancelar->click();
    EXPECT_EQ(datos.tFormularios.state(), ds::DataSetState::Browse);
    EXPECT_EQ(nombreActual(), QStringLiteral("ALFA 349"));
}

TEST_F(MantenimientoPlantillasTest, APrinterChosenPutsTheRowInEditingAndClosingAsksToConfirmIt)
{
    TFormMantenimientoFormularios &v = formularios();
    const int oficina = v.ComboBoxImpresora->findText(QStringLiteral("Oficina"));
    ASSERT_GT(oficina, 0);
    emit v.ComboBoxImpresora->activated(oficina);
    EXPECT_EQ(datos.tFormularios.state(), ds::DataSetState::Edit);

    dialogs.queueAnswer(1); // yes, confirm
    v.qvBotonCerrar->click();
    ventana.release(); // closed and freed by the way back
    ASSERT_FALSE(dialogs.shown().empty());
    EXPECT_EQ(dialogs.shown().front().text, QStringLiteral("¿Desea confirmar los cambios?"));
    EXPECT_EQ(company.rows(QStringLiteral("SELECT IMPRESORADEFECTO FROM FORMULARIOS WHERE IDFORMULARIOS = %1")
                               .arg(alfa))[0][0],
              QStringLiteral("Oficina"));
}

TEST_F(MantenimientoPlantillasTest, DeletingOneOfTwoWorksAndTheLastOfItsTypeIsRefused)
{
    TFormMantenimientoFormularios &v = formularios();
    v.qvBotonBorrar->click();
    // The question names the template it deletes, the one the list marks.
    EXPECT_EQ(dialogs.shown().front().text, QStringLiteral("¿Desea eliminar el formulario \"ALFA 349\"?"));
    EXPECT_EQ(lista(v.qPlantillas, QStringLiteral("NOMBRE")), QStringList{QStringLiteral("ZETA 349")});
    EXPECT_EQ(filas(QStringLiteral("SELECT 1 FROM FORMULARIOS WHERE TIPOFORMULARIO = 349")), 1);

    dialogs.clear();
    v.qvBotonBorrar->click();
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("¿Desea eliminar el formulario \"ZETA 349\"?"));
    EXPECT_EQ(dialogs.shown()[1].text,
              QStringLiteral("No se puede eliminar el formulario,\r\nporque es el último formulario de su tipo."));
    EXPECT_EQ(filas(QStringLiteral("SELECT 1 FROM FORMULARIOS WHERE TIPOFORMULARIO = 349")), 1);
}

TEST_F(MantenimientoPlantillasTest, ARefreshReadsTheTypesListAgainAndItMarksTheTemplateShown)
{
    TFormMantenimientoFormularios &v = formularios();
    ASSERT_EQ(lista(v.qPlantillas, QStringLiteral("NOMBRE")),
              (QStringList{QStringLiteral("ALFA 349"), QStringLiteral("ZETA 349")}));
    // Another user deletes the template the list does not mark, and adds one.
    company.run(QStringLiteral("DELETE FROM FORMULARIOS WHERE IDFORMULARIOS = %1;"
                               "INSERT INTO FORMULARIOS (IDFORMULARIOS, NOMBRE, TIPOFORMULARIO)"
                               " VALUES (700, 'BETA 349', 349);")
                    .arg(zeta),
                TempDatabase::adminName());
    QTest::mouseClick(v.wwDBNavegador->boton(TDBNavegador::nbRefresh), Qt::LeftButton);
    EXPECT_EQ(lista(v.qPlantillas, QStringLiteral("NOMBRE")),
              (QStringList{QStringLiteral("ALFA 349"), QStringLiteral("BETA 349")}));
    EXPECT_EQ(v.qPlantillas.fieldByName(QStringLiteral("NOMBRE")).asString(),
              datos.tFormularios.fieldByName(QStringLiteral("NOMBRE")).asString());
    dialogs.clear();
    v.qvBotonBorrar->click();
    ASSERT_FALSE(dialogs.shown().empty());
    EXPECT_EQ(dialogs.shown().front().text, QStringLiteral("¿Desea eliminar el formulario \"ALFA 349\"?"));
}

TEST_F(MantenimientoPlantillasTest, ViewEditAndExportATemplateOfType349)
{
    TFormMantenimientoFormularios &v = formularios();
    v.qvBotonVerPlantilla->click();
    ASSERT_EQ(previews.size(), 1u);

    // Edited in the real designer and saved there: "Editar plantilla" then
    // stores it.
    dialogs.queueAction([](const ui::DialogRequest &request) {
        QTimer::singleShot(0, [] {
            auto *w = qobject_cast<report::ReportDesignerWindow *>(QApplication::activeModalWidget());
            ASSERT_NE(w, nullptr);
            QString texto = w->editor()->toPlainText();
            w->editor()->setPlainText(texto.replace(QStringLiteral("Fin del listado"), QStringLiteral("Fin editado")));
            w->findChild<QPushButton *>(QStringLiteral("Guardar"))->click();
        });
        return request.run();
    });
    v.qvBotonEditarPlantilla->click();
    EXPECT_EQ(datos.tFormularios.state(), ds::DataSetState::Browse);
    const QByteArray editado =
        guardado(QStringLiteral("FORMULARIOS"), QStringLiteral("FORMULARIO"), QStringLiteral("ALFA 349"));
    EXPECT_TRUE(editado.contains("Fin editado"));

    const QString destino = dir.filePath(QStringLiteral("alfa.QR2"));
    fileAnswers.push_back(destino);
    dialogs.setDefaultAnswer(0);
    v.qvBotonExportar->click();
    EXPECT_EQ(readFile(destino), editado);
}

// "Editar plantilla" opens the designer, which blocks every other window;
// its "Vista previa" opens the program's preview, which takes real clicks
// (delivered through its window, where a blocked window drops them) while
// the designer is open: its "Cerrar" closes it and the designer stays.
TEST_F(MantenimientoPlantillasTest, APreviewOpenedFromTheDesignerTakesClicksWhileTheDesignerIsOpen)
{
    // The program's own preview, as the data module shows it.
    TDatosInformes programa(datos);
    informes.GeneradorFormularios.ShowPreview = programa.GeneradorFormularios.ShowPreview;
    TFormMantenimientoFormularios &v = formularios();
    QTabBar *pestanas = v.PageControlTipos->tabBar();
    QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(0).center());
    ASSERT_EQ(clave(), libre);

    // Clicks on the window of the widget, as the window system gives them.
    const auto clicar = [](QWidget *w) {
        QWidget *ventana = w->window();
        QTest::mouseClick(ventana->windowHandle(), Qt::LeftButton, {}, w->mapTo(ventana, w->rect().center()));
        QCoreApplication::processEvents();
    };
    bool previaAbierta = false, previaCerrada = false, disenadorAbierto = false;
    dialogs.queueAction([&](const ui::DialogRequest &request) {
        QTimer::singleShot(0, [&] {
            auto *disenador = qobject_cast<report::ReportDesignerWindow *>(QApplication::activeModalWidget());
            ASSERT_NE(disenador, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(disenador));
            clicar(disenador->findChild<QPushButton *>(QStringLiteral("VistaPrevia")));
            QPointer<TQRStandardPreview> previa;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *p = qobject_cast<TQRStandardPreview *>(w); p && p->isVisible())
                    previa = p;
            previaAbierta = previa;
            if (previa && QTest::qWaitForWindowExposed(previa)) {
                clicar(previa->button(QStringLiteral("Cerrar")));
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                previaCerrada = !previa || !previa->isVisible();
            }
            disenadorAbierto = disenador->isVisible();
            disenador->reject();
        });
        return request.run();
    });
    v.qvBotonEditarPlantilla->click();
    EXPECT_TRUE(previaAbierta);
    EXPECT_TRUE(previaCerrada);
    EXPECT_TRUE(disenadorAbierto);
    // Nothing of the designer's stays open after it.
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<TQRStandardPreview *>(w) && w->isVisible());
}

TEST_F(MantenimientoPlantillasTest, TheGlobalExportWritesTheSelectedTemplatesIntoTheChosenFolder)
{
    TFormMantenimientoFormularios &v = formularios();
    // The folder chooser cancelled: the panel opens empty and refuses.
    dialogs.queueAnswer(0);
    v.qvBotonExportacionGlobal->click();
    EXPECT_EQ(dialogs.shown().back().kind, QStringLiteral("TFormSeleccionarDirectorio"));
    ASSERT_TRUE(v.PanelExportacion->isVisible());
    EXPECT_EQ(v.PanelExportacion->Rejilla->rowCount(), 0);
    v.PanelExportacion->BotonAceptar->click();
    EXPECT_EQ(dialogs.shown().back().text,
              QStringLiteral("Debe de seleccionar un directorio para Exportar los Formularios"));
    v.PanelExportacion->BotonSalir->click();
    EXPECT_FALSE(v.PanelExportacion->isVisible());

    QDir(dir.path()).mkdir(QStringLiteral("salida"));
    const QString carpeta = dir.filePath(QStringLiteral("salida"));
    dialogs.queueAction([&](const ui::DialogRequest &request) {
        static_cast<TFormSeleccionarDirectorio *>(request.dialog)->Seleccionar(carpeta);
        return 1;
    });
    v.qvBotonExportacionGlobal->click();
    QTableWidget *rejilla = v.PanelExportacion->Rejilla;
    ASSERT_EQ(rejilla->rowCount(), 3);
    // By type name, descending: the Modelo 349 ones first.
    EXPECT_EQ(rejilla->item(0, 1)->text(), QStringLiteral("Modelo 349"));
    EXPECT_EQ(rejilla->item(2, 1)->text(), QStringLiteral("Libre"));
    v.PanelExportacion->BotonSeleccionarTodos->click();
    rejilla->item(2, 0)->setCheckState(Qt::Unchecked);
    v.PanelExportacion->BotonAceptar->click();
    EXPECT_EQ(dialogs.shown().back().text, QStringLiteral("El Proceso de Exportación se ha realizado correctamente"));
    EXPECT_FALSE(v.PanelExportacion->isVisible());
    EXPECT_EQ(readFile(carpeta + QStringLiteral("/ZETA 349.QR2")), documento);
    EXPECT_FALSE(QFileInfo::exists(carpeta + QStringLiteral("/LIBRE.QR2")));
    EXPECT_EQ(QFileInfo(carpeta + QStringLiteral("/Formularios.QRX")).size(), 3 * 464);
}

TEST_F(MantenimientoPlantillasTest, AGlobalExportIntoAFolderThatRefusesFilesAnnouncesNoSuccess)
{
    TFormMantenimientoFormularios &v = formularios();
    // The folder chosen is gone before the export writes into it.
    const QString carpeta = dir.filePath(QStringLiteral("no existe"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    dialogs.queueAction([&](const ui::DialogRequest &request) {
        auto *d = static_cast<TFormSeleccionarDirectorio *>(request.dialog);
        d->Seleccionar(carpeta);
        EXPECT_TRUE(QDir(carpeta).removeRecursively());
        return 1;
    });
    v.qvBotonExportacionGlobal->click();
    v.PanelExportacion->BotonSeleccionarTodos->click();
    v.PanelExportacion->BotonAceptar->click();
    EXPECT_EQ(dialogs.shown().back().kind, QStringLiteral("AvisoError"));
    EXPECT_FALSE(dialogs.kinds().contains(QStringLiteral("Aviso")));
    // The panel stays with the selection, to try another folder.
    EXPECT_TRUE(v.PanelExportacion->isVisible());
    EXPECT_EQ(v.PanelExportacion->Rejilla->item(0, 0)->checkState(), Qt::Checked);
}

// "Exportación Global" of either window into a folder of a real full disk
// holding an earlier export: the system's reason, no success notice, the
// panel kept, and the earlier index and documents byte for byte.
TEST_F(MantenimientoPlantillasTest, AGlobalExportOntoARealFullDiskKeepsTheEarlierExportWhole)
{
    nuevaPlantilla(datos.tListados, QStringLiteral("LISTADO LIBRE"), 0, documento + "<!-- listado -->");
    struct Caso {
        bool formularios;
        QStringList ficheros; // of the earlier export
    };
    const Caso casos[] = {
        {true, {QStringLiteral("Formularios.QRX"), QStringLiteral("ZETA 349.QR2"), QStringLiteral("ALFA 349.QR2"),
                QStringLiteral("LIBRE.QR2")}},
        {false, {QStringLiteral("Listados.QRX"), QStringLiteral("LISTADO LIBRE.QR2")}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.ficheros.front().toStdString());
        DiscoLleno disco;
        if (!disco.montado())
            GTEST_SKIP() << disco.motivo().toStdString();
        // Earlier files larger than a page of the disk, as a real export's are.
        for (const QString &f : c.ficheros)
            disco.escribir(f, QByteArray(6000, 'a') + f.toUtf8());
        disco.llenar();
        const QStringList antes = QDir(disco.ruta()).entryList(QDir::Files | QDir::Hidden);
        std::unique_ptr<TFormMantenimientoPlantillas> v = ventanaPlantillas(c.formularios);
        dialogs.clear();
        dialogs.queueAction([&](const ui::DialogRequest &request) {
            static_cast<TFormSeleccionarDirectorio *>(request.dialog)->Seleccionar(disco.ruta());
            return 1;
        });
        QTest::mouseClick(v->qvBotonExportacionGlobal, Qt::LeftButton);
        ASSERT_TRUE(v->PanelExportacion->isVisible());
        QTest::mouseClick(v->PanelExportacion->BotonSeleccionarTodos, Qt::LeftButton);
        QTest::mouseClick(v->PanelExportacion->BotonAceptar, Qt::LeftButton);

        ASSERT_EQ(dialogs.shown().back().kind, QStringLiteral("AvisoError"));
        const QString detalle = dialogs.shown().back().details;
        EXPECT_TRUE(detalle.startsWith(QStringLiteral("Error %1 al grabar el fichero %2").arg(ENOSPC).arg(disco.ruta()))
                    && detalle.endsWith(QString::fromLocal8Bit(std::strerror(ENOSPC))))
            << detalle.toStdString();
        for (const ui::DialogRequest &d : dialogs.shown())
            EXPECT_FALSE(d.text.contains(QStringLiteral("correctamente"))) << d.text.toStdString();
        EXPECT_TRUE(v->PanelExportacion->isVisible());
        for (const QString &f : c.ficheros)
            EXPECT_EQ(LeerFichero(disco.ruta() + f), QByteArray(6000, 'a') + f.toUtf8()) << f.toStdString();
        EXPECT_EQ(QDir(disco.ruta()).entryList(QDir::Files | QDir::Hidden), antes);
        v->PanelExportacion->BotonSalir->click();
    }
}

// The chooser opens with the user's folder highlighted and shown: "&Aceptar"
// without a click exports there.
TEST_F(MantenimientoPlantillasTest, TheFolderChooserAcceptedWithoutAClickGivesTheFolderItOpensOn)
{
    struct Casa {
        QByteArray antes = qgetenv("HOME");
        ~Casa() { qputenv("HOME", antes); }
    } casa;
    qputenv("HOME", QFile::encodeName(dir.path()));
    TFormMantenimientoFormularios &v = formularios();
    QString mostrado;
    dialogs.queueAction([&](const ui::DialogRequest &request) {
        auto *d = static_cast<TFormSeleccionarDirectorio *>(request.dialog);
        QTimer::singleShot(0, d, [d, &mostrado] {
            mostrado = d->Listados->text();
            QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("Aceptar")), Qt::LeftButton);
        });
        return request.run();
    });
    QTest::mouseClick(v.qvBotonExportacionGlobal, Qt::LeftButton);
    EXPECT_EQ(mostrado, dir.path());
    EXPECT_EQ(v.Directorio, dir.path());
    ASSERT_TRUE(v.PanelExportacion->isVisible());
    QTest::mouseClick(v.PanelExportacion->BotonSeleccionarTodos, Qt::LeftButton);
    QTest::mouseClick(v.PanelExportacion->BotonAceptar, Qt::LeftButton);
    EXPECT_EQ(dialogs.shown().back().text, QStringLiteral("El Proceso de Exportación se ha realizado correctamente"));
    EXPECT_EQ(readFile(dir.filePath(QStringLiteral("ZETA 349.QR2"))), documento);
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("Formularios.QRX"))));

    // "&Salir" leaves the export without a folder.
    dialogs.queueAction([&](const ui::DialogRequest &request) {
        auto *d = static_cast<TFormSeleccionarDirectorio *>(request.dialog);
        QTimer::singleShot(0, d, [d] {
            QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("Salir")), Qt::LeftButton);
        });
        return request.run();
    });
    QTest::mouseClick(v.qvBotonExportacionGlobal, Qt::LeftButton);
    EXPECT_TRUE(v.Directorio.isEmpty());
    v.PanelExportacion->BotonSalir->click();
}

// The suite's own row -100 is no template of these windows: the editable
// sets never hold it (they go by type and name), the lists do not offer it,
// and deleting never reaches it, nor counts it as a template of its type.
TEST_F(MantenimientoPlantillasTest, TheSuitesReservedRowIsNeitherOfferedNorEditedNorDeleted)
{
    company.run(QStringLiteral("INSERT INTO FORMULARIOS (IDFORMULARIOS, NOMBRE, TIPOFORMULARIO, FORMULARIO)"
                               " VALUES (-100, 'AAA RESERVADO', 349, 'x');"
                               "INSERT INTO LISTADOS (IDLISTADOS, NOMBRE, TIPOLISTADO, LISTADO)"
                               " VALUES (-100, 'AAA RESERVADO', 0, 'x');"),
                TempDatabase::adminName());
    nuevaPlantilla(datos.tListados, QStringLiteral("LISTADO LIBRE"), 0, documento);
    datos.AbrirDsFormularios();
    datos.AbrirDsListados();
    datos.AbrirDsFormulariosQuery();
    datos.AbrirDsListadosQuery();
    EXPECT_EQ(lista(datos.tFormularios, QStringLiteral("NOMBRE")),
              (QStringList{QStringLiteral("LIBRE"), QStringLiteral("ALFA 349"), QStringLiteral("ZETA 349")}));
    EXPECT_EQ(lista(datos.qFormularios, QStringLiteral("NOMBRE")),
              (QStringList{QStringLiteral("ALFA 349"), QStringLiteral("LIBRE"), QStringLiteral("ZETA 349")}));
    for (ds::DataSet *set : std::initializer_list<ds::DataSet *>{&datos.tListados, &datos.qListados}) {
        EXPECT_FALSE(lista(*set, QStringLiteral("NOMBRE")).contains(QStringLiteral("AAA RESERVADO")))
            << set->objectName().toStdString();
        EXPECT_TRUE(lista(*set, QStringLiteral("NOMBRE")).contains(QStringLiteral("LISTADO LIBRE")));
    }
    QStringList tipos = lista(datos.tListados, QStringLiteral("TIPOLISTADO"));
    EXPECT_TRUE(std::is_sorted(tipos.begin(), tipos.end(), [](const QString &a, const QString &b) {
        return a.toInt() < b.toInt();
    })) << tipos.join(QLatin1Char(' ')).toStdString();

    TFormMantenimientoFormularios &v = formularios();
    EXPECT_EQ(lista(v.qPlantillas, QStringLiteral("NOMBRE")),
              (QStringList{QStringLiteral("ALFA 349"), QStringLiteral("ZETA 349")}));
    // Walking the list with the keys, the record shown is the list's.
    v.qvDBGridPlantillas->setFocus();
    for (int paso = 0; paso < 3; ++paso) {
        EXPECT_EQ(clave(), v.qPlantillas.fieldByName(QStringLiteral("IDFORMULARIOS")).asInteger());
        EXPECT_NE(clave(), -100);
        EXPECT_EQ(v.qvDBEditNombre->text(), v.qPlantillas.fieldByName(QStringLiteral("NOMBRE")).asString());
        QTest::keyClick(v.qvDBGridPlantillas, paso == 0 ? Qt::Key_Down : Qt::Key_Up);
    }
    // One of the two goes; the other is the last of its type.
    QTest::mouseClick(v.qvBotonBorrar, Qt::LeftButton);
    EXPECT_EQ(lista(v.qPlantillas, QStringLiteral("NOMBRE")), QStringList{QStringLiteral("ZETA 349")});
    dialogs.clear();
    QTest::mouseClick(v.qvBotonBorrar, Qt::LeftButton);
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("¿Desea eliminar el formulario \"ZETA 349\"?"));
    EXPECT_EQ(dialogs.shown()[1].text,
              QStringLiteral("No se puede eliminar el formulario,\r\nporque es el último formulario de su tipo."));
    EXPECT_EQ(filas(QStringLiteral("SELECT 1 FROM FORMULARIOS WHERE TIPOFORMULARIO = 349")), 2);
    EXPECT_EQ(filas(QStringLiteral("SELECT 1 FROM FORMULARIOS WHERE IDFORMULARIOS = -100")), 1);

    // The listing window's free listings.
    auto l = std::make_unique<TFormMantenimientoListados>(datos, informes);
    l->show();
    QTabBar *pestanas = l->PageControlTipos->tabBar();
    QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(0).center());
    EXPECT_EQ(l->PageControlTipos->currentIndex(), 0);
    EXPECT_EQ(lista(l->qPlantillas, QStringLiteral("NOMBRE")), QStringList{QStringLiteral("LISTADO LIBRE")});
    EXPECT_EQ(datos.tListados.fieldByName(QStringLiteral("NOMBRE")).asString(), QStringLiteral("LISTADO LIBRE"));
}

// A free form that reads the Modelo 349 return's header: "Comprobar" in the
// designer and the preview agree, in a fresh run as after a Modelo 349 form
// was prepared.
TEST_F(MantenimientoPlantillasTest, AFreeFormReadingTheReturnChecksAndLoadsAlikeWhateverRanBefore)
{
    libreLeyendoDel349("EJERCICIO_349");
    dialogs.clear();
    TFormMantenimientoFormularios &v = formularios();
    QTabBar *pestanas = v.PageControlTipos->tabBar();

    for (const bool despuesDe349 : {false, true}) {
        SCOPED_TRACE(despuesDe349 ? "after a Modelo 349 form" : "in a fresh run");
        if (despuesDe349) {
            QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(1).center());
            QTest::mouseClick(v.qvBotonVerPlantilla, Qt::LeftButton);
            ASSERT_EQ(previews.size(), 1u);
        }
        QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(0).center());
        ASSERT_EQ(clave(), libre);
        dialogs.clear();
        previews.clear();
        pulsarEnElDisenador({QStringLiteral("Comprobar"), QStringLiteral("Cerrar")});
        QTest::mouseClick(v.qvBotonEditarPlantilla, Qt::LeftButton);
        ASSERT_GE(dialogs.shown().size(), 2u);
        EXPECT_EQ(dialogs.shown()[1].text, QStringLiteral("La plantilla es correcta."));

        dialogs.clear();
        QTest::mouseClick(v.qvBotonVerPlantilla, Qt::LeftButton);
        EXPECT_TRUE(dialogs.shown().empty()) << dialogs.shown().front().text.toStdString();
        ASSERT_EQ(previews.size(), 1u);
        EXPECT_FALSE(previews[0].pages.isEmpty());
        previews.clear();
    }
}

// A free form reading a field that the return's header does not have: the
// load says so, "Comprobar" refuses it and "Guardar" stores nothing, in a
// fresh run (the return's query never opened, and neither the check nor the
// load opens it), after a Modelo 349 form was previewed, and once that query
// was closed again.
TEST_F(MantenimientoPlantillasTest, AFieldTheReturnDoesNotHaveIsRefusedWhateverRanBefore)
{
    const QByteArray erroneo = libreLeyendoDel349("NO_EXISTE_349");
    TFormMantenimientoFormularios &v = formularios();
    QTabBar *pestanas = v.PageControlTipos->tabBar();
    const QString motivo = QStringLiteral("el conjunto de datos \"qModelo349\" no tiene el campo \"NO_EXISTE_349\"");

    enum class Antes { Nada, VistaPrevia349, VistaPreviaYCierre };
    for (const Antes antes : {Antes::Nada, Antes::VistaPrevia349, Antes::VistaPreviaYCierre}) {
        SCOPED_TRACE(int(antes));
        if (antes != Antes::Nada) {
            QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(1).center());
            previews.clear();
            QTest::mouseClick(v.qvBotonVerPlantilla, Qt::LeftButton);
            ASSERT_EQ(previews.size(), 1u);
            ASSERT_TRUE(datos.qModelo349.active());
            if (antes == Antes::VistaPreviaYCierre)
                datos.qModelo349.close();
        }
        QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(0).center());
        ASSERT_EQ(clave(), libre);
        dialogs.clear();
        dialogs.queueAnswer(1); // the failed load's notice
        pulsarEnElDisenador({QStringLiteral("Comprobar"), QStringLiteral("Guardar"), QStringLiteral("Cerrar")});
        QTest::mouseClick(v.qvBotonEditarPlantilla, Qt::LeftButton);
        ASSERT_GE(dialogs.shown().size(), 4u);
        EXPECT_TRUE(dialogs.shown()[0].text.startsWith(QStringLiteral("Error en la carga del formulario ...")))
            << dialogs.shown()[0].text.toStdString();
        EXPECT_TRUE(dialogs.shown()[0].text.contains(QStringLiteral("no tiene el campo \"NO_EXISTE_349\"")));
        EXPECT_EQ(dialogs.shown()[1].kind, QStringLiteral("ReportDesigner"));
        for (size_t i : {2u, 3u})
            EXPECT_TRUE(dialogs.shown()[i].text.contains(motivo)) << dialogs.shown()[i].text.toStdString();
        EXPECT_EQ(guardado(QStringLiteral("FORMULARIOS"), QStringLiteral("FORMULARIO"), QStringLiteral("LIBRE")), erroneo);
        if (antes != Antes::VistaPrevia349) {
            EXPECT_FALSE(datos.qModelo349.active());
        }
    }
}

// "Exportar" onto a disk that takes no more: the user is told that the
// export failed and why, no designer opens, a file of that name stays as it
// was, nothing half-written is left beside it and the template is untouched.
TEST_F(MantenimientoPlantillasTest, AnExportToAFullDiskSaysWhyAndOpensNothing)
{
    nuevaPlantilla(datos.tListados, QStringLiteral("LISTADO LIBRE"), 0, documento);
    QDir(dir.path()).mkdir(QStringLiteral("salida"));
    const QDir salida(dir.filePath(QStringLiteral("salida")));
    const QString motivo = QString::fromLocal8Bit(std::strerror(ENOSPC));
    const QByteArray anterior("la copia de ayer");
    struct Caso {
        bool formularios;
        const char *fichero;
        bool existe; // a file of that name was there before
        const char *aviso;
    };
    const Caso casos[] = {
        {true, "alfa.QR2", false, "No se ha podido exportar el formulario."},
        {true, "ayer.QR2", true, "No se ha podido exportar el formulario."},
        {false, "listado.QR2", true, "No se ha podido exportar el listado."},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.fichero);
        std::unique_ptr<TFormMantenimientoPlantillas> v = ventanaPlantillas(c.formularios);
        if (!c.formularios) {
            QTabBar *pestanas = v->PageControlTipos->tabBar();
            QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(0).center());
        }
        ds::DataSet &tabla = c.formularios ? static_cast<ds::DataSet &>(datos.tFormularios) : datos.tListados;
        const QString nombre = tabla.fieldByName(QStringLiteral("NOMBRE")).asString();
        const QByteArray antes = c.formularios ? guardado(QStringLiteral("FORMULARIOS"), QStringLiteral("FORMULARIO"), nombre)
                                               : guardado(QStringLiteral("LISTADOS"), QStringLiteral("LISTADO"), nombre);
        ASSERT_FALSE(antes.isEmpty());
        const QString destino = salida.filePath(QLatin1String(c.fichero));
        if (c.existe) {
            QFile file(destino);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(anterior);
        }
        fileAnswers.push_back(destino);
        dialogs.clear();
        ReplacementFile::setWriteFailureForTests(ENOSPC);
        QTest::mouseClick(v->qvBotonExportar, Qt::LeftButton);
        ReplacementFile::setWriteFailureForTests(0);

        ASSERT_EQ(dialogs.shown().size(), 1u) << dialogs.kinds().join(QLatin1Char(' ')).toStdString();
        const ui::DialogRequest &aviso = dialogs.shown()[0];
        EXPECT_EQ(aviso.kind, QStringLiteral("AvisoError"));
        EXPECT_EQ(aviso.text, QLatin1String(c.aviso));
        EXPECT_TRUE(aviso.details.contains(QDir::toNativeSeparators(destino)) && aviso.details.contains(motivo))
            << aviso.details.toStdString();
        EXPECT_EQ(tabla.state(), ds::DataSetState::Browse);
        EXPECT_EQ(tabla.fieldByName(QStringLiteral("NOMBRE")).asString(), nombre);
        EXPECT_EQ(c.formularios ? guardado(QStringLiteral("FORMULARIOS"), QStringLiteral("FORMULARIO"), nombre)
                                : guardado(QStringLiteral("LISTADOS"), QStringLiteral("LISTADO"), nombre),
                  antes);
        const QStringList quedan = salida.entryList(QDir::Files | QDir::Hidden);
        if (c.existe) {
            EXPECT_EQ(quedan, QStringList{QLatin1String(c.fichero)});
            EXPECT_EQ(readFile(destino), anterior);
            QFile::remove(destino);
        } else {
            EXPECT_TRUE(quedan.isEmpty()) << quedan.join(QLatin1Char(' ')).toStdString();
        }
    }
}

// A type whose only row is the suite's -100: its tab lists no type and no
// template, and the record pane stays empty with the buttons and the
// shortcuts that act on a template off, instead of showing (and acting on)
// a template of another type; going back to a tab with templates shows
// them again.
TEST_F(MantenimientoPlantillasTest, ATabWhoseOnlyRowIsTheReservedOneShowsNoTemplate)
{
    company.run(QStringLiteral("DELETE FROM FORMULARIOS WHERE TIPOFORMULARIO = 0;"
                               "DELETE FROM LISTADOS WHERE TIPOLISTADO = 0;"
                               "INSERT INTO FORMULARIOS (IDFORMULARIOS, NOMBRE, TIPOFORMULARIO)"
                               " VALUES (-100, 'Reservada', 0);"
                               "INSERT INTO LISTADOS (IDLISTADOS, NOMBRE, TIPOLISTADO)"
                               " VALUES (-100, 'Reservada', 0);"),
                TempDatabase::adminName());
    nuevaPlantilla(datos.tListados, QStringLiteral("MAESTRO"), 100, documento);
    datos.AbrirDsFormularios();
    datos.AbrirDsListados();
    struct Caso {
        bool formularios;
        int pestanaConPlantillas;
        QString otra; // the template of another type the pane showed
    };
    const Caso casos[] = {{true, 1, QStringLiteral("ALFA 349")}, {false, 1, QStringLiteral("MAESTRO")}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.formularios ? "forms" : "listings");
        std::unique_ptr<TFormMantenimientoPlantillas> v = ventanaPlantillas(c.formularios);
        ASSERT_EQ(v->qvDBEditNombre->text(), c.otra);
        const std::vector<TqvBoton *> botones{v->qvBotonVerPlantilla, v->qvBotonEditarPlantilla, v->qvBotonExportar,
                                              v->qvBotonImportar, v->qvBotonBorrar};
        const int antes = filas(QStringLiteral("SELECT 1 FROM FORMULARIOS")) + filas(QStringLiteral("SELECT 1 FROM LISTADOS"));

        QTabBar *pestanas = v->PageControlTipos->tabBar();
        QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(0).center());
        ASSERT_EQ(v->PageControlTipos->currentIndex(), 0);
        EXPECT_TRUE(v->qTipos.isEmpty());
        EXPECT_TRUE(v->qPlantillas.isEmpty());
        EXPECT_TRUE(v->qvDBEditNombre->text().isEmpty()) << v->qvDBEditNombre->text().toStdString();
        EXPECT_TRUE(v->qvDBMemoObservaciones->toPlainText().isEmpty());
        EXPECT_FALSE(v->qvDBEditNombre->isEnabled());
        EXPECT_FALSE(v->ComboBoxImpresora->isEnabled());
        EXPECT_FALSE(v->wwDBNavegador->boton(TDBNavegador::nbDelete)->isEnabled());
        dialogs.clear();
        previews.clear();
        for (TqvBoton *b : botones) {
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
            QTest::mouseClick(b, Qt::LeftButton);
        }
        EXPECT_TRUE(dialogs.shown().empty()) << dialogs.kinds().join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(previews.empty());
        EXPECT_EQ(filas(QStringLiteral("SELECT 1 FROM FORMULARIOS")) + filas(QStringLiteral("SELECT 1 FROM LISTADOS")),
                  antes);
        // "Modificar registro" and "Añadir registro" by their keys.
        const ds::DataSet &tabla = c.formularios ? static_cast<ds::DataSet &>(datos.tFormularios) : datos.tListados;
        QApplication::setActiveWindow(v.get());
        for (const Qt::Key tecla : {Qt::Key_M, Qt::Key_A}) {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : v.get(), tecla,
                            Qt::ControlModifier);
            EXPECT_EQ(tabla.state(), ds::DataSetState::Browse) << QKeySequence(tecla).toString().toStdString();
        }
        EXPECT_EQ(v->qvDBEditNombre->text(), QString());

        QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(c.pestanaConPlantillas).center());
        EXPECT_EQ(v->qvDBEditNombre->text(), c.otra);
        EXPECT_TRUE(v->qvDBEditNombre->isEnabled());
        for (TqvBoton *b : botones)
            EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    }
}

TEST_F(MantenimientoPlantillasTest, ListingTemplatesOpenOnTheTabOfTheirTypesRange)
{
    nuevaPlantilla(datos.tListados, QStringLiteral("CIERRE"), 1250, documento);
    const int cierre = datos.tListados.fieldByName(QStringLiteral("IDLISTADOS")).asInteger();
    nuevaPlantilla(datos.tListados, QStringLiteral("SEISCIENTOS"), 600, documento);
    const int seiscientos = datos.tListados.fieldByName(QStringLiteral("IDLISTADOS")).asInteger();
    dialogs.setDefaultAnswer(0);
    const struct {
        int tipo;
        int clave;
        const char *pestana;
    } casos[] = {{1250, cierre, "Proceso Cierre"}, {600, seiscientos, "Maestros"}, {0, 0, "Maestros"}};
    for (const auto &c : casos) {
        auto v = std::make_unique<TFormMantenimientoListados>(datos, informes);
        v->TipoListadoAbrir = c.tipo;
        v->ListadoAbrir = c.clave;
        v->show();
        EXPECT_EQ(v->PageControlTipos->tabText(v->PageControlTipos->currentIndex()), QString::fromUtf8(c.pestana))
            << c.tipo;
        EXPECT_EQ(v->qvBotonExportacionGlobal->Caption(), QStringLiteral("Exportación Gobal"));
    }
}

TEST_F(MantenimientoPlantillasTest, NotesTypedPutTheRowInEditingAndAreStoredWithAceptar)
{
    TFormMantenimientoFormularios &v = formularios();
    v.qvDBMemoObservaciones->setFocus();
    EXPECT_EQ(v.LabelObservaciones->font().bold(), true); // lit while the notes have the focus
    QTest::keyClicks(v.qvDBMemoObservaciones, QStringLiteral("Primera l"));
    v.qvDBMemoObservaciones->insertPlainText(QStringLiteral("ínea"));
    QTest::keyClick(v.qvDBMemoObservaciones, Qt::Key_Return);
    QTest::keyClicks(v.qvDBMemoObservaciones, QStringLiteral("segunda"));
    EXPECT_EQ(datos.tFormularios.state(), ds::DataSetState::Edit);
    v.qvBotonAceptar->click();
    EXPECT_EQ(datos.tFormularios.state(), ds::DataSetState::Browse);
    EXPECT_EQ(company.rows(QStringLiteral("SELECT OBSERVACIONES FROM FORMULARIOS WHERE IDFORMULARIOS = %1").arg(alfa))[0][0],
              QStringLiteral("Primera línea\nsegunda"));
    EXPECT_EQ(v.qvDBMemoObservaciones->toPlainText(), QStringLiteral("Primera línea\nsegunda"));
}

// Every box of the template windows takes typing through the one text
// filter: in the notes a character the database cannot hold is refused
// where it is typed or pasted, naming the box, and the rest stays.
TEST_F(MantenimientoPlantillasTest, TheNotesRefuseWhereTypedOrPastedWhatTheDatabaseCannotHold)
{
    TFormMantenimientoFormularios &v = formularios();
    for (const QWidget *caja : TqvFiltroTecleo::CajasSinFiltro(&v))
        ADD_FAILURE() << caja->metaObject()->className() << " " << caja->objectName().toStdString()
                      << " takes typing without the text filter";
    auto listados = std::make_unique<TFormMantenimientoListados>(datos, informes);
    for (const QWidget *caja : TqvFiltroTecleo::CajasSinFiltro(listados.get()))
        ADD_FAILURE() << caja->metaObject()->className() << " " << caja->objectName().toStdString()
                      << " of the listings takes typing without the text filter";
    listados.reset();

    v.qvDBMemoObservaciones->setFocus();
    QTest::keyClicks(v.qvDBMemoObservaciones, QStringLiteral("coste 5 "));
    dialogs.clear();
    QTest::sendKeyEvent(QTest::Click, v.qvDBMemoObservaciones, Qt::Key_unknown, QString(QChar(0x20AC)),
                        Qt::NoModifier);
    QApplication::clipboard()->setText(QStringLiteral("mes \u20AC"));
    QTest::keyClick(v.qvDBMemoObservaciones, Qt::Key_V, Qt::ControlModifier);
    const QString rechazo = QStringLiteral("La casilla \"Observaciones\" no admite el carácter \"\u20AC\", que la base "
                                           "de datos no puede guardar: escríbalo sin él.");
    QStringList avisos;
    for (const ui::DialogRequest &r : dialogs.shown())
        avisos << r.text;
    EXPECT_EQ(avisos.join(QLatin1Char('|')).toStdString(), (rechazo + QLatin1Char('|') + rechazo).toStdString());
    QTest::keyClicks(v.qvDBMemoObservaciones, QStringLiteral("mes"));
    EXPECT_EQ(v.qvDBMemoObservaciones->toPlainText(), QStringLiteral("coste 5 mes"));
    dialogs.clear();
    v.qvBotonAceptar->click();
    EXPECT_EQ(company.rows(QStringLiteral("SELECT OBSERVACIONES FROM FORMULARIOS WHERE IDFORMULARIOS = %1").arg(alfa))[0][0],
              QStringLiteral("coste 5 mes"));
}

// "&Aceptar" clicked while the name or the notes are still being typed in:
// they are left first, so what was typed is stored.
TEST_F(MantenimientoPlantillasTest, AceptarStoresTheNameAndTheNotesBeingTypedIn)
{
    TFormMantenimientoFormularios &v = formularios();
    ASSERT_EQ(clave(), alfa);
    const auto pulsarAceptar = [&v] {
        QTest::mouseClick(v.qvBotonAceptar, Qt::LeftButton, {}, v.qvBotonAceptar->rect().center());
        QApplication::processEvents();
    };
    QTest::mouseClick(v.qvDBEditNombre, Qt::LeftButton, {}, v.qvDBEditNombre->rect().center());
    ASSERT_TRUE(v.qvDBEditNombre->hasFocus());
    v.qvDBEditNombre->selectAll();
    QTest::keyClicks(v.qvDBEditNombre, QStringLiteral("BETA 349"));
    pulsarAceptar();
    v.qvDBMemoObservaciones->setFocus();
    QTest::keyClicks(v.qvDBMemoObservaciones, QStringLiteral("Sin pie"));
    pulsarAceptar();
    EXPECT_EQ(datos.tFormularios.state(), ds::DataSetState::Browse);
    EXPECT_EQ(company.rows(QStringLiteral("SELECT NOMBRE, OBSERVACIONES FROM FORMULARIOS WHERE IDFORMULARIOS = %1")
                               .arg(alfa))[0],
              (fb::Row{QStringLiteral("BETA 349"), QStringLiteral("Sin pie")}));
    // Only the commit's own question each time, answered yes.
    EXPECT_EQ(dialogs.kinds(), QStringList(2, QStringLiteral("ConfirmarProceso")));

    // A name the field refuses (a rule of the test's own): the refusal is
    // the only notice, nothing is stored, the box takes back the name before.
    datos.tFormularios.fieldByName(QStringLiteral("NOMBRE")).onValidate = [](ds::Field &f) {
        if (f.asString().contains(QLatin1Char('*')))
            throw std::runtime_error("El nombre no admite asteriscos");
    };
    dialogs.clear();
    v.qvDBEditNombre->setFocus();
    const QString nombreAntes = v.qvDBEditNombre->text();
    v.qvDBEditNombre->selectAll();
    QTest::keyClicks(v.qvDBEditNombre, QStringLiteral("GAMMA*"));
    pulsarAceptar();
    ASSERT_EQ(dialogs.shown().size(), 1u) << dialogs.kinds().join(' ').toStdString();
    EXPECT_TRUE(dialogs.shown()[0].text.contains(QStringLiteral("El nombre no admite asteriscos")));
    EXPECT_EQ(company.rows(QStringLiteral("SELECT NOMBRE FROM FORMULARIOS WHERE IDFORMULARIOS = %1").arg(alfa))[0][0],
              QStringLiteral("BETA 349"));
    EXPECT_EQ(QApplication::focusWidget(), v.qvDBEditNombre);
    EXPECT_EQ(v.qvDBEditNombre->text(), nombreAntes);
    datos.tFormularios.fieldByName(QStringLiteral("NOMBRE")).onValidate = nullptr;
}

// The record window: B adds " B" to the name of the template shown and
// clicks "&Aceptar" after A, on another connection, stored " S3" in its
// notes (or a name of its own). Each answer: B's name stored over the row
// as stored now (A's notes stay; the question names the name when A changed
// it too), kept as a new template, dropped (the row shown as stored), or
// kept typing (the record stays in editing until cancelled). Forms and
// listings alike; after each, another connection writes the row at once.
TEST_F(MantenimientoPlantillasTest, AStaleRecordKeepsTheOtherUsersFieldsWhateverTheAnswer)
{
    using R = TqvIBDataSet::RespuestaRegistroCambiado;
    struct Caso {
        const char *nombre;
        int respuesta;
        const char *nombreGuardado; // of the row B stood on, by A's change of the name or not
        const char *nombreDeA;
        bool copia;
    };
    const Caso casos[] = {
        {"notas, encima", R::GuardarEncima, "AAA B", nullptr, false},
        {"nombre, encima", R::GuardarEncima, "AAA B", "AAA DE A", false},
        {"notas, como nuevo", R::GuardarComoNuevo, "AAA", nullptr, true},
        {"nombre, como nuevo", R::GuardarComoNuevo, "AAA DE A", "AAA DE A", true},
        {"notas, descartar", R::Descartar, "AAA", nullptr, false},
        {"nombre, descartar", R::Descartar, "AAA DE A", "AAA DE A", false},
        {"notas, seguir", R::SeguirEditando, "AAA", nullptr, false},
        {"nombre, seguir", R::SeguirEditando, "AAA DE A", "AAA DE A", false},
    };
    for (const bool deFormularios : {true, false}) {
        TqvIBDataSet &tabla = deFormularios ? datos.tFormularios : datos.tListados;
        const QString sqlTabla = deFormularios ? QStringLiteral("FORMULARIOS") : QStringLiteral("LISTADOS");
        const QString sqlClave = deFormularios ? QStringLiteral("IDFORMULARIOS") : QStringLiteral("IDLISTADOS");
        for (const Caso &c : casos) {
            SCOPED_TRACE(sqlTabla.toStdString() + " " + c.nombre);
            company.run(QStringLiteral("DELETE FROM %1 WHERE NOMBRE STARTING WITH 'AAA';").arg(sqlTabla),
                        TempDatabase::adminName());
            nuevaPlantilla(tabla, QStringLiteral("AAA"), deFormularios ? 349 : 100, documento);
            const int aaa = tabla.fieldByName(sqlClave).asInteger();
            std::unique_ptr<TFormMantenimientoPlantillas> v = ventanaPlantillas(deFormularios);
            ASSERT_EQ(tabla.fieldByName(sqlClave).asInteger(), aaa);
            v->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(v.get()));

            QTest::mouseClick(v->qvDBEditNombre, Qt::LeftButton, {}, v->qvDBEditNombre->rect().center());
            QTest::keyClick(v->qvDBEditNombre, Qt::Key_End);
            QTest::keyClicks(v->qvDBEditNombre, QStringLiteral(" B"));
            company.run(QStringLiteral("UPDATE %1 SET OBSERVACIONES = 'nota S3' WHERE %2 = %3;").arg(sqlTabla, sqlClave).arg(aaa));
            if (c.nombreDeA)
                company.run(QStringLiteral("UPDATE %1 SET NOMBRE = '%2' WHERE %3 = %4;")
                                .arg(sqlTabla, QLatin1String(c.nombreDeA), sqlClave)
                                .arg(aaa));

            dialogs.clear();
            dialogs.queueAnswer(c.respuesta);
            QTest::mouseClick(v->qvBotonAceptar, Qt::LeftButton, {}, v->qvBotonAceptar->rect().center());
            QApplication::processEvents();

            ASSERT_FALSE(dialogs.shown().empty());
            const ui::DialogRequest pregunta = dialogs.shown().front();
            EXPECT_EQ(pregunta.kind, QStringLiteral("RegistroCambiado"));
            EXPECT_EQ(pregunta.text.contains(QStringLiteral("Los dos han cambiado «Nombre»")), c.nombreDeA != nullptr)
                << pregunta.text.toStdString();
            EXPECT_FALSE(dialogs.kinds().contains(QStringLiteral("ConfirmarProceso")))
                << dialogs.kinds().join(' ').toStdString();
            const QList<fb::Row> filas =
                company.rows(QStringLiteral("SELECT NOMBRE, OBSERVACIONES FROM %1 WHERE NOMBRE STARTING WITH 'AAA' "
                                            "ORDER BY %2")
                                 .arg(sqlTabla, sqlClave));
            ASSERT_EQ(filas.size(), c.copia ? 2 : 1);
            EXPECT_EQ(filas[0], (fb::Row{QString::fromUtf8(c.nombreGuardado), QStringLiteral("nota S3")}));
            if (c.copia)
                EXPECT_EQ(filas[1][0].toString(), QStringLiteral("AAA B"));
            if (c.respuesta == R::SeguirEditando) {
                EXPECT_EQ(tabla.state(), ds::DataSetState::Edit);
                EXPECT_EQ(v->qvDBEditNombre->text(), QStringLiteral("AAA B"));
            } else {
                EXPECT_EQ(tabla.state(), ds::DataSetState::Browse);
                EXPECT_EQ(v->qvDBEditNombre->text(), tabla.fieldByName(QStringLiteral("NOMBRE")).asString());
            }
            // Nothing of B's holds the row.
            company.run(QStringLiteral("UPDATE %1 SET NOMBRE = NOMBRE WHERE %2 = %3;").arg(sqlTabla, sqlClave).arg(aaa));
            if (tabla.state() == ds::DataSetState::Edit) {
                dialogs.queueAnswer(1); // the listings' "¿Desea cancelar los cambios?"
                QTest::mouseClick(v->qvBotonCancelar, Qt::LeftButton, {}, v->qvBotonCancelar->rect().center());
                EXPECT_EQ(tabla.state(), ds::DataSetState::Browse);
            }
        }
    }
}

TEST_F(MantenimientoPlantillasTest, AGridLayoutStoredByTheSuiteIsReadUnderTheFormsName)
{
    QTemporaryDir programa;
    places::setProgramFolder(programa.path());
    const QString rejillas = programa.filePath(QStringLiteral("Rejillas.ini"));
    {
        // As the suite stores it: the form's name and the grid's, together.
        QFile f(rejillas);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[FormMantenimientoFormulariosqvDBGridFormularios]\r\nNOMBRE=20;;Plantilla;;T\r\n");
    }
    TFormMantenimientoFormularios &v = formularios();
    EXPECT_EQ(v.findChild<TqvDBGrid *>(QStringLiteral("qvDBGridLista"))->SeccionRejillas(),
              QStringLiteral("FormMantenimientoFormulariosqvDBGridLista"));
    TqvDBGrid *rejilla = v.qvDBGridPlantillas;
    QTest::mouseClick(rejilla->viewport(), Qt::LeftButton, {},
                      rejilla->visualRect(rejilla->model()->index(0, 0)).center());
    ASSERT_TRUE(rejilla->hasFocus());
    EXPECT_EQ(rejilla->Selected(), QStringList{QStringLiteral("NOMBRE\t20\tPlantilla\tT")});
    EXPECT_EQ(rejilla->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Plantilla"));

    // Leaving the grid stores its layout in the same section, and nowhere else.
    QTest::mouseClick(v.qvDBEditNombre, Qt::LeftButton);
    const QByteArray guardado = readFile(rejillas);
    EXPECT_TRUE(guardado.contains("[FormMantenimientoFormulariosqvDBGridFormularios]\r\nNOMBRE=20;;Plantilla;;T\r\n"))
        << guardado.toStdString();
    EXPECT_FALSE(guardado.contains("[TForm")) << guardado.toStdString();
    ventana.reset();

    // The listing window names its grids after its own form.
    auto listados = std::make_unique<TFormMantenimientoListados>(datos, informes);
    EXPECT_EQ(listados->qvDBGridPlantillas->SeccionRejillas(), QStringLiteral("FormMantenimientoListadosqvDBGridListados"));
    places::setProgramFolder({});
}

// Pictures for a person to look at: the form window on its Modelo 349 tab,
// the new-template dialog, the folder chooser and the export's panel.
TEST_F(MantenimientoPlantillasTest, Capturas)
{
    TFormMantenimientoFormularios &v = formularios();
    const QString carpeta = QStringLiteral(NUBRA_BINARY_DIR "/capturas/");
    QDir().mkpath(carpeta);
    QCoreApplication::processEvents();
    EXPECT_TRUE(v.grab().save(carpeta + QStringLiteral("MantenimientoFormularios.png")));

    dialogs.queueAction([&](const ui::DialogRequest &request) {
        auto *d = static_cast<TFormNuevo *>(request.dialog);
        d->show();
        QTest::keyClicks(d->qvDBEditNombre, QStringLiteral("BETA 349"));
        QCoreApplication::processEvents();
        EXPECT_TRUE(d->grab().save(carpeta + QStringLiteral("NuevoFormulario.png")));
        d->hide();
        return 0;
    });
    v.qvBotonNuevo->click();

    dialogs.queueAction([&](const ui::DialogRequest &request) {
        auto *d = static_cast<TFormSeleccionarDirectorio *>(request.dialog);
        d->show();
        d->Seleccionar(dir.path());
        QCoreApplication::processEvents();
        EXPECT_TRUE(d->grab().save(carpeta + QStringLiteral("SeleccionarDirectorio.png")));
        d->hide();
        return 1;
    });
    v.qvBotonExportacionGlobal->click();
    v.PanelExportacion->Rejilla->item(0, 0)->setCheckState(Qt::Checked);
    QCoreApplication::processEvents();
    EXPECT_TRUE(v.grab().save(carpeta + QStringLiteral("ExportacionGlobal.png")));
    v.PanelExportacion->BotonSalir->click();
}

} // namespace

// "Nuevo" clicked with notes typed into the template shown leaves it first,
// as the type tabs do: the commit question, then the new template's dialog,
// whose "Cerrar" leaves the template as that answer did. Yes stores the
// notes; No gives them up, the template as stored shows again.
TEST_F(MantenimientoPlantillasTest, NuevoLeavesTheTemplateShownFirst)
{
    nuevaPlantilla(datos.tListados, QStringLiteral("MAESTRO UNO"), 150, documento);
    const int maestro = datos.tListados.fieldByName(QStringLiteral("IDLISTADOS")).asInteger();
    struct Caso {
        bool formularios;
        int respuesta; // to the commit question
        const char *pregunta;
        const char *dialogo;
    };
    const Caso casos[] = {
        {true, 1, "¿Confirma los cambios para el Formulario?", "Nuevo Formulario"},
        {true, 0, "¿Confirma los cambios para el Formulario?", "Nuevo Formulario"},
        {false, 1, "¿Confirma los cambios para el Listado?", "Nuevo Listado"},
        {false, 0, "¿Confirma los cambios para el Listado?", "Nuevo Listado"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.dialogo) + (c.respuesta ? " yes" : " no"));
        company.run(QStringLiteral("UPDATE FORMULARIOS SET OBSERVACIONES = NULL; UPDATE LISTADOS SET OBSERVACIONES = NULL;"),
                    TempDatabase::adminName());
        std::unique_ptr<TFormMantenimientoPlantillas> v = ventanaPlantillas(c.formularios);
        const QString notas = c.formularios
                                  ? QStringLiteral("SELECT OBSERVACIONES FROM FORMULARIOS WHERE IDFORMULARIOS = %1").arg(alfa)
                                  : QStringLiteral("SELECT OBSERVACIONES FROM LISTADOS WHERE IDLISTADOS = %1").arg(maestro);
        ds::DataSet &tabla = c.formularios ? static_cast<ds::DataSet &>(datos.tFormularios) : datos.tListados;
        TqvDBMemo *memo = v->qvDBMemoObservaciones;
        v->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(v.get()));
        QTest::mouseClick(memo->viewport(), Qt::LeftButton, {}, memo->viewport()->rect().center());
        ASSERT_TRUE(memo->hasFocus());
        QTest::keyClicks(memo, QStringLiteral(" nota tecleada"));

        dialogs.clear();
        dialogs.queueAnswer(c.respuesta);
        dialogs.queueAction([&](const ui::DialogRequest &request) {
            auto *d = static_cast<TFormNuevo *>(request.dialog);
            d->Entrada();
            QTest::mouseClick(d->BotonCerrar, Qt::LeftButton);
            return d->result();
        });
        if (!c.formularios)
            dialogs.queueAnswer(1); // the listings' "¿Desea cancelar los cambios?"
        QTest::mouseClick(v->qvBotonNuevo, Qt::LeftButton, {}, v->qvBotonNuevo->rect().center());

        ASSERT_GE(dialogs.shown().size(), 2u) << dialogs.kinds().join(' ').toStdString();
        EXPECT_EQ(dialogs.shown()[0].kind, QStringLiteral("ConfirmarProceso"));
        EXPECT_EQ(dialogs.shown()[0].text, QString::fromUtf8(c.pregunta));
        EXPECT_EQ(dialogs.shown()[1].caption, QString::fromUtf8(c.dialogo));
        const QString esperadas = c.respuesta ? QStringLiteral(" nota tecleada") : QString();
        EXPECT_EQ(company.rows(notas).value(0).value(0).toString(), esperadas);
        EXPECT_EQ(tabla.state(), ds::DataSetState::Browse);
        EXPECT_EQ(memo->toPlainText(), esperadas);
    }
}

// A template the record cannot leave (its name emptied, which the table
// refuses): "Nuevo" tells why and opens no dialog; the window keeps what
// was typed, nothing is stored.
TEST_F(MantenimientoPlantillasTest, NuevoOpensNothingWhileTheTemplateShownIsRefused)
{
    TFormMantenimientoFormularios &v = formularios();
    QTest::mouseClick(v.qvDBEditNombre, Qt::LeftButton, {}, v.qvDBEditNombre->rect().center());
    v.qvDBEditNombre->selectAll();
    QTest::keyClick(v.qvDBEditNombre, Qt::Key_Delete);
    QTest::mouseClick(v.qvDBMemoObservaciones->viewport(), Qt::LeftButton);
    QTest::keyClicks(v.qvDBMemoObservaciones, QStringLiteral("sin nombre"));
    dialogs.clear();
    QTest::mouseClick(v.qvBotonNuevo, Qt::LeftButton, {}, v.qvBotonNuevo->rect().center());
    EXPECT_FALSE(dialogs.kinds().isEmpty());
    EXPECT_FALSE(dialogs.kinds().contains(QStringLiteral("TFormNuevo"))) << dialogs.kinds().join(' ').toStdString();
    for (const ui::DialogRequest &r : dialogs.shown())
        EXPECT_NE(r.caption, QStringLiteral("Nuevo Formulario"));
    EXPECT_EQ(datos.tFormularios.state(), ds::DataSetState::Edit);
    EXPECT_EQ(v.qvDBMemoObservaciones->toPlainText(), QStringLiteral("sin nombre"));
    EXPECT_EQ(company.rows(QStringLiteral("SELECT NOMBRE, OBSERVACIONES FROM FORMULARIOS WHERE IDFORMULARIOS = %1")
                               .arg(alfa))[0],
              (fb::Row{QStringLiteral("ALFA 349"), QVariant()}));
    dialogs.queueAnswer(1);
    QTest::mouseClick(v.qvBotonCancelar, Qt::LeftButton, {}, v.qvBotonCancelar->rect().center());
    EXPECT_EQ(datos.tFormularios.state(), ds::DataSetState::Browse);
}

// B has the template open in the designer and adds a line; A, on another
// connection, appends " A2" to its notes and stores them (and, in the
// second round, a document of its own); B's "Guardar" is asked what to do
// with the document, the designer still open with it. Each answer: B's
// document stored over the row as stored now (A's notes stay; the question
// names the document when A changed it too), kept as a new template,
// dropped (the template read again), or kept typing (the designer stays; a
// second "Guardar" then stores it). Forms and listings alike; after each,
// another connection writes the row at once.
// Work run from the event loop: a failure is the test's, not Qt's.
template <typename Trabajo>
void SinExcepcion(Trabajo &&trabajo)
{
    try {
        trabajo();
    } catch (const std::exception &e) {
        ADD_FAILURE() << e.what();
    }
}

TEST_F(MantenimientoPlantillasTest, AStaleDesignerSaveKeepsTheDocumentUntilTheUserChooses)
{
    using R = TqvIBDataSet::RespuestaRegistroCambiado;
    struct Caso {
        const char *nombre;
        QList<int> respuestas; // to the question, one per "Guardar"
        bool documentoDeB;     // the template's row holds B's document
        bool copia;            // B's document kept as a new template of the type
    };
    const Caso casos[] = {
        {"encima", {R::GuardarEncima}, true, false},
        {"como nueva", {R::GuardarComoNuevo}, false, true},
        {"descartar", {R::Descartar}, false, false},
        {"seguir y encima", {R::SeguirEditando, R::GuardarEncima}, true, false},
    };
    struct Clase {
        bool formularios;
        const char *tabla, *clave, *documento, *tipo, *etiqueta;
        int numeroTipo;
    };
    const Clase clases[] = {
        {true, "FORMULARIOS", "IDFORMULARIOS", "FORMULARIO", "TIPOFORMULARIO", "«Diseño del formulario»", 349},
        {false, "LISTADOS", "IDLISTADOS", "LISTADO", "TIPOLISTADO", "«Diseño del listado»", 100},
    };
    const QByteArray lineaDeB = "<!-- linea de B -->";
    const QByteArray lineaDeA = "<!-- linea de A -->";
    for (const Clase &k : clases) {
        TqvIBDataSet &tabla = k.formularios ? datos.tFormularios : datos.tListados;
        const QString sqlTabla = QLatin1String(k.tabla), sqlClave = QLatin1String(k.clave);
        for (const bool documentoDeA : {false, true}) {
            for (const Caso &c : casos) {
                SCOPED_TRACE(std::string(k.tabla) + (documentoDeA ? " documento de A, " : " notas de A, ") + c.nombre);
                // The template first in the list, as stored before B opens it.
                company.run(QStringLiteral("DELETE FROM %1 WHERE NOMBRE = 'AAA';").arg(sqlTabla),
                            TempDatabase::adminName());
                nuevaPlantilla(tabla, QStringLiteral("AAA"), k.numeroTipo, documento);
                const int aaa = tabla.fieldByName(sqlClave).asInteger();
                const QString fila = QStringLiteral("SELECT %1, OBSERVACIONES, %2 FROM %3 WHERE NOMBRE = 'AAA' ORDER BY %4")
                                         .arg(QLatin1String(k.documento), QLatin1String(k.tipo), sqlTabla, sqlClave);
                std::unique_ptr<TFormMantenimientoPlantillas> v = ventanaPlantillas(k.formularios);
                ASSERT_EQ(tabla.fieldByName(sqlClave).asInteger(), aaa);

                dialogs.clear();
                QStringList preguntas;
                bool siempreAbierto = true;
                // A listing of a type other than the free one is told first
                // what its datasets are not.
                if (!k.formularios)
                    dialogs.queueAnswer(1);
                // The designer: B's line typed at its end, A's change stored
                // meanwhile, then "Guardar" until it closes or the answers end.
                dialogs.queueAction([&](const ui::DialogRequest &request) {
                    QTimer::singleShot(0, [&] {
                        auto *w = qobject_cast<report::ReportDesignerWindow *>(QApplication::activeModalWidget());
                        ASSERT_NE(w, nullptr);
                        w->editor()->setFocus();
                        w->editor()->moveCursor(QTextCursor::End);
                        QTest::keyClicks(w->editor(), QString::fromUtf8(lineaDeB));
                        company.run(QStringLiteral("UPDATE %1 SET OBSERVACIONES = 'nota A2' WHERE %2 = %3")
                                        .arg(sqlTabla, sqlClave)
                                        .arg(aaa));
                        if (documentoDeA)
                            SinExcepcion([&] { company.run(QStringLiteral("UPDATE %1 SET %2 = '%3' WHERE %4 = %5")
                                            .arg(sqlTabla, QLatin1String(k.documento),
                                                 QString::fromUtf8(documento + lineaDeA).replace(QLatin1Char('\''), QStringLiteral("''")),
                                                 sqlClave, QString::number(aaa))); });
                        for (int i = 0; i < c.respuestas.size() && w->isVisible(); ++i)
                            QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("Guardar")), Qt::LeftButton);
                        if (w->isVisible())
                            w->reject();
                    });
                    return request.run();
                });
                for (int respuesta : c.respuestas) {
                    dialogs.queueAction([&, respuesta](const ui::DialogRequest &request) {
                        EXPECT_EQ(request.kind, QStringLiteral("RegistroCambiado"));
                        preguntas << request.text;
                        auto *w = qobject_cast<report::ReportDesignerWindow *>(QApplication::activeModalWidget());
                        siempreAbierto = siempreAbierto && w && w->isVisible() && w->document().contains(lineaDeB);
                        return respuesta;
                    });
                }
                QTest::mouseClick(v->qvBotonEditarPlantilla, Qt::LeftButton, {},
                                  v->qvBotonEditarPlantilla->rect().center());

                ASSERT_EQ(preguntas.size(), c.respuestas.size()) << dialogs.kinds().join(' ').toStdString();
                for (const QString &p : preguntas) {
                    EXPECT_TRUE(p.startsWith(QStringLiteral("Otro usuario ha cambiado este registro después de que "
                                                            "esta ventana lo leyera.")))
                        << p.toStdString();
                    EXPECT_EQ(p.contains(QString::fromUtf8(k.etiqueta)), documentoDeA) << p.toStdString();
                    EXPECT_FALSE(p.contains(QStringLiteral("«Observaciones»"))) << p.toStdString();
                }
                // The answer that stores is the only one asked for.
                EXPECT_FALSE(dialogs.kinds().contains(QStringLiteral("ConfirmarProceso")))
                    << dialogs.kinds().join(' ').toStdString();
                EXPECT_TRUE(siempreAbierto);
                EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
                EXPECT_EQ(tabla.state(), ds::DataSetState::Browse);
                const QList<fb::Row> filas = company.rows(fila);
                ASSERT_EQ(filas.size(), c.copia ? 2 : 1);
                EXPECT_EQ(filas[0][0].toByteArray().contains(lineaDeB), c.documentoDeB);
                EXPECT_EQ(filas[0][0].toByteArray().contains(lineaDeA), documentoDeA && !c.documentoDeB);
                // A's notes stay, whatever B answered.
                EXPECT_EQ(filas[0][1].toString(), QStringLiteral("nota A2"));
                if (c.copia) {
                    EXPECT_TRUE(filas[1][0].toByteArray().contains(lineaDeB));
                    EXPECT_EQ(filas[1][2].toInt(), k.numeroTipo);
                }
                // The window shows the row it stands on as stored.
                const bool enCopia = c.copia;
                EXPECT_EQ(v->qvDBMemoObservaciones->toPlainText(), filas[enCopia ? 1 : 0][1].toString());
                EXPECT_EQ(tabla.fieldByName(QLatin1String(k.documento)).value().toByteArray(),
                          filas[enCopia ? 1 : 0][0].toByteArray());
                // Nothing of B's holds the row.
                company.run(QStringLiteral("UPDATE %1 SET NOMBRE = NOMBRE WHERE %2 = %3").arg(sqlTabla, sqlClave).arg(aaa));
            }
        }
    }
}

// The template's "Nombre" refuses, where it is typed (a key giving a
// character beyond the first plane, as an emoji) or pasted, what the
// database cannot hold, naming the box; left empty, "Aceptar" names it by
// its caption. Nothing is stored either way.
TEST_F(MantenimientoPlantillasTest, TheNameRefusesWhereTypedWhatTheDatabaseCannotHoldAndIsNamedByItsCaption)
{
    TFormMantenimientoFormularios &v = formularios();
    ASSERT_EQ(clave(), alfa);
    const QString guardado =
        company.rows(QStringLiteral("SELECT NOMBRE FROM FORMULARIOS WHERE IDFORMULARIOS = %1").arg(alfa))[0][0].toString();
    QTest::mouseClick(v.qvDBEditNombre, Qt::LeftButton, {}, v.qvDBEditNombre->rect().center());
    ASSERT_TRUE(v.qvDBEditNombre->hasFocus());
    v.qvDBEditNombre->end(false);
    const QString antes = v.qvDBEditNombre->text();
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const QString refusal = QStringLiteral("La casilla \"Nombre\" no admite el carácter \"%1\", que la base de datos "
                                           "no puede guardar: escríbalo sin él.");
    struct Forma {
        const char *nombre;
        std::function<void()> escribir;
        QString caracter;
    };
    const std::vector<Forma> formas = {
        {"tecla",
         [&] {
             QKeyEvent tecla(QEvent::KeyPress, 0, Qt::NoModifier, emoji);
             QApplication::sendEvent(v.qvDBEditNombre, &tecla);
         },
         emoji},
        {"Ctrl+V",
         [&] {
             QApplication::clipboard()->setText(QStringLiteral("NUEVO ") + emoji);
             QTest::keyClick(v.qvDBEditNombre, Qt::Key_V, Qt::ControlModifier);
         },
         emoji},
        {"euro",
         [&] {
             QTest::sendKeyEvent(QTest::Click, v.qvDBEditNombre, Qt::Key_unknown, QString(QChar(0x20AC)),
                                 Qt::NoModifier);
         },
         QString(QChar(0x20AC))},
    };
    for (const Forma &f : formas) {
        dialogs.clear();
        f.escribir();
        QApplication::processEvents();
        ASSERT_EQ(dialogs.shown().size(), 1u) << f.nombre;
        EXPECT_EQ(dialogs.shown()[0].text, refusal.arg(f.caracter)) << f.nombre;
        EXPECT_EQ(v.qvDBEditNombre->text(), antes) << f.nombre;
    }

    // Emptied, "Aceptar" names the box by its caption.
    dialogs.clear();
    v.qvDBEditNombre->setFocus();
    v.qvDBEditNombre->selectAll();
    QTest::keyClick(v.qvDBEditNombre, Qt::Key_Delete);
    QTest::mouseClick(v.qvBotonAceptar, Qt::LeftButton, {}, v.qvBotonAceptar->rect().center());
    QApplication::processEvents();
    ASSERT_FALSE(dialogs.shown().empty());
    EXPECT_EQ(dialogs.shown().back().text, QStringLiteral("El campo \"Nombre\" debe tener un valor."))
        << dialogs.kinds().join(' ').toStdString();
    EXPECT_EQ(company.rows(QStringLiteral("SELECT NOMBRE FROM FORMULARIOS WHERE IDFORMULARIOS = %1").arg(alfa))[0][0],
              guardado);
    datos.tFormularios.cancel();
}

namespace {

// The files of a folder and their bytes, the temporary and kept ones
// included.
std::map<QString, QByteArray> contenidoCarpeta(const QString &carpeta)
{
    std::map<QString, QByteArray> ficheros;
    for (const QString &nombre : QDir(carpeta).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        QFile f(carpeta + QLatin1Char('/') + nombre);
        ficheros[nombre] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no se lee>");
    }
    return ficheros;
}

} // namespace

// A file that is not a template of ours, or one of ours cut short, chosen in
// any way a file comes into a template from the windows ("Importar" of
// either window, "Crear desde fichero externo" of a new template): refused
// where it comes in, naming the file and why; no designer opens, so no
// "Guardar" seems to store it; the template shown stays as stored and not in
// editing, so "&Aceptar" asks nothing and stores nothing.
TEST_F(MantenimientoPlantillasTest, AFileThatDoesNotLoadIsRefusedWhereverItComesInAndNothingSeemsStored)
{
    nuevaPlantilla(datos.tListados, QStringLiteral("LISTADO"), 0, documento + "<!-- listado -->");
    const QString cortado = writeFile(QStringLiteral("cortado.QR2"), documento.left(documento.size() / 2));
    const QString ajeno = writeFile(QStringLiteral("ajeno.QR2"), QByteArrayLiteral("TPF0\x0bTQuickRep"));
    struct Caso {
        const char *como;
        bool formularios;
        bool nuevo;
        const QString &fichero;
        const char *motivo;
    };
    const Caso casos[] = {
        {"Importar, formulario cortado", true, false, cortado, "Plantilla no válida (línea"},
        {"Importar, listado ajeno", false, false, ajeno, "El documento no es una plantilla de informe de este programa."},
        {"Crear desde fichero externo", true, true, cortado, "Plantilla no válida (línea"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.como);
        std::unique_ptr<TFormMantenimientoPlantillas> v = ventanaPlantillas(c.formularios);
        ds::DataSet &tabla = c.formularios ? static_cast<ds::DataSet &>(datos.tFormularios) : datos.tListados;
        if (!c.formularios) {
            QTabBar *pestanas = v->PageControlTipos->tabBar();
            QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(0).center());
            ASSERT_EQ(tabla.fieldByName(QStringLiteral("NOMBRE")).asString(), QStringLiteral("LISTADO"));
        }
        const QString nombre = tabla.fieldByName(QStringLiteral("NOMBRE")).asString();
        const QString sqlGuardado = c.formularios ? QStringLiteral("SELECT NOMBRE, FORMULARIO FROM FORMULARIOS ORDER BY 1")
                                                  : QStringLiteral("SELECT NOMBRE, LISTADO FROM LISTADOS ORDER BY 1");
        const auto antes = company.rows(sqlGuardado);
        fileAnswers.push_back(c.fichero);
        dialogs.clear();
        dialogs.setDefaultAnswer(1); // the designer saving, were it opened
        if (c.nuevo) {
            dialogs.queueAction([](const ui::DialogRequest &request) {
                auto *d = static_cast<TFormNuevo *>(request.dialog);
                d->Entrada();
                QTest::keyClicks(d->qvDBEditNombre, QStringLiteral("DESDE CORTADO"));
                QTest::mouseClick(d->BotonFichero, Qt::LeftButton);
                return d->result();
            });
            QTest::mouseClick(v->qvBotonNuevo, Qt::LeftButton);
        } else {
            QTest::mouseClick(v->qvBotonImportar, Qt::LeftButton);
        }
        const QStringList tipos = dialogs.kinds();
        EXPECT_FALSE(tipos.contains(QStringLiteral("ReportDesigner"))) << tipos.join(QLatin1Char(' ')).toStdString();
        const auto aviso = std::find_if(dialogs.shown().begin(), dialogs.shown().end(), [](const ui::DialogRequest &d) {
            return d.text.startsWith(QStringLiteral("Error en la carga del"));
        });
        ASSERT_NE(aviso, dialogs.shown().end()) << tipos.join(QLatin1Char(' ')).toStdString() << " "
                                                << (dialogs.shown().empty() ? QString() : dialogs.shown().front().text).toStdString()
                                                << fileRequests.size();
        EXPECT_TRUE(aviso->text.startsWith(
            (c.formularios ? QStringLiteral("Error en la carga del formulario ...\r\n")
                           : QStringLiteral("Error en la carga del listado ...\r\n"))
            + QStringLiteral("El fichero %1 no se puede cargar: %2")
                  .arg(QDir::toNativeSeparators(c.fichero), QString::fromUtf8(c.motivo))))
            << aviso->text.toStdString();
        if (c.nuevo) {
            // The new template has no document: refused as one never given.
            EXPECT_EQ(dialogs.shown().back().text, QStringLiteral("No hay un formulario definido"));
            EXPECT_EQ(tabla.state(), ds::DataSetState::Insert);
            QTest::mouseClick(v->qvBotonCancelar, Qt::LeftButton);
        } else {
            EXPECT_EQ(tabla.state(), ds::DataSetState::Browse);
            EXPECT_EQ(tabla.fieldByName(QStringLiteral("NOMBRE")).asString(), nombre);
            dialogs.clear();
            QTest::mouseClick(v->qvBotonAceptar, Qt::LeftButton);
            EXPECT_TRUE(dialogs.shown().empty()) << dialogs.kinds().join(QLatin1Char(' ')).toStdString();
        }
        EXPECT_EQ(tabla.state(), ds::DataSetState::Browse);
        EXPECT_EQ(company.rows(sqlGuardado), antes);
        dialogs.setDefaultAnswer(0);
    }
}

// "Exportación Global" into a folder holding an earlier export, one of whose
// files cannot be replaced: marked read-only by the user, or (another
// program's doing) turned into a folder once the export has begun placing
// its files. The system's reason naming that file, no success notice, the
// panel kept, and the folder byte for byte as before: no new document beside
// the old index, no temporary or kept file left.
TEST_F(MantenimientoPlantillasTest, AGlobalExportThatCannotReplaceOneFileLeavesTheEarlierExportWhole)
{
    struct Caso {
        const char *como;
        bool soloLectura; // else the index's name taken by a folder after the first rename
    };
    const Caso casos[] = {{"un documento de solo lectura", true}, {"el índice sustituido por una carpeta", false}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.como);
        QTemporaryDir temporal;
        const QString carpeta = temporal.path();
        const auto escribir = [&](const QString &nombre, const QByteArray &bytes) {
            QFile f(carpeta + QLatin1Char('/') + nombre);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        // The earlier export: the index first, then documents (LIBRE.QR2 is
        // written by this export before ZETA 349.QR2 and the index).
        escribir(QStringLiteral("ZETA 349.QR2"), "ZETA ANTERIOR");
        escribir(QStringLiteral("LIBRE.QR2"), "LIBRE ANTERIOR");
        if (c.soloLectura) {
            escribir(QStringLiteral("Formularios.QRX"), "INDICE ANTERIOR");
            ASSERT_TRUE(QFile::setPermissions(carpeta + QStringLiteral("/ZETA 349.QR2"),
                                              QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        }
        const auto antes = contenidoCarpeta(carpeta);
        const QString indice = carpeta + QStringLiteral("/Formularios.QRX");
        int colocados = 0;
        if (!c.soloLectura)
            ReplacementFile::setAfterCommitForTests([&](const QString &) {
                if (++colocados == 1) {
                    QDir().mkpath(indice);
                    QFile dentro(indice + QStringLiteral("/ocupado"));
                    EXPECT_TRUE(dentro.open(QIODevice::WriteOnly));
                }
            });
        const auto sinGancho = qScopeGuard([] { ReplacementFile::setAfterCommitForTests(nullptr); });

        std::unique_ptr<TFormMantenimientoPlantillas> v = ventanaPlantillas(true);
        dialogs.clear();
        dialogs.queueAction([&](const ui::DialogRequest &request) {
            static_cast<TFormSeleccionarDirectorio *>(request.dialog)->Seleccionar(carpeta);
            return 1;
        });
        QTest::mouseClick(v->qvBotonExportacionGlobal, Qt::LeftButton);
        ASSERT_TRUE(v->PanelExportacion->isVisible());
        QTest::mouseClick(v->PanelExportacion->BotonSeleccionarTodos, Qt::LeftButton);
        QTest::mouseClick(v->PanelExportacion->BotonAceptar, Qt::LeftButton);

        ASSERT_EQ(dialogs.shown().back().kind, QStringLiteral("AvisoError"));
        EXPECT_EQ(dialogs.shown().back().text, QStringLiteral("No se ha podido realizar la exportación."));
        const QString detalle = dialogs.shown().back().details;
        const QString culpable = c.soloLectura ? carpeta + QStringLiteral("/ZETA 349.QR2") : indice;
        EXPECT_TRUE(detalle.startsWith(QStringLiteral("Error %1 al grabar el fichero %2: ")
                                           .arg(c.soloLectura ? EACCES : EISDIR)
                                           .arg(QDir::toNativeSeparators(culpable))))
            << detalle.toStdString();
        for (const ui::DialogRequest &d : dialogs.shown())
            EXPECT_FALSE(d.text.contains(QStringLiteral("correctamente"))) << d.text.toStdString();
        EXPECT_TRUE(v->PanelExportacion->isVisible());
        if (!c.soloLectura) {
            EXPECT_GE(colocados, 1); // the failure came after a file had taken its name
            QDir(indice).removeRecursively();
        }
        EXPECT_EQ(contenidoCarpeta(carpeta), antes);
        v->PanelExportacion->BotonSalir->click();
    }
}

// A new free form made on the empty "Formularios Libres" tab, its document
// from a file: at once, or (as a user may) first refused for want of one and
// then given by the window's "Importar". Stored, it stays the template shown
// and marked, on its own tab, and "Borrar" names it.
TEST_F(MantenimientoPlantillasTest, ANewTemplateStoredStaysShownAndMarkedOnItsOwnTab)
{
    company.run(QStringLiteral("DELETE FROM FORMULARIOS WHERE TIPOFORMULARIO = 0;"), TempDatabase::adminName());
    datos.AbrirDsFormularios();
    const QString fichero = writeFile(QStringLiteral("libre.QR2"), documento + "<!-- libre1 -->");
    for (const bool despues : {false, true}) {
        SCOPED_TRACE(despues ? "documento importado tras el aviso" : "documento desde fichero");
        const QString nombre = despues ? QStringLiteral("LIBRE2") : QStringLiteral("LIBRE1");
        std::unique_ptr<TFormMantenimientoPlantillas> v = ventanaPlantillas(true);
        QTabBar *pestanas = v->PageControlTipos->tabBar();
        QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(0).center());
        ASSERT_EQ(v->PageControlTipos->currentIndex(), 0);
        dialogs.clear();
        fileAnswers.push_back(despues ? QString() : fichero);
        dialogs.queueAction([&nombre](const ui::DialogRequest &request) {
            auto *d = static_cast<TFormNuevo *>(request.dialog);
            d->Entrada();
            QTest::keyClicks(d->qvDBEditNombre, nombre);
            QTest::mouseClick(d->BotonFichero, Qt::LeftButton);
            return d->result();
        });
        if (!despues)
            pulsarEnElDisenador({QStringLiteral("Guardar")});
        QTest::mouseClick(v->qvBotonNuevo, Qt::LeftButton);
        if (despues) {
            ASSERT_EQ(dialogs.shown().back().kind, QStringLiteral("AvisoError"));
            fileAnswers.push_back(fichero);
            pulsarEnElDisenador({QStringLiteral("Guardar")});
            QTest::mouseClick(v->qvBotonImportar, Qt::LeftButton);
            dialogs.queueAnswer(1);
            QTest::mouseClick(v->qvBotonAceptar, Qt::LeftButton);
        }
        ASSERT_EQ(company.rows(QStringLiteral("SELECT 1 FROM FORMULARIOS WHERE NOMBRE = '%1'").arg(nombre)).size(), 1);
        EXPECT_EQ(datos.tFormularios.state(), ds::DataSetState::Browse);
        EXPECT_EQ(v->PageControlTipos->currentIndex(), 0);
        EXPECT_EQ(nombreActual(), nombre);
        EXPECT_EQ(v->qPlantillas.fieldByName(QStringLiteral("NOMBRE")).asString(), nombre);
        EXPECT_EQ(v->qvDBEditNombre->text(), nombre);
        dialogs.clear();
        dialogs.queueAnswer(0); // not deleted
        QTest::mouseClick(v->qvBotonBorrar, Qt::LeftButton);
        ASSERT_FALSE(dialogs.shown().empty());
        EXPECT_EQ(dialogs.shown().front().text, QStringLiteral("¿Desea eliminar el formulario \"%1\"?").arg(nombre));
    }
}

// Two users on the forms: A (another connection) deletes templates that B's
// window lists. B's notes on a template A deleted, dropped at the question
// ("Descartar lo mío"), or B moving the list onto a template A deleted: the
// list is read again, the deleted templates go from it, the record and the
// list mark the same template, and "Borrar" names it.
TEST_F(MantenimientoPlantillasTest, TemplatesAnotherUserDeletedLeaveTheListAndTheListMarksTheRecord)
{
    nuevaPlantilla(datos.tFormularios, QStringLiteral("BETA 349"), 349, documento + "<!-- beta -->");
    const int beta = clave();
    TFormMantenimientoFormularios &v = formularios();
    ASSERT_EQ(lista(v.qPlantillas, QStringLiteral("NOMBRE")),
              (QStringList{QStringLiteral("ALFA 349"), QStringLiteral("BETA 349"), QStringLiteral("ZETA 349")}));
    ASSERT_EQ(nombreActual(), QStringLiteral("ALFA 349"));
    const auto marcadaYMostrada = [&](const QString &nombre) {
        EXPECT_EQ(nombreActual(), nombre);
        EXPECT_EQ(v.qPlantillas.fieldByName(QStringLiteral("NOMBRE")).asString(), nombre);
        EXPECT_EQ(v.qvDBEditNombre->text(), nombre);
        dialogs.clear();
        dialogs.queueAnswer(0); // not deleted
        QTest::mouseClick(v.qvBotonBorrar, Qt::LeftButton);
        ASSERT_FALSE(dialogs.shown().empty());
        EXPECT_EQ(dialogs.shown().front().text, QStringLiteral("¿Desea eliminar el formulario \"%1\"?").arg(nombre));
    };

    // B types notes on ALFA; A deletes it; B's "Aceptar", the typing dropped.
    v.qvDBMemoObservaciones->setFocus();
    QTest::keyClicks(v.qvDBMemoObservaciones, QStringLiteral("notas de B"));
    ASSERT_EQ(datos.tFormularios.state(), ds::DataSetState::Edit);
    company.run(QStringLiteral("DELETE FROM FORMULARIOS WHERE IDFORMULARIOS = %1;").arg(alfa), TempDatabase::adminName());
    dialogs.clear();
    dialogs.queueAnswer(TqvIBDataSet::Descartar);
    QTest::mouseClick(v.qvBotonAceptar, Qt::LeftButton);
    ASSERT_FALSE(dialogs.shown().empty());
    EXPECT_EQ(dialogs.shown().front().kind, QStringLiteral("RegistroCambiado"));
    EXPECT_EQ(datos.tFormularios.state(), ds::DataSetState::Browse);
    EXPECT_EQ(lista(v.qPlantillas, QStringLiteral("NOMBRE")),
              (QStringList{QStringLiteral("BETA 349"), QStringLiteral("ZETA 349")}));
    marcadaYMostrada(nombreActual());

    // A deletes BETA, which B's list still offers beside the one shown; B
    // walks onto it with the keys.
    ASSERT_TRUE(v.qPlantillas.locate(QStringLiteral("IDFORMULARIOS"), zeta));
    ASSERT_EQ(nombreActual(), QStringLiteral("ZETA 349"));
    ASSERT_TRUE(lista(datos.tFormularios, QStringLiteral("NOMBRE")).contains(QStringLiteral("BETA 349")));
    company.run(QStringLiteral("DELETE FROM FORMULARIOS WHERE IDFORMULARIOS = %1;").arg(beta), TempDatabase::adminName());
    v.qvDBGridPlantillas->setFocus();
    QTest::keyClick(v.qvDBGridPlantillas, Qt::Key_Up);
    EXPECT_FALSE(lista(v.qPlantillas, QStringLiteral("NOMBRE")).contains(QStringLiteral("BETA 349")))
        << lista(v.qPlantillas, QStringLiteral("NOMBRE")).join(QLatin1Char(' ')).toStdString();
    // The template shown before stays shown.
    marcadaYMostrada(QStringLiteral("ZETA 349"));
}

// Both template windows, every way the record or the list moves: the
// window shown, the keys in the list, notes stored, the navigator's
// refresh, another user's delete seen by a refresh, a new template copied
// from another and stored, a delete, typing cancelled. After each, the list
// marks the template shown, on its type's tab, and the pane shows it.
TEST_F(MantenimientoPlantillasTest, EveryWayTheRecordMovesTheListMarksTheTemplateShown)
{
    nuevaPlantilla(datos.tListados, QStringLiteral("LISTADO A"), 0, documento);
    nuevaPlantilla(datos.tListados, QStringLiteral("LISTADO B"), 0, documento + "<!-- b -->");
    nuevaPlantilla(datos.tListados, QStringLiteral("LISTADO C"), 0, documento + "<!-- c -->");
    nuevaPlantilla(datos.tFormularios, QStringLiteral("BETA 349"), 349, documento + "<!-- beta -->");
    for (const bool deFormularios : {true, false}) {
        SCOPED_TRACE(deFormularios ? "formularios" : "listados");
        ds::DataSet &t = deFormularios ? static_cast<ds::DataSet &>(datos.tFormularios) : datos.tListados;
        const QString clave = deFormularios ? QStringLiteral("IDFORMULARIOS") : QStringLiteral("IDLISTADOS");
        const QString campoTipo = deFormularios ? QStringLiteral("TIPOFORMULARIO") : QStringLiteral("TIPOLISTADO");
        const QString sqlTabla = deFormularios ? QStringLiteral("FORMULARIOS") : QStringLiteral("LISTADOS");
        std::unique_ptr<TFormMantenimientoPlantillas> v = ventanaPlantillas(deFormularios);
        const auto deAcuerdo = [&](const char *paso) {
            SCOPED_TRACE(paso);
            ASSERT_TRUE(t.active() && !t.isEmpty());
            ASSERT_TRUE(v->qPlantillas.active() && !v->qPlantillas.isEmpty());
            EXPECT_EQ(v->qPlantillas.fieldByName(clave).value(), t.fieldByName(clave).value());
            EXPECT_EQ(v->qTipos.fieldByName(campoTipo).value(), t.fieldByName(campoTipo).value());
            EXPECT_EQ(v->qvDBEditNombre->text(), t.fieldByName(QStringLiteral("NOMBRE")).asString());
            const auto guardadas =
                company.rows(QStringLiteral("SELECT NOMBRE FROM %1 WHERE %2 = %3 ORDER BY NOMBRE")
                                 .arg(sqlTabla, campoTipo, t.fieldByName(campoTipo).asString()));
            QStringList nombres;
            for (const fb::Row &fila : guardadas)
                nombres << fila[0].toString();
            EXPECT_EQ(lista(v->qPlantillas, QStringLiteral("NOMBRE")), nombres);
        };
        if (!deFormularios) {
            QTabBar *pestanas = v->PageControlTipos->tabBar();
            QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(0).center());
        }
        deAcuerdo("mostrada");
        v->qvDBGridPlantillas->setFocus();
        QTest::keyClick(v->qvDBGridPlantillas, Qt::Key_Down);
        deAcuerdo("flecha abajo");

        v->qvDBMemoObservaciones->setFocus();
        QTest::keyClicks(v->qvDBMemoObservaciones, QStringLiteral("notas"));
        dialogs.clear();
        dialogs.setDefaultAnswer(1);
        QTest::mouseClick(v->qvBotonAceptar, Qt::LeftButton);
        deAcuerdo("notas guardadas");

        QTest::mouseClick(v->wwDBNavegador->boton(TDBNavegador::nbRefresh), Qt::LeftButton);
        deAcuerdo("refresco");

        // Another user deletes the template after the one shown.
        const QStringList antes = lista(v->qPlantillas, QStringLiteral("NOMBRE"));
        const int fila = antes.indexOf(t.fieldByName(QStringLiteral("NOMBRE")).asString());
        const QString otra = antes.at(fila + 1 < antes.size() ? fila + 1 : fila - 1);
        company.run(QStringLiteral("DELETE FROM %1 WHERE NOMBRE = '%2';").arg(sqlTabla, otra), TempDatabase::adminName());
        QTest::mouseClick(v->wwDBNavegador->boton(TDBNavegador::nbRefresh), Qt::LeftButton);
        deAcuerdo("otro usuario borra y refresco");

        // A new template copied from the one shown, stored.
        const int origen = t.fieldByName(clave).asInteger();
        informes.setElegirPlantilla([origen](bool, int, int) { return origen; });
        dialogs.queueAction([](const ui::DialogRequest &request) {
            auto *d = static_cast<TFormNuevo *>(request.dialog);
            d->Entrada();
            QTest::keyClicks(d->qvDBEditNombre, QStringLiteral("NUEVA"));
            QTest::mouseClick(d->BotonCopiar, Qt::LeftButton);
            return d->result();
        });
        QTest::mouseClick(v->qvBotonNuevo, Qt::LeftButton);
        EXPECT_EQ(t.fieldByName(QStringLiteral("NOMBRE")).asString(), QStringLiteral("NUEVA"));
        deAcuerdo("nueva copiada");

        dialogs.clear();
        QTest::mouseClick(v->qvBotonBorrar, Qt::LeftButton);
        ASSERT_FALSE(dialogs.shown().empty());
        EXPECT_EQ(dialogs.shown().front().text, QStringLiteral("¿Desea eliminar el formulario \"NUEVA\"?"));
        deAcuerdo("borrada");

        v->qvDBMemoObservaciones->setFocus();
        QTest::keyClicks(v->qvDBMemoObservaciones, QStringLiteral(" sin guardar"));
        QTest::mouseClick(v->qvBotonCancelar, Qt::LeftButton);
        deAcuerdo("cancelada");
        dialogs.setDefaultAnswer(0);
    }
}
