#include "printing/ExportacionPlantillas.h"

#include "app/RegistroPlantilla.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"
#include "platform/system/Places.h"
#include "platform/system/KeptFile.h"
#include "platform/system/ReplacementFile.h"

#include <QFile>

#include <vector>

QList<PlantillaExportable> PlantillasParaExportar(fb::Database &BaseDatos, fb::Transaction &Transaccion,
                                                  bool EsFormulario)
{
    fb::Statement consulta(&BaseDatos, &Transaccion);
    consulta.setSql(EsFormulario
                        ? QStringLiteral("SELECT NOMBRE, FORMULARIO, OBSERVACIONES, TIPOFORMULARIO FROM FORMULARIOS")
                        : QStringLiteral("SELECT NOMBRE, LISTADO, OBSERVACIONES, TIPOLISTADO FROM LISTADOS"));
    Transaccion.ensureStarted();
    consulta.execute();
    QList<PlantillaExportable> plantillas;
    for (const auto &fila : consulta.rows()) {
        PlantillaExportable p;
        p.Nombre = fila.at(0).toString();
        p.Documento = fila.at(1).toByteArray();
        p.Observaciones = fila.at(2).toString();
        p.Tipo = fila.at(3).toInt();
        if (!EsFormulario || p.Tipo == 0) {
            p.NombreTipo = p.NombreMenu = QStringLiteral("Libre");
        } else if (p.Tipo == 349) {
            p.NombreTipo = p.NombreMenu = QStringLiteral("Modelo 349");
            p.NombreDataSetPrincipal = QStringLiteral("tModelo349");
        }
        plantillas.append(p);
    }
    return plantillas;
}

QString NombreFicheroPlantilla(const QString &Nombre, QStringList &Usados)
{
    QString base;
    for (const QChar c : Nombre)
        base += (c.unicode() < 0x20 || QStringLiteral("<>:\"/\\|?*").contains(c)) ? QLatin1Char('-') : c;
    if (base == QLatin1String(".") || base == QLatin1String(".."))
        base.clear();
    // ".." is refused anywhere in a name of the folder.
    while (base.contains(QLatin1String("..")))
        base.replace(QLatin1String(".."), QLatin1String("-"));
    // Windows drops trailing dots and blanks from a name.
    while (base.endsWith(QLatin1Char('.')) || base.endsWith(QLatin1Char(' ')))
        base.chop(1);
    if (base.isEmpty())
        base = QStringLiteral("Plantilla");
    QString nombre = base + QStringLiteral(".QR2");
    for (int n = 2; Usados.contains(nombre, Qt::CaseInsensitive); ++n)
        nombre = QStringLiteral("%1 (%2).QR2").arg(base).arg(n);
    Usados.append(nombre);
    return nombre;
}

void ExportarPlantillas(const QList<PlantillaExportable> &Plantillas, const QString &Directorio, bool EsFormulario)
{
    // Every file is whole on disk before any takes its name, so a failed
    // write (a full disk) leaves the earlier export as it was.
    std::vector<ReplacementFile> nuevos;
    QStringList retirados;
    QList<TRegistro> indice;
    QStringList usados;
    for (const PlantillaExportable &p : Plantillas) {
        const QString fichero = NombreFicheroPlantilla(p.Nombre, usados);
        const QString ruta = places::fileInFolder(Directorio, fichero);
        if (p.Seleccion)
            nuevos.emplace_back(ruta, p.Documento);
        else if (!p.Documento.isEmpty() && QFile::exists(ruta))
            retirados.append(ruta);
        TRegistro r;
        r.NombreTipo = p.NombreTipo;
        r.NombreFL = QString(p.Nombre).replace(QLatin1Char('/'), QLatin1Char('-'));
        r.NombreFichero = fichero;
        r.NombreQuery = p.NombreDataSetPrincipal;
        r.NombreMenu = p.NombreMenu;
        r.Notas = p.Observaciones.left(100);
        r.Seleccionado = p.Seleccion;
        r.Tipo = p.Tipo;
        indice.append(r);
    }
    nuevos.emplace_back(places::fileInFolder(Directorio, EsFormulario ? QStringLiteral("Formularios.QRX")
                                                                      : QStringLiteral("Listados.QRX")),
                        EscribirIndicePlantillas(indice));
    // The documents, the index and the documents no longer selected stand or
    // fall together: a file that cannot take its name (one marked read-only)
    // leaves the earlier export as it was.
    commitTogether(nuevos, retirados);
}
