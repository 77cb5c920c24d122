// The confirmation clicked while a box is still being typed in, in the
// three layouts: the box is left first, so what was typed is stored and
// filed (and stays on screen); a value the box refuses stops the
// confirmation, which then stores and writes nothing.
#include "capas_anterior.h"
#include "empresa_modelo390.h"
#include "instalacion_xml_modelo390.h"
#include "teclear_casilla.h"

#include "app/Varios.h"
#include "components/qvBoton.h"
#include "components/qvDBDateTimePicker.h"
#include "components/qvDBEdit.h"
#include "modelo390/Modelo390.h"
#include "modelo390/Modelo390_2011.h"
#include "modelo390/Modelo390_2012.h"
#include "modelo390/engine/RegistroModelo390_2011.h"
#include "modelo390/engine/RegistroModelo390_2012.h"
#include "platform/system/Places.h"
#include "platform/ui/EventGuard.h"
#include "platform/xmldataset/XmlRecordFile.h"
#include "platform/xmldataset/XmlRecordLayout.h"
#include "support/RecordedUrls.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTableView>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using empresa390::EmpresaModelo390;

// The control's page shown, the control clicked into and typed in; the
// focus stays there.
void teclearSinSalir(QTabWidget *paginas, QWidget *control, const QString &texto)
{
    MostrarPaginaDe(paginas, control);
    QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return control->hasFocus(); })) << control->objectName().toStdString();
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->selectAll();
    QTest::keyClicks(control, texto);
    ASSERT_TRUE(control->hasFocus());
}

// A date chosen from the picker's calendar, the picker keeping the focus.
void elegirFecha(QTabWidget *paginas, TqvDBDateTimePicker *fecha, QDate dia)
{
    MostrarPaginaDe(paginas, fecha);
    QTest::mouseClick(fecha, Qt::LeftButton, {}, QPoint(10, fecha->height() / 2));
    QTest::keyClick(fecha, Qt::Key_F3);
    auto *calendario = fecha->findChild<QCalendarWidget *>();
    ASSERT_NE(calendario, nullptr);
    calendario->setCurrentPage(dia.year(), dia.month());
    auto *dias = calendario->findChild<QTableView *>();
    ASSERT_NE(dias, nullptr);
    for (int f = 0; f < dias->model()->rowCount(); ++f)
        for (int c = 0; c < dias->model()->columnCount(); ++c) {
            const QModelIndex i = dias->model()->index(f, c);
            // Days of the months around show too, at the start and the end.
            if (i.data().toInt() == dia.day() && (dia.day() < 15) == (f < 3)) {
                QTest::mouseClick(dias->viewport(), Qt::LeftButton, {}, dias->visualRect(i).center());
                ASSERT_EQ(fecha->Fecha(), dia);
                ASSERT_TRUE(fecha->hasFocus());
                return;
            }
        }
    FAIL() << "no day " << dia.day();
}

void pulsar(TqvBoton *boton)
{
    ASSERT_NE(boton, nullptr);
    QTest::mouseClick(boton, Qt::LeftButton, {}, boton->rect().center());
}

// The installation of the current layout (the developer's tax id, the AEAT
// folder of the test) over a company whose return was made and stored; the
// window then opens that stored return.
struct DeclaracionGuardada {
    DeclaracionGuardada() : empresa(opciones())
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, ajustes.path());
        GuardarClaveRegistro(ClaveRegistroPrograma, QStringLiteral("NifDesarrollador"), QStringLiteral("A1234567B"),
                             rdString);
        places::setAeatFolder(aeat.path());
        {
            TFormModelo390 primera(empresa.datos);
            primera.show();
            primera.qvBotonNuevaLiquidacionClick();
            ui::guardEvent([&] { primera.qvBotonConfirmarDeclaracionClick(); });
        }
        EXPECT_EQ(empresa.dialogos.kinds(), QStringList{QStringLiteral("Aviso")})
            << empresa.dialogos.kinds().join(' ').toStdString();
        // The filing file, the only file of the AEAT folder.
        const QStringList ficheros = QDir(aeat.path()).entryList(QDir::Files);
        EXPECT_EQ(ficheros.size(), 1) << ficheros.join(' ').toStdString();
        ruta = QDir(aeat.path()).filePath(ficheros.value(0));
        empresa.dialogos.clear();
    }
    ~DeclaracionGuardada() { places::setAeatFolder(QString()); }

    static fixtures::DemoCompanyOptions opciones()
    {
        fixtures::DemoCompanyOptions o;
        o.seed = 3907;
        o.vatBookEntries = 60;
        o.fiscalYear = 2016;
        return o;
    }
    double guardado(const QString &columna) const
    {
        return empresa.filas(QStringLiteral("SELECT %1 FROM MODELO390_P%2").arg(columna, columna.mid(1, 1)))
            .value(0)
            .value(0)
            .toDouble();
    }

    QTemporaryDir ajustes;
    QTemporaryDir aeat;
    EmpresaModelo390 empresa;
    QString ruta;
};

