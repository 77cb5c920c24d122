#pragma once

#include "modelo390/engine/ArbolXml.h"

#include "modelo390/VentanaModelo390.h"
#include "modelo390/engine/Casilla.h"
#include "modelo390/engine/DestinosFicheroXml.h"
#include "modelo390/engine/EdicionModelo390Anterior.h"
#include "platform/dataset/DataSource.h"
#include "platform/xmldataset/XmlRecordDataSet.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <QByteArray>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QTabWidget;
class QVBoxLayout;
class TDatosModelo390;
class TqvBoton;
class TqvDBComboBox;
class TqvDBEdit;
struct Casilla;
class ValoresCasillas;
struct DisenoModelo390;
struct ReglasModelo390Anterior;
struct ResultadoPagina6;

namespace ds {
class DataSet;
class Field;
}

// What the return windows of the older layouts (2012 and 2011) share: the
// return is one record kept in the company's XML file of the year, shown on
// eight tabbed pages (5 and 8 hidden) with the taxpayer's strip on pages 2 to
// 8, page 1 the identification and the other pages the layout's boxes. Each
// layout brings its tables (field list, box catalogue, captions) and its
// page 1, buttons and rules.
class TFormModelo390Anterior : public TFormVentanaModelo390 {
    Q_OBJECT
public:
    ~TFormModelo390Anterior() override;

    QTabWidget *PageControl1() const { return m_pageControl; }
    // A control of the window by its name (qvDBEdit_Decl_Sust, ...).
    template <typename T>
    T *control(const QString &Nombre) const
    {
        return findChild<T *>(Nombre);
    }
    // A box's kind and how the notices name it: a bound one's by its
    // field's box of the catalogue, one kept apart by its key
    // (SinDeclarar for an edit that is no box).
    ClaseCasilla ClaseDeEdit(const QLineEdit *Edit) const;
    QString NombreDeEdit(const QLineEdit *Edit) const;
    // The box editing (the rules and what they remember: the working
    // values of boxes 93, 103, 104 and 112).
    const EdicionModelo390Anterior &Edicion() const { return *m_edicion; }
    const ValoresTrabajoModelo390Anterior &Trabajo() const { return m_edicion->Trabajo(); }

protected:
    TFormModelo390Anterior(TDatosModelo390 &Datos, const DisenoModelo390 &Diseno, const ReglasModelo390Anterior &Reglas,
                           const xmlds::XmlRecordLayout &Registro, QWidget *parent);

    // The title band, the button bar and the pages, with the window's
    // caption and size; called by the layout's window once it can build its
    // own parts.
    void construir(const QString &Titulo, int Ancho, int Alto);
    // The layout's buttons, left to right, through boton() and
    // separarBotones().
    virtual void construirBotones() = 0;
    TqvBoton *boton(const char *Nombre, const QString &Texto, int Ancho);
    // What follows goes to the right end of the bar.
    void separarBotones();
    virtual QWidget *construirPagina1() = 0;
    // The rows of page 7 below its boxes (the prorrata rows).
    virtual QWidget *construirProrratas() = 0;
    // The handlers of a box of pages 2 to 7.
    void conectarCasilla(TqvDBEdit *Edit, const Casilla &c);
    // How the layout keeps its amounts: how a field's value reads as the
    // rules' value of its box and back, and the amount a field holds (0 for
    // none).
    virtual QVariant valorCasilla(const Casilla &c, const QVariant &Campo) const = 0;
    virtual QVariant valorCampo(const Casilla &c, const QVariant &Valor) const = 0;
    virtual bool mismoValor(const Casilla &c, const QVariant &Campo, const QVariant &Valor) const = 0;
    virtual double importeCampo(const ds::Field &Campo) const = 0;

    bool eventFilter(QObject *watched, QEvent *event) override;
    // Whatever was not confirmed is discarded.
    void FormClose() override;
    QTabWidget *paginasCasillas() const override { return m_pageControl; }
    QString nombreCasillaCambiada(const QWidget *Control) const override;

