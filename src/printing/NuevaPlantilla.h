#pragma once

#include "components/qvDialogo.h"

#include <functional>

class QLabel;
class QPushButton;
class TDatos;
class TqvDBEdit;

namespace ds {
class DataSource;
}

// "Nuevo Formulario" / "Nuevo Listado": appends a template row of the type
// Tipo to the editable set and asks its name and notes; the document comes
// from another template of the type ("Copiar desde otro ") or from a file
// ("Crear desde fichero externo"). Closes with OK after either, with cancel
// on "Cerrar". The row stays pending: the caller posts or cancels it.
class TFormNuevo : public TqvDialogo {
    Q_OBJECT
public:
    // Runs an operation of the maintenance window (7 copy, 1 create) on the
    // new row with its type.
    using Accion = std::function<void(int Operacion, int Tipo)>;

    // TiposSource and CampoEtiqueta: the maintenance window's type list and
    // the type-name field it shows.
    TFormNuevo(bool EsFormulario, TDatos &Datos, ds::DataSource *TiposSource, const QString &CampoEtiqueta,
               Accion Operacion, QWidget *parent = nullptr);

    int Tipo = 0;

    // Binds the controls, appends the row with the type; the show runs it.
    void Entrada();
    void CopiarDesdeOtro();
    void CrearDesdeFicheroExterno();

    TqvDBEdit *qvDBEditTipo;
    TqvDBEdit *qvDBEditNombre;
    TqvDBEdit *qvDBEditObservaciones;
    QPushButton *BotonCopiar;
    QPushButton *BotonFichero;
    QPushButton *BotonCerrar;

protected:
    void showEvent(QShowEvent *event) override;
    // The name given, the operation (copy or create) done: the dialog
    // closes with OK.
    bool Aceptable() override;

private:
    // The row has a name: otherwise the notice, and the focus on the name.
    bool conNombre();
    void ejecutar(int Operacion);

    bool m_esFormulario;
    ds::DataSource *m_tabla;
    ds::DataSource *m_tipos;
    QString m_campoEtiqueta;
    Accion m_accion;
    int m_operacion = 0; // the operation of the button pressed
};

// Runs the dialog through the dialog seam; true when it closed with OK.
bool MostrarNuevo(TFormNuevo &Dialogo);
