// The grid's title popup: the date ranges of its date items, the filters
// it makes and how they hide rows, and "IniFilters.ini" shared by grids.
#include "components/qvDBGrid.h"
#include "components/qvRxMemoryData.h"
#include "components/wwFiltrosRejilla.h"
#include "components/wwgridfilter.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/Field.h"
#include "platform/system/IniFile.h"
#include "platform/system/Places.h"
#include "platform/system/IniBesideProgram.h"
#include "platform/ui/EventGuard.h"
#include "support/ScriptedDialogs.h"
#include "support/SoloLectura.h"

#include <QAction>
#include <QHeaderView>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <optional>

namespace {

// One row of the date-range table: the item's tag, the day taken as today, and the first and last
// day the range must have, all as ISO strings so a mismatch prints readably.
struct CasoFecha {
    int tag;
    const char *hoy, *desde, *hasta;
};

class RangoFechas : public ::testing::TestWithParam<CasoFecha> {};

// wwRangoFechas is given today as an argument rather than reading the clock, so every expected
// range in the table stays fixed.
TEST_P(RangoFechas, FromToday)
{
    const CasoFecha c = GetParam();
    // An unparsable "hoy" would give an invalid QDate, and an invalid date formats as an empty
    // string, so such a row fails with "" against the expected text.
    const TwwRangoFechas r = wwRangoFechas(c.tag, QDate::fromString(QString::fromLatin1(c.hoy), Qt::ISODate));
    // The tag and today are streamed because the case names carry only the row's position, not its
    // contents.
    EXPECT_EQ(r.Desde.toString(Qt::ISODate).toStdString(), c.desde) << c.tag << " " << c.hoy;
    EXPECT_EQ(r.Hasta.toString(Qt::ISODate).toStdString(), c.hasta) << c.tag << " " << c.hoy;
}

// The rows check edges as well as plain days. Tag 111 from 2026-12-31 expects 2027-01-01, crossing
// the year. Tag 113 from 2024-03-01 expects 2024-02-29, a leap day. Tag 115 runs Sunday to
// Saturday whether today is Wednesday the 16th, Sunday the 13th or Saturday the 19th. Tag 119 from
// 2027-01-15 expects all of December 2026. Cases are named "caso0", "caso1"… by position, so
// reordering rows renames them.
INSTANTIATE_TEST_SUITE_P(
    wwRangoFechas, RangoFechas,
    ::testing::Values(
        // 2026-12-16 is a Wednesday.
        CasoFecha{111, "2026-12-31", "2027-01-01", "2027-01-01"}, CasoFecha{112, "2026-12-16", "2026-12-16", "2026-12-16"},
        CasoFecha{113, "2024-03-01", "2024-02-29", "2024-02-29"},
        CasoFecha{114, "2026-12-16", "2026-12-20", "2026-12-26"}, CasoFecha{115, "2026-12-16", "2026-12-13", "2026-12-19"},
        CasoFecha{116, "2026-12-16", "2026-12-06", "2026-12-12"},
        CasoFecha{115, "2026-12-13", "2026-12-13", "2026-12-19"}, // a Sunday starts its week
        CasoFecha{115, "2026-12-19", "2026-12-13", "2026-12-19"}, // a Saturday ends it
        CasoFecha{117, "2024-01-31", "2024-02-01", "2024-02-29"}, CasoFecha{118, "2023-02-10", "2023-02-01", "2023-02-28"},
        CasoFecha{119, "2027-01-15", "2026-12-01", "2026-12-31"}, CasoFecha{119, "2024-03-31", "2024-02-01", "2024-02-29"},
        CasoFecha{121, "2026-10-05", "2026-10-01", "2026-12-31"}, CasoFecha{120, "2026-10-05", "2027-01-01", "2027-03-31"},
        CasoFecha{122, "2026-03-05", "2025-10-01", "2025-12-31"}, CasoFecha{121, "2026-05-31", "2026-04-01", "2026-06-30"},
        CasoFecha{123, "2026-06-01", "2027-01-01", "2027-12-31"}, CasoFecha{124, "2026-06-01", "2026-01-01", "2026-12-31"},
        CasoFecha{125, "2026-06-01", "2025-01-01", "2025-12-31"}),
    [](const auto &info) { return "caso" + std::to_string(info.index); });

// Each row builds one filter with wwFiltroDeEtiqueta from a tag, one or two typed values and a
// fixed today, then asks wwCumpleFiltro whether a single cell passes. Several tags appear twice to
// pin both a pass and a fail.
TEST(wwCumpleFiltro, EachItemMatchesAsItsTagSays)
{
    // 2026-12-16, the same day the grids' Hoy returns, so date tags such as 121 give fixed ranges:
    // 2026-10-01 passes and 2026-09-30 does not.
    const QDate hoy(2026, 12, 16);
    // The cell is a QVariant so rows can mix strings, integers, doubles, dates, date-times and
    // null. For example, tag 1 with "10,5" accepts 10.5 (a comma decimal) but rejects 4 when typed
    // "x". Tag 1 with "16/12/2026" accepts 13:05 that day. Tag 301 accepts null and "" but not 0,
    // and tag 302 the reverse for null and "a".
    struct {
        int tag;
        const char *valor, *valor2;
        QVariant celda;
        bool pasa;
    } casos[] = {
        {11, "pérez", "", QStringLiteral("PÉREZ"), true},
        {12, "PEREZ", "", QStringLiteral("perez"), false},
        {13, "o'b", "", QStringLiteral("O'Brien"), true},
        {14, "o'b", "", QStringLiteral("O'Brien"), false},
        {15, "50%", "", QStringLiteral("al 50% --"), true},
        {15, "%", "", QStringLiteral("sin nada"), false},
        {16, "x", "", QStringLiteral("abc"), true},
        {17, "ien", "", QStringLiteral("O'Brien"), true},
        {18, "ien", "", QStringLiteral("O'Brien"), false},
        {1, "10,5", "", QVariant(10.5), true},
        {2, "10", "", QVariant(10), false},
        {3, "10", "", QVariant(10), true},
        {3, "10", "", QVariant(10.01), false},
        {4, "10", "", QVariant(9), false},
        {5, "1", "3", QVariant(2), true},
        {5, "1", "3", QVariant(4), false},
        {1, "x", "", QVariant(4), false},
        {301, "", "", QVariant(), true},
        {301, "", "", QStringLiteral(""), true},
        {301, "", "", QVariant(0), false},
        {302, "", "", QVariant(), false},
        {302, "", "", QStringLiteral("a"), true},
        {1, "16/12/2026", "", QDateTime(hoy, QTime(13, 5)), true},
        {112, "", "", QDateTime(hoy, QTime(23, 59)), true},
        {113, "", "", QVariant(hoy), false},
        {121, "", "", QVariant(QDate(2026, 10, 1)), true},
        {121, "", "", QVariant(QDate(2026, 9, 30)), false},
        {3, "01/12/2026", "", QVariant(QDate(2026, 12, 1)), true},
        {4, "01/12/2026", "", QVariant(QDate(2026, 11, 30)), false},
    };
    for (const auto &c : casos) {
        // Values are decoded as UTF-8 because rows such as "pérez" hold non-ASCII text. valor2
        // matters only to tag 5, where 1..3 lets 2 through and not 4.
        const TwwFieldInfo f =
            wwFiltroDeEtiqueta(c.tag, QString::fromUtf8(c.valor), QString::fromUtf8(c.valor2), hoy);
        EXPECT_EQ(wwCumpleFiltro(f, c.celda), c.pasa) << c.tag << " " << c.valor << " " << c.celda.toString().toStdString();
    }
}

// A memory dataset of four rows behind a data source, with the program folder moved to a temporary
// folder so "IniFilters.ini" is written there and nowhere else.
class RejillaFiltros : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The trailing slash is part of the folder as set. TearDown empties it again because
        // QTemporaryDir deletes the folder when the fixture goes.
        places::setProgramFolder(carpeta.path() + QLatin1Char('/'));
        datos.addField(QStringLiteral("NOMBRE"), ds::FieldType::String, 40);
        datos.addField(QStringLiteral("IMPORTE"), ds::FieldType::Float);
        datos.addField(QStringLiteral("FECHA"), ds::FieldType::Date);
        datos.open();
        // Amounts 10, 50, 75.5 and 5, and two dates inside December 2026 against two outside it,
        // so each numeric or monthly filter leaves a distinct, known set of names.
        const struct {
            const char *nombre;
            double importe;
            QDate fecha;
        } filas[] = {{"Ana", 10, QDate(2026, 12, 14)},
                     {"O'Brien", 50, QDate(2026, 11, 3)},
                     {"Beatriz", 75.5, QDate(2026, 12, 16)},
                     {"Carlos", 5, QDate(2025, 1, 1)}};
        for (const auto &f : filas) {
            datos.append();
            datos.fieldByName(QStringLiteral("NOMBRE")).setAsString(QString::fromUtf8(f.nombre));
            datos.fieldByName(QStringLiteral("IMPORTE")).setAsFloat(f.importe);
            datos.fieldByName(QStringLiteral("FECHA")).setValue(f.fecha);
            // Each row is posted before the next append starts a new one.
            datos.post();
        }
        fuente.setDataSet(&datos);
    }
    void TearDown() override { places::setProgramFolder(QString()); }

    // A grid with the popup on, as a test window shows it.
    std::unique_ptr<TqvDBGrid> rejilla(const QString &hint)
    {
        // The object name doubles as the grid's section in the ini file, as the later checks on
        // "RejillaUno" and "RejillaDos" sections show.
        auto grid = std::make_unique<TqvDBGrid>();
        grid->setObjectName(hint);
        grid->setGuardarColumnas(false);
        grid->setToolTip(hint);
        grid->setDataSource(&fuente);
        // The first tab-separated part of each entry is the field name, which the column checks
        // read back with section(0).
        grid->setSelected({QStringLiteral("NOMBRE\t20\tNombre\tF"), QStringLiteral("IMPORTE\t10\tImporte\tF"),
                           QStringLiteral("FECHA\t10\tFecha\tF")});
        grid->setMenuTitulos(true);
        // Pinning today makes "Este Mes" and "Este Año" mean December 2026 and 2026 whatever the
        // real date.
        grid->FiltroTitulos()->Hoy = [] { return QDate(2026, 12, 16); };
        return grid;
    }

    // Filters hide grid rows rather than dropping records, so this walks every record by index and
    // keeps the NOMBRE of rows the grid still shows. It relies on grid row and record index being
    // the same.
    static QStringList visibles(TqvDBGrid &grid, ds::DataSet &set)
    {
        QStringList nombres;
        for (int fila = 0; fila < set.recordCount(); ++fila)
            if (!grid.isRowHidden(fila))
                nombres << set.valueAt(fila, set.fieldByName(QStringLiteral("NOMBRE"))).toString();
        return nombres;
    }

    // Lists each top-level caption and, one level down, only the ticked sub-items prefixed "[x]",
    // so a check can see which filter a column has on.
    static QStringList captions(QMenu *menu)
    {
        QStringList salida;
        for (QAction *a : menu->actions()) {
            salida << a->text();
            if (a->menu())
                for (QAction *b : a->menu()->actions())
                    if (b->isChecked())
                        salida << QStringLiteral("[x]") + b->text();
        }
        return salida;
    }

    QTemporaryDir carpeta;
    TqvRxMemoryData datos;
    ds::DataSource fuente;
    ScriptedDialogs dialogs;
};

