#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <string>

// A read-only file system on a folder while it lives: one that refuses the
// administrator too (tests run as root, whom folder rights do not stop).
// Mounting needs root: montada() is false otherwise, with the reason in
// error(), for a GTEST_SKIP.
class SoloLectura {
public:
    // A file the folder holds from before it went read-only.
    struct Fichero {
        QString nombre;
        QByteArray contenido;
        bool ejecutable = false;
    };

    explicit SoloLectura(const QString &Carpeta, const QList<Fichero> &Ficheros = {});
    ~SoloLectura();
    SoloLectura(const SoloLectura &) = delete;
    SoloLectura &operator=(const SoloLectura &) = delete;

    bool montada() const { return m_montada; }
    const std::string &error() const { return m_error; }

    // What the program says of a file such a folder did not take.
    static QString AvisoGrabar(const QString &Ruta);

private:
    QByteArray m_carpeta;
    bool m_montada = false;
    std::string m_error;
};
