#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A real full disk: a small tmpfs mounted on a folder the test makes, which
// the test fills with its earlier files and then fills up to the last
// byte. Unmounted when the object goes. Mounting needs root: montado() is
// false otherwise, with the reason in motivo(), for a GTEST_SKIP.
class DiscoLleno {
public:
    // kilobytes: the filesystem's size; inodos: how many files it can hold
    // (0: the system's default), so that even an empty file can be refused.
    explicit DiscoLleno(int kilobytes = 256, int inodos = 0);
    ~DiscoLleno();
    DiscoLleno(const DiscoLleno &) = delete;
    DiscoLleno &operator=(const DiscoLleno &) = delete;

    bool montado() const { return m_montado; }
    const QString &motivo() const { return m_motivo; }
    // The mounted folder, ending in "/".
    QString ruta() const { return m_carpeta.path() + QLatin1Char('/'); }
    // Writes a file (a folder below the mount is made), for the earlier files.
    void escribir(const QString &Relativa, const QByteArray &Contenido) const;
    // Takes every free byte left (and, with inodos, every file name).
    void llenar();

private:
    QTemporaryDir m_carpeta;
    int m_inodos;
    bool m_montado = false;
    QString m_motivo;
};

// The bytes of a file, none when it is not there.
QByteArray LeerFichero(const QString &Ruta);
