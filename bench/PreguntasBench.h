#pragma once

#include "platform/ui/DialogSeam.h"

#include <QDialog>

#include <cstdio>
#include <cstdlib>

// A benchmark runs with nobody at the screen. It answers the one question it
// asks itself, closing a window that holds a return it never confirms
// ("Sí": close without storing; a benchmark stores nothing). Any other
// dialog is a fault of the run: its text goes to the error output and the
// benchmark ends with exit code 1 instead of waiting for an answer.
class PreguntasBench : public ui::DialogSeam {
public:
    PreguntasBench() { ui::setDialogSeam(this); }
    ~PreguntasBench() override { ui::setDialogSeam(nullptr); }
    PreguntasBench(const PreguntasBench &) = delete;
    PreguntasBench &operator=(const PreguntasBench &) = delete;

    int show(const ui::DialogRequest &request) override
    {
        if (request.kind == QLatin1String("ConfirmarProceso"))
            return QDialog::Accepted;
        std::fprintf(stderr, "the benchmark met a dialog it does not answer (%s, \"%s\"): %s %s\n",
                     qPrintable(request.kind), qPrintable(request.caption), qPrintable(request.text),
                     qPrintable(request.details));
        std::fflush(stderr);
        std::fflush(stdout);
        std::_Exit(1);
    }
};