    // Controls of the pages.
    TqvDBEdit *editCampo(QWidget *Padre, const QString &Nombre, const QString &Campo, int Ancho);
    // An unbound edit, found again by its key in m_libres.
    QLineEdit *editLibre(QWidget *Padre, const QString &Clave, int Ancho);
    // A yes/no box: a click runs marcaClick with its key; one not writable
    // takes no typing.
    void registrarMarca(QLineEdit *Edit, const QString &Clave, bool Escribible);
    virtual void marcaClick(const QString &Clave) = 0;
    // The keys an amount box of page 6 takes; true when the key is dealt with.
    bool teclaImporte(QObject *Edit, QKeyEvent *Tecla);
    static QGroupBox *grupo(QWidget *Padre, const QString &Titulo, QVBoxLayout *Columna);
    // The controls of the answers by their key (DecSustitutiva, ...).
    static const QHash<QString, QString> &NombresMarcas();

    // Groups of page 1 both layouts print alike. The accrual group's grid
    // (year, substitute return, earlier return's number) takes more rows;
    // the taxpayer's group has the yes/no boxes and the group number the
    // layout makes.
    QGridLayout *grupoDevengo(QWidget *Contenido, QVBoxLayout *Columna);
    void grupoSujetoPasivo(QWidget *Contenido, QVBoxLayout *Columna);
    virtual QLineEdit *marca(QWidget *Padre, const QString &Clave, bool Escribible) = 0;
    virtual QLineEdit *editNumGrupo(QWidget *Padre) = 0;
    void grupoConjunta(QWidget *Contenido, QVBoxLayout *Columna);
    void grupoRepresentante(QWidget *Contenido, QVBoxLayout *Columna);
    void grupoFirma(QWidget *Contenido, QVBoxLayout *Columna);
    // The representative's phone typed is the taxpayer's too (Telefono1
    // has no control): copied while the record is being edited. Only what
    // the user types counts, so a return shown or made anew keeps its own.
    void qvDBEdit69Change(const QString &Texto);
    // After a new return: one notice for each phone box left empty because
    // the company's telephone (Telefono) is no number of nine digits. The
    // taxpayer's phone (Telefono1) has no box of its own: when it is the
    // representative's, his box's notice covers it.
    void avisarTelefonosNoCopiados(const std::vector<std::pair<QString, QString>> &NoCopiados);
    // An activity picker (its Tag the row) and a key picker with the eight
    // lines of the keys; their close-ups run the handlers below.
    QComboBox *listaActividad(QWidget *Padre, const QString &Nombre, int Tag);
    QComboBox *listaClave(QWidget *Padre, const QString &Nombre);
    virtual void qvDBComboBoxActividad_2CloseUp(QComboBox *Lista) = 0;
    virtual void qvDBComboBoxClaveCloseUp(QComboBox *Lista) = 0;
    // The activity of the picker's chosen line (the row of qActividades one
    // after it): false when no line is chosen or no row matches.
    bool actividadElegida(QComboBox *Lista, QString &Nombre, QString &Epigrafe);

