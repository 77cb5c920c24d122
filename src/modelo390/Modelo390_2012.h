#pragma once

#include "modelo390/Modelo390Anterior.h"
#include "modelo390/engine/MarcasModelo390_2012.h"
#include "modelo390/engine/ServicioWebModelo390_2012.h"


// The Modelo 390 return window of the 2012 layout, shown modally by the
// start-up: the return is one record kept in the company's XML file of the
// year, shown on the pages of the form; page 1 holds the identification,
// with answers kept in "OtrosXML.ini"; a new return takes the company's
// identification and the amounts of its books.
class TFormModelo390_2012 : public TFormModelo390Anterior {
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
    // Nothing is written to disk. Boxes changed and not confirmed are asked
    // about first; "No" keeps them.
    void qvBotonNuevaLiquidacionClick();
    // Writes the answers of page 1, the rows of pages 1 and 7 and the
    // fields that the filing document does not hold into "OtrosXML.ini";
    // IniFileError when it cannot.
    void CargarDatosAdicionales();
    // "  Confirmar y Validar Declaración": the working values and the year
    // into the record, posted, then ConfirmarCambios. A failure shows its
    // message and nothing after the failing step happens.
    void qvBotonConfirmarDeclaracionClick();
    // The filing document in both places and the additional data, written
    // over the return the window read (another user's stored since is told
    // of and left), the agency's validation in the browser and the notice
    // naming the agency copy.
    void ConfirmarCambios();
    // "  Presentar Declaración" and " Imprimir Borrador": the agency copy
    // handed to the agency's filing or draft service; nothing is written.
    void qvBoton2Click();
    void qvBoton3Click();

    xmlds::XmlRecordDataSet &tcModelo390_2012() { return m_registro; }

protected:
    void construirBotones() override;
    QWidget *construirPagina1() override;
    QWidget *construirProrratas() override;
    int anchoLibre(const QString &Control) const override;
    ClaseCasilla claseLibre(const QString &Clave) const override;
    void FormShow() override;
    QLineEdit *marca(QWidget *Padre, const QString &Clave, bool Escribible) override;
    QLineEdit *editNumGrupo(QWidget *Padre) override;
    void marcaClick(const QString &Clave) override;
    void qvDBComboBoxActividad_2CloseUp(QComboBox *Lista) override;
    void qvDBComboBoxClaveCloseUp(QComboBox *Lista) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void formatoImportes();
    // What a confirmation whose additional data could not be written tells
    // when the earlier files could not all be put back: what now differs,
    // and what the next opening does about it.
    QString textoSinDevolver(const FicherosXmlAnteriores::Restauracion &R, const DestinosFicheroXml &Destinos) const;
    // What a confirmation that failed with its files as they were adds to
    // the system's reason: that nothing of it was kept.
    QString textoComoEstaban() const;
    // The last confirmation as the files show it before the return is read:
    // ended before its document took its name (nothing of it stored; a
    // filing file it left is put back), or between the document and the
    // additional data (which then belong to an earlier confirmation; the
    // agency copy of the document, never handed over, goes).
    ConfirmacionSinTerminar revisarUltimaConfirmacion();
    // True when the stored return was read from its file.
    bool abrirDeclaracion();
    // The section the opening read (m_leida) into the answers, rows and
    // kept fields. Guardada: the kept fields go into the record only when
    // it is the stored return they belong to.
    void LeerDatosAdicionales(bool Guardada);
    void cargarImportes();
    // The boxes of page 1 as the answers say: texts, states and colours.
    void mostrarMarcas();
    // The texts of the window's edits by control name, as the filing
    // document reads them.
    QHash<QString, QString> textosControles() const;
    // What CargarDatosAdicionales writes, by key.
    QHash<QString, QString> datosAdicionales() const;
    // Opens the agency copy's link of that service in the browser; a failure
    // shows its message.
    void abrirServicioWeb(ServicioWebModelo390_2012 Servicio);

    // The stored file and the company's section of "OtrosXML.ini".
    DeclaracionEnDisco declaracionEnDisco() const override;

    // Box 65 is kept as a text holding an amount ("1500,25").
    QVariant valorCasilla(const Casilla &c, const QVariant &Campo) const override;
    QVariant valorCampo(const Casilla &c, const QVariant &Valor) const override;
    bool mismoValor(const Casilla &c, const QVariant &Campo, const QVariant &Valor) const override;
    double importeCampo(const ds::Field &Campo) const override;

    // The text boxes whose texts the additional data keep: a character their
    // file cannot hold is refused on leaving the box, which takes back the
    // text it was entered with, and at the confirmation (ErrorModelo390
    // naming the box and the character).
    void vigilarTextosAdicionales();
    void comprobarTextoAdicional(const QLineEdit *Edit) const;
    void devolverTextoAdicional(QLineEdit *Edit);
    // The kept boxes' texts as read or stored now are what a refusal puts
    // back: the box being typed in may not be left and entered again.
    void recordarTextosAdicionales();
    QList<QLineEdit *> m_textosAdicionales;
    // What a kept box held when it was entered, or was read or stored since.
    QHash<QObject *, QString> m_textoAlEntrar;

    MarcasModelo390_2012 m_marcas;
    TqvBoton *qvBoton2 = nullptr;
    TqvBoton *qvBoton3 = nullptr;
};

extern TFormModelo390_2012 *FormModelo390_2012;