TEST_F(RejillaFiltros, FiltersHideRowsReplaceEachOtherAndShowInTheMenu)
{
    auto grid = rejilla(QStringLiteral("RejillaUno"));
    TwwFormGridFilterTypes &popup = *grid->FiltroTitulos();
    // The header's menu policy is changed from the default so the title popup, not Qt's own menu,
    // answers a right click.
    EXPECT_FALSE(grid->horizontalHeader()->contextMenuPolicy() == Qt::DefaultContextMenu);
    // Menu(n) belongs to the column at position n, and each offers the filter family of its field
    // type: text for NOMBRE, number for IMPORTE, date for FECHA.
    EXPECT_TRUE(captions(popup.Menu(0)).contains(QStringLiteral("&Filtros de texto")));
    EXPECT_TRUE(captions(popup.Menu(1)).contains(QStringLiteral("Número &Filtros")));
    EXPECT_TRUE(captions(popup.Menu(2)).contains(QStringLiteral("F&iltros de Fecha")));

    QString pedido;
    // Stands in for the prompt: it records the prompt text and fills both values, and returning
    // true accepts them. The assertion shows the caption "En&tre..." reaches it as "entre".
    popup.OnPedirValores = [&](int, const QString &prompt, QString &valor, QString &valor2) {
        pedido = prompt;
        valor = QStringLiteral("20");
        valor2 = QStringLiteral("60");
        return true;
    };
    // Between 20 and 60: Ana 10, Beatriz 75.5 and Carlos 5 are hidden, leaving O'Brien 50.
    popup.ElegirFiltro(1, 5, QStringLiteral("En&tre..."));
    EXPECT_EQ(pedido, QStringLiteral("entre"));
    EXPECT_EQ(visibles(*grid, datos), QStringList{QStringLiteral("O'Brien")});
    // The same callback supplies 20 again, so greater than 20 shows O'Brien and Beatriz, and
    // FieldInfo keeps one entry for the column.
    popup.ElegirFiltro(1, 4, QStringLiteral("M&as Grande Que..."));
    EXPECT_EQ(popup.FieldInfo().size(), 1) << "a second filter on the column replaces the first";
    EXPECT_EQ(visibles(*grid, datos), (QStringList{QStringLiteral("O'Brien"), QStringLiteral("Beatriz")}));
    EXPECT_TRUE(captions(popup.Menu(1)).contains(QStringLiteral("[x]M&as Grande Que...")));

    // Filters on different columns combine: of O'Brien and Beatriz, only Beatriz has a December
    // 2026 date.
    popup.ElegirFiltro(2, 118, QStringLiteral("Este Mes"));
    EXPECT_EQ(visibles(*grid, datos), QStringList{QStringLiteral("Beatriz")});
    EXPECT_TRUE(captions(popup.Menu(2)).contains(QStringLiteral("[x]Este Mes")));

    // Only the date filter is left, so Ana (14 December) and Beatriz (16 December) show. The
    // assertion shows EliminandoFiltroSN still set after the call returns.
    popup.EliminarFiltro(1);
    EXPECT_TRUE(popup.EliminandoFiltroSN);
    EXPECT_EQ(visibles(*grid, datos), (QStringList{QStringLiteral("Ana"), QStringLiteral("Beatriz")}));

    // Cancelled: the filter stays as it was.
    popup.OnPedirValores = [](int, const QString &, QString &, QString &) { return false; };
    popup.ElegirFiltro(0, 13, QStringLiteral("&Comienza con..."));
    EXPECT_EQ(popup.FieldInfo().size(), 1);

    // New rows read again are filtered too.
    datos.append();
    datos.fieldByName(QStringLiteral("NOMBRE")).setAsString(QStringLiteral("Diana"));
    datos.fieldByName(QStringLiteral("FECHA")).setValue(QDate(2026, 12, 1));
    datos.post();
    datos.refresh();
    EXPECT_EQ(visibles(*grid, datos),
              (QStringList{QStringLiteral("Ana"), QStringLiteral("Beatriz"), QStringLiteral("Diana")}));

    // With false, Diana, last alphabetically, comes first among the visible rows.
    popup.Ordenar(0, false);
    EXPECT_EQ(visibles(*grid, datos).first(), QStringLiteral("Diana"));
}

