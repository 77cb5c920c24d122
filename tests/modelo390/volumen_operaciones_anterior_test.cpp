// Box 108, the volume of operations, of the 2012 and 2011 windows: each box
// it adds, typed and left by a click on another box, adds it up again at
// once, and the confirmed filing file's total is the sum of the boxes it
// files; a stored return whose total was wrong files the right one, or is
// refused when that sum does not fit the box.
#include "capas_anterior.h"
#include "teclear_casilla.h"

#include "components/qvDBEdit.h"
#include "platform/dataset/Field.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using anterior390::Capa;
using anterior390::Instalacion;
using anterior390::capa2011;
using anterior390::capa2012;
using anterior390::confirmar;

// The boxes of page 6 that box 108 adds or takes away, as the user types
// them (the layout's decimal comma).
const struct {
    const char *campo;
    const char *texto;
} Casillas[] = {
    {"OpNoSujetas", "110"},                 // 110
    {"OpRegGeneral", "1000"},               // 99
    {"OpRegSimplificado", "200,5"},         // 100
    {"OpRegEspAgricPescGanad", "301"},      // 101
    {"OpRegEspRecEquivalencia", "402,25"},  // 102
    {"OpExentasSinDrchoDeduccion", "250"},  // 105
    {"EntregasBienesInmuebles", "60"},      // 106
    {"EntregasBienesInversion", "70,4"},    // 107
    {"OpRegEspBienesUsados", "227"},        // 227
    {"OpRegEspAgViajes", "228"},            // 228
};

// The elements of the filed volume, added or taken away as box 108 does.
const struct {
    const char *elemento;
    int signo;
} Terminos[] = {
    {"OpRegGeneral", 1},           {"EntregasIntracomunitariasExentas", 1},
    {"ExportacionesExentasConDrchoDeduccion", 1}, {"OpExentasSinDrchoDeduccion", 1},
    {"OpNoSujetas", 1},            {"EntregasBienesInstalacionOtrosEM", 1},
    {"OpRegSimplificado", 1},      {"OpRegEspAgricPescGanad", 1},
    {"OpRegEspRecEquivalencia", 1}, {"OpRegEspBienesUsados", 1},
    {"OpRegEspAgViajes", 1},       {"EntregasBienesInmuebles", -1},
    {"EntregasBienesInversion", -1},
};

// The number an element of the file holds; 0 when the file leaves it out.
double elemento(const QByteArray &Fichero, const char *Nombre)
{
    const QRegularExpression e(QStringLiteral("<%1>([^<]*)</%1>").arg(QLatin1String(Nombre)));
    const QRegularExpressionMatch m = e.match(QString::fromLatin1(Fichero));
    return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
}

// The filed total and the sum of the filed boxes.
std::pair<double, double> volumenFichero(const QByteArray &Fichero)
{
    double suma = 0;
    for (const auto &t : Terminos)
        suma += t.signo * elemento(Fichero, t.elemento);
    return {elemento(Fichero, "TotalVolOp"), suma};
}

// An amount of the window's record: a number in 2012, a text with a comma
// in 2011.
double importe(TFormModelo390Anterior &Ventana, const QString &Campo)
{
    const ds::Field *f = Ventana.control<TqvDBEdit>(QStringLiteral("qvDBEdit_") + Campo)->Field();
    if (f->dataType() == ds::FieldType::Float)
        return f->asFloat();
    return f->asString().replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

// Box 108 as the window's boxes make it, the exempt supplies by their
// working values.
double sumaVentana(TFormModelo390Anterior &Ventana)
{
    const ValoresTrabajoModelo390Anterior &t = Ventana.Trabajo();
    double suma = t.EntregasIntracomunitariasExentas + t.ExportacionesExentasConDrchoDedu
                  + t.EntregasBienesInstalacionOtrosEM;
    for (const auto &c : Casillas) {
        const QString campo = QString::fromLatin1(c.campo);
        const bool resta = campo.startsWith(QLatin1String("EntregasBienesIn"));
        suma += (resta ? -1 : 1) * importe(Ventana, campo);
    }
    return suma;
}

// The box clicked into and typed over, then left by a click on another.
void teclearYPincharOtra(TFormModelo390Anterior &Ventana, TqvDBEdit *Casilla, const QString &Texto, TqvDBEdit *Otra)
{
    MostrarPaginaDe(Ventana.PageControl1(), Casilla);
    QTest::mouseClick(Casilla, Qt::LeftButton, {}, Casilla->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Casilla->hasFocus(); })) << Casilla->objectName().toStdString();
    QTest::sendKeyEvent(QTest::Click, Casilla, Qt::Key_A, QString(QChar(0x01)), Qt::ControlModifier);
    QTest::keyClicks(Casilla, Texto);
    QTest::mouseClick(Otra, Qt::LeftButton, {}, Otra->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Otra->hasFocus(); })) << Otra->objectName().toStdString();
}

