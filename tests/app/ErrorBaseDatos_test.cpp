// Error reports: the notices by kind, the lock conflict as the engine
// reports it, the silent abort, and the event guard that ends in it.
#include "app/ErrorBaseDatos.h"
#include "app/GuardaEventos.h"
#include "platform/dataset/DataSetError.h"
#include "platform/dataset/RowChanged.h"
#include "platform/dataset/Tecleo.h"
#include "platform/firebird/Database.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/SilentAbort.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDatabase.h"

#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Two users of one company database, each in the program's transaction.
class DosUsuarios : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.run(QStringLiteral("CREATE TABLE FILTROS_PRUEBA (ID INTEGER NOT NULL PRIMARY KEY, NOMBRE VARCHAR(20));"
                              "GRANT ALL ON FILTROS_PRUEBA TO PUBLIC;"
                              "INSERT INTO FILTROS_PRUEBA VALUES (1, 'Uno');"),
               TempDatabase::adminName());
        for (int i = 0; i < 2; ++i) {
            conexiones[i] = db.connect();
            transacciones[i] = std::make_unique<fb::Transaction>(conexiones[i].get());
            transacciones[i]->params() = TempDatabase::transactionParams();
        }
    }

    void ejecutar(int usuario, const QString &sql)
    {
        fb::Statement statement(conexiones[usuario].get(), transacciones[usuario].get());
        statement.setSql(sql);
        statement.execute();
    }

    fb::Error errorDe(int usuario, const QString &sql)
    {
        try {
            ejecutar(usuario, sql);
        } catch (const fb::Error &e) {
            return e;
        }
        ADD_FAILURE() << "no error from " << sql.toStdString();
        return fb::Error(QString(), QString());
    }

    TempDatabase db;
    std::unique_ptr<fb::Database> conexiones[2];
    std::unique_ptr<fb::Transaction> transacciones[2];
    ScriptedDialogs dialogos;
};

// One notice: the explanation, the engine's text as its last line.
TEST_F(DosUsuarios, LockConflictExplainsItselfInOneNoticeWithTheEnginesText)
{
    ejecutar(0, QStringLiteral("UPDATE FILTROS_PRUEBA SET NOMBRE = 'A' WHERE ID = 1"));
    const fb::Error conflicto = errorDe(1, QStringLiteral("UPDATE FILTROS_PRUEBA SET NOMBRE = 'B' WHERE ID = 1"));
    ASSERT_TRUE(conflicto.isLockConflict()) << conflicto.details().toStdString();

    EXPECT_THROW(ErrorBaseDatos(conflicto), ui::SilentAbort);
    ASSERT_EQ(dialogos.kinds(), QStringList{QStringLiteral("AvisoError")});
    const QString mensaje = QString::fromStdString(conflicto.what());
    const ui::DialogRequest &explicacion = dialogos.shown().at(0);
    EXPECT_EQ(explicacion.caption, QStringLiteral("Aviso"));
    EXPECT_EQ(explicacion.text, QStringLiteral("Aviso"));
    EXPECT_EQ(explicacion.details, QStringLiteral("Coincidencia en el uso del registro.\rOtro usuario lo tiene en uso.\r"
                                                  "Inténtelo de nuevo.    -No es un error-\r")
                                       + QString(39, QLatin1Char('-'))
                                       + QStringLiteral("\rError InterBase: (") + mensaje + QLatin1Char(')'));
}

TEST_F(DosUsuarios, UniqueKeyViolationShowsOnlyThePlainNotice)
{
    const fb::Error duplicado = errorDe(0, QStringLiteral("INSERT INTO FILTROS_PRUEBA VALUES (1, 'Otro')"));
    EXPECT_THROW(ErrorBaseDatos(duplicado), ui::SilentAbort);
    EXPECT_EQ(dialogos.kinds(), QStringList{QStringLiteral("Aviso")});
}

struct PorTipo {
    std::function<void()> lanzar;
    const char *kind;
    const char *texto;
    const char *detalles; // start of the details
};

// A value refused by a field, as the dataset reports it.
ds::DataSetError valorRechazado(ds::DataSetError::ValorRechazado::Motivo motivo, ds::FieldType tipo,
                                const char *etiqueta)
{
    ds::DataSetError::ValorRechazado v;
    v.motivo = motivo;
    v.tipo = tipo;
    v.campo = QStringLiteral("CAMPO");
    v.etiqueta = QString::fromUtf8(etiqueta);
    v.valor = QStringLiteral("99x");
    v.minimo = QStringLiteral("-32768");
    v.maximo = QStringLiteral("32767");
    return ds::DataSetError(QStringLiteral("engine text"), v);
}

