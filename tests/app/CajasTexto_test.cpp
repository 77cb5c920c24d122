// The one text filter in multi-line boxes and editable combo boxes, and the
// one acceptance rule of the dialogs: a character the database cannot hold
// is refused where it is typed or pasted, in every way the platform offers,
// naming the box; a text the filter refuses at a dialog's "Aceptar" keeps
// the dialog open with all its typing and the focus in the box.
#include "app/GuardaEventos.h"
#include "app/InsertarFiltroQuery.h"
#include "components/qvDBMemo.h"
#include "components/qvDialogo.h"
#include "components/qvFiltroTecleo.h"
#include "platform/ui/EventGuard.h"
#include "support/ScriptedDialogs.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

const QString kEuro = QString(QChar(0x20AC));
const QString kEmoji = QString::fromUtf8("\xF0\x9F\x98\x80");

QString rechazo(const QString &sujeto, const QString &caracter)
{
    return QStringLiteral("%1 no admite el carácter \"%2\", que la base de datos no puede guardar: escríbalo sin él.")
        .arg(sujeto, caracter);
}

// Where typing reaches a box: the focused widget (a combo box has the focus
// itself and hands its keys on to its line edit).
QWidget *teclado(QWidget *caja)
{
    return caja;
}

// Where the mouse, its menu and drops reach a box.
QWidget *raton(QWidget *caja)
{
    if (auto *area = qobject_cast<QAbstractScrollArea *>(caja))
        return area->viewport();
    if (auto *combo = qobject_cast<QComboBox *>(caja))
        return combo->lineEdit();
    return caja;
}

QString texto(QWidget *caja)
{
    if (auto *p = qobject_cast<QPlainTextEdit *>(caja))
        return p->toPlainText();
    if (auto *t = qobject_cast<QTextEdit *>(caja))
        return t->toPlainText();
    if (auto *c = qobject_cast<QComboBox *>(caja))
        return c->currentText();
    return qobject_cast<QLineEdit *>(caja)->text();
}

void ponerTexto(QWidget *caja, const QString &t)
{
    // The cursor at the end, as after typing it.
    if (auto *p = qobject_cast<QPlainTextEdit *>(caja)) {
        p->setPlainText(t);
        p->moveCursor(QTextCursor::End);
    } else if (auto *r = qobject_cast<QTextEdit *>(caja)) {
        r->setPlainText(t);
        r->moveCursor(QTextCursor::End);
    }
    else if (auto *c = qobject_cast<QComboBox *>(caja))
        c->setEditText(t);
    else
        qobject_cast<QLineEdit *>(caja)->setText(t);
}

void pegarConMenu(QWidget *caja)
{
    QWidget *w = raton(caja);
    const QPoint centro = w->rect().center();
    QContextMenuEvent menu(QContextMenuEvent::Mouse, centro, w->mapToGlobal(centro));
    QApplication::sendEvent(w, &menu);
    QMenu *abierto = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (abierto = qobject_cast<QMenu *>(QApplication::activePopupWidget())); }));
    QAction *pegar = nullptr;
    for (QAction *a : abierto->actions())
        if (TqvFiltroTecleo::EsAccionPegar(a))
            pegar = a;
    ASSERT_NE(pegar, nullptr);
    QTest::mouseClick(abierto, Qt::LeftButton, {}, abierto->actionGeometry(pegar).center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QApplication::activePopupWidget(); }));
}

// Every way a character reaches a box.
struct Forma {
    const char *nombre;
    std::function<void(QWidget *)> escribir;
    QString caracter;
};

