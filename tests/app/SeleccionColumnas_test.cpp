// The column chooser: the moves of its two paired lists, the rules of what
// it leaves behind, and the dialog run over a grid whose layout it stores.
#include "app/FormSeleccionColumnas.h"
#include "app/ListasEmparejadas.h"
#include "app/PanelListasEmparejadas.h"
#include "app/SeleccionColumnas.h"
#include "components/qvDBGrid.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/MemoryDataSet.h"
#include "platform/system/Places.h"
#include "support/ScriptedDialogs.h"

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <functional>

#include <gtest/gtest.h>

namespace {

using Entrada = ListasEmparejadas::Entrada;

// Titles "A".."D" with values "a".."d", so every check sees whether the
// value travelled with its title.
ListasEmparejadas cuatro()
{
    // Loading puts every pair in the available list in the given order; as the loading test
    // further down shows, it also empties the chosen list and selects the first available row.
    ListasEmparejadas listas;
    listas.cargar({{"A", "a"}, {"B", "b"}, {"C", "c"}, {"D", "d"}});
    return listas;
}

// Joins the title and then the value of each entry, so one string checks both order and pairing:
// after moving B out of the four, the available list reads "AaCcDd", and a value parted from its
// title would show as a mismatched pair.
QString texto(const QList<Entrada> &lista)
{
    QString t;
    for (const Entrada &e : lista)
        t += e.titulo + e.valor;
    return t;
}

// One scripted sequence run on a fresh four-entry list, with both lists and both selections
// expected afterwards; -1 stands for no selected row.
struct CasoMovimiento {
    const char *nombre;
    std::function<void(ListasEmparejadas &)> pasos;
    const char *disponibles; // titles and values, "AaBb..."
    const char *elegidas;
    int selDisponible;
    int selElegida;
};

TEST(ListasEmparejadas, MovesCarryTitleAndValueAndLeaveTheSelectionTheRulesSay)
{
    using L = ListasEmparejadas;
    // Traced rules: > keeps the available index, so moving B at 1 leaves C selected at 1, and
    // moving the last row leaves none. Two > in a row move A then B, because the index stays 0. >>
    // selects chosen row 0. < appends to the end of the available list, so A taken out again ends
    // after D. << keeps the chosen order, so C, moved first, comes back first as CcAaBbDd. Up and
    // down carry the selection with the row and change nothing at either end.
    const CasoMovimiento casos[] = {
        {"loaded", [](L &) {}, "AaBbCcDd", "", 0, -1},
        {"> keeps the position", [](L &l) { l.seleccionarDisponible(1); l.llevar(); }, "AaCcDd", "Bb", 1, -1},
        {"> on the last leaves none", [](L &l) { l.seleccionarDisponible(3); l.llevar(); }, "AaBbCc", "Dd", -1, -1},
        {"> without selection", [](L &l) { l.seleccionarDisponible(-1); l.llevar(); }, "AaBbCcDd", "", -1, -1},
        {"> twice appends in order", [](L &l) { l.llevar(); l.llevar(); }, "CcDd", "AaBb", 0, -1},
        {">> selects the first chosen", [](L &l) { l.llevar(); l.llevarTodas(); }, "", "AaBbCcDd", -1, 0},
        {"< goes to the end, not back to its place",
         [](L &l) { l.llevarTodas(); l.seleccionarElegida(0); l.sacar(); }, "Aa", "BbCcDd", -1, 0},
        {"< after > appends behind the others",
         [](L &l) { l.llevar(); l.seleccionarElegida(0); l.sacar(); }, "BbCcDdAa", "", 0, -1},
        {"< on the last chosen leaves none",
         [](L &l) { l.llevarTodas(); l.seleccionarElegida(3); l.sacar(); }, "Dd", "AaBbCc", -1, -1},
        {"<< selects the first available",
         [](L &l) { l.seleccionarDisponible(2); l.llevar(); l.llevarTodas(); l.sacarTodas(); }, "CcAaBbDd", "",
         0, -1},
        {"up", [](L &l) { l.llevarTodas(); l.seleccionarElegida(2); l.subir(); }, "", "AaCcBbDd", -1, 1},
        {"up at the top", [](L &l) { l.llevarTodas(); l.subir(); }, "", "AaBbCcDd", -1, 0},
        {"down", [](L &l) { l.llevarTodas(); l.bajar(); }, "", "BbAaCcDd", -1, 1},
        {"down at the bottom",
         [](L &l) { l.llevarTodas(); l.seleccionarElegida(3); l.bajar(); }, "", "AaBbCcDd", -1, 3},
        {"order without selection",
         [](L &l) { l.llevarTodas(); l.seleccionarElegida(-1); l.subir(); l.bajar(); }, "", "AaBbCcDd", -1, -1},
        {"selection out of range is none", [](L &l) { l.seleccionarDisponible(9); l.llevar(); }, "AaBbCcDd", "",
         -1, -1},
    };
    // Every case starts from its own fresh lists, so no case leans on the one before, and the case
    // name tags each failed check.
    for (const CasoMovimiento &caso : casos) {
        ListasEmparejadas listas = cuatro();
        caso.pasos(listas);
        EXPECT_EQ(texto(listas.disponibles()), QString::fromUtf8(caso.disponibles)) << caso.nombre;
        EXPECT_EQ(texto(listas.elegidas()), QString::fromUtf8(caso.elegidas)) << caso.nombre;
        EXPECT_EQ(listas.seleccionDisponible(), caso.selDisponible) << caso.nombre;
        EXPECT_EQ(listas.seleccionElegida(), caso.selElegida) << caso.nombre;
    }
}

TEST(ListasEmparejadas, LoadingEmptiesTheChosenListAndAnEmptyLoadSelectsNothing)
{
    ListasEmparejadas listas = cuatro();
    listas.llevarTodas();
    listas.cargar({});
    EXPECT_TRUE(listas.elegidas().isEmpty());
    EXPECT_EQ(listas.seleccionDisponible(), -1);
    // With both lists empty, > and >> find nothing to move and leave the chosen list empty.
    listas.llevar();
    listas.llevarTodas();
    EXPECT_TRUE(listas.elegidas().isEmpty());
}

TEST(SeleccionColumnas, ResultRules)
{
    // Column descriptions are tab-separated: field name, width, title and a letter flag, as in
    // kColumnas of the fixture below.
    const QStringList defecto = {"A\t5\tUno\tF", "B\t5\tDos\tF"};
    const QStringList inicial = {"I\t5\tInicial\tF"};
    const QStringList elegidas = {"B\t5\tDos\tF"};
    struct {
        const char *nombre;
        int resultado;
        QStringList elegidas;
        std::optional<QStringList> columnas;
    } casos[] = {
        {"OK with choices", ListasEmparejadas::Aceptado, elegidas, elegidas},
        {"OK with none shows the defaults", ListasEmparejadas::Aceptado, {}, defecto},
        {"defaults button gives the initial list", ListasEmparejadas::ValoresPorDefecto, elegidas, inicial},
        {"Cancel changes nothing", ListasEmparejadas::Cancelado, elegidas, std::nullopt},
    };
    // Accepting with choices gives those choices; accepting with none falls back to the default
    // list; the defaults button ignores the choices and gives the initial list; Cancel gives no
    // value, so the caller leaves its columns as they are.
    for (const auto &caso : casos)
        EXPECT_EQ(ColumnasResultantes(caso.resultado, caso.elegidas, defecto, inicial), caso.columnas)
            << caso.nombre;

    const QStringList anterior = {"A"};
    struct {
        const char *nombre;
        int resultado;
        QStringList elegidas;
        QStringList orden;
    } orden[] = {
        {"OK with choices", ListasEmparejadas::Aceptado, {"B", "A"}, {"B", "A"}},
        {"OK with none keeps the previous fields", ListasEmparejadas::Aceptado, {}, anterior},
        {"defaults button keeps the fields", ListasEmparejadas::ValoresPorDefecto, {"B"}, anterior},
        {"Cancel keeps the fields", ListasEmparejadas::Cancelado, {"B"}, anterior},
    };
    // The sort order never falls back to defaults: accepting with none, the defaults button and
    // Cancel all return the previous order unchanged.
    for (const auto &caso : orden)
        EXPECT_EQ(OrdenResultante(caso.resultado, caso.elegidas, anterior), caso.orden) << caso.nombre;
}

// A grid over a memory dataset, with the program folder in a temporary
// folder so the stored layout can be read.
class SeleccionColumnasRejilla : public ::testing::Test {
protected:
    // The program folder is pointed at the temporary one before anything can store a layout. The
    // grid's form name and object name together make the ini section checked below.
    // CargarListaInicial runs after the columns and data source are set, and the three columns
    // given here are what the defaults button later restores.
    void SetUp() override
    {
        places::setProgramFolder(carpeta.path());
        datos.addField(QStringLiteral("CODIGO"), ds::FieldType::Integer);
        datos.addField(QStringLiteral("NOMBRE"), ds::FieldType::String, 40);
        datos.addField(QStringLiteral("IMPORTE"), ds::FieldType::Float);
        datos.open();
        fuente.setDataSet(&datos);
        rejilla.setObjectName(QStringLiteral("qvDBGridLista"));
        rejilla.setNombreFormulario(QStringLiteral("FormPrueba"));
        rejilla.setSelected(kColumnas);
        rejilla.setDataSource(&fuente);
        rejilla.CargarListaInicial();
    }
    // Clears the program folder so no later test writes into the temporary folder after it is
    // removed.
    void TearDown() override { places::setProgramFolder(QString()); }

