// "  Nueva Liquidación" in the return window of a generated company of each
// regime: the page-6 and page-7 rows it leaves unposted, and the page-1
// cash-criterion answers, equal the sums worked out from the raw rows.
#include "carga_paginas67_esperada.h"
#include "empresa_modelo390.h"

#include "components/qvDBEdit.h"
#include "modelo390/Modelo390.h"
#include "platform/dataset/Field.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

using empresa390::EmpresaModelo390;
using namespace esperado67;

struct Regimen {
    const char *nombre;
    bool criterioCaja;
    quint32 semilla;
};

class NuevaLiquidacionPaginas67 : public testing::TestWithParam<Regimen>
{
};

TEST_P(NuevaLiquidacionPaginas67, PagesSixAndSevenOfTheNewReturnEqualTheSumsOfTheRows)
{
    const Regimen &regimen = GetParam();
    fixtures::DemoCompanyOptions opciones;
    opciones.seed = regimen.semilla;
    opciones.vatBookEntries = 400;
    opciones.cashCriterion = regimen.criterioCaja;
    EmpresaModelo390 empresa(opciones);
    TFormModelo390 ventana(empresa.datos);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    ventana.qvBotonNuevaLiquidacionClick();
    ASSERT_TRUE(empresa.dialogos.kinds().isEmpty());

    const ValoresCasillas valores = empresa390::valoresPaginas(empresa.datos, {2, 3, 4, 5, 6, 7});
    // A new return starts from zeros: 662 and the volume boxes the loader
    // leaves alone keep 0, and so do 654 to 657 when their sums are 0.
    const ValoresCasillas ceros;
    const Filas filas(empresa.db);
    const auto e6 = pagina6(filas, valores, ceros, regimen.criterioCaja);
    for (const auto &[numero, valor] : e6)
        EXPECT_EQ(casilla(valores, 6, numero.toLatin1().constData()), valor)
            << regimen.nombre << ": box 6/" << numero.toStdString();
    const Pagina7 e7 = pagina7(filas, ceros, regimen.criterioCaja ? 1 : 0);
    for (const auto &[numero, valor] : e7.casillas)
        EXPECT_EQ(casilla(valores, 7, numero.toLatin1().constData()), valor)
            << regimen.nombre << ": box 7/" << numero.toStdString();
    EXPECT_NE(e6.at(QStringLiteral("108")), 0);
    EXPECT_NE(e7.casillas.at(QStringLiteral("230")), 0);

    // The answers the loader decides are the ones stored for the file.
    const auto respuesta = [&](const char *columna) {
        return empresa.datos.tModelo390_P1.fieldByName(QString::fromLatin1(columna)).asString();
    };
    const auto marca = [](bool si) { return si ? QStringLiteral("X") : QString(); };
    if (e7.respuestas.RegimenEspecialCriterioCaja) {
        EXPECT_EQ(respuesta("P1_1_REG_ESP_CRITERIOCAJA_390"), marca(*e7.respuestas.RegimenEspecialCriterioCaja));
    }
    if (e7.respuestas.DestinatarioCriterioCaja) {
        EXPECT_EQ(respuesta("P1_1_DESTIN_CRITERIOCAJA_390"), marca(*e7.respuestas.DestinatarioCriterioCaja));
    }
    // The yes/no pairs show what is stored and filed.
    for (const char *par : {"RegimenEspecialCriterioCaja", "DestinatarioCriterioCaja"}) {
        const QString columna = QString::fromLatin1(par) == QLatin1String("DestinatarioCriterioCaja")
                                    ? QStringLiteral("P1_1_DESTIN_CRITERIOCAJA_390")
                                    : QStringLiteral("P1_1_REG_ESP_CRITERIOCAJA_390");
        const bool si = respuesta(columna.toLatin1().constData()) == QLatin1String("X");
        const auto *editSi = ventana.findChild<QLineEdit *>(QStringLiteral("qvDBEdit%1_SI").arg(QLatin1String(par)));
        const auto *editNo = ventana.findChild<QLineEdit *>(QStringLiteral("qvDBEdit%1_NO").arg(QLatin1String(par)));
        ASSERT_TRUE(editSi && editNo) << par;
        EXPECT_EQ(editSi->text(), marca(si)) << par;
        EXPECT_EQ(editNo->text(), marca(!si)) << par;
    }
    // Box 653 takes the sales only under the cash criterion.
    EXPECT_EQ(ventana.EditCasilla(QStringLiteral("P6_653_390"))->isEnabled(), regimen.criterioCaja);
    EXPECT_EQ(ventana.EditCasilla(QStringLiteral("P6_110_390"))->palette().color(QPalette::Text),
              casilla(valores, 6, "110") < 0 ? QColor(Qt::red) : QColor(0x80, 0, 0));

    EXPECT_EQ(empresa.datos.tModelo390_P6.state(), ds::DataSetState::Insert) << "nothing is posted";
    EXPECT_EQ(empresa.datos.tModelo390_P7.state(), ds::DataSetState::Insert);
}

void PrintTo(const Regimen &regimen, std::ostream *os)
{
    *os << regimen.nombre;
}

INSTANTIATE_TEST_SUITE_P(Regimenes, NuevaLiquidacionPaginas67,
                         testing::Values(Regimen{"general regime", false, 3906}, Regimen{"cash criterion", true, 10}),
                         [](const testing::TestParamInfo<Regimen> &info) {
                             return std::string(info.param.criterioCaja ? "CriterioCaja" : "General");
                         });

} // namespace