std::vector<Forma> Formas()
{
    std::vector<Forma> formas = {
        {"tecla del euro",
         [](QWidget *c) { QTest::sendKeyEvent(QTest::Click, teclado(c), Qt::Key_unknown, kEuro, Qt::NoModifier); },
         kEuro},
        {"emoji tecleado",
         [](QWidget *c) {
             QKeyEvent tecla(QEvent::KeyPress, 0, Qt::NoModifier, kEmoji);
             QApplication::sendEvent(teclado(c), &tecla);
         },
         kEmoji},
        {"Ctrl+V",
         [](QWidget *c) {
             QApplication::clipboard()->setText(QStringLiteral("coste 5 ") + kEuro + QStringLiteral(" mes"));
             QTest::keyClick(teclado(c), Qt::Key_V, Qt::ControlModifier);
         },
         kEuro},
        {"Mayús+Insert",
         [](QWidget *c) {
             QApplication::clipboard()->setText(QStringLiteral("hola ") + kEmoji);
             QTest::keyClick(teclado(c), Qt::Key_Insert, Qt::ShiftModifier);
         },
         kEmoji},
        {"Pegar del menú",
         [](QWidget *c) {
             QApplication::clipboard()->setText(QStringLiteral("5 ") + kEuro);
             pegarConMenu(c);
         },
         kEuro},
        {"soltar",
         [](QWidget *c) {
             QMimeData datos;
             datos.setText(QStringLiteral("linea\n") + kEuro);
             QWidget *w = raton(c);
             // The drag enters the box first, which makes it the target of the drop.
             QDragEnterEvent entra(w->rect().center(), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(w, &entra);
             ASSERT_TRUE(entra.isAccepted());
             QDropEvent suelta(QPointF(w->rect().center()), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(w, &suelta);
         },
         kEuro},
    };
    if (QApplication::clipboard()->supportsSelection())
        formas.push_back({"botón central",
                          [](QWidget *c) {
                              QApplication::clipboard()->setText(kEuro, QClipboard::Selection);
                              QTest::mouseClick(raton(c), Qt::MiddleButton);
                          },
                          kEuro});
    return formas;
}

// A window holding one box of a kind the program has.
struct Caja {
    const char *nombre;
    std::function<QWidget *(QWidget &ventana)> crear;
    QString sujeto;
};

QWidget *enFormulario(QWidget &ventana, const QString &rotulo, QWidget *caja)
{
    auto *formulario = new QFormLayout(&ventana);
    formulario->addRow(rotulo, caja);
    return caja;
}

class CajasTexto : public ::testing::Test {
protected:
    void SetUp() override { InstalarGuardaEventos(); }
    void TearDown() override { ui::setExceptionReporter({}); }

    QStringList avisos() const
    {
        QStringList textos;
        for (const ui::DialogRequest &r : dialogs.shown())
            textos << r.text + r.details;
        return textos;
    }

    ScriptedDialogs dialogs;
};

TEST_F(CajasTexto, AMultiLineBoxOrAnEditableComboRefusesWhereTypedOrPastedWhatTheDatabaseCannotHold)
{
    const std::vector<Caja> cajas = {
        {"memo de datos",
         [](QWidget &v) { return enFormulario(v, QStringLiteral("Observaciones:"), new TqvDBMemo(&v)); },
         QStringLiteral("La casilla \"Observaciones\"")},
        {"notas de un filtro guardado",
         [](QWidget &v) {
             auto *g = new TFormInsertarFiltro(&v);
             g->setWindowFlags(Qt::Widget);
             (new QVBoxLayout(&v))->addWidget(g);
             return static_cast<QWidget *>(g->MemoObservaciones);
         },
         QStringLiteral("La casilla \"Observaciones\"")},
        {"texto enriquecido",
         [](QWidget &v) {
             auto *t = new QTextEdit(&v);
             TqvFiltroTecleo::InstalarTextoGuardable(t);
             return enFormulario(v, QStringLiteral("Notas"), t);
         },
         QStringLiteral("La casilla \"Notas\"")},
        {"selector editable",
         [](QWidget &v) {
             auto *c = new QComboBox(&v);
             c->setEditable(true);
             c->setInsertPolicy(QComboBox::NoInsert);
             TqvFiltroTecleo::InstalarTextoGuardable(c);
             return enFormulario(v, QStringLiteral("Fil&trado Por:"), c);
         },
         QStringLiteral("La casilla \"Filtrado Por\"")},
    };
    for (const Caja &c : cajas) {
        SCOPED_TRACE(c.nombre);
        QWidget ventana;
        QWidget *caja = c.crear(ventana);
        ventana.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
        ponerTexto(caja, QStringLiteral("antes"));
        teclado(caja)->setFocus();
        EXPECT_TRUE(TqvFiltroTecleo::CajasSinFiltro(&ventana).isEmpty());
        for (const Forma &f : Formas()) {
            SCOPED_TRACE(f.nombre);
            dialogs.clear();
            f.escribir(caja);
            QApplication::processEvents();
            EXPECT_EQ(avisos().join(QLatin1Char('|')).toStdString(), rechazo(c.sujeto, f.caracter).toStdString());
            EXPECT_EQ(texto(caja), QStringLiteral("antes"));
        }
        // What the database holds goes in as typed or pasted, the line breaks
        // of a multi-line box included.
        dialogs.clear();
        ponerTexto(caja, QStringLiteral("antes")); // the cursor at the end again, where a drag left it
        QTest::keyClicks(teclado(caja), QStringLiteral(" a"));
        QTest::sendKeyEvent(QTest::Click, teclado(caja), Qt::Key_unknown, QStringLiteral("\u00F1"), Qt::NoModifier);
        QTest::keyClicks(teclado(caja), QStringLiteral("o"));
        const bool multilinea = qobject_cast<QAbstractScrollArea *>(caja) != nullptr;
        QApplication::clipboard()->setText(multilinea ? QStringLiteral("\nmes") : QStringLiteral(" mes"));
        QTest::keyClick(teclado(caja), Qt::Key_V, Qt::ControlModifier);
        EXPECT_TRUE(dialogs.shown().empty()) << avisos().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(texto(caja), multilinea ? QStringLiteral("antes año\nmes") : QStringLiteral("antes año mes"));
    }
}

// A text the program placed in a box (read from elsewhere) meets the filter
// at "Aceptar": the dialog stays, with its typing, on the page of the box,
// the focus in it; mended, "Aceptar" closes it.
TEST_F(CajasTexto, ARefusalAtAcceptKeepsTheDialogItsTypingAndTheFocusInTheBox)
{
    struct Caso {
        const char *nombre;
        std::function<QWidget *(TFormInsertarFiltro &)> caja;
        QString sujeto;
    };
    const Caso casos[] = {
        {"notas", [](TFormInsertarFiltro &g) -> QWidget * { return g.MemoObservaciones; },
         QStringLiteral("La casilla \"Observaciones\"")},
        {"nombre", [](TFormInsertarFiltro &g) -> QWidget * { return g.EditNombre; },
         QStringLiteral("La casilla \"Nombre\"")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        TFormInsertarFiltro g;
        g.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
        QTest::keyClicks(g.EditNombre, QStringLiteral("Filtro euro"));
        QTest::keyClicks(g.MemoObservaciones, QStringLiteral("coste mensual"));
        QWidget *caja = c.caja(g);
        const QString puesto = texto(caja) + QStringLiteral(" 5 ") + kEuro;
        ponerTexto(caja, puesto);
        g.Paginas->setCurrentIndex(2);
        dialogs.clear();
        g.BotonAceptar->click();
        EXPECT_EQ(avisos().join(QLatin1Char('|')).toStdString(), rechazo(c.sujeto, kEuro).toStdString());
        EXPECT_TRUE(g.isVisible());
        EXPECT_NE(g.result(), int(QDialog::Accepted));
        EXPECT_EQ(g.Paginas->currentIndex(), 0) << "the page of the box refused";
        EXPECT_EQ(g.focusWidget(), caja);
        EXPECT_EQ(texto(caja), puesto);
        EXPECT_EQ(g.EditNombre->text().left(11), QStringLiteral("Filtro euro"));
        EXPECT_TRUE(g.MemoObservaciones->toPlainText().startsWith(QStringLiteral("coste mensual")));

        // Mended, it closes.
        ponerTexto(caja, QString(puesto).remove(kEuro));
        dialogs.clear();
        g.BotonAceptar->click();
        EXPECT_TRUE(dialogs.shown().empty()) << avisos().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(g.result(), int(QDialog::Accepted));
        EXPECT_FALSE(g.isVisible());
    }
}

// The saved filter's notes stop at the 1,024 characters their column
// keeps, typed or pasted: nothing shown is cut when it is stored.
TEST_F(CajasTexto, TheSavedFiltersNotesTakeNoMoreThanTheirColumnKeeps)
{
    TFormInsertarFiltro g;
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    g.MemoObservaciones->setFocus();
    QApplication::clipboard()->setText(QString(1100, QLatin1Char('n')));
    QTest::keyClick(g.MemoObservaciones, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(g.MemoObservaciones->toPlainText().size(), 1024);
    QTest::keyClicks(g.MemoObservaciones, QStringLiteral("MAS"));
    QTest::keyClick(g.MemoObservaciones, Qt::Key_Return);
    EXPECT_EQ(g.MemoObservaciones->toPlainText(), QString(1024, QLatin1Char('n')));
}

// The dialog's own check is the same rule: refused, the dialog stays open;
// cancelling is never refused.
TEST_F(CajasTexto, ADialogsOwnCheckKeepsItOpenAndCancelAlwaysCloses)
{
    struct Dialogo : TqvDialogo {
        bool admitir = false;
        int comprobado = 0;
        bool Aceptable() override
        {
            ++comprobado;
            return admitir;
        }
    } d;
    auto *memo = new QPlainTextEdit(&d);
    TqvFiltroTecleo::InstalarTextoGuardable(memo);
    memo->setPlainText(kEmoji);
    d.show();
    d.accept();
    EXPECT_EQ(d.comprobado, 0) << "the boxes first: the dialog's own check only after them";
    EXPECT_TRUE(d.isVisible());
    memo->setPlainText(QStringLiteral("bien"));
    d.accept();
    EXPECT_EQ(d.comprobado, 1);
    EXPECT_TRUE(d.isVisible());
    memo->setPlainText(kEmoji);
    d.reject();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), int(QDialog::Rejected));
    d.show();
    memo->setPlainText(QStringLiteral("bien"));
    d.admitir = true;
    d.accept();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), int(QDialog::Accepted));
}

} // namespace
