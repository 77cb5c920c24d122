// Qt's own texts in Spanish once its translations are loaded, as the
// program does at start-up: the confirmations' buttons and the XML reader's
// messages under the template's Spanish lead.
#include "platform/report/ReportError.h"
#include "platform/report/ReportTemplate.h"
#include "platform/ui/Translations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

TEST(TraduccionesQt, QtSpeaksSpanishOnceItsTranslationsAreLoaded)
{
    // The assertion stops the test when Qt's Spanish translations cannot be installed, since every
    // check below depends on them.
    ASSERT_TRUE(ui::installSpanishQtTranslations());
    // Quitar's destructor runs when the test ends, even after a failed assertion returns early. It
    // removes and deletes each QTranslator found under the application object, so later tests in
    // the same process see Qt's untranslated texts.
    struct Quitar {
        ~Quitar()
        {
            for (QTranslator *t : qApp->findChildren<QTranslator *>()) {
                QCoreApplication::removeTranslator(t);
                delete t;
            }
        }
    } quitar;

    QMessageBox pregunta(QMessageBox::Question, QStringLiteral("Confirmar"),
                         QStringLiteral("¿Confirma los cambios para el Formulario?"), QMessageBox::Yes | QMessageBox::No);
    // The ampersand marks the button's mnemonic letter, so the expected Spanish text is "&Sí" and
    // not "Sí".
    EXPECT_EQ(pregunta.button(QMessageBox::Yes)->text(), QStringLiteral("&Sí"));
    EXPECT_EQ(pregunta.button(QMessageBox::No)->text(), QStringLiteral("&No"));
    // The capture goes under the build folder; mkpath creates the folder when it is missing.
    const QString carpeta = QStringLiteral(NUBRA_BINARY_DIR "/capturas/");
    QDir().mkpath(carpeta);
    pregunta.show();
    pregunta.grab().save(carpeta + QStringLiteral("confirmacion_si_no.png"));

    try {
        report::ReportTemplate::fromDocument("<report format=\"nubra7-report\">\n<band kind=\"title\">\n</report>");
        FAIL() << "a damaged template was read";
    } catch (const report::ReportError &e) {
        const QString texto = QString::fromUtf8(e.what());
        EXPECT_TRUE(texto.startsWith(QStringLiteral("Plantilla no válida (línea 3, columna "))) << qPrintable(texto);
        EXPECT_TRUE(texto.contains(QStringLiteral(": el documento XML está mal formado: "))) << qPrintable(texto);
        // The absence of "mismatch" confirms that the XML reader's English wording was replaced by
        // the Spanish translation.
        EXPECT_FALSE(texto.contains(QStringLiteral("mismatch"))) << qPrintable(texto);
        EXPECT_EQ(e.line(), 3);
    }
}

} // namespace
