// Every box of the three layouts, bound to a field or kept apart, declares
// its kind, and every box of a kind takes what that kind's rule admits,
// typed or pasted with real keys into the real window: a tax id its letters
// and digits in capitals, a telephone and a whole number their digits, a
// pro-rata type "G", "E" or nothing, a text no character the database or
// the document cannot hold, refused with one Spanish sentence naming the
// box. The 2012 pro-rata rows 2 to 5 are amount and percentage boxes whose
// typed form is filed as the document's decimal form and reads back.
#include "capas_anterior.h"
#include "empresa_modelo390.h"
#include "teclear_casilla.h"

#include "app/FormatoNumerico.h"
#include "components/qvBoton.h"
#include "components/qvDBEdit.h"
#include "components/qvFiltroTecleo.h"
#include "modelo390/Modelo390.h"
#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/CatalogoModelo390.h"
#include "modelo390/engine/CatalogoModelo390_2011.h"
#include "modelo390/engine/CatalogoModelo390_2012.h"
#include "modelo390/engine/ClasesLibresModelo390Anterior.h"
#include "modelo390/engine/ComprobacionCasillasModelo390.h"
#include "modelo390/engine/ErrorModelo390.h"
#include "modelo390/engine/OtrosXmlModelo390_2012.h"
#include "modelo390/engine/ReglasClaseCasilla.h"
#include "platform/dataset/Field.h"
#include "support/AvisosMostrados.h"
#include "support/TecleoConAviso.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>

