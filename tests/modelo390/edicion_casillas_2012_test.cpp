// Typing into the boxes of a stored 2012 return as the user does: a base
// left on page 2 brings its quota, the totals and the settlement with it; a
// territory percentage closes box 85, an amount in 85 closes the
// percentages and box 93, and box 93 takes only the keys of an amount.
#include "empresa_modelo390.h"
#include "teclear_casilla.h"

#include "components/qvDBEdit.h"
#include "modelo390/Modelo390_2012.h"
#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/CatalogoModelo390_2012.h"
#include "modelo390/engine/FicheroXmlModelo390_2012.h"
#include "modelo390/engine/RegistroModelo390_2012.h"
#include "platform/dataset/Field.h"
#include "platform/xmldataset/XmlRecordLayout.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using empresa390::EmpresaModelo390;

fixtures::DemoCompanyOptions opciones()
{
    fixtures::DemoCompanyOptions o;
    o.seed = 2012;
    o.fiscalYear = 2012;
    o.vatBookEntries = 40;
    return o;
}

QString columna(int pagina, const char *casilla)
{
    return CatalogoModelo390_2012().casilla({pagina, QString::fromLatin1(casilla)}).columna;
}

// A stored return of the company holding only the given boxes.
void guardarDeclaracion(EmpresaModelo390 &empresa, const std::vector<std::pair<QString, QVariant>> &Valores)
{
    const QString carpeta = empresa.carpeta.path() + QStringLiteral("/Mod_Oficiales/Modelo390/");
    QDir().mkpath(carpeta);
    const xmlds::XmlRecordLayout &registro = RegistroModelo390_2012();
    ds::RecordValues v(int(registro.fields().size()));
    for (const auto &[campo, valor] : Valores)
        v[registro.indexOf(campo)] = valor;
    QFile f(carpeta + QStringLiteral("MOD390_%1_2012.xml")
                          .arg(empresa.empresa.fieldByName(QStringLiteral("DNI_EMP")).asString()));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(ContenidoXmlModelo390_2012(v, {}, QStringLiteral("2012")));
}

double importe(TFormModelo390_2012 &ventana, const QString &campo)
{
    const ds::Field &f = ventana.tcModelo390_2012().fieldByName(campo);
    if (f.isNull())
        return 0;
    return f.dataType() == ds::FieldType::Float ? f.asFloat() : f.asString().replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

bool disponible(TFormModelo390_2012 &ventana, const QString &campo)
{
    return ventana.control<TqvDBEdit>(QStringLiteral("qvDBEdit_") + campo)->isEnabled();
}

TEST(EdicionCasillas2012, ABaseLeftOnPageTwoBringsItsQuotaTotalsAndSettlement)
{
    EmpresaModelo390 empresa(opciones());
    guardarDeclaracion(empresa, {{columna(2, "01"), 100.0},
                                 {columna(2, "02"), 4.0},
                                 {columna(2, "34"), 4.0},
                                 {columna(2, "47"), 4.0},
                                 {columna(4, "65"), QStringLiteral("4")},
                                 {columna(6, "84"), 4.0},
                                 {columna(6, "85"), 50.0},
                                 {columna(6, "86"), -46.0}});
    TFormModelo390_2012 ventana(empresa.datos);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));

    TeclearCasilla(ventana, columna(2, "05"), QStringLiteral("1000"));
    EXPECT_DOUBLE_EQ(importe(ventana, columna(2, "05")), 1000.0);
    EXPECT_DOUBLE_EQ(importe(ventana, columna(2, "06")), 210.0);
    EXPECT_DOUBLE_EQ(importe(ventana, columna(2, "34")), 214.0);
    EXPECT_DOUBLE_EQ(importe(ventana, columna(2, "47")), 214.0);
    EXPECT_DOUBLE_EQ(importe(ventana, columna(4, "65")), 214.0);
    EXPECT_EQ(ventana.control<TqvDBEdit>(QStringLiteral("qvDBEdit_") + columna(4, "65"))->text(),
              QStringLiteral("214,00"));
    EXPECT_DOUBLE_EQ(importe(ventana, columna(6, "84")), 214.0);
    EXPECT_DOUBLE_EQ(importe(ventana, columna(6, "85")), 50.0);
    EXPECT_DOUBLE_EQ(importe(ventana, columna(6, "86")), 164.0);

    // A quota typed by hand is kept and re-added.
    TeclearCasilla(ventana, columna(2, "06"), QStringLiteral("200"));
    EXPECT_DOUBLE_EQ(importe(ventana, columna(2, "06")), 200.0);
    EXPECT_DOUBLE_EQ(importe(ventana, columna(2, "47")), 204.0);
    EXPECT_DOUBLE_EQ(importe(ventana, columna(6, "86")), 154.0);

    // Box 110 and the exempt supplies re-add the volume of operations (108);
    // 103 keeps its working value. Box 99 holds the bases of the general
    // regime, 100 + 1000.
    EXPECT_DOUBLE_EQ(importe(ventana, columna(6, "99")), 1100.0);
    TeclearCasilla(ventana, columna(6, "110"), QStringLiteral("300"));
    EXPECT_DOUBLE_EQ(importe(ventana, columna(6, "108")), 1400.0);
    TeclearCasilla(ventana, columna(6, "103"), QStringLiteral("25,5"));
    EXPECT_DOUBLE_EQ(ventana.Trabajo().EntregasIntracomunitariasExentas, 25.5);
    EXPECT_DOUBLE_EQ(importe(ventana, columna(6, "108")), 1425.5);
    EXPECT_TRUE(empresa.dialogos.kinds().isEmpty()) << empresa.dialogos.kinds().join(QLatin1Char(',')).toStdString();
}

