// Closing a return window of each layout with a box typed and not confirmed:
// "Cerrar", the close box and the program asked to end (which closes every
// window) first ask, naming the box; the question's default and Escape keep
// the window open with the typing, "No" too, and "Sí" closes. A window
// closed with nothing typed asks nothing. "Nueva Liquidación", which
// replaces the boxes, asks the same way.
#include "empresa_modelo390.h"
#include "teclear_casilla.h"

#include "components/qvBoton.h"
#include "components/qvDBEdit.h"
#include "modelo390/Modelo390.h"
#include "modelo390/Modelo390_2011.h"
#include "modelo390/Modelo390_2012.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using empresa390::EmpresaModelo390;

// The window of a layout, open, with the box the test types into.
struct Ventana {
    std::unique_ptr<QDialog> dialogo;
    QTabWidget *paginas = nullptr;
    TqvDBEdit *casilla = nullptr;
};

struct Disposicion {
    const char *nombre;
    // The company, as other tests of the layout make it (made once).
    fixtures::DemoCompanyOptions opciones;
    // How the question names the box typed.
    const char *casillaNombrada;
    // A text box of page 1, shown again on the strips of the other pages,
    // and how the question names it.
    const char *campoTexto;
    const char *textoNombrado;
    std::function<Ventana(EmpresaModelo390 &)> abrir;
};

// The program folder of the test with our template of the year in place.
void conPlantilla(EmpresaModelo390 &empresa, int ejercicio)
{
    const QString carpeta = empresa.carpeta.path() + QStringLiteral("/Mod_Oficiales/Modelo390/");
    QDir().mkpath(carpeta);
    const QString plantilla = QStringLiteral("MOD390_%1.xml").arg(ejercicio);
    QFile::copy(QStringLiteral(NUBRA_BINARY_DIR "/bin/Mod_Oficiales/Modelo390/") + plantilla, carpeta + plantilla);
}

template <typename T>
Ventana abrirAnterior(EmpresaModelo390 &empresa, const char *campo)
{
    conPlantilla(empresa, Ejercicio_0.toInt());
    auto ventana = std::make_unique<T>(empresa.datos);
    Ventana v;
    v.paginas = ventana->PageControl1();
    v.casilla = ventana->template control<TqvDBEdit>(QStringLiteral("qvDBEdit_") + QString::fromLatin1(campo));
    v.dialogo = std::move(ventana);
    return v;
}

const Disposicion Disposiciones[] = {
    {"Actual", {3901, 2016, 100}, "La casilla 05 de la página 2", "P1_1_NOMBRE_RAZONSOCIAL_390",
     "La casilla \"Nombre o razón social del sujeto pasivo\" de la página 1",
     [](EmpresaModelo390 &empresa) {
         // A stored return: the boxes show it as they opened.
         empresa.ejecutar(QStringLiteral("INSERT INTO MODELO390_P1 (P1_1_NIF_390, P1_2_EJERCICIO_390) VALUES "
                                         "('B00000000', 2016)"));
         empresa.ejecutar(QStringLiteral("INSERT INTO MODELO390_P2 (P2_05_390, P2_06_390) VALUES (1000, 210)"));
         auto ventana = std::make_unique<TFormModelo390>(empresa.datos);
         Ventana v;
         v.paginas = ventana->PageControl1();
         v.casilla = ventana->EditCasilla(QStringLiteral("P2_05_390"));
         v.dialogo = std::move(ventana);
         return v;
     }},
    {"De2012", {2012, 2012, 40}, "La casilla 05 de la página 2", "RazonSocial1",
     "La casilla \"Razón social o denominación\" (Sujeto pasivo) de la página 1",
     [](EmpresaModelo390 &empresa) { return abrirAnterior<TFormModelo390_2012>(empresa, "Tipo21_BI1"); }},
    {"De2011", {2011, 2011, 60}, "La casilla 01 de la página 2", "RazonSocial1",
     "La casilla \"Razón social o denominación\" (Sujeto pasivo) de la página 1",
     [](EmpresaModelo390 &empresa) { return abrirAnterior<TFormModelo390_2011>(empresa, "Tipo4_BI1"); }},
};

