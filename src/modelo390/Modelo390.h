#pragma once

#include "modelo390/VentanaModelo390.h"
#include "modelo390/engine/Casilla.h"
#include "modelo390/engine/DatosFicheroModelo390.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QWidget;
class PaginaXmlModelo390;
class TDatosModelo390;
class TqvBoton;
class TqvDBComboBox;
class TqvDBEdit;
class EdicionModelo390;
class ValoresCasillas;
struct AspectoCasillas;
struct Casilla;
struct DisenoModelo390;

// The Modelo 390 return window of the current layout, shown modally by the
// start-up for every year other than 2011 and 2012: the pages of the form,
// one tab each, bound to the page datasets; page 1 with its yes/no boxes and
// activity lists; a new return loaded from the company's books.
class TFormModelo390 : public TFormVentanaModelo390 {
    Q_OBJECT
public:
    // Over the program's data module (the session and company of the
    // start-up).
    explicit TFormModelo390(QWidget *parent = nullptr);
    // Over a data module bound by the caller.
    explicit TFormModelo390(TDatosModelo390 &Datos, QWidget *parent = nullptr);
    // Over a data module bound by the caller, with the tables of a layout.
    TFormModelo390(TDatosModelo390 &Datos, const DisenoModelo390 &Diseno, QWidget *parent = nullptr);
    ~TFormModelo390() override;

    // "  Nueva Liquidación": a new return for the fiscal year on screen,
    // loaded from the company's books. The stored return stays in the
    // database until the new one is confirmed. Boxes changed and not
    // confirmed are asked about first; "No" keeps them.
    void qvBotonNuevaLiquidacionClick();

    // "  Confirmar y Validar Declaración": stores the pages and writes the
    // filing file of the year, then names it in a notice; an error is shown
    // with its text and nothing is stored or written.
    void qvBotonConfirmarDeclaracionClick();

    // The loaders over the pages on screen; each leaves its pages in editing.
    void CargarDatosIVADEVENGADO();
    void CargarDatosIVADEDUCIBLE();
    void CargarDatosIVADEVENGADO_RECC();
    void CargarDatosIVADEDUCIBLE_RECC();
    void CargarDatosPAGINA6();
    void CargarDatosPAGINA7();

    // The totals of pages 2 to 4, the result and the settlement of page 6
    // from the boxes on screen, as leaving a changed box runs it.
    void CalcularTotales();

