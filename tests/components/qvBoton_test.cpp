// The painted button: latching groups, glyph strips, keystroke macros and
// the colour fade.
#include "components/qvBoton.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Clicks at (5, 5), which lies inside the default 100x23 size that the first test checks, so the
// press always lands on the button.
void pulsar(TqvBoton *boton)
{
    QTest::mouseClick(boton, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
}

// With no group index the button must not stay latched after the click, and exactly one Click must
// be emitted.
TEST(Boton, UngroupedButtonComesUpAfterTheClick)
{
    QWidget ventana;
    auto *boton = new TqvBoton(&ventana);
    QSignalSpy clicks(boton, &TqvBoton::Click);
    ventana.show();
    pulsar(boton);
    EXPECT_FALSE(boton->Down());
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(boton->size(), QSize(100, 23));
    EXPECT_EQ(boton->focusPolicy(), Qt::NoFocus);
}

// All three buttons share group index 1, but latching is expected to be scoped to the parent
// widget. Pressing a2 releases a1, while b1 on panelB stays down.
TEST(Boton, GroupedButtonsLatchOnTheirOwnParentOnly)
{
    QWidget ventana;
    QWidget panelA(&ventana), panelB(&ventana);
    auto *a1 = new TqvBoton(&panelA);
    auto *a2 = new TqvBoton(&panelA);
    auto *b1 = new TqvBoton(&panelB);
    for (TqvBoton *b : {a1, a2, b1})
        b->setGroupIndex(1);
    ventana.show();

    pulsar(a1);
    pulsar(b1);
    EXPECT_TRUE(a1->Down());
    EXPECT_TRUE(b1->Down());
    pulsar(a1); // pressed again without AllowAllUp: stays down
    EXPECT_TRUE(a1->Down());
    pulsar(a2);
    EXPECT_FALSE(a1->Down());
    EXPECT_TRUE(a2->Down());
    EXPECT_TRUE(b1->Down());
    // AllowAllUp lets the latched button of a group come up on a second press, which leaves no
    // button in the group down.
    a2->setAllowAllUp(true);
    pulsar(a2);
    EXPECT_FALSE(a2->Down());
}

// A 32x16 strip holds two 16x16 cells, and the button is expected to count two images. The first
// cell carries a blue square and the second a green one, so a single sampled pixel shows which
// cell is painted.
TEST(Boton, GlyphStripCountsImagesAndDisabledButtonShowsTheSecond)
{
    QPixmap tira(32, 16);
    {
        QPainter p(&tira);
        p.fillRect(0, 0, 16, 16, Qt::white);
        p.fillRect(16, 0, 16, 16, Qt::white);
        p.fillRect(4, 4, 8, 8, Qt::blue);
        p.fillRect(20, 4, 8, 8, Qt::green);
    }
    TqvBoton boton;
    boton.setGlyph(tira);
    EXPECT_EQ(boton.NumGlyphs(), 2);
    boton.setAlignment(TqvAlignment::taLeftJustify);
    // Empty caption: the glyph sits at 4, centred in height.
    const auto centroGlifo = [&]() { return boton.grab().toImage().pixelColor(4 + 8, (23 - 16) / 2 + 8); };
    // The sample point is (4 + 8, 3 + 8) = (12, 11). That is cell pixel (8, 8), which lies inside
    // the 8x8 square drawn at 4..11.
    EXPECT_EQ(centroGlifo(), QColor(Qt::blue));
    boton.setEnabled(false);
    EXPECT_EQ(centroGlifo(), QColor(Qt::green));
    // An empty pixmap resets the glyph count to 0.
    boton.setGlyph(QPixmap());
    EXPECT_EQ(boton.NumGlyphs(), 0);
}

TEST(Boton, ModernStyleCentresTheCaption)
{
    TqvBoton boton;
    // Switching to the modern style is expected to change the alignment to centred as well.
    boton.setStyle(TqvBotonStyle::bsModern);
    EXPECT_EQ(boton.Style(), TqvBotonStyle::bsModern);
    EXPECT_EQ(boton.Alignment(), TqvAlignment::taCenter);
}

TEST(Boton, MacroIsTypedIntoTheControlBeforeClick)
{
    QWidget ventana;
    auto *layout = new QVBoxLayout(&ventana);
    auto *destino = new QLineEdit(&ventana);
    auto *siguiente = new QLineEdit(&ventana);
    auto *boton = new TqvBoton(&ventana);
    layout->addWidget(destino);
    layout->addWidget(siguiente);
    layout->addWidget(boton);
    ventana.show();
    // Keystrokes and the Tab focus move only work in an active window. The ASSERT stops the test
    // if activation fails, instead of leaving later checks to fail for an unrelated reason.
    QApplication::setActiveWindow(&ventana);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));

    QString alClick;
    QObject::connect(boton, &TqvBoton::Click, [&]() { alClick = destino->text(); });
    // The macro "ab{TAB}" types "ab" into destino, and the tab moves focus to the next widget in
    // the layout. The Click handler sees "ab", so the typing must happen before Click is emitted.
    boton->SetParametros(QStringLiteral("Buscar"), true, destino, QStringLiteral("ab{TAB}"));
    pulsar(boton);
    EXPECT_EQ(alClick, QStringLiteral("ab"));
    EXPECT_EQ(QApplication::focusWidget(), siguiente);

    // With no control nothing is typed, and Click still comes.
    QSignalSpy clicks(boton, &TqvBoton::Click);
    // Clearing the control is expected to disable the button while leaving it visible, so the test
    // enables it again before clicking.
    boton->EstablecerControl(nullptr);
    EXPECT_FALSE(boton->isEnabled());
    EXPECT_TRUE(boton->isVisible());
    boton->setEnabled(true);
    boton->setTeclas(QStringLiteral("zz"));
    pulsar(boton);
    EXPECT_EQ(clicks.count(), 1);
    // destino still reads "ab", which shows that "zz" went nowhere.
    EXPECT_EQ(destino->text(), QStringLiteral("ab"));
}

// The fade goes from black to (248, 124, 62) in 31 steps, and each step adds 8, 4 and 2 to the
// channels. Band 30 is therefore (240, 120, 60), which is the colour expected on the bottom row.
TEST(Boton, ColorFadeRunsFromStartToStopInBandsOfAtLeastOnePixel)
{
    for (int altura : {10, 62}) {
        QImage imagen(4, altura, QImage::Format_RGB32);
        imagen.fill(Qt::black);
        {
            QPainter p(&imagen);
            DrawColorFade(p, QColor(0, 0, 0), QColor(248, 124, 62), 0, 0, 4, altura);
        }
        // Below 31 pixels later bands cover the first rows.
        if (altura > 31) {
            EXPECT_EQ(imagen.pixelColor(0, 0), QColor(0, 0, 0));
        }
        // Band 31 starts at the bottom edge, so band 30 is the last one seen.
        EXPECT_EQ(imagen.pixelColor(3, altura - 1), QColor(240, 120, 60)) << altura;
        // Each row must be at least as red as the row above it, so the bands never step back
        // toward the start colour.
        for (int y = 1; y < altura; ++y)
            EXPECT_GE(imagen.pixelColor(0, y).red(), imagen.pixelColor(0, y - 1).red());
    }
}

} // namespace
