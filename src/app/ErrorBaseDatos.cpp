#include "app/ErrorBaseDatos.h"

#include "app/DialogoAviso.h"
#include "app/DialogoAvisoError.h"
#include "components/qvNombreCaja.h"
#include "platform/firebird/Error.h"
#include "platform/dataset/DataSetError.h"
#include "platform/dataset/RowChanged.h"
#include "platform/dataset/Tecleo.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/SilentAbort.h"

#include <QApplication>
#include <QWidget>

#include <new>
#include <optional>
#include <system_error>

namespace {

QString mensajeDe(const std::exception &E)
{
    return QString::fromStdString(E.what());
}

bool abortoSilencioso(const std::exception &E)
{
    const auto *dataSet = dynamic_cast<const ds::DataSetError *>(&E);
    return dynamic_cast<const ui::SilentAbort *>(&E) || (dataSet && dataSet->isAbort());
}

bool sinRecursos(const std::exception &E)
{
    const auto *system = dynamic_cast<const std::system_error *>(&E);
    if (!system)
        return false;
    const std::error_code code = system->code();
    return code == std::errc::resource_unavailable_try_again || code == std::errc::too_many_files_open
           || code == std::errc::too_many_files_open_in_system || code == std::errc::no_buffer_space
           || code == std::errc::no_space_on_device;
}

QString nombreTipo(ds::FieldType tipo)
{
    switch (tipo) {
    case ds::FieldType::SmallInt:
    case ds::FieldType::Integer:
    case ds::FieldType::LargeInt: return QStringLiteral("un número entero");
    case ds::FieldType::Float: return QStringLiteral("un número");
    case ds::FieldType::Date: return QStringLiteral("una fecha");
    case ds::FieldType::Time: return QStringLiteral("una hora");
    case ds::FieldType::DateTime: return QStringLiteral("una fecha y hora");
    case ds::FieldType::Boolean: return QStringLiteral("un sí o un no");
    default: return QStringLiteral("un valor admitido");
    }
}

// "Aviso", what the program says of the error (when it says anything) and
// the error's own text last.
void avisoExplicado(const QString &Explicacion, const std::exception &E)
{
    Aviso(QStringLiteral("Aviso\r\n") + (Explicacion.isEmpty() ? QString() : Explicacion + QStringLiteral("\r\n\r\n"))
          + mensajeDe(E));
}

// An error of the engine the program has no words of its own for: what it
// means for the user, in Spanish; the engine's text follows as the last
// lines only where no sentence of ours says what happened.
void avisoBaseDatos(const fb::Error &E)
{
    const QList<long> codigos = E.engineCodes();
    // isc_no_dup: a unique index already holds the value.
    constexpr long SinDuplicados = 335544349;
    if (codigos.contains(fb::codes::UniqueKeyViolation) || codigos.contains(SinDuplicados))
        Aviso(QStringLiteral("Ya hay otro registro con esos mismos datos: no se ha guardado."));
    else if (codigos.contains(fb::codes::ForeignKeyViolation))
        Aviso(QStringLiteral("El registro está enlazado con otros datos que lo necesitan: no se ha guardado ni "
                             "borrado."));
    else if ((E.engineCode() == 0 && codigos.isEmpty()) || codigos.contains(fb::codes::LoginFailed)
             || E.engineCode() == fb::codes::LoginFailed
             || mensajeDe(E).startsWith(QStringLiteral("Error al conectar")))
        avisoExplicado(QString(), E); // the access layer's own words say what failed
    else
        avisoExplicado(QStringLiteral("La base de datos no ha admitido la operación: no se ha guardado nada."), E);
}

// Which value a field refused and why, naming the field by what the window
// shows: its caption, else the caption of the box being left; empty for any
// other error.
QString explicacionValor(const std::exception &E)
{
    const auto *dataSet = dynamic_cast<const ds::DataSetError *>(&E);
    if (!dataSet || !dataSet->valorRechazado())
        return {};
    const ds::DataSetError::ValorRechazado &v = *dataSet->valorRechazado();
    using Motivo = ds::DataSetError::ValorRechazado::Motivo;
    const QString nombre = v.etiqueta.isEmpty() ? NombreCaja(QApplication::focusWidget()) : v.etiqueta;
    if (v.motivo == Motivo::Falta)
        return nombre.isEmpty() ? QStringLiteral("Falta un dato que debe tener un valor.")
                                : QStringLiteral("El campo \"%1\" debe tener un valor.").arg(nombre);
    if (v.motivo == Motivo::FueraDeRango)
        return nombre.isEmpty()
                   ? QStringLiteral("El número %1 no cabe: admite de %2 a %3.").arg(v.valor, v.minimo, v.maximo)
                   : QStringLiteral("El número %1 no cabe en \"%2\": admite de %3 a %4.")
                         .arg(v.valor, nombre, v.minimo, v.maximo);
    return nombre.isEmpty() ? QStringLiteral("El valor \"%1\" no es %2.").arg(v.valor, nombreTipo(v.tipo))
                            : QStringLiteral("El valor \"%1\" de \"%2\" no es %3.").arg(v.valor, nombre, nombreTipo(v.tipo));
}

void avisos(const std::exception &E)
{
    if (AvisoConexionPerdida(E))
        return;
    const auto *database = dynamic_cast<const fb::Error *>(&E);
    // One Modelo 349 return per year and period: a period that another user
    // is storing right now is a record in use.
    if (database && (database->isLockConflict() || PeriodoModelo349Ocupado(*database))) {
        // One notice: the engine's text is its last line.
        AvisoCoincidenciaRegistro(QStringLiteral("Error InterBase: (") + mensajeDe(E) + QLatin1Char(')'));
        return;
    }
    if (const auto *cambiado = dynamic_cast<const ds::RowChanged *>(&E)) {
        // A row another user changed after the window read it: one notice,
        // unless the user, asked, has chosen to drop the typing.
        if (!cambiado->told())
            AvisoRegistroCambiado(mensajeDe(E));
        return;
    }
    if (sinRecursos(E)) {
        AvisoError(QStringLiteral("Error de sistema"), QStringLiteral("No hay recursos suficientes\r\r") + mensajeDe(E),
                   false);
    } else if (dynamic_cast<const std::bad_alloc *>(&E)) {
        AvisoError(QStringLiteral("Error de sistema"), QStringLiteral("No hay memoria suficiente\r\r") + mensajeDe(E),
                   false);
    } else if (dynamic_cast<const ds::Rechazo *>(&E)) {
        // A refusal worded for the user says all there is to say.
        Aviso(mensajeDe(E));
    } else if (const QString valor = explicacionValor(E); !valor.isEmpty()) {
        // A refused value said in the words of the window is the whole
        // notice: the layer's own text names the column, in English.
        Aviso(valor);
    } else if (database) {
        avisoBaseDatos(*database);
    } else if (!abortoSilencioso(E)) {
        avisoExplicado(QString(), E);
    }
}

} // namespace

