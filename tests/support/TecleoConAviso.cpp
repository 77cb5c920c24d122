/*
 * Types text one key at a time. Before each key it queues a dialog action that shows a real
 * window, types the rest of the text into it, and gives the focus back to the box's window. After
 * each key the action is cleared if no dialog took it, so only the key that was refused is
 * answered by it. Typing stops at the first notice or once the box is gone.
 */
#include "support/TecleoConAviso.h"

#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

bool TeclearConAviso(QWidget *Caja, ScriptedDialogs &Dialogos, const QString &Texto)
{
    QPointer<QWidget> caja = Caja;
    QPointer<QWidget> ventana = Caja->window();
    bool avisado = false;
    // caja is a QPointer, so the loop also stops when a key's handling destroys the box.
    for (int i = 0; i < Texto.size() && caja && !avisado; ++i) {
        // resto is what is left after this key: for "12a4" refused at 'a' (i = 2) it is "4".
        const QString resto = Texto.mid(i + 1);
        // avisado is captured by reference; this is sound only because the action runs inside this
        // call or is cleared below.
        Dialogos.queueAction([&avisado, resto, ventana](const ui::DialogRequest &) {
            avisado = true;
            QDialog aviso;
            auto *layout = new QVBoxLayout(&aviso);
            auto *aceptar = new QPushButton(QStringLiteral("Aceptar"), &aviso);
            layout->addWidget(aceptar);
            aviso.show();
            aviso.activateWindow();
            aceptar->setFocus();
            // The remaining keys are typed only if the notice really became active; otherwise it
            // just closes.
            if (QTest::qWaitForWindowActive(&aviso))
                QTest::keyClicks(aceptar, resto);
            aviso.close();
            if (ventana) {
                ventana->activateWindow();
                (void)QTest::qWaitForWindowActive(ventana);
            }
            return 1;
        });
        const QString tecla = Texto.mid(i, 1);
        if (tecla.front().unicode() < 0x80) {
            QTest::keyClicks(caja, tecla);
        } else {
            // A key beyond ASCII (the euro sign of a Spanish keyboard) as
            // the platform delivers it: its text, no key code.
            QKeyEvent pulsada(QEvent::KeyPress, 0, Qt::NoModifier, tecla);
            QApplication::sendEvent(caja, &pulsada);
            // Checked again because the press may have destroyed the box, and the release must not
            // go to a dead widget.
            if (caja) {
                QKeyEvent soltada(QEvent::KeyRelease, 0, Qt::NoModifier, tecla);
                QApplication::sendEvent(caja, &soltada);
            }
        }
        // Drops an action no dialog asked for, so the next key's action is first in line and none
        // outlives avisado.
        Dialogos.clearAnswers();
    }
    // Lets the events posted by closing and reactivating windows run before the caller checks
    // anything.
    QApplication::processEvents();
    return avisado;
}