// The ways a user closes the window.
enum class Cierre { Boton, CajaDeCierre, FinDelPrograma };

void cerrar(QDialog &dialogo, Cierre forma)
{
    switch (forma) {
    case Cierre::Boton:
        QTest::mouseClick(dialogo.findChild<TqvBoton *>(QStringLiteral("qvBoton1")), Qt::LeftButton);
        break;
    case Cierre::CajaDeCierre:
        dialogo.close();
        break;
    case Cierre::FinDelPrograma:
        // What the program does on SIGTERM and SIGINT.
        QApplication::closeAllWindows();
        break;
    }
}

// The real question answered as the user does: a key pressed on it, or one
// of its buttons clicked. What it showed is kept.
void responder(ScriptedDialogs &dialogos, int tecla, QMessageBox::StandardButton boton, QString *texto)
{
    dialogos.queueAction([=](const ui::DialogRequest &r) {
        QTimer::singleShot(0, [=] {
            auto *pregunta = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_NE(pregunta, nullptr);
            *texto = pregunta->text();
            if (tecla)
                QTest::keyClick(pregunta, Qt::Key(tecla));
            else
                QTest::mouseClick(pregunta->button(boton), Qt::LeftButton);
        });
        return r.run();
    });
}

class CierreModelo390 : public ::testing::TestWithParam<Disposicion> {};

TEST_P(CierreModelo390, ABoxTypedAndNotConfirmedIsNamedAndTheDefaultKeepsTheWindow)
{
    const Disposicion &d = GetParam();
    EmpresaModelo390 empresa(d.opciones);
    Ventana v = d.abrir(empresa);
    ASSERT_NE(v.casilla, nullptr);
    v.dialogo->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(v.dialogo.get()));
    empresa.dialogos.clear();
    TeclearEdit(v.paginas, v.casilla, QStringLiteral("2000"));
    ASSERT_EQ(v.casilla->text(), QStringLiteral("2.000,00"));

    // Enter takes the default, Escape, a click on "No": each way of closing
    // keeps the window and what was typed.
    const struct {
        Cierre forma;
        int tecla;
        QMessageBox::StandardButton boton;
    } quedarse[] = {{Cierre::Boton, Qt::Key_Return, QMessageBox::NoButton},
                    {Cierre::CajaDeCierre, Qt::Key_Escape, QMessageBox::NoButton},
                    {Cierre::FinDelPrograma, 0, QMessageBox::No},
                    {Cierre::Boton, 0, QMessageBox::No}};
    for (const auto &q : quedarse) {
        QString pregunta;
        responder(empresa.dialogos, q.tecla, q.boton, &pregunta);
        cerrar(*v.dialogo, q.forma);
        EXPECT_TRUE(v.dialogo->isVisible()) << int(q.forma);
        EXPECT_EQ(v.casilla->text(), QStringLiteral("2.000,00"));
        EXPECT_TRUE(pregunta.contains(QString::fromUtf8(d.casillaNombrada))) << pregunta.toStdString();
        EXPECT_TRUE(pregunta.contains(QStringLiteral("¿Cierra la ventana sin guardar los cambios?")))
            << pregunta.toStdString();
    }
    EXPECT_EQ(empresa.dialogos.kinds(), QStringList(4, QStringLiteral("ConfirmarProceso")));

    // A box being typed counts as it would when left: "Sí" closes.
    v.dialogo->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(v.dialogo.get()));
    TeclearEdit(v.paginas, v.casilla, QStringLiteral("3000"));
    v.casilla->setFocus();
    // "43.000,00": an amount the box takes (a digit after its decimals
    // would be more than the company's).
    QTest::keyClick(v.casilla, Qt::Key_Home);
    QTest::keyClicks(v.casilla, QStringLiteral("4"));
    QString pregunta;
    responder(empresa.dialogos, 0, QMessageBox::Yes, &pregunta);
    cerrar(*v.dialogo, Cierre::Boton);
    EXPECT_FALSE(v.dialogo->isVisible());
    EXPECT_TRUE(pregunta.contains(QString::fromUtf8(d.casillaNombrada))) << pregunta.toStdString();
}

