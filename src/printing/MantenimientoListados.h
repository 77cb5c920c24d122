#pragma once

#include "printing/MantenimientoPlantillas.h"

// "Mantenimiento de Listados": the listing templates, by the suite's ranges
// of listing types, embedded in the main window.
class TFormMantenimientoListados : public TFormMantenimientoPlantillas {
    Q_OBJECT
public:
    explicit TFormMantenimientoListados(QWidget *parent = nullptr);
    TFormMantenimientoListados(TDatos &Datos, TDatosInformes &Informes, QWidget *parent = nullptr);

    // Type and key of the template to open in the designer when shown.
    int &TipoListadoAbrir = TipoAbrir;
    int &ListadoAbrir = ClaveAbrir;
    void AccionListado(int Operacion, int TipoListado) { Accion(Operacion, TipoListado); }

    static const DescripcionPlantillas &Descripcion();
};

extern TFormMantenimientoListados *FormMantenimientoListados;
