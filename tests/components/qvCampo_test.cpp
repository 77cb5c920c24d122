/*
 * Exercises the display descriptors that sit beside dataset fields: the defaults of a single
 * descriptor, the access-level lookup, the descriptor set that a dataset builds when it opens, the
 * changes made through SetqvCampo, and the list that owns the descriptors. DescribedDataSet hooks
 * the build into its before-open step, so only fields that exist at the first open receive
 * descriptors. The global ListaAccesoCampos is shared by every test, and AccessListGuard keeps it
 * set only for the test that needs it. An access list is read at that first open, so it has to be
 * installed before the dataset first opens.
 */
#include "app/Varios.h"
#include "components/qvCampo.h"
#include "components/qvDescriptoresCampos.h"
#include "components/qvListaAccesoCampos.h"
#include "components/qvListaCampos.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/MemoryDataSet.h"

#include <gtest/gtest.h>

#include <memory>

using ds::FieldKind;
using ds::FieldType;

namespace {

// A memory dataset that builds its descriptors as the library datasets do:
// on the first open, before its own before-open step.
class DescribedDataSet : public ds::MemoryDataSet {
public:
    // Public so that tests can reach the descriptor set directly.
    TqvDescriptoresCampos descriptores;

protected:
    // Runs on every open, but the tests below show that only the first call builds descriptors.
    // Calling it before the base step makes the build happen before the base class's own
    // before-open work.
    void doBeforeOpen() override
    {
        descriptores.Construir(*this);
        MemoryDataSet::doBeforeOpen();
    }
};

// Installs a global access list for one test and removes it afterwards.
class AccessListGuard {
public:
    // The list lives inside the guard and the global only points at it. The guard must therefore
    // outlive every open that reads the list, and the destructor clears the pointer so that later
    // tests see no list.
    explicit AccessListGuard(std::initializer_list<TNivelAccesoCampo> entradas)
    {
        for (const TNivelAccesoCampo &entrada : entradas)
            m_lista.Agregar(entrada);
        ListaAccesoCampos = &m_lista;
    }
    ~AccessListGuard() { ListaAccesoCampos = nullptr; }

private:
    TListaAccesoCampos m_lista;
};

// The dataset is named tPrueba, so access keys are the component name plus the field name, as in
// TPRUEBAIMPORTE. Both fields are added before any open so that they get descriptors.
struct qvDescriptores : ::testing::Test {
    DescribedDataSet set;
    ds::Field *importe = nullptr;
    ds::Field *nombre = nullptr;

    void SetUp() override
    {
        set.setObjectName("tPrueba");
        importe = &set.addField("Importe", FieldType::Float);
        nombre = &set.addField("Nombre", FieldType::String, 20);
    }
    // Throws instead of returning null, so a missing descriptor fails the test rather than
    // dereferencing a null pointer.
    TqvCampo &campo(ds::Field *field)
    {
        TqvCampo *found = set.descriptores.GetqvCampo(field);
        if (!found)
            throw std::runtime_error("no descriptor");
        return *found;
    }
    // Fixes every other argument: hidden text "oculto", change 1.0, affixes "<" and ">", and
    // GetText true.
    void setImporte(int tipo, int acceso, int decimales, bool separador)
    {
        set.descriptores.SetqvCampo(importe, tipo, acceso, "oculto", 1.0, decimales, separador, "<", ">", true);
    }
};

} // namespace

// Also checks the two globals, which relies on no earlier test leaving an access list installed.
TEST(qvCampo, StartsWithTheDocumentedValues)
{
    const TqvCampo campo;
    EXPECT_EQ(campo.Tipo, qvTipoNulo);
    EXPECT_EQ(campo.AccesoVisualizacion, 4);
    EXPECT_EQ(campo.TextoNoAccesoVisualizacion, "*");
    EXPECT_EQ(campo.CambioMoneda, 0.0);
    EXPECT_EQ(campo.Decimales, 2);
    EXPECT_TRUE(campo.SeparadorMiles);
    EXPECT_TRUE(campo.TextoFijoAnterior.isEmpty());
    EXPECT_TRUE(campo.TextoFijoPosterior.isEmpty());
    EXPECT_TRUE(campo.MascaraVisualizacion.isEmpty());
    EXPECT_FALSE(campo.GetText);
    EXPECT_EQ(campo.Field(), nullptr);
    EXPECT_EQ(NivelAccesoUsuario, 0);
    EXPECT_EQ(ListaAccesoCampos, nullptr);
}

