#pragma once

#include "components/qvFormContainer.h"

#include <QWidget>

// Maintenance of the formulario templates, embedded in the main window.
class TFormMantenimientoFormularios : public QWidget {
    Q_OBJECT
public:
    explicit TFormMantenimientoFormularios(QWidget *parent = nullptr);

    // Type and id of the template to select when shown; 0 and 0 for none.
    int TipoFormularioAbrir = 0;
    int FormularioAbrir = 0;
    TFormContainerAlign AlineamientoFormulario = fcfaClient;
};

extern TFormMantenimientoFormularios *FormMantenimientoFormularios;
