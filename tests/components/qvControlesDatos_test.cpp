// Data-aware edits, combos and date pickers: Enter as Tab, focus colours,
// caption highlights, the decimal separator of float fields.
#include "components/qvDBComboBox.h"
#include "components/qvDBDateTimePicker.h"
#include "components/qvDBEdit.h"
#include "components/qvDBLookupCombo.h"
#include "components/qvDBMemo.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/MemoryDataSet.h"
#include "platform/system/DecimalSeparator.h"
#include "support/Calendario.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QGridLayout>
#include <QToolButton>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

const QColor kAmarillo(0xFF, 0xFB, 0xD2);

// A form over a one-record dataset: NOMBRE (text), IMPORTE (float), CLASE
// (text, from a combo), FECHA (date).
struct Formulario {
    ds::MemoryDataSet datos;
    ds::DataSource fuente;
    QWidget ventana;
    QLabel *etiqueta = new QLabel(QStringLiteral("Nombre"), &ventana);
    TqvDBEdit *nombre = new TqvDBEdit(&ventana);
    TqvDBComboBox *clase = new TqvDBComboBox(&ventana);
    TqvDBLookupCombo *busqueda = new TqvDBLookupCombo(&ventana);
    TqvDBDateTimePicker *fecha = new TqvDBDateTimePicker(&ventana);
    TqvDBEdit *importe = new TqvDBEdit(&ventana);

    Formulario()
    {
        datos.addField(QStringLiteral("NOMBRE"), ds::FieldType::String, 40);
        datos.addField(QStringLiteral("IMPORTE"), ds::FieldType::Float);
        datos.addField(QStringLiteral("CLASE"), ds::FieldType::String, 1);
        datos.addField(QStringLiteral("FECHA"), ds::FieldType::Date);
        datos.open();
        datos.append();
        datos.fieldByName(QStringLiteral("NOMBRE")).setAsString(QStringLiteral("Uno"));
        datos.post();
        fuente.setDataSet(&datos);

        ventana.setFocusPolicy(Qt::StrongFocus);
        auto *layout = new QVBoxLayout(&ventana);
        for (QWidget *w : std::initializer_list<QWidget *>{etiqueta, nombre, clase, busqueda, fecha, importe})
            layout->addWidget(w);
        nombre->setDataSource(&fuente);
        nombre->setDataField(QStringLiteral("NOMBRE"));
        clase->setItems({QStringLiteral("Bienes\tB"), QStringLiteral("Servicios\tS")});
        clase->setDataSource(&fuente);
        clase->setDataField(QStringLiteral("CLASE"));
        fecha->setDataSource(&fuente);
        fecha->setDataField(QStringLiteral("FECHA"));
        importe->setDataSource(&fuente);
        importe->setDataField(QStringLiteral("IMPORTE"));
        ventana.show();
        ventana.activateWindow();
        QApplication::setActiveWindow(&ventana);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&ventana));
        // Nothing highlighted before a test gives the focus.
        ventana.setFocus();
    }

    static void pulsar(QWidget *w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(w, Qt::Key(key), modifiers);
        // The Tab typed for Enter arrives once the key has been handled.
        QApplication::processEvents();
    }
};

TEST(ControlesDatos, EnterMovesOnAsTabThroughEditsCombosAndPickers)
{
    Formulario f;
    f.nombre->setFocus();
    ASSERT_TRUE(f.nombre->hasFocus());
    const std::vector<QWidget *> orden = {f.clase, f.busqueda, f.fecha, f.importe};
    QWidget *actual = f.nombre;
    for (QWidget *siguiente : orden) {
        Formulario::pulsar(actual, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), siguiente) << siguiente->metaObject()->className();
        actual = siguiente;
    }
    // Up goes back from an edit and from a date picker; Down goes on.
    Formulario::pulsar(f.importe, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), f.fecha);
    Formulario::pulsar(f.fecha, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), f.importe);
}

TEST(ControlesDatos, ArrowsInACombo_ChangeTheChoiceAndTheField)
{
    Formulario f;
    f.clase->setFocus();
    Formulario::pulsar(f.clase, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), f.clase);
    EXPECT_EQ(f.datos.fieldByName(QStringLiteral("CLASE")).asString(), QStringLiteral("B"));
}

TEST(ControlesDatos, WithEnterToTabOffKeysReachTheControl_F3StillDropsTheCalendar)
{
    Formulario f;
    f.nombre->setEnterToTab(false);
    f.fecha->setEnterToTab(false);
    f.nombre->setFocus();
    Formulario::pulsar(f.nombre, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.nombre);
    f.fecha->setFocus();
    Formulario::pulsar(f.fecha, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.fecha);
    EXPECT_FALSE(f.fecha->CalendarioDesplegado());
    Formulario::pulsar(f.fecha, Qt::Key_F3);
    EXPECT_TRUE(f.fecha->CalendarioDesplegado());
}

