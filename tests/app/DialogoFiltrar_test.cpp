// The filter dialog over a grid of a memory table: choosing a field makes
// it the grid's active column, and the numeric bounds take the decimal
// separator however it is typed, and its dates drop Spanish calendars.
#include "app/DialogoFiltrar.h"
#include "app/GuardaEventos.h"
#include "components/qvDBGrid.h"
#include "components/qvRxMemoryData.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/Field.h"
#include "support/Calendario.h"
#include "platform/ui/EventGuard.h"
#include "support/ScriptedDialogs.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Fixture with one memory-table row of four fields: a string, a float, an integer and a date. The
// grid shows only the first three. The dialog is given all four, so the tests choose fields by
// their order in AnadirCampo: 0 Nombre, 1 Importe, 2 Unidades, 3 Alta.
class DialogoFiltrarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tabla.addField(QStringLiteral("NOMBRE"), ds::FieldType::String, 20);
        tabla.addField(QStringLiteral("IMPORTE"), ds::FieldType::Float);
        tabla.addField(QStringLiteral("UNIDADES"), ds::FieldType::Integer);
        tabla.addField(QStringLiteral("ALTA"), ds::FieldType::Date);
        tabla.open();
        // The row's values are where the bounds start: 1234.5 is read back as "1234,5" in the
        // bounds test, and the date's December 2026 is the month the calendars open on.
        tabla.append();
        tabla.fieldByName(QStringLiteral("NOMBRE")).setAsString(QStringLiteral("Uno"));
        tabla.fieldByName(QStringLiteral("IMPORTE")).setAsFloat(1234.5);
        tabla.fieldByName(QStringLiteral("UNIDADES")).setAsInteger(7);
        tabla.fieldByName(QStringLiteral("ALTA")).setValue(QDate(2026, 12, 15));
        tabla.post();
        fuente.setDataSet(&tabla);
        grid.setGuardarColumnas(false);
        grid.setDataSource(&fuente);
        // The grid's columns are NOMBRE, IMPORTE and UNIDADES in the same order as the dialog's
        // first three fields, so a field's index is also its grid column; ALTA has no column.
        grid.setSelected({QStringLiteral("NOMBRE\t20\tNombre\tF"), QStringLiteral("IMPORTE\t12\tImporte\tF"),
                          QStringLiteral("UNIDADES\t6\tUnidades\tF")});
        grid.setSelectedIndex(0);
        // The third argument is the name written into the condition, as "T.IMPORTE" appears in the
        // clause checked below.
        dialogo.AnadirCampo(QStringLiteral("Nombre"), QStringLiteral("NOMBRE"), QStringLiteral("T.NOMBRE"));
        dialogo.AnadirCampo(QStringLiteral("Importe"), QStringLiteral("IMPORTE"), QStringLiteral("T.IMPORTE"));
        dialogo.AnadirCampo(QStringLiteral("Unidades"), QStringLiteral("UNIDADES"), QStringLiteral("T.UNIDADES"));
        dialogo.AnadirCampo(QStringLiteral("Alta"), QStringLiteral("ALTA"), QStringLiteral("T.ALTA"));
        dialogo.Preparar(&grid, {}, {});
        // Shown, so that keystrokes reach the edits and the visibility checks on the date boxes
        // can hold.
        dialogo.show();
    }

    // Types into an edit as the user does, over what it holds.
    static QString teclear(QLineEdit *edit, const QString &texto)
    {
        // Cleared first, so the keys replace the prefilled bound; the text returned is what the
        // edit kept after its own filtering, which is what the cases compare.
        edit->clear();
        QTest::keyClicks(edit, texto);
        return edit->text();
    }

    // Collects the notices the dialog raises instead of showing them; tests read shown() to check
    // that none appeared or which ones did.
    ScriptedDialogs dialogs;
    TqvRxMemoryData tabla;
    ds::DataSource fuente;
    TqvDBGrid grid;
    TFormDialogoFiltrar dialogo;
};

