// What the 2012 and 2011 windows draw as the form prints it: the title in
// the band with its shadow, box 84 beside the territories' sum of results
// too, and the box numbers beside the pro-rata rows that the record does
// not hold (all five rows in 2011, rows 2 to 5 in 2012).
#include "capas_anterior.h"

#include "components/qvDBEdit.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

// The number drawn just left of the box, in its row.
QString numeroJuntoA(const QWidget *Box)
{
    QString numero;
    int distancia = 1 << 30;
    for (const QLabel *l : Box->parentWidget()->findChildren<QLabel *>()) {
        const QRect r = l->geometry();
        if (!l->isVisibleTo(Box->window()) || r.right() > Box->geometry().left()
            || std::abs(r.center().y() - Box->geometry().center().y()) > 4)
            continue;
        if (Box->geometry().left() - r.right() < distancia) {
            distancia = Box->geometry().left() - r.right();
            numero = l->text();
        }
    }
    return numero;
}

TEST(DibujoAnterior, TheTitleBox84AndTheProRataBoxNumbersAreDrawnAsTheFormPrintsThem)
{
    for (const anterior390::Capa &c : {anterior390::capa2012(), anterior390::capa2011()}) {
        SCOPED_TRACE(c.ejercicio);
        anterior390::Instalacion i(c);
        std::unique_ptr<TFormModelo390Anterior> ventana = c.ventana(i.empresa.datos);
        empresa390::mostrarActiva(*ventana);

        auto *titulo = ventana->control<QLabel>(QStringLiteral("LabelTitulo"));
        ASSERT_NE(titulo, nullptr);
        EXPECT_EQ(titulo->text(), QStringLiteral("Mantenimiento Modelo 390 según B.O.E. (2009)"));
        EXPECT_NE(qobject_cast<QGraphicsDropShadowEffect *>(titulo->graphicsEffect()), nullptr);

        ventana->PageControl1()->setCurrentIndex(5);
        QApplication::processEvents();
        auto *territorios = ventana->control<TqvDBEdit>(QStringLiteral("qvDBEdit_Administraciones_SumResultados"));
        ASSERT_NE(territorios, nullptr);
        EXPECT_EQ(numeroJuntoA(territorios), QStringLiteral("84"));

        ventana->PageControl1()->setCurrentIndex(6);
        QApplication::processEvents();
        const char *const partes[] = {"CNAE", "ImporteTotal", "ImporteDeucc", "Tipo", "PocProrrata"};
        for (int fila = c.ejercicio == 2012 ? 2 : 1; fila <= 5; ++fila) {
            for (int p = 0; p < 5; ++p) {
                const QString nombre = QStringLiteral("qvDBEdit_Pro_%1_%2").arg(QLatin1String(partes[p])).arg(fila);
                auto *edit = ventana->control<QLineEdit>(nombre);
                ASSERT_NE(edit, nullptr) << nombre.toStdString();
                EXPECT_EQ(numeroJuntoA(edit), QString::number(114 + 5 * (fila - 1) + p)) << nombre.toStdString();
            }
        }
    }
}

} // namespace