// F3 on a picker of a process that speaks English: the calendar speaks
// Spanish, its week begins on Monday, and the month a click on the arrows
// turns to is named in Spanish too.
TEST(ControlesDatos, F3DropsACalendarInSpanishWhateverTheProcessSpeaks)
{
    calendario::ProcesoEnIngles ingles;
    Formulario f;
    f.datos.edit();
    f.datos.fieldByName(QStringLiteral("FECHA")).setValue(QDate(2026, 12, 15));
    f.datos.post();
    f.fecha->setFocus();
    Formulario::pulsar(f.fecha, Qt::Key_F3);
    QCalendarWidget *abierto = calendario::Desplegado();
    ASSERT_NE(abierto, nullptr);
    calendario::Rotulos r = calendario::Leer(*abierto);
    EXPECT_EQ(r.mes, QStringLiteral("diciembre"));
    EXPECT_EQ(r.anio, QStringLiteral("2026"));
    EXPECT_EQ(r.dias, calendario::DiasEnEspanol());
    QTest::mouseClick(abierto->findChild<QToolButton *>(QStringLiteral("qt_calendar_prevmonth")), Qt::LeftButton);
    EXPECT_EQ(calendario::Leer(*abierto).mes, QStringLiteral("noviembre"));
}

TEST(ControlesDatos, CalendarYearClickOffersColumnsOfTenYearsFromTenYearsAgo)
{
    Formulario f;
    f.fecha->setFocus();
    f.fecha->DropDown();
    auto *calendario = f.fecha->findChild<QCalendarWidget *>();
    ASSERT_NE(calendario, nullptr);
    auto *anio = calendario->findChild<QToolButton *>(QStringLiteral("qt_calendar_yearbutton"));
    ASSERT_NE(anio, nullptr);
    QTest::mouseClick(anio, Qt::LeftButton);
    auto *selector = f.fecha->findChild<QWidget *>(QStringLiteral("SelectorAnios"));
    ASSERT_NE(selector, nullptr);
    ASSERT_TRUE(selector->isVisible());
    auto *rejilla = qobject_cast<QGridLayout *>(selector->layout());
    ASSERT_NE(rejilla, nullptr);
    EXPECT_EQ(rejilla->rowCount(), 10);
    const int hoy = QDate::currentDate().year();
    auto texto = [&](int fila, int columna) {
        return static_cast<QToolButton *>(rejilla->itemAtPosition(fila, columna)->widget())->text();
    };
    EXPECT_EQ(texto(0, 0), QString::number(hoy - 10));
    EXPECT_EQ(texto(9, 0), QString::number(hoy - 1));
    EXPECT_EQ(texto(0, 1), QString::number(hoy));

    static_cast<QToolButton *>(rejilla->itemAtPosition(3, 0)->widget())->click();
    EXPECT_FALSE(selector->isVisible());
    EXPECT_EQ(calendario->yearShown(), hoy - 7);
    EXPECT_TRUE(f.fecha->CalendarioDesplegado());
}

