// The program's dialogs shown for real and answered by clicking, and the
// error reports as the notices they show.
#include "app/DialogoAviso.h"
#include "app/DialogoAvisoError.h"
#include "app/DialogoAvisoNew.h"
#include "app/DialogoConfirmarProceso.h"
#include "app/EntradaDatos.h"
#include "components/qvDBEdit.h"
#include "platform/ui/DialogSeam.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Shows each dialog and, once it is up, lets the test act on it.
class DialogosReales : public ui::DialogSeam {
public:
    // Installs itself as the dialog seam for its lifetime, and the destructor removes it. Tests
    // scope one instance before building the next, since an older instance destroyed later would
    // also clear the newer one.
    explicit DialogosReales(std::function<void(QDialog &)> act)
        : m_act(std::move(act))
    {
        ui::setDialogSeam(this);
    }
    ~DialogosReales() override { ui::setDialogSeam(nullptr); }

    int show(const ui::DialogRequest &request) override
    {
        // The timer is queued before request.run() starts the dialog's modal loop; it fires inside
        // that loop, once the dialog is the active modal widget.
        QTimer::singleShot(0, [this]() {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            // Waits until the window is active so that clicks and keys go to it.
            EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
            m_act(*dialog);
        });
        // The dialog's own result is what the function under test receives.
        return request.run();
    }

private:
    std::function<void(QDialog &)> m_act;
};

// Finds a button by object name; when it is missing, the failure message names it.
QPushButton *boton(QDialog &dialog, const char *name)
{
    auto *button = dialog.findChild<QPushButton *>(QString::fromLatin1(name));
    EXPECT_NE(button, nullptr) << name;
    return button;
}

// The one-text call gets the caption "Aviso" and is true with Aceptar; the two-text call closed by
// reject(), as the close box does, is false.
TEST(Dialogos, AvisoIsTrueWithAceptarAndFalseWithTheCloseBox)
{
    QString caption;
    {
        DialogosReales seam([&](QDialog &d) {
            caption = d.windowTitle();
            boton(d, "BotonAceptar")->click();
        });
        EXPECT_TRUE(Aviso(QStringLiteral("Linea 1\nLinea 2")));
    }
    EXPECT_EQ(caption, QStringLiteral("Aviso"));
    DialogosReales seam([](QDialog &d) { d.reject(); });
    EXPECT_FALSE(Aviso(QStringLiteral("Titulo"), QStringLiteral("Texto")));
}

// The details start shown ("<< D&etalles"), and collapsing them shrinks the dialog and flips the
// label. Cancelar is visible even with false as the third argument, and clicking it makes the call
// false.
TEST(Dialogos, AvisoErrorAlwaysOffersCancelar_DetailsToggle)
{
    QStringList detalles;
    int alturaCon = 0, alturaSin = 0;
    bool cancelarVisible = false;
    DialogosReales seam([&](QDialog &d) {
        QPushButton *toggle = boton(d, "BotonDetalles");
        detalles << toggle->text();
        alturaCon = d.height();
        toggle->click();
        detalles << toggle->text();
        alturaSin = d.height();
        cancelarVisible = boton(d, "BitBtnCancelar")->isVisible();
        boton(d, "BitBtnCancelar")->click();
    });
    EXPECT_FALSE(AvisoError(QStringLiteral("Corto"), QStringLiteral("Largo"), false));
    EXPECT_EQ(detalles, (QStringList{QStringLiteral("<< D&etalles"), QStringLiteral(">> D&etalles")}));
    EXPECT_GT(alturaCon, alturaSin);
    EXPECT_TRUE(cancelarVisible);
}

// With false, Cancelar is hidden; the title gains two leading spaces and the text three leading
// "\t\n" lines.
TEST(Dialogos, AvisoNewWithoutCancelShowsOneButton)
{
    QString caption, texto;
    bool cancelarVisible = true;
    DialogosReales seam([&](QDialog &d) {
        caption = d.windowTitle();
        texto = d.findChild<QLabel *>(QStringLiteral("LabelTexto"))->text();
        cancelarVisible = boton(d, "BitBtnCancelar")->isVisible();
        boton(d, "BotonAceptar")->click();
    });
    EXPECT_TRUE(AvisoNew(QStringLiteral("Modelo 390"), QStringLiteral("Fichero generado"), false));
    EXPECT_EQ(caption, QStringLiteral("  Modelo 390"));
    EXPECT_EQ(texto, QStringLiteral("\t\n\t\n\t\nFichero generado"));
    EXPECT_FALSE(cancelarVisible);
}

// The first call hides the typing and gives an empty result on Cancelar even after keys were
// typed.
TEST(Dialogos, EntradaDatosCancelledGivesNothingEvenAfterTyping_EscAccepts)
{
    {
        DialogosReales seam([](QDialog &d) {
            auto *edit = d.findChild<TqvDBEdit *>(QStringLiteral("qvDBEditTexto"));
            EXPECT_TRUE(edit->hasFocus());
            EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
            QTest::keyClicks(edit, QStringLiteral("secreto"));
            boton(d, "BitBtnCancelar")->click();
        });
        EXPECT_EQ(Entrada_Datos(QStringLiteral("Clave"), QStringLiteral("Clave del supervisor"), QString()), QString());
    }
    // Starting from "ab", End then "12" appends, and Escape returns the typed "ab12" rather than
    // nothing.
    DialogosReales seam([](QDialog &d) {
        auto *edit = d.findChild<TqvDBEdit *>(QStringLiteral("qvDBEditTexto"));
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClicks(edit, QStringLiteral("12"));
        QTest::keyClick(edit, Qt::Key_Escape);
    });
    EXPECT_EQ(Entrada_Datos(QStringLiteral("Clave"), QStringLiteral("Clave"), QStringLiteral("ab")),
              QStringLiteral("ab12"));
}

TEST(Dialogos, ConfirmarProcesoButtonsAndAQuestionThatCannotBeAsked)
{
    QString mensaje;
    bool cancelarVisible = true;
    {
        DialogosReales seam([&](QDialog &d) {
            mensaje = d.findChild<QLabel *>(QStringLiteral("LabelMensaje"))->text();
            // The third argument becomes the Aceptar button's text.
            EXPECT_EQ(boton(d, "BotonAceptar")->text(), QStringLiteral("Ascendente"));
            cancelarVisible = boton(d, "BotonCancelar")->isVisible();
            boton(d, "BotonAceptar")->click();
        });
        EXPECT_TRUE(ConfirmarProceso(QStringLiteral("Ordenación de los datos"), QStringLiteral("¿Orden?"),
                                     QStringLiteral("Ascendente"), QString(), QStyle::SP_MessageBoxQuestion, false,
                                     QString(), Qt::AlignCenter, true));
    }
    // The message is shown after a leading "\r\n".
    EXPECT_EQ(mensaje, QStringLiteral("\r\n¿Orden?"));
    EXPECT_FALSE(cancelarVisible);

    // A seam that throws as if there were no screen: ConfirmarProceso must answer false rather
    // than pass the exception out.
    struct Falla : ui::DialogSeam {
        int show(const ui::DialogRequest &) override { throw std::runtime_error("sin pantalla"); }
    } falla;
    ui::setDialogSeam(&falla);
    EXPECT_FALSE(ConfirmarProceso(QStringLiteral("Borrar"), QStringLiteral("¿Borrar el registro?")));
    // Cleared by hand because this seam is not a DialogosReales, which would clear itself.
    ui::setDialogSeam(nullptr);
}

} // namespace