// Where the fixed-width file carries what the cases type: page 1's record
// after the header and the auxiliary record, page 2's after it, page 7's
// last before the closing tag.
constexpr int InicioPagina1 = 17 + 311;
constexpr int InicioPagina2 = InicioPagina1 + 1175;
constexpr int InicioPagina7 = 6061 - 18 - 776;

TEST(BotonCasillaTecleada, TheCurrentLayoutStoresAndFilesTheBoxBeingTypedIn)
{
    const struct {
        const char *columna;
        int inicio;
    } casos[] = {
        {"P2_01_390", InicioPagina2 + 12},
        {"P7_111_390", InicioPagina7 + 80},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.columna);
        DeclaracionGuardada d;
        TFormModelo390 ventana(d.empresa.datos);
        ventana.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
        TqvDBEdit *casilla = ventana.EditCasilla(QString::fromLatin1(c.columna));
        ASSERT_NE(casilla, nullptr);
        ASSERT_NE(d.guardado(QString::fromLatin1(c.columna)), 2000.0);
        teclearSinSalir(ventana.PageControl1(), casilla, QStringLiteral("2000"));
        pulsar(ventana.findChild<TqvBoton *>(QStringLiteral("qvBotonConfirmarDeclaracion")));

        ASSERT_EQ(d.empresa.dialogos.kinds(), QStringList{QStringLiteral("Aviso")})
            << d.empresa.dialogos.kinds().join(' ').toStdString();
        EXPECT_EQ(d.guardado(QString::fromLatin1(c.columna)), 2000.0);
        EXPECT_EQ(empresa390::leerFichero(d.ruta).mid(c.inicio, 17), QByteArray("00000000000200000"));
        EXPECT_EQ(casilla->Field()->asFloat(), 2000.0);
        EXPECT_EQ(casilla->text(), casilla->Field()->displayText());
    }
}

TEST(BotonCasillaTecleada, TheCurrentLayoutFilesTheDateOfThePowerPickedFromTheCalendar)
{
    DeclaracionGuardada d;
    ASSERT_EQ(d.empresa.empresa.fieldByName(QStringLiteral("TIPOEMPRESA_EMP")).asString(), QStringLiteral("J"));
    TFormModelo390 ventana(d.empresa.datos);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    auto *fecha = ventana.findChild<TqvDBDateTimePicker *>(QStringLiteral("qvDBDateTimePicker_P1_4_PJ_FECHAPODER_1_390"));
    ASSERT_NE(fecha, nullptr);
    elegirFecha(ventana.PageControl1(), fecha, QDate(2016, 5, 17));
    pulsar(ventana.findChild<TqvBoton *>(QStringLiteral("qvBotonConfirmarDeclaracion")));

    ASSERT_EQ(d.empresa.dialogos.kinds(), QStringList{QStringLiteral("Aviso")})
        << d.empresa.dialogos.kinds().join(' ').toStdString();
    EXPECT_EQ(d.empresa.filas(QStringLiteral("SELECT P1_4_PJ_FECHAPODER_1_390 FROM MODELO390_P1")).value(0).value(0).toDate(),
              QDate(2016, 5, 17));
    EXPECT_EQ(empresa390::leerFichero(d.ruta).mid(InicioPagina1 + 721, 8), QByteArray("17052016"));
    EXPECT_EQ(fecha->Fecha(), QDate(2016, 5, 17));
}