TEST_F(DialogoFiltrarTest, ChoosingAFieldMakesItTheGridsActiveColumn)
{
    // Going 2, 1, 0 makes every click move the active column away from the previous one; starting
    // at 0 would pass with no change, since the fixture already selects column 0.
    for (int campo : {2, 1, 0}) {
        dialogo.ListBoxOrigenCampos->setCurrentRow(campo);
        // setCurrentRow alone does not emit itemClicked, so the click's signal is emitted by hand.
        emit dialogo.ListBoxOrigenCampos->itemClicked(dialogo.ListBoxOrigenCampos->item(campo));
        EXPECT_EQ(grid.SelectedIndex(), campo);
        EXPECT_EQ(dialogo.EditCampoSeleccionado->text(), dialogo.ListBoxOrigenCampos->item(campo)->text());
    }
    // A field the grid does not show leaves its active column where it is.
    grid.setSelected({QStringLiteral("NOMBRE\t20\tNombre\tF"), QStringLiteral("UNIDADES\t6\tUnidades\tF")});
    grid.setSelectedIndex(1);
    EXPECT_TRUE(dialogo.ElegirCampo(1));
    EXPECT_EQ(grid.SelectedIndex(), 1);
}

TEST_F(DialogoFiltrarTest, NumericBoundsTakeOneDecimalSeparatorHoweverItIsTyped)
{
    // Field 1 is the float IMPORTE, which brings up the Desde and Hasta bounds filled with the
    // row's amount written with a comma.
    ASSERT_TRUE(dialogo.ElegirCampo(1));
    EXPECT_EQ(dialogo.EditDesde->text(), QStringLiteral("1234,5")) << "the row's amount, read back as it is";
    EXPECT_EQ(dialogo.EditHasta->text(), QStringLiteral("1234,5"));
    struct Caso {
        const char *tecleado;
        const char *queda;
    };
    // A period or a comma each become a comma. Only the first separator is kept: "1.2.3" becomes
    // "1,23", keeping the digits. No zero is added before ",5", and the sign and exponent of
    // "-3e2" pass through as typed.
    const Caso casos[] = {
        {"12.5", "12,5"}, {"12,5", "12,5"}, {"1.2.3", "1,23"}, {"1,2.3,", "1,23"}, {".5", ",5"}, {"-3e2", "-3e2"},
    };
    // Both bound boxes must filter the same way, so each case runs on each.
    for (QLineEdit *edit : {dialogo.EditDesde, dialogo.EditHasta})
        for (const Caso &caso : casos)
            EXPECT_EQ(teclear(edit, QString::fromLatin1(caso.tecleado)), QString::fromLatin1(caso.queda))
                << caso.tecleado;

    // Typed over a selection that holds the separator, the key replaces it.
    teclear(dialogo.EditDesde, QStringLiteral("7,25"));
    // Selects ",2" in "7,25"; the period replaces the selection with a comma, giving "7,5",
    // because the only separator in the text is the one being replaced.
    dialogo.EditDesde->setSelection(1, 2);
    QTest::keyClick(dialogo.EditDesde, Qt::Key_Period, Qt::NoModifier);
    EXPECT_EQ(dialogo.EditDesde->text(), QStringLiteral("7,5"));

    // The bounds as typed make the condition.
    teclear(dialogo.EditDesde, QStringLiteral("1234.5"));
    teclear(dialogo.EditHasta, QStringLiteral("2000"));
    // The bounds become one entry of the clause: each bound is a parenthesised comparison on
    // T.IMPORTE, joined by AND and prefixed with " AND ". The comma typed as "1234,5" is written
    // with a period in the SQL.
    dialogo.AplicarCampo();
    ASSERT_EQ(dialogo.ClausulaWhere().size(), 1);
    EXPECT_EQ(dialogo.ClausulaWhere().front(),
              QStringLiteral(" AND ( (T.IMPORTE >= 1234.5 )  AND (T.IMPORTE <= 2000 )  ) "));
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(DialogoFiltrarTest, NumericBoundsRefuseWhatIsNoNumberAsItIsTyped)
{
    ASSERT_TRUE(dialogo.ElegirCampo(1));
    struct Caso {
        const char *tecleado;
        const char *queda;
    };
    // Letters, spaces and "%" are dropped. A sign is kept once ("--3" becomes "-3"), and so is an
    // exponent ("1e2e3" becomes "1e23"). Parentheses stay, as in "(250)". "x-y" leaves a lone "-",
    // which survives typing but is no number.
    const Caso casos[] = {
        {"abc", ""},           {"12a3", "123"},         {"1 000", "1000"},    {"-12,5", "-12,5"},
        {"+7", "+7"},          {"1,5E-3", "1,5E-3"},    {"(250)", "(250)"},   {"(1,5e3)", "(1,5e3)"},
        {"12%", "12"},         {"--3", "-3"},           {"1e2e3", "1e23"},    {"x-y", "-"},
    };
    for (QLineEdit *edit : {dialogo.EditDesde, dialogo.EditHasta})
        for (const Caso &caso : casos)
            EXPECT_EQ(teclear(edit, QString::fromLatin1(caso.tecleado)), QString::fromLatin1(caso.queda))
                << caso.tecleado;

    // Letters never reach "Aplicar": the bounds typed with them apply as numbers.
    teclear(dialogo.EditDesde, QStringLiteral("1o0"));
    teclear(dialogo.EditHasta, QStringLiteral("2OO0"));
    dialogo.AplicarCampo();
    ASSERT_EQ(dialogo.ClausulaWhere().size(), 1);
    EXPECT_EQ(dialogo.ClausulaWhere().front(),
              QStringLiteral(" AND ( (T.IMPORTE >= 10 )  AND (T.IMPORTE <= 20 )  ) "));
    EXPECT_TRUE(dialogs.shown().empty());

    // What is left no number is told naming its box, which keeps it.
    for (QLineEdit *edit : {dialogo.EditDesde, dialogo.EditHasta}) {
        // Cleared every round, so the size check counts only this round's notice.
        dialogs.clear();
        // The field is chosen again at the start of each round, before the bounds are typed.
        ASSERT_TRUE(dialogo.ElegirCampo(1));
        teclear(dialogo.EditDesde, QStringLiteral("5"));
        teclear(dialogo.EditHasta, QStringLiteral("9"));
        teclear(edit, QStringLiteral("x-y"));
        dialogo.AplicarCampo();
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown().front().text,
                  QStringLiteral("El valor indicado no es un número.\r\n\r\n%1 \"-\"")
                      .arg(edit == dialogo.EditDesde ? QStringLiteral("Desde Valor:") : QStringLiteral("Hasta Valor:")));
        // The refused text stays in its box for the user to correct.
        EXPECT_EQ(edit->text(), QStringLiteral("-"));
    }
}

