// Pictures of the return window's pages after a new return, for a person to
// compare with the official form: written to "capturas" in the build folder,
// never compared here.
#include "empresa_modelo390.h"

#include "modelo390/Modelo390.h"

#include <QDir>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(CapturasModelo390, EachPageOfANewReturn)
{
    fixtures::DemoCompanyOptions opciones;
    opciones.seed = 3902;
    opciones.vatBookEntries = 300;
    empresa390::EmpresaModelo390 empresa(opciones);
    TFormModelo390 ventana(empresa.datos);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    ventana.qvBotonNuevaLiquidacionClick();

    const QString carpeta = QStringLiteral(NUBRA_BINARY_DIR "/capturas/");
    QDir().mkpath(carpeta);
    QTabWidget *tabs = ventana.PageControl1();
    for (int i = 0; i < tabs->count(); ++i) {
        if (!tabs->isTabVisible(i))
            continue;
        tabs->setCurrentIndex(i);
        QTest::qWait(20);
        const QString nombre = carpeta + QStringLiteral("Modelo390_Pagina%1").arg(i + 1);
        EXPECT_TRUE(ventana.grab().save(nombre + QStringLiteral("_ventana.png")));
        // The whole page, beyond what the window shows without scrolling.
        auto *scroll = qobject_cast<QScrollArea *>(tabs->widget(i));
        ASSERT_NE(scroll, nullptr);
        EXPECT_TRUE(scroll->widget()->grab().save(nombre + QStringLiteral(".png")));
    }
    EXPECT_TRUE(empresa.dialogos.kinds().isEmpty());
}

} // namespace
