// The Modelo 349 window under the offscreen platform, on a hand-made
// company as an ordinary user: a new return, edits, lines added by hand and
// deleted with the header recounted, confirmation and every way out of it,
// the refusals of a confirmed return, the way back to draft with and
// without the supervisor key, and the sheet's look.
#include "empresa_modelo349.h"

#include "app/DBNavegador.h"
#include "app/DialogoFiltrar.h"
#include "app/EntradaDatos.h"
#include "app/ExportacionExcell.h"
#include "app/GuardaEventos.h"
#include "app/PanelListasEmparejadas.h"
#include "components/qvBoton.h"
#include "components/qvDBDateTimePicker.h"
#include "components/qvDBEdit.h"
#include "components/qvDBEditLookupSrc.h"
#include "components/qvDBGrid.h"
#include "components/qvIBQuery.h"
#include "components/qvRuedaSinFoco.h"
#include "components/qvScan.h"
#include "modelo349/ConfirmarModelo349.h"
#include "modelo349/ElegirFecha.h"
#include "modelo349/ExportacionModelo349.h"
#include "modelo349/Modelo349.h"
#include "platform/dataset/DataSetError.h"
#include "platform/ui/CodigoBarrasEan13.h"
#include "platform/ui/EventGuard.h"
#include "support/Rueda.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSet>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using empresa349::EmpresaModelo349;
using empresa349::Factura;
using empresa349::OpcionesEmpresa;

const std::vector<Factura> libro = {
    {1, "S", QDate(2016, 2, 10), "FR11111111111", 1000, 210, "B"},
    {2, "R", QDate(2016, 2, 1), "IT33333333333", 2000, 0, "B"},
    {3, "R", QDate(2016, 3, 15), "IT33333333333", 700, 0, "S"},
    {4, "R", QDate(2016, 1, 20), "PT444444444", 450, 0, "B"},
    {5, "S", QDate(2015, 11, 10), "FR11111111111", -250, -52.5, "B"},
};

class VentanaModelo349 : public testing::Test {
protected:
    explicit VentanaModelo349(const OpcionesEmpresa &opciones = {}) : empresa(libro, opciones), ventana(empresa.datos)
    {
        ventana.resize(1100, 800);
        ventana.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    }

    // "  Nueva Liquidación" with the period dialog accepted as it opens.
    void nuevaLiquidacion()
    {
        ventana.qvBotonNuevaLiquidacion->Click();
        empresa.dialogos.clear();
    }

    QString estadoGuardado()
    {
        return empresa.filas(QStringLiteral("SELECT ESTADO_349 FROM MODELO_349 WHERE IDMODELO_349 = %1").arg(id()))
            .value(0)
            .value(0)
            .toString();
    }

    int id() { return empresa.datos.tModelo349.fieldByName(QStringLiteral("IDMODELO_349")).asInteger(); }

    // The confirmation dialog opened for real; Boton is clicked once it shows
    // and then "&Cancelar" closes it.
    ScriptedDialogs::Action confirmacion(const char *boton)
    {
        return [boton](const ui::DialogRequest &request) {
            QTimer::singleShot(0, [boton] {
                auto *d = qobject_cast<TFormConfirmarModelo349 *>(QApplication::activeModalWidget());
                if (!d)
                    return;
                if (QLatin1String(boton) == QLatin1String("desconfirmar"))
                    d->BitBtnDesconfirmar->click();
                d->BitBtnCancelar->click();
            });
            return request.run();
        };
    }

    // The supervisor key typed into its prompt.
    static ScriptedDialogs::Action clave(const QString &texto)
    {
        return [texto](const ui::DialogRequest &request) {
            QTimer::singleShot(0, [texto] {
                if (auto *d = qobject_cast<TFormEntradaDatos *>(QApplication::activeModalWidget())) {
                    d->qvDBEditTexto()->setText(texto);
                    d->BitBtnAceptar()->click();
                }
            });
            return request.run();
        };
    }

    EmpresaModelo349 empresa;
    TFormMantenimientoModelo349 ventana;
};

TEST_F(VentanaModelo349, ANewReturnIsLoadedAndShownWithItsPeriodAndWayOfFiling)
{
    nuevaLiquidacion();
    EXPECT_EQ(ventana.LabelPeriodo->text(), QStringLiteral("1T"));
    EXPECT_EQ(ventana.CasillasSoporte[0]->text(), QStringLiteral("X"));
    EXPECT_EQ(empresa.datos.tOpeIntracomunitarias349.recordCount(), 4);
    EXPECT_EQ(empresa.datos.tRectificacionesAnteriores349.recordCount(), 1);
    EXPECT_EQ(empresa.datos.tModelo349.fieldByName(QStringLiteral("NUM_TOTAL_OPER_INTRA_349")).asInteger(), 4);
    // Amounts show as the company's decimals with thousands; zero shows empty.
    EXPECT_EQ(empresa.datos.tModelo349.fieldByName(QStringLiteral("IMPORTE_OPER_INTRA_349")).displayText(),
              QStringLiteral("4.150,00"));
    EXPECT_EQ(empresa.datos.tOpeIntracomunitarias349.fieldByName(QStringLiteral("BASE_IMPONIBLE_349")).isNull(), false);
    EXPECT_FALSE(ventana.ImageConfirmada->isVisible());

    // The next one is the second quarter.
    nuevaLiquidacion();
    EXPECT_EQ(ventana.LabelPeriodo->text(), QStringLiteral("2T"));
    EXPECT_EQ(empresa.datos.tOpeIntracomunitarias349.recordCount(), 0);
}

TEST_F(VentanaModelo349, AnEditStampsTheUserAndTheBarcodeFollowsTheNumber)
{
    nuevaLiquidacion();
    ParIdUsuario = 9;
    TqvIBDataSet &t = empresa.datos.tModelo349;
    t.edit();
    t.fieldByName(QStringLiteral("NUMERO_IDENTIFICATIVO_349")).setAsInteger(349000123);
    t.fieldByName(QStringLiteral("DECL_ANT_NUMIDENTIFICATIVO_349")).setAsString(QStringLiteral("3491234567890"));
    t.post();
    const auto fila = empresa.filas(QStringLiteral("SELECT USUARIOMODIFICACION_349, USUARIOALTA_349, "
                                                   "DECL_ANT_NUMIDENTIFICATIVO_349 FROM MODELO_349 WHERE IDMODELO_349 = %1")
                                        .arg(id()));
    EXPECT_EQ(fila.value(0).value(0).toInt(), 9);
    EXPECT_EQ(fila.value(0).value(1).toInt(), 7);
    EXPECT_EQ(fila.value(0).value(2).toString(), QStringLiteral("3491234567890"));

    ventana.qvDBEditNumeroDeclaracion->setText(QStringLiteral("349000000001"));
    EXPECT_TRUE(ventana.CodigoBarras->valido());
    EXPECT_EQ(ventana.CodigoBarras->textoLegible().size(), 13);
    EXPECT_TRUE(ventana.CodigoBarras->textoLegible().startsWith(QStringLiteral("349000000001")));
    ventana.qvDBEditNumeroDeclaracion->setText(QStringLiteral("12AB"));
    EXPECT_FALSE(ventana.CodigoBarras->valido());
}

TEST_F(VentanaModelo349, XBoxesTakeOnlyXAndTheWayOfFilingFollowsTheBoxLeft)
{
    nuevaLiquidacion();
    TqvDBEdit *complementaria = ventana.CasillasX[1];
    complementaria->setFocus();
    QTest::keyClick(complementaria, Qt::Key_A);
    EXPECT_EQ(complementaria->text(), QString());
    QTest::keyClick(complementaria, Qt::Key_X);
    EXPECT_EQ(complementaria->text(), QStringLiteral("X"));

    TqvDBEdit *preimpreso = ventana.CasillasSoporte[1];
    preimpreso->setFocus();
    QTest::keyClick(preimpreso, Qt::Key_X);
    ventana.qvDBEditNif->setFocus();
    EXPECT_EQ(ventana.CasillasSoporte[0]->text(), QString());
    EXPECT_EQ(preimpreso->text(), QStringLiteral("X"));
    EXPECT_TRUE(empresa.datos.tModelo349.fieldByName(QStringLiteral("TIPO_SOPORTE_349")).asString().isEmpty());

    TqvDBEdit *magnetico = ventana.CasillasSoporte[2];
    magnetico->setFocus();
    QTest::keyClick(magnetico, Qt::Key_X);
    ventana.qvDBEditNif->setFocus();
    EXPECT_EQ(preimpreso->text(), QString());
    EXPECT_EQ(empresa.datos.tModelo349.fieldByName(QStringLiteral("TIPO_SOPORTE_349")).asString(), QStringLiteral("C"));
    empresa.datos.tModelo349.post();
    EXPECT_EQ(empresa.datos.tModelo349.fieldByName(QStringLiteral("DECLARACION_COMPLEMENTARIA_349")).asString(),
              QStringLiteral("X"));
}