// A date field's bounds, in a process that speaks English: each arrow drops
// a calendar of the row's month named in Spanish, from Monday.
TEST_F(DialogoFiltrarTest, TheDateBoundsDropCalendarsInSpanish)
{
    // Held for the whole test so the process speaks English; the Spanish month and day names
    // checked below therefore come from the dialog.
    calendario::ProcesoEnIngles ingles;
    // Field 3 is the date ALTA, which shows date boxes instead of the numeric edits.
    ASSERT_TRUE(dialogo.ElegirCampo(3));
    for (QDateEdit *fecha : {dialogo.FechaDesde, dialogo.FechaHasta}) {
        ASSERT_TRUE(fecha->isVisible());
        calendario::PulsarFlecha(fecha);
        const QCalendarWidget *abierto = calendario::Desplegado();
        ASSERT_NE(abierto, nullptr);
        // The labels are copied into r before Cerrar, so the checks after it use the copy.
        const calendario::Rotulos r = calendario::Leer(*abierto);
        calendario::Cerrar();
        EXPECT_EQ(r.mes, QStringLiteral("diciembre"));
        EXPECT_EQ(r.anio, QStringLiteral("2026"));
        EXPECT_EQ(r.dias, calendario::DiasEnEspanol());
    }
    EXPECT_TRUE(dialogs.shown().empty());
}