namespace {
// The action in which a lost connection was told last.
std::optional<unsigned long> avisadaEn;
} // namespace

bool ConexionPerdidaAvisada()
{
    return avisadaEn.has_value();
}

bool AvisoConexionPerdida(const std::exception &E, const QString &Explicacion)
{
    const auto *database = dynamic_cast<const fb::Error *>(&E);
    if (!database || !database->isConnectionLost())
        return false;
    const unsigned long accion = ui::currentAction();
    if (accion != 0 && avisadaEn == accion)
        return true;
    avisadaEn = accion;
    avisoExplicado(Explicacion.isEmpty() ? QStringLiteral("Se ha perdido la conexión con la base de datos.\r\n"
                                                          "No se ha guardado nada; lo escrito sigue en pantalla.")
                                         : Explicacion,
                   E);
    return true;
}

QString ExplicacionCierreSinConexion()
{
    return QStringLiteral("Se ha perdido la conexión con la base de datos.\r\n"
                          "No se ha guardado nada; la ventana se cierra sin guardar lo escrito.");
}

void AvisoCoincidenciaRegistro(const QString &Detalle)
{
    AvisoError(QStringLiteral("Aviso"),
               QStringLiteral("Coincidencia en el uso del registro.\r"
                              "Otro usuario lo tiene en uso.\r"
                              "Inténtelo de nuevo.    -No es un error-\r"
                              "---------------------------------------\r")
                   + Detalle,
               false);
}

bool PeriodoModelo349Ocupado(const fb::Error &E)
{
    return E.engineCodes().contains(fb::codes::UniqueKeyViolation)
           && E.engineArguments().contains(QLatin1String("UNQMODELO_349_PERIODO"));
}

void AvisoRegistroCambiado(const QString &Detalle)
{
    AvisoError(QStringLiteral("Aviso"), Detalle, false);
}

void ErrorBaseDatos(const fb::Error &E)
{
    ErrorNoBaseDatos(E);
}

void ErrorNoBaseDatos(const std::exception &E)
{
    try {
        avisos(E);
    } catch (...) {
        // The abort follows even when a notice could not be shown.
    }
    throw ui::SilentAbort();
}

void ErrorNoBaseDatos(const std::exception &E, QWidget *Form)
{
    delete Form;
    AvisoError(QStringLiteral("Error General"), mensajeDe(E), false);
}