namespace {

using anterior390::Capa;
using anterior390::Instalacion;

const char *nombreClase(ClaseCasilla c)
{
    switch (c) {
    case ClaseCasilla::SinDeclarar:
        return "sin declarar";
    case ClaseCasilla::Importe:
        return "importe";
    case ClaseCasilla::Porcentaje:
        return "porcentaje";
    case ClaseCasilla::Entero:
        return "entero";
    case ClaseCasilla::Nif:
        return "NIF";
    case ClaseCasilla::Telefono:
        return "teléfono";
    case ClaseCasilla::TipoProrrata:
        return "tipo de prorrata";
    case ClaseCasilla::Texto:
        return "texto";
    case ClaseCasilla::Marca:
        return "marca";
    case ClaseCasilla::SiNo:
        return "sí o no";
    case ClaseCasilla::Fecha:
        return "fecha";
    }
    return "?";
}

TEST(ClasesCasillas, EveryBoxOfTheThreeLayoutsBoundOrKeptDeclaresItsKind)
{
    const struct {
        const char *diseno;
        const CatalogoCasillas &catalogo;
    } catalogos[] = {{"actual", CatalogoModelo390()},
                     {"2012", CatalogoModelo390_2012()},
                     {"2011", CatalogoModelo390_2011()}};
    for (const auto &d : catalogos) {
        for (const Casilla &c : d.catalogo.casillas()) {
            if (!c.visible)
                continue;
            EXPECT_NE(c.clase, ClaseCasilla::SinDeclarar) << d.diseno << " " << c.clave.pagina << " "
                                                          << c.clave.casilla.toStdString();
        }
    }
    // The 2012 boxes kept in "OtrosXML.ini": a field of the record by its
    // box, any other by its key.
    for (const QString &clave : ClavesOtrosXml()) {
        const Casilla *c = CatalogoModelo390_2012().buscarColumna(clave);
        const ClaseCasilla clase = c ? c->clase : ClaseLibreModelo390_2012(clave);
        EXPECT_NE(clase, ClaseCasilla::SinDeclarar) << clave.toStdString();
    }
    // The kinds the tax ids, pro-rata rows and phones must have.
    const struct {
        const CatalogoCasillas &catalogo;
        ClaveCasilla clave;
        ClaseCasilla clase;
    } declaradas[] = {
        {CatalogoModelo390(), {1, "4_PJ_PP_NIF_2"}, ClaseCasilla::Nif},
        {CatalogoModelo390(), {1, "4_PF_REPRE_TELEFONO"}, ClaseCasilla::Telefono},
        {CatalogoModelo390(), {7, "137"}, ClaseCasilla::TipoProrrata},
        {CatalogoModelo390(), {6, "87"}, ClaseCasilla::Porcentaje},
        {CatalogoModelo390_2012(), {1, "Ident_NIF2"}, ClaseCasilla::Nif},
        {CatalogoModelo390_2012(), {1, "Telefono2"}, ClaseCasilla::Telefono},
        {CatalogoModelo390_2012(), {7, "117"}, ClaseCasilla::TipoProrrata},
        {CatalogoModelo390_2012(), {6, "88"}, ClaseCasilla::Porcentaje},
        {CatalogoModelo390_2011(), {1, "NIFEntidadDominante"}, ClaseCasilla::Nif},
        {CatalogoModelo390_2011(), {6, "91"}, ClaseCasilla::Porcentaje},
        {CatalogoModelo390_2011(), {7, "111"}, ClaseCasilla::Importe},
        {CatalogoModelo390_2011(), {7, "113"}, ClaseCasilla::Importe},
    };
    for (const auto &d : declaradas)
        EXPECT_EQ(d.catalogo.casilla(d.clave).clase, d.clase) << d.clave.casilla.toStdString();
    const struct {
        const char *clave;
        ClaseCasilla en2012;
        ClaseCasilla en2011;
    } libres[] = {
        {"Nif_3", ClaseCasilla::Nif, ClaseCasilla::Nif},
        {"Pro_ImporteTotal_2", ClaseCasilla::Importe, ClaseCasilla::Importe},
        {"Pro_PocProrrata_5", ClaseCasilla::Porcentaje, ClaseCasilla::Porcentaje},
        {"Pro_Tipo_4", ClaseCasilla::TipoProrrata, ClaseCasilla::TipoProrrata},
        {"CNAE_3", ClaseCasilla::Texto, ClaseCasilla::SinDeclarar},
        {"Casilla_111", ClaseCasilla::SinDeclarar, ClaseCasilla::SinDeclarar},
        {"DecSustitutiva", ClaseCasilla::Marca, ClaseCasilla::Marca},
        {"NoEsUnaCasilla", ClaseCasilla::SinDeclarar, ClaseCasilla::SinDeclarar},
    };
    for (const auto &l : libres) {
        EXPECT_EQ(ClaseLibreModelo390_2012(QString::fromLatin1(l.clave)), l.en2012) << l.clave;
        EXPECT_EQ(ClaseLibreModelo390_2011(QString::fromLatin1(l.clave)), l.en2011) << l.clave;
    }
}

// Each kind's rule over its bad values: what the box takes of a text typed
// or pasted, or the sentence that refuses it, and the check of what a box
// holds as it is left and at the confirmation.
TEST(ClasesCasillas, EachKindTakesWhatItsRuleAdmitsOrRefusesItNamingTheBox)
{
    const QString nombre = QStringLiteral("La casilla 9 de la página 1");
    const QString noGuardable = QStringLiteral("La casilla 9 de la página 1 no admite el carácter \"%1\", que ni la "
                                               "base de datos ni el fichero de la Agencia Tributaria pueden guardar: "
                                               "escríbalo sin él.");
    const struct {
        ClaseCasilla clase;
        QString tecleado;
        QString admitido; // what the box takes...
        QString aviso;    // ...or the notice refusing it all
    } tecleos[] = {
        {ClaseCasilla::Nif, QStringLiteral("21.765.432-a"), QStringLiteral("21765432A"), {}},
        {ClaseCasilla::Nif, QStringLiteral(" b-4691 2341€ "), QStringLiteral("B46912341"), {}},
        {ClaseCasilla::Telefono, QStringLiteral("963-45-67-89"), QStringLiteral("963456789"), {}},
        {ClaseCasilla::Telefono, QStringLiteral("(+34) 96 511"), QStringLiteral("3496511"), {}},
        {ClaseCasilla::Entero, QStringLiteral(" 12 3"), QStringLiteral("123"), {}},
        {ClaseCasilla::Entero, QStringLiteral("-1.2a3"), {},
         nombre + QStringLiteral(" solo admite un número entero: no admite \"-1.2a3\".")},
        {ClaseCasilla::Entero, QStringLiteral("a"), {}, nombre + QStringLiteral(" solo admite un número entero: no admite \"a\".")},
        {ClaseCasilla::TipoProrrata, QStringLiteral("x"), QString(), {}},
        {ClaseCasilla::TipoProrrata, QStringLiteral("g"), QStringLiteral("G"), {}},
        {ClaseCasilla::TipoProrrata, QStringLiteral("Xe"), QStringLiteral("E"), {}},
        {ClaseCasilla::Texto, QStringLiteral("Año Ñ ü ç º"), QStringLiteral("Año Ñ ü ç º"), {}},
        {ClaseCasilla::Texto, QStringLiteral("100 €"), {}, noGuardable.arg(QStringLiteral("€"))},
        {ClaseCasilla::Texto, QStringLiteral("“Hola”"), {}, noGuardable.arg(QStringLiteral("“"))},
        {ClaseCasilla::Texto, QStringLiteral("etc…"), {}, noGuardable.arg(QStringLiteral("…"))},
        {ClaseCasilla::Texto, QStringLiteral("a\u2019b"), {}, noGuardable.arg(QStringLiteral("\u2019"))},
        {ClaseCasilla::Texto, QStringLiteral("\u0141\u00f3dz"), {}, noGuardable.arg(QStringLiteral("\u0141"))},
        {ClaseCasilla::Texto, QString::fromUcs4(U"x\U0001F600"), {}, noGuardable.arg(QString::fromUcs4(U"\U0001F600"))},
        // Amounts are read as the box is left.
        {ClaseCasilla::Importe, QStringLiteral("-1.000,50"), QStringLiteral("-1.000,50"), {}},
        {ClaseCasilla::Porcentaje, QStringLiteral("150"), QStringLiteral("150"), {}},
    };
    for (const auto &t : tecleos) {
        SCOPED_TRACE(std::string(nombreClase(t.clase)) + " " + t.tecleado.toStdString());
        if (t.aviso.isEmpty()) {
            EXPECT_EQ(TecleoAdmitido(t.clase, nombre, t.tecleado), t.admitido);
            continue;
        }
        try {
            TecleoAdmitido(t.clase, nombre, t.tecleado);
            ADD_FAILURE() << "admitido";
        } catch (const RechazoModelo390 &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), t.aviso);
        }
    }

    const struct {
        ClaseCasilla clase;
        QString guardado;
        QString aviso; // empty: admitted
    } guardados[] = {
        {ClaseCasilla::Nif, QStringLiteral("21765432A"), {}},
        {ClaseCasilla::Nif, QStringLiteral("21.765.432-A"),
         nombre + QStringLiteral(" no admite el NIF \"21.765.432-A\": escríbalo con sus nueve letras y cifras, sin "
                                 "separadores: 21765432A.")},
        {ClaseCasilla::Nif, QStringLiteral("12345678A"),
         nombre + QStringLiteral(" no admite el NIF \"12345678A\": no es un NIF válido.")},
        {ClaseCasilla::TipoProrrata, QStringLiteral("G"), {}},
        {ClaseCasilla::TipoProrrata, QStringLiteral("X"),
         nombre + QStringLiteral(" no admite \"X\": solo admite \"G\", \"E\" o nada.")},
        {ClaseCasilla::TipoProrrata, QStringLiteral("e"), {}},
        {ClaseCasilla::TipoProrrata, QStringLiteral("GE"),
         nombre + QStringLiteral(" no admite \"GE\": solo admite \"G\", \"E\" o nada.")},
        {ClaseCasilla::Texto, QStringLiteral("SEÑOR €"), noGuardable.arg(QStringLiteral("€"))},
        {ClaseCasilla::Texto, QStringLiteral("   "), {}},
        {ClaseCasilla::Telefono, QStringLiteral("963-45"), {}},
    };
    for (const auto &g : guardados) {
        SCOPED_TRACE(std::string(nombreClase(g.clase)) + " " + g.guardado.toStdString());
        EXPECT_EQ(RechazoClase(g.clase, nombre, g.guardado).value_or(QString()), g.aviso);
    }
}