TEST(ControlesDatos, FocusedEditIsYellowAndBold_CaptionsRedAndBold_AllRestoredOnExit)
{
    Formulario f;
    f.nombre->setEtiqueta(true);
    f.nombre->setEtiqueta1(f.etiqueta);
    const QColor fondo = f.nombre->palette().color(QPalette::Base);
    const QColor texto = f.etiqueta->palette().color(QPalette::WindowText);

    f.nombre->setFocus();
    EXPECT_EQ(f.nombre->palette().color(QPalette::Base), kAmarillo);
    EXPECT_TRUE(f.nombre->font().bold());
    EXPECT_EQ(f.etiqueta->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_TRUE(f.etiqueta->font().bold());

    f.importe->setFocus();
    EXPECT_EQ(f.nombre->palette().color(QPalette::Base), fondo);
    EXPECT_FALSE(f.nombre->font().bold());
    EXPECT_EQ(f.etiqueta->palette().color(QPalette::WindowText), texto);
    EXPECT_FALSE(f.etiqueta->font().bold());
    // The date picker turns yellow and bold too; the combo does not.
    f.fecha->setFocus();
    EXPECT_EQ(f.fecha->palette().color(QPalette::Base), kAmarillo);
    f.clase->setFocus();
    EXPECT_NE(f.clase->palette().color(QPalette::Base), kAmarillo);
    EXPECT_NE(f.fecha->palette().color(QPalette::Base), kAmarillo);
}

TEST(ControlesDatos, Tag9999TurnsBoldButKeepsItsColour)
{
    Formulario f;
    f.nombre->setTag(9999);
    const QColor fondo = f.nombre->palette().color(QPalette::Base);
    f.nombre->setFocus();
    EXPECT_EQ(f.nombre->palette().color(QPalette::Base), fondo);
    EXPECT_TRUE(f.nombre->font().bold());
    f.importe->setFocus();
    EXPECT_EQ(f.nombre->palette().color(QPalette::Base), fondo);
}

TEST(ControlesDatos, DestroyedCaptionLeavesTheEditWorkingWithoutHighlight)
{
    Formulario f;
    f.nombre->setEtiqueta(true);
    f.nombre->setEtiqueta1(f.etiqueta);
    delete f.etiqueta;
    QApplication::processEvents();
    EXPECT_EQ(f.nombre->Etiqueta1(), nullptr);
    EXPECT_FALSE(f.nombre->Etiqueta());
    f.nombre->setFocus();
    f.importe->setFocus();
}

// A value the field refuses: the error is shown, the control keeps the
// focus and what was typed, and its exit handler does not run.
TEST(ControlesDatos, AFailedWriteKeepsTheFocusInEveryDataAwareControl)
{
    struct Caso {
        const char *campo;
        std::function<QWidget *(Formulario &)> control;
        std::function<void(Formulario &)> escribir;
    };
    const Caso casos[] = {
        {"NOMBRE", [](Formulario &f) -> QWidget * { return f.nombre; },
         [](Formulario &f) {
             f.nombre->selectAll();
             QTest::keyClicks(f.nombre, QStringLiteral("Dos"));
         }},
        {"FECHA", [](Formulario &f) -> QWidget * { return f.fecha; },
         [](Formulario &f) { f.fecha->setDate(QDate(2016, 5, 31)); }},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.campo);
        ScriptedDialogs dialogos;
        Formulario f;
        f.datos.fieldByName(QString::fromLatin1(caso.campo)).onValidate = [](ds::Field &) {
            throw std::runtime_error("Valor no admitido");
        };
        QWidget *control = caso.control(f);
        bool salio = false;
        QObject::connect(f.nombre, &TqvDBEdit::Exit, [&]() { salio = true; });
        QObject::connect(f.fecha, &TqvDBDateTimePicker::Exit, [&]() { salio = true; });
        control->setFocus();
        caso.escribir(f);
        f.importe->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), control);
        EXPECT_FALSE(salio);
        ASSERT_EQ(dialogos.shown().size(), 1u);
        EXPECT_TRUE(f.datos.fieldByName(QString::fromLatin1(caso.campo)).asString() != QStringLiteral("Dos"));
    }
}

// A typing limit stops keys and pastes at it, yet a longer value the
// program stored is shown and kept whole; an edit the user is not in shows
// the beginning of a text longer than the box.
TEST(ControlesDatos, ATypingLimitCutsWhatIsTypedButShowsWhatIsStored)
{
    Formulario f;
    f.nombre->setLimiteTecleo(12);
    f.nombre->setFixedWidth(60);
    f.datos.edit();
    f.datos.fieldByName(QStringLiteral("NOMBRE")).setAsString(QStringLiteral("ADMINISTRADOR U")); // 15
    f.datos.post();
    EXPECT_EQ(f.nombre->text(), QStringLiteral("ADMINISTRADOR U"));
    EXPECT_EQ(f.nombre->cursorPosition(), 0);

    f.nombre->setFocus();
    f.nombre->setCursorPosition(f.nombre->text().size());
    QTest::keyClicks(f.nombre, QStringLiteral("X"));
    EXPECT_EQ(f.nombre->text(), QStringLiteral("ADMINISTRADOR U")) << "no room left";
    f.nombre->selectAll();
    QTest::keyClicks(f.nombre, QStringLiteral("JUAN PEREZ GARCIA"));
    EXPECT_EQ(f.nombre->text(), QStringLiteral("JUAN PEREZ G"));
    f.nombre->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("MARIA LOPEZ FERNANDEZ"));
    QTest::keySequence(f.nombre, QKeySequence::Paste);
    EXPECT_EQ(f.nombre->text(), QStringLiteral("MARIA LOPEZ "));
    f.importe->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(f.datos.fieldByName(QStringLiteral("NOMBRE")).asString(), QStringLiteral("MARIA LOPEZ "));
}