// Errors the user can act on get the program's own words: a lost connection
// its explanation between "Aviso" and the engine's text, which stays the last
// line; a refused value its sentence alone.
TEST(ErrorNoBaseDatos, NoticeByKindOfError)
{
    using M = ds::DataSetError::ValorRechazado::Motivo;
    const std::vector<PorTipo> casos = {
        {[] { throw std::bad_alloc(); }, "AvisoError", "Error de sistema", "No hay memoria suficiente\r\r"},
        {[] { throw std::system_error(std::make_error_code(std::errc::too_many_files_open)); }, "AvisoError",
         "Error de sistema", "No hay recursos suficientes\r\r"},
        {[] { throw std::runtime_error("Fichero no encontrado"); }, "Aviso", "Aviso\r\nFichero no encontrado", ""},
        {[] { throw fb::Error(QStringLiteral("fetch"), QStringLiteral("engine text"), fb::codes::NetReadError); },
         "Aviso",
         "Aviso\r\nSe ha perdido la conexión con la base de datos.\r\nNo se ha guardado nada; lo escrito sigue en "
         "pantalla.\r\n\r\nengine text",
         ""},
        {[] {
             throw fb::Error(QStringLiteral("execute"), QStringLiteral("engine text"), fb::codes::AttachmentShutdown, 0,
                             {}, {fb::codes::AttachmentShutdown, 335545227});
         },
         "Aviso",
         "Aviso\r\nSe ha perdido la conexión con la base de datos.\r\nNo se ha guardado nada; lo escrito sigue en "
         "pantalla.\r\n\r\nengine text",
         ""},
        // A refused value is told by the field's caption, in Spanish alone:
        // the layer's text names the column in English. A field with no
        // caption (and no box being left) is not named by its column.
        {[] { throw valorRechazado(M::NoConvierte, ds::FieldType::Integer, "Ejercicio"); }, "Aviso",
         "El valor \"99x\" de \"Ejercicio\" no es un número entero.", ""},
        {[] { throw valorRechazado(M::NoConvierte, ds::FieldType::Date, ""); }, "Aviso",
         "El valor \"99x\" no es una fecha.", ""},
        {[] { throw valorRechazado(M::FueraDeRango, ds::FieldType::SmallInt, "Año"); }, "Aviso",
         "El número 99x no cabe en \"Año\": admite de -32768 a 32767.", ""},
        {[] { throw valorRechazado(M::Falta, ds::FieldType::String, "Nombre"); }, "Aviso",
         "El campo \"Nombre\" debe tener un valor.", ""},
        // An engine error without words of ours: a Spanish sentence first.
        {[] { throw fb::Error(QStringLiteral("execute"), QStringLiteral("engine text"), 335544321); }, "Aviso",
         "Aviso\r\nLa base de datos no ha admitido la operación: no se ha guardado nada.\r\n\r\nengine text", ""},
        // A refusal worded for the user is the whole notice.
        {[] { throw ds::ValorNoAdmitido(QStringLiteral("La casilla 01 de la página 2 no admite \"abc\"")); }, "Aviso",
         "La casilla 01 de la página 2 no admite \"abc\"", ""},
    };
    for (const PorTipo &caso : casos) {
        ScriptedDialogs dialogos;
        try {
            caso.lanzar();
        } catch (const std::exception &e) {
            EXPECT_THROW(ErrorNoBaseDatos(e), ui::SilentAbort);
        }
        ASSERT_EQ(dialogos.kinds(), QStringList{QString::fromLatin1(caso.kind)});
        EXPECT_EQ(dialogos.shown().at(0).text, QString::fromUtf8(caso.texto));
        if (*caso.detalles) {
            EXPECT_TRUE(dialogos.shown().at(0).details.startsWith(QString::fromLatin1(caso.detalles)));
        }
    }
}

// A row another user changed or deleted after the window read it: one
// notice that says so, not that the record is in use; nothing more once the
// user, asked, chose to drop the typing.
TEST(ErrorNoBaseDatos, ARowChangedByAnotherUserIsToldAsSuch)
{
    const struct {
        ds::RowChanged error;
        const char *detalles; // empty: nothing shown
    } casos[] = {
        {ds::RowChanged(false), "Otro usuario ha cambiado este registro después de que esta ventana lo leyera"},
        {ds::RowChanged(true), "Otro usuario ha borrado este registro después de que esta ventana lo leyera"},
        {ds::RowChanged(false, true), ""},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.detalles);
        ScriptedDialogs dialogos;
        EXPECT_THROW(ErrorNoBaseDatos(caso.error), ui::SilentAbort);
        if (!*caso.detalles) {
            EXPECT_TRUE(dialogos.shown().empty());
            continue;
        }
        ASSERT_EQ(dialogos.kinds(), QStringList{QStringLiteral("AvisoError")});
        EXPECT_EQ(dialogos.shown()[0].text, QStringLiteral("Aviso"));
        EXPECT_TRUE(dialogos.shown()[0].details.startsWith(QString::fromUtf8(caso.detalles)))
            << dialogos.shown()[0].details.toStdString();
        EXPECT_FALSE(dialogos.shown()[0].details.contains(QStringLiteral("lo tiene en uso")));
    }
}

