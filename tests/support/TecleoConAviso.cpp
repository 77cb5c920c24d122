#include "support/TecleoConAviso.h"

#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

bool TeclearConAviso(QWidget *Caja, ScriptedDialogs &Dialogos, const QString &Texto)
{
    QPointer<QWidget> caja = Caja;
    QPointer<QWidget> ventana = Caja->window();
    bool avisado = false;
    for (int i = 0; i < Texto.size() && caja && !avisado; ++i) {
        const QString resto = Texto.mid(i + 1);
        Dialogos.queueAction([&avisado, resto, ventana](const ui::DialogRequest &) {
            avisado = true;
            QDialog aviso;
            auto *layout = new QVBoxLayout(&aviso);
            auto *aceptar = new QPushButton(QStringLiteral("Aceptar"), &aviso);
            layout->addWidget(aceptar);
            aviso.show();
            aviso.activateWindow();
            aceptar->setFocus();
            if (QTest::qWaitForWindowActive(&aviso))
                QTest::keyClicks(aceptar, resto);
            aviso.close();
            if (ventana) {
                ventana->activateWindow();
                (void)QTest::qWaitForWindowActive(ventana);
            }
            return 1;
        });
        QTest::keyClicks(caja, Texto.mid(i, 1));
        Dialogos.clearAnswers();
    }
    QApplication::processEvents();
    return avisado;
}
