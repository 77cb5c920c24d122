// What the Modelo 349 window's cells and boxes refuse is refused where it is
// typed or pasted, in one Spanish sentence naming the column or box as the
// window shows it: a character the database cannot hold (an emoji typed by
// its key or pasted, a "€") and a letter in a whole number. A whole number
// too large for its column is told in Spanish on leaving it.
#include "ventana_lineas_349.h"

#include "app/GuardaEventos.h"
#include "platform/ui/EventGuard.h"

#include <QClipboard>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <functional>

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
    EXPECT_EQ(editor->text(), QStringLiteral("206"));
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
    EXPECT_EQ(avisos().at(1), QStringLiteral("El número 12345678901 no cabe en \"Ejercicio\": admite de -2147483648 a "
                                             "2147483647."));
    EXPECT_EQ(guardado(idModelo(), "EJERCICIO_349").toInt(), 2016);
    empresa.dialogos.clear();
    empresa.datos.tModelo349.cancel();
}

} // namespace