TEST_F(RejillaFiltros, TwoGridsKeepTheirOwnFiltersInTheIniFile)
{
    const QString fichero = carpeta.path() + QStringLiteral("/IniFilters.ini");
    {
        // Written and saved in its own scope before any grid touches the file, to show grids
        // rewrite only their own sections.
        IniFile otro(fichero);
        otro.writeString(QStringLiteral("OtraVentana"), QStringLiteral("Clave"), QStringLiteral("sigue"));
        otro.save();
    }
    auto uno = rejilla(QStringLiteral("RejillaUno"));
    auto dos = rejilla(QStringLiteral("RejillaDos"));
    // Only the first grid needs a prompt; items 302, 124 and 301 take no typed value.
    uno->FiltroTitulos()->OnPedirValores = [](int, const QString &, QString &valor, QString &) {
        valor = QStringLiteral("o'B");
        return true;
    };
    uno->FiltroTitulos()->ElegirFiltro(0, 13, QStringLiteral("&Comienza con..."));
    uno->FiltroTitulos()->ElegirFiltro(2, 302, QStringLiteral("No Es Nulo"));
    dos->FiltroTitulos()->ElegirFiltro(2, 124, QStringLiteral("Este Año"));
    dos->FiltroTitulos()->ElegirFiltro(1, 301, QStringLiteral("Es Nulo"));
    // Removing the IMPORTE filter drops the grid's count to 1 and deletes its "RejillaDos_IMPORTE"
    // section.
    dos->FiltroTitulos()->EliminarFiltro(1);

    // Nothing calls a save, so each filter choice and removal writes the file itself. The layout:
    // a section per grid with FilterCount and CamposFiltros (fields joined by '@'). Each field
    // then gets a "grid_FIELD" section whose keys end in the filter's index, e.g. TagString_0 is
    // the caption without '&'.
    const IniFile ini(fichero);
    EXPECT_EQ(ini.readString(QStringLiteral("OtraVentana"), QStringLiteral("Clave")), QStringLiteral("sigue"));
    EXPECT_EQ(ini.readString(QStringLiteral("RejillaUno"), QStringLiteral("FilterCount")), QStringLiteral("2"));
    EXPECT_EQ(ini.readString(QStringLiteral("RejillaUno"), QStringLiteral("CamposFiltros")),
              QStringLiteral("NOMBRE@FECHA"));
    EXPECT_EQ(ini.readString(QStringLiteral("RejillaUno_NOMBRE"), QStringLiteral("MatchType_0")), QStringLiteral("0"));
    EXPECT_EQ(ini.readString(QStringLiteral("RejillaUno_NOMBRE"), QStringLiteral("TagString_0")),
              QStringLiteral("Comienza con..."));
    EXPECT_EQ(ini.readString(QStringLiteral("RejillaUno_FECHA"), QStringLiteral("NonMatching_1")), QStringLiteral("1"));
    EXPECT_EQ(ini.readString(QStringLiteral("RejillaDos"), QStringLiteral("FilterCount")), QStringLiteral("1"));
    EXPECT_FALSE(ini.sectionExists(QStringLiteral("RejillaDos_IMPORTE"))) << "a removed filter's section goes";
    EXPECT_EQ(ini.readString(QStringLiteral("RejillaDos_FECHA"), QStringLiteral("MinValue_0")),
              QStringLiteral("01/01/2026"));

    // Read back into fresh grids: each gets its own filters, as values.
    auto tres = rejilla(QStringLiteral("RejillaTres"));
    // One grid can load another grid's section by name, and FieldInfo compares as values.
    tres->FiltroTitulos()->AplicarIniFiltros(QStringLiteral("RejillaUno"));
    EXPECT_EQ(tres->FiltroTitulos()->FieldInfo(), uno->FiltroTitulos()->FieldInfo());
    // Starts with "o'B" and a non-null date leaves only O'Brien.
    EXPECT_EQ(visibles(*tres, datos), QStringList{QStringLiteral("O'Brien")});
    auto cuatro = rejilla(QStringLiteral("RejillaCuatro"));
    cuatro->FiltroTitulos()->AplicarIniFiltros(QStringLiteral("RejillaDos"));
    EXPECT_EQ(cuatro->FiltroTitulos()->FieldInfo(), dos->FiltroTitulos()->FieldInfo());
    // A section with no filters leaves the filters already on untouched.
    cuatro->FiltroTitulos()->AplicarIniFiltros(QStringLiteral("NoExiste"));
    EXPECT_EQ(cuatro->FiltroTitulos()->FieldInfo(), dos->FiltroTitulos()->FieldInfo())
        << "a section with no filters changes nothing";
}

