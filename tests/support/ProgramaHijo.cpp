/*
 * Runs one test of this same program as a child process, handing it data through an environment
 * variable.
 */
#include "ProgramaHijo.h"

#include <QCoreApplication>
#include <QProcessEnvironment>

void ArrancarHijo(QProcess &Hijo, const char *Variable, const QStringList &Datos, const QString &Prueba)
{
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    // If the shard variables stayed, the child would run only its share of the filtered tests and
    // could skip the requested one.
    entorno.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    entorno.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    entorno.insert(QString::fromLatin1(Variable), Datos.join(QLatin1Char('|')));
    Hijo.setProcessEnvironment(entorno);
    Hijo.setProcessChannelMode(QProcess::MergedChannels);
    Hijo.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + Prueba});
}

FinHijo EjecutarHijo(const char *Variable, const QStringList &Datos, const QString &Prueba)
{
    QProcess hijo;
    ArrancarHijo(hijo, Variable, Datos, Prueba);
    if (!hijo.waitForFinished(120000)) {
        hijo.kill();
        hijo.waitForFinished();
        return {false, "the child program did not end"};
    }
    // A child that timed out is killed and returns roto false with a fixed message; otherwise roto
    // is true only for a crash exit.
    return {hijo.exitStatus() == QProcess::CrashExit, hijo.readAll().toStdString()};
}