    // Opening: the company's tax id, the activity pickers filled from
    // qActividades, the stored record opened (true when one was read; it is
    // then being edited), the taxpayer's controls bound by company type.
    ds::DataSet *empresas() const;
    void abrirActividades();
    bool abrirRegistro();
    // The stored return on disk as the confirmation compares it: the bytes
    // of its file (none when there is none or it cannot be read) and the
    // additional data the layout keeps apart (none when unreadable).
    struct DeclaracionEnDisco {
        std::optional<QByteArray> Documento;
        std::optional<QHash<QString, QString>> Adicionales;
        bool operator==(const DeclaracionEnDisco &) const = default;
    };
    virtual DeclaracionEnDisco declaracionEnDisco() const;
    // The last confirmation as the files show it when the window opens:
    // ended before anything of it was stored (the agency copy is still the
    // stored return's, or was put back as it was before it); ended once the
    // agency copy had taken its name and before the stored file did (the
    // copy holds a return never stored: it goes, or could not go); ended
    // between the 2012 document and its additional data; ended after both 2012 files were written,
    // before the confirmation let the earlier return's files go (stored
    // whole, not handed over).
    enum class ConfirmacionSinTerminar {
        Ninguna,
        NadaGuardado,
        CopiaRepuesta,
        CopiaRetirada,
        CopiaSinRetirar,
        SinDatosAdicionales,
        GuardadaSinEntregar
    };
    // What a put-back of the agency copy leaves to tell, nothing of the
    // confirmation stored.
    static ConfirmacionSinTerminar copiaRevisada(CopiaXmlRevisada Estado);
    // The stored file and the agency copy a confirmation writes; none when
    // the company's tax id names no file (nothing was confirmed).
    std::optional<DestinosFicheroXml> destinosConfirmacion() const;
    // Whether a confirmation left temporary files of either, and their
    // removal with the earlier files it kept under a second name (those
    // noted in m_restosRetirados).
    static bool restosConfirmacion(const DestinosFicheroXml &Destinos);
    void quitarRestosConfirmacion(const DestinosFicheroXml &Destinos);
    // The earlier files a confirmation kept under a second name that are
    // still there (the program ended before it let them go).
    static QStringList anterioresConfirmacion(const DestinosFicheroXml &Destinos);
    // Revisar runs while the company's returns are held: no confirmation is
    // between its files then, so what it finds is what one that ended left.
    // Ninguna when another program holds them (the files are its own).
    ConfirmacionSinTerminar revisarReservada(const std::function<ConfirmacionSinTerminar()> &Revisar);
    // The notice of the state found and of the files of it removed (none
    // for Ninguna with nothing removed).
    void avisarConfirmacionSinTerminar(ConfirmacionSinTerminar Estado);
    // What an opening removed of a confirmation that ended: the earlier
    // files it kept and the temporary files of its additional data.
    QStringList m_restosRetirados;
    // Escribir writes the window's return whole over the stored one. It runs
    // while the company's returns are held (another program confirming
    // meanwhile is told with the lock-conflict notice), once what is stored
    // is found to be what the window read. When another user has stored a
    // return since, nothing is written, the user is told and false comes
    // back; that return is then the one read, which confirming again
    // replaces. A failure of Escribir goes on to the caller.
    bool confirmarSobreLeida(const std::function<void()> &Escribir);
    // A stored return that could not be read whole is never replaced by
    // what the window shows of it: true, told to the user, when that is so.
    bool confirmacionImpedida() const;
    // An amount kept as text: empty made "0", "." made ",".
    void normalizarImporteTexto(const QString &Campo);
    // The first "Por poder," block from the company record.
    void ponerPrimerPoder();
    // The signature's month in its picker: a month stored in any case or
    // with accents (typed before there was a picker) becomes the picker's
    // name of it, which is then filed; a text that names no month stays,
    // shown as one more line of the picker.
    void mostrarMesFirma();
    void tipoEmpresa();

    // An amount shown as it is stored (no form display): the fields from
    // page 7's on and those named.
    bool importeLlano(const ds::Field &Campo, const QStringList &Nombrados) const;

    // A text box takes at most the characters its element of the filing
    // file holds, typed or placed by the program: a box bound to a text
    // field of the record its field's size (the element's width), an
    // unbound one the width anchoLibre gives for its name (0: not filed,
    // no limit). Run again whenever the boxes are bound anew.
    void limitarTextos();
    // A stored text put in an unbound box whole, longer than the box takes
    // or not: the confirmation refuses it rather than the box cutting it.
    void mostrarTextoGuardado(QLineEdit *Edit, const QString &Texto);
    virtual int anchoLibre(const QString &Control) const = 0;
    // The kind the layout declares for a box kept apart, by its key.
    virtual ClaseCasilla claseLibre(const QString &Clave) const = 0;
    // What is typed or pasted into a box goes through its kind's rule
    // (TecleoAdmitido), the box named as the notices name it.
    void filtrarTecleo();

    // Puts the record into editing when it is browsed; appends one when
    // there is none.
    void editarRegistro();
    // Sets a field, cutting a text to the field's size.
    void asignar(const QString &Campo, const QVariant &Valor);
    // Upper case a to z and "Ñ" as "N" in those fields.
    void FiltrarCartateres(const QStringList &Campos);

