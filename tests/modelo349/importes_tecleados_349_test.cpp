// Every amount box and cell of the Modelo 349 window reads what is typed
// or pasted as the Modelo 390's boxes do: the form the box shows ("." the
// thousands point, "," the decimals), no more decimals than the company's,
// no exponent. What the box then holds, what another connection reads,
// what the box shows read back and the field of the filing file are one
// number; what is refused is refused with one notice naming the box or the
// column, and the box keeps what it held.
#include "ventana_lineas_349.h"

#include "app/FormatoNumerico.h"
#include "app/Varios.h"
#include "modelo349/FicheroModelo349.h"

#include <QClipboard>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

using ventana349::VentanaLineas349;

// Where an amount is typed: a column of a line grid (the summary sheet's
// amounts are stored as the lines' own, whatever is typed); its field in the filing file (record "1349" the declarant's,
// "2349" a line's) at 1-based Posicion and Ancho wide.
struct Destino {
    const char *campo;
    const char *nombre; // as a notice names it
    enum Donde { Operaciones, Rectificaciones } donde;
    const char *tabla;
    const char *clave;
    const char *registro;
    int posicion;
    int ancho;
};

const Destino destinos[] = {
    {"BASE_IMPONIBLE_349", "La columna \"Base Imponible\"", Destino::Operaciones, "OPE_INTRACOMUNITARIAS_MOD_349",
     "IDOPE_INTRACOMUNITARIAS_MOD_349", "2349", 134, 13},
    {"RECT_BASEIMPONIBLE_RECTIFIC_349", "La columna \"Base Imponible Rectificada\"", Destino::Rectificaciones,
     "RECTIFICA_PERI_ANTE_MOD_349", "IDRECTIFICA_PERI_ANTE_MOD_349", "2349", 153, 13},
    {"RECT_BASEIMPONIBLE_ANTERIOR_349", "La columna \"Base Imponible declarada anteriormente\"",
     Destino::Rectificaciones, "RECTIFICA_PERI_ANTE_MOD_349", "IDRECTIFICA_PERI_ANTE_MOD_349", "2349", 166, 13},
};

// An amount as the user writes it, with the cents it is (nullopt: refused,
// with the notice after the box's name).
struct Importe {
    const char *tecleado;
    std::optional<long long> centimos;
    const char *aviso;
};

const char *const avisoPunto = ": el punto separa los miles de tres en tres, y los decimales se escriben tras una "
                               "coma, como en 1.234,56.";

const Importe importes[] = {
    {"50.000,00", 5000000, nullptr},
    {"12.500", 1250000, nullptr},
    {"1.000,50", 100050, nullptr},
    {"-1.234,56", -123456, nullptr},
    {"0,07", 7, nullptr},
    {"0,005", std::nullopt, " no admite \"0,005\": los importes de la empresa llevan como mucho 2 decimales."},
    {"0.125", std::nullopt, " no admite \"0.125\""},
    {"12.5", std::nullopt, " no admite \"12.5\""},
    {"1e5", std::nullopt, " no admite \"1e5\": no es un importe válido."},
};

// The file's form of an amount: its cents zero-filled to the width, "N"
// first below zero.
QString enFichero(long long Centimos, int Ancho)
{
    const QString cifras = QString::number(std::llabs(Centimos));
    if (Centimos < 0)
        return QLatin1Char('N') + cifras.rightJustified(Ancho - 1, QLatin1Char('0'));
    return cifras.rightJustified(Ancho, QLatin1Char('0'));
}

// Ctrl and a letter as the keyboard gives it: the letter's control
// character as its text (Ctrl+A is "\x01").
void control(QWidget *W, Qt::Key Tecla)
{
    QTest::sendKeyEvent(QTest::Click, W, Tecla, QString(QChar(Tecla - Qt::Key_A + 1)), Qt::ControlModifier);
}

class ImportesTecleados349 : public VentanaLineas349 {
protected:
    TqvIBDataSet &dataSet(const Destino &d)
    {
        return d.donde == Destino::Operaciones ? empresa.datos.tOpeIntracomunitarias349
                                               : empresa.datos.tRectificacionesAnteriores349;
    }

    TqvDBGrid *rejillaDe(const Destino &d) const
    {
        return d.donde == Destino::Operaciones ? ventana->qvDBGridResumen : ventana->qvDBGridRectificaciones;
    }

