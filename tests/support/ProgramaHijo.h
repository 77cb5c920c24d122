#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <string>

// A copy of the running test program as a child process that runs one of
// its tests (Prueba, "Suite.Name"), given Datos, joined by "|", in the
// environment variable Variable: the tests that kill a program or send it a
// signal act on it, not on themselves. The child runs its one test whatever
// share of the tests the parent runs, on the offscreen platform.
void ArrancarHijo(QProcess &Hijo, const char *Variable, const QStringList &Datos, const QString &Prueba);

// How a child ended: whether by a crash (a kill), and what it printed.
struct FinHijo {
    bool roto = false;
    std::string salida;
};

// Starts the child as ArrancarHijo does and waits for it to end (two
// minutes at the most; one that does not end is killed and told so).
FinHijo EjecutarHijo(const char *Variable, const QStringList &Datos, const QString &Prueba);