// The WHERE lines edited in expert mode are stored with a saved filter: a
// character the database cannot hold is refused where it is typed, and a
// text holding one at "Aceptar" keeps the editor open with its typing; the
// lines mended are the filter's.
TEST_F(DialogoFiltrarTest, TheExpertLinesRefuseWhatTheDatabaseCannotHoldAndKeepTheEditorOpen)
{
    // Installs the program's event guard; its exception reporter is removed at the end of the test
    // so later tests do not inherit it.
    InstalarGuardaEventos();
    const QString euro(QChar(0x20AC));
    QStringList avisos;
    bool abiertaTrasRechazo = false;
    // The queued action answers the next dialog request, which must be the expert-mode editor
    // ("Memo"); its return value is the dialog's result.
    dialogs.queueAction([&](const ui::DialogRequest &r) {
        EXPECT_EQ(r.kind, QStringLiteral("Memo"));
        auto *memo = qobject_cast<QDialog *>(r.dialog);
        auto *lineas = memo ? memo->findChild<QPlainTextEdit *>() : nullptr;
        auto *aceptar = memo ? memo->findChild<QPushButton *>() : nullptr;
        if (!lineas || !aceptar) {
            ADD_FAILURE() << "expected the editor of the lines";
            return int(QDialog::Rejected);
        }
        memo->show();
        QTest::keyClicks(lineas, QStringLiteral(" AND (T.NOMBRE = '5 "));
        // The euro sign is sent as one key event and must be refused, leaving the text unchanged.
        QTest::sendKeyEvent(QTest::Click, lineas, Qt::Key_unknown, euro, Qt::NoModifier);
        EXPECT_EQ(lineas->toPlainText(), QStringLiteral(" AND (T.NOMBRE = '5 ")) << "refused where typed";
        // A text that came in otherwise meets the rule at "Aceptar".
        lineas->setPlainText(QStringLiteral(" AND (T.NOMBRE = '5 ") + euro + QStringLiteral("')"));
        aceptar->click();
        // After the refused Aceptar the editor must still be visible and not accepted.
        abiertaTrasRechazo = memo->isVisible() && memo->result() != QDialog::Accepted;
        EXPECT_EQ(lineas->toPlainText(), QStringLiteral(" AND (T.NOMBRE = '5 ") + euro + QStringLiteral("')"));
        // Gathers every notice except the editor itself; two identical refusals are expected, one
        // from typing and one from Aceptar.
        for (const ui::DialogRequest &a : dialogs.shown())
            if (a.kind != QStringLiteral("Memo"))
                avisos << a.text + a.details;
        // A text without the character is accepted, which closes the editor and ends the action.
        lineas->setPlainText(QStringLiteral(" AND (T.NOMBRE = '5 EUR')"));
        aceptar->click();
        return memo->result();
    });
    // The click opens the editor through the dialog seam, where the queued action answers it.
    dialogo.BotonModoExperto->click();
    ui::setExceptionReporter({});
    EXPECT_TRUE(abiertaTrasRechazo);
    const QString rechazo = QStringLiteral("La casilla \"Cláusula Where\" no admite el carácter \"") + euro
                            + QStringLiteral("\", que la base de datos no puede guardar: escríbalo sin él.");
    EXPECT_EQ(avisos.join(QLatin1Char('|')).toStdString(), (rechazo + QLatin1Char('|') + rechazo).toStdString());
    // The filter keeps the mended line, not the refused one.
    EXPECT_EQ(dialogo.ClausulaWhere(), QStringList{QStringLiteral(" AND (T.NOMBRE = '5 EUR')")});
}

// Builds a text filter on NOMBRE and applies it. It then leaves the numeric bounds of IMPORTE
// typed but not applied, and saves a picture of the dialog under the build directory.
TEST_F(DialogoFiltrarTest, Captura)
{
    dialogo.ElegirCampo(0);
    teclear(dialogo.EditTexto, QStringLiteral("Beta;*"));
    dialogo.AplicarCampo();
    dialogo.ElegirCampo(1);
    teclear(dialogo.EditDesde, QStringLiteral("1.5"));
    teclear(dialogo.EditHasta, QStringLiteral("20,75"));
    // Lets pending paint events run so the grabbed image shows the typed bounds.
    QTest::qWait(20);
    const QString carpeta = QStringLiteral(NUBRA_BINARY_DIR "/capturas/");
    QDir().mkpath(carpeta);
    EXPECT_TRUE(dialogo.grab().save(carpeta + QStringLiteral("DialogoFiltrar_Numericos.png")));
    // The grid's active column follows the last field chosen, IMPORTE at index 1.
    EXPECT_EQ(grid.SelectedIndex(), 1);
}

} // namespace