// A program installed read-only for every user: the filters go to the
// user's data folder and come back from there; where that folder refuses
// too, one notice in a run gives both folders' reasons, however many filters
// follow.
TEST_F(RejillaFiltros, WithAReadOnlyProgramFolderTheFiltersGoToTheUsersDataFolderOrAreToldOnce)
{
    // Two passes: the user's data folder writable, then read-only as well.
    for (const bool datosEscribibles : {true, false}) {
        SCOPED_TRACE(datosEscribibles);
        // The refusals remembered from the previous pass are forgotten so the once-per-run notice
        // can show again.
        places::forgetIniRefusals();
        dialogs.clear();
        const QString programa = carpeta.filePath(QStringLiteral("programa%1").arg(datosEscribibles));
        QTemporaryDir datosUsuario;
        // Each pass mounts its own program folder read-only, and the whole case is skipped where
        // no such mount is possible.
        const SoloLectura programaSoloLectura(programa);
        if (!programaSoloLectura.montada())
            GTEST_SKIP() << "no read-only file system can be mounted here: " << programaSoloLectura.error();
        // Held in an optional so the data folder is made read-only only on the second pass and
        // released when that iteration ends.
        std::optional<SoloLectura> datosSoloLectura;
        if (!datosEscribibles)
            datosSoloLectura.emplace(datosUsuario.path());
        places::setProgramFolder(programa);
        places::setUserDataFolder(datosUsuario.path());
        const QString enPrograma = QDir(programa).filePath(QStringLiteral("IniFilters.ini"));
        const QString enDatos = QDir(datosUsuario.path()).filePath(QStringLiteral("IniFilters.ini"));

        auto uno = rejilla(QStringLiteral("RejillaUno"));
        // As the popup's items run them: a refusal is a notice.
        ui::guardEvent([&] { uno->FiltroTitulos()->ElegirFiltro(2, 302, QStringLiteral("No Es Nulo")); });
        ui::guardEvent([&] { uno->FiltroTitulos()->ElegirFiltro(1, 301, QStringLiteral("Es Nulo")); });
        EXPECT_FALSE(QFile::exists(enPrograma));
        if (datosEscribibles) {
            // With a writable data folder there is no notice, and a fresh grid reads the same
            // filters back from there.
            EXPECT_TRUE(dialogs.shown().empty()) << dialogs.kinds().join(QLatin1Char(' ')).toStdString();
            auto dos = rejilla(QStringLiteral("RejillaDos"));
            dos->FiltroTitulos()->AplicarIniFiltros(QStringLiteral("RejillaUno"));
            EXPECT_EQ(dos->FiltroTitulos()->FieldInfo(), uno->FiltroTitulos()->FieldInfo());
            EXPECT_TRUE(QFile::exists(enDatos));
            continue;
        }
        EXPECT_FALSE(QFile::exists(enDatos));
        // Two refused filter choices give one notice, and that one notice names both the program
        // and data paths.
        ASSERT_EQ(dialogs.shown().size(), 1u) << dialogs.kinds().join(QLatin1Char(' ')).toStdString();
        for (const QString &ruta : {enPrograma, enDatos})
            EXPECT_TRUE(dialogs.shown()[0].text.contains(
                SoloLectura::AvisoGrabar(ruta)))
                << dialogs.shown()[0].text.toStdString();
    }
}

} // namespace

