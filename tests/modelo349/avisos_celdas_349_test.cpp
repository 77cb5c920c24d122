// What the Modelo 349 window's cells and boxes refuse is refused where it is
// typed or pasted, in one Spanish sentence naming the column or box as the
// window shows it: a character the database cannot hold (an emoji typed by
// its key or pasted, a "€") and a letter in a whole number. A whole number
// too large for its column is told in Spanish on leaving it.
#include "ventana_lineas_349.h"

#include "app/ColumnasModelo349.h"
#include "app/GuardaEventos.h"
#include "components/qvNombreCaja.h"
#include "platform/dataset/Field.h"
#include "platform/ui/EventGuard.h"
#include "support/TecleoConAviso.h"

#include <QClipboard>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <functional>
#include <span>

namespace {

using namespace ventana349;

class AvisosCeldas349 : public VentanaLineas349 {
protected:
    // Errors of the handlers are told as the program tells them.
    void SetUp() override { InstalarGuardaEventos(); }
    void TearDown() override { ui::setExceptionReporter({}); }

    QStringList avisos() const
    {
        QStringList textos;
        for (const ui::DialogRequest &r : empresa.dialogos.shown())
            textos << r.text + r.details;
        return textos;
    }
};

const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");

QString rechazoCaracter(const QString &sujeto, const QString &caracter)
{
    return QStringLiteral("%1 no admite el carácter \"%2\", que la base de datos no puede guardar: escríbalo sin él.")
        .arg(sujeto, caracter);
}

struct Escritura {
    const char *nombre;
    std::function<void(QWidget *)> escribir;
    QString caracter;
};

const std::vector<Escritura> &Escrituras()
{
    static const std::vector<Escritura> escrituras = {
        {"tecla",
         [](QWidget *w) {
             QKeyEvent tecla(QEvent::KeyPress, 0, Qt::NoModifier, emoji);
             QApplication::sendEvent(w, &tecla);
         },
         emoji},
        {"CtrlV",
         [](QWidget *w) {
             QApplication::clipboard()->setText(QStringLiteral("SUR ") + emoji);
             QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
         },
         emoji},
        {"ShiftInsert",
         [](QWidget *w) {
             QApplication::clipboard()->setText(QString(QChar(0x20AC)));
             QTest::keyClick(w, Qt::Key_Insert, Qt::ShiftModifier);
         },
         QString(QChar(0x20AC))},
    };
    return escrituras;
}

TEST_F(AvisosCeldas349, AGridCellRefusesWhereTypedOrPastedWhatTheDatabaseCannotHoldNamingTheColumn)
{
    for (const Rejilla *r : {&operaciones, &rectificaciones}) {
        mostrarLineas(*r);
        TqvDBGrid *grid = rejilla(*r);
        ASSERT_GT(grid->model()->rowCount(), 0);
        const int nombre = columna(grid, "NOMBRE_RAZONSOC_OPE_INTRA_349");
        TqvDBEdit *editor = empresa349::teclearCelda(*grid, 0, nombre, QStringLiteral("NORTE"));
        ASSERT_NE(editor, nullptr) << r->nombre;
        for (const Escritura &e : Escrituras()) {
            empresa.dialogos.clear();
            e.escribir(editor);
            QApplication::processEvents();
            EXPECT_EQ(avisos(), QStringList{rechazoCaracter(
                                    QStringLiteral("La columna \"Apellidos y Nombre, denominación o Razón Social\""),
                                    e.caracter)})
                << r->nombre << " " << e.nombre;
            EXPECT_EQ(editor->text(), QStringLiteral("NORTE")) << r->nombre << " " << e.nombre;
        }
        empresa.dialogos.clear();
        QTest::keyClick(editor, Qt::Key_Escape);
        lineas(*r).cancel();
    }
}

TEST_F(AvisosCeldas349, TheYearColumnAndTheHeadersYearTakeDigitsOnlyAndTellTooLargeANumberInSpanish)
{
    mostrarLineas(operaciones);
    TqvDBGrid *grid = rejilla(operaciones);
    const int ejercicio = columna(grid, "EJERCICIO_349");
    const QVariant antes = lineas(operaciones).fieldByName(QStringLiteral("EJERCICIO_349")).value();
    TqvDBEdit *editor = empresa349::teclearCelda(*grid, 0, ejercicio, QStringLiteral("20a6"));
    ASSERT_NE(editor, nullptr);
    // The refused key took the cell back to the line's year; the key typed
    // after the notice was answered is typing anew, over it.
    EXPECT_EQ(editor->text(), QStringLiteral("6"));
    EXPECT_EQ(avisos(), QStringList{QStringLiteral("La columna \"Ejercicio\" solo admite un número entero: no admite "
                                                   "\"a\".")});
    QTest::keyClick(editor, Qt::Key_Escape);
    lineas(operaciones).cancel();
    EXPECT_EQ(lineas(operaciones).fieldByName(QStringLiteral("EJERCICIO_349")).value(), antes);

    // The header's "Ejercicio": eleven digits are told in Spanish on leaving.
    empresa.dialogos.clear();
    ventana->PageControlModelo349->setCurrentWidget(ventana->TabSheetDeclaracion);
    auto *anio = ventana->findChild<TqvDBEdit *>(QStringLiteral("qvDBEditEjercicio"));
    ASSERT_NE(anio, nullptr);
    clic(anio, anio->rect().center());
    ASSERT_TRUE(anio->hasFocus());
    anio->selectAll();
    QTest::keyClicks(anio, QStringLiteral("x12345678901"));
    QTest::keyClick(anio, Qt::Key_Tab);
    QApplication::processEvents();
    ASSERT_EQ(avisos().size(), 2) << avisos().join('|').toStdString();
    EXPECT_EQ(avisos().at(0), QStringLiteral("La casilla \"Ejercicio\" solo admite un número entero: no admite \"x\"."));
    EXPECT_EQ(avisos().at(1), QStringLiteral("La casilla \"Ejercicio\" no admite \"12345678901\": el ejercicio se escribe "
                                             "con sus cuatro cifras, de 2000 a 2099."));
    EXPECT_EQ(guardado(idModelo(), "EJERCICIO_349").toInt(), 2016);
    empresa.dialogos.clear();
    empresa.datos.tModelo349.cancel();
}

// Whether a column holds a whole number or a year, as its table declares it.
bool enteroOAnio(const ds::Field *Campo)
{
    if (!Campo)
        return false;
    if (ds::isIntegerType(Campo->dataType()))
        return true;
    for (std::span<const ColumnaModelo349> columnas :
         {ColumnasModelo349, ColumnasOperadores349, ColumnasRectificaciones349})
        for (const ColumnaModelo349 &c : columnas)
            if (Campo->fieldName() == QLatin1String(c.nombre) && c.anio != Anio349::No)
                return true;
    return false;
}

// "20a6" typed by keys into every whole-number or year box of the summary
// sheet and every such column of both line grids, the notice taking the
// focus and the "6" as the program's own does, then the box left and the
// return or line left by a move: what another connection reads is what the
// box held before, and the notice names the box. A year of two digits is
// refused on leaving, naming the box, and stores nothing.
TEST_F(AvisosCeldas349, EveryWholeNumberBoxAndCellStoresWhatItHeldBeforeAKeyItRefusedOrARefusalNamingIt)
{
    const struct {
        const char *tecleado;
        const char *aviso; // after the box's name
    } casos[] = {
        {"20a6", "solo admite un número entero: no admite \"a\"."},
        {"20", "no admite \"20\": el ejercicio se escribe con sus cuatro cifras, de 2000 a 2099."},
    };

    // The summary sheet's boxes.
    ventana->PageControlModelo349->setCurrentWidget(ventana->TabSheetDeclaracion);
    int cajas = 0;
    for (TqvDBEdit *e : ventana->TabSheetDeclaracion->findChildren<TqvDBEdit *>()) {
        ds::Field *campo = e->Field();
        if (!enteroOAnio(campo) || e->isReadOnly() || !e->isEnabled() || !e->isVisibleTo(ventana))
            continue;
        const bool anio = campo->fieldName() == QLatin1String("EJERCICIO_349");
        ++cajas;
        for (const auto &caso : casos) {
            if (!anio && QLatin1String(caso.tecleado) == QLatin1String("20"))
                continue; // a whole number that is no year takes "20"
            SCOPED_TRACE(e->objectName().toStdString() + " " + caso.tecleado);
            ventana->PageControlModelo349->setCurrentWidget(ventana->TabSheetDeclaracion);
            const QByteArray columna = campo->fieldName().toLatin1();
            const int id = idModelo();
            const QVariant antes = guardado(id, columna.constData());
            clic(e, e->rect().center());
            ASSERT_TRUE(e->hasFocus());
            const QString mostrado = e->text();
            QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
            empresa.dialogos.clear();
            const bool avisado = TeclearConAviso(e, empresa.dialogos, QString::fromLatin1(caso.tecleado));
            if (avisado) {
                EXPECT_EQ(e->text(), mostrado);
            }
            QTest::keyClick(e, Qt::Key_Tab);
            QApplication::processEvents();
            ASSERT_EQ(avisos().size(), 1) << avisos().join('|').toStdString();
            EXPECT_EQ(avisos().at(0), QStringLiteral("%1 %2").arg(SujetoCaja(e), QString::fromUtf8(caso.aviso)));
            empresa.dialogos.clear();
            // A move stores the return; the refused year was never in it.
            salir(Salida::Siguiente);
            EXPECT_EQ(guardado(id, columna.constData()), antes);
            salir(Salida::Anterior);
            ASSERT_EQ(idModelo(), id);
            empresa.dialogos.clear();
        }
    }
    EXPECT_GE(cajas, 2); // the year and the return's number

    // Each line grid's whole-number and year columns.
    for (const Rejilla *r : {&operaciones, &rectificaciones}) {
        mostrarLineas(*r);
        TqvDBGrid *grid = rejilla(*r);
        ASSERT_GT(grid->model()->rowCount(), 0) << r->nombre;
        int columnas = 0;
        for (const QString &entrada : grid->Selected()) {
            const QString nombre = entrada.section(QLatin1Char('\t'), 0, 0);
            ds::Field *campo = lineas(*r).findField(nombre);
            if (!enteroOAnio(campo) || campo->readOnly())
                continue;
            ++columnas;
            const int col = columna(grid, nombre.toLatin1().constData());
            for (const auto &caso : casos) {
                SCOPED_TRACE(std::string(r->nombre) + " " + nombre.toStdString() + " " + caso.tecleado);
                grid->setFocus();
                grid->setCurrentIndex(grid->model()->index(0, col));
                const int id = lineas(*r).fieldByName(QLatin1String(r->clave)).asInteger();
                const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = %4")
                                        .arg(nombre, QLatin1String(r->tabla), QLatin1String(r->clave))
                                        .arg(id);
                const QVariant antes = empresa.filas(sql).value(0).value(0);
                empresa.dialogos.clear();
                QTest::keyClicks(grid, QString::fromLatin1(caso.tecleado).left(1));
                auto *editor = qobject_cast<TqvDBEdit *>(QApplication::focusWidget());
                ASSERT_NE(editor, nullptr);
                const QString sujeto = SujetoCaja(editor);
                TeclearConAviso(editor, empresa.dialogos, QString::fromLatin1(caso.tecleado).mid(1));
                ASSERT_TRUE(editor);
                QTest::keyClick(editor, Qt::Key_Tab);
                QApplication::processEvents();
                ASSERT_EQ(avisos().size(), 1) << avisos().join('|').toStdString();
                const QString aviso = avisos().at(0);
                EXPECT_TRUE(aviso.startsWith(sujeto + QLatin1Char(' '))) << aviso.toStdString();
                // A text column takes the letter, and refuses it all on leaving.
                const QString esperado = campo->dataType() == ds::FieldType::String
                                             ? QStringLiteral("no admite \"%1\": el ejercicio se escribe con sus cuatro "
                                                              "cifras, de 2000 a 2099.")
                                                   .arg(QString::fromLatin1(caso.tecleado))
                                             : QString::fromUtf8(caso.aviso);
                EXPECT_TRUE(aviso.endsWith(esperado)) << aviso.toStdString();
                empresa.dialogos.clear();
                // A move to another return stores the line.
                const int modelo = idModelo();
                salir(Salida::Siguiente);
                EXPECT_EQ(empresa.filas(sql).value(0).value(0), antes);
                EXPECT_TRUE(avisos().isEmpty()) << avisos().join('|').toStdString();
                salir(Salida::Anterior);
                ASSERT_EQ(idModelo(), modelo);
                mostrarLineas(*r);
                empresa.dialogos.clear();
            }
        }
        EXPECT_GE(columnas, r->rectificaciones ? 2 : 1) << r->nombre;
    }
}

// A text box or cell takes no more characters than its column stores, nor
// than the filing file keeps of it, by keys and by pasting: what the box
// shows is what is stored and filed ("2014" typed into a period the file
// keeps in two characters shows "20"; a 52-character name stops at 40).
// Where the file keeps digits only, a letter is refused naming the box.
TEST_F(AvisosCeldas349, EveryTextBoxAndCellTakesNoMoreCharactersThanItsColumnAndTheFileKeep)
{
    const QString cifras = QStringLiteral("12345678901234567890123456789012345678901234567890123456789012345678901234567890");
    const auto comprobar = [&](TqvDBEdit *e, const ds::Field *campo, const std::string &donde) {
        SCOPED_TRACE(donde);
        int ancho = campo->size();
        ASSERT_GT(ancho, 0);
        const AnchoTexto349 *fichero = AnchoTexto349De(campo->fieldName());
        if (fichero)
            ancho = std::min(ancho, fichero->ancho);
        ASSERT_LT(ancho + 2, cifras.size());
        e->selectAll();
        QTest::keyClicks(e, cifras.left(ancho + 2));
        EXPECT_LE(e->text().size(), ancho) << e->text().toStdString();
        e->selectAll();
        QApplication::clipboard()->setText(cifras.left(ancho + 5));
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
        EXPECT_LE(e->text().size(), ancho) << e->text().toStdString();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Insert, Qt::ShiftModifier);
        EXPECT_LE(e->text().size(), ancho) << e->text().toStdString();
        empresa.dialogos.clear();
        if (fichero && fichero->cifras) {
            e->selectAll();
            QTest::keyClicks(e, QStringLiteral("91 555-12a"));
            EXPECT_EQ(e->text(), QStringLiteral("9155512"));
            EXPECT_EQ(avisos(), QStringList{QStringLiteral("%1 solo admite cifras: no admite \"a\".").arg(SujetoCaja(e))});
            if (e->objectName() == QLatin1String("qvDBEditDeclaracionAnterior"))
                EXPECT_EQ(SujetoCaja(e),
                          QStringLiteral("La casilla \"Número identificativo de la declaración anterior\""));
            empresa.dialogos.clear();
        }
    };