// A new return; each box typed and left by a click on the next one: box 108
// follows at once, and the confirmed file's total is its boxes' sum.
void cadaCasillaSumaElVolumen(const Capa &c)
{
    Instalacion i(c);
    std::unique_ptr<TFormModelo390Anterior> ventana = c.ventana(i.empresa.datos);
    empresa390::mostrarActiva(*ventana);
    QTest::mouseClick(ventana->control<TqvBoton>(QStringLiteral("qvBotonNuevaLiquidacion")), Qt::LeftButton);
    const int n = int(std::size(Casillas));
    for (int k = 0; k < n; ++k) {
        const QString campo = QString::fromLatin1(Casillas[k].campo);
        SCOPED_TRACE(campo.toStdString());
        auto *casilla = ventana->control<TqvDBEdit>(QStringLiteral("qvDBEdit_") + campo);
        auto *otra = ventana->control<TqvDBEdit>(QStringLiteral("qvDBEdit_") + QLatin1String(Casillas[(k + 1) % n].campo));
        ASSERT_TRUE(casilla && otra);
        const double antes = importe(*ventana, QStringLiteral("TotalVolOp"));
        teclearYPincharOtra(*ventana, casilla, QString::fromLatin1(Casillas[k].texto), otra);
        EXPECT_DOUBLE_EQ(importe(*ventana, campo), QString::fromLatin1(Casillas[k].texto).replace(',', '.').toDouble());
        EXPECT_NEAR(importe(*ventana, QStringLiteral("TotalVolOp")), sumaVentana(*ventana), 1e-6);
        EXPECT_NE(importe(*ventana, QStringLiteral("TotalVolOp")), antes);

        confirmar(i, c, *ventana);
        const auto [total, suma] = volumenFichero(empresa390::leerFichero(i.copia()));
        EXPECT_NEAR(total, suma, 1e-6);
        EXPECT_NEAR(total, sumaVentana(*ventana), 1e-6);
    }
}

// A stored return whose total does not add up its boxes: confirmed as it
// opened, it files the sum.
void laConfirmacionSumaElVolumen(const Capa &c)
{
    Instalacion i(c);
    QFile f(i.guardada());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.guardada({{QStringLiteral("OpRegGeneral"), 1000.0},
                        {QStringLiteral("OpExentasSinDrchoDeduccion"), 250.0},
                        {QStringLiteral("EntregasIntracomunitariasExenta"), 30.0},
                        {QStringLiteral("EntregasBienesInversion"), 70.0},
                        {QStringLiteral("TotalVolOp"), 1000.0}}));
    f.close();
    std::unique_ptr<TFormModelo390Anterior> ventana = c.ventana(i.empresa.datos);
    empresa390::mostrarActiva(*ventana);
    confirmar(i, c, *ventana);
    const QByteArray fichero = empresa390::leerFichero(i.copia());
    const auto [total, suma] = volumenFichero(fichero);
    EXPECT_DOUBLE_EQ(total, 1000 + 250 + 30 - 70) << fichero.toStdString();
    EXPECT_DOUBLE_EQ(suma, total);
}