TEST_F(VentanaModelo349, DeletingALineRecountsTheHeaderAndF8DoesNothingOnTheSheet)
{
    nuevaLiquidacion();
    ventana.qvBoton5Click();
    EXPECT_TRUE(empresa.dialogos.kinds().isEmpty());

    ventana.PageControlModelo349->setCurrentWidget(ventana.TabSheetOperaciones);
    EXPECT_TRUE(ventana.qvBoton5->isVisible());
    TqvIBDataSet &o = empresa.datos.tOpeIntracomunitarias349;
    ASSERT_TRUE(o.locate(QStringLiteral("NIF_OPE_INTRACOMUNITARTIO_349"), QStringLiteral("PT444444444")));
    ventana.qvDBGridResumen->setFocus();
    QTest::keyClick(ventana.qvDBGridResumen, Qt::Key_F8);
    EXPECT_EQ(empresa.dialogos.kinds(), QStringList{QStringLiteral("AvisoNew")});
    // The question names the line it deletes.
    ASSERT_FALSE(empresa.dialogos.shown().empty());
    EXPECT_TRUE(empresa.dialogos.shown().back().text.startsWith(QStringLiteral("¿ Desea Borrar la Línea Seleccionada ?")));
    EXPECT_TRUE(empresa.dialogos.shown().back().text.contains(QStringLiteral("PT444444444")))
        << empresa.dialogos.shown().back().text.toStdString();
    EXPECT_EQ(o.recordCount(), 3);
    const ds::DataSet &t = empresa.datos.tModelo349;
    EXPECT_EQ(t.fieldByName(QStringLiteral("NUM_TOTAL_OPER_INTRA_349")).asInteger(), 3);
    EXPECT_DOUBLE_EQ(t.fieldByName(QStringLiteral("IMPORTE_OPER_INTRA_349")).asFloat(), 3700);
    EXPECT_EQ(ventana.Numero_Operaciones, 3);
    EXPECT_EQ(empresa.enlazadas(id()), (QList<int>{1, 2, 3, 5}));

    // Declining keeps the line.
    empresa.dialogos.queueAnswer(0);
    ventana.qvBoton5->Click();
    EXPECT_EQ(o.recordCount(), 3);

    ventana.PageControlModelo349->setCurrentWidget(ventana.TabSheetRectificaciones);
    ventana.qvBoton5->Click();
    EXPECT_EQ(t.fieldByName(QStringLiteral("NUM_TOTAL_OPER_INTRA_RECT_349")).asInteger(), 0);
    EXPECT_DOUBLE_EQ(t.fieldByName(QStringLiteral("IMPORTE_RECTIFICACIONES_349")).asFloat(), 0);
    EXPECT_EQ(empresa.enlazadas(id()), (QList<int>{1, 2, 3}));
}

TEST_F(VentanaModelo349, AConfirmedReturnRefusesEditsAndDeletesUntilUnconfirmed)
{
    nuevaLiquidacion();
    ventana.qvBotonConfirmarDeclaracion->Click();
    EXPECT_EQ(estadoGuardado(), QStringLiteral("C"));
    EXPECT_TRUE(ventana.ImageConfirmada->isVisible());

    EXPECT_THROW(empresa.datos.tModelo349.edit(), ds::DataSetError);
    EXPECT_THROW(empresa.datos.tOpeIntracomunitarias349.edit(), ds::DataSetError);
    EXPECT_THROW(empresa.datos.tRectificacionesAnteriores349.append(), ds::DataSetError);
    ventana.PageControlModelo349->setCurrentWidget(ventana.TabSheetOperaciones);
    empresa.dialogos.clear();
    ventana.qvBoton5->Click();
    EXPECT_EQ(empresa.datos.tOpeIntracomunitarias349.recordCount(), 4);
    EXPECT_EQ(empresa.dialogos.kinds().size(), 2); // the question, then the refusal
    EXPECT_EQ(empresa.enlazadas(id()).size(), 5);
    // Typing in a field of the sheet starts no edit.
    ventana.PageControlModelo349->setCurrentWidget(ventana.TabSheetDeclaracion);
    ventana.qvDBEditNif->setFocus();
    QTest::keyClick(ventana.qvDBEditNif, Qt::Key_Z);
    EXPECT_EQ(empresa.datos.tModelo349.state(), ds::DataSetState::Browse);

    // Without the company's key setting the way back asks no key.
    empresa.dialogos.clear();
    empresa.dialogos.queueAction(confirmacion("desconfirmar"));
    ventana.qvBotonConfirmarDeclaracion->Click();
    EXPECT_EQ(empresa.dialogos.kinds(),
              (QStringList{QStringLiteral("TFormConfirmarModelo349"), QStringLiteral("AvisoError")}));
    EXPECT_EQ(estadoGuardado(), QStringLiteral("B"));
    EXPECT_FALSE(ventana.ImageConfirmada->isVisible());
    empresa.datos.tOpeIntracomunitarias349.edit();
    empresa.datos.tOpeIntracomunitarias349.cancel();
}

TEST_F(VentanaModelo349, EveryWayOutOfTheConfirmationButAceptarConfirmsNothing)
{
    nuevaLiquidacion();
    using Salida = std::function<void(TFormConfirmarModelo349 *)>;
    const auto saliendo = [](Salida salida) -> ScriptedDialogs::Action {
        return [salida](const ui::DialogRequest &request) {
            QTimer::singleShot(0, [salida] {
                if (auto *d = qobject_cast<TFormConfirmarModelo349 *>(QApplication::activeModalWidget()))
                    salida(d);
            });
            return request.run();
        };
    };
    const std::pair<const char *, Salida> salidas[] = {
        {"Escape", [](TFormConfirmarModelo349 *d) { QTest::keyClick(d, Qt::Key_Escape); }},
        {"cierre", [](TFormConfirmarModelo349 *d) { d->close(); }},
        {"Cancelar", [](TFormConfirmarModelo349 *d) { d->BitBtnCancelar->click(); }},
    };
    TqvIBDataSet &t = empresa.datos.tModelo349;
    for (const auto &[como, salida] : salidas) {
        empresa.dialogos.queueAction(saliendo(salida));
        ventana.qvBotonConfirmarDeclaracion->Click();
        EXPECT_EQ(estadoGuardado(), QStringLiteral("B")) << como;
        EXPECT_EQ(t.state(), ds::DataSetState::Browse) << como;
        EXPECT_EQ(t.fieldByName(QStringLiteral("ESTADO_349")).asString(), QStringLiteral("B")) << como;
        EXPECT_FALSE(ventana.ImageConfirmada->isVisible()) << como;
    }
    // Closing the window afterwards stores nothing more.
    ventana.ConfirmarCambios(true);
    EXPECT_EQ(estadoGuardado(), QStringLiteral("B"));

    // What was typed on the sheet before is kept; "&Aceptar" confirms.
    t.edit();
    t.fieldByName(QStringLiteral("TELEFONO_CONTACTO_349")).setAsString(QStringLiteral("911223344"));
    empresa.dialogos.queueAction(saliendo([](TFormConfirmarModelo349 *d) { d->BitBtnAceptar->click(); }));
    ventana.qvBotonConfirmarDeclaracion->Click();
    EXPECT_EQ(estadoGuardado(), QStringLiteral("C"));
    EXPECT_EQ(empresa.filas(QStringLiteral("SELECT TELEFONO_CONTACTO_349 FROM MODELO_349 WHERE IDMODELO_349 = %1")
                                .arg(id()))
                  .value(0)
                  .value(0)
                  .toString(),
              QStringLiteral("911223344"));
    EXPECT_TRUE(ventana.ImageConfirmada->isVisible());
}

// An amount that its field of the filing file cannot hold is refused where
// it is typed into a line grid, once, naming the column; the value before
// stays. One that fits is taken.
TEST_F(VentanaModelo349, AnAmountTooLongForItsFileFieldIsRefusedOnceWhereItIsTyped)
{
    nuevaLiquidacion();
    InstalarGuardaEventos();
    const auto sinGuarda = qScopeGuard([] { ui::setExceptionReporter({}); });
    ventana.PageControlModelo349->setCurrentWidget(ventana.TabSheetOperaciones);
    TqvDBGrid *operadores = ventana.qvDBGridResumen;
    TqvIBDataSet &o = empresa.datos.tOpeIntracomunitarias349;
    const auto base = [&o] { return o.fieldByName(QStringLiteral("BASE_IMPONIBLE_349")).asFloat(); };
    // Types into the base cell of the current line as a person does.
    const auto teclear = [operadores](const QString &texto, int columna = 5) {
        operadores->setFocus();
        operadores->setSelectedIndex(columna);
        QTest::keyClick(operadores, texto.at(0).toLatin1());
        QWidget *editor = QApplication::focusWidget();
        ASSERT_TRUE(qobject_cast<TqvDBEdit *>(editor));
        QTest::keyClicks(editor, texto.mid(1));
        QTest::keyClick(editor, Qt::Key_Tab);
    };
    const auto avisos = [this](const QString &sujeto, const QString &importe) {
        // Nothing shows again from the focus or the repaint the notice causes.
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents();
            QTest::qWait(10);
        }
        int n = 0;
        for (const ui::DialogRequest &d : empresa.dialogos.shown()) {
            ++n;
            // The notice is the refusal alone, quoting what was typed.
            EXPECT_TRUE(d.text.startsWith(QStringLiteral("%1 no admite el importe %2:").arg(sujeto, importe)))
                << d.text.toStdString();
        }
        empresa.dialogos.clear();
        return n;
    };

    // A name and twenty digits into a new line, then Tab and Up: the line
    // is kept, with the base it had.
    o.last();
    operadores->setFocus();
    QTest::keyClick(operadores, Qt::Key_Down);
    ASSERT_EQ(o.state(), ds::DataSetState::Insert);
    empresa.dialogos.clear();
    teclear(QStringLiteral("EPSILON SA"), 3);
    teclear(QStringLiteral("99999999999999999999"));
    QTest::keyClick(operadores, Qt::Key_Up);
    EXPECT_EQ(avisos(QStringLiteral("La columna \"Base Imponible\""), QStringLiteral("99999999999999999999")), 1);
    EXPECT_EQ(o.state(), ds::DataSetState::Browse);
    EXPECT_EQ(o.recordCount(), 5);
    EXPECT_EQ(empresa.filas(QStringLiteral("SELECT BASE_IMPONIBLE_349 FROM OPE_INTRACOMUNITARIAS_MOD_349 "
                                           "WHERE NOMBRE_RAZONSOC_OPE_INTRA_349 = 'EPSILON SA'"))
                  .value(0)
                  .value(0)
                  .toDouble(),
              0.0);
    EXPECT_TRUE(empresa.filas(QStringLiteral("SELECT 1 FROM OPE_INTRACOMUNITARIAS_MOD_349 "
                                             "WHERE BASE_IMPONIBLE_349 > 100000"))
                    .isEmpty());

    // Into a loaded line: twelve digits do not fit, eleven do; a negative
    // keeps one position for its sign.
    struct Caso {
        const char *tecleado;
        bool admitido;
        double guardado;
        const char *mostrado;
    };
    const Caso casos[] = {
        {"999999999999", false, 1000, "999999999999"},
        {"123456789012", false, 1000, "123456789012"},
        {"99999999999,99", true, 99999999999.99, ""},
        {"-9999999999,99", true, -9999999999.99, ""},
        {"-99999999999", false, -9999999999.99, "-99999999999"},
    };
    ASSERT_TRUE(o.locate(QStringLiteral("NIF_OPE_INTRACOMUNITARTIO_349"), QStringLiteral("FR11111111111")));
    const QVariant fila = o.fieldByName(QStringLiteral("IDOPE_INTRACOMUNITARIAS_MOD_349")).value();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tecleado);
        ASSERT_TRUE(o.locate(QStringLiteral("IDOPE_INTRACOMUNITARIAS_MOD_349"), fila));
        teclear(QString::fromLatin1(c.tecleado));
        EXPECT_EQ(avisos(QStringLiteral("La columna \"Base Imponible\""), QString::fromUtf8(c.mostrado)), c.admitido ? 0 : 1);
        if (o.state() != ds::DataSetState::Browse)
            o.post();
        EXPECT_DOUBLE_EQ(base(), c.guardado);
    }

    // The header's sum on the sheet is its lines': the box takes no typing,
    // so nothing is refused and nothing changes.
    ventana.PageControlModelo349->setCurrentWidget(ventana.TabSheetDeclaracion);
    auto *casilla = ventana.findChild<TqvDBEdit *>(QStringLiteral("qvDBEditCasilla02"));
    ASSERT_NE(casilla, nullptr);
    const double antes = empresa.datos.tModelo349.fieldByName(QStringLiteral("IMPORTE_OPER_INTRA_349")).asFloat();
    casilla->setFocus();
    casilla->selectAll();
    QTest::keyClicks(casilla, QStringLiteral("1234567890123456"));
    QTest::keyClick(casilla, Qt::Key_Tab);
    EXPECT_EQ(avisos(QStringLiteral("La casilla 02"), QStringLiteral("1234567890123456")), 0);
    EXPECT_TRUE(casilla->isReadOnly());
    EXPECT_DOUBLE_EQ(empresa.datos.tModelo349.fieldByName(QStringLiteral("IMPORTE_OPER_INTRA_349")).asFloat(), antes);
    EXPECT_EQ(casilla->text(), empresa.datos.tModelo349.fieldByName(QStringLiteral("IMPORTE_OPER_INTRA_349")).text());
}

