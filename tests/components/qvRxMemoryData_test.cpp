/*
 * Runs the same typed tests over both in-memory table classes, TqvRxMemoryData and TqvMemoryTable,
 * each built with the five fields that Campos adds before the table is opened. The shared tests
 * check three things: a new record's Float and SmallInt fields end at 0 after the onNewRecord
 * handler has run, onBeforeDelete runs in Browse state only when there is a current record, and
 * field descriptors appear on the first open and survive a reopen. The remaining tests pin where
 * the two classes differ: display masks, what happens to an onBeforeOpen exception, the state left
 * by the last post, and sorting on several fields.
 */
#include "support/ScriptedDialogs.h"
#include "components/qvCampo.h"
#include "components/qvMemoryTable.h"
#include "components/qvRxMemoryData.h"
#include "platform/dataset/Field.h"

#include <gtest/gtest.h>

#include <stdexcept>

using ds::FieldType;

namespace {

// Fields of every numeric kind, so a test sees which ones start at 0.
template <typename MemoryTable>
struct Campos {
    // References into the table's own fields, so a Campos must not outlive the table that built
    // it.
    ds::Field &nombre;
    ds::Field &importe;
    ds::Field &marca;
    ds::Field &cantidad;
    ds::Field &fecha;

    // Members are initialised in declaration order, so the fields are added in the order NOMBRE,
    // IMPORTE, MARCASN, CANTIDAD, FECHA.
    explicit Campos(MemoryTable &tabla)
        : nombre(tabla.addField("NOMBRE", FieldType::String, 20))
        , importe(tabla.addField("IMPORTE", FieldType::Float))
        , marca(tabla.addField("MARCASN", FieldType::SmallInt))
        , cantidad(tabla.addField("CANTIDAD", FieldType::Integer))
        , fecha(tabla.addField("FECHA", FieldType::DateTime))
    {
    }
};

template <typename MemoryTable>
class MemoryTables : public ::testing::Test {
protected:
    MemoryTable tabla;
    // Declared after tabla so the table already exists when Campos adds its fields; swapping the
    // two lines would bind to an unconstructed table.
    Campos<MemoryTable> campos{tabla};
};

using Tipos = ::testing::Types<TqvRxMemoryData, TqvMemoryTable>;
TYPED_TEST_SUITE(MemoryTables, Tipos);

TYPED_TEST(MemoryTables, NewRecordZeroesFloatsAndSmallIntegersAfterTheHandler)
{
    this->tabla.onNewRecord = [this](ds::DataSet &) {
        this->campos.importe.setAsFloat(5);
        this->campos.marca.setAsInteger(1);
        this->campos.cantidad.setAsInteger(7);
        this->campos.nombre.setAsString("uno");
    };
    // The handler runs inside append(); the asserts below show the Float and SmallInt values it
    // wrote (5 and 1) are then overwritten with 0.
    this->tabla.open();
    this->tabla.append();
    EXPECT_EQ(this->campos.importe.value(), QVariant(0.0));
    EXPECT_EQ(this->campos.marca.value(), QVariant(0));
    // Other kinds keep what the handler wrote.
    EXPECT_EQ(this->campos.cantidad.asInteger(), 7);
    EXPECT_EQ(this->campos.nombre.asString(), "uno");
    // The handler never touched FECHA, so the DateTime field starts null rather than zeroed.
    EXPECT_TRUE(this->campos.fecha.isNull());
    this->tabla.post();
    EXPECT_EQ(this->tabla.recordCount(), 1);
}

TYPED_TEST(MemoryTables, BeforeDeleteRunsOnlyWithACurrentRecordAndAfterCancellingTheEdit)
{
    int llamadas = 0;
    QString nombreVisto;
    this->tabla.onBeforeDelete = [&](ds::DataSet &set) {
        ++llamadas;
        EXPECT_EQ(set.state(), ds::DataSetState::Browse);
        nombreVisto = this->campos.nombre.asString();
    };
    this->tabla.open();
    // With no current record, remove() throws before the handler is called, so the counter stays
    // at 0.
    EXPECT_THROW(this->tabla.remove(), std::exception);
    EXPECT_EQ(llamadas, 0);

    this->tabla.append();
    this->campos.nombre.setAsString("guardado");
    this->tabla.post();
    this->tabla.edit();
    this->campos.nombre.setAsString("tecleado");
    // Removing while in Edit cancels the edit first: the handler sees Browse and the posted
    // "guardado", not the typed "tecleado".
    this->tabla.remove();
    EXPECT_EQ(llamadas, 1);
    EXPECT_EQ(nombreVisto, "guardado");
    EXPECT_TRUE(this->tabla.isEmpty());
}

TYPED_TEST(MemoryTables, DescriptorsAreBuiltOnTheFirstOpenForEveryField)
{
    // Before the first open no descriptor exists, even for a field already added.
    EXPECT_EQ(this->tabla.GetqvCampo(&this->campos.importe), nullptr);
    this->tabla.open();
    for (ds::Field *campo : this->tabla.fields())
        ASSERT_NE(this->tabla.GetqvCampo(campo), nullptr) << campo->fieldName().toStdString();
    TqvCampo *importe = this->tabla.GetqvCampo(&this->campos.importe);
    this->tabla.close();
    this->tabla.open();
    // A reopen returns the same pointer, so descriptors are built once and kept across close and
    // open.
    EXPECT_EQ(this->tabla.GetqvCampo(&this->campos.importe), importe);
    EXPECT_EQ(this->tabla.GetqvCampo(nullptr), nullptr);
    // Names match regardless of case, but only whole names: "IMPORTES" is refused.
    EXPECT_TRUE(this->tabla.EsCampoValido("importe"));
    EXPECT_FALSE(this->tabla.EsCampoValido("IMPORTES"));
}

TEST(TqvRxMemoryData, DateDescriptorGetsTheDateMaskAndAmountsTheirs)
{
    TqvRxMemoryData tabla;
    Campos<TqvRxMemoryData> campos(tabla);
    tabla.open();
    tabla.SetqvCampo(&campos.fecha, qvTipoFecha, -1, "*", 0, 2, true, "", "", true);
    tabla.SetqvCampo(&campos.importe, qvTipoImporte, -1, "*", 0, 2, true, "", "", true);
    // Only TqvRxMemoryData fills the mask from the descriptor's type; TqvMemoryTable, below,
    // leaves a date's mask empty.
    EXPECT_EQ(tabla.GetqvCampo(&campos.fecha)->MascaraVisualizacion, "dd/mm/yyyy");
    EXPECT_EQ(tabla.GetqvCampo(&campos.importe)->MascaraVisualizacion, "#,##0.00");
}

TEST(TqvMemoryTable, DateDescriptorKeepsItsMask)
{
    TqvMemoryTable tabla;
    Campos<TqvMemoryTable> campos(tabla);
    tabla.open();
    tabla.SetqvCampo(&campos.fecha, qvTipoFecha, -1, "*", 0, 2, true, "", "", true);
    EXPECT_TRUE(tabla.GetqvCampo(&campos.fecha)->MascaraVisualizacion.isEmpty());
}

TEST(TqvRxMemoryData, BeforeOpenErrorIsShownAndTheOpenGoesOn)
{
    ScriptedDialogs dialogos;
    TqvRxMemoryData tabla;
    tabla.addField("NOMBRE", FieldType::String, 10);
    tabla.onBeforeOpen = [](ds::DataSet &) { throw std::runtime_error("sin datos"); };
    // TqvRxMemoryData catches the handler's exception, shows it in one dialog prefixed with "Error
    // en DoBeforeOpen: ", and still opens.
    tabla.open();
    EXPECT_TRUE(tabla.active());
    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_EQ(dialogos.shown()[0].text, "Error en DoBeforeOpen: sin datos");
}

TEST(TqvMemoryTable, BeforeOpenErrorReachesTheCaller)
{
    ScriptedDialogs dialogos;
    TqvMemoryTable tabla;
    tabla.addField("NOMBRE", FieldType::String, 10);
    tabla.onBeforeOpen = [](ds::DataSet &) { throw std::runtime_error("sin datos"); };
    // TqvMemoryTable lets the exception reach the caller, shows no dialog and stays closed.
    EXPECT_THROW(tabla.open(), std::runtime_error);
    EXPECT_FALSE(tabla.active());
    EXPECT_TRUE(dialogos.shown().empty());
}

TEST(TqvRxMemoryData, EstadoAnteriorTellsWhatTheLastPostDid)
{
    TqvRxMemoryData tabla;
    Campos<TqvRxMemoryData> campos(tabla);
    tabla.open();
    EXPECT_EQ(tabla.EstadoAnterior(), TqvRxMemoryData::EstadoNinguno);
    tabla.append();
    tabla.post();
    EXPECT_EQ(tabla.EstadoAnterior(), TqvRxMemoryData::EstadoInsertar);
    tabla.edit();
    tabla.post();
    EXPECT_EQ(tabla.EstadoAnterior(), TqvRxMemoryData::EstadoEditar);
}

TEST(TqvRxMemoryData, SortOnFieldsOrdersByTheGivenFields)
{
    TqvRxMemoryData tabla;
    Campos<TqvRxMemoryData> campos(tabla);
    tabla.open();
    const struct {
        const char *nombre;
        int cantidad;
    } filas[] = {{"beta", 2}, {"Alfa", 9}, {nullptr, 5}, {"alfa", 1}, {"Gamma", 2}};
    for (const auto &fila : filas) {
        tabla.append();
        if (fila.nombre)
            campos.nombre.setAsString(fila.nombre);
        campos.cantidad.setAsInteger(fila.cantidad);
        tabla.post();
    }
    // The null name reads as an empty string, so that row prints as just "5".
    const auto orden = [&]() {
        QStringList visto;
        for (tabla.first(); !tabla.eof(); tabla.next())
            visto << campos.nombre.asString() + QString::number(campos.cantidad.asInteger());
        return visto.join(' ');
    };

    tabla.SortOnFields("NOMBRE;CANTIDAD");
    // Ascending, letter case ignored, nulls first: "alfa" and "Alfa" tie and CANTIDAD breaks the
    // tie (1 before 9).
    EXPECT_EQ(orden(), "5 alfa1 Alfa9 beta2 Gamma2");
    tabla.SortOnFields("cantidad;nombre", true, true);
    // Field names are matched regardless of case. Descending by CANTIDAD gives 9, 5, 2, 2, 1, and
    // the tie at 2 is broken by name, also descending: Gamma before beta.
    EXPECT_EQ(orden(), "Alfa9 5 Gamma2 beta2 alfa1");
    tabla.SortOnFields("NOMBRE", false);
    // With false the case counts: the capitalised names sort before "alfa" and "beta", while the
    // null still comes first.
    EXPECT_EQ(orden(), "5 Alfa9 Gamma2 alfa1 beta2");
}

} // namespace