// Matching ignores case and the first entry wins. "tPruebaNombre" with 1 comes before
// "TPRUEBANOMBRE" with 3, so the level is 1. A partial key such as "TPRUEBA", or an empty list,
// gives the minimum level.
TEST(qvCampo, AccessListGivesTheFirstMatchIgnoringCase)
{
    TListaAccesoCampos lista;
    EXPECT_EQ(lista.NivelAcceso("TPRUEBANOMBRE"), qvMinimoNivelAcceso);
    lista.Agregar({"tPruebaNombre", 1});
    lista.Agregar({"TPRUEBANOMBRE", 3});
    lista.Agregar({"TPRUEBAIMPORTE", 2});
    EXPECT_EQ(lista.NivelAcceso("TPRUEBANOMBRE"), 1);
    EXPECT_EQ(lista.NivelAcceso("tpruebaimporte"), 2);
    EXPECT_EQ(lista.NivelAcceso("TPRUEBA"), qvMinimoNivelAcceso);

    TqvCampo campo;
    campo.SetNivelAcceso(lista, "TPRUEBAIMPORTE");
    EXPECT_EQ(campo.AccesoVisualizacion, 2);

    lista.DestruirLista();
    EXPECT_EQ(lista.Count(), 0);
    EXPECT_EQ(lista.NivelAcceso("TPRUEBANOMBRE"), qvMinimoNivelAcceso);
}

// Descriptors follow field order, and each one is also attached to its field through
// displayDescriptor. A null field, or a field from another dataset, finds nothing.
TEST_F(qvDescriptores, FirstOpenGivesEveryFieldADescriptorInOrder)
{
    EXPECT_EQ(set.descriptores.GetqvCampo(importe), nullptr); // not built before the open
    EXPECT_TRUE(set.descriptores.PrimeraVez());
    set.open();
    EXPECT_FALSE(set.descriptores.PrimeraVez());
    const TqvListaCampos *lista = set.descriptores.ListaCampos();
    ASSERT_NE(lista, nullptr);
    ASSERT_EQ(lista->Count(), 2);
    EXPECT_EQ(lista->Items(0)->Field(), importe);
    EXPECT_EQ(lista->Items(1)->Field(), nombre);
    EXPECT_EQ(&campo(nombre), lista->Items(1));
    EXPECT_EQ(nombre->displayDescriptor(), lista->Items(1));
    EXPECT_EQ(set.descriptores.GetqvCampo(nullptr), nullptr);

    DescribedDataSet other;
    other.addField("Importe", FieldType::Float);
    other.open();
    EXPECT_EQ(set.descriptores.GetqvCampo(&other.fieldByName("Importe")), nullptr);
}

// Edits to a descriptor survive a close and reopen because nothing is rebuilt, and a field added
// after the first open gets no descriptor.
TEST_F(qvDescriptores, LaterOpensDoNotRebuild)
{
    set.open();
    TqvCampo *first = &campo(importe);
    first->Tipo = qvTipoImporte;
    set.close();
    ds::Field &tarde = set.addField("Tarde", FieldType::Integer);
    set.open();
    EXPECT_EQ(&campo(importe), first);
    EXPECT_EQ(first->Tipo, qvTipoImporte);
    EXPECT_EQ(set.descriptores.GetqvCampo(&tarde), nullptr);
}

// Only the combined component-and-field key applies. Importe gets 1 rather than the 0 of the bare
// "IMPORTE" entry, and Nombre, which has no entry, gets the minimum level.
TEST_F(qvDescriptores, LevelsComeFromTheAccessListByComponentAndFieldName)
{
    AccessListGuard guard({{"TPRUEBAIMPORTE", 1}, {"IMPORTE", 0}});
    set.open();
    EXPECT_EQ(set.descriptores.ListaAccesos(), ListaAccesoCampos);
    EXPECT_EQ(campo(importe).AccesoVisualizacion, 1);
    EXPECT_EQ(campo(nombre).AccesoVisualizacion, qvMinimoNivelAcceso);
}

