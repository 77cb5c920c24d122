// The print dialog: the templates it offers, the printer of a template, its
// three outputs through the template data module and the hand-off file.
#include "dialogo_impresion.h"
#include "plantillas_fixture.h"

#include "components/qvRadioGroup.h"
#include "platform/system/Places.h"
#include "printing/ImprimirFormulario.h"
#include "support/DiscoLleno.h"
#include "support/SoloLectura.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>

namespace {

class ImprimirFormularioTest : public PlantillasTest {
protected:
    void SetUp() override
    {
        PlantillasTest::SetUp();
        places::setProgramFolder(dir.path() + QLatin1Char('/'));
        // A type-349 template reads the datasets offered to that type.
        informes.RegistrarDataSet(QStringLiteral("tOpeIntracomunitarias349"), &lines);
        const QByteArray documento = report_fixture::listingTemplate().replace("tLineas", "tOpeIntracomunitarias349");
        nuevaPlantilla(datos.tFormularios, QStringLiteral("ZETA 349"), 349, documento);
        nuevaPlantilla(datos.tFormularios, QStringLiteral("ALFA 349"), 349, documento);
        nuevaPlantilla(datos.tFormularios, QStringLiteral("LIBRE"), 0, documento);
        // Two templates of the same name are told apart by their key.
        nuevaPlantilla(datos.tFormularios, QStringLiteral("ALFA 349"), 349, documento);
        segunda = datos.tFormularios.fieldByName(QStringLiteral("IDFORMULARIOS")).asInteger();
        company.run(QStringLiteral("UPDATE FORMULARIOS SET IMPRESORADEFECTO = 'oficina' WHERE NOMBRE = 'ZETA 349';"));
        dialogs.clear();
    }
    void TearDown() override
    {
        places::setProgramFolder(QString());
        PlantillasTest::TearDown();
    }

    std::unique_ptr<TFormImprimirFormulario> dialogo(int tipo)
    {
        auto d = std::make_unique<TFormImprimirFormulario>(datos, informes);
        d->Impresoras = {QStringLiteral("PDF"), QStringLiteral("Oficina")};
        d->TipoFormulario1 = tipo;
        return d;
    }
    QByteArray envio() { return readFile(dir.filePath(QStringLiteral("ListaDireccionesEMail.ini"))); }

