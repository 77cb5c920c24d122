// The period dialog of a new return, as a person meets it: the proposed
// period in its control, then what the change of periodicity made of it.
#include "empresa_modelo349.h"

#include "modelo349/CargaModelo349.h"
#include "modelo349/ElegirFecha.h"
#include "support/Calendario.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using empresa349::EmpresaModelo349;

// What the dialog shows: kind, quarter, month, number and type edits, and
// the deliveries' last day.
struct Vista {
    bool trimestre = false;
    int spin = 0;
    QString numero;
    QString tipo;
    QDate hastaEntregas;
    QDate hastaAdquisiciones;
};

Vista ver(const TFormElegirFecha &d)
{
    return {d.RadioButtonTrimestre->isChecked(), d.RxSpinEditTrimestre->value(), d.EditNumero->text(),
            d.EditTipo->text(), d.HastaReper->date(), d.HastaSopor->date()};
}

// The next period dialog of the company, handled by Usar once it shows.
void alMostrarse(EmpresaModelo349 &e, std::function<void(TFormElegirFecha &)> Usar)
{
    e.dialogos.clear();
    e.dialogos.queueAction([Usar](const ui::DialogRequest &request) {
        QTimer::singleShot(0, [Usar] {
            if (auto *d = qobject_cast<TFormElegirFecha *>(QApplication::activeModalWidget()))
                Usar(*d);
        });
        return request.run();
    });
}

// The arrow of each of the dialog's four dates, in a process that speaks
// English: a calendar of the date's month, named in Spanish, from Monday.
TEST(ElegirFecha, EveryDateDropsACalendarInSpanish)
{
    calendario::ProcesoEnIngles ingles;
    EmpresaModelo349 e({{1, "R", QDate(2016, 2, 15), "IT33333333333", 1000, 0, "B"}});
    CargaModelo349 carga(e.datos);
    e.datos.AbrirDsModulo349Query();
    ASSERT_EQ(carga.NuevaDeclaracion(2016), QStringLiteral("1T"));

    struct Visto {
        QString fecha;
        QDate mostrada;
        calendario::Rotulos rotulos;
    };
    QList<Visto> vistos;
    alMostrarse(e, [&](TFormElegirFecha &d) {
        for (QDateEdit *f : {d.DesdeSopor, d.HastaSopor, d.DesdeReper, d.HastaReper}) {
            calendario::PulsarFlecha(f);
            const QCalendarWidget *abierto = calendario::Desplegado();
            vistos.append({f->objectName(), f->date(), abierto ? calendario::Leer(*abierto) : calendario::Rotulos{}});
            calendario::Cerrar();
        }
        d.BitBtnAceptar->click();
    });
    ASSERT_TRUE(ElegirFechaModelo349(e.datos));
    ASSERT_EQ(vistos.size(), 4);
    for (const Visto &v : vistos) {
        SCOPED_TRACE(v.fecha.toStdString());
        EXPECT_EQ(v.rotulos.mes, calendario::MesEnEspanol(v.mostrada.month()));
        EXPECT_EQ(v.rotulos.anio, QStringLiteral("2016"));
        EXPECT_EQ(v.rotulos.dias, calendario::DiasEnEspanol());
    }
}

TEST(ElegirFecha, TheSecondQuarterShowsFirstAndThenItsChangeOfPeriodicity)
{
    // A quarterly filer with more than 50000 of deliveries in April and May
    // 2016, and the first quarter's return made.
    EmpresaModelo349 e({{1, "R", QDate(2016, 4, 15), "IT33333333333", 60000, 0, "B"},
                        {2, "R", QDate(2016, 2, 15), "IT33333333333", 1000, 0, "B"}});
    CargaModelo349 carga(e.datos);
    e.datos.AbrirDsModulo349Query();
    carga.NuevaDeclaracion(2016);
    carga.CargarFechas(QStringLiteral("T"), 1);
    carga.Aceptar();
    ASSERT_EQ(carga.NuevaDeclaracion(2016), QStringLiteral("2T"));

    Vista alAbrir, trasTrimestre, trasMes;
    alMostrarse(e, [&](TFormElegirFecha &d) {
        alAbrir = ver(d);
        // As a person sees it (build/capturas, never compared).
        QDir().mkpath(QStringLiteral(NUBRA_BINARY_DIR "/capturas"));
        d.grab().save(QStringLiteral(NUBRA_BINARY_DIR "/capturas/modelo349_elegir_fechas.png"));
        d.RadioButtonTrimestre->click();
        trasTrimestre = ver(d);
        // Another month and back: the quarter is still the second.
        d.RadioButtonMes->click();
        trasMes = ver(d);
        d.RadioButtonTrimestre->click();
        d.BitBtnAceptar->click();
    });
    ASSERT_TRUE(ElegirFechaModelo349(e.datos));
    carga.Aceptar();
    ASSERT_EQ(e.dialogos.kinds().value(0), QStringLiteral("TFormElegirFecha"));

    for (const Vista &v : {alAbrir, trasTrimestre}) {
        EXPECT_TRUE(v.trimestre);
        EXPECT_EQ(v.spin, 2);
        EXPECT_EQ(v.numero, QStringLiteral("05"));
        EXPECT_EQ(v.tipo, QStringLiteral(" M"));
        EXPECT_EQ(v.hastaEntregas, QDate(2016, 5, 31));
        EXPECT_EQ(v.hastaAdquisiciones, QDate(2016, 5, 31));
    }
    EXPECT_FALSE(trasMes.trimestre);
    EXPECT_EQ(trasMes.tipo, QStringLiteral(" M"));

    const ds::DataSet &t = e.datos.tModelo349;
    EXPECT_EQ(t.fieldByName(QStringLiteral("PERIODO_349")).asString(), QStringLiteral("05"));
    EXPECT_EQ(t.fieldByName(QStringLiteral("CAMBIO_PERIODICIDAD_349")).asString(), QStringLiteral("X"));
    EXPECT_EQ(t.fieldByName(QStringLiteral("FECHAHASTAREPER_349")).asDateTime().date(), QDate(2016, 5, 31));
    EXPECT_DOUBLE_EQ(t.fieldByName(QStringLiteral("IMPORTE_OPER_INTRA_349")).asFloat(), 60000);
}

} // namespace