    QTabWidget *PageControl1() const { return m_pageControl; }
    // The hidden page with the XML editor and the validator hand-off.
    PaginaXmlModelo390 *TabSheetMemo() const { return m_paginaXml; }
    // The data-aware edit of a page's column; nullptr when none.
    TqvDBEdit *EditCasilla(const QString &Columna) const { return m_editsCasillas.value(Columna); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void construir();
    QWidget *construirPagina1();
    QWidget *construirPaginaCasillas(int Pagina);
    QWidget *construirPaginaDesactivada();
    QWidget *cabecera(QWidget *Padre);
    TqvDBEdit *editP1(QWidget *Padre, const QString &Nombre, const QString &Columna, int Ancho);
    TqvDBEdit *marcaP1(QWidget *Padre, const QString &Nombre, const QString &Columna,
                       std::function<void(TqvDBEdit *)> Click);
    QLineEdit *marcaLibre(QWidget *Padre, const QString &Nombre, std::function<void()> Click);

    void ConfirmarCambios();
    // The filing file of the year as the confirmation names it; empty when
    // the stored return cannot name one.
    QString RutaFicheroPresentacion() const;
    // A confirmation that left the filing file as a temporary file of its
    // name, told as it ended: when the temporary holds the file of the
    // return stored (the program ended after the commit) the return is
    // stored and confirming again writes the file; otherwise nothing of that
    // confirmation was stored and the temporary goes.
    void AvisarFicheroSinTerminar();
    // The XML filing file's agency copy that does not hold the stored file
    // (the program ended after the stored file took its name and before the
    // copy did): written again from the stored file, or withdrawn when it
    // cannot be, and told.
    void ReponerCopiaAgencia();
    // The bytes of the filing file that the confirmation writes for those
    // rows; none when it would write none.
    std::optional<QByteArray> ContenidoFicheroPresentacion(const DatosFicheroModelo390 &Filas) const;
    void FormShow() override;
    void FormClose() override;
    QTabWidget *paginasCasillas() const override { return m_pageControl; }
    QString nombreCasillaCambiada(const QWidget *Control) const override;
    void LeerDatosAdicionales();
    // "Guardar Cambios  en  XML" of the hidden page: saves the edited text
    // as the filing file and hands it to the validator.
    void GuardarXmlEditado(const QString &Texto);
    void FiltrarCartateres();

    // Puts the page-1 row into editing when it is browsed and exists; true
    // when it is being edited or inserted.
    bool EditarPagina1();
    QString valorP1(const QString &Columna) const;
    void asignarP1(const QString &Columna, const QString &Valor);
    void marcaSimpleClick(TqvDBEdit *Marca);
    void qvDBEdit_Reg_EspClick();
    void marcaParClick(TqvDBEdit *Pulsada, TqvDBEdit *Otra);
    void qvDBEdit_DominanteClick();
    void qvDBEdit_DependienteClick();
    void sustitutivaClick(TqvDBEdit *Pulsada, TqvDBEdit *Otra);
    // The three yes/no pairs kept outside the dataset's bindings.
    struct ParLibre {
        QLineEdit *Si = nullptr;
        QLineEdit *No = nullptr;
        QString Columna;
    };
    void parLibreClick(ParLibre &Par);
    void mostrarParLibre(ParLibre &Par, bool Si);
    void qvDBComboBoxActividadCloseUp(int Actividad, int Indice);
    void qvDBComboBoxClaveCloseUp(int Actividad, int Indice);
    void tipoEmpresa();
    // Every text box takes no more characters than its column keeps and its
    // field of the filing file writes, for a company of this kind.
    void limitarTextos(bool Entidad);
    // Those limits, box by box (by column; 0: no limit), for the year's
    // filing file and a company of this kind.
    std::function<int(const QString &)> limitesTextos(bool Entidad) const;
    // Those limits for a text the window puts into a box: what typing
    // admits, so the box shows what is filed. A tax id stays whole: cut, it
    // would be another one, which the confirmation would not tell.
    std::function<int(const QString &)> limitesColocados(bool Entidad) const;
    // What a text the window puts into a box keeps of Texto.
    QString textoColocado(const QString &Columna, const QString &Texto) const;
    // The confirmation's checks of the rows it files: the amounts
    // (ComprobarImportesModelo390), then the texts and whole numbers
    // (ComprobarCasillasModelo390: a stored return, or a heading a list put
    // whole into its box, may hold what the file cannot): ErrorModelo390
    // naming the first box the filing file cannot hold.
    void comprobarFilas(const DatosFicheroModelo390 &Filas) const;
    // What is typed or pasted into a box goes through its kind's rule
    // (TecleoAdmitido); a whole number's box takes the digits its field
    // writes.
    void filtrarTecleo();
    // A whole number typed beyond what its field of the file writes (or its
    // column keeps) is refused in the box's words.
    void limitarEnteros();

    // Box editing: the editing model decides each box's rules; the window
    // hands it the boxes entered and left and shows what it answers.
    // The year's filing file, whose places say which boxes are offered.
    static FicheroCasilla ficheroDelAnio();
    void conectarCasilla(TqvDBEdit *Edit, const Casilla &c);
    void entrarCasilla(TqvDBEdit *Edit);
    void salirCasilla(TqvDBEdit *Edit);
    void mostrarAspecto(const AspectoCasillas &Aspecto);
    // The boxes of pages 2 to 7 as the page datasets hold them.
    ValoresCasillas leerValores() const;
    // Puts the boxes that differ into the page datasets (page 5 excepted),
    // putting a page into editing when it is browsed.
    void escribirValores(const ValoresCasillas &Valores);
    // Runs rules or a loader over the boxes on screen and writes back what
    // they changed, also when they fail halfway.
    void aplicarReglas(const std::function<void(ValoresCasillas &)> &Reglas);
    double ACompensar() const;
    // The company's REGIMENCRITERIOCAJASN_EMP: not 0 under the cash-criterion
    // regime.
    int RegimenCriterioCaja() const;

    TDatosModelo390 &m_datos;
    const DisenoModelo390 &m_diseno;
    // The company is an entity ("J").
    bool m_entidad = false;

    QString NIF_Empresa;
    // The stored return as this window read it when it opened or stored it
    // last: a confirmation stores only over that one.
    DatosFicheroModelo390 m_leida;

    QTabWidget *m_pageControl = nullptr;
    PaginaXmlModelo390 *m_paginaXml = nullptr;
    TqvBoton *qvBotonNuevaLiquidacion = nullptr;
    TqvBoton *qvBotonConfirmarDeclaracion = nullptr;
    TqvBoton *qvBoton1 = nullptr;
    TqvBoton *qvBoton2 = nullptr;
    TqvBoton *qvBoton3 = nullptr;

    QHash<QString, TqvDBEdit *> m_editsCasillas;
    QList<TqvDBEdit *> m_cabecerasApellidos;
    QList<QLabel *> m_rotulosApellidos;
    QLabel *m_rotuloNombre = nullptr;
    TqvDBEdit *m_editNombre = nullptr;
    TqvDBEdit *m_editApellidos = nullptr;

    QList<TqvDBEdit *> m_marcasGrupo; // the seven group-of-entities boxes
    TqvDBEdit *qvDBEdit_Dominante = nullptr;
    TqvDBEdit *qvDBEdit_Dependiente = nullptr;
    TqvDBEdit *qvDBEdit_NIF_Dominante = nullptr;
    TqvDBEdit *qvDBEdit_Num_Justificante = nullptr;
    QHash<QObject *, std::function<void()>> m_clicks;
    ParLibre m_concurso, m_criterioCaja, m_destinatarioCaja;

    std::unique_ptr<EdicionModelo390> m_edicion;
    QSet<QObject *> m_tecladoImporte; // box 93 and the volume boxes

    QList<QComboBox *> m_listasActividades;
};

extern TFormModelo390 *FormModelo390;
