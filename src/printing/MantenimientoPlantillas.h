#pragma once

#include "app/qvForm.h"
#include "components/qvIBQuery.h"
#include "platform/dataset/DataSource.h"

#include <vector>

class QComboBox;
class QLabel;
class TDatos;
class TDatosInformes;
class TPanelExportacionGlobal;
class TqvDBComboBox;
class TqvDBEdit;
class TqvDBGrid;
class TqvDBMemo;

namespace ds {
class Field;
}

// One tab of the type list: its caption and the condition line of the type
// query; Desde..Hasta (Hasta excluded) are the types it holds.
struct PestanaPlantillas {
    QString Titulo;
    QString Condicion;
    int Desde;
    int Hasta;
};

// What differs between the form and the listing maintenance windows.
struct DescripcionPlantillas {
    bool EsFormulario;
    QString Clase;    // the window's class name
    QString Caption;
    QString Titulo;
    QString Clave;     // key column
    QString CampoTipo; // type column
    QString Documento; // document column
    QString NombreTipo;      // calculated type-name field
    QString TituloTipo;      // its title
    QString (*TextoTipo)(int Tipo);
    QStringList SqlTipos;      // the type query without its condition line
    QStringList SqlPlantillas; // the template list of one type, without the suite's row
                               // (SinFilaReservada) that the editable set never holds
    QString ParametroTipo;
    QString TituloColumna;
    std::vector<PestanaPlantillas> Pestanas;
    int PestanaInicial;
    QString CaptionExportacion;
    QString HintNuevo;
    QString HintBorrar;
    QString SinDocumento;
    QString DetallesSinDocumento;
    QString AvisoTipo;
    QString FicheroAyuda; // empty: the help button does nothing
};

// The template maintenance window: a type chosen on a tab, a template of
// that type in the list, its name, notes and printer edited on the
// editable set of the shared data module, the operations of the template
// data module on it, new templates, deletion and the global export.
// Built on the maintenance window, on its record page; its list page lists
// the templates of the chosen type.
class TFormMantenimientoPlantillas : public TFormMantenimiento {
    Q_OBJECT
public:
    TFormMantenimientoPlantillas(const DescripcionPlantillas &Descripcion, TDatos &Datos, TDatosInformes &Informes,
                                 QWidget *parent);
    ~TFormMantenimientoPlantillas() override;

    // Type and key of a template to open in the designer when shown; 0 none.
    int TipoAbrir = 0;
    int ClaveAbrir = 0;

    // Prepares the designer for the type and runs one operation on the
    // current template: 1 create, 2 edit, 3 preview, 4 print, 5 import,
    // 6 export, 7 copy.
    void Accion(int Operacion, int Tipo);
    void ActualizarQueryTipos(int Pestana);
    void CambiarQuery(const QVariant &Tipo);
    // True when fewer than two templates of the type exist.
    bool EsUltimo(int Tipo);

    // The buttons' handlers.
    void VerPlantilla();
    void EditarPlantilla();
    void Exportar();
    void Importar();
    void Nuevo();
    void Borrar();
    void Aceptar();
    void Cancelar();
    void Cerrar();
    void ExportacionGlobal();

    // The installed printers offered by the printer combo.
    void setImpresoras(const QStringList &Impresoras);

    TqvIBQuery qTipos;
    TqvIBQuery qPlantillas;
    ds::DataSource dsTipos;
    ds::DataSource dsPlantillas;
    // The record pane's source over the editable set: it shows nothing while
    // the list of the chosen type is empty, since the editable set then
    // still stands on a template of another type; a template being inserted
    // shows until it is stored or cancelled.
    ds::DataSource dsFicha;

    QTabWidget *PageControlTipos;
    std::vector<TqvDBGrid *> RejillasTipos;
    TqvDBGrid *qvDBGridPlantillas;
    TqvDBEdit *qvDBEditNombre;
    QLabel *LabelObservaciones;
    TqvDBMemo *qvDBMemoObservaciones;
    TqvDBComboBox *ComboBoxImpresora;
    TqvBoton *qvBotonVerPlantilla;
    TqvBoton *qvBotonEditarPlantilla;
    TqvBoton *qvBotonExportar;
    TqvBoton *qvBotonImportar;
    TqvBoton *qvBotonNuevo;
    TqvBoton *qvBotonBorrar;
    TqvBoton *qvBotonAceptar;
    TqvBoton *qvBotonCancelar;
    TqvBoton *qvBotonCerrar;
    TqvBoton *qvBotonExportacionGlobal;
    TPanelExportacionGlobal *PanelExportacion;
    QString Directorio;

protected:
    // The template's type chosen (its tab, its row of the type list) when
    // the list of the type shown does not hold it.
    bool ListaEnRegistro(const QVariant &Clave) override;
    void RefrescarEnRegistro(ds::DataSet *Set) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void construir();
    void Entrada();
    ds::DataSet &tabla() const;
    ds::Field &documento() const;
    // The type of the editable set's current row; 0 when it cannot be read.
    int tipoActual() const;
    int pestanaActiva() const;
    int pestanaDeTipo(int Tipo) const;
    // Moves the editable set to the template selected in the list; one the
    // table no longer holds (another user deleted it) reads the table and
    // the lists again, and the list marks the template shown.
    void seguirLista();
    // Reads the types and templates lists again, on the tab of the type of
    // the template shown, and marks that template in them.
    void listaEnFicha();
    // The template being typed left as any change of record leaves it
    // (DejarRegistro); true when another may be shown.
    bool dejarPlantilla();
    // The record pane and the buttons that act on its template, usable only
    // while the list offers a template.
    void mostrarFicha();
    void prepararDisenador(int Tipo);
    // The designer's "Guardar": the document stored into the template;
    // true when the designer may close (stored, or dropped by the user).
    bool guardarDocumento(const QByteArray &Documento);
    void operacion(int Operacion, int Tipo);

    const DescripcionPlantillas &m_d;
    TDatos &m_datos;
    TDatosInformes &m_informes;
    TqvIBQuery qUltimo;
    bool m_actualizandoTipos = false;
    bool m_cambiandoPestana = false;
    int m_pestanaTipos = 0;          // the type tab shown
    bool m_volviendoALista = false;  // the list goes back to the template kept
    bool m_entrado = false;
    bool m_releyendo = false;        // the table and the lists read again
};