// "  Nueva Liquidación" left at the period dialog, failing before its
// commit, or refused for a period another return holds: nothing of it is
// stored, no empty header stays, and the next one is clean.
TEST_F(VentanaModelo349, ANewReturnLeftOrFailingBeforeItsCommitStoresNothing)
{
    const auto guardado = [this] {
        return empresa.filas(QStringLiteral("SELECT COUNT(*) FROM MODELO_349 WHERE EJERCICIO_349 = 2016"))[0].at(0).toInt() +
               empresa.filas(QStringLiteral("SELECT COUNT(*) FROM OPE_INTRACOMUNITARIAS_MOD_349"))[0].at(0).toInt() +
               empresa.filas(QStringLiteral("SELECT COUNT(*) FROM RECTIFICA_PERI_ANTE_MOD_349"))[0].at(0).toInt() +
               empresa.filas(QStringLiteral("SELECT COUNT(*) FROM LIBROIVA WHERE ID_MODELO349_LIVA IS NOT NULL "
                                            "AND ID_MODELO349_LIVA <> 900"))[0].at(0).toInt();
    };
    TqvIBDataSet &t = empresa.datos.tModelo349;
    // Errors reach the program's own notices.
    InstalarGuardaEventos();
    const auto sinGuarda = qScopeGuard([] { ui::setExceptionReporter({}); });

    // The period dialog closed without "&Aceptar".
    empresa.dialogos.queueAnswer(QDialog::Rejected);
    ventana.qvBotonNuevaLiquidacion->Click();
    EXPECT_EQ(empresa.dialogos.kinds(), QStringList{QStringLiteral("TFormElegirFecha")});
    EXPECT_EQ(guardado(), 0);
    EXPECT_EQ(t.state(), ds::DataSetState::Browse);
    EXPECT_EQ(t.fieldByName(QStringLiteral("IDMODELO_349")).asInteger(), 900);

    // The totals fail to be written, after the lines and the links: one
    // notice, and nothing of the return stays.
    empresa.ejecutar(QStringLiteral("CREATE EXCEPTION TOTALES_FALLAN 'Los totales no se pueden grabar'"));
    empresa.ejecutar(QStringLiteral("GRANT USAGE ON EXCEPTION TOTALES_FALLAN TO PUBLIC"));
    empresa.ejecutar(QStringLiteral("SET TERM ^ ;\nCREATE TRIGGER TOTALES_FALLAN FOR MODELO_349 BEFORE UPDATE AS BEGIN "
                                    "IF (NEW.NUM_TOTAL_OPER_INTRA_349 > 0) THEN EXCEPTION TOTALES_FALLAN; END^\n"
                                    "SET TERM ; ^"));
    empresa.dialogos.clear();
    ventana.qvBotonNuevaLiquidacion->Click();
    EXPECT_EQ(empresa.dialogos.kinds(), (QStringList{QStringLiteral("TFormElegirFecha"), QStringLiteral("Aviso")}))
        << empresa.dialogos.kinds().join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(empresa.dialogos.shown().back().text.contains(QStringLiteral("Los totales no se pueden grabar")));
    EXPECT_FALSE(empresa.dialogos.shown().back().text.contains(QStringLiteral("PROCESO TERMINADO")));
    EXPECT_EQ(guardado(), 0);
    EXPECT_EQ(t.state(), ds::DataSetState::Browse);
    EXPECT_EQ(t.fieldByName(QStringLiteral("IDMODELO_349")).asInteger(), 900);
    EXPECT_EQ(empresa.datos.tOpeIntracomunitarias349.recordCount(), 0);

    // Once it can be, the same button stores the whole return.
    empresa.ejecutar(QStringLiteral("DROP TRIGGER TOTALES_FALLAN"));
    empresa.dialogos.clear();
    ventana.qvBotonNuevaLiquidacion->Click();
    EXPECT_EQ(empresa.dialogos.kinds(), (QStringList{QStringLiteral("TFormElegirFecha"), QStringLiteral("Aviso")}));
    EXPECT_TRUE(empresa.dialogos.shown().back().text.contains(QStringLiteral("PROCESO TERMINADO")));
    EXPECT_EQ(ventana.LabelPeriodo->text(), QStringLiteral("1T"));
    EXPECT_EQ(empresa.filas(QStringLiteral("SELECT PERIODO_349, NUM_TOTAL_OPER_INTRA_349 FROM MODELO_349 "
                                           "WHERE EJERCICIO_349 = 2016"))
                  .size(),
              1);
    EXPECT_EQ(empresa.enlazadas(id()), (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(int(t.fieldByName(QStringLiteral("NUM_TOTAL_OPER_INTRA_349")).asFloat()), 4);

    // The next one proposed is "2T"; going down to the first quarter in the
    // dialog asks for the stored one's period: "&Aceptar" says that the year
    // holds it and the dialog stays for another choice; left, it leaves no
    // empty "2T" behind.
    const QString yaDeclarado = QStringLiteral("\n\nEl ejercicio 2016 ya tiene una declaraci\u00F3n del per\u00EDodo %1:\n"
                                               "elija otro per\u00EDodo para la nueva liquidaci\u00F3n.");
    // The period dialog, answered as the user does: the quarter stepped
    // with a key, "&Aceptar" clicked; Despues sees the dialog after it.
    const auto elegirTrimestre = [&](Qt::Key Tecla, std::function<void(TFormElegirFecha &)> Despues) {
        empresa.dialogos.queueAction([Tecla, Despues](const ui::DialogRequest &request) {
            QTimer::singleShot(0, [Tecla, Despues] {
                auto *d = qobject_cast<TFormElegirFecha *>(QApplication::activeModalWidget());
                if (!d)
                    return;
                d->RxSpinEditTrimestre->setFocus();
                QTest::keyClick(d->RxSpinEditTrimestre, Tecla);
                QTest::mouseClick(d->BitBtnAceptar, Qt::LeftButton);
                Despues(*d);
            });
            return request.run();
        });
    };
    empresa.dialogos.clear();
    bool abierto = false;
    elegirTrimestre(Qt::Key_Down, [&](TFormElegirFecha &d) {
        abierto = d.isVisible();
        d.reject();
    });
    const int primero = id();
    ventana.qvBotonNuevaLiquidacion->Click();
    ASSERT_EQ(empresa.dialogos.kinds(), (QStringList{QStringLiteral("TFormElegirFecha"), QStringLiteral("Aviso")}))
        << empresa.dialogos.kinds().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(empresa.dialogos.shown().back().text, yaDeclarado.arg(QStringLiteral("1T")));
    EXPECT_TRUE(abierto);
    EXPECT_EQ(empresa.filas(QStringLiteral("SELECT COUNT(*) FROM MODELO_349 WHERE EJERCICIO_349 = 2016"))[0].at(0).toInt(),
              1);
    EXPECT_EQ(t.state(), ds::DataSetState::Browse);
    EXPECT_EQ(id(), primero);
    EXPECT_EQ(empresa.enlazadas(primero), (QList<int>{1, 2, 3, 4, 5}));

    // The third quarter, free when the dialog looks, is stored by another
    // user before this one's period is: the same words, and nothing of this
    // return is stored.
    empresa.dialogos.clear();
    bool otro = false;
    t.onBeforePost = [&](ds::DataSet &d) {
        if (d.fieldByName(QStringLiteral("PERIODO_349")).asString() != QLatin1String("3T") || std::exchange(otro, true))
            return;
        empresa.ejecutar(QStringLiteral("INSERT INTO MODELO_349 (IDMODELO_349, EJERCICIO_349, NIF_349, PERIODO_349, "
                                        "FECHAPRESENTACION_349, FECHAALTA_349, USUARIOALTA_349) VALUES (950, 2016, "
                                        "'B00000000', '3T', '2016-10-01', '2016-10-01', 7)"));
    };
    const auto sinGancho = qScopeGuard([&t] { t.onBeforePost = nullptr; });
    elegirTrimestre(Qt::Key_Up, [](TFormElegirFecha &) {});
    ventana.qvBotonNuevaLiquidacion->Click();
    EXPECT_TRUE(otro);
    ASSERT_EQ(empresa.dialogos.kinds(), (QStringList{QStringLiteral("TFormElegirFecha"), QStringLiteral("Aviso")}))
        << empresa.dialogos.kinds().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(empresa.dialogos.shown().back().text, yaDeclarado.arg(QStringLiteral("3T")));
    QStringList periodos;
    for (const fb::Row &f : empresa.filas(QStringLiteral("SELECT PERIODO_349 FROM MODELO_349 WHERE EJERCICIO_349 = 2016 "
                                                         "ORDER BY PERIODO_349")))
        periodos << f.at(0).toString().trimmed();
    EXPECT_EQ(periodos, (QStringList{QStringLiteral("1T"), QStringLiteral("3T")}));
    EXPECT_EQ(t.state(), ds::DataSetState::Browse);
    EXPECT_EQ(id(), primero);
}

// A loaded line corrected in the grid and stored, then deleted with F8:
// the invoices it was loaded for leave the return whatever was corrected,
// and the next return declares them.
TEST_F(VentanaModelo349, ADeletedLineUnlinksItsInvoicesAfterItsNameOrKeyWasCorrected)
{
    struct Caso {
        const char *que;
        std::function<void(TqvDBGrid *)> corregir;
        const char *nombre, *clave; // what the line is stored with then
    };
    const Caso casos[] = {
        {"name",
         [](TqvDBGrid *g) {
             g->setSelectedIndex(3);
             QTest::keyClick(g, Qt::Key_F2);
             QWidget *editor = QApplication::focusWidget();
             ASSERT_TRUE(qobject_cast<TqvDBEdit *>(editor));
             QTest::keyClick(editor, Qt::Key_End);
             QTest::keyClicks(editor, QStringLiteral(" SA"));
             QTest::keyClick(editor, Qt::Key_Tab);
         },
         "ALPHA SARL SA", "A"},
        {"key",
         [](TqvDBGrid *g) {
             g->setSelectedIndex(4);
             QTest::keyClick(g, Qt::Key_F2);
             auto *claves = qobject_cast<QComboBox *>(QApplication::focusWidget());
             ASSERT_TRUE(claves);
             // A, then S, then I.
             QTest::keyClick(claves, Qt::Key_Down);
             QTest::keyClick(claves, Qt::Key_Down);
             ASSERT_EQ(claves->currentData().toString(), QStringLiteral("I"));
             QTest::keyClick(claves, Qt::Key_Tab);
         },
         "ALPHA SARL", "I"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.que);
        ventana.PageControlModelo349->setCurrentWidget(ventana.TabSheetDeclaracion);
        empresa.ejecutar(QStringLiteral("DELETE FROM MODELO_349 WHERE EJERCICIO_349 = 2016"));
        empresa.datos.tModelo349.close();
        empresa.datos.tModelo349.open();
        nuevaLiquidacion();
        const int primero = id();
        ASSERT_EQ(empresa.enlazadas(primero), (QList<int>{1, 2, 3, 4, 5}));

        ventana.PageControlModelo349->setCurrentWidget(ventana.TabSheetOperaciones);
        TqvDBGrid *operadores = ventana.qvDBGridResumen;
        TqvIBDataSet &o = empresa.datos.tOpeIntracomunitarias349;
        ASSERT_TRUE(o.locate(QStringLiteral("NIF_OPE_INTRACOMUNITARTIO_349"), QStringLiteral("FR11111111111")));
        operadores->setFocus();
        caso.corregir(operadores);
        // Down to the next line stores it.
        QTest::keyClick(operadores, Qt::Key_Down);
        ASSERT_EQ(o.state(), ds::DataSetState::Browse) << empresa.dialogos.kinds().join(QLatin1Char(' ')).toStdString();
        const QList<fb::Row> guardada = empresa.filas(
            QStringLiteral("SELECT NOMBRE_RAZONSOC_OPE_INTRA_349, CLAVE_OPERACION_349 FROM OPE_INTRACOMUNITARIAS_MOD_349 "
                           "WHERE NIF_OPE_INTRACOMUNITARTIO_349 = 'FR11111111111'"));
        ASSERT_EQ(guardada.size(), 1);
        EXPECT_EQ(guardada[0].at(0).toString(), QString::fromLatin1(caso.nombre));
        EXPECT_EQ(guardada[0].at(1).toString(), QString::fromLatin1(caso.clave));

        empresa.dialogos.clear();
        ASSERT_TRUE(o.locate(QStringLiteral("NIF_OPE_INTRACOMUNITARTIO_349"), QStringLiteral("FR11111111111")));
        operadores->setFocus();
        QTest::keyClick(operadores, Qt::Key_F8);
        EXPECT_EQ(empresa.dialogos.kinds(), QStringList{QStringLiteral("AvisoNew")});
        // Invoice 1 goes; the credit note behind the rectification stays.
        EXPECT_EQ(empresa.enlazadas(primero), (QList<int>{2, 3, 4, 5}));

        // The next return declares it.
        nuevaLiquidacion();
        EXPECT_EQ(empresa.enlazadas(id()), QList<int>{1});
        ASSERT_EQ(o.recordCount(), 1);
        EXPECT_EQ(o.fieldByName(QStringLiteral("NIF_OPE_INTRACOMUNITARTIO_349")).asString(),
                  QStringLiteral("FR11111111111"));
        EXPECT_DOUBLE_EQ(o.fieldByName(QStringLiteral("BASE_IMPONIBLE_349")).asFloat(), 1000);
    }
}

TEST_F(VentanaModelo349, ALineTypedByHandInEachGridIsCountedAndFiled)
{
    nuevaLiquidacion();
    TqvIBDataSet &t = empresa.datos.tModelo349;
    const auto numero = [&t](const char *campo) { return t.fieldByName(QString::fromLatin1(campo)).asFloat(); };

    // Insert on the operator grid: the loaded lines' defaults, the country
    // from its drop-down.
    ventana.PageControlModelo349->setCurrentWidget(ventana.TabSheetOperaciones);
    TqvDBGrid *operadores = ventana.qvDBGridResumen;
    TqvIBDataSet &o = empresa.datos.tOpeIntracomunitarias349;
    operadores->setFocus();
    QTest::keyClick(operadores, Qt::Key_Insert);
    ASSERT_EQ(o.state(), ds::DataSetState::Insert);
    EXPECT_EQ(o.fieldByName(QStringLiteral("ID_MODELO_349")).asInteger(), id());
    EXPECT_EQ(o.fieldByName(QStringLiteral("EJERCICIO_349")).asString(), QStringLiteral("2016"));
    EXPECT_EQ(o.fieldByName(QStringLiteral("NIF_DECLARANTE_349")).asString(), QStringLiteral("B22222222"));
    EXPECT_EQ(o.fieldByName(QStringLiteral("CLAVE_OPERACION_349")).asString(), QStringLiteral("A"));
    EXPECT_EQ(t.state(), ds::DataSetState::Browse);
    operadores->edit(operadores->currentIndex());
    auto *paises = operadores->findChild<QComboBox *>(QStringLiteral("ListaDesplegable"));
    ASSERT_NE(paises, nullptr);
    EXPECT_EQ(paises->count(), 27);
    paises->setCurrentIndex(paises->findData(QStringLiteral("BE")));
    QTest::keyClick(paises, Qt::Key_Return);
    EXPECT_EQ(o.fieldByName(QStringLiteral("CODIGO_PAIS_349")).asString(), QStringLiteral("BE"));
    o.fieldByName(QStringLiteral("NIF_OPE_INTRACOMUNITARTIO_349")).setAsString(QStringLiteral("BE0123456789"));
    o.fieldByName(QStringLiteral("NOMBRE_RAZONSOC_OPE_INTRA_349")).setAsString(QStringLiteral("EPSILON SA"));
    o.fieldByName(QStringLiteral("CLAVE_OPERACION_349")).setAsString(QStringLiteral("S"));
    o.fieldByName(QStringLiteral("BASE_IMPONIBLE_349")).setAsFloat(125.5);
    o.post();
    QCoreApplication::processEvents();
    EXPECT_EQ(int(numero("NUM_TOTAL_OPER_INTRA_349")), 5);
    EXPECT_DOUBLE_EQ(numero("IMPORTE_OPER_INTRA_349"), 4150 + 125.5);

    // The navigator's insert on the rectification tab adds a line, not a
    // return; leaving the tab stores it.
    ventana.PageControlModelo349->setCurrentWidget(ventana.TabSheetRectificaciones);
    TqvIBDataSet &r = empresa.datos.tRectificacionesAnteriores349;
    ventana.wwDBNavegador->BtnClick(TDBNavegador::nbInsert);
    ASSERT_EQ(r.state(), ds::DataSetState::Insert);
    EXPECT_EQ(t.state(), ds::DataSetState::Browse);
    EXPECT_EQ(r.fieldByName(QStringLiteral("ID_MODELO_349")).asInteger(), id());
    const std::pair<const char *, const char *> rectificacion[] = {
        {"CODIGO_PAIS_349", "DE"}, {"NIF_OPE_INTRACOMUNITARTIO_349", "DE222222222"},
        {"NOMBRE_RAZONSOC_OPE_INTRA_349", "BETA GMBH"}, {"CLAVE_OPERACION_349", "E"},
        {"RECT_EJERCICIO_349", "2015"}, {"RECT_PERIODO_349", "4T"},
        {"RECT_BASEIMPONIBLE_RECTIFIC_349", "80"}, {"RECT_BASEIMPONIBLE_ANTERIOR_349", "500"},
    };
    for (const auto &[campo, valor] : rectificacion)
        r.fieldByName(QString::fromLatin1(campo)).setAsString(QString::fromLatin1(valor));
    ventana.PageControlModelo349->setCurrentWidget(ventana.TabSheetDeclaracion);
    QCoreApplication::processEvents();
    EXPECT_EQ(r.state(), ds::DataSetState::Browse);
    EXPECT_EQ(int(numero("NUM_TOTAL_OPER_INTRA_RECT_349")), 2);
    EXPECT_DOUBLE_EQ(numero("IMPORTE_RECTIFICACIONES_349"), 250 + 80);

    // Down on the last row starts another; Escape takes it back uncounted.
    ventana.PageControlModelo349->setCurrentWidget(ventana.TabSheetRectificaciones);
    TqvDBGrid *rectificaciones = ventana.qvDBGridRectificaciones;
    rectificaciones->setFocus();
    r.last();
    QTest::keyClick(rectificaciones, Qt::Key_Down);
    ASSERT_EQ(r.state(), ds::DataSetState::Insert);
    QTest::keyClick(rectificaciones, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(r.state(), ds::DataSetState::Browse);
    EXPECT_EQ(r.recordCount(), 2);
    EXPECT_EQ(int(numero("NUM_TOTAL_OPER_INTRA_RECT_349")), 2);

    // Both lines reach the filing file, and its counts agree.
    QTemporaryDir aeat;
    places::setAeatFolder(aeat.path());
    const ResultadoExportacion349 fichero = ExportarModelo349(empresa.datos, true);
    places::setAeatFolder(QString());
    QFile leido(fichero.Ruta);
    ASSERT_TRUE(leido.open(QIODevice::ReadOnly));
    const QString texto = QString::fromLatin1(leido.readAll());
    const QStringList registros = texto.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(registros.size(), 1 + 2 + 5);
    EXPECT_EQ(registros[0].mid(137, 9), QStringLiteral("000000005"));
    EXPECT_EQ(registros[0].mid(161, 9), QStringLiteral("000000002"));
    EXPECT_EQ(texto.count(QStringLiteral("BE0123456789     EPSILON SA")), 1);
    EXPECT_EQ(texto.count(QStringLiteral("DE222222222      BETA GMBH")), 1);
    for (const QString &incidencia : fichero.Incidencias)
        EXPECT_FALSE(incidencia.contains(QStringLiteral("No coincide"))) << incidencia.toStdString();

    // A confirmed return takes no line, by key or by the navigator.
    ventana.qvBotonConfirmarDeclaracion->Click();
    ASSERT_EQ(estadoGuardado(), QStringLiteral("C"));
    empresa.dialogos.clear();
    rectificaciones->setFocus();
    QTest::keyClick(rectificaciones, Qt::Key_Insert);
    ventana.wwDBNavegador->BtnClick(TDBNavegador::nbInsert);
    EXPECT_EQ(r.state(), ds::DataSetState::Browse);
    EXPECT_EQ(t.state(), ds::DataSetState::Browse);
    EXPECT_EQ(r.recordCount(), 2);
    EXPECT_EQ(empresa.dialogos.kinds().size(), 2) << empresa.dialogos.kinds().join(QLatin1Char(' ')).toStdString();
}

// Values a field cannot take, typed as the user does: the notice says in
// Spanish which box or column refused what (the summary sheet's boxes in
// one sentence of their own; the grids' columns with the English text of
// the conversion last); what was stored stays.
TEST_F(VentanaModelo349, AValueItsFieldCannotTakeIsToldNamingTheBoxOrColumn)
{
    InstalarGuardaEventos();
    const auto sinGuarda = qScopeGuard([] { ui::setExceptionReporter(nullptr); });
    nuevaLiquidacion();
    TqvIBDataSet &t = empresa.datos.tModelo349;

    // The return number and the year, the sheet's boxes of whole numbers
    // that take typing (boxes 01 and 03 are counted from the lines): more
    // digits than the column holds, a letter is no number. The return
    // number is refused in the sheet's own sentence, the year by the rule
    // of years: four digits.
    const QString rango = QStringLiteral("-2147483648 a 2147483647.");
    const struct {
        const char *edit;
        const char *columna;
        const char *tecleado;
        const char *sujeto;
        QString rechazo;
    } casillas[] = {
        {"qvDBEditNumeroDeclaracion", "NUMERO_IDENTIFICATIVO_349", "1234567890123",
         "La casilla \"N\u00FAmero identificativo de la declaraci\u00F3n\"",
         QStringLiteral("La casilla \"N\u00FAmero identificativo de la declaraci\u00F3n\" no admite \"1234567890123\": "
                        "solo admite un n\u00FAmero entero de ")
             + rango},
        {"qvDBEditEjercicio", "EJERCICIO_349", "99999999999", "La casilla \"Ejercicio\"",
         QStringLiteral("La casilla \"Ejercicio\" no admite \"99999999999\": el ejercicio se escribe con sus cuatro "
                        "cifras, de 2000 a 2099.")},
    };
    // A letter is refused where it is typed, naming the box; the box goes
    // back to what it held before that typing, the digits typed before the
    // letter with it.
    for (const auto &c : casillas) {
        if (QLatin1String(c.edit) == QLatin1String("qvDBEditNumeroDeclaracion"))
            continue;
        SCOPED_TRACE(c.edit);
        empresa.dialogos.clear();
        auto *casilla = ventana.findChild<TqvDBEdit *>(QLatin1String(c.edit));
        ASSERT_NE(casilla, nullptr);
        casilla->setFocus();
        const QString antes = casilla->text();
        casilla->selectAll();
        QTest::keyClicks(casilla, QStringLiteral("3x"));
        ASSERT_EQ(empresa.dialogos.kinds(), QStringList{QStringLiteral("Aviso")});
        EXPECT_EQ(empresa.dialogos.shown().at(0).text,
                  QString::fromUtf8(c.sujeto) + QStringLiteral(" solo admite un n\u00FAmero entero: no admite \"x\"."));
        EXPECT_EQ(casilla->text(), antes);
    }
    for (const auto &c : casillas) {
        SCOPED_TRACE(c.tecleado);
        empresa.dialogos.clear();
        auto *casilla = ventana.findChild<TqvDBEdit *>(QLatin1String(c.edit));
        ASSERT_NE(casilla, nullptr);
        const QVariant antes = t.fieldByName(QLatin1String(c.columna)).value();
        casilla->setFocus();
        casilla->selectAll();
        QTest::keyClicks(casilla, QLatin1String(c.tecleado));
        QTest::keyClick(casilla, Qt::Key_Tab);
        QCoreApplication::processEvents();
        ASSERT_EQ(empresa.dialogos.kinds(), QStringList{QStringLiteral("Aviso")});
        EXPECT_EQ(empresa.dialogos.shown().at(0).text.toStdString(), c.rechazo.toStdString());
        EXPECT_EQ(t.fieldByName(QLatin1String(c.columna)).value(), antes);
        if (t.state() != ds::DataSetState::Browse)
            t.cancel();
    }
    EXPECT_TRUE(empresa.filas(QStringLiteral("SELECT NUMERO_IDENTIFICATIVO_349 FROM MODELO_349 WHERE IDMODELO_349 = %1")
                                  .arg(id()))
                    .value(0)
                    .value(0)
                    .isNull());

    // A letter in the year column of the operator grid.
    empresa.dialogos.clear();
    ventana.PageControlModelo349->setCurrentWidget(ventana.TabSheetOperaciones);
    TqvDBGrid *operadores = ventana.qvDBGridResumen;
    TqvIBDataSet &o = empresa.datos.tOpeIntracomunitarias349;
    o.first();
    const int anio = operadores->Selected().indexOf(operadores->Selected().filter(QStringLiteral("EJERCICIO_349")).value(0));
    ASSERT_GE(anio, 0);
    QCoreApplication::processEvents();
    const QRect celda = operadores->visualRect(operadores->model()->index(0, anio));
    QTest::mouseClick(operadores->viewport(), Qt::LeftButton, {}, celda.center());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("E"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    // Refused where typed, in one Spanish sentence naming the column.
    ASSERT_EQ(empresa.dialogos.kinds(), QStringList{QStringLiteral("Aviso")});
    EXPECT_EQ(empresa.dialogos.shown().at(0).text,
              QStringLiteral("La columna \"Ejercicio\" solo admite un número entero: no admite \"E\"."));
    // Told once: the cell keeps the year it held, and a click on another
    // row moves there with no other notice.
    EXPECT_EQ(QApplication::focusWidget(), operadores);
    EXPECT_EQ(operadores->model()->index(0, anio).data().toString(), QStringLiteral("2016"));
    QTest::mouseClick(operadores->viewport(), Qt::LeftButton, {},
                      operadores->visualRect(operadores->model()->index(1, anio)).center());
    QCoreApplication::processEvents();
    EXPECT_EQ(empresa.dialogos.kinds().size(), 1);
    EXPECT_EQ(o.recNo(), 2);
    if (o.state() != ds::DataSetState::Browse)
        o.cancel();
    o.first();
    EXPECT_EQ(o.fieldByName(QStringLiteral("EJERCICIO_349")).asString(), QStringLiteral("2016"));
}

// After the fourth quarter the year has no later period: "  Nueva
// Liquidación" says so before any period dialog (a single user, no
// conflict with anyone to wait for), and nothing is stored.
TEST_F(VentanaModelo349, ANewReturnAfterTheFourthQuarterIsRefusedAsTheYearHasNoLaterPeriod)
{
    InstalarGuardaEventos();
    const auto sinGuarda = qScopeGuard([] { ui::setExceptionReporter(nullptr); });
    for (int i = 0; i < 4; ++i)
        nuevaLiquidacion();
    ASSERT_EQ(ventana.LabelPeriodo->text(), QStringLiteral("4T"));
    QTest::mouseClick(ventana.qvBotonNuevaLiquidacion, Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_EQ(empresa.dialogos.kinds(), QStringList{QStringLiteral("Aviso")});
    EXPECT_EQ(empresa.dialogos.shown().at(0).text,
              QStringLiteral("\n\nLas declaraciones del ejercicio 2016 ya llegan al cuarto trimestre (4T):\n"
                             "no hay ningún período posterior en el que crear una nueva liquidación."));
    EXPECT_EQ(empresa.filas(QStringLiteral("SELECT COUNT(*) FROM MODELO_349 WHERE EJERCICIO_349 = 2016 AND PERIODO_349 = '4T'")).value(0).value(0).toInt(),
              1);
    // No header of a fifth return is left behind, and the window stands on
    // the fourth one.
    EXPECT_EQ(empresa.filas(QStringLiteral("SELECT COUNT(*) FROM MODELO_349 WHERE EJERCICIO_349 = 2016")).value(0).value(0).toInt(), 4);
    EXPECT_EQ(empresa.datos.tModelo349.state(), ds::DataSetState::Browse);
    EXPECT_EQ(empresa.datos.tModelo349.fieldByName(QStringLiteral("PERIODO_349")).asString(), QStringLiteral("4T"));
}

// The list of returns, "  Buscar", "Seleccionar Filtro": the search window
// lists the saved filters of this list that the user sees, read where the
// dialog stores them, and the one chosen is loaded into the dialog as the
// filter being composed, ready to be changed.
TEST_F(VentanaModelo349, TheListsSearchLoadsASavedFilterChosenInItsSearchWindow)
{
    Datos = &empresa.datos;
    const auto sinDatos = qScopeGuard([] { Datos = nullptr; });
    const QString insertar = QStringLiteral(
        "INSERT INTO FILTROSBUSQUEDAS (IDFILTROSBUSQUEDAS, NOMBREFILTRO, NOMBREQUERY, CAMPOSSELECCIONADOS, "
        "CLAUSULAWHERE, PRIVADO, FILTRODEFECTO, USUARIOALTA) VALUES (%1, '%2', '%3', '%4', '%5', %6, 0, %7)");
    const QString entradas = QStringLiteral("Per\u00EDodo (2T) \r\n");
    const QString clausula = QStringLiteral(" AND ( (MODELO_349.PERIODO_349 like \"2T\" ) ) \r\n");
    empresa.ejecutar(insertar.arg(1).arg(QStringLiteral("Segundo trimestre"), QStringLiteral("tModelo349"), entradas,
                                         clausula).arg(0).arg(3));
    empresa.ejecutar(insertar.arg(2).arg(QStringLiteral("De otra lista"), QStringLiteral("qCuentas"), entradas,
                                         clausula).arg(0).arg(7));
    empresa.ejecutar(insertar.arg(3).arg(QStringLiteral("Privado de otro"), QStringLiteral("tModelo349"), entradas,
                                         clausula).arg(1).arg(3));
    nuevaLiquidacion();
    QTabBar *pestanas = ventana.PageControl->tabBar();
    QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(0).center());
    QCoreApplication::processEvents();
    ASSERT_EQ(ventana.PageControl->currentWidget(), ventana.TabSheetLista);
    empresa.dialogos.clear();

    QStringList ofrecidos;
    QStringList cargadas, clausulaCargada;
    QString guardar, nombre;
    empresa.dialogos.queueAction([&](const ui::DialogRequest &request) {
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<TFormDialogoFiltrar *>(QApplication::activeModalWidget());
            if (!d)
                return;
            QTest::mouseClick(d->BotonSeleccionarFiltro, Qt::LeftButton);
            for (int i = 0; i < d->ListBoxFiltro->count(); ++i)
                cargadas << d->ListBoxFiltro->item(i)->text();
            clausulaCargada = d->ClausulaWhere();
            guardar = d->BotonGuardar->text();
            nombre = d->qvDBEditLookupNombreFiltro->text();
            QTest::mouseClick(d->BotonCancelar, Qt::LeftButton);
        });
        return request.run();
    });
    // The search window: what it offers, and the first row chosen.
    empresa.dialogos.queueAction([&](const ui::DialogRequest &request) {
        auto *scan = qobject_cast<TqvScan *>(request.dialog);
        if (!scan || !scan->ResultQuery()->active())
            return int(QDialog::Rejected);
        TqvIBQuery *filas = scan->ResultQuery();
        for (filas->first(); !filas->eof(); filas->next())
            ofrecidos << filas->fieldByName(QStringLiteral("NOMBREFILTRO")).asString();
        filas->first();
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(ventana.BitBtnBusqueda, Qt::LeftButton);
    QCoreApplication::processEvents();

    EXPECT_EQ(empresa.dialogos.kinds(), (QStringList{QStringLiteral("TFormDialogoFiltrar"), QStringLiteral("TqvScan")}));
    EXPECT_EQ(ofrecidos, QStringList{QStringLiteral("Segundo trimestre")});
    EXPECT_EQ(cargadas, QStringList{QStringLiteral("Per\u00EDodo (2T) ")});
    EXPECT_EQ(clausulaCargada, QStringList{QStringLiteral(" AND ( (MODELO_349.PERIODO_349 like \"2T\" ) ) ")});
    // Found among the filters the user may change: "Guardar" changes it.
    EXPECT_EQ(guardar, QStringLiteral("Cambiar"));
    EXPECT_EQ(nombre, QStringLiteral("Segundo trimestre"));
}

// The list of returns filtered from "  Buscar": a saved filter loaded in
// the dialog and "&Aceptar" clicked leave the list (and the record page,
// the same returns) with the returns it selects; "Iniciales" brings every
// return back.
TEST_F(VentanaModelo349, TheListsFilterDialogFiltersTheReturnsWithASavedFilter)
{
    Datos = &empresa.datos;
    const auto sinDatos = qScopeGuard([] { Datos = nullptr; });
    empresa.ejecutar(QStringLiteral(
        "INSERT INTO FILTROSBUSQUEDAS (IDFILTROSBUSQUEDAS, NOMBREFILTRO, NOMBREQUERY, CAMPOSSELECCIONADOS, "
        "CLAUSULAWHERE, PRIVADO, FILTRODEFECTO, USUARIOALTA) VALUES (1, 'Segundo trimestre', 'tModelo349', "
        "'Per\u00EDodo (2T) ', ' AND ( (MODELO_349.PERIODO_349 like \"2T\" ) ) ', 0, 0, 3)"));
    for (int i = 0; i < 3; ++i)
        nuevaLiquidacion();
    TqvIBDataSet &t = empresa.datos.tModelo349;
    const int todas = t.recordCount();
    ASSERT_GE(todas, 3);
    QTabBar *pestanas = ventana.PageControl->tabBar();
    QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(0).center());
    QCoreApplication::processEvents();
    ASSERT_EQ(ventana.PageControl->currentWidget(), ventana.TabSheetLista);
    empresa.dialogos.clear();

    bool cerrado = false;
    empresa.dialogos.queueAction([&](const ui::DialogRequest &request) {
        QTimer::singleShot(0, [&] {
            auto *d = qobject_cast<TFormDialogoFiltrar *>(QApplication::activeModalWidget());
            if (!d)
                return;
            QTest::mouseClick(d->BotonSeleccionarFiltro, Qt::LeftButton);
            QTest::mouseClick(d->BotonAceptar, Qt::LeftButton);
            cerrado = !d->isVisible();
            if (!cerrado)
                d->reject();
        });
        return request.run();
    });
    empresa.dialogos.queueAction([&](const ui::DialogRequest &request) {
        auto *scan = qobject_cast<TqvScan *>(request.dialog);
        if (!scan || !scan->ResultQuery()->active())
            return int(QDialog::Rejected);
        scan->ResultQuery()->first();
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(ventana.BitBtnBusqueda, Qt::LeftButton);
    QCoreApplication::processEvents();

    EXPECT_EQ(empresa.dialogos.kinds(), (QStringList{QStringLiteral("TFormDialogoFiltrar"), QStringLiteral("TqvScan")}));
    EXPECT_TRUE(cerrado);
    ASSERT_EQ(t.recordCount(), 1);
    EXPECT_EQ(t.fieldByName(QStringLiteral("PERIODO_349")).asString(), QStringLiteral("2T"));
    EXPECT_EQ(ventana.qvDBGridLista->model()->rowCount(), 1);

    QTest::mouseClick(ventana.BitBtnIniciales, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(t.recordCount(), todas);
}

// Relative luminance contrast of two colours (1 to 21).
double contraste(const QColor &a, const QColor &b)
{
    const auto luminancia = [](const QColor &c) {
        const auto canal = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * canal(c.redF()) + 0.7152 * canal(c.greenF()) + 0.0722 * canal(c.blueF());
    };
    const double la = luminancia(a), lb = luminancia(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(VentanaModelo349, TheSheetIsReadableAndItsEditsTakeTheFocusColour)
{
    // Inside the main window the container's text is pale peach.
    QPalette contenedor = ventana.palette();
    contenedor.setColor(QPalette::WindowText, QColor(240, 202, 166));
    ventana.setPalette(contenedor);
    nuevaLiquidacion();
    QWidget *hoja = ventana.ScrollBoxDeclaracion->widget();
    const QColor fondo = hoja->palette().color(QPalette::Window);
    int rotulos = 0;
    for (QLabel *l : hoja->findChildren<QLabel *>()) {
        if (l == ventana.ImageConfirmada || l->text().isEmpty())
            continue;
        ++rotulos;
        const QColor letra = l->palette().color(l->foregroundRole());
        EXPECT_GE(contraste(letra, fondo), 4.5) << l->text().toStdString();
        // The section titles' own green.
        EXPECT_GE(contraste(letra, QColor(0xc8, 0xdc, 0xc8)), 4.5) << l->text().toStdString();
    }
    EXPECT_GT(rotulos, 20);
    QDir().mkpath(QStringLiteral(NUBRA_BINARY_DIR "/capturas"));
    EXPECT_TRUE(hoja->grab().save(QStringLiteral(NUBRA_BINARY_DIR "/capturas/modelo349_hoja_contenedor.png")));

    const QColor foco(254, 223, 7);
    TqvDBEdit *nif = ventana.qvDBEditNif;
    nif->setFocus();
    EXPECT_EQ(nif->palette().color(QPalette::Base), foco);
    ventana.qvDBDateTimePickerFecha->setFocus();
    EXPECT_EQ(nif->palette().color(QPalette::Base), QColor(Qt::white));
    EXPECT_EQ(ventana.qvDBDateTimePickerFecha->palette().color(QPalette::Base), foco);
    ventana.CasillasSoporte[2]->setFocus();
    EXPECT_EQ(ventana.CasillasSoporte[2]->palette().color(QPalette::Base), foco);
    EXPECT_EQ(ventana.qvDBDateTimePickerFecha->palette().color(QPalette::Base), QColor(Qt::white));
}

// The colour a widget is painted on: that of the nearest widget that fills
// its background, or of the window.
QColor fondoDe(const QWidget *w)
{
    for (const QWidget *p = w; p; p = p->parentWidget())
        if (p->autoFillBackground() || p->isWindow())
            return p->palette().color(p->backgroundRole());
    return {};
}

TEST_F(VentanaModelo349, TitlesTabsAndListLabelsAreReadableInsideTheMainWindowsContainer)
{
    // The main window's container: blue, with pale peach text of its own.
    QWidget contenedor;
    QPalette colores = contenedor.palette();
    colores.setColor(QPalette::Window, QColor(126, 167, 228));
    colores.setColor(QPalette::WindowText, QColor(240, 202, 166));
    contenedor.setPalette(colores);
    contenedor.setAutoFillBackground(true);
    contenedor.resize(1100, 800);
    TFormMantenimientoModelo349 dentro(empresa.datos, &contenedor);
    dentro.resize(contenedor.size());
    contenedor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&contenedor));

    QList<const QLabel *> rotulos = {dentro.LabelTituloFicha, dentro.LabelTituloLista};
    for (const QLabel *l : dentro.TabSheetLista->findChildren<QLabel *>())
        if (QString(l->text()).remove(QLatin1Char('&')).endsWith(QLatin1String("Por:")))
            rotulos << l;
    ASSERT_EQ(rotulos.size(), 4);
    for (const QLabel *l : rotulos)
        EXPECT_GE(contraste(l->palette().color(l->foregroundRole()), fondoDe(l)), 4.5) << l->text().toStdString();
    for (const QTabBar *pestanas : {dentro.PageControl->tabBar(), dentro.PageControlModelo349->tabBar()}) {
        const QPalette p = pestanas->palette();
        EXPECT_GE(contraste(p.color(QPalette::WindowText), p.color(QPalette::Window)), 4.5)
            << pestanas->tabText(0).toStdString();
        EXPECT_GE(contraste(p.color(QPalette::WindowText), p.color(QPalette::Button)), 4.5)
            << pestanas->tabText(0).toStdString();
    }
    QDir().mkpath(QStringLiteral(NUBRA_BINARY_DIR "/capturas"));
    EXPECT_TRUE(contenedor.grab().save(QStringLiteral(NUBRA_BINARY_DIR "/capturas/modelo349_en_contenedor.png")));
}

TEST_F(VentanaModelo349, TheLineGridsPaintTheCurrentRowNavyAndTakeSeveralRows)
{
    nuevaLiquidacion();
    QApplication::setActiveWindow(&ventana);
    for (auto [pestana, grid, lineas] :
         {std::tuple{ventana.TabSheetOperaciones, ventana.qvDBGridResumen, &empresa.datos.tOpeIntracomunitarias349},
          std::tuple{ventana.TabSheetRectificaciones, ventana.qvDBGridRectificaciones,
                     &empresa.datos.tRectificacionesAnteriores349}}) {
        ventana.PageControlModelo349->setCurrentWidget(pestana);
        if (grid->model()->rowCount() < 2) {
            // The rectifications of this company: two typed by hand.
            for (int i = 0; i < 2; ++i) {
                grid->setFocus();
                QTest::keyClick(grid, Qt::Key_Insert);
                lineas->fieldByName(QStringLiteral("NIF_OPE_INTRACOMUNITARTIO_349"))
                    .setAsString(QStringLiteral("PT44444444%1").arg(i));
                lineas->post();
            }
        }
        ASSERT_GE(grid->model()->rowCount(), 2) << grid->objectName().toStdString();
        // A click on the second row's cell of the name.
        const QRect celda = grid->visualRect(grid->model()->index(1, 3));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, celda.center());
        ASSERT_TRUE(grid->hasFocus());
        const QImage imagen = grid->viewport()->grab().toImage();
        EXPECT_EQ(imagen.pixelColor(celda.left() + 2, celda.top() + 2), QColor(0, 0, 128))
            << grid->objectName().toStdString();
        // Shift+Down takes the next row too, and Ctrl+click on a row's
        // indicator one more.
        QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
        QTest::mouseClick(grid->verticalHeader()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          QPoint(5, grid->rowViewportPosition(0) + 3));
        QSet<int> filas;
        for (const QModelIndex &i : grid->selectionModel()->selectedIndexes())
            filas << i.row();
        EXPECT_EQ(filas, (QSet<int>{0, 1, 2})) << grid->objectName().toStdString();
    }
}

// A name being typed on the record page and the pointer resting on the
// tabs: the wheel, either way and over every tab of both bars, turns no page,
// so nothing is stored and nothing asked; a click still turns the page.
TEST_F(VentanaModelo349, TheWheelOverTheTabsTurnsNoPageAndStoresNothing)
{
    // As the program runs: the wheel rule on the whole application.
    TqvRuedaSinFoco::Instalar(qApp);
    const auto quitar = qScopeGuard([] { TqvRuedaSinFoco::Quitar(qApp); });
    nuevaLiquidacion();
    QApplication::setActiveWindow(&ventana);
    const auto nombreGuardado = [this] {
        return empresa.filas(QStringLiteral("SELECT NOMBRE_RAZONSOCIAL_349 FROM MODELO_349 WHERE IDMODELO_349 = %1")
                                 .arg(id()))
            .value(0)
            .value(0)
            .toString();
    };
    const QString guardado = nombreGuardado();
    ASSERT_FALSE(guardado.isEmpty());
    ASSERT_EQ(ventana.PageControl->currentWidget(), ventana.TabSheetFicha);
    ASSERT_EQ(ventana.PageControlModelo349->currentWidget(), ventana.TabSheetDeclaracion);
    auto *nombre = ventana.findChild<TqvDBEdit *>(QStringLiteral("qvDBEditNombre"));
    ASSERT_NE(nombre, nullptr);
    QTest::mouseClick(nombre, Qt::LeftButton, {}, nombre->rect().center());
    QTest::keyClick(nombre, Qt::Key_End);
    QTest::keyClicks(nombre, QStringLiteral(" NUEVO"));
    ASSERT_EQ(empresa.datos.tModelo349.state(), ds::DataSetState::Edit);

    for (QTabBar *pestanas : {ventana.PageControl->tabBar(), ventana.PageControlModelo349->tabBar()})
        for (int pestana = 0; pestana < pestanas->count(); ++pestana)
            for (int muescas : {1, -1}) {
                rueda::GirarDesdeElSistema(pestanas, pestanas->tabRect(pestana).center(), muescas);
                EXPECT_EQ(ventana.PageControl->currentWidget(), ventana.TabSheetFicha) << pestana << muescas;
                EXPECT_EQ(ventana.PageControlModelo349->currentWidget(), ventana.TabSheetDeclaracion)
                    << pestana << muescas;
            }
    EXPECT_EQ(QApplication::focusWidget(), nombre);
    EXPECT_EQ(nombre->text(), guardado + QStringLiteral(" NUEVO"));
    EXPECT_EQ(empresa.datos.tModelo349.state(), ds::DataSetState::Edit);
    EXPECT_EQ(nombreGuardado(), guardado);
    EXPECT_TRUE(empresa.dialogos.kinds().isEmpty()) << empresa.dialogos.kinds().join(QLatin1Char(' ')).toStdString();

    QTabBar *lineas = ventana.PageControlModelo349->tabBar();
    QTest::mouseClick(lineas, Qt::LeftButton, {},
                      lineas->tabRect(ventana.PageControlModelo349->indexOf(ventana.TabSheetOperaciones)).center());
    EXPECT_EQ(ventana.PageControlModelo349->currentWidget(), ventana.TabSheetOperaciones);
}

// The x of the first and last columns of light pixels in a band of an
// image (the white text of the navy row); {-1, -1} when none.
std::pair<int, int> tinta(const QImage &imagen, const QRect &banda)
{
    std::pair<int, int> extremos{-1, -1};
    for (int x = banda.left(); x <= banda.right(); ++x)
        for (int y = banda.top(); y <= banda.bottom(); ++y)
            if (qGray(imagen.pixel(x, y)) > 128) {
                if (extremos.first < 0)
                    extremos.first = x;
                extremos.second = x;
                break;
            }
    return extremos;
}

// A 14-character id, the longest an operator's has, typed into a new line
// of each line grid: in the current row, painted bold, its column holds it
// whole; the same text drawn unbounded in that font is no wider.
TEST_F(VentanaModelo349, TheIdColumnHoldsAFourteenCharacterIdInTheBoldCurrentRow)
{
    nuevaLiquidacion();
    QApplication::setActiveWindow(&ventana);
    const QString nif = QStringLiteral("NL123456789B01");
    for (auto [pestana, grid] : {std::pair{ventana.TabSheetOperaciones, ventana.qvDBGridResumen},
                                 std::pair{ventana.TabSheetRectificaciones, ventana.qvDBGridRectificaciones}}) {
        SCOPED_TRACE(grid->objectName().toStdString());
        ventana.PageControlModelo349->setCurrentWidget(pestana);
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Insert);
        const int columna = 2;
        ASSERT_EQ(grid->model()->headerData(columna, Qt::Horizontal).toString(),
                  empresa.datos.tOpeIntracomunitarias349.fieldByName(QStringLiteral("NIF_OPE_INTRACOMUNITARTIO_349"))
                      .displayLabel());
        grid->setSelectedIndex(columna);
        QTest::keyClick(grid, Qt::Key_F2);
        QWidget *editor = QApplication::focusWidget();
        ASSERT_TRUE(qobject_cast<TqvDBEdit *>(editor));
        QTest::keyClicks(editor, nif);
        QTest::keyClick(editor, Qt::Key_Tab);
        QCoreApplication::processEvents();
        ASSERT_TRUE(grid->hasFocus());
        const QModelIndex celda = grid->model()->index(grid->currentIndex().row(), columna);
        ASSERT_EQ(celda.data().toString(), nif);

        QFont negrita = grid->font();
        negrita.setBold(true);
        const QRect rect = grid->visualRect(celda);
        EXPECT_GT(rect.width(), QFontMetrics(negrita).horizontalAdvance(nif)) << rect.width();

        // What the user sees: the ink of the bold id, against the same id
        // drawn with room to spare.
        grid->scrollTo(celda);
        const QImage vista = grid->viewport()->grab().toImage();
        const auto [desde, hasta] = tinta(vista, grid->visualRect(celda));
        QImage libre(QFontMetrics(negrita).horizontalAdvance(nif) + 40, rect.height(), QImage::Format_RGB32);
        libre.fill(QColor(0, 0, 128));
        {
            QPainter p(&libre);
            p.setFont(negrita);
            p.setPen(Qt::white);
            p.drawText(libre.rect().adjusted(10, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, nif);
        }
        const auto [libreDesde, libreHasta] = tinta(libre, libre.rect());
        ASSERT_GE(desde, 0);
        EXPECT_GE(hasta - desde, libreHasta - libreDesde - 1);
        const QString captura = QStringLiteral(NUBRA_BINARY_DIR "/capturas/") + grid->objectName() +
                                QStringLiteral("_nif14.png");
        QDir().mkpath(QStringLiteral(NUBRA_BINARY_DIR "/capturas"));
        vista.save(captura);
    }
}

class VentanaModelo349Clave : public VentanaModelo349 {
protected:
    static OpcionesEmpresa conClave()
    {
        OpcionesEmpresa o;
        o.claveSN = 1;
        o.clave = QStringLiteral("S3cr3t");
        return o;
    }
    VentanaModelo349Clave() : VentanaModelo349(conClave()) {}
};

TEST_F(VentanaModelo349Clave, UnconfirmingAsksTheSupervisorKeyAndACancelOrAWrongKeyChangeNothing)
{
    nuevaLiquidacion();
    ventana.qvBotonConfirmarDeclaracion->Click();
    ASSERT_EQ(estadoGuardado(), QStringLiteral("C"));

    // A cancelled prompt: nothing, not even with an empty stored key.
    empresa.dialogos.clear();
    empresa.dialogos.queueAnswer(0);
    ventana.qvBotonConfirmarDeclaracion->Click();
    EXPECT_EQ(empresa.dialogos.kinds(), QStringList{QStringLiteral("Entrada_Datos")});
    EXPECT_EQ(estadoGuardado(), QStringLiteral("C"));

    // A wrong key: the refusal, and the key appears in no text shown.
    empresa.dialogos.clear();
    empresa.dialogos.queueAction(clave(QStringLiteral("s3cr3t")));
    ventana.qvBotonConfirmarDeclaracion->Click();
    ASSERT_EQ(empresa.dialogos.kinds(), (QStringList{QStringLiteral("Entrada_Datos"), QStringLiteral("Aviso")}));
    for (const ui::DialogRequest &r : empresa.dialogos.shown())
        EXPECT_FALSE((r.text + r.details + r.caption).contains(QStringLiteral("3cr3t"), Qt::CaseInsensitive));
    EXPECT_TRUE(empresa.dialogos.shown().back().text.contains(QStringLiteral("PERMISO DENEGADO")));
    EXPECT_EQ(estadoGuardado(), QStringLiteral("C"));

    // The right key opens the dialog, whose way back stores the draft.
    empresa.dialogos.clear();
    empresa.dialogos.queueAction(clave(QStringLiteral("S3cr3t")));
    empresa.dialogos.queueAction(confirmacion("desconfirmar"));
    ventana.qvBotonConfirmarDeclaracion->Click();
    EXPECT_EQ(estadoGuardado(), QStringLiteral("B"));

    // Cancelling the dialog of a draft confirms nothing.
    empresa.dialogos.clear();
    empresa.dialogos.queueAction(confirmacion("cancelar"));
    ventana.qvBotonConfirmarDeclaracion->Click();
    EXPECT_EQ(estadoGuardado(), QStringLiteral("B"));
    EXPECT_EQ(empresa.datos.tModelo349.fieldByName(QStringLiteral("ESTADO_349")).asString(), QStringLiteral("B"));
}

// Pictures for a person to look at: the summary sheet and the two grids.
TEST_F(VentanaModelo349, ATitleClickSortsTheLinesUpThenDownKeepingTheCurrentOne)
{
    nuevaLiquidacion();
    TqvIBDataSet &lineas = empresa.datos.tOpeIntracomunitarias349;
    const auto bases = [&lineas] {
        QList<double> b;
        for (int i = 1; i <= lineas.recordCount(); ++i) {
            lineas.setRecNo(i);
            b << lineas.fieldByName(QStringLiteral("BASE_IMPONIBLE_349")).asFloat();
        }
        return b;
    };
    ASSERT_TRUE(lineas.locate(QStringLiteral("NIF_OPE_INTRACOMUNITARTIO_349"), QStringLiteral("FR11111111111")));
    const int base = ventana.qvDBGridResumen->Selected().indexOf(
        ventana.qvDBGridResumen->Selected().filter(QStringLiteral("BASE_IMPONIBLE_349")).value(0));
    emit ventana.qvDBGridResumen->horizontalHeader()->sectionClicked(base);
    EXPECT_EQ(lineas.fieldByName(QStringLiteral("NIF_OPE_INTRACOMUNITARTIO_349")).asString(),
              QStringLiteral("FR11111111111"));
    EXPECT_EQ(bases(), (QList<double>{450, 700, 1000, 2000}));
    emit ventana.qvDBGridResumen->horizontalHeader()->sectionClicked(base);
    EXPECT_EQ(bases(), (QList<double>{2000, 1000, 700, 450}));
    // Still the lines of the same return.
    nuevaLiquidacion();
    EXPECT_EQ(lineas.recordCount(), 0);
}

TEST_F(VentanaModelo349, EachLineTabExportsItsOwnLines)
{
    nuevaLiquidacion();
    for (const auto &[boton, propio, ajeno] :
         {std::tuple{"SpeedButton1", "Base Imponible", "Período Rectificación"},
          std::tuple{"SpeedButton2", "Período Rectificación", "Base Imponible"}}) {
        QStringList titulos;
        empresa.dialogos.queueAction([&titulos](const ui::DialogRequest &r) {
            auto *d = qobject_cast<TFormExportacionExcell *>(r.dialog);
            titulos = d->Listas->listas().titulos(d->Listas->listas().disponibles());
            return 0; // cancelled: nothing is written
        });
        auto *exportar = ventana.findChild<QToolButton *>(QString::fromLatin1(boton));
        ASSERT_NE(exportar, nullptr) << boton;
        exportar->click();
        EXPECT_TRUE(titulos.contains(QString::fromUtf8(propio))) << boton;
        EXPECT_FALSE(titulos.contains(QString::fromUtf8(ajeno))) << boton;
    }
    EXPECT_EQ(empresa.dialogos.kinds(),
              (QStringList{QStringLiteral("TFormExportacionExcell"), QStringLiteral("TFormExportacionExcell")}));
}

// The list of returns paints its current row bold, as the line grids do:
// every value it shows, in every row that may become the current one, fits
// its column in that bold row ("Fecha Alta" and the other dates included).
TEST_F(VentanaModelo349, EveryValueOfTheListFitsItsColumnInTheBoldCurrentRow)
{
    nuevaLiquidacion();
    nuevaLiquidacion();
    QTabBar *pestanas = ventana.PageControl->tabBar();
    QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(0).center());
    QCoreApplication::processEvents();
    ASSERT_EQ(ventana.PageControl->currentWidget(), ventana.TabSheetLista);
    TqvDBGrid *lista = ventana.qvDBGridLista;
    const QAbstractItemModel *modelo = lista->model();
    ASSERT_GE(modelo->rowCount(), 2);
    const QHeaderView *cabecera = lista->horizontalHeader();
    int medidas = 0;
    for (int c = 0; c < cabecera->count(); ++c) {
        if (cabecera->isSectionHidden(c))
            continue;
        for (int f = 0; f < modelo->rowCount(); ++f) {
            const QString valor = modelo->index(f, c).data().toString();
            EXPECT_GE(cabecera->sectionSize(c), TFormMantenimiento::AnchoEnFilaActiva(*lista, valor))
                << modelo->headerData(c, Qt::Horizontal).toString().toStdString() << ": " << valor.toStdString();
            ++medidas;
        }
    }
    EXPECT_GT(medidas, 20);
}

TEST_F(VentanaModelo349, Capturas)
{
    nuevaLiquidacion();
    TqvIBDataSet &t = empresa.datos.tModelo349;
    t.edit();
    t.fieldByName(QStringLiteral("NUMERO_IDENTIFICATIVO_349")).setAsInteger(349000123);
    t.post();
    ventana.qvBotonConfirmarDeclaracion->Click();
    // Twelve digits, as the edit takes them, draw the symbol.
    ventana.qvDBEditNumeroDeclaracion->setText(QStringLiteral("349000000001"));
    const QString carpeta = QStringLiteral(NUBRA_BINARY_DIR "/capturas/");
    QDir().mkpath(carpeta);
    QTest::qWait(50);
    EXPECT_TRUE(ventana.grab().save(carpeta + QStringLiteral("modelo349_ventana.png")));
    EXPECT_TRUE(ventana.ScrollBoxDeclaracion->widget()->grab().save(carpeta + QStringLiteral("modelo349_hoja.png")));
    ventana.PageControlModelo349->setCurrentWidget(ventana.TabSheetOperaciones);
    QTest::qWait(50);
    EXPECT_TRUE(ventana.grab().save(carpeta + QStringLiteral("modelo349_operadores.png")));
    ventana.PageControlModelo349->setCurrentWidget(ventana.TabSheetRectificaciones);
    QTest::qWait(50);
    EXPECT_TRUE(ventana.grab().save(carpeta + QStringLiteral("modelo349_rectificaciones.png")));
    // No column cuts its title or a value it shows.
    for (TqvDBGrid *g : {ventana.qvDBGridResumen, ventana.qvDBGridRectificaciones}) {
        const QHeaderView *cabecera = g->horizontalHeader();
        for (int c = 0; c < cabecera->count(); ++c) {
            EXPECT_GE(cabecera->sectionSize(c), cabecera->sectionSizeHint(c)) << g->objectName().toStdString() << c;
            EXPECT_GE(cabecera->sectionSize(c), static_cast<const QAbstractItemView *>(g)->sizeHintForColumn(c)) << g->objectName().toStdString() << c;
        }
    }
}

} // namespace