TEST(VolumenOperacionesAnterior, EachBoxOfBox108LeftByAClickAddsItUpIn2012)
{
    cadaCasillaSumaElVolumen(capa2012());
}

TEST(VolumenOperacionesAnterior, EachBoxOfBox108LeftByAClickAddsItUpIn2011)
{
    cadaCasillaSumaElVolumen(capa2011());
}

// A base of the general regime on page 2, left by a click: the 2012 rules
// make box 99 of it, and box 108 follows box 99.
TEST(VolumenOperacionesAnterior, Box99SetByTheRulesOfABaseBringsBox108In2012)
{
    const Capa c = capa2012();
    Instalacion i(c);
    std::unique_ptr<TFormModelo390Anterior> ventana = c.ventana(i.empresa.datos);
    empresa390::mostrarActiva(*ventana);
    QTest::mouseClick(ventana->control<TqvBoton>(QStringLiteral("qvBotonNuevaLiquidacion")), Qt::LeftButton);
    const double antes99 = importe(*ventana, QStringLiteral("OpRegGeneral"));
    const double base = importe(*ventana, QStringLiteral("Tipo21_BI1"));
    teclearYPincharOtra(*ventana, ventana->control<TqvDBEdit>(QStringLiteral("qvDBEdit_Tipo21_BI1")),
                        QString::number(base + 1000, 'f', 2).replace('.', ','),
                        ventana->control<TqvDBEdit>(QStringLiteral("qvDBEdit_Tipo21_Cuota1")));
    EXPECT_NEAR(importe(*ventana, QStringLiteral("OpRegGeneral")), antes99 + 1000, 0.005);
    EXPECT_NEAR(importe(*ventana, QStringLiteral("TotalVolOp")), sumaVentana(*ventana), 1e-6);

    confirmar(i, c, *ventana);
    const auto [total, suma] = volumenFichero(empresa390::leerFichero(i.copia()));
    EXPECT_NEAR(total, suma, 1e-6);
}

// A stored return whose total is wrong and whose boxes add up to more than
// box 108 holds (9.999.999.999,9999): the confirmation refuses the sum,
// naming box 108, and writes nothing.
void laSumaQueNoCabeNoSeGuarda(const Capa &c)
{
    Instalacion i(c);
    {
        QFile f(i.guardada());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.guardada({{QStringLiteral("OpRegSimplificado"), 6000000000.0},
                            {QStringLiteral("OpRegEspAgricPescGanad"), 6000000000.0},
                            {QStringLiteral("TotalVolOp"), 1000.0}}));
    }
    const QByteArray guardada = empresa390::leerFichero(i.guardada());
    std::unique_ptr<TFormModelo390Anterior> ventana = c.ventana(i.empresa.datos);
    empresa390::mostrarActiva(*ventana);
    i.empresa.dialogos.clear();
    QTest::mouseClick(ventana->control<TqvBoton>(QStringLiteral("qvBotonConfirmarDeclaracion")), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(i.empresa.dialogos.shown().size(), 1u) << i.empresa.dialogos.kinds().join(' ').toStdString();
    const QString visto = i.empresa.dialogos.shown().front().text;
    EXPECT_TRUE(visto.startsWith(QStringLiteral("La casilla 108 de la página 6 no admite el importe 12.000.000.000")))
        << visto.toStdString();
    EXPECT_EQ(empresa390::leerFichero(i.guardada()), guardada);
    EXPECT_FALSE(QFile::exists(i.copia()));
}

TEST(VolumenOperacionesAnterior, ASumBeyondWhatBox108HoldsIsRefusedAtTheConfirmation)
{
    for (const Capa &c : {capa2012(), capa2011()}) {
        SCOPED_TRACE(c.ejercicio);
        laSumaQueNoCabeNoSeGuarda(c);
    }
}

TEST(VolumenOperacionesAnterior, TheConfirmationFilesTheSumOfTheFiledBoxes)
{
    for (const Capa &c : {capa2012(), capa2011()}) {
        SCOPED_TRACE(c.ejercicio);
        laConfirmacionSumaElVolumen(c);
    }
}

} // namespace
