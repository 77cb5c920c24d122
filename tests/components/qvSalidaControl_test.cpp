// A button clicked while a box is being typed in: the box is left first as
// Tab leaves it (its text into its field, its exit handlers run), and a
// value the box refuses stops the button. A notice shown while the focus
// moves leaves every box in its own colours.
#include "components/qvBoton.h"
#include "components/qvDBDateTimePicker.h"
#include "components/qvDBEdit.h"
#include "components/qvDBGrid.h"
#include "components/qvDBMemo.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/MemoryDataSet.h"
#include "platform/ui/EventGuard.h"
#include "support/ScriptedDialogs.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

const QColor kAmarillo(0xFF, 0xFB, 0xD2);

// A window over a one-record dataset: NOMBRE and IMPORTE edits, a FECHA
// picker, a NOTAS memo, a grid over the same record, and a button.
struct Ventana {
    ds::MemoryDataSet datos;
    ds::DataSource fuente;
    QWidget ventana;
    TqvDBEdit *nombre = new TqvDBEdit(&ventana);
    TqvDBEdit *importe = new TqvDBEdit(&ventana);
    TqvDBDateTimePicker *fecha = new TqvDBDateTimePicker(&ventana);
    TqvDBMemo *notas = new TqvDBMemo(&ventana);
    TqvDBGrid *rejilla = new TqvDBGrid(&ventana);
    TqvBoton *boton = new TqvBoton(&ventana);
    // What the button's handler found in the record; how often it ran.
    QString visto;
    int pulsado = 0;

    Ventana()
    {
        datos.addField(QStringLiteral("NOMBRE"), ds::FieldType::String, 40);
        datos.addField(QStringLiteral("IMPORTE"), ds::FieldType::Float);
        datos.addField(QStringLiteral("FECHA"), ds::FieldType::Date);
        datos.addField(QStringLiteral("NOTAS"), ds::FieldType::Memo);
        datos.open();
        datos.append();
        datos.fieldByName(QStringLiteral("NOMBRE")).setAsString(QStringLiteral("Uno"));
        datos.post();
        fuente.setDataSet(&datos);
        auto *layout = new QVBoxLayout(&ventana);
        for (QWidget *w : std::initializer_list<QWidget *>{nombre, importe, fecha, notas, rejilla, boton})
            layout->addWidget(w);
        nombre->setObjectName(QStringLiteral("nombre"));
        nombre->setDataSource(&fuente);
        nombre->setDataField(QStringLiteral("NOMBRE"));
        importe->setObjectName(QStringLiteral("importe"));
        importe->setDataSource(&fuente);
        importe->setDataField(QStringLiteral("IMPORTE"));
        fecha->setDataSource(&fuente);
        fecha->setDataField(QStringLiteral("FECHA"));
        notas->setDataSource(&fuente);
        notas->setDataField(QStringLiteral("NOTAS"));
        rejilla->setGuardarColumnas(false);
        rejilla->setSelected({QStringLiteral("NOMBRE\t20\tNombre\tF"), QStringLiteral("IMPORTE\t12\tImporte\tF")});
        rejilla->setDataSource(&fuente);
        boton->setCaption(QStringLiteral("Aceptar"));
        QObject::connect(boton, &TqvBoton::Click, [this] {
            ++pulsado;
            visto = datos.fieldByName(QStringLiteral("NOMBRE")).asString();
        });
        ventana.resize(500, 500);
        ventana.show();
        QApplication::setActiveWindow(&ventana);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&ventana));
    }

    void teclear(QWidget *control, const QString &texto)
    {
        control->setFocus();
        if (auto *edit = qobject_cast<QLineEdit *>(control))
            edit->selectAll();
        QTest::keyClicks(control, texto);
    }

    void pulsar() { QTest::mouseClick(boton, Qt::LeftButton, {}, boton->rect().center()); }
};

TEST(SalidaControl, AButtonFindsTheTypedTextInTheFieldAfterTheBoxsExitRan_AndTheFocusStaysInTheBox)
{
    QStringList orden; // outlives the window, whose closing leaves the box
    Ventana v;
    QObject::connect(v.nombre, &TqvDBEdit::Exit, [&](const QString &texto) { orden << QStringLiteral("Exit ") + texto; });
    QObject::connect(v.boton, &TqvBoton::Click, [&] { orden << QStringLiteral("Click"); });
    v.teclear(v.nombre, QStringLiteral("Dos"));
    v.pulsar();
    EXPECT_EQ(v.visto, QStringLiteral("Dos"));
    EXPECT_EQ(orden, (QStringList{QStringLiteral("Exit Dos"), QStringLiteral("Click")}));
    EXPECT_EQ(QApplication::focusWidget(), v.nombre);
    EXPECT_EQ(v.nombre->palette().color(QPalette::Base), kAmarillo);
    // Nothing is typed since: a second click leaves the box again and finds
    // the same.
    v.pulsar();
    EXPECT_EQ(v.pulsado, 2);
    EXPECT_EQ(v.visto, QStringLiteral("Dos"));
}