    // Box editing: the editing model answers each event; the record's
    // amounts go to it as box values and what the rules changed comes back.
    ValoresCasillas leerValores() const;
    void escribirValores(const ValoresCasillas &Valores);
    void aplicarReglas(const std::function<void(ValoresCasillas &)> &Reglas);
    // The confirmation's check: ErrorModelo390 naming the first amount box
    // the return cannot hold, or the first text longer than its element of
    // the filing document.
    void comprobarImportes() const;
    // The confirmation's check that every box the window lets the user type
    // and that holds a value is in the filing document built from what is
    // stored: Falta says why a box (a bound one by its field, one kept
    // apart by its control's name) is not. RechazoModelo390 naming the
    // first such box and what it needs.
    void comprobarCasillasPresentadas(
        const std::function<std::optional<FaltaCasillaXml>(const QString &Casilla)> &Falta) const;
    // The confirmation adds box 108 up once more from the boxes it files.
    void sumarVolumen();
    void mostrarAspecto(const AspectoCasillas &Aspecto);
    double ACompensar();
    void entrarCasilla(TqvDBEdit *Edit);
    void salirCasilla(TqvDBEdit *Edit, const QString &Texto);
    // A stored return opened, or a new one loaded: what the rules remember
    // and how page 6 shows.
    void declaracionAbierta();
    void liquidacionCargada(const ResultadoPagina6 &Resultado);
    // The box a field of the record stores, for the notices that name it
    // (the field's name, on no page, when the form has no box for it).
    ClaveCasilla claveCampo(const QString &Campo) const;
    // How a notice names the box of a field: by its number, or by the
    // caption of its edit.
    QString nombreCampo(const QString &Campo) const;
    // A box without a number of its own that prints another box's number,
    // named by its row of the form's table of captions; empty for any other.
    QString nombreFila(const QString &Campo, int Pagina) const;
    // A box by its caption on its page (found when Pagina is 0), SinRotulo
    // when it has none.
    QString nombreEdit(const QWidget *Edit, int Pagina, const QString &SinRotulo) const;
    QSet<QObject *> m_tecladoImporte; // 93, 103, 104 and 112

    TDatosModelo390 &m_datos;
    const DisenoModelo390 &m_diseno;
    const ReglasModelo390Anterior &m_reglas;
    std::unique_ptr<EdicionModelo390Anterior> m_edicion;
    QHash<QString, TqvDBEdit *> m_editsCasillas; // pages 2 to 7, by field
    xmlds::XmlRecordDataSet m_registro;
    // The stored return as the window read it when it opened, or wrote last.
    DeclaracionEnDisco m_leida;
    // Whether the stored file is there and cannot be read: what a
    // confirmation left is then left as it is, until the file reads.
    bool declaracionIlegible() const;
    // Why the stored return could not be read whole; empty when it was.
    QString m_lecturaFallida;
    // The notice of that, naming the stored file, with Motivo first.
    void avisarLecturaFallida(const QString &Motivo);
    ds::DataSource m_fuente;
    QString NIF_Empresa;

    // The unbound controls by their key (the first "Por poder," block's
    // name, NIF and notary among them).
    QHash<QString, QLineEdit *> m_libres;
    QHash<QObject *, QString> m_clicks;
    QSet<QObject *> m_marcasFijas; // yes/no boxes that take no typing

    QTabWidget *m_pageControl = nullptr;
    QHBoxLayout *m_botones = nullptr;
    TqvBoton *qvBotonNuevaLiquidacion = nullptr;
    TqvBoton *qvBotonConfirmarDeclaracion = nullptr;
    TqvBoton *qvBoton1 = nullptr;

    QList<TqvDBEdit *> m_nifs;    // page 1 and the strips of pages 2 to 8
    QList<TqvDBEdit *> m_nombres; // the strips' names
    TqvDBEdit *m_editNombre = nullptr;
    QLabel *m_rotuloNombre = nullptr;
    QList<QWidget *> m_apellidos; // the surname edits and their labels
    TqvDBEdit *qvDBEdit_Num_Decl_Anter = nullptr;
    TqvDBEdit *qvDBEdit_Nif_Dominante = nullptr;
    QList<QComboBox *> m_actividades; // by Tag
    QList<QComboBox *> m_claves;      // main activity, then the other rows
    TqvDBComboBox *m_mes = nullptr;

private:
    QWidget *tiraIdentificacion(int Pagina);
    QWidget *construirPaginaCasillas(int Pagina);
    QWidget *construirPaginaDesactivada(int Pagina);
};