namespace {

// A test window with the popup switched on, and its pictures for a person
// to look at once (build/capturas, never compared).
TEST_F(RejillaFiltros, ColumnItemsGroupUngroupShowHideAndAddColumns)
{
    auto grid = rejilla(QStringLiteral("RejillaColumnas"));
    TwwFormGridFilterTypes &popup = *grid->FiltroTitulos();
    const QStringList inicial = grid->Selected();
    // Field names of the grid's columns in their present order, taken from Selected.
    const auto campos = [&]() {
        QStringList salida;
        for (const QString &entrada : grid->Selected())
            salida << entrada.section(QLatin1Char('\t'), 0, 0);
        return salida;
    };
    // Finds a column-0 item by exact caption, or nullptr when there is none.
    const auto item = [&](int columna, const QString &caption) -> QAction * {
        for (QAction *a : popup.Menu(columna)->actions())
            if (a->text() == caption)
                return a;
        return nullptr;
    };
    QStringList menu;
    for (QAction *a : popup.Menu(0)->actions())
        menu << a->text();
    const QStringList orden = {QStringLiteral("Limpiar Grupo Por"), QStringLiteral("&Grupo Por"),
                               QStringLiteral("&Columnas"), QStringLiteral("A\u00F1adir Columnas"),
                               QStringLiteral("A\u00F1adir Columnas Antes"), QStringLiteral("Ocultar Columna")};
    // The column items must sit together and in this order somewhere in the menu.
    EXPECT_EQ(menu.mid(menu.indexOf(orden.first()), orden.size()), orden);
    EXPECT_FALSE(item(0, QStringLiteral("Limpiar Grupo Por"))->isEnabled()) << "nothing grouped yet";
    EXPECT_FALSE(item(0, QStringLiteral("A\u00F1adir Columnas"))->isEnabled()) << "every field has its column";

    // Grouping twice, then undoing it, gives back the columns before the first.
    popup.AgruparPor(2);
    EXPECT_EQ(campos(), (QStringList{QStringLiteral("FECHA"), QStringLiteral("NOMBRE"), QStringLiteral("IMPORTE")}));
    popup.AgruparPor(2);
    EXPECT_EQ(campos().first(), QStringLiteral("IMPORTE"));
    item(0, QStringLiteral("Limpiar Grupo Por"))->trigger();
    EXPECT_EQ(grid->Selected(), inicial);

    // A hidden column comes back after or before the clicked one.
    popup.OcultarColumna(1);
    QAction *anadir = item(0, QStringLiteral("A\u00F1adir Columnas Antes"));
    ASSERT_TRUE(anadir && anadir->isEnabled());
    ASSERT_EQ(anadir->menu()->actions().size(), 1);
    anadir->menu()->actions().first()->trigger();
    EXPECT_EQ(campos(), (QStringList{QStringLiteral("IMPORTE"), QStringLiteral("NOMBRE"), QStringLiteral("FECHA")}));
    popup.OcultarColumna(0);
    // With false, IMPORTE goes back after column 0, giving the starting layout again.
    popup.AnadirColumna(0, QStringLiteral("IMPORTE"), false);
    EXPECT_EQ(grid->Selected(), inicial);

    // "Columnas" ticks the fields shown; a tick hides or shows at the end,
    // and the last column shown stays.
    QAction *columnas = item(0, QStringLiteral("&Columnas"));
    ASSERT_TRUE(columnas && columnas->menu());
    ASSERT_EQ(columnas->menu()->actions().size(), 3);
    EXPECT_TRUE(columnas->menu()->actions().first()->isChecked());
    columnas->menu()->actions().first()->trigger();
    EXPECT_EQ(campos(), (QStringList{QStringLiteral("IMPORTE"), QStringLiteral("FECHA")}));
    popup.MostrarColumna(QStringLiteral("NOMBRE"), true);
    EXPECT_EQ(campos(), (QStringList{QStringLiteral("IMPORTE"), QStringLiteral("FECHA"), QStringLiteral("NOMBRE")}));
    for (const char *campo : {"IMPORTE", "FECHA", "NOMBRE"})
        popup.MostrarColumna(QString::fromLatin1(campo), false);
    EXPECT_EQ(campos(), QStringList{QStringLiteral("NOMBRE")});
}

// Shows the grid with this month's filter on, waits so it paints, and saves the window and the
// date menu as pictures under the build folder.
TEST_F(RejillaFiltros, TestWindowWithThePopup)
{
    QWidget ventana;
    ventana.setWindowTitle(QStringLiteral("Rejilla con filtros de título"));
    auto *layout = new QVBoxLayout(&ventana);
    auto grid = rejilla(QStringLiteral("RejillaPrueba"));
    layout->addWidget(grid.get());
    ventana.resize(520, 260);
    grid->FiltroTitulos()->ElegirFiltro(2, 118, QStringLiteral("Este Mes"));
    ventana.show();
    QTest::qWait(20);
    const QString carpeta = QStringLiteral(NUBRA_BINARY_DIR "/capturas/");
    QDir().mkpath(carpeta);
    EXPECT_TRUE(ventana.grab().save(carpeta + QStringLiteral("RejillaFiltroTitulos.png")));
    QMenu *menu = grid->FiltroTitulos()->Menu(2);
    menu->popup(ventana.mapToGlobal(QPoint(300, 20)));
    QTest::qWait(20);
    // Only the first item with a non-empty submenu has its submenu opened beside the menu and
    // pictured.
    for (QAction *a : menu->actions())
        if (a->menu() && !a->menu()->actions().isEmpty()) {
            a->menu()->popup(menu->mapToGlobal(QPoint(menu->width(), 0)));
            QTest::qWait(20);
            EXPECT_TRUE(a->menu()->grab().save(carpeta + QStringLiteral("RejillaFiltroTitulos_fechas.png")));
            a->menu()->hide();
            break;
        }
    EXPECT_TRUE(menu->grab().save(carpeta + QStringLiteral("RejillaFiltroTitulos_menu.png")));
    menu->hide();
    // Ana and Beatriz, the December 2026 rows, remain.
    EXPECT_EQ(visibles(*grid, datos).size(), 2);
}

} // namespace
