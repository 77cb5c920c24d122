#pragma once

#include "components/qvFormContainer.h"

#include <QWidget>

// The Modelo 349 return window, embedded in the main window. Closing it
// closes the main window, which ends the program.
class TFormMantenimientoModelo349 : public QWidget {
    Q_OBJECT
public:
    explicit TFormMantenimientoModelo349(QWidget *parent = nullptr);

    TFormContainerAlign AlineamientoFormulario = fcfaClient;

private:
    void BotonCerrarClick();
};

extern TFormMantenimientoModelo349 *FormMantenimientoModelo349;