// An amount box 01 cannot hold: its refusal is the only notice, nothing is
// stored or written, and the focus is back in the box.
TEST(BotonCasillaTecleada, TheCurrentLayoutConfirmsNothingWhenTheBoxRefusesTheAmount)
{
    DeclaracionGuardada d;
    const QByteArray antes = empresa390::leerFichero(d.ruta);
    const double guardado = d.guardado(QStringLiteral("P2_01_390"));
    TFormModelo390 ventana(d.empresa.datos);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    TqvDBEdit *casilla = ventana.EditCasilla(QStringLiteral("P2_01_390"));
    teclearSinSalir(ventana.PageControl1(), casilla, QStringLiteral("99999999999999"));
    pulsar(ventana.findChild<TqvBoton *>(QStringLiteral("qvBotonConfirmarDeclaracion")));
    QApplication::processEvents();

    ASSERT_EQ(d.empresa.dialogos.shown().size(), 1u) << d.empresa.dialogos.kinds().join(' ').toStdString();
    EXPECT_TRUE(d.empresa.dialogos.shown()[0].text.startsWith(QStringLiteral("La casilla 01 de la página 2 no admite")))
        << d.empresa.dialogos.shown()[0].text.toStdString();
    EXPECT_EQ(d.guardado(QStringLiteral("P2_01_390")), guardado);
    EXPECT_EQ(empresa390::leerFichero(d.ruta), antes);
    EXPECT_EQ(QApplication::focusWidget(), casilla);
}

// An amount the box cannot read typed into it and the confirmation clicked:
// the box's refusal is the only notice, the stored return is as it was, and
// the focus is back in the box, which shows its value before the typing.
void confirmacionRechazada(empresa390::InstalacionXmlModelo390 &i, TFormModelo390Anterior &ventana,
                           TqvDBEdit *casilla, const QString &texto)
{
    ASSERT_NE(casilla, nullptr);
    i.empresa.dialogos.clear();
    const QByteArray antes = empresa390::leerFichero(i.guardada());
    const QString textoAntes = casilla->text();
    teclearSinSalir(ventana.PageControl1(), casilla, texto);
    pulsar(ventana.control<TqvBoton>(QStringLiteral("qvBotonConfirmarDeclaracion")));
    QApplication::processEvents();
    ASSERT_EQ(i.empresa.dialogos.shown().size(), 1u) << i.empresa.dialogos.kinds().join(' ').toStdString();
    EXPECT_TRUE(i.empresa.dialogos.shown()[0].text.contains(QStringLiteral("no es un importe válido")))
        << i.empresa.dialogos.shown()[0].text.toStdString();
    EXPECT_EQ(empresa390::leerFichero(i.guardada()), antes);
    EXPECT_EQ(QApplication::focusWidget(), casilla);
    EXPECT_EQ(casilla->text(), textoAntes);
}

// A number of the stored return or the window's record: a double in 2012,
// a text with a point or a comma in 2011.
double numero(const QVariant &Valor)
{
    return Valor.toString().replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

// The 2012 and 2011 layouts: the exempt exports typed into and the
// confirmation clicked; the box's rule has run (the volume re-added), and
// the stored return and the agency's copy hold both. An amount the box
// cannot read stops it.
struct TecleoAnterior {
    const xmlds::XmlRecordLayout &registro;
    const char *exportaciones;
    const char *tecleado;
    double importe;
    // How far the stored volume may be from the sum (0: as near as doubles
    // come); the 2011 layout keeps its amounts as texts.
    double margen;
    const char *rechazada;
    const char *ilegible;
};

void teclearEnAnterior(const anterior390::Capa &c, const TecleoAnterior &t)
{
    anterior390::Instalacion i(c);
    std::unique_ptr<TFormModelo390Anterior> ventana = c.ventana(i.empresa.datos);
    ventana->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana.get()));
    pulsar(ventana->control<TqvBoton>(QStringLiteral("qvBotonNuevaLiquidacion")));
    const double cargado = ventana->Trabajo().ExportacionesExentasConDrchoDedu;
    const double volumen = numero(ventana->control<TqvDBEdit>(QStringLiteral("qvDBEdit_TotalVolOp"))->Field()->value());
    auto *exportaciones = ventana->control<TqvDBEdit>(QStringLiteral("qvDBEdit_") + QLatin1String(t.exportaciones));
    ASSERT_NE(exportaciones, nullptr);
    teclearSinSalir(ventana->PageControl1(), exportaciones, QString::fromLatin1(t.tecleado));
    ASSERT_TRUE(i.empresa.dialogos.kinds().isEmpty()) << i.empresa.dialogos.kinds().join(' ').toStdString();
    anterior390::confirmar(i, c, *ventana);
    const ds::RecordValues leido = xmlds::readXmlRecordFile(t.registro, i.guardada());
    EXPECT_EQ(numero(leido[t.registro.indexOf(QString::fromLatin1(t.exportaciones))]), t.importe);
    if (t.margen == 0)
        EXPECT_DOUBLE_EQ(numero(leido[t.registro.indexOf(QStringLiteral("TotalVolOp"))]), volumen - cargado + t.importe);
    else
        EXPECT_NEAR(numero(leido[t.registro.indexOf(QStringLiteral("TotalVolOp"))]), volumen - cargado + t.importe,
                    t.margen);
    // The agency's copy carries it with a point.
    EXPECT_TRUE(empresa390::leerFichero(i.copia()).contains(">" + QByteArray::number(t.importe) + "<"));
    EXPECT_EQ(exportaciones->text(), exportaciones->Field()->displayText());

    i.navegador.clear();
    confirmacionRechazada(i, *ventana, ventana->control<TqvDBEdit>(QStringLiteral("qvDBEdit_") + QLatin1String(t.rechazada)),
                          QString::fromLatin1(t.ilegible));
    EXPECT_TRUE(i.navegador.opened().isEmpty());
}

