// Every total of each layout's sums table follows each box it adds: an
// amount typed into the box with real keys and the box left (Enter, Tab, a
// click on the next box, a page change, the confirmation's button) moves
// the total, and every total above it, to the sum of its boxes as the
// window shows them, and the confirmation files the return. One window per
// layout, a new return of its year, every open box that a checked total
// adds typed once; a total whose boxes are totals themselves is reached
// through them.
#include "capas_anterior.h"
#include "empresa_modelo390.h"
#include "instalacion_xml_modelo390.h"
#include "teclear_casilla.h"

#include "app/FormatoNumerico.h"
#include "app/Varios.h"
#include "components/qvBoton.h"
#include "components/qvDBEdit.h"
#include "modelo390/Modelo390.h"
#include "modelo390/PaginaCasillas.h"
#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/CatalogoModelo390_2011.h"
#include "modelo390/engine/CatalogoModelo390_2012.h"
#include "modelo390/engine/ComprobacionTotales.h"
#include "modelo390/engine/DisenoModelo390.h"
#include "modelo390/engine/DisenoModelo390Actual.h"
#include "modelo390/engine/SumaCasillas.h"
#include "platform/system/Places.h"
#include "platform/ui/EventGuard.h"

#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <array>
#include <functional>
#include <set>

namespace {

// A layout's window as the walk sees it.
struct Recorrido {
    const CatalogoCasillas &catalogo;
    // The totals the confirmation checks (a new return: no territory split).
    std::function<bool(const SumaCasillas &)> comprobada;
    std::function<TqvDBEdit *(const QString &Columna)> edit;
    // A box the year's form does not show, as stored.
    std::function<double(const QString &Columna)> guardado;
    QTabWidget *paginas;
    QWidget *confirmar;
    // The confirmation clicked has filed the return; the dialogs it showed
    // are then forgotten.
    std::function<void()> confirmada;
};

// The amount a box shows ("1.234,56"; empty is 0); a box without an edit
// (one the year's form does not show) as stored.
long long centimos(const Recorrido &R, const ClaveCasilla &Clave)
{
    const QString columna = R.catalogo.casilla(Clave).columna;
    TqvDBEdit *e = R.edit(columna);
    if (!e)
        return std::llround(R.guardado(columna) * 100);
    QString t = e->text().trimmed();
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return std::llround(t.toDouble() * 100);
}

// Every checked total shows the sum of its boxes as shown.
void totalesComoSusPartes(const Recorrido &R, const std::string &Tras)
{
    for (const SumaCasillas &s : R.catalogo.sumas()) {
        if (!R.comprobada(s))
            continue;
        long long partes = 0;
        for (const SumaCasillas::Termino &t : s.terminos)
            partes += t.signo * centimos(R, t.casilla);
        EXPECT_EQ(centimos(R, s.destino), partes)
            << "casilla " << s.destino.casilla.toStdString() << " de la página " << s.destino.pagina << " tras "
            << Tras;
    }
}

// How the box typed into is left.
enum class Salida { Intro, Tabulador, ClicSiguiente, Confirmacion };

void recorrer(const Recorrido &R)
{
    std::set<ClaveCasilla> totales;
    for (const SumaCasillas &s : R.catalogo.sumas())
        totales.insert(s.destino);
    // Open: enabled, and on a page the tabs reach.
    const auto abierta = [&](const ClaveCasilla &c) {
        TqvDBEdit *e = R.edit(R.catalogo.casilla(c).columna);
        if (!e || !e->isEnabled() || e->isReadOnly())
            return false;
        for (int p = 0; p < R.paginas->count(); ++p)
            if (R.paginas->widget(p)->isAncestorOf(e))
                return R.paginas->isTabVisible(p) && R.paginas->isTabEnabled(p);
        return false;
    };
    // The boxes to type: every open box a checked total adds, but totals,
    // in the table's order; each total reached by one of them (directly or
    // through a total it adds).
    std::vector<ClaveCasilla> partes;
    std::set<ClaveCasilla> vistas, alcanzados;
    std::function<bool(const ClaveCasilla &)> alcanza = [&](const ClaveCasilla &Total) {
        if (alcanzados.count(Total))
            return true;
        for (const SumaCasillas &s : R.catalogo.sumas()) {
            if (!(s.destino == Total))
                continue;
            for (const SumaCasillas::Termino &t : s.terminos)
                if ((!totales.count(t.casilla) && abierta(t.casilla)) || (totales.count(t.casilla) && alcanza(t.casilla)))
                    return alcanzados.insert(Total), true;
        }
        return false;
    };
    for (const SumaCasillas &s : R.catalogo.sumas()) {
        if (!R.comprobada(s))
            continue;
        // Only a total whose boxes the layout keeps read-only (the
        // intra-group sections) is out of the user's reach.
        const bool deSoloLectura = std::all_of(s.terminos.begin(), s.terminos.end(), [&](const SumaCasillas::Termino &t) {
            return R.catalogo.casilla(t.casilla).soloLectura;
        });
        EXPECT_TRUE(alcanza(s.destino) || deSoloLectura)
            << "ninguna casilla abierta suma la casilla " << s.destino.casilla.toStdString() << " de la página "
            << s.destino.pagina;
        for (const SumaCasillas::Termino &t : s.terminos)
            if (!totales.count(t.casilla) && abierta(t.casilla) && vistas.insert(t.casilla).second)
                partes.push_back(t.casilla);
    }
    ASSERT_FALSE(partes.empty());
    totalesComoSusPartes(R, "abrir la declaración");

    for (size_t i = 0; i < partes.size(); ++i) {
        const ClaveCasilla &c = partes[i];
        TqvDBEdit *e = R.edit(R.catalogo.casilla(c).columna);
        const std::string nombre = "teclear la casilla " + c.casilla.toStdString() + " de la página "
                                   + std::to_string(c.pagina);
        SCOPED_TRACE(nombre);
        // A quota is filed with its rated base: an empty base is typed
        // first, as the confirmation would otherwise refuse the quota.
        const std::vector<Casilla> &todas = R.catalogo.casillas();
        const auto k = std::find_if(todas.begin(), todas.end(), [&](const Casilla &x) { return x.clave == c; });
        if (k != todas.end() && k != todas.begin() && k->tipo == TipoCasilla::Cuota
            && std::prev(k)->tipo == TipoCasilla::Base && abierta(std::prev(k)->clave)
            && centimos(R, std::prev(k)->clave) == 0) {
            TqvDBEdit *base = R.edit(std::prev(k)->columna);
            MostrarPaginaDe(R.paginas, base);
            QTest::mouseClick(base, Qt::LeftButton, {}, QPoint(4, base->height() / 2));
            ASSERT_TRUE(QTest::qWaitFor([&] { return base->hasFocus(); }));
            base->selectAll();
            QTest::keyClicks(base, QStringLiteral("1.000,00"));
            QTest::keyClick(base, Qt::Key_Tab);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !base->hasFocus(); }));
        }
        // Another page shown leaves the box left there; a click gives this
        // one the focus and leaves the one before.
        MostrarPaginaDe(R.paginas, e);
        QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(4, e->height() / 2));
        ASSERT_TRUE(QTest::qWaitFor([&] { return e->hasFocus(); }));
        totalesComoSusPartes(R, "salir de la casilla anterior con un clic en " + nombre);
        e->selectAll();
        const double importe = 100 + double(i) + (2 * i + 1) % 100 / 100.0;
        QTest::keyClicks(e, FormatearNumero(QStringLiteral("#,##0.00"), importe));
        const bool ultimaDePagina = i + 1 == partes.size() || partes[i + 1].pagina != c.pagina;
        const Salida salida = ultimaDePagina ? Salida::Confirmacion
                                             : std::array{Salida::Intro, Salida::Tabulador, Salida::ClicSiguiente}[i % 3];
        switch (salida) {
        case Salida::Intro:
            QTest::keyClick(e, Qt::Key_Return);
            break;
        case Salida::Tabulador:
            QTest::keyClick(e, Qt::Key_Tab);
            break;
        case Salida::ClicSiguiente:
            continue; // the next box's click leaves it
        case Salida::Confirmacion:
            // The button takes no focus: its click leaves the box first.
            QTest::mouseClick(R.confirmar, Qt::LeftButton);
            QApplication::processEvents();
            R.confirmada();
            break;
        }
        // Enter moves on as a Tab sent after the key.
        if (salida != Salida::Confirmacion)
            ASSERT_TRUE(QTest::qWaitFor([&] { return !e->hasFocus(); }));
        ASSERT_EQ(centimos(R, c), std::llround(importe * 100));
        totalesComoSusPartes(R, nombre);
    }
}

