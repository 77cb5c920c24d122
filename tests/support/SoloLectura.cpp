/*
 * Mounts a small tmpfs over a folder so that writes there fail even for root, and the destructor
 * detaches it again. When files are given, the mount starts writable, the files are written, and
 * then it is remounted read-only. Any failure detaches the mount and leaves montada() false with
 * the reason in error(). AvisoGrabar builds the text expected for a refused write.
 */
#include "support/SoloLectura.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

SoloLectura::SoloLectura(const QString &Carpeta, const QList<Fichero> &Ficheros)
    : m_carpeta(QFile::encodeName(Carpeta))
{
    QDir().mkpath(Carpeta);
    // Its files are written while it still takes them, then it goes
    // read-only.
    const unsigned long escritura = Ficheros.isEmpty() ? MS_RDONLY : 0;
    // The size=64k limit bounds how much the given files may hold, and the remount passes it
    // again.
    m_montada = ::mount("tmpfs", m_carpeta.constData(), "tmpfs", escritura, "size=64k") == 0;
    if (!m_montada) {
        m_error = std::strerror(errno);
        return;
    }
    if (Ficheros.isEmpty())
        return;
    for (const Fichero &f : Ficheros) {
        QFile fichero(QDir(Carpeta).filePath(f.nombre));
        if (!fichero.open(QIODevice::WriteOnly) || fichero.write(f.contenido) != f.contenido.size()) {
            m_error = fichero.errorString().toStdString();
            break;
        }
        fichero.close();
        if (f.ejecutable)
            fichero.setPermissions(fichero.permissions() | QFile::ExeOwner);
    }
    // The remount to read-only runs only once every file was written; MS_REMOUNT keeps the files
    // already there.
    if (m_error.empty()
        && ::mount("tmpfs", m_carpeta.constData(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k") != 0)
        m_error = std::strerror(errno);
    // On any failure the mount is detached so the folder is plain again, and montada() reports
    // false.
    if (!m_error.empty()) {
        ::umount2(m_carpeta.constData(), MNT_DETACH);
        m_montada = false;
    }
}

SoloLectura::~SoloLectura()
{
    if (m_montada)
        ::umount2(m_carpeta.constData(), MNT_DETACH);
}

// Uses the EROFS number and its strerror text, the error a write to a read-only mount gives.
QString SoloLectura::AvisoGrabar(const QString &Ruta)
{
    return QStringLiteral("Error %1 al grabar el fichero %2: %3")
        .arg(EROFS)
        .arg(QDir::toNativeSeparators(Ruta), QString::fromLocal8Bit(std::strerror(EROFS)));
}