    int segunda = 0;
};

TEST_F(ImprimirFormularioTest, OffersTheTypesTemplatesByNameAndTheirPrinter)
{
    auto d = dialogo(349);
    ASSERT_TRUE(d->Entrada());
    QStringList nombres;
    for (int i = 0; i < d->qvDBLookupComboFormulario->count(); ++i)
        nombres << d->qvDBLookupComboFormulario->itemText(i);
    EXPECT_EQ(nombres, (QStringList{QStringLiteral("ALFA 349"), QStringLiteral("ALFA 349"), QStringLiteral("ZETA 349")}));
    EXPECT_EQ(d->RadioGroupSalida->ItemIndex(), 1);
    EXPECT_EQ(d->qvDBLookupComboFormulario->currentIndex(), 0);

    // The printer named by the template, whatever its case; else the default.
    d->ElegirFormulario(d->qvDBLookupComboFormulario->itemData(2).toInt());
    EXPECT_EQ(d->ImpresoraDefecto, 1);
    EXPECT_EQ(d->LabelImpresoraSeleccionada->text(), QStringLiteral("Oficina"));
    d->ElegirFormulario(segunda);
    EXPECT_EQ(d->qvDBLookupComboFormulario->currentIndex(), 1);
    EXPECT_EQ(d->ImpresoraDefecto, -1);

    EXPECT_EQ(IndiceImpresora(QStringLiteral("OFICINA"), d->Impresoras), 1);
    EXPECT_EQ(IndiceImpresora(QStringLiteral("Otra"), d->Impresoras), -1);
    EXPECT_EQ(IndiceImpresora(QString(), d->Impresoras), -1);

    auto vacio = dialogo(50);
    EXPECT_FALSE(vacio->Entrada());
    EXPECT_EQ(dialogs.shown().back().text, QStringLiteral("No existen formularios para este tipo de documento ..."));
}

TEST_F(ImprimirFormularioTest, EachOutputRunsThroughTheModuleAndWritesTheHandOffFile)
{
    const QByteArray previo = "[Configuracion]\r\nPuedeImprimir=1\r\nGestionDocumental=0\r\nIndiceFiltroQRDefecto=0\r\n"
                              "[Direcciones]\r\nDireccionEMail0=viejo@correo.es\r\nDireccionEMail1=otro@correo.es\r\n"
                              "[Nombres]\r\nNombre0=Viejo\r\nNombre1=Otro\r\n";
    writeFile(QStringLiteral("ListaDireccionesEMail.ini"), previo);

    // Printer: the copies and the printer go to the module; the file stays.
    auto d = dialogo(349);
    d->Formulario = segunda;
    d->NumeroCopias = 2;
    ASSERT_TRUE(d->Entrada());
    EXPECT_EQ(d->RxSpinEditCopias->value(), 2);
    d->Aceptar();
    EXPECT_TRUE(d->ImpresoSN);
    ASSERT_EQ(impresiones.size(), 1u);
    EXPECT_EQ(impresiones[0].copias, 2);
    EXPECT_EQ(envio(), previo);

    // Screen: the type index for the preview's save.
    d = dialogo(349);
    ASSERT_TRUE(d->Entrada());
    d->RadioGroupSalida->setItemIndex(0);
    d->Aceptar();
    EXPECT_EQ(previews.size(), 1u);
    QByteArray esperado = previo;
    esperado.replace("IndiceFiltroQRDefecto=0", "IndiceFiltroQRDefecto=3");
    EXPECT_EQ(envio(), esperado);

    // E-mail: this print's recipients only, the file to attach, the subject.
    d = dialogo(349);
    d->NombreArchivo = QStringLiteral("Borrador349");
    d->AsuntoEmail = QStringLiteral("Modelo 349 – año 2016");
    d->DireccionEmail = {QStringLiteral("ana@correo.es")};
    d->NombreDireccionEmail = {QStringLiteral("Ana Núñez")};
    d->OrigenDireccionEmail = {QStringLiteral("Cliente")};
    ASSERT_TRUE(d->Entrada());
    d->RadioGroupSalida->setItemIndex(2);
    d->Aceptar();
    EXPECT_EQ(previews.size(), 2u);
    const QByteArray rtf = dir.filePath(QStringLiteral("Borrador349.rtf")).toLatin1();
    EXPECT_EQ(envio(), "[Configuracion]\r\nPuedeImprimir=1\r\nGestionDocumental=0\r\nIndiceFiltroQRDefecto=3\r\n"
                       "NombreArchivo=" + rtf + "\r\nAsuntoEMail=Modelo 349 \x96 a\xf1o 2016\r\n"
                       "[Direcciones]\r\nDireccionEMail0=ana@correo.es\r\n"
                       "[Nombres]\r\nNombre0=Ana N\xfa\xf1" "ez\r\n[Origenes]\r\nOrigen0=Cliente\r\n");
}

// The chooser's label is lit while the chooser has the focus; "Aceptar"
// hands the focus to "&Cancelar" while it stays disabled for the output.
TEST_F(ImprimirFormularioTest, TheChoosersLabelLightsWithTheFocusAndAceptarLeavesItOnCancelar)
{
    auto d = dialogo(349);
    ASSERT_TRUE(d->Entrada());
    d->show();
    QApplication::setActiveWindow(d.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
    QLabel *etiqueta = d->LabelFormulario;
    const auto encendida = [&] {
        return etiqueta->font().bold() && etiqueta->palette().color(QPalette::WindowText) == QColor(Qt::red);
    };
    const auto apagada = [&] {
        return !etiqueta->font().bold() && etiqueta->palette().color(QPalette::WindowText) == QColor(Qt::black);
    };
    EXPECT_EQ(d->focusWidget(), d->qvDBLookupComboFormulario);
    EXPECT_TRUE(encendida());
    QTest::keyClick(d->qvDBLookupComboFormulario, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), d->RxSpinEditCopias);
    EXPECT_TRUE(apagada());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), d->qvDBLookupComboFormulario);
    EXPECT_TRUE(encendida());

    auto *aceptar = d->findChild<QPushButton *>(QStringLiteral("Aceptar"));
    auto *cancelar = d->findChild<QPushButton *>(QStringLiteral("Cancelar"));
    // "Copias" follows "&Aceptar" in the focus order: a focus left where
    // Qt puts it when a focused button is disabled would end there.
    QWidget::setTabOrder(aceptar, d->RxSpinEditCopias);
    QWidget *foco = nullptr;
    bool aceptarActivo = true;
    informes.GeneradorFormularios.Print = [&](const report::PreparedReport &, int, int) {
        foco = QApplication::focusWidget();
        aceptarActivo = aceptar->isEnabled();
    };
    QTest::mouseClick(aceptar, Qt::LeftButton);
    EXPECT_EQ(foco, cancelar);
    EXPECT_FALSE(aceptarActivo);
    EXPECT_TRUE(aceptar->isEnabled());
    EXPECT_TRUE(apagada());
}

