// Pictures of the return window's pages after a new return, for a person to
// compare with the official form: written to "capturas" in the build folder,
// never compared here.
#include "capturas_paginas.h"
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

    CapturarPaginas(ventana, ventana.PageControl1(), QStringLiteral("Modelo390"));
    EXPECT_TRUE(empresa.dialogos.kinds().isEmpty());
}

} // namespace
