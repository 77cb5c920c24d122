// Every action of the return window of each layout (each button, tab and
// menu entry, found by walking the window's widgets), taken with an amount
// typed into a box and not left. The window stores a return only through
// its confirmation and asks before closing: after each action what was
// typed is still in the box or was asked about, and the dataset guard of
// the test main stays silent.
#include "empresa_modelo390.h"
#include "teclear_casilla.h"

#include "components/qvDBEdit.h"
#include "modelo390/Modelo390.h"
#include "modelo390/Modelo390_2011.h"
#include "modelo390/Modelo390_2012.h"
#include "platform/ui/FileDialogs.h"
#include "support/AccionesVentana.h"
#include "support/RecordedUrls.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <functional>
#include <memory>

namespace {

using empresa390::EmpresaModelo390;

struct Ventana {
    std::unique_ptr<QDialog> dialogo;
    QTabWidget *paginas = nullptr;
    TqvDBEdit *casilla = nullptr;
};

struct Disposicion {
    const char *nombre;
    fixtures::DemoCompanyOptions opciones;
    std::function<Ventana(EmpresaModelo390 &)> abrir;
};

template <typename T>
Ventana abrirAnterior(EmpresaModelo390 &empresa, const char *campo)
{
    // Our template of the year in the test's program folder.
    const QString carpeta = empresa.carpeta.path() + QStringLiteral("/Mod_Oficiales/Modelo390/");
    QDir().mkpath(carpeta);
    const QString plantilla = QStringLiteral("MOD390_%1.xml").arg(Ejercicio_0);
    QFile::copy(QStringLiteral(NUBRA_BINARY_DIR "/bin/Mod_Oficiales/Modelo390/") + plantilla, carpeta + plantilla);
    auto ventana = std::make_unique<T>(empresa.datos);
    Ventana v;
    v.paginas = ventana->PageControl1();
    v.casilla = ventana->template control<TqvDBEdit>(QStringLiteral("qvDBEdit_") + QString::fromLatin1(campo));
    v.dialogo = std::move(ventana);
    return v;
}

const Disposicion Disposiciones[] = {
    {"Actual", {3901, 2016, 100},
     [](EmpresaModelo390 &empresa) {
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
    {"De2012", {2012, 2012, 40},
     [](EmpresaModelo390 &empresa) { return abrirAnterior<TFormModelo390_2012>(empresa, "Tipo21_BI1"); }},
    {"De2011", {2011, 2011, 60},
     [](EmpresaModelo390 &empresa) { return abrirAnterior<TFormModelo390_2011>(empresa, "Tipo4_BI1"); }},
};

// The amount the box holds, as digits of its whole part.
QString entero(QString texto)
{
    return texto.remove(QLatin1Char('.')).section(QLatin1Char(','), 0, 0);
}

class RecorridoAcciones390 : public ::testing::TestWithParam<Disposicion> {
protected:
    RecorridoAcciones390()
    {
        ui::setFileDialogHandler([](const ui::FileDialogRequest &) { return std::optional<ui::FileDialogAnswer>(); });
    }
    ~RecorridoAcciones390() override { ui::setFileDialogHandler(nullptr); }
    RecordedUrls urls;
};

TEST_P(RecorridoAcciones390, EveryActionWithABoxTypedKeepsItOrAsks)
{
    const Disposicion &d = GetParam();
    EmpresaModelo390 empresa(d.opciones);
    // Every question answered as its default or "No" would.
    empresa.dialogos.setDefaultAnswer(0);
    Ventana v = d.abrir(empresa);
    ASSERT_NE(v.casilla, nullptr);
    v.dialogo->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(v.dialogo.get()));

    QStringList nombres;
    for (const AccionVentana &a : AccionesDe(v.dialogo.get()))
        nombres << a.nombre;
    QSet<QString> tomadas;
    int n = 0;
    for (const QString &nombre : std::as_const(nombres)) {
        SCOPED_TRACE(nombre.toStdString());
        if (!v.dialogo->isVisible()) {
            ADD_FAILURE() << "the window closed";
            break;
        }
        const QString importe = QString::number(1000 + ++n);
        MostrarPaginaDe(v.paginas, v.casilla);
        v.casilla->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return v.casilla->hasFocus(); }));
        v.casilla->selectAll();
        QTest::keyClicks(v.casilla, importe);
        const AccionVentana accion = AccionLlamada(v.dialogo.get(), nullptr, nombre);
        if (!accion.disponible())
            continue;
        tomadas << nombre;
        empresa.dialogos.clear();
        accion.tomar();
        const bool preguntado = !empresa.dialogos.shown().empty();
        EXPECT_TRUE(v.dialogo->isVisible() || preguntado) << "the window went without a question";
        EXPECT_TRUE(preguntado || entero(v.casilla->text()) == importe)
            << "the box shows " << v.casilla->text().toStdString();
    }
    EXPECT_GT(tomadas.size(), 3);
}

INSTANTIATE_TEST_SUITE_P(Disposiciones, RecorridoAcciones390, ::testing::ValuesIn(Disposiciones),
                         [](const ::testing::TestParamInfo<Disposicion> &info) { return std::string(info.param.nombre); });

} // namespace
