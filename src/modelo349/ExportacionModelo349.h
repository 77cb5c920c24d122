#pragma once

#include "modelo349/FicheroModelo349.h"

#include "components/qvDialogo.h"
#include <QString>
#include <QStringList>

class QButtonGroup;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class TDatosModelo349;

// What the export left: the file and, with incidences, the log. Generado
// is false when an amount did not fit its field: only the log is written,
// and a file of that name from an earlier export stays as it was
// (AvisoAnterior tells it and whether it holds the return as it is now).
struct ResultadoExportacion349 {
    QString Ruta;
    QString RutaIncidencias; // empty without incidences
    QStringList Incidencias;
    bool Generado = true;
    QString AvisoAnterior;
};

// Writes the filing file of the current return, read again as stored, into
// the AEAT folder through a temporary file renamed when complete, and the
// incidence log "Incidencias_Chequeo_349.txt" in the program folder when
// there are incidences: the file is not kept when its log cannot be
// written. An amount that its field cannot hold writes no file (the log
// tells it). Nothing of the return may be being edited: the window leaves
// the record first.
// PlaceError when the folder or the name cannot be made;
// ErrorFicheroAgencia when a file cannot be written (nothing new is left
// under its name; its text says which file was not made and names a file
// of an earlier export that stays, saying whether it holds the return as it
// is now); ds::DataSetError (TextoDeclaracionBorradaSinGenerar349) when the return is
// no longer stored.
ResultadoExportacion349 ExportarModelo349(TDatosModelo349 &Datos, bool Telematica,
                                          const AvanceFichero349 &Avance = {});

// Another user deleted the return to be filed or printed: nothing made (the
// window's posts tell it with TextoDeclaracionBorrada349).
QString TextoDeclaracionBorradaSinGenerar349();

// The path the current return's file takes; PlaceError when it has none.
QString RutaFichero349(TDatosModelo349 &Datos);

// " Exportar Modelo 349": the way of filing, then the file and its checks.
class TFormExportacionModelo349 : public TqvDialogo {
    Q_OBJECT
public:
    explicit TFormExportacionModelo349(TDatosModelo349 &Datos, QWidget *parent = nullptr);

    QPlainTextEdit *Memo;
    QLabel *LabelFichero;
    QProgressBar *ProgressBar;
    QRadioButton *RadioDvd;
    QRadioButton *RadioTelematica;
    QPushButton *BitBtnAceptar;
    QPushButton *BitBtnCancelar;

    // "&Aceptar": the file, the log opened, the final notice.
    void BitBtnAceptarClick();

private:
    TDatosModelo349 &m_datos;
};

// Runs the dialog for the current return.
void ExportacionModelo349(TDatosModelo349 &Datos, QWidget *Parent);
