#pragma once

#include "modelo390/engine/MarcasModelo390_2012.h"
#include "platform/dataset/DataSource.h"
#include "platform/xmldataset/XmlRecordDataSet.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QSet>

#include <functional>

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QTabWidget;
class TDatosModelo390;
class TqvBoton;
class TqvDBEdit;
class ValoresCasillas;
struct Casilla;
struct DisenoModelo390;
struct ValoresTrabajoModelo390_2012;

// The Modelo 390 return window of the 2012 layout, shown modally by the
// start-up: the return is one record kept in the company's XML file of the
// year, shown on the pages of the form; page 1 holds the identification,
// with answers kept in "OtrosXML.ini"; a new return takes the company's
// identification and the amounts of its books.
class TFormModelo390_2012 : public QDialog {
    Q_OBJECT
public:
    // Over the program's data module (the session and company of the
    // start-up).
    explicit TFormModelo390_2012(QWidget *parent = nullptr);
    // Over a data module bound by the caller.
    explicit TFormModelo390_2012(TDatosModelo390 &Datos, QWidget *parent = nullptr);
    ~TFormModelo390_2012() override;

    // "  Nueva Liquidación": a fresh record with the document header, every
    // amount 0, the amounts of the company's books and its identification.
    // Nothing is written to disk.
    void qvBotonNuevaLiquidacionClick();
    // Writes the answers of page 1 and the rows of pages 1 and 7 that the
    // record does not hold into "OtrosXML.ini"; IniFileError when it cannot.
    void CargarDatosAdicionales();

    xmlds::XmlRecordDataSet &tcModelo390_2012() { return m_registro; }
    QTabWidget *PageControl1() const { return m_pageControl; }
    // A control of the window by its name (qvDBEdit_Decl_Sust, ...).
    template <typename T>
    T *control(const QString &Nombre) const
    {
        return findChild<T *>(Nombre);
    }
    // The four working values of page 6 (boxes 93, 103, 104 and 112).
    double ComCuotasEjercicioAnteriorTC = 0;
    double EntregasIntracomunitariasExentas = 0;
    double ExportacionesExentasConDrchoDedu = 0;
    double EntregasBienesInstalacionOtrosEM = 0;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void construir();
    QWidget *construirPagina1();
    QWidget *construirPaginaCasillas(int Pagina);
    QWidget *construirPaginaDesactivada(int Pagina);
    QWidget *construirProrratas();
    QWidget *tiraIdentificacion(int Pagina);
    TqvDBEdit *editCampo(QWidget *Padre, const QString &Nombre, const QString &Campo, int Ancho);
    QLineEdit *editLibre(QWidget *Padre, const QString &Clave, int Ancho);
    QLineEdit *marca(QWidget *Padre, const QString &Clave, bool Escribible);
    void formatoImportes();

    void FormShow();
    void FormClose();
    void abrirDeclaracion();
    void tipoEmpresa();
    void LeerDatosAdicionales();
    void FiltrarCartateres();
    // Puts the record into editing when it is browsed; appends one when
    // there is none.
    void editarRegistro();
    // Sets a field, cutting a text to the field's size.
    void asignar(const QString &Campo, const QVariant &Valor);
    void cargarImportes();
    void marcaClick(const QString &Clave);
    // The boxes of page 1 as the answers say: texts, states and colours.
    void mostrarMarcas();
    void qvDBComboBoxActividad_2CloseUp(QComboBox *Lista);
    void qvDBComboBoxClaveCloseUp(QComboBox *Lista);

    // Box editing: leaving a changed box runs the layout's rules over the
    // record's amounts and writes back what changed.
    void conectarCasilla(TqvDBEdit *Edit, const Casilla &c);
    ValoresCasillas leerValores() const;
    void escribirValores(const ValoresCasillas &Valores);
    void aplicarReglas(const std::function<void(ValoresCasillas &, ValoresTrabajoModelo390_2012 &)> &Reglas);
    ValoresTrabajoModelo390_2012 trabajo() const;
    void ponerTrabajo(const ValoresTrabajoModelo390_2012 &Trabajo);
    double ACompensar();
    // Box 85 closed while a territory split holds; otherwise open, and the
    // percentages and box 93 closed while 85 holds an amount.
    void pintarReparto(bool Reparto);
    // The amount typed in a box, read from its text: false when the box is
    // empty or (then cleared) unreadable.
    bool leerTexto(TqvDBEdit *Edit, double &Valor);
    // The keys an amount box of page 6 takes; true when the key is dealt with.
    bool teclaImporte(QObject *Edit, QKeyEvent *Tecla);
    void qvDBEdit79Enter(TqvDBEdit *Edit);
    void qvDBEdit79Exit(TqvDBEdit *Edit);
    void qvDBEdit378Exit(TqvDBEdit *Edit);
    void qvDBEdit_CompensacionExit(TqvDBEdit *Edit);
    void qvDBEdit_TerritorioComunExit(TqvDBEdit *Edit);
    void qvDBEdit_93Exit(TqvDBEdit *Edit);
    void qvDBEdit_EntregasIntraCoExentasExit(TqvDBEdit *Edit);
    double BaseAnterior = 0;
    QList<TqvDBEdit *> m_porcentajes; // 87 to 91
    TqvDBEdit *qvDBEdit_Compensacion = nullptr;
    TqvDBEdit *qvDBEdit_93 = nullptr;
    QSet<QObject *> m_tecladoImporte; // 93, 103, 104 and 112

    TDatosModelo390 &m_datos;
    const DisenoModelo390 &m_diseno;
    xmlds::XmlRecordDataSet m_registro;
    ds::DataSource m_fuente;
    bool m_mostrada = false;
    QString NIF_Empresa;

    MarcasModelo390_2012 m_marcas;
    // The unbound controls by their key in "OtrosXML.ini" (and the first
    // "Por poder," block's name, NIF and notary).
    QHash<QString, QLineEdit *> m_libres;
    QHash<QObject *, QString> m_clicks;

    QTabWidget *m_pageControl = nullptr;
    TqvBoton *qvBotonNuevaLiquidacion = nullptr;
    TqvBoton *qvBotonConfirmarDeclaracion = nullptr;
    TqvBoton *qvBoton1 = nullptr;
    TqvBoton *qvBoton2 = nullptr;
    TqvBoton *qvBoton3 = nullptr;

    QList<TqvDBEdit *> m_nifs;    // page 1 and the strips of pages 2 to 8
    QList<TqvDBEdit *> m_nombres; // the strips' names
    TqvDBEdit *m_editNombre = nullptr;
    QLabel *m_rotuloNombre = nullptr;
    QList<QWidget *> m_apellidos; // the surname edits and their labels
    TqvDBEdit *qvDBEdit_Num_Decl_Anter = nullptr;
    TqvDBEdit *qvDBEdit_Nif_Dominante = nullptr;
    QList<QComboBox *> m_actividades; // Tags 1 to 6
    QList<QComboBox *> m_claves;      // main activity, then rows 0 to 4
};

extern TFormModelo390_2012 *FormModelo390_2012;
