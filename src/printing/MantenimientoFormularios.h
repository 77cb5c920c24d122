#pragma once

#include "printing/MantenimientoPlantillas.h"

// "Mantenimiento de formularios": the form templates, by type (free forms,
// Modelo 349), embedded in the main window.
class TFormMantenimientoFormularios : public TFormMantenimientoPlantillas {
    Q_OBJECT
public:
    explicit TFormMantenimientoFormularios(QWidget *parent = nullptr);
    TFormMantenimientoFormularios(TDatos &Datos, TDatosInformes &Informes, QWidget *parent = nullptr);

    // Type and key of the template to open in the designer when shown.
    int &TipoFormularioAbrir = TipoAbrir;
    int &FormularioAbrir = ClaveAbrir;
    void AccionFormulario(int Operacion, int TipoFormulario) { Accion(Operacion, TipoFormulario); }
    bool EsUltimoFormulario(int TipoFormulario) { return EsUltimo(TipoFormulario); }

    static const DescripcionPlantillas &Descripcion();
};

extern TFormMantenimientoFormularios *FormMantenimientoFormularios;