    // Shows the pages that hold the widget.
    static void mostrar(QWidget *w)
    {
        for (QWidget *p = w; p; p = p->parentWidget())
            if (auto *paginas = qobject_cast<QTabWidget *>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr))
                if (paginas->indexOf(p) >= 0)
                    paginas->setCurrentWidget(p);
    }

    // Types or pastes the text over what the box or cell holds, with the
    // user's keys, and leaves it with Tab.
    void escribir(const Destino &d, const QString &Texto, bool Pegado)
    {
        QApplication::clipboard()->setText(Texto);
        QLineEdit *edit = nullptr;
        {
            TqvDBGrid *grid = rejillaDe(d);
            mostrar(grid);
            ASSERT_GT(grid->model()->rowCount(), 0);
            const int columna = empresa349::columna(*grid, QLatin1String(d.campo));
            if (Pegado) {
                grid->setFocus();
                grid->setCurrentIndex(grid->model()->index(0, columna));
                QTest::keyClick(grid, Qt::Key_F2);
                edit = qobject_cast<TqvDBEdit *>(QApplication::focusWidget());
                ASSERT_NE(edit, nullptr);
                control(edit, Qt::Key_A);
                control(edit, Qt::Key_V);
            } else {
                edit = empresa349::teclearCelda(*grid, 0, columna, Texto);
                ASSERT_NE(edit, nullptr);
            }
        }
        EXPECT_EQ(edit->text(), Texto);
        QTest::keyClick(edit, Qt::Key_Tab);
    }

    // What the box or the grid's cell shows now, read as an amount.
    std::optional<double> mostrado(const Destino &d)
    {
        TqvDBGrid *grid = rejillaDe(d);
        const QString texto =
            grid->model()->index(0, empresa349::columna(*grid, QLatin1String(d.campo))).data().toString();
        return texto.isEmpty() ? std::optional<double>(0.0) : LeerImporte(texto);
    }

    // The field of the filing file that carries the amount, from the return
    // as it was stored.
    QStringList camposFichero(const Destino &d)
    {
        const FicheroModelo349 f = GenerarFichero349(LeerDeclaracion349(empresa.datos), true, ::Decimales);
        QStringList campos;
        for (const QString &r : f.Registros)
            if (r.startsWith(QLatin1String(d.registro)))
                campos << r.mid(d.posicion - 1, d.ancho);
        return campos;
    }
};

TEST_F(ImportesTecleados349, EveryAmountBoxAndCellIsOneNumberFromTheKeyToTheFileOrRefusedNamingIt)
{
    ASSERT_EQ(::Decimales, 2);
    for (const Destino &d : destinos) {
        for (const Importe &i : importes) {
            for (const bool pegado : {false, true}) {
                SCOPED_TRACE(std::string(d.campo) + " " + i.tecleado + (pegado ? " pegado" : " tecleado"));
                TqvIBDataSet &t = dataSet(d);
                ds::Field &campo = t.fieldByName(QLatin1String(d.campo));
                const QVariant antes = campo.value();
                empresa.dialogos.clear();
                escribir(d, QString::fromUtf8(i.tecleado), pegado);
                if (!i.centimos) {
                    ASSERT_EQ(empresa.dialogos.shown().size(), 1u) << empresa.dialogos.kinds().join(' ').toStdString();
                    const QString aviso = empresa.dialogos.shown()[0].text;
                    EXPECT_TRUE(aviso.startsWith(QString::fromUtf8(d.nombre) + QString::fromUtf8(i.aviso)))
                        << aviso.toStdString();
                    if (QByteArray(i.tecleado).contains('.')) {
                        EXPECT_TRUE(aviso.endsWith(QString::fromUtf8(avisoPunto))) << aviso.toStdString();
                    }
                    EXPECT_EQ(campo.value(), antes);
                    continue;
                }
                ASSERT_TRUE(empresa.dialogos.shown().empty())
                    << empresa.dialogos.kinds().join(' ').toStdString() << " "
                    << (empresa.dialogos.shown().empty() ? std::string()
                                                         : empresa.dialogos.shown()[0].text.toStdString());
                const double valor = double(*i.centimos) / 100.0;
                EXPECT_EQ(campo.asFloat(), valor);
                EXPECT_EQ(mostrado(d), valor);
                if (t.state() != ds::DataSetState::Browse)
                    t.post();
                const QVariant guardado =
                    empresa
                        .filas(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = %4")
                                   .arg(QLatin1String(d.campo), QLatin1String(d.tabla), QLatin1String(d.clave),
                                        t.fieldByName(QLatin1String(d.clave)).asString()))
                        .value(0)
                        .value(0);
                EXPECT_EQ(guardado.toDouble(), valor) << guardado.toString().toStdString();
                EXPECT_TRUE(camposFichero(d).contains(enFichero(*i.centimos, d.ancho)))
                    << enFichero(*i.centimos, d.ancho).toStdString() << " in "
                    << camposFichero(d).join(QLatin1Char('|')).toStdString();
            }
        }
    }
}

} // namespace

// The summary sheet's counts and amounts are those of the stored lines,
// counted whenever a line or the return is stored: they show them and take
// no key nor paste, so that no figure typed there is shown and not filed.
TEST_F(ImportesTecleados349, TheSummaryBoxesShowTheLinesFiguresAndTakeNoTyping)
{
    QApplication::clipboard()->setText(QStringLiteral("50.000,00"));
    for (const char *nombre : {"qvDBEditCasilla01", "qvDBEditCasilla02", "qvDBEditCasilla03", "qvDBEditCasilla04"}) {
        SCOPED_TRACE(nombre);
        auto *edit = ventana->findChild<TqvDBEdit *>(QLatin1String(nombre));
        ASSERT_NE(edit, nullptr);
        mostrar(edit);
        const QString antes = edit->text();
        QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
        QTest::keyClicks(edit, QStringLiteral("123"));
        control(edit, Qt::Key_V);
        QTest::keyClick(edit, Qt::Key_Tab);
        EXPECT_TRUE(edit->isReadOnly());
        EXPECT_EQ(edit->text(), antes);
        EXPECT_EQ(empresa.datos.tModelo349.state(), ds::DataSetState::Browse);
    }
}