// A date picked from the calendar, a memo's text, a grid cell being typed:
// each is in its field when the button acts.
TEST(SalidaControl, APickedDateAMemoAndAGridCellReachTheirFieldsBeforeTheButton)
{
    {
        Ventana v;
        QDate visto;
        QObject::connect(v.boton, &TqvBoton::Click,
                         [&] { visto = v.datos.fieldByName(QStringLiteral("FECHA")).asDateTime().date(); });
        v.fecha->setFocus();
        v.fecha->DropDown();
        auto *calendario = v.fecha->findChild<QCalendarWidget *>();
        ASSERT_NE(calendario, nullptr);
        calendario->setCurrentPage(2016, 5);
        auto *dias = calendario->findChild<QTableView *>();
        ASSERT_NE(dias, nullptr);
        QModelIndex quince;
        for (int f = 0; f < dias->model()->rowCount() && !quince.isValid(); ++f)
            for (int c = 0; c < dias->model()->columnCount(); ++c)
                if (dias->model()->index(f, c).data().toString() == QLatin1String("15"))
                    quince = dias->model()->index(f, c);
        ASSERT_TRUE(quince.isValid());
        QTest::mouseClick(dias->viewport(), Qt::LeftButton, {}, dias->visualRect(quince).center());
        ASSERT_FALSE(v.fecha->CalendarioDesplegado());
        ASSERT_EQ(QApplication::focusWidget(), v.fecha);
        v.pulsar();
        EXPECT_EQ(visto, QDate(2016, 5, 15));
    }
    {
        Ventana v;
        QString visto;
        QObject::connect(v.boton, &TqvBoton::Click,
                         [&] { visto = v.datos.fieldByName(QStringLiteral("NOTAS")).asString(); });
        v.teclear(v.notas, QStringLiteral("Nota"));
        v.pulsar();
        EXPECT_EQ(visto, QStringLiteral("Nota"));
    }
    {
        Ventana v;
        v.rejilla->setFocus();
        v.rejilla->setCurrentIndex(v.rejilla->model()->index(0, 0));
        QTest::keyClicks(v.rejilla, QStringLiteral("T"));
        auto *editor = qobject_cast<TqvDBEdit *>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, QStringLiteral("res"));
        v.pulsar();
        EXPECT_EQ(v.visto, QStringLiteral("Tres"));
        // The cell editor closed; the grid has the focus.
        EXPECT_EQ(QApplication::focusWidget(), v.rejilla);
    }
}

// The field refuses what was typed, in a box and in a grid cell: the
// refusal is shown once, the button does not act, and the focus is where
// the fault is.
TEST(SalidaControl, AValueTheBoxRefusesStopsTheButton)
{
    for (const bool enRejilla : {false, true}) {
        SCOPED_TRACE(enRejilla ? "grid cell" : "box");
        ScriptedDialogs dialogos;
        Ventana v;
        v.datos.fieldByName(QStringLiteral("NOMBRE")).onValidate = [](ds::Field &f) {
            if (f.asString().size() > 3)
                throw std::runtime_error("Demasiado largo");
        };
        QWidget *foco = v.nombre;
        if (enRejilla) {
            v.rejilla->setFocus();
            v.rejilla->setCurrentIndex(v.rejilla->model()->index(0, 0));
            QTest::keyClick(v.rejilla, Qt::Key_C);
            ASSERT_NE(qobject_cast<TqvDBEdit *>(QApplication::focusWidget()), nullptr);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("uatro"));
            foco = v.rejilla;
        } else {
            v.teclear(v.nombre, QStringLiteral("Cuatro"));
        }
        v.pulsar();
        QApplication::processEvents();
        EXPECT_EQ(v.pulsado, 0);
        ASSERT_EQ(dialogos.shown().size(), 1u);
        EXPECT_EQ(dialogos.shown()[0].text, QStringLiteral("Demasiado largo"));
        // The focus stays where the fault is: the box, or the grid's cell,
        // which keeps the refused text until it is mended or taken back.
        QWidget *ahora = QApplication::focusWidget();
        EXPECT_TRUE(ahora == foco || foco->isAncestorOf(ahora));
        EXPECT_EQ(v.datos.fieldByName(QStringLiteral("NOMBRE")).asString(), QStringLiteral("Uno"));
        if (!enRejilla) {
            // The box takes back the value before, as on leaving it with Tab.
            EXPECT_EQ(v.nombre->text(), QStringLiteral("Uno"));
        }
    }
}

