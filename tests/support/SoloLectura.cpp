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
