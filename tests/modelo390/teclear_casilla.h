#pragma once

// Typing into a box of the return window as the user does: on its page,
// leaving it with Enter; emptying a box with select-all and Delete or
// Backspace, leaving it with Tab.
#include "components/qvDBEdit.h"
#include "modelo390/Modelo390.h"
#include "modelo390/Modelo390Anterior.h"

#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

// The page that holds the control, shown.
inline void MostrarPaginaDe(QTabWidget *paginas, QWidget *control)
{
    for (int i = 0; i < paginas->count(); ++i) {
        if (paginas->widget(i)->isAncestorOf(control))
            paginas->setCurrentIndex(i);
    }
}

inline void TeclearEdit(QTabWidget *paginas, TqvDBEdit *edit, const QString &texto)
{
    MostrarPaginaDe(paginas, edit);
    edit->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); })) << edit->objectName().toStdString();
    edit->selectAll();
    QTest::keyClicks(edit, texto);
    QTest::keyClick(edit, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !edit->hasFocus(); })) << edit->objectName().toStdString();
}

inline void VaciarEdit(QTabWidget *paginas, TqvDBEdit *edit, Qt::Key borrar)
{
    MostrarPaginaDe(paginas, edit);
    edit->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); })) << edit->objectName().toStdString();
    // Ctrl+A with the control character the platforms give it.
    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_A, QString(QChar(0x01)), Qt::ControlModifier);
    // Delete with the DEL character X11 gives it.
    QTest::sendKeyEvent(QTest::Click, edit, borrar, borrar == Qt::Key_Delete ? QString(QChar(0x7f)) : QStringLiteral("\b"),
                        Qt::NoModifier);
    ASSERT_TRUE(edit->text().isEmpty()) << edit->objectName().toStdString();
    QTest::keyClick(edit, Qt::Key_Tab);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !edit->hasFocus(); })) << edit->objectName().toStdString();
}

inline void TeclearCasilla(TFormModelo390 &ventana, const QString &columna, const QString &texto)
{
    TqvDBEdit *edit = ventana.EditCasilla(columna);
    ASSERT_NE(edit, nullptr) << columna.toStdString();
    TeclearEdit(ventana.PageControl1(), edit, texto);
}

// The 2012 and 2011 windows name a box's edit after its field.
inline void TeclearCasilla(TFormModelo390Anterior &ventana, const QString &columna, const QString &texto)
{
    TqvDBEdit *edit = ventana.control<TqvDBEdit>(QStringLiteral("qvDBEdit_") + columna);
    ASSERT_NE(edit, nullptr) << columna.toStdString();
    TeclearEdit(ventana.PageControl1(), edit, texto);
}

inline void VaciarCasilla(TFormModelo390Anterior &ventana, const QString &columna, Qt::Key borrar)
{
    TqvDBEdit *edit = ventana.control<TqvDBEdit>(QStringLiteral("qvDBEdit_") + columna);
    ASSERT_NE(edit, nullptr) << columna.toStdString();
    VaciarEdit(ventana.PageControl1(), edit, borrar);
}