// An exit handler that refuses (a rule reporting an error) stops the button
// as a field's refusal does.
TEST(SalidaControl, AnExitRuleThatReportsAnErrorStopsTheButton)
{
    ScriptedDialogs dialogos;
    Ventana v;
    QObject::connect(v.importe, &TqvDBEdit::Exit, [&](const QString &) {
        ui::guardEvent([] { throw std::runtime_error("La casilla no admite el importe"); });
    });
    v.teclear(v.importe, QStringLiteral("99"));
    v.pulsar();
    EXPECT_EQ(v.pulsado, 0);
    EXPECT_EQ(dialogos.kinds(), QStringList{QStringLiteral("Error")});
    EXPECT_EQ(QApplication::focusWidget(), v.importe);
}

TEST(SalidaControl, APostTakesThePendingTextOfEveryLinkedControl)
{
    Ventana v;
    v.teclear(v.nombre, QStringLiteral("Dos"));
    v.teclear(v.importe, QStringLiteral("12"));
    v.teclear(v.notas, QStringLiteral("Nota"));
    // Still in the memo: its text and the edits' (written on leaving them)
    // are all in the posted record.
    ASSERT_EQ(QApplication::focusWidget(), v.notas);
    v.datos.post();
    EXPECT_EQ(v.datos.fieldByName(QStringLiteral("NOMBRE")).asString(), QStringLiteral("Dos"));
    EXPECT_EQ(v.datos.fieldByName(QStringLiteral("IMPORTE")).asFloat(), 12.0);
    EXPECT_EQ(v.datos.fieldByName(QStringLiteral("NOTAS")).asString(), QStringLiteral("Nota"));
    v.teclear(v.importe, QStringLiteral("34"));
    v.datos.post();
    EXPECT_EQ(v.datos.fieldByName(QStringLiteral("IMPORTE")).asFloat(), 34.0);
}

// The error box of a refused value really shown (it takes the focus from
// the window and gives it back), while Tab moves on: the next box, which the
// focus was on its way to, keeps its own colours, and so does every other.
TEST(SalidaControl, ARefusedValueShownInARealNoticeLeavesTheNextBoxInItsOwnColours)
{
    Ventana v;
    const QColor fondo = v.importe->palette().color(QPalette::Base);
    const QColor texto = v.importe->palette().color(QPalette::Text);
    v.datos.fieldByName(QStringLiteral("NOMBRE")).onValidate = [](ds::Field &f) {
        if (f.asString().size() > 3)
            throw std::runtime_error("Demasiado largo");
    };
    // The notice closes itself once it is up.
    int avisos = 0;
    std::function<void()> cerrar = [&] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            ++avisos;
            modal->close();
            return;
        }
        QTimer::singleShot(10, cerrar);
    };
    QTimer::singleShot(10, cerrar);
    v.teclear(v.nombre, QStringLiteral("Cuatro"));
    QTest::keyClick(v.nombre, Qt::Key_Tab);
    QTest::qWait(100);
    ASSERT_EQ(avisos, 1);
    // The window system gives the window back its activation.
    QApplication::setActiveWindow(&v.ventana);
    QTest::qWait(50);
    EXPECT_EQ(QApplication::focusWidget(), v.nombre);
    EXPECT_EQ(v.nombre->palette().color(QPalette::Base), kAmarillo);
    EXPECT_EQ(v.importe->palette().color(QPalette::Base), fondo);
    EXPECT_EQ(v.importe->palette().color(QPalette::Text), texto);
    EXPECT_FALSE(v.importe->font().bold());
    // Corrected, the box is left and the next one lights up and goes back.
    v.nombre->selectAll();
    QTest::keyClicks(v.nombre, QStringLiteral("Dos"));
    QTest::keyClick(v.nombre, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), v.importe);
    EXPECT_EQ(v.importe->palette().color(QPalette::Base), kAmarillo);
    v.nombre->setFocus();
    EXPECT_EQ(v.importe->palette().color(QPalette::Base), fondo);
    EXPECT_NE(v.nombre->palette().color(QPalette::Base), QColor(Qt::black));
}

} // namespace