TEST_F(ImprimirFormularioTest, AUserWhoMayNotPrintIsToldSo)
{
    writeFile(QStringLiteral("ListaDireccionesEMail.ini"), "[Configuracion]\r\nPuedeImprimir=0\r\n");
    auto d = dialogo(349);
    ASSERT_TRUE(d->Entrada());
    d->Aceptar();
    EXPECT_TRUE(impresiones.empty());
    EXPECT_EQ(dialogs.shown().back().text, QStringLiteral("No tiene permisos para imprimir el informe."));
}

// With no printer installed Qt offers printing to a PDF file: the file
// chosen in "Opciones" is what the printer output writes.
TEST_F(ImprimirFormularioTest, AFileChosenInTheOptionsIsWhatThePrinterOutputWrites)
{
    auto d = dialogo(349);
    d->Impresoras.clear();
    ASSERT_TRUE(d->Entrada());
    const QString pdf = dir.filePath(QStringLiteral("borrador.pdf"));
    dialogs.queueAction(dialogo_impresion::imprimirAFichero(pdf));
    d->Opciones();
    EXPECT_EQ(d->FicheroImpresion, pdf);
    EXPECT_TRUE(d->LabelImpresoraSeleccionada->text().endsWith(QStringLiteral("borrador.pdf")));
    d->Aceptar();
    EXPECT_TRUE(impresiones.empty());
    QFile escrito(pdf);
    ASSERT_TRUE(escrito.open(QIODevice::ReadOnly));
    EXPECT_TRUE(escrito.read(4) == "%PDF");
}

// The same onto a real full disk: the earlier PDF byte for byte as it was
// (a new name: no file), and the notice gives the file and the system's
// reason.
TEST_F(ImprimirFormularioTest, APrintToAFileOntoAFullDiskKeepsTheEarlierFile)
{
    DiscoLleno disco;
    if (!disco.montado())
        GTEST_SKIP() << disco.motivo().toStdString();
    const QByteArray anterior = "%PDF-1.4 el borrador de ayer";
    disco.escribir(QStringLiteral("viejo.pdf"), anterior);
    disco.llenar();
    for (const QString nombre : {QStringLiteral("viejo.pdf"), QStringLiteral("nuevo.pdf")}) {
        SCOPED_TRACE(nombre.toStdString());
        const QString pdf = disco.ruta() + nombre;
        auto d = dialogo(349);
        d->Impresoras.clear();
        ASSERT_TRUE(d->Entrada());
        dialogs.clear();
        dialogs.queueAction(dialogo_impresion::imprimirAFichero(pdf));
        d->Opciones();
        ASSERT_EQ(d->FicheroImpresion, pdf);
        try {
            d->Aceptar();
        } catch (...) {
            // The notice ends the calling event, as at a click.
        }
        ASSERT_EQ(dialogs.kinds(), (QStringList{QStringLiteral("QPrintDialog"), QStringLiteral("Aviso")}));
        EXPECT_TRUE(dialogs.shown()[1].text.contains(QStringLiteral("Error %1 al grabar el fichero %2: %3")
                                                         .arg(ENOSPC)
                                                         .arg(QDir::toNativeSeparators(pdf),
                                                              QString::fromLocal8Bit(std::strerror(ENOSPC)))))
            << dialogs.shown()[1].text.toStdString();
        EXPECT_EQ(LeerFichero(pdf), nombre == QStringLiteral("viejo.pdf") ? anterior : QByteArray());
        EXPECT_EQ(QDir(disco.ruta()).entryList(QDir::Files), QStringList{QStringLiteral("viejo.pdf")});
    }
}