TEST(EdicionCasillas2012, TheTerritorySplitAndBox85LockEachOther)
{
    EmpresaModelo390 empresa(opciones());
    guardarDeclaracion(empresa, {{columna(2, "05"), 1000.0},
                                 {columna(2, "06"), 210.0},
                                 {columna(2, "34"), 210.0},
                                 {columna(2, "47"), 210.0},
                                 {columna(4, "65"), QStringLiteral("210")},
                                 {columna(6, "84"), 210.0},
                                 {columna(6, "86"), 210.0}});
    TFormModelo390_2012 ventana(empresa.datos);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    const QString c85 = columna(6, "85"), c87 = columna(6, "87"), c93 = columna(6, "93");
    ASSERT_TRUE(disponible(ventana, c85));
    ASSERT_TRUE(disponible(ventana, c87));

    // An amount in 85 closes the percentages and box 93.
    TeclearCasilla(ventana, c85, QStringLiteral("10"));
    EXPECT_DOUBLE_EQ(importe(ventana, columna(6, "86")), 200.0);
    EXPECT_FALSE(disponible(ventana, c87));
    EXPECT_FALSE(disponible(ventana, c93));
    TeclearCasilla(ventana, c85, QStringLiteral("0"));
    EXPECT_TRUE(disponible(ventana, c87));
    EXPECT_TRUE(disponible(ventana, c93));

    // A percentage moves the result into the territory section and locks 85.
    TeclearCasilla(ventana, c87, QStringLiteral("100"));
    EXPECT_FALSE(disponible(ventana, c85));
    EXPECT_DOUBLE_EQ(importe(ventana, columna(6, "84")), 0.0);
    EXPECT_DOUBLE_EQ(importe(ventana, columna(6, "86")), 0.0);
    EXPECT_DOUBLE_EQ(importe(ventana, QStringLiteral("Administraciones_SumResultados")), 210.0);
    EXPECT_DOUBLE_EQ(importe(ventana, columna(6, "92")), 210.0);

    // Box 93 takes the keys of an amount only (a letter is dropped)
    // and is owed from the common territory's result.
    TeclearCasilla(ventana, c93, QStringLiteral("1x0,5"));
    EXPECT_EQ(ventana.control<TqvDBEdit>(QStringLiteral("qvDBEdit_") + c93)->text(), QStringLiteral("10,50"));
    EXPECT_DOUBLE_EQ(ventana.Trabajo().ComCuotasEjercicioAnteriorTC, 10.5);
    EXPECT_DOUBLE_EQ(importe(ventana, columna(6, "94")), 199.5);

    // A base changed meanwhile goes to the territory section, never to the
    // annual settlement.
    TeclearCasilla(ventana, columna(2, "05"), QStringLiteral("2000"));
    EXPECT_DOUBLE_EQ(importe(ventana, columna(6, "84")), 0.0);
    EXPECT_DOUBLE_EQ(importe(ventana, QStringLiteral("Administraciones_SumResultados")), 420.0);
    EXPECT_DOUBLE_EQ(importe(ventana, columna(6, "94")), 409.5);
    EXPECT_FALSE(disponible(ventana, c85));
    EXPECT_TRUE(empresa.dialogos.kinds().isEmpty()) << empresa.dialogos.kinds().join(QLatin1Char(',')).toStdString();
}

} // namespace