TEST(BotonCasillaTecleada, The2012LayoutFilesTheBoxBeingTypedInAndARefusalStopsIt)
{
    teclearEnAnterior(anterior390::capa2012(),
                      {RegistroModelo390_2012(), "ExportacionesExentasConDrchoDed", "2000", 2000.0, 0, "Tipo21_BI1", "1e"});
}

// Its amounts kept as texts with a comma.
TEST(BotonCasillaTecleada, The2011LayoutFilesTheBoxBeingTypedInAndARefusalStopsIt)
{
    teclearEnAnterior(anterior390::capa2011(), {RegistroModelo390_2011(), "ExportacionesExentasConDrchoDe", "2000,5",
                                                2000.5, 0.005, "Tipo16_BI1", "1,2,3"});
}

// The refusal of an amount box 01 cannot hold, shown as a real notice while
// Tab takes the focus on: the box the focus went to is lit and readable,
// every other box of the page keeps its own colours.
TEST(BotonCasillaTecleada, ARefusedAmountLeavesTheNextBoxInItsOwnColours)
{
    DeclaracionGuardada d;
    TFormModelo390 ventana(d.empresa.datos);
    ventana.resize(1100, 800);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    TqvDBEdit *casilla = ventana.EditCasilla(QStringLiteral("P2_01_390"));
    QWidget *pagina = ventana.PageControl1()->widget(1);
    ASSERT_TRUE(pagina->isAncestorOf(casilla));
    QHash<TqvDBEdit *, QColor> fondos;
    for (TqvDBEdit *e : pagina->findChildren<TqvDBEdit *>())
        fondos.insert(e, e->palette().color(QPalette::Base));
    // The notice shown for real, closed once it is up.
    int avisos = 0;
    d.empresa.dialogos.queueAction([&](const ui::DialogRequest &request) {
        ++avisos;
        QTimer::singleShot(50, [] {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        return request.run ? request.run() : 0;
    });
    teclearSinSalir(ventana.PageControl1(), casilla, QStringLiteral("99999999999999"));
    QTest::keyClick(casilla, Qt::Key_Tab);
    QTest::qWait(200);
    ASSERT_EQ(avisos, 1);
    // The window system gives the window its activation back.
    QApplication::setActiveWindow(&ventana);
    QTest::qWait(100);

    // Every box in its own colours, the focused one lit; and so again once
    // the focus has moved on from it.
    const auto comprobar = [&] {
        QWidget *foco = QApplication::focusWidget();
        ASSERT_TRUE(fondos.contains(qobject_cast<TqvDBEdit *>(foco)));
        for (auto it = fondos.begin(); it != fondos.end(); ++it) {
            SCOPED_TRACE(it.key()->objectName().toStdString());
            const QColor ahora = it.key()->palette().color(QPalette::Base);
            EXPECT_EQ(ahora, it.key() == foco ? QColor(0xFF, 0xFB, 0xD2) : it.value());
            EXPECT_EQ(it.key()->font().bold(), it.key() == foco);
        }
    };
    comprobar();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    comprobar();
    // Box 01 is back at its stored amount, which shows.
    EXPECT_EQ(casilla->text(), casilla->Field()->displayText());
    QDir().mkpath(QStringLiteral(NUBRA_BINARY_DIR "/capturas"));
    EXPECT_TRUE(ventana.grab().save(QStringLiteral(NUBRA_BINARY_DIR "/capturas/modelo390_casilla_rechazada.png")));
}

} // namespace
