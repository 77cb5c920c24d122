#pragma once

// Pictures of a return window's visible pages, for a person to compare with
// the official form: each page as the window shows it and whole, written to
// "capturas" in the build folder as Prefijo + "_Pagina" + number.
#include <QDir>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

inline void CapturarPaginas(QWidget &Ventana, QTabWidget *Tabs, const QString &Prefijo)
{
    const QString carpeta = QStringLiteral(NUBRA_BINARY_DIR "/capturas/");
    QDir().mkpath(carpeta);
    for (int i = 0; i < Tabs->count(); ++i) {
        if (!Tabs->isTabVisible(i))
            continue;
        Tabs->setCurrentIndex(i);
        QTest::qWait(20);
        const QString nombre = carpeta + Prefijo + QStringLiteral("_Pagina%1").arg(i + 1);
        EXPECT_TRUE(Ventana.grab().save(nombre + QStringLiteral("_ventana.png")));
        auto *scroll = qobject_cast<QScrollArea *>(Tabs->widget(i));
        ASSERT_NE(scroll, nullptr);
        EXPECT_TRUE(scroll->widget()->grab().save(nombre + QStringLiteral(".png")));
    }
}

// Every visible page fits the window's width: the page scrolls down, never
// sideways.
inline void PaginasCabenAlAncho(QTabWidget *Tabs)
{
    for (int i = 0; i < Tabs->count(); ++i) {
        if (!Tabs->isTabVisible(i))
            continue;
        Tabs->setCurrentIndex(i);
        QTest::qWait(20);
        auto *scroll = qobject_cast<QScrollArea *>(Tabs->widget(i));
        ASSERT_NE(scroll, nullptr);
        EXPECT_LE(scroll->widget()->minimumSizeHint().width(), scroll->viewport()->width())
            << "Página " << i + 1;
        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible()) << "Página " << i + 1;
    }
}
