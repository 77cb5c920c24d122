#pragma once

#include "components/qvIBQuery.h"
#include "platform/system/IniBesideProgram.h"

#include "components/qvDialogo.h"
#include <QStringList>

#include <functional>

class IniFile;

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class TDatos;
class TDatosInformes;
class TqvRadioGroup;

namespace ds {
class DataSource;
}

// "Imprimir Formulario": prints the record the caller prepared with a form
// template of the requested types, on the screen, a printer or by e-mail,
// and writes the hand-off file "ListaDireccionesEMail.ini" the preview and
// the e-mail sender read. The printer chosen is this program's own: no
// system default is changed.
class TFormImprimirFormulario : public TqvDialogo {
    Q_OBJECT
public:
    TFormImprimirFormulario(TDatos &Datos, TDatosInformes &Informes, QWidget *parent = nullptr);

    int TipoFormulario1 = 0;
    int TipoFormulario2 = 0;
    int Formulario = 0;
    int NumeroCopias = 0;
    QString AsuntoEmail;
    QString NombreArchivo;
    QStringList DireccionEmail;
    QStringList NombreDireccionEmail;
    QStringList OrigenDireccionEmail;
    bool ImpresoSN = false;

    // The installed printers by name, in the system's order.
    QStringList Impresoras;
    // Opens the template maintenance on a template ("Editar Formulario");
    // the main window's by default.
    std::function<void(int Tipo, int Formulario)> VerMantenimientoFormularios;

    // Prints once per key of the list, on the record of DS with that key.
    void ImprimirLista(ds::DataSource *DS, const QStringList &Lista, const QString &CampoIndice);

    // Fills the outputs and the templates; false (after its notice) when no
    // template of the types exists.
    bool Entrada();
    void ComprobarImpresora();
    // The template with this key becomes the current one.
    void ElegirFormulario(int Clave);
    void Opciones();
    void TituloFormulario();
    void EditarFormulario();
    void Aceptar();

    QComboBox *qvDBLookupComboFormulario;
    // The chooser's label: red and bold while the chooser has the focus.
    QLabel *LabelFormulario;
    TqvRadioGroup *RadioGroupSalida;
    QSpinBox *RxSpinEditCopias;
    QLabel *LabelImpresoraSeleccionada;
    int ImpresoraDefecto = -1;
    // The PDF file chosen in "Opciones" in place of a printer ("": none).
    QString FicheroImpresion;

    // Shows it modally through the dialog seam; Entrada runs first.
    int Mostrar();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void salida(int Salida);
    int tipoActual() const;

    TDatos &m_datos;
    TDatosInformes &m_informes;
    TqvIBQuery qFormularios;
    int ImpresoraDefectoSistema = -1;
    QPushButton *m_aceptar;
    QPushButton *m_cancelar;
    ds::DataSource *m_listaDS = nullptr;
    QStringList m_lista;
    QString m_campoIndice;
};

// How the main window shows the form-template maintenance on a template;
// the main window sets it while it lives.
extern std::function<void(int Tipo, int Formulario)> MantenimientoFormulariosPrincipal;

// The index of a printer in the list by its name, ignoring case; -1 when
// the name is empty or not there.
int IndiceImpresora(const QString &Nombre, const QStringList &Impresoras);

// The hand-off file shared with the suite, the preview and the e-mail
// sender, beside the program: the one place the sender reads it.
QString FicheroListaDireccionesEMail();
// Stores the hand-off file there. When the program's folder does not take
// it: IniFileError that starts with what was not done (NoHecho), names the
// folder and gives the system's reason; told every time, or only the first
// time in a run.
void GuardarListaDireccionesEMail(const IniFile &Envio, const QString &NoHecho,
                                  places::Refusal Rechazo = places::Refusal::Always);
// Whether the suite lets this user print: PuedeImprimir of the hand-off
// file (yes when it is not there).
bool PuedeImprimir();
inline const QString kSinPermisoImprimir = QStringLiteral("No tiene permisos para imprimir el informe.");
// The file-type index the screen and e-mail outputs propose (3: RTF).
inline constexpr int IndiceExtensionFiltroQRDefecto = 3;