QStringList textos(const ScriptedDialogs &d, const QString &Tipo)
{
    QStringList t;
    for (const ui::DialogRequest &r : d.shown())
        if (r.kind == Tipo)
            t << r.text;
    return t;
}

TEST(TotalesAlSalir, EveryTotalOfTheCurrentLayoutFollowsEachOfItsBoxes)
{
    QTemporaryDir ajustes, aeat;
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, ajustes.path());
    GuardarClaveRegistro(ClaveRegistroPrograma, QStringLiteral("NifDesarrollador"), QStringLiteral("A1234567B"),
                         rdString);
    places::setAeatFolder(aeat.path());
    fixtures::DemoCompanyOptions o;
    o.seed = 3907;
    o.vatBookEntries = 200;
    o.fiscalYear = 2016;
    empresa390::EmpresaModelo390 empresa(o);
    TFormModelo390 ventana(empresa.datos);
    empresa390::mostrarActiva(ventana);
    ventana.qvBotonNuevaLiquidacionClick();
    ASSERT_TRUE(empresa.dialogos.shown().empty()) << empresa.dialogos.kinds().join(' ').toStdString();
    int confirmaciones = 0;
    const DisenoModelo390 &diseno = DisenoModelo390Actual();
    recorrer({diseno.catalogo, [&](const SumaCasillas &s) { return TotalComprobadoModelo390(diseno, s); },
              [&](const QString &Columna) { return ventana.EditCasilla(Columna); },
              [&](const QString &Columna) {
                  return empresa.datos.PaginaModelo390(Columna.mid(1, 1).toInt()).fieldByName(Columna).asFloat();
              },
              ventana.PageControl1(),
              ventana.findChild<QWidget *>(QStringLiteral("qvBotonConfirmarDeclaracion")), [&] {
                  ++confirmaciones;
                  EXPECT_EQ(textos(empresa.dialogos, QStringLiteral("ShowMessage")), QStringList());
                  EXPECT_EQ(textos(empresa.dialogos, QStringLiteral("Aviso")).size(), 1)
                      << empresa.dialogos.kinds().join(' ').toStdString();
                  empresa.dialogos.clear();
              }});
    EXPECT_GE(confirmaciones, 3);
    places::setAeatFolder(QString());
}

