#pragma once

#include "platform/report/ReportPreviewWindow.h"

#include <QString>
#include <QTimer>

// The program's report preview: the platform's preview with a save of eight
// file types, a send by e-mail through the external sender, and an unattended
// mode that saves the report to the file named in the hand-off file
// "ListaDireccionesEMail.ini" and closes the window, only when that file's
// GenerarPDF asks for it.
class TQRStandardPreview : public report::ReportPreviewWindow {
    Q_OBJECT
public:
    explicit TQRStandardPreview(QWidget *parent = nullptr);

    // Opens a preview of its own for the report, maximised, freed on close
    // (or with Propietario, the window it belongs to, when there is one).
    static TQRStandardPreview *Mostrar(const report::PreparedReport &Informe, QWidget *Propietario = nullptr);

    // Reads the hand-off file when it exists (on every activation).
    void FormActivate();
    // "Guardar": the user chooses the file and its type.
    void SaveClick();
    // "Enviar email": saves the report and starts the e-mail sender.
    void SendMailClick();
    // The unattended save to FFichero; false when nothing was written.
    bool GuardarFichero();
    void Timer1Timer();

    QString FFichero;
    bool PuedeGuardar = false;
    bool GenerarPDF = false;
    int ExtensionIndicada = 0;
    QTimer Timer1;

    // The e-mail sender, an absolute path: the setting "GestorEmails" of the
    // program's key when there is one, else "Kormi6_GestorEmails.exe" in the
    // program folder.
    static QString RutaGestorEmails();

    // Printing, unless the suite forbids this user to print.
    void print() override;

protected:
    void pagesAvailable() override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    static QString ficheroConfiguracion();
    bool permisoGuardar();
    bool m_activado = false;
};