    // A missing file and an empty one both give an empty array, which the tests take to mean
    // nothing was stored.
    QByteArray rejillasIni() const
    {
        QFile file(carpeta.filePath(QStringLiteral("Rejillas.ini")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Answers the chooser by acting on its dialog and closing it with
    // Resultado.
    void responder(std::function<void(TFormSeleccionColumnas &)> actuar, int resultado)
    {
        // The action runs while the chooser is open. It records the available titles and the
        // chosen list's label as they are on opening, before actuar changes them, and its return
        // value becomes the dialog's result; any other dialog fails the check and returns 0.
        dialogos.queueAction([=, this](const ui::DialogRequest &request) {
            auto *dialogo = qobject_cast<TFormSeleccionColumnas *>(request.dialog);
            EXPECT_NE(dialogo, nullptr);
            if (!dialogo)
                return 0;
            titulosMostrados.clear();
            for (int i = 0; i < dialogo->Listas->ListaDisponibles->count(); ++i)
                titulosMostrados << dialogo->Listas->ListaDisponibles->item(i)->text();
            etiquetaElegidas = dialogo->Listas->EtiquetaElegidas->text();
            actuar(*dialogo);
            return resultado;
        });
    }

    // The third column has a fifth tab field, which the stored line keeps after one more ;;
    // separator.
    const QStringList kColumnas = {QStringLiteral("CODIGO\t6\tC\u00F3digo\tT"),
                                   QStringLiteral("NOMBRE\t35\tNombre\tF"),
                                   QStringLiteral("IMPORTE\t12\tImporte\tF\tTotales")};
    QTemporaryDir carpeta;
    ds::MemoryDataSet datos;
    ds::DataSource fuente;
    TqvDBGrid rejilla;
    ScriptedDialogs dialogos;
    QStringList titulosMostrados;
    QString etiquetaElegidas;
};

TEST_F(SeleccionColumnasRejilla, ChosenColumnsInTheirOrderBecomeTheGridsAndAreStored)
{
    // Traced: row 2 with > takes Importe, then a double click on row 0 takes Código, giving
    // Importe, Código. Selecting chosen row 1 and pressing up swaps them, so the grid ends with
    // Código then Importe, and Nombre is left out.
    responder(
        [](TFormSeleccionColumnas &d) {
            PanelListasEmparejadas &p = *d.Listas;
            p.ListaDisponibles->setCurrentRow(2);
            p.BotonLlevar->click(); // Importe
            p.ListaDisponibles->setCurrentRow(0);
            emit p.ListaDisponibles->itemDoubleClicked(p.ListaDisponibles->item(0)); // Código
            p.ListaElegidas->setCurrentRow(1);
            p.BotonSubir->click();
        },
        ListasEmparejadas::Aceptado);
    SeleccionColumnas(kColumnas, &rejilla);

    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_EQ(dialogos.shown()[0].caption, QStringLiteral("Seleccione Columnas de Visualizaci\u00F3n"));
    EXPECT_EQ(etiquetaElegidas, QStringLiteral("Columnas a Visualizar"));
    EXPECT_EQ(titulosMostrados, (QStringList{QStringLiteral("C\u00F3digo"), "Nombre", "Importe"}));
    EXPECT_EQ(rejilla.Selected(), (QStringList{kColumnas[0], kColumnas[2]}));
    // The stored lines put the field name before =, join the remaining tab fields with ;;, and end
    // in CR LF.
    EXPECT_EQ(rejillasIni(), QByteArray("[FormPruebaqvDBGridLista]\r\nCODIGO=6;;C\xF3" "digo;;T\r\n"
                                        "IMPORTE=12;;Importe;;F;;Totales\r\n"));
}

TEST_F(SeleccionColumnasRejilla, OkWithNothingChosenCancelAndDefaults)
{
    rejilla.setSelected({kColumnas[1]});
    responder([](TFormSeleccionColumnas &) {}, ListasEmparejadas::Cancelado);
    // Cancel leaves the single Nombre column and stores nothing.
    SeleccionColumnas(kColumnas, &rejilla);
    EXPECT_EQ(rejilla.Selected(), QStringList{kColumnas[1]});
    EXPECT_TRUE(rejillasIni().isEmpty());

    responder([](TFormSeleccionColumnas &) {}, ListasEmparejadas::Aceptado);
    // Accepting with nothing chosen gives back the whole list passed in.
    SeleccionColumnas(kColumnas, &rejilla);
    EXPECT_EQ(rejilla.Selected(), kColumnas);

    // "Valores Por Defecto" closes the dialog itself: the initial columns.
    rejilla.setSelected({kColumnas[1]});
    // The script's Cancelado does not decide here: the grid gets the three columns loaded in
    // SetUp, not the one column passed to SeleccionColumnas, and the layout is stored.
    responder([](TFormSeleccionColumnas &d) { d.BotonValoresDefecto->click(); }, ListasEmparejadas::Cancelado);
    SeleccionColumnas({kColumnas[1]}, &rejilla);
    EXPECT_EQ(rejilla.Selected(), kColumnas);
    EXPECT_TRUE(rejillasIni().contains("NOMBRE=35;;Nombre;;F"));
}

TEST_F(SeleccionColumnasRejilla, SortChooserGivesFieldNamesAndKeepsThemWhenNothingIsChosen)
{
    QStringList orden = {QStringLiteral("NOMBRE")};
    responder(
        [](TFormSeleccionColumnas &d) {
            // Importe and then Código are moved; the order receives their field names, the first
            // tab field, not their titles.
            d.Listas->ListaDisponibles->setCurrentRow(2);
            d.Listas->BotonLlevar->click();
            d.Listas->ListaDisponibles->setCurrentRow(0);
            d.Listas->BotonLlevar->click();
        },
        ListasEmparejadas::Aceptado);
    SeleccionOrdenColumnas(kColumnas, orden, &rejilla);
    EXPECT_EQ(dialogos.shown().back().caption, QStringLiteral("Seleccione Orden de Columnas"));
    EXPECT_EQ(etiquetaElegidas, QStringLiteral("Ordenado por"));
    EXPECT_EQ(orden, (QStringList{"IMPORTE", "CODIGO"}));

    // Accepting with nothing chosen keeps the previous order, and choosing an order stores no grid
    // layout.
    responder([](TFormSeleccionColumnas &) {}, ListasEmparejadas::Aceptado);
    SeleccionOrdenColumnas(kColumnas, orden, &rejilla);
    EXPECT_EQ(orden, (QStringList{"IMPORTE", "CODIGO"}));
    EXPECT_TRUE(rejillasIni().isEmpty());

    rejilla.setSelected({kColumnas[1]});
    // The defaults button leaves the order alone but restores and stores the grid's initial
    // columns.
    responder([](TFormSeleccionColumnas &d) { d.BotonValoresDefecto->click(); }, ListasEmparejadas::Cancelado);
    SeleccionOrdenColumnas(kColumnas, orden, &rejilla);
    EXPECT_EQ(orden, (QStringList{"IMPORTE", "CODIGO"}));
    EXPECT_EQ(rejilla.Selected(), kColumnas);
    EXPECT_FALSE(rejillasIni().isEmpty());
}

} // namespace