TEST_P(CierreModelo390, EachWayOfClosingWithNothingTypedAsksNothing)
{
    const Disposicion &d = GetParam();
    for (Cierre forma : {Cierre::Boton, Cierre::CajaDeCierre, Cierre::FinDelPrograma}) {
        EmpresaModelo390 empresa(d.opciones);
        Ventana v = d.abrir(empresa);
        v.dialogo->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(v.dialogo.get()));
        // Going through a box without typing is no change.
        MostrarPaginaDe(v.paginas, v.casilla);
        v.casilla->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return v.casilla->hasFocus(); }));
        QTest::keyClick(v.casilla, Qt::Key_Tab);
        empresa.dialogos.clear();
        cerrar(*v.dialogo, forma);
        EXPECT_FALSE(v.dialogo->isVisible()) << d.nombre << int(forma);
        ASSERT_TRUE(empresa.dialogos.kinds().isEmpty()) << empresa.dialogos.shown()[0].text.toStdString();
    }
}

TEST_P(CierreModelo390, ATextBoxIsNamedOnceByItsCaptionOnPageOne)
{
    const Disposicion &d = GetParam();
    EmpresaModelo390 empresa(d.opciones);
    Ventana v = d.abrir(empresa);
    v.dialogo->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(v.dialogo.get()));
    TqvDBEdit *texto = nullptr;
    for (TqvDBEdit *e : v.paginas->widget(0)->findChildren<TqvDBEdit *>())
        if (e->DataField() == QLatin1String(d.campoTexto))
            texto = e;
    ASSERT_NE(texto, nullptr);
    TeclearEdit(v.paginas, texto, QStringLiteral("PRUEBA"));
    empresa.dialogos.clear();
    cerrar(*v.dialogo, Cierre::Boton);
    EXPECT_FALSE(v.dialogo->isVisible());
    ASSERT_EQ(empresa.dialogos.kinds(), QStringList{QStringLiteral("ConfirmarProceso")});
    const QString pregunta = empresa.dialogos.shown()[0].text;
    EXPECT_EQ(pregunta.count(QStringLiteral("La casilla")), 1) << pregunta.toStdString();
    EXPECT_TRUE(pregunta.contains(QString::fromUtf8(d.textoNombrado))) << pregunta.toStdString();
}

void pulsarNuevaLiquidacion(QDialog &dialogo)
{
    QTest::mouseClick(dialogo.findChild<TqvBoton *>(QStringLiteral("qvBotonNuevaLiquidacion")), Qt::LeftButton);
}

