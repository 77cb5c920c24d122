/*
 * Gives a test a real filesystem that runs out of space. The constructor mounts a tmpfs of the
 * given size, and optionally of limited file count, on a temporary folder when the process runs as
 * root. The test writes its files with escribir, then calls llenar to use up what is left, and the
 * destructor unmounts the folder.
 */
#include "support/DiscoLleno.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <unistd.h>

DiscoLleno::DiscoLleno(int kilobytes, int inodos) : m_inodos(inodos)
{
    if (::geteuid() != 0) {
        m_motivo = QStringLiteral("a real full disk needs root to mount a tmpfs");
        return;
    }
    QString opciones = QStringLiteral("size=%1k").arg(kilobytes);
    // The file-count limit is added only when positive; otherwise tmpfs uses its own default.
    if (inodos > 0)
        opciones += QStringLiteral(",nr_inodes=%1").arg(inodos);
    QProcess mount;
    mount.start(QStringLiteral("mount"),
                {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"), opciones, QStringLiteral("tmpfs"),
                 m_carpeta.path()});
    // A mount that takes longer than ten seconds or exits non-zero leaves m_montado false, with
    // its error output in m_motivo.
    if (!mount.waitForFinished(10000) || mount.exitCode() != 0) {
        m_motivo = QStringLiteral("cannot mount a tmpfs here: ") + QString::fromLocal8Bit(mount.readAllStandardError());
        return;
    }
    m_montado = true;
}

DiscoLleno::~DiscoLleno()
{
    if (!m_montado)
        return;
    QProcess umount;
    // A lazy unmount detaches the folder even while files in it are still open.
    umount.start(QStringLiteral("umount"), {QStringLiteral("-l"), m_carpeta.path()});
    umount.waitForFinished(10000);
}

void DiscoLleno::escribir(const QString &Relativa, const QByteArray &Contenido) const
{
    // Relativa is appended to the path that ends in "/", so it must not start with one.
    const QString destino = ruta() + Relativa;
    ASSERT_TRUE(QDir().mkpath(QFileInfo(destino).absolutePath()));
    QFile f(destino);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << destino.toStdString();
    ASSERT_EQ(f.write(Contenido), Contenido.size());
    ASSERT_TRUE(f.flush());
}

void DiscoLleno::llenar()
{
    // The bytes first, in pages and then byte by byte.
    QFile relleno(ruta() + QStringLiteral(".relleno"));
    ASSERT_TRUE(relleno.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered));
    const QByteArray pagina(4096, 'x');
    // Whole pages are written until one is short, then single bytes take the remainder smaller
    // than a page.
    while (relleno.write(pagina) == pagina.size()) {
    }
    while (relleno.write("x", 1) == 1) {
    }
    relleno.close();
    // Then the file names, where they are counted.
    for (int n = 0; m_inodos > 0; ++n) {
        QFile vacio(ruta() + QStringLiteral(".vacio%1").arg(n));
        if (!vacio.open(QIODevice::WriteOnly | QIODevice::NewOnly) || n > m_inodos)
            break;
    }
    QFile prueba(ruta() + QStringLiteral(".prueba"));
    if (prueba.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        // One more byte must be refused; if the probe file cannot even be created, the disk is
        // taken as full.
        EXPECT_NE(prueba.write("x", 1), 1) << "the disk is not full";
        prueba.close();
        prueba.remove();
    }
}

QByteArray LeerFichero(const QString &Ruta)
{
    QFile f(Ruta);
    // A missing or unreadable file gives an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