// The edits of a window that stand for a box, with their kind and name.
struct EditDeCasilla {
    QLineEdit *edit;
    ClaseCasilla clase;
};

// A bad value of each kind typed with real keys into every box of it the
// window lets the user type into, then a paste by the context menu's
// "Pegar", Ctrl+V and Shift+Insert into the first box of each kind: the box
// shows what its kind takes, or one notice naming the box refuses it all
// and the box keeps what it held.
struct Tecleo {
    const char *tecleado;
    const char *muestra; // nullptr: refused, the box as it was
};

const Tecleo *tecleoDe(ClaseCasilla Clase)
{
    static const Tecleo nif{"b-46.912.341", "B46912341"};
    static const Tecleo telefono{"963-45-67-89", "963456789"};
    static const Tecleo entero{"20a6", nullptr};
    static const Tecleo tipo{"xg", "G"};
    static const Tecleo texto{"A\u20ac", nullptr};
    switch (Clase) {
    case ClaseCasilla::Nif:
        return &nif;
    case ClaseCasilla::Telefono:
        return &telefono;
    case ClaseCasilla::Entero:
        return &entero;
    case ClaseCasilla::TipoProrrata:
        return &tipo;
    case ClaseCasilla::Texto:
        return &texto;
    default:
        return nullptr;
    }
}