// A line keeps one line: a pasted text's line breaks and tabs are the
// blanks the line shows, by every way of pasting, and so they are stored.
TEST(ControlesDatos, ALinePastedWithLineBreaksStoresTheBlanksItShows)
{
    Formulario f;
    const std::function<void(QWidget *)> pegados[] = {
        [](QWidget *w) { QTest::keySequence(w, QKeySequence::Paste); },
        [](QWidget *w) { QTest::keyClick(w, Qt::Key_Insert, Qt::ShiftModifier); },
    };
    for (const auto &pegar : pegados) {
        f.nombre->setFocus();
        f.nombre->selectAll();
        QApplication::clipboard()->setText(QStringLiteral("ANA\r\nRUIZ\tSL\n"));
        pegar(f.nombre);
        EXPECT_EQ(f.nombre->text(), QStringLiteral("ANA RUIZ SL "));
        f.importe->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(f.datos.fieldByName(QStringLiteral("NOMBRE")).asString(), QStringLiteral("ANA RUIZ SL "));
    }
}

// A multi-line text bound to a text field of its size stops there, by
// keys, a new line and every way of pasting: what it shows is stored whole.
TEST(ControlesDatos, AMultiLineTextTakesNoMoreThanItsFieldStores)
{
    ds::MemoryDataSet datos;
    datos.addField(QStringLiteral("NOTAS"), ds::FieldType::String, 12);
    datos.open();
    datos.append();
    datos.post();
    ds::DataSource fuente;
    fuente.setDataSet(&datos);
    QWidget ventana;
    auto *notas = new TqvDBMemo(&ventana);
    auto *otra = new TqvDBEdit(&ventana);
    auto *layout = new QVBoxLayout(&ventana);
    layout->addWidget(notas);
    layout->addWidget(otra);
    notas->setDataSource(&fuente);
    notas->setDataField(QStringLiteral("NOTAS"));
    ventana.show();
    QApplication::setActiveWindow(&ventana);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));

    notas->setFocus();
    QTest::keyClicks(notas, QStringLiteral("PRIMERA LINEA Y MAS"));
    EXPECT_EQ(notas->toPlainText(), QStringLiteral("PRIMERA LINE"));
    QTest::keyClick(notas, Qt::Key_Return);
    EXPECT_EQ(notas->toPlainText(), QStringLiteral("PRIMERA LINE"));
    notas->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("UNO\nDOS TRES CUATRO"));
    QTest::keySequence(notas, QKeySequence::Paste);
    EXPECT_EQ(notas->toPlainText(), QStringLiteral("UNO\nDOS TRES"));
    QTest::keyClick(notas, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(notas->toPlainText(), QStringLiteral("UNO\nDOS TRES"));
    otra->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(datos.fieldByName(QStringLiteral("NOTAS")).asString(), notas->toPlainText());
}

TEST(ControlesDatos, TypedTextIsInTheFieldWhenTheExitHandlerRuns)
{
    Formulario f;
    QString visto;
    QObject::connect(f.nombre, &TqvDBEdit::Exit, [&]() {
        visto = f.datos.fieldByName(QStringLiteral("NOMBRE")).asString();
    });
    f.nombre->setFocus();
    f.nombre->selectAll();
    QTest::keyClicks(f.nombre, QStringLiteral("Dos"));
    Formulario::pulsar(f.nombre, Qt::Key_Return);
    EXPECT_EQ(visto, QStringLiteral("Dos"));
    EXPECT_EQ(f.datos.state(), ds::DataSetState::Edit);
}

TEST(ControlesDatos, TheExitTellsTheTextTheBoxWasLeftWithThoughItsFieldShowsOtherwise)
{
    Formulario f;
    // A field that shows 0 as an empty box, as the return windows do.
    f.datos.fieldByName(QStringLiteral("IMPORTE")).onGetText = [](ds::Field &c, QString &Texto, bool) {
        Texto = c.isNull() || c.asFloat() == 0 ? QString() : c.asString();
    };
    QString tecleado = QStringLiteral("(sin salida)");
    QString mostrado;
    QObject::connect(f.importe, &TqvDBEdit::Exit, [&](const QString &Texto) {
        tecleado = Texto;
        mostrado = f.importe->text();
    });
    f.importe->setFocus();
    f.importe->selectAll();
    QTest::keyClicks(f.importe, QStringLiteral("0"));
    Formulario::pulsar(f.importe, Qt::Key_Return);
    EXPECT_EQ(tecleado, QStringLiteral("0"));
    EXPECT_EQ(mostrado, QString());
    EXPECT_FALSE(f.datos.fieldByName(QStringLiteral("IMPORTE")).isNull());
}

