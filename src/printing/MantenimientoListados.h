#pragma once

#include "components/qvFormContainer.h"

#include <QWidget>

// Maintenance of the listado templates, embedded in the main window.
class TFormMantenimientoListados : public QWidget {
    Q_OBJECT
public:
    explicit TFormMantenimientoListados(QWidget *parent = nullptr);

    // Type and id of the template to select when shown; 0 and 0 for none.
    int TipoListadoAbrir = 0;
    int ListadoAbrir = 0;
    TFormContainerAlign AlineamientoFormulario = fcfaClient;
};

extern TFormMantenimientoListados *FormMantenimientoListados;