void pegarConMenu(QLineEdit *Edit)
{
    QContextMenuEvent menu(QContextMenuEvent::Mouse, Edit->rect().center(), Edit->mapToGlobal(Edit->rect().center()));
    QApplication::sendEvent(Edit, &menu);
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

// Each character as a key typed, one beyond ASCII ("€") as the keyboard
// gives it: its text on a key of no code.
void teclearTexto(QLineEdit *Edit, const QString &Texto)
{
    for (QChar c : Texto) {
        if (c.unicode() < 0x80)
            QTest::keyClicks(Edit, QString(c));
        else
            QTest::sendKeyEvent(QTest::Click, Edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void entrar(QTabWidget *Paginas, QLineEdit *Edit)
{
    MostrarPaginaDe(Paginas, Edit);
    QTest::mouseClick(Edit, Qt::LeftButton, {}, Edit->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Edit->hasFocus(); })) << Edit->objectName().toStdString();
    QTest::sendKeyEvent(QTest::Click, Edit, Qt::Key_A, QString(QChar(0x01)), Qt::ControlModifier);
}

// The edit is shown on a page the user can open.
bool aLaVista(QTabWidget *Paginas, QLineEdit *Edit)
{
    for (int i = 0; i < Paginas->count(); ++i) {
        if (Paginas->widget(i)->isAncestorOf(Edit))
            return Paginas->isTabVisible(i) && Edit->isVisibleTo(Paginas->widget(i));
    }
    return false;
}

void probarCasillas(QTabWidget *Paginas, const std::vector<EditDeCasilla> &Edits, ScriptedDialogs &Dialogos,
                    const std::function<QString(QLineEdit *)> &Nombre)
{
    std::set<ClaseCasilla> pegadas;
    int probadas = 0;
    for (const EditDeCasilla &e : Edits) {
        const Tecleo *t = tecleoDe(e.clase);
        if (!t || !e.edit->isEnabled() || e.edit->isReadOnly() || e.edit->focusPolicy() == Qt::NoFocus
            || !aLaVista(Paginas, e.edit))
            continue;
        SCOPED_TRACE(e.edit->objectName().toStdString() + " " + nombreClase(e.clase));
        ++probadas;
        // Pasted by each way into the first box of its kind.
        // A whole number's key is refused as the program's notice takes the
        // focus, and the keys typed after it land in the notice.
        const bool entero = e.clase == ClaseCasilla::Entero;
        std::vector<std::function<void()>> formas = {[&] {
            if (entero)
                TeclearConAviso(e.edit, Dialogos, QString::fromUtf8(t->tecleado));
            else
                teclearTexto(e.edit, QString::fromUtf8(t->tecleado));
        }};
        const bool primera = pegadas.insert(e.clase).second;
        if (primera && e.clase == ClaseCasilla::Texto) {
            // A character beyond the first plane comes as one key with both
            // halves of its pair: refused where typed as well.
            const QString emoji = QString::fromUcs4(U"\U0001F600");
            entrar(Paginas, e.edit);
            const QString antes = e.edit->text();
            Dialogos.clear();
            QTest::sendKeyEvent(QTest::Click, e.edit, Qt::Key_unknown, emoji, Qt::NoModifier);
            EXPECT_EQ(e.edit->text(), antes);
            ASSERT_EQ(Dialogos.shown().size(), 1u) << Dialogos.kinds().join(' ').toStdString();
            EXPECT_EQ(Dialogos.shown()[0].text,
                      QStringLiteral("%1 no admite el carácter \"%2\", que ni la base de datos ni el fichero de la "
                                     "Agencia Tributaria pueden guardar: escríbalo sin él.")
                          .arg(Nombre(e.edit), emoji));
            // A text of several lines pasted by any way is one line with
            // blanks where its breaks and tabs were.
            const std::function<void()> pegados[] = {
                [&] { pegarConMenu(e.edit); },
                [&] { QTest::keyClick(e.edit, Qt::Key_V, Qt::ControlModifier); },
                [&] { QTest::sendKeyEvent(QTest::Click, e.edit, Qt::Key_Insert, QString(), Qt::ShiftModifier); },
            };
            for (const auto &pegar : pegados) {
                QApplication::clipboard()->setText(QStringLiteral("UNO\r\nDOS\tTRES"));
                entrar(Paginas, e.edit);
                e.edit->clear();
                Dialogos.clear();
                pegar();
                EXPECT_EQ(e.edit->text(), QStringLiteral("UNO DOS TRES"));
                EXPECT_TRUE(Dialogos.shown().empty()) << Dialogos.kinds().join(' ').toStdString();
                e.edit->setText(antes);
            }
        }
        if (primera) {
            formas.push_back([&] { pegarConMenu(e.edit); });
            formas.push_back([&] { QTest::keyClick(e.edit, Qt::Key_V, Qt::ControlModifier); });
            formas.push_back([&] { QTest::sendKeyEvent(QTest::Click, e.edit, Qt::Key_Insert, QString(), Qt::ShiftModifier); });
        }
        for (size_t f = 0; f < formas.size(); ++f) {
            SCOPED_TRACE(f == 0 ? "tecleado" : "pegado");
            QApplication::clipboard()->setText(QString::fromUtf8(t->tecleado));
            entrar(Paginas, e.edit);
            const QString antes = e.edit->text();
            if (t->muestra)
                e.edit->clear();
            Dialogos.clear();
            formas[f]();
            auto *db = qobject_cast<TqvDBEdit *>(e.edit);
            const QVariant valorAntes = db && db->Field() ? db->Field()->value() : QVariant();
            if (t->muestra) {
                EXPECT_EQ(e.edit->text(), QString::fromUtf8(t->muestra));
                EXPECT_TRUE(Dialogos.shown().empty()) << Dialogos.kinds().join(' ').toStdString();
            } else if (entero) {
                // The box is as it was before that typing, and leaving it
                // writes nothing.
                EXPECT_EQ(e.edit->text(), antes);
                ASSERT_EQ(Dialogos.shown().size(), 1u) << Dialogos.kinds().join(' ').toStdString();
                EXPECT_EQ(Dialogos.shown()[0].text, QStringLiteral("%1 solo admite un número entero: no admite \"%2\".")
                                                        .arg(Nombre(e.edit), f == 0 ? QStringLiteral("a")
                                                                                    : QString::fromUtf8(t->tecleado)));
                Dialogos.clear();
                QTest::keyClick(e.edit, Qt::Key_Tab);
                EXPECT_TRUE(Dialogos.shown().empty()) << Dialogos.kinds().join(' ').toStdString();
                if (db && db->Field()) {
                    EXPECT_EQ(db->Field()->value(), valorAntes);
                }
            } else {
                // Typed, the "A" over what the box held stays and the "€"
                // alone is refused; pasted, the whole text is.
                EXPECT_EQ(e.edit->text(), f == 0 ? QStringLiteral("A") : antes);
                ASSERT_EQ(Dialogos.shown().size(), 1u) << Dialogos.kinds().join(' ').toStdString();
                EXPECT_EQ(Dialogos.shown()[0].text,
                          QStringLiteral("%1 no admite el carácter \"€\", que ni la base de datos ni el fichero de la "
                                         "Agencia Tributaria pueden guardar: escríbalo sin él.")
                              .arg(Nombre(e.edit)));
            }
            e.edit->setText(antes);
        }
    }
    EXPECT_GT(probadas, 10);
    for (ClaseCasilla c : {ClaseCasilla::Nif, ClaseCasilla::Texto, ClaseCasilla::TipoProrrata})
        EXPECT_TRUE(pegadas.count(c)) << nombreClase(c);
}

// An amount or a percentage typed as a Spanish user writes it, or pasted,
// is read as that value and shown so; what no amount reading takes, or
// what the kind does not hold, is refused with one notice naming the box,
// which keeps what it held.
struct TecleoImporte {
    const char *tecleado;
    std::optional<double> valor; // nullopt: refused
    const char *aviso;           // the refusal after the box's name
};

const std::vector<TecleoImporte> &tecleosImporte(ClaseCasilla Clase)
{
    static const std::vector<TecleoImporte> importe = {
        // Every box its first: a whole amount, which adds to the totals
        // without binary noise.
        {"12.500", 12500.0, nullptr},
        {"1.000,50", 1000.5, nullptr},
        {"-3,25", -3.25, nullptr},
        // Thousands points out of place, decimals after a thousands comma,
        // a point that cannot group ("0.125" is no thousands group): the
        // notice says how decimals are written.
        {"1.2,5", std::nullopt, " no admite \"1.2,5\": el punto separa los miles de tres en tres, y los decimales se "
                                "escriben tras una coma, como en 1.234,56."},
        {"1,000.50", std::nullopt, " no admite \"1,000.50\": el punto separa los miles de tres en tres, y los "
                                   "decimales se escriben tras una coma, como en 1.234,56."},
        {"0.125", std::nullopt, " no admite \"0.125\": el punto separa los miles de tres en tres, y los decimales "
                                "se escriben tras una coma, como en 1.234,56."},
        {"12.5", std::nullopt, " no admite \"12.5\": el punto separa los miles de tres en tres, y los decimales se "
                               "escriben tras una coma, como en 1.234,56."},
        // More decimals than the company's would be shown, summed and filed
        // as different numbers; an exponent is no way of writing an amount.
        {"0,005", std::nullopt, " no admite \"0,005\": los importes de la empresa llevan como mucho 2 decimales."},
        {"1e5", std::nullopt, " no admite \"1e5\": no es un importe válido."},
    };
    static const std::vector<TecleoImporte> porcentaje = {
        // Each box its first: the five territory boxes stay within 100.
        {"10,5", 10.5, nullptr},
        {"0,25", 0.25, nullptr},
        {"150", std::nullopt, " no admite el importe 150: debe estar entre "},
        {"1.0,5", std::nullopt, " no admite \"1.0,5\": el punto separa los miles de tres en tres, y los decimales "
                                "se escriben tras una coma, como en 1.234,56."},
        {"10,555", std::nullopt, " no admite \"10,555\": los importes de la empresa llevan como mucho 2 decimales."},
        {"1e1", std::nullopt, " no admite \"1e1\": no es un importe válido."},
    };
    return Clase == ClaseCasilla::Porcentaje ? porcentaje : importe;
}

// What the box holds as the program reads it: its text read as an amount.
std::optional<double> leido(const QLineEdit *Edit)
{
    return Edit->text().isEmpty() ? std::optional<double>(0.0) : LeerImporte(Edit->text());
}

void probarImportes(QTabWidget *Paginas, const std::vector<EditDeCasilla> &Edits, ScriptedDialogs &Dialogos,
                    const std::function<QString(QLineEdit *)> &Nombre)
{
    std::set<ClaseCasilla> primeras;
    int probadas = 0;
    // The percentages first: an amount typed may lock them.
    std::vector<EditDeCasilla> edits;
    for (ClaseCasilla clase : {ClaseCasilla::Porcentaje, ClaseCasilla::Importe})
        std::copy_if(Edits.begin(), Edits.end(), std::back_inserter(edits),
                     [&](const EditDeCasilla &e) { return e.clase == clase; });
    for (const EditDeCasilla &e : edits) {
        if (!e.edit->isEnabled() || e.edit->isReadOnly() || e.edit->focusPolicy() == Qt::NoFocus
            || !aLaVista(Paginas, e.edit))
            continue;
        SCOPED_TRACE(e.edit->objectName().toStdString() + " " + nombreClase(e.clase));
        ++probadas;
        const std::vector<TecleoImporte> &todos = tecleosImporte(e.clase);
        // Every box its kind's first value and every value its kind refuses;
        // the first box of each kind bound to a field all of them, pasted
        // too, and its own display typed back.
        const auto *enlazado = qobject_cast<const TqvDBEdit *>(e.edit);
        const bool primera = enlazado && enlazado->Field() && primeras.insert(e.clase).second;
        for (size_t k = 0; k < todos.size(); ++k) {
            const TecleoImporte &t = todos[k];
            if (!primera && k > 0 && t.valor)
                continue;
            for (const bool pegado : {false, true}) {
                if (pegado && !primera)
                    continue;
                SCOPED_TRACE(std::string(t.tecleado) + (pegado ? " pegado" : " tecleado"));
                QApplication::clipboard()->setText(QString::fromUtf8(t.tecleado));
                entrar(Paginas, e.edit);
                const std::optional<double> antes = leido(e.edit);
                Dialogos.clear();
                if (pegado)
                    pegarConMenu(e.edit);
                else
                    QTest::keyClicks(e.edit, QString::fromUtf8(t.tecleado));
                // The box holds it as typed, whatever it was; box 93 and the
                // volume boxes take digits and separators only, and an
                // exponent's letter typed there never reaches the box, which
                // shows (and then holds) the digits it took.
                const QString tecleado = QString::fromUtf8(t.tecleado);
                if (!pegado && tecleado.contains(QLatin1Char('e')) && e.edit->text() != tecleado) {
                    EXPECT_EQ(e.edit->text(), QString(tecleado).remove(QLatin1Char('e')));
                    QTest::keyClick(e.edit, Qt::Key_Tab);
                    continue;
                }
                EXPECT_EQ(e.edit->text(), tecleado);
                QTest::keyClick(e.edit, Qt::Key_Tab);
                if (t.valor) {
                    EXPECT_TRUE(Dialogos.shown().empty()) << Dialogos.kinds().join(' ').toStdString() << " "
                                                          << (Dialogos.shown().empty() ? std::string() : Dialogos.shown()[0].text.toStdString());
                    // A total the rules recompute as it is left shows the
                    // sum: the first box of each kind is no such total.
                    if (!primera || pegado)
                        continue;
                    EXPECT_EQ(leido(e.edit), t.valor) << e.edit->text().toStdString();
                    // What the field stores is what the box shows.
                    if (enlazado->Field()->dataType() == ds::FieldType::Float) {
                        EXPECT_EQ(enlazado->Field()->asFloat(), *t.valor);
                    }
                    // The box's display typed back is the same value.
                    const QString mostrado = e.edit->text();
                    entrar(Paginas, e.edit);
                    QTest::keyClicks(e.edit, mostrado);
                    QTest::keyClick(e.edit, Qt::Key_Tab);
                    EXPECT_TRUE(Dialogos.shown().empty()) << Dialogos.kinds().join(' ').toStdString();
                    EXPECT_EQ(leido(e.edit), t.valor) << mostrado.toStdString() << " -> " << e.edit->text().toStdString();
                } else {
                    ASSERT_EQ(Dialogos.shown().size(), 1u) << Dialogos.kinds().join(' ').toStdString();
                    const QString aviso = Dialogos.shown()[0].text;
                    EXPECT_TRUE(aviso.startsWith(Nombre(e.edit) + QString::fromUtf8(t.aviso))) << aviso.toStdString()
                                                                                              << " / " << Nombre(e.edit).toStdString();
                    EXPECT_EQ(leido(e.edit), antes) << e.edit->text().toStdString();
                }
            }
        }
    }
    EXPECT_GT(probadas, 10);
    EXPECT_TRUE(primeras.count(ClaseCasilla::Importe));
    EXPECT_TRUE(primeras.count(ClaseCasilla::Porcentaje));
}

TEST(ClasesCasillas, EveryBoxOfTheCurrentLayoutsWindowTakesWhatItsKindAdmitsTypedOrPasted)
{
    fixtures::DemoCompanyOptions o;
    o.seed = 4242;
    o.fiscalYear = 2016;
    o.naturalPerson = true;
    empresa390::EmpresaModelo390 empresa(o);
    TFormModelo390 ventana(empresa.datos);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    QTest::mouseClick(ventana.findChild<TqvBoton *>(QStringLiteral("qvBotonNuevaLiquidacion")), Qt::LeftButton);
    std::vector<EditDeCasilla> edits;
    for (TqvDBEdit *e : ventana.findChildren<TqvDBEdit *>()) {
        if (const Casilla *c = CatalogoModelo390().buscarColumna(e->DataField()))
            edits.push_back({e, c->clase});
    }
    const auto nombre = [&](QLineEdit *Edit) {
        const auto *db = qobject_cast<TqvDBEdit *>(Edit);
        return NombreCasillaModelo390(CatalogoModelo390().buscarColumna(db->DataField())->clave);
    };
    probarCasillas(ventana.PageControl1(), edits, empresa.dialogos, nombre);
    probarImportes(ventana.PageControl1(), edits, empresa.dialogos, nombre);
}

void ventanaAnterior(const Capa &c)
{
    Instalacion i(c);
    std::unique_ptr<TFormModelo390Anterior> ventana = c.ventana(i.empresa.datos);
    empresa390::mostrarActiva(*ventana);
    QTest::mouseClick(ventana->control<TqvBoton>(QStringLiteral("qvBotonNuevaLiquidacion")), Qt::LeftButton);
    // The territory percentages open to typing.
    TeclearCasilla(*ventana, QStringLiteral("CompCuotasEjercicioAnterior"), QStringLiteral("0"));
    std::vector<EditDeCasilla> edits;
    for (QLineEdit *e : ventana->findChildren<QLineEdit *>()) {
        const ClaseCasilla clase = ventana->ClaseDeEdit(e);
        if (clase != ClaseCasilla::SinDeclarar)
            edits.push_back({e, clase});
    }
    const auto nombre = [&](QLineEdit *Edit) { return ventana->NombreDeEdit(Edit); };
    probarCasillas(ventana->PageControl1(), edits, i.empresa.dialogos, nombre);
    probarImportes(ventana->PageControl1(), edits, i.empresa.dialogos, nombre);
}

TEST(ClasesCasillas, EveryBoxOfThe2012WindowBoundOrKeptTakesWhatItsKindAdmitsTypedOrPasted)
{
    ventanaAnterior(anterior390::capa2012());
}

// A box kept apart names its row: a pro-rata row's activity as the current
// layout names it, a "Por poder" box by its row, a column of a table with
// no caption on its row by its heading and row.
TEST(ClasesCasillas, The2012BoxesKeptApartAreNamedWithTheirRow)
{
    const Capa c = anterior390::capa2012();
    Instalacion i(c);
    std::unique_ptr<TFormModelo390Anterior> ventana = c.ventana(i.empresa.datos);
    const struct {
        const char *control;
        const char *nombre;
    } casos[] = {
        {"qvDBEdit_Pro_Actividad_3", "La casilla \"Actividad de la prorrata 3\" de la página 7"},
        {"qvDBEdit_Pro_Tipo_4", "La casilla 132 de la página 7"},
        {"qvDBEditNif_2", "La casilla \"NIF\" de la fila 2 de \"Por poder,\" (Firma) de la página 1"},
        {"qvDBEdit_OtrasDescripcion_2", "La casilla \"Descripción\" de la fila 4 (Datos estadísticos) de la página 1"},
    };
    for (const auto &caso : casos) {
        auto *edit = ventana->control<QLineEdit>(QString::fromLatin1(caso.control));
        ASSERT_NE(edit, nullptr) << caso.control;
        EXPECT_EQ(ventana->NombreDeEdit(edit), QString::fromUtf8(caso.nombre))
            << caso.control << ": " << ventana->NombreDeEdit(edit).toStdString();
    }
}

TEST(ClasesCasillas, EveryBoxOfThe2011WindowTakesWhatItsKindAdmitsTypedOrPasted)
{
    ventanaAnterior(anterior390::capa2011());
}

// Typed into a box with real keys over what it held, left with Tab.
void teclear(TFormModelo390Anterior &Ventana, const char *Control, const QString &Texto)
{
    auto *edit = Ventana.control<QLineEdit>(QString::fromLatin1(Control));
    ASSERT_NE(edit, nullptr) << Control;
    entrar(Ventana.PageControl1(), edit);
    QTest::keyClicks(edit, Texto);
    QTest::keyClick(edit, Qt::Key_Tab);
}

QString texto(TFormModelo390Anterior &Ventana, const char *Control)
{
    auto *edit = Ventana.control<QLineEdit>(QString::fromLatin1(Control));
    return edit ? edit->text() : QStringLiteral("(sin control)");
}

// Rows 2 to 5 of the 2012 pro-rata take amounts as the other amount boxes
// do: "12.500" is twelve thousand five hundred, "1.000,50" a thousand and a
// half, "40,5" forty and a half. The document files them in its decimal
// form, with row 1's elements empty and filled; the return opens again
// without a notice, shows the same amounts, and files the same bytes.
TEST(ClasesCasillas, The2012ProRataRows2To5FileTypedAmountsInTheDocumentsFormAndReadThemBack)
{
    const Capa c = anterior390::capa2012();
    for (const bool fila1 : {false, true}) {
        SCOPED_TRACE(fila1 ? "fila 1 rellena" : "fila 1 vacía");
        Instalacion i(c);
        QByteArray primero;
        {
            std::unique_ptr<TFormModelo390Anterior> ventana = c.ventana(i.empresa.datos);
            empresa390::mostrarActiva(*ventana);
            QTest::mouseClick(ventana->control<TqvBoton>(QStringLiteral("qvBotonNuevaLiquidacion")), Qt::LeftButton);
            for (const char *control :
                 {"qvDBEdit_CNAE", "qvDBEdit_ImpOper", "qvDBEdit_ImpOperConDrchoDed", "qvDBEdit_Tipo", "qvDBEdit_Porc"})
                VaciarEdit(ventana->PageControl1(), ventana->control<TqvDBEdit>(QString::fromLatin1(control)),
                           Qt::Key_Delete);
            if (fila1) {
                teclear(*ventana, "qvDBEdit_CNAE", QStringLiteral("4631"));
                teclear(*ventana, "qvDBEdit_ImpOper", QStringLiteral("300"));
            }
            teclear(*ventana, "qvDBEdit_Pro_CNAE_2", QStringLiteral("4711"));
            teclear(*ventana, "qvDBEdit_Pro_ImporteTotal_2", QStringLiteral("12.500"));
            teclear(*ventana, "qvDBEdit_Pro_ImporteDeucc_2", QStringLiteral("1.000,50"));
            teclear(*ventana, "qvDBEdit_Pro_Tipo_2", QStringLiteral("g"));
            teclear(*ventana, "qvDBEdit_Pro_PocProrrata_2", QStringLiteral("40,5"));
            teclear(*ventana, "qvDBEdit_Pro_CNAE_4", QStringLiteral("4719"));
            teclear(*ventana, "qvDBEdit_Pro_ImporteTotal_4", QStringLiteral("1.000.000"));
            ASSERT_TRUE(i.empresa.dialogos.shown().empty()) << i.empresa.dialogos.kinds().join(' ').toStdString();
            anterior390::confirmar(i, c, *ventana);
            primero = empresa390::leerFichero(i.guardada());
        }
        // The elements one after another, without the document's indent.
        const QString documento = QString::fromLatin1(primero).replace(QRegularExpression(QStringLiteral(">\\s+<")),
                                                                       QStringLiteral("><"));
        for (const char *escrito : {"<CNAE>4711</CNAE><ImpOper>12500</ImpOper><ImpOperConDrchoDed>1000.5"
                                    "</ImpOperConDrchoDed><Tipo>G</Tipo><Porc>40.5</Porc>",
                                    "<CNAE>4719</CNAE><ImpOper>1000000</ImpOper>"})
            EXPECT_TRUE(documento.contains(QLatin1String(escrito))) << escrito << "\n" << documento.toStdString();
        EXPECT_EQ(documento.contains(QStringLiteral("<CNAE>4631</CNAE><ImpOper>300</ImpOper>")), fila1)
            << primero.toStdString();

        for (int vez = 1; vez <= 2; ++vez) {
            SCOPED_TRACE(vez);
            i.empresa.dialogos.clear();
            std::unique_ptr<TFormModelo390Anterior> ventana = c.ventana(i.empresa.datos);
            empresa390::mostrarActiva(*ventana);
            EXPECT_TRUE(i.empresa.dialogos.shown().empty()) << i.empresa.dialogos.kinds().join(' ').toStdString();
            EXPECT_EQ(texto(*ventana, "qvDBEdit_CNAE"), fila1 ? QStringLiteral("4631") : QString());
            EXPECT_EQ(texto(*ventana, "qvDBEdit_Pro_CNAE_2"), QStringLiteral("4711"));
            EXPECT_EQ(LeerImporte(texto(*ventana, "qvDBEdit_Pro_ImporteTotal_2")), 12500.0);
            EXPECT_EQ(LeerImporte(texto(*ventana, "qvDBEdit_Pro_ImporteDeucc_2")), 1000.5);
            EXPECT_EQ(LeerImporte(texto(*ventana, "qvDBEdit_Pro_PocProrrata_2")), 40.5);
            EXPECT_EQ(texto(*ventana, "qvDBEdit_Pro_Tipo_2"), QStringLiteral("G"));
            EXPECT_EQ(LeerImporte(texto(*ventana, "qvDBEdit_Pro_ImporteTotal_4")), 1000000.0);
            anterior390::confirmar(i, c, *ventana);
            EXPECT_EQ(empresa390::leerFichero(i.guardada()), primero);
            EXPECT_EQ(empresa390::leerFichero(i.copia()), primero);
        }
    }
}

// The territory percentages of the 2012 and 2011 returns: each at most 100
// and the five together at most 100, refused as the box is left naming it
// (the box back as it was), and a stored excess refused at the
// confirmation, nothing written. The tax ids of the representative and the
// "Por poder" rows keep their letters and digits as typed, and the
// confirmation refuses an invalid one naming its box.
void porcentajesYNifs(const Capa &c, const char *Segundo)
{
    Instalacion i(c);
    std::unique_ptr<TFormModelo390Anterior> ventana = c.ventana(i.empresa.datos);
    empresa390::mostrarActiva(*ventana);
    QTest::mouseClick(ventana->control<TqvBoton>(QStringLiteral("qvBotonNuevaLiquidacion")), Qt::LeftButton);
    TeclearCasilla(*ventana, QStringLiteral("CompCuotasEjercicioAnterior"), QStringLiteral("0"));
    const QString comun = QStringLiteral("qvDBEdit_Comun");
    const QString segundo = QStringLiteral("qvDBEdit_") + QLatin1String(Segundo);
    const struct {
        QString control;
        const char *tecleado;
        QString aviso; // empty: taken
    } tecleos[] = {
        {comun, "150", QStringLiteral("La casilla 87 de la página 6 no admite el importe 150: debe estar entre 0,0000 "
                                      "y 100,0000.")},
        {comun, "-1", QStringLiteral("La casilla 87 de la página 6 no admite el importe -1: debe estar entre 0,0000 y "
                                     "100,0000.")},
        {comun, "60", {}},
        {segundo, "50", QStringLiteral("La casilla 88 de la página 6 no admite el porcentaje 50: las casillas 87 a 91 "
                                       "sumarían 110,00, y entre todas no pueden pasar de 100,00.")},
        {segundo, "40", {}},
    };
    for (const auto &t : tecleos) {
        SCOPED_TRACE(t.control.toStdString() + " " + t.tecleado);
        auto *edit = ventana->control<TqvDBEdit>(t.control);
        ASSERT_NE(edit, nullptr);
        const QString antes = edit->text();
        i.empresa.dialogos.clear();
        TeclearEdit(ventana->PageControl1(), edit, QString::fromLatin1(t.tecleado));
        if (t.aviso.isEmpty()) {
            EXPECT_TRUE(i.empresa.dialogos.shown().empty()) << i.empresa.dialogos.kinds().join(' ').toStdString();
            continue;
        }
        ASSERT_EQ(i.empresa.dialogos.shown().size(), 1u) << i.empresa.dialogos.kinds().join(' ').toStdString();
        EXPECT_EQ(i.empresa.dialogos.shown()[0].text, t.aviso);
        EXPECT_EQ(edit->text(), antes);
    }

    teclear(*ventana, "qvDBEdit_Ident_NIF2", QStringLiteral("21.765.432-a"));
    EXPECT_EQ(texto(*ventana, "qvDBEdit_Ident_NIF2"), QStringLiteral("21765432A"));
    teclear(*ventana, "qvDBEditNif_2", QStringLiteral("12.345.678-a"));
    EXPECT_EQ(texto(*ventana, "qvDBEditNif_2"), QStringLiteral("12345678A"));
    const QByteArray antes = empresa390::leerFichero(i.guardada());
    i.empresa.dialogos.clear();
    QTest::mouseClick(ventana->control<TqvBoton>(QStringLiteral("qvBotonConfirmarDeclaracion")), Qt::LeftButton);
    ASSERT_EQ(i.empresa.dialogos.shown().size(), 1u) << i.empresa.dialogos.kinds().join(' ').toStdString();
    EXPECT_EQ(i.empresa.dialogos.shown()[0].text,
              QStringLiteral("%1 no admite el NIF \"12345678A\": no es un NIF válido.").arg(QStringLiteral("La casilla \"NIF\" de la fila 2 de \"Por poder,\" (Firma) de la página 1")))
        << i.empresa.dialogos.shown()[0].text.toStdString();
    EXPECT_EQ(empresa390::leerFichero(i.guardada()), antes);
    teclear(*ventana, "qvDBEditNif_2", QStringLiteral("12345678Z"));
    anterior390::confirmar(i, c, *ventana);
    const QByteArray fichero = empresa390::leerFichero(i.guardada());
    EXPECT_TRUE(fichero.contains("21765432A")) << fichero.toStdString();
    EXPECT_EQ(texto(*ventana, "qvDBEditNif_2"), QStringLiteral("12345678Z"));
}

TEST(ClasesCasillas, The2012TerritoryPercentagesAndTaxIdsKeepToTheirKind)
{
    porcentajesYNifs(anterior390::capa2012(), "ArabaAlava");
}

TEST(ClasesCasillas, The2011TerritoryPercentagesAndTaxIdsKeepToTheirKind)
{
    porcentajesYNifs(anterior390::capa2011(), "Alava");
}

} // namespace

// Every box of the current layout the form shows is named for the user as
// the page shows it: by its number, or by its caption where it has none
// (the marks, the dates and the texts of page 1), never by its internal
// key, and no two boxes alike.
TEST(ClasesCasillas, EveryShownBoxOfTheCurrentLayoutHasANameOfItsOwnAsThePageShowsIt)
{
    std::map<QString, QString> nombres; // name -> the box's column
    for (const Casilla &c : CatalogoModelo390().casillas()) {
        if (!c.visible)
            continue;
        const QString nombre = NombreCasillaModelo390(c.clave);
        EXPECT_EQ(avisos_mostrados::ajeno(nombre), QString()) << nombre.toStdString();
        const auto [otra, nueva] = nombres.emplace(nombre, c.columna);
        EXPECT_TRUE(nueva) << nombre.toStdString() << ": " << c.columna.toStdString() << " and "
                           << otra->second.toStdString();
    }
}
