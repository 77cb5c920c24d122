// A whole-number box that refuses what is typed into it, by any way, goes
// back to what it held before that typing: the digits typed before the
// refused character are never written when the box is left.
#include "components/qvDBEdit.h"
#include "components/qvFiltroTecleo.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/MemoryDataSet.h"
#include "platform/dataset/Tecleo.h"
#include "support/ScriptedDialogs.h"
#include "support/TecleoConAviso.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A window over a one-record dataset whose EJERCICIO holds 2016, with a
// box bound to it, a plain whole-number box kept beside the record and a
// text box to leave them for.
struct Ventana {
    ds::MemoryDataSet datos;
    ds::DataSource fuente;
    QWidget ventana;
    QLabel *etiqueta = new QLabel(QStringLiteral("Ejercicio"), &ventana);
    TqvDBEdit *ejercicio = new TqvDBEdit(&ventana);
    QLineEdit *numero = new QLineEdit(&ventana);
    TqvDBEdit *nombre = new TqvDBEdit(&ventana);

    Ventana()
    {
        datos.addField(QStringLiteral("EJERCICIO"), ds::FieldType::Integer);
        datos.addField(QStringLiteral("NOMBRE"), ds::FieldType::String, 40);
        datos.open();
        datos.append();
        datos.fieldByName(QStringLiteral("EJERCICIO")).setAsInteger(2016);
        datos.fieldByName(QStringLiteral("EJERCICIO")).setDisplayLabel(QStringLiteral("Ejercicio"));
        datos.fieldByName(QStringLiteral("NOMBRE")).setDisplayLabel(QStringLiteral("Nombre"));
        datos.post();
        fuente.setDataSet(&datos);
        auto *layout = new QVBoxLayout(&ventana);
        for (QWidget *w : std::initializer_list<QWidget *>{etiqueta, ejercicio, numero, nombre})
            layout->addWidget(w);
        etiqueta->setBuddy(ejercicio);
        ejercicio->setDataSource(&fuente);
        ejercicio->setDataField(QStringLiteral("EJERCICIO"));
        nombre->setDataSource(&fuente);
        nombre->setDataField(QStringLiteral("NOMBRE"));
        numero->setText(QStringLiteral("7"));
        TqvFiltroTecleo::Instalar(
            numero,
            [](const QString &Insertado) {
                for (QChar c : Insertado)
                    if (!c.isDigit())
                        throw ds::ValorNoAdmitido(QStringLiteral("La casilla \"Número\" solo admite un número "
                                                                 "entero: no admite \"%1\".")
                                                      .arg(Insertado));
                return Insertado;
            },
            [] { return true; });
        ventana.show();
        ventana.activateWindow();
        QApplication::setActiveWindow(&ventana);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&ventana));
    }

    int guardado() { return datos.fieldByName(QStringLiteral("EJERCICIO")).asInteger(); }
};

// Each way a refused character reaches a box, after digits typed into it
// over what it held: the box shows what it held before that typing, all of
// it selected, one notice names the box, and leaving it writes nothing.
TEST(FiltroTecleoEntero, ARefusedCharacterTakesTheBoxBackToWhatItHeldBeforeThatTyping)
{
    struct Forma {
        const char *nombre;
        std::function<void(QLineEdit *, ScriptedDialogs &)> teclear;
    };
    const Forma formas[] = {
        // The notice takes the focus, the "6" typed after the "a" lands in it.
        {"teclas", [](QLineEdit *e, ScriptedDialogs &d) { TeclearConAviso(e, d, QStringLiteral("20a6")); }},
        {"pegado",
         [](QLineEdit *e, ScriptedDialogs &) {
             QTest::keyClicks(e, QStringLiteral("20"));
             QApplication::clipboard()->setText(QStringLiteral("a6"));
             QTest::keySequence(e, QKeySequence::Paste);
         }},
        {"metodo de entrada",
         [](QLineEdit *e, ScriptedDialogs &) {
             QTest::keyClicks(e, QStringLiteral("20"));
             QInputMethodEvent entrada;
             entrada.setCommitString(QStringLiteral("a"));
             QApplication::sendEvent(e, &entrada);
         }},
    };
    for (const Forma &forma : formas) {
        for (const bool enlazada : {true, false}) {
            SCOPED_TRACE(std::string(forma.nombre) + (enlazada ? " enlazada" : " suelta"));
            ScriptedDialogs dialogos;
            Ventana v;
            QLineEdit *caja = enlazada ? static_cast<QLineEdit *>(v.ejercicio) : v.numero;
            const QString antes = caja->text();
            caja->setFocus();
            caja->selectAll();
            forma.teclear(caja, dialogos);
            QApplication::processEvents();
            ASSERT_EQ(dialogos.shown().size(), 1u) << dialogos.kinds().join(' ').toStdString();
            EXPECT_TRUE(dialogos.shown()[0].text.startsWith(enlazada ? QStringLiteral("La casilla \"Ejercicio\" ")
                                                                     : QStringLiteral("La casilla \"Número\" ")))
                << dialogos.shown()[0].text.toStdString();
            EXPECT_EQ(caja->text(), antes);
            EXPECT_EQ(caja->selectedText(), antes);
            dialogos.clear();
            v.nombre->setFocus();
            QApplication::processEvents();
            EXPECT_TRUE(dialogos.shown().empty()) << dialogos.kinds().join(' ').toStdString();
            EXPECT_EQ(caja->text(), antes);
            EXPECT_EQ(v.guardado(), 2016);
        }
    }
}

// What the box held before that typing is what it was left with last, not
// what the record was read with; and digits typed after the box was taken
// back are typing anew.
TEST(FiltroTecleoEntero, WhatItHeldBeforeIsWhatItWasLastLeftWith)
{
    ScriptedDialogs dialogos;
    Ventana v;
    v.ejercicio->setFocus();
    v.ejercicio->selectAll();
    QTest::keyClicks(v.ejercicio, QStringLiteral("2017"));
    v.nombre->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(v.guardado(), 2017);

    v.ejercicio->setFocus();
    v.ejercicio->selectAll();
    TeclearConAviso(v.ejercicio, dialogos, QStringLiteral("20a6"));
    ASSERT_EQ(dialogos.shown().size(), 1u);
    EXPECT_EQ(v.ejercicio->text(), QStringLiteral("2017"));
    dialogos.clear();
    QTest::keyClicks(v.ejercicio, QStringLiteral("2018"));
    v.nombre->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(dialogos.shown().empty()) << dialogos.kinds().join(' ').toStdString();
    EXPECT_EQ(v.guardado(), 2018);
}

} // namespace
