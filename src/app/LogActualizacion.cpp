#include "app/LogActualizacion.h"

#include "platform/system/Places.h"
#include "platform/system/ReplacementFile.h"

#include <QByteArray>

#include <stdexcept>

LogGuardado GuardarLogActualizacion(const QString &Fichero, const QStringList &Lineas)
{
    QByteArray contenido;
    for (const QString &linea : Lineas)
        contenido += (linea + QStringLiteral("\r\n")).toLatin1();

    LogGuardado guardado;
    // The data folder is asked for only when the program's folder refuses:
    // creating it is already a write.
    for (QString (*carpeta)() : {&places::programFolder, &places::userDataFolder}) {
        try {
            const QString ruta = carpeta() + Fichero;
            ReplacementFile::replace(ruta, contenido);
            guardado.Ruta = ruta;
            return guardado;
        } catch (const std::runtime_error &e) {
            // A file the folder refuses (FileWriteError), or a data folder
            // that cannot be made (PlaceError): the system's reason.
            guardado.Errores << QString::fromStdString(e.what());
        }
    }
    return guardado;
}
