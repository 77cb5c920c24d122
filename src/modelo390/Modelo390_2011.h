#pragma once

#include "modelo390/Modelo390Anterior.h"

#include <QStringList>

// The Modelo 390 return window of the 2011 layout, shown modally by the
// start-up: as the 2012 window, with the return's yes/no answers, group
// number and main activity bound to fields of its record, amounts kept as
// texts, and a new return appended after the ones made before (the window
// works on the last).
class TFormModelo390_2011 : public TFormModelo390Anterior {
    Q_OBJECT
public:
    // Over the program's data module (the session and company of the
    // start-up).
    explicit TFormModelo390_2011(QWidget *parent = nullptr);
    // Over a data module bound by the caller.
    explicit TFormModelo390_2011(TDatosModelo390 &Datos, QWidget *parent = nullptr);
    ~TFormModelo390_2011() override;

    // "  Nueva Liquidación": a record appended with the document header,
    // every amount "0", the amounts of the company's books and its
    // identification. Nothing is written to disk. Boxes changed and not
    // confirmed are asked about first; "No" keeps them.
    void qvBotonNuevaLiquidacionClick();

    // "  Confirmar Declaración" (only while the record is being edited):
    // the working values into the record, posted, the stored return and
    // the agency's filtered copy written (GenerarficheroXML). A failure
    // shows its message; the record keeps its amounts as it held them. A
    // return another user stored since, or is confirming now, is told of and
    // left; the record stays in editing, to be confirmed again.
    void qvBotonConfirmarDeclaracionClick();
    // Writes the two files of the current record over the return the window
    // read and hands the agency's copy to the agency's validator, offering
    // its report or the PDF.
    void GenerarficheroXML();

    xmlds::XmlRecordDataSet &tcModelo390() { return m_registro; }

protected:
    void construirBotones() override;
    QWidget *construirPagina1() override;
    QWidget *construirProrratas() override;
    void FormShow() override;
    QLineEdit *marca(QWidget *Padre, const QString &Clave, bool Escribible) override;
    QLineEdit *editNumGrupo(QWidget *Padre) override;
    void marcaClick(const QString &Clave) override;
    void qvDBComboBoxActividad_2CloseUp(QComboBox *Lista) override;
    void qvDBComboBoxClaveCloseUp(QComboBox *Lista) override;
    int anchoLibre(const QString &Control) const override;
    ClaseCasilla claseLibre(const QString &Clave) const override;
    // Amounts are the record's texts, and a rule's number is written as one.
    QVariant valorCasilla(const Casilla &, const QVariant &Campo) const override { return Campo; }
    QVariant valorCampo(const Casilla &c, const QVariant &Valor) const override;
    bool mismoValor(const Casilla &, const QVariant &Campo, const QVariant &Valor) const override
    {
        return Campo == Valor;
    }
    double importeCampo(const ds::Field &Campo) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void formatoImportes();
    // The amount and percentage boxes kept outside the record (the pro-rata
    // rows) are checked as they are left, and given back what they held
    // when refused.
    void vigilarImportesLibres();
    // The last confirmation as the files show it before the return is read.
    // The agency copy takes its name before the stored file: with both
    // temporary files left nothing of it took its name; with the stored
    // file's alone the copy holds a return that was never stored. The copy
    // carries the "Por poder," rows typed at its confirmation, which are
    // kept only once it ends, so it cannot be made again from the stored
    // return: it goes.
    ConfirmacionSinTerminar revisarUltimaConfirmacion();
    void abrirDeclaracion();
    // Page 7's pro-rata rows: shown from the record's "Pro" rows when a
    // stored return opens (rows it cannot show whole keep the return from
    // being confirmed), and written into them by the confirmation, which a
    // row with anything typed but its CNAE stops, naming the box.
    void leerProrratas();
    // The "Por poder," rows as the confirmation filed them, kept beside the
    // stored return in "OtrosXML.ini" (its 2011 section): shown again when
    // the section was written with the stored document the window reads; the
    // company's first row otherwise, as for a new return.
    void leerPoderes();
    QHash<QString, QString> textosPoderes() const;
    QHash<QString, QString> textosProrratas() const;
    void guardarProrratas();
    void cargarImportes();
    // The group regime's controls open while the record marks it, and the
    // dominant entity's tax id while the entity is dependent.
    void abrirGrupo();

    // The yes/no boxes and the group number by their field.
    QHash<QString, QLineEdit *> m_marcas;
    // The unreadable amounts already told, as field and value.
    QSet<QString> m_avisados;
    // What a kept amount box held when it was entered, or was filed with
    // since.
    QHash<QObject *, QString> m_importeAlEntrar;
};

extern TFormModelo390_2011 *FormModelo390_2011;