// The list is read only at the first open, so a list installed afterwards is ignored and
// ListaAccesos stays null.
TEST_F(qvDescriptores, DataSetOpenedBeforeTheAccessListKeepsTheLowestLevel)
{
    set.open();
    set.close();
    AccessListGuard guard({{"TPRUEBAIMPORTE", 1}});
    set.open();
    EXPECT_EQ(campo(importe).AccesoVisualizacion, qvMinimoNivelAcceso);
    EXPECT_EQ(set.descriptores.ListaAccesos(), nullptr);
}

// qvNoCambiarNivelAcceso keeps the level from the list (1), while an explicit 3 replaces it.
TEST_F(qvDescriptores, SetqvCampoWithNoChangeKeepsTheListsLevel)
{
    AccessListGuard guard({{"TPRUEBAIMPORTE", 1}});
    set.open();
    setImporte(qvTipoImporte, qvNoCambiarNivelAcceso, 2, true);
    EXPECT_EQ(campo(importe).AccesoVisualizacion, 1);
    setImporte(qvTipoImporte, 3, 2, true);
    EXPECT_EQ(campo(importe).AccesoVisualizacion, 3);
}

TEST_F(qvDescriptores, SetqvCampoCopiesItsArguments)
{
    set.open();
    set.descriptores.SetqvCampo(importe, qvTipoImporte, 2, "oculto", 166.386, 3, false, "antes ", " despues", true);
    const TqvCampo &c = campo(importe);
    EXPECT_EQ(c.Tipo, qvTipoImporte);
    EXPECT_EQ(c.AccesoVisualizacion, 2);
    EXPECT_EQ(c.TextoNoAccesoVisualizacion, "oculto");
    EXPECT_DOUBLE_EQ(c.CambioMoneda, 166.386);
    EXPECT_EQ(c.Decimales, 3);
    EXPECT_FALSE(c.SeparadorMiles);
    EXPECT_EQ(c.TextoFijoAnterior, "antes ");
    EXPECT_EQ(c.TextoFijoPosterior, " despues");
    EXPECT_TRUE(c.GetText);
}

namespace {

// One row of the mask table: kind, decimals, separator flag and the expected mask.
struct MaskCase {
    int tipo;
    int decimales;
    bool separador;
    const char *mascara;
};

class SetqvCampoMask : public qvDescriptores, public ::testing::WithParamInterface<MaskCase> {};

} // namespace

// Numeric kinds rebuild the mask as "#,##0" with a separator or "#0" without, followed by a point
// and one 0 per decimal. Zero or -1 decimals give no decimal part. Other kinds keep the mask that
// was there before, seen here as "previa".
TEST_P(SetqvCampoMask, RebuildsTheMaskOnlyForNumericKinds)
{
    const MaskCase &c = GetParam();
    set.open();
    campo(importe).MascaraVisualizacion = "previa";
    setImporte(c.tipo, qvNoCambiarNivelAcceso, c.decimales, c.separador);
    EXPECT_EQ(campo(importe).MascaraVisualizacion, c.mascara);
}

INSTANTIATE_TEST_SUITE_P(Cases, SetqvCampoMask,
                         ::testing::Values(MaskCase{qvTipoImporte, 2, true, "#,##0.00"},
                                           MaskCase{qvTipoImporte, 0, false, "#0"},
                                           MaskCase{qvTipoCantidad, 0, true, "#,##0"},
                                           MaskCase{qvTipoPorcentaje, 3, false, "#0.000"},
                                           MaskCase{qvTipoImporte, -1, true, "#,##0"},
                                           MaskCase{qvTipoNulo, 2, true, "previa"},
                                           MaskCase{qvTipoCadena, 2, true, "previa"},
                                           MaskCase{qvTipoFecha, 2, true, "previa"},
                                           MaskCase{qvTipoHora, 2, true, "previa"}));

