// Time from the program's start (data modules, then the main window, whose
// creation connects, upgrades and loads the company) to its first window on
// screen, for a company of 100,000 VAT-book entries.
//
//   startup_bench [DATABASE [ENTRIES]]
//     DATABASE  default: bench-data/empresa-100k.fdb under the current folder
//     ENTRIES   VAT-book entries of the company generated when DATABASE is
//               missing (default 100000)
#include "DemoCompany.h"
#include "PreguntasBench.h"
#include "app/ModuloDatos.h"
#include "app/ModuloSesion.h"
#include "shell/FormPrincipal.h"
#include "platform/system/Termination.h"
#include "printing/ModuloDatosInformes.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

double startOnce(const QStringList &arguments)
{
    QElapsedTimer timer;
    timer.start();
    TDatos datos;
    Datos = &datos;
    TDatosInformes informes(datos);
    DatosInformes = &informes;
    TDatosSesion sesion;
    DatosSesion = &sesion;
    datos.setSesion(sesion);
    termination::resetTermination();
    TFormPrincipal window(datos, sesion, arguments);
    window.show();
    QApplication::processEvents();
    const double ms = timer.nsecsElapsed() / 1e6;
    window.close();
    Datos = nullptr;
    DatosInformes = nullptr;
    DatosSesion = nullptr;
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    PreguntasBench questions;

    QString database = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                : QDir::current().absoluteFilePath(QStringLiteral("bench-data/empresa-100k.fdb"));
    const int entries = argc > 2 ? std::atoi(argv[2]) : 100000;
    if (entries <= 0) {
        std::fprintf(stderr, "ENTRIES must be a positive whole number\n");
        return 2;
    }
    if (!QFileInfo::exists(database)) {
        QDir().mkpath(QFileInfo(database).absolutePath());
        std::printf("Generating a company of %d VAT-book entries in %s...\n", entries, qPrintable(database));
        QElapsedTimer timer;
        timer.start();
        fixtures::DemoCompanyOptions options;
        options.vatBookEntries = entries;
        options.cashMovements = std::max(1, entries / 20);
        options.periodReturns = 12;
        fixtures::createDemoCompany(database, options);
        std::printf("  generated in %.1f s\n", timer.elapsed() / 1000.0);
    }

    // The Modelo 349 window: it opens inside the main window, which stays.
    const QStringList arguments = {database, QStringLiteral("2"), QStringLiteral("N7USER"), QString(),
                                   QStringLiteral("0"), QStringLiteral("2016"), QStringLiteral("1"), QString(),
                                   QStringLiteral("X")};
    startOnce(arguments); // warm the engine's caches
    std::vector<double> runs;
    for (int i = 0; i < 7; ++i)
        runs.push_back(startOnce(arguments));
    std::sort(runs.begin(), runs.end());
    std::printf("start-up to the first window: median %.1f ms, min %.1f ms, max %.1f ms over %zu runs\n",
                runs[runs.size() / 2], runs.front(), runs.back(), runs.size());
    return 0;
}
