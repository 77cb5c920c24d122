// The template maintenance window's buttons clicked while its name or notes
// are still being typed in: they are left first, so "&Aceptar" stores what
// was typed; a value the field refuses stops the button.
#include "plantillas_fixture.h"

#include "app/GuardaEventos.h"
#include "components/qvBoton.h"
#include "components/qvDBEdit.h"
#include "components/qvDBMemo.h"
#include "platform/ui/EventGuard.h"
#include "printing/MantenimientoFormularios.h"

#include <QApplication>
#include <QTest>

#include <stdexcept>

namespace {

// Each test opens the maintenance window over a FORMULARIOS table holding one template, whose key
// is kept in clave.
class MantenimientoPlantillasBoton : public PlantillasTest {
protected:
    void SetUp() override
    {
        {
            TDatosSesion administrador;
            company.open(administrador.BaseDatos, TempDatabase::adminName());
            // The database is brought up to date as the administrator before the base fixture
            // opens its own session.
            administrador.ActualizarBD();
        }
        // The table is emptied as the administrator, so the template added below is the only row.
        company.run(QStringLiteral("DELETE FROM FORMULARIOS;"), TempDatabase::adminName());
        PlantillasTest::SetUp();
        InstalarGuardaEventos();
        nuevaPlantilla(datos.tFormularios, QStringLiteral("ALFA 349"), 349, report_fixture::listingTemplate());
        // The key of the new row, used by guardado to read back what was stored.
        clave = datos.tFormularios.fieldByName(QStringLiteral("IDFORMULARIOS")).asInteger();
        dialogs.clear();
        ventana = std::make_unique<TFormMantenimientoFormularios>(datos, informes);
        ventana->setImpresoras({QStringLiteral("PDF")});
        ventana->resize(1000, 700);
        ventana->show();
        // The window must be exposed before the test clicks and types into it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana.get()));
    }
    void TearDown() override
    {
        // The window is destroyed first, while the data it shows and the base fixture are still
        // alive.
        ventana.reset();
        // The exception reporter is global; it is reset so it does not carry over into the next
        // test.
        ui::setExceptionReporter(nullptr);
        PlantillasTest::TearDown();
    }

    QString guardado(const char *columna)
    {
        // Reads the column straight from the database by key, so it shows only what was committed.
        // [0][0] relies on the row existing.
        return company.rows(QStringLiteral("SELECT %1 FROM FORMULARIOS WHERE IDFORMULARIOS = %2")
                                .arg(QLatin1String(columna))
                                .arg(clave))[0][0]
            .toString();
    }
    static void pulsar(TqvBoton *boton)
    {
        // The click goes to the button's centre. processEvents then runs the work the click queued
        // before the test checks anything.
        QTest::mouseClick(boton, Qt::LeftButton, {}, boton->rect().center());
        QApplication::processEvents();
    }

    int clave = 0;
    std::unique_ptr<TFormMantenimientoFormularios> ventana;
};

TEST_F(MantenimientoPlantillasBoton, AceptarStoresTheNameAndTheNotesBeingTypedIn)
{
    TqvDBEdit *nombre = ventana->qvDBEditNombre;
    QTest::mouseClick(nombre, Qt::LeftButton, {}, nombre->rect().center());
    ASSERT_TRUE(nombre->hasFocus());
    // Selecting all makes the typing replace the old name instead of adding to it.
    nombre->selectAll();
    QTest::keyClicks(nombre, QStringLiteral("BETA 349"));
    pulsar(ventana->qvBotonAceptar);
    EXPECT_EQ(guardado("NOMBRE"), QStringLiteral("BETA 349"));
    // Browse state means the edit was posted, not left pending.
    EXPECT_EQ(datos.tFormularios.state(), ds::DataSetState::Browse);

    TqvDBMemo *notas = ventana->qvDBMemoObservaciones;
    notas->setFocus();
    ASSERT_TRUE(notas->hasFocus());
    QTest::keyClicks(notas, QStringLiteral("Sin pie"));
    pulsar(ventana->qvBotonAceptar);
    EXPECT_EQ(guardado("OBSERVACIONES"), QStringLiteral("Sin pie"));
    // Only the commit's own question each time, answered yes.
    EXPECT_EQ(dialogs.kinds(), QStringList(2, QStringLiteral("ConfirmarProceso")));
}

// A name the field refuses (here a rule of the test's own): the refusal is
// the only notice, nothing is stored, the name stays in the box being typed.
TEST_F(MantenimientoPlantillasBoton, ANameTheFieldRefusesStopsAceptar)
{
    // A validator that throws on '*'. The thrown message must reach the user as the only notice.
    datos.tFormularios.fieldByName(QStringLiteral("NOMBRE")).onValidate = [](ds::Field &f) {
        if (f.asString().contains(QLatin1Char('*')))
            throw std::runtime_error("El nombre no admite asteriscos");
    };
    TqvDBEdit *nombre = ventana->qvDBEditNombre;
    QTest::mouseClick(nombre, Qt::LeftButton, {}, nombre->rect().center());
    nombre->selectAll();
    QTest::keyClicks(nombre, QStringLiteral("BETA*"));
    pulsar(ventana->qvBotonAceptar);
    ASSERT_EQ(dialogs.shown().size(), 1u) << dialogs.kinds().join(' ').toStdString();
    EXPECT_TRUE(dialogs.shown()[0].text.contains(QStringLiteral("El nombre no admite asteriscos")))
        << dialogs.shown()[0].text.toStdString();
    EXPECT_EQ(guardado("NOMBRE"), QStringLiteral("ALFA 349"));
    EXPECT_EQ(QApplication::focusWidget(), nombre);
    EXPECT_EQ(nombre->text(), QStringLiteral("BETA*"));
    // The rule is removed because the field belongs to the fixture's shared data module.
    datos.tFormularios.fieldByName(QStringLiteral("NOMBRE")).onValidate = nullptr;
}

} // namespace