// SetqvCampo must quietly do nothing before the first open, for a field added later, and for a
// null field.
TEST_F(qvDescriptores, SetqvCampoWithoutDescriptorDoesNothing)
{
    EXPECT_NO_THROW(setImporte(qvTipoImporte, 1, 2, true)); // not opened yet
    set.open();
    set.close();
    ds::Field &tarde = set.addField("Tarde", FieldType::Float);
    set.open();
    EXPECT_NO_THROW(set.descriptores.SetqvCampo(&tarde, qvTipoImporte, 1, "*", 1, 2, true, "", "", true));
    EXPECT_EQ(set.descriptores.GetqvCampo(&tarde), nullptr);
    EXPECT_NO_THROW(set.descriptores.SetqvCampo(nullptr, qvTipoImporte, 1, "*", 1, 2, true, "", "", true));
}

// A closed lookup dataset is opened once, during the first open; the counter shows a single open.
// On later opens it is left closed.
TEST(qvDescriptoresCampos, ClosedLookupDataSetsAreOpenedOnTheFirstOpen)
{
    ds::MemoryDataSet paises;
    paises.addField("CODIGO", FieldType::String, 2);
    paises.addField("NOMBRE", FieldType::String, 30);
    int aperturas = 0;
    paises.onAfterOpen = [&](ds::DataSet &) { ++aperturas; };

    DescribedDataSet set;
    set.addField("PAIS", FieldType::String, 2);
    ds::Field &nombre = set.addField("NOMBREPAIS", FieldType::String, 30, FieldKind::Lookup);
    nombre.setLookupDataSet(&paises);
    nombre.setKeyFields("PAIS");
    nombre.setLookupKeyFields("CODIGO");
    nombre.setLookupResultField("NOMBRE");
    set.open();
    EXPECT_TRUE(paises.active());
    EXPECT_EQ(aperturas, 1);

    set.close();
    paises.close();
    set.open(); // not the first open: the lookup dataset stays as it is
    EXPECT_FALSE(paises.active());
}

// The ID field is created by openCursor during the open, after Construir has already run in
// doBeforeOpen. It therefore gets no descriptor, and the list exists but is empty.
TEST(qvDescriptoresCampos, AutomaticFieldsGetNoDescriptors)
{
    // Automatic fields are made while opening, after the descriptors.
    class AutomaticDataSet : public ds::MemoryDataSet {
    public:
        TqvDescriptoresCampos descriptores;

    protected:
        void openCursor(QList<ds::FieldDef> &defs, std::vector<ds::RecordValues> &rows) override
        {
            defs = {{"ID", FieldType::Integer}};
            rows = {{1}};
        }
        void doBeforeOpen() override { descriptores.Construir(*this); }
    } set;
    set.open();
    ASSERT_EQ(set.fieldCount(), 1);
    EXPECT_EQ(set.descriptores.GetqvCampo(&set.field(0)), nullptr);
    EXPECT_EQ(set.descriptores.ListaCampos()->Count(), 0);
}

// The list owns its descriptors. Adding one hooks it to its field, and destroying the list clears
// displayDescriptor on both fields so that no field keeps a pointer to a freed descriptor. Items
// past the end return null.
TEST(qvListaCampos, OwnsItsDescriptorsAndUnhooksTheirFields)
{
    ds::MemoryDataSet set;
    ds::Field &a = set.addField("A", FieldType::Integer);
    ds::Field &b = set.addField("B", FieldType::Integer);
    {
        TqvListaCampos lista;
        lista.Add(std::make_unique<TqvCampo>(&a));
        lista.Add(std::make_unique<TqvCampo>(&b));
        EXPECT_EQ(lista.Buscar(&b), lista.Items(1));
        EXPECT_EQ(lista.Items(2), nullptr);
        EXPECT_EQ(a.displayDescriptor(), lista.Items(0));
    }
    EXPECT_EQ(a.displayDescriptor(), nullptr);
    EXPECT_EQ(b.displayDescriptor(), nullptr);
}