TEST(ControlesDatos, DeleteAndBackspaceEmptyAnEditWhateverCharacterThePlatformGivesThem)
{
    Formulario f;
    f.datos.edit();
    f.datos.fieldByName(QStringLiteral("IMPORTE")).setAsFloat(2000);
    // Delete as X11 sends it (the DEL character) and as it comes bare.
    const struct {
        Qt::Key tecla;
        QString texto;
    } teclas[] = {{Qt::Key_Delete, QString(QChar(0x7f))}, {Qt::Key_Delete, QString()}, {Qt::Key_Backspace, QStringLiteral("\b")}};
    for (TqvDBEdit *edit : {f.importe, f.nombre}) {
        for (const auto &t : teclas) {
            SCOPED_TRACE(edit == f.importe ? "IMPORTE" : "NOMBRE");
            edit->setFocus();
            edit->setText(QStringLiteral("2.000,00"));
            edit->selectAll();
            QTest::sendKeyEvent(QTest::Click, edit, t.tecla, t.texto, Qt::NoModifier);
            EXPECT_EQ(edit->text(), QString()) << int(t.tecla);
        }
    }
}

struct Tecleo {
    const char *campo;
    const char *teclas;
    const char *esperado;
    // What the edit says was typed, for a notice that refuses it: the keys
    // as typed, whatever the edit made of them.
    const char *tecleado;
};

class SeparadorDecimal : public ::testing::TestWithParam<Tecleo> {};

TEST_P(SeparadorDecimal, TypedIntoAnEdit)
{
    decimals::setSeparator(QLatin1Char(','));
    Formulario f;
    TqvDBEdit *edit = QString::fromLatin1(GetParam().campo) == QLatin1String("IMPORTE") ? f.importe : f.nombre;
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, QString::fromLatin1(GetParam().teclas));
    EXPECT_EQ(edit->text(), QString::fromLatin1(GetParam().esperado));
    EXPECT_EQ(edit->Tecleado(), QString::fromLatin1(GetParam().tecleado));
}

INSTANTIATE_TEST_SUITE_P(
    ControlesDatos, SeparadorDecimal,
    ::testing::Values(Tecleo{"IMPORTE", "1.5", "1,5", "1.5"},       // "." becomes the separator
                      Tecleo{"IMPORTE", "1,5,2", "1,52", "1,5,2"},  // a second separator is refused
                      Tecleo{"IMPORTE", "1.5.", "1,5", "1.5."},
                      Tecleo{"IMPORTE", "7x", "7,", "7x"},          // a refused key stands for it
                      Tecleo{"IMPORTE", "7,x", "7,", "7,x"},        // ...only while there is none
                      Tecleo{"IMPORTE", "7x\b5", "75", "75"},      // a key rubbed out is no longer typed
                      Tecleo{"IMPORTE", "-1e3", "-1e3", "-1e3"},
                      Tecleo{"NOMBRE", "a.b,c", "a.b,c", "a.b,c"})); // text fields keep what is typed

// Keys the edit turned into others, then a paste over the whole box, with
// and without a typing limit: what the edit hands as typed is what the paste
// left, and the keys typed on from there.
TEST(ControlesDatos, TextPastedOverTurnedKeysIsTheTypedTextFromThen)
{
    decimals::setSeparator(QLatin1Char(','));
    for (const int limite : {0, 10}) {
        SCOPED_TRACE(limite);
        Formulario f;
        f.importe->setLimiteTecleo(limite);
        f.importe->setFocus();
        f.importe->clear();
        QTest::keyClicks(f.importe, QStringLiteral("7x"));
        ASSERT_EQ(f.importe->Tecleado(), QStringLiteral("7x"));
        QApplication::clipboard()->setText(QStringLiteral("12"));
        // As the platform sends them: with their control characters.
        QTest::sendKeyEvent(QTest::Click, f.importe, Qt::Key_A, QString(QChar(0x01)), Qt::ControlModifier);
        QTest::sendKeyEvent(QTest::Click, f.importe, Qt::Key_V, QString(QChar(0x16)), Qt::ControlModifier);
        EXPECT_EQ(f.importe->text(), QStringLiteral("12"));
        EXPECT_EQ(f.importe->Tecleado(), QStringLiteral("12"));
        QTest::keyClicks(f.importe, QStringLiteral("x5"));
        EXPECT_EQ(f.importe->text(), QStringLiteral("12,5"));
        EXPECT_EQ(f.importe->Tecleado(), QStringLiteral("12x5"));
    }
}

} // namespace