TEST_P(CierreModelo390, NuevaLiquidacionAsksForABoxTypedLeftOrNotAndNoKeepsIt)
{
    const Disposicion &d = GetParam();
    // With nothing typed the new return comes without a question: what it
    // shows in the box.
    QString nueva;
    {
        EmpresaModelo390 empresa(d.opciones);
        Ventana v = d.abrir(empresa);
        v.dialogo->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(v.dialogo.get()));
        empresa.dialogos.clear();
        pulsarNuevaLiquidacion(*v.dialogo);
        ASSERT_TRUE(empresa.dialogos.kinds().isEmpty()) << empresa.dialogos.shown()[0].text.toStdString();
        nueva = v.casilla->text();
    }
    ASSERT_NE(nueva, QStringLiteral("2.000,00"));

    for (const bool dejada : {true, false}) {
        SCOPED_TRACE(dejada ? "left" : "not left");
        EmpresaModelo390 empresa(d.opciones);
        Ventana v = d.abrir(empresa);
        v.dialogo->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(v.dialogo.get()));
        if (dejada) {
            TeclearEdit(v.paginas, v.casilla, QStringLiteral("2000"));
        } else {
            MostrarPaginaDe(v.paginas, v.casilla);
            v.casilla->setFocus();
            ASSERT_TRUE(QTest::qWaitFor([&] { return v.casilla->hasFocus(); }));
            v.casilla->selectAll();
            QTest::keyClicks(v.casilla, QStringLiteral("2000"));
        }
        empresa.dialogos.clear();

        // Escape and "No" keep the window's return with what was typed.
        const struct {
            int tecla;
            QMessageBox::StandardButton boton;
        } quedarse[] = {{Qt::Key_Escape, QMessageBox::NoButton}, {0, QMessageBox::No}};
        for (const auto &q : quedarse) {
            QString pregunta;
            responder(empresa.dialogos, q.tecla, q.boton, &pregunta);
            pulsarNuevaLiquidacion(*v.dialogo);
            EXPECT_EQ(v.casilla->text(), QStringLiteral("2.000,00"));
            EXPECT_TRUE(pregunta.contains(QString::fromUtf8(d.casillaNombrada))) << pregunta.toStdString();
            EXPECT_TRUE(pregunta.contains(QStringLiteral("¿Hace una nueva liquidación sin guardar los cambios?")))
                << pregunta.toStdString();
        }
        // "Sí" makes the new return.
        QString pregunta;
        responder(empresa.dialogos, 0, QMessageBox::Yes, &pregunta);
        pulsarNuevaLiquidacion(*v.dialogo);
        EXPECT_TRUE(pregunta.contains(QString::fromUtf8(d.casillaNombrada))) << pregunta.toStdString();
        EXPECT_EQ(v.casilla->text(), nueva);
        EXPECT_EQ(empresa.dialogos.kinds(), QStringList(3, QStringLiteral("ConfirmarProceso")));
    }
}

// The older layouts print box 84 twice on page 6: the question names the
// territories' sum of results apart from the annual settlement's, by its
// caption and section.
template <typename T>
struct NombresDeCasillas : T {
    using T::T;
    using TFormModelo390Anterior::nombreCasillaCambiada;
};

template <typename T>
void nombra84Aparte(const fixtures::DemoCompanyOptions &opciones)
{
    EmpresaModelo390 empresa(opciones);
    conPlantilla(empresa, Ejercicio_0.toInt());
    NombresDeCasillas<T> ventana(empresa.datos);
    auto *liquidacion = ventana.template control<TqvDBEdit>(QStringLiteral("qvDBEdit_LiqAnual_SumResultados"));
    auto *territorios = ventana.template control<TqvDBEdit>(QStringLiteral("qvDBEdit_Administraciones_SumResultados"));
    ASSERT_NE(liquidacion, nullptr);
    ASSERT_NE(territorios, nullptr);
    EXPECT_EQ(ventana.nombreCasillaCambiada(liquidacion), QStringLiteral("La casilla 84 de la página 6"));
    EXPECT_EQ(ventana.nombreCasillaCambiada(territorios),
              QStringLiteral("La casilla 84 \"Suma de resultados\" (Tributación por razón de territorio) de la "
                             "página 6"));
}

TEST(CierreModelo390Anterior, TheTwoBoxesPrinted84OnPage6AreNamedApart)
{
    nombra84Aparte<TFormModelo390_2012>({2012, 2012, 40});
    nombra84Aparte<TFormModelo390_2011>({2011, 2011, 60});
}

INSTANTIATE_TEST_SUITE_P(Disposiciones, CierreModelo390, ::testing::ValuesIn(Disposiciones),
                         [](const auto &info) { return std::string(info.param.nombre); });

} // namespace