// A lost connection makes every later step of the same action fail too:
// the action tells it once; the next action tells it again.
TEST(ErrorNoBaseDatos, ALostConnectionIsToldOncePerAction)
{
    const fb::Error perdida(QStringLiteral("execute"), QStringLiteral("engine text"), fb::codes::NetReadError);
    const auto informar = [&] { ErrorNoBaseDatos(perdida); };
    ScriptedDialogs dialogos;
    ui::guardEvent([&] {
        ui::guardEvent(informar);
        ui::guardEvent(informar);
        informar();
    });
    EXPECT_EQ(dialogos.kinds(), QStringList{QStringLiteral("Aviso")});
    EXPECT_TRUE(ConexionPerdidaAvisada());
    ui::guardEvent(informar);
    EXPECT_EQ(dialogos.kinds().size(), 2);
    // A closing window says it goes without what was typed.
    ui::guardEvent([&] { EXPECT_TRUE(AvisoConexionPerdida(perdida, ExplicacionCierreSinConexion())); });
    ASSERT_EQ(dialogos.kinds().size(), 3);
    EXPECT_EQ(dialogos.shown().back().text,
              QStringLiteral("Aviso\r\nSe ha perdido la conexión con la base de datos.\r\nNo se ha guardado nada; la "
                             "ventana se cierra sin guardar lo escrito.\r\n\r\nengine text"));
    EXPECT_FALSE(AvisoConexionPerdida(std::runtime_error("otro")));
    EXPECT_EQ(dialogos.kinds().size(), 3);
}

TEST(ErrorNoBaseDatos, SilentAbortShowsNothingAndAFailingNoticeStillAborts)
{
    {
        ScriptedDialogs dialogos;
        EXPECT_THROW(ErrorNoBaseDatos(ui::SilentAbort()), ui::SilentAbort);
        EXPECT_TRUE(dialogos.kinds().isEmpty());
    }
    struct Falla : ui::DialogSeam {
        int show(const ui::DialogRequest &) override { throw std::runtime_error("sin pantalla"); }
    } falla;
    ui::setDialogSeam(&falla);
    EXPECT_THROW(ErrorNoBaseDatos(std::runtime_error("x")), ui::SilentAbort);
    ui::setDialogSeam(nullptr);
}

TEST(ErrorNoBaseDatos, WindowThatFailedWhileBeingCreatedIsFreedAndTheCallerGoesOn)
{
    ScriptedDialogs dialogos;
    ErrorNoBaseDatos(std::runtime_error("sin datos"), nullptr);
    QPointer<QWidget> ventana = new QWidget;
    ErrorNoBaseDatos(std::runtime_error("sin datos"), ventana.data());
    EXPECT_TRUE(ventana.isNull());
    ASSERT_EQ(dialogos.kinds(), (QStringList{QStringLiteral("AvisoError"), QStringLiteral("AvisoError")}));
    EXPECT_EQ(dialogos.shown().at(0).text, QStringLiteral("Error General"));
    EXPECT_EQ(dialogos.shown().at(0).details, QStringLiteral("sin datos"));
}

TEST(GuardaEventos, NothingLeavesAHandler_DatabaseErrorsReportedAsTheProgramDoes)
{
    InstalarGuardaEventos();
    ScriptedDialogs dialogos;
    bool despues = false;
    EXPECT_NO_THROW(ui::guardEvent([&] {
        throw fb::Error(QStringLiteral("execute"), QStringLiteral("violation of PRIMARY or UNIQUE KEY"),
                        fb::codes::UniqueKeyViolation);
        despues = true;
    }));
    EXPECT_FALSE(despues);
    EXPECT_EQ(dialogos.kinds(), QStringList{QStringLiteral("Aviso")});
    // A handler that reported its own error and ended with the silent abort.
    EXPECT_NO_THROW(ui::guardEvent([] { throw ui::SilentAbort(); }));
    EXPECT_NO_THROW(ui::guarded([](int) { throw 42; })(1));
    EXPECT_EQ(dialogos.kinds(), (QStringList{QStringLiteral("Aviso"), QStringLiteral("Aviso")}));
    ui::setExceptionReporter(nullptr);
}

} // namespace