    ventana->PageControlModelo349->setCurrentWidget(ventana->TabSheetDeclaracion);
    int cajas = 0;
    for (TqvDBEdit *e : ventana->TabSheetDeclaracion->findChildren<TqvDBEdit *>()) {
        ds::Field *campo = e->Field();
        if (!campo || campo->dataType() != ds::FieldType::String || e->isReadOnly() || !e->isEnabled()
            || !e->isVisibleTo(ventana))
            continue;
        ++cajas;
        clic(e, e->rect().center());
        ASSERT_TRUE(e->hasFocus());
        comprobar(e, campo, e->objectName().toStdString());
        QTest::keyClick(e, Qt::Key_Escape);
        empresa.datos.tModelo349.cancel();
    }
    EXPECT_GE(cajas, 3);

    for (const Rejilla *r : {&operaciones, &rectificaciones}) {
        mostrarLineas(*r);
        TqvDBGrid *grid = rejilla(*r);
        ASSERT_GT(grid->model()->rowCount(), 0) << r->nombre;
        int columnas = 0;
        for (const QString &entrada : grid->Selected()) {
            const QString nombre = entrada.section(QLatin1Char('\t'), 0, 0);
            ds::Field *campo = lineas(*r).findField(nombre);
            if (!campo || campo->dataType() != ds::FieldType::String || campo->readOnly()
                || grid->ListaDesplegable(nombre))
                continue;
            ++columnas;
            TqvDBEdit *editor = empresa349::teclearCelda(*grid, 0, columna(grid, nombre.toLatin1().constData()),
                                                         QStringLiteral("1"));
            ASSERT_NE(editor, nullptr) << r->nombre << " " << nombre.toStdString();
            comprobar(editor, campo, std::string(r->nombre) + " " + nombre.toStdString());
            QTest::keyClick(editor, Qt::Key_Escape);
            lineas(*r).cancel();
        }
        EXPECT_GE(columnas, r->rectificaciones ? 5 : 3) << r->nombre;
    }
}

} // namespace
