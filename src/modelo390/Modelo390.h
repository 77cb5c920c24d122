#pragma once

#include <QDialog>
#include <QHash>
#include <QList>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QWidget;
class TDatosModelo390;
class TqvBoton;
class TqvDBComboBox;
class TqvDBEdit;
class ValoresCasillas;

// The Modelo 390 return window of the current layout, shown modally by the
// start-up for every year other than 2011 and 2012: the pages of the form,
// one tab each, bound to the page datasets; page 1 with its yes/no boxes and
// activity lists; a new return loaded from the company's books.
class TFormModelo390 : public QDialog {
    Q_OBJECT
public:
    // Over the program's data module (the session and company of the
    // start-up).
    explicit TFormModelo390(QWidget *parent = nullptr);
    // Over a data module bound by the caller.
    explicit TFormModelo390(TDatosModelo390 &Datos, QWidget *parent = nullptr);
    ~TFormModelo390() override;

    // "  Nueva Liquidación": a new return for the fiscal year on screen,
    // loaded from the company's books. The stored return stays in the
    // database until the new one is confirmed.
    void qvBotonNuevaLiquidacionClick();

    // "  Confirmar y Validar Declaración": stores the pages and writes the
    // filing file of the year, then names it in a notice; an error is shown
    // with its text and nothing is stored or written.
    void qvBotonConfirmarDeclaracionClick();

    // The loaders over the pages on screen; each leaves its pages in editing.
    void CargarDatosIVADEVENGADO();
    void CargarDatosIVADEDUCIBLE();

    QTabWidget *PageControl1() const { return m_pageControl; }
    // The data-aware edit of a page's column; nullptr when none.
    TqvDBEdit *EditCasilla(const QString &Columna) const { return m_editsCasillas.value(Columna); }

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void construir();
    QWidget *construirPagina1();
    QWidget *construirPaginaCasillas(int Pagina);
    QWidget *construirPaginaDesactivada();
    QWidget *cabecera(QWidget *Padre);
    QWidget *desplazable(QWidget *Contenido);
    TqvDBEdit *editP1(QWidget *Padre, const QString &Nombre, const QString &Columna, int Ancho);
    TqvDBEdit *marcaP1(QWidget *Padre, const QString &Nombre, const QString &Columna,
                       std::function<void(TqvDBEdit *)> Click);
    QLineEdit *marcaLibre(QWidget *Padre, const QString &Nombre, std::function<void()> Click);

    void ConfirmarCambios();
    void FormShow();
    void FormClose();
    void LeerDatosAdicionales();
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

    // Runs a loader over the values of pages 2 to 4 and puts what it changed
    // back into the page datasets.
    void cargarPaginas(const std::function<void(ValoresCasillas &)> &Cargador);

    TDatosModelo390 &m_datos;
    bool m_mostrada = false;

    QString NIF_Empresa;

    QTabWidget *m_pageControl = nullptr;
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
    QList<QComboBox *> m_listasActividades;
};

extern TFormModelo390 *FormModelo390;