// A program installed read-only for every user: the hand-off file is
// written only beside the program, where the e-mail sender reads it; never
// in the user's data folder. The "E-Mail" output needs it: refused every
// time with a notice naming the folder, nothing previewed. The screen
// output needs only the type the preview proposes: it is previewed, and
// the type not noted is told once in a run.
TEST_F(ImprimirFormularioTest, WithAReadOnlyProgramFolderTheHandOffFileIsWrittenOnlyBesideTheProgram)
{
    const QString programa = dir.filePath(QStringLiteral("programa"));
    QTemporaryDir datosUsuario;
    const SoloLectura programaSoloLectura(programa);
    if (!programaSoloLectura.montada())
        GTEST_SKIP() << "no read-only file system can be mounted here: " << programaSoloLectura.error();
    places::setProgramFolder(programa + QLatin1Char('/'));
    places::setUserDataFolder(datosUsuario.path());
    const QString enPrograma = QDir(programa).filePath(QStringLiteral("ListaDireccionesEMail.ini"));
    EXPECT_EQ(FicheroListaDireccionesEMail(), enPrograma);
    const auto aviso = [&](const QString &NoHecho) {
        return NoHecho + QStringLiteral(": el fichero \"ListaDireccionesEMail.ini\" no se ha podido grabar en la "
                                        "carpeta del programa, %1, el único sitio donde lo lee el gestor de correo.\r\n%2")
                             .arg(QDir::toNativeSeparators(programa + QLatin1Char('/')), SoloLectura::AvisoGrabar(enPrograma));
    };
    const struct {
        int salida;
        int vez;
        bool avisado;
        bool previsto;
    } casos[] = {{2, 1, true, false}, {0, 1, true, true}, {0, 2, false, true}, {2, 2, true, false}};
    for (const auto &c : casos) {
        SCOPED_TRACE(QStringLiteral("salida %1, vez %2").arg(c.salida).arg(c.vez).toStdString());
        dialogs.clear();
        previews.clear();
        auto d = dialogo(349);
        d->DireccionEmail = {QStringLiteral("ana@correo.es")};
        d->NombreDireccionEmail = {QStringLiteral("Ana")};
        d->OrigenDireccionEmail = {QStringLiteral("C")};
        d->NombreArchivo = QStringLiteral("borrador");
        ASSERT_TRUE(d->Entrada());
        d->RadioGroupSalida->setItemIndex(c.salida);
        QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("Aceptar")), Qt::LeftButton);
        EXPECT_EQ(previews.size(), size_t(c.previsto));
        ASSERT_EQ(dialogs.shown().size(), size_t(c.avisado)) << dialogs.kinds().join(QLatin1Char(' ')).toStdString();
        if (c.avisado)
            EXPECT_EQ(dialogs.shown()[0].text,
                      aviso(c.salida == 2 ? QStringLiteral("No se puede enviar el informe por correo")
                                          : QStringLiteral("No se ha podido anotar el tipo de fichero que la vista "
                                                           "previa propone al guardar")));
        EXPECT_FALSE(QFile::exists(enPrograma));
        EXPECT_TRUE(QDir(datosUsuario.path()).isEmpty());
    }
}

} // namespace