TEST(TotalesAlSalir, EveryTotalOfThe2012And2011LayoutsFollowsEachOfItsBoxes)
{
    for (const anterior390::Capa &c : {anterior390::capa2012(), anterior390::capa2011()}) {
        SCOPED_TRACE(c.ejercicio);
        anterior390::Instalacion i(c);
        std::unique_ptr<TFormModelo390Anterior> ventana = c.ventana(i.empresa.datos);
        empresa390::mostrarActiva(*ventana);
        QTest::mouseClick(ventana->control<TqvBoton>(QStringLiteral("qvBotonNuevaLiquidacion")), Qt::LeftButton);
        i.empresa.dialogos.clear();
        int confirmaciones = 0;
        recorrer({c.ejercicio == 2011 ? CatalogoModelo390_2011() : CatalogoModelo390_2012(),
                  [](const SumaCasillas &s) { return TotalComprobadoModelo390Anterior(s, false); },
                  [&](const QString &Columna) {
                      return ventana->control<TqvDBEdit>(QStringLiteral("qvDBEdit_") + Columna);
                  },
                  // Page 5 (box 83) is never shown; a new return holds
                  // nothing there.
                  [&](const QString &Columna) -> double {
                      EXPECT_EQ(Columna, QStringLiteral("ResRegimenSimplificado"));
                      return 0;
                  },
                  ventana->PageControl1(), ventana->control<TqvBoton>(QStringLiteral("qvBotonConfirmarDeclaracion")),
                  [&] {
                      ++confirmaciones;
                      EXPECT_EQ(i.empresa.dialogos.kinds(), c.avisos)
                          << (i.empresa.dialogos.shown().empty() ? std::string() : i.empresa.dialogos.shown()[0].text.toStdString());
                      i.empresa.dialogos.clear();
                  }});
        EXPECT_GE(confirmaciones, 3);
    }
}

} // namespace
