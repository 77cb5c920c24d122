// The shared display handler over a memory table's described fields.
#include "app/Varios.h"
#include "components/qvCampo.h"
#include "components/qvRxMemoryData.h"
#include "platform/dataset/Field.h"
#include "support/ScriptedDialogs.h"

#include <QDateTime>

#include <gtest/gtest.h>

using ds::FieldType;

namespace {

class qvGetTextTest : public ::testing::Test {
protected:
    // Every field gets qvGetText as its display handler before the table opens; then one row is
    // stored with values the tests format.
    void SetUp() override
    {
        importe = &tabla.addField("IMPORTE", FieldType::Float);
        cantidad = &tabla.addField("CANTIDAD", FieldType::Float);
        fecha = &tabla.addField("FECHA", FieldType::DateTime);
        nombre = &tabla.addField("NOMBRE", FieldType::String, 20);
        marca = &tabla.addField("MARCASN", FieldType::SmallInt);
        for (ds::Field *campo : tabla.fields())
            campo->onGetText = qvGetText;
        tabla.open();
        tabla.append();
        importe->setAsFloat(1234.567);
        cantidad->setAsFloat(-0.5);
        fecha->setAsDateTime(QDateTime(QDate(2021, 3, 4), QTime(17, 45, 12)));
        nombre->setAsString("Cliente");
        marca->setAsInteger(1);
        tabla.post();
    }

    // Describes one field through SetqvCampo with no change of access level and *** as the hidden
    // text. The defaults give two decimals, a thousands separator, no conversion, no text before
    // or after, and the handler turned on.
    void describir(ds::Field *campo, int tipo, int decimales = 2, bool separador = true, double cambio = 0,
                   const QString &antes = {}, const QString &despues = {}, bool getText = true)
    {
        tabla.SetqvCampo(campo, tipo, qvNoCambiarNivelAcceso, QStringLiteral("***"), cambio, decimales, separador,
                         antes, despues, getText);
    }

    TqvRxMemoryData tabla;
    ds::Field *importe = nullptr;
    ds::Field *cantidad = nullptr;
    ds::Field *fecha = nullptr;
    ds::Field *nombre = nullptr;
    ds::Field *marca = nullptr;
};

TEST_F(qvGetTextTest, FormatsByTheKindOfTheDescriptor)
{
    // Worked: 1234.567 with two decimals shows 1.234,57. With conversion 166.386 and no decimals
    // it shows 1234.567 / 166.386, about 7.42, as 7.
    describir(importe, qvTipoImporte, 2, true, 0, "", " EUR");
    EXPECT_EQ(importe->displayText(), "1.234,57 EUR");
    describir(importe, qvTipoImporte, 0, false, 166.386);
    EXPECT_EQ(importe->displayText(), "7");
    describir(cantidad, qvTipoCantidad, 3);
    EXPECT_EQ(cantidad->displayText(), "-0,500");
    describir(cantidad, qvTipoPorcentaje, 1, true, 0, "", " %");
    EXPECT_EQ(cantidad->displayText(), "-0,5 %");
    describir(fecha, qvTipoFecha);
    EXPECT_EQ(fecha->displayText(), "04/03/2021");
    EXPECT_EQ(fecha->displayFormat(), "dd/mm/yyyy");
    // The hour and date-time kinds leave the text as the field's own and only set the display
    // format.
    describir(fecha, qvTipoHora);
    EXPECT_EQ(fecha->displayText(), fecha->asString());
    EXPECT_EQ(fecha->displayFormat(), "hh:nn");
    describir(fecha, qvTipoFechaHora);
    EXPECT_EQ(fecha->displayText(), fecha->asString());
    EXPECT_EQ(fecha->displayFormat(), "dd/mm/yy hh:nn");
    describir(nombre, qvTipoCadena, 2, true, 0, "[", "]");
    EXPECT_EQ(nombre->displayText(), "[Cliente]");
    describir(marca, qvTipoLogico, 2, true, 0, "S", "N");
    EXPECT_EQ(marca->displayText(), "SN");
}

TEST_F(qvGetTextTest, OwnTextHiddenTextAndNoDescriptor)
{
    // With the handler flag off, the text before and after is ignored and the field's own text
    // shows.
    describir(importe, qvTipoImporte, 2, true, 0, "<", ">", false);
    EXPECT_EQ(importe->displayText(), importe->asString());

    TqvCampo *campo = tabla.GetqvCampo(importe);
    campo->GetText = true;
    // With the user at level 2, a field whose display access is 1 shows the hidden text, and one
    // at 2 shows the value; the global level is set back to 0 afterwards.
    NivelAccesoUsuario = 2;
    campo->AccesoVisualizacion = 1;
    EXPECT_EQ(importe->displayText(), "***");
    campo->AccesoVisualizacion = 2;
    EXPECT_EQ(importe->displayText(), "<1.234,57>");
    NivelAccesoUsuario = 0;

    // A field of a plain dataset has no descriptor, so the handler gives empty text.
    ds::MemoryDataSet plano;
    ds::Field &suelto = plano.addField("IMPORTE", FieldType::Float);
    suelto.onGetText = qvGetText;
    plano.open();
    plano.append();
    suelto.setAsFloat(3);
    EXPECT_EQ(suelto.displayText(), "");
}

TEST_F(qvGetTextTest, NullDateShowsNothing)
{
    describir(fecha, qvTipoFecha);
    tabla.edit();
    fecha->clear();
    EXPECT_EQ(fecha->displayText(), "");
    tabla.cancel();
}

TEST_F(qvGetTextTest, AnAmountBeingEditedIsKeptRounded)
{
    describir(importe, qvTipoImporte, 2);
    // Browsing shows it rounded and leaves the stored value.
    EXPECT_EQ(importe->displayText(), "1.234,57");
    EXPECT_EQ(importe->asFloat(), 1234.567);

    // Once the row is in edit, displaying an amount also writes the rounded value back to the
    // field.
    tabla.edit();
    importe->setAsFloat(0.125);
    EXPECT_EQ(importe->displayText(), "0,13");
    EXPECT_EQ(importe->asFloat(), 0.12);
    tabla.post();

    // A read-only field is shown, not changed.
    tabla.edit();
    importe->setAsFloat(2.675);
    importe->setReadOnly(true);
    EXPECT_EQ(importe->displayText(), "2,67");
    EXPECT_EQ(importe->asFloat(), 2.675);
    tabla.cancel();
}

} // namespace
