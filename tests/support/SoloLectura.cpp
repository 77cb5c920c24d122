#include "support/SoloLectura.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

SoloLectura::SoloLectura(const QString &Carpeta) : m_carpeta(QFile::encodeName(Carpeta))
{
    QDir().mkpath(Carpeta);
    m_montada = ::mount("tmpfs", m_carpeta.constData(), "tmpfs", MS_RDONLY, "size=64k") == 0;
    if (!m_montada)
        m_error = std::strerror(errno);
}

SoloLectura::~SoloLectura()
{
    if (m_montada)
        ::umount2(m_carpeta.constData(), MNT_DETACH);
}

QString SoloLectura::AvisoGrabar(const QString &Ruta)
{
    return QStringLiteral("Error %1 al grabar el fichero %2: %3")
        .arg(EROFS)
        .arg(QDir::toNativeSeparators(Ruta), QString::fromLocal8Bit(std::strerror(EROFS)));
}
