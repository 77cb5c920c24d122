#pragma once

// Drives Qt's real print dialog as a user does when no printer is
// installed: types the output file's name, presses the print button and
// answers Qt's own "already exists" question with Yes.
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace dialogo_impresion {

inline void responderSi()
{
    auto *pregunta = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!pregunta)
        return;
    QTest::mouseClick(pregunta->button(QMessageBox::Yes), Qt::LeftButton);
}

// The action for the request of kind "QPrintDialog"; runs the real dialog.
inline ScriptedDialogs::Action imprimirAFichero(const QString &Fichero)
{
    return [Fichero](const ui::DialogRequest &request) {
        EXPECT_EQ(request.kind, QStringLiteral("QPrintDialog"));
        QTimer::singleShot(0, [Fichero] {
            auto *dialogo = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialogo, nullptr);
            auto *nombre = dialogo->findChild<QLineEdit *>(QStringLiteral("filename"));
            ASSERT_NE(nombre, nullptr);
            ASSERT_TRUE(nombre->isEnabled()) << "the dialog offers no output to a file";
            nombre->setText(Fichero);
            auto *botones = dialogo->findChild<QDialogButtonBox *>();
            ASSERT_NE(botones, nullptr);
            // Qt asks before it lets a file be replaced.
            QTimer::singleShot(0, &responderSi);
            QTest::mouseClick(botones->button(QDialogButtonBox::Ok), Qt::LeftButton);
            // A question left open would keep the dialog from closing.
            if (dialogo->isVisible())
                dialogo->reject();
        });
        return request.run();
    };
}

} // namespace dialogo_impresion
