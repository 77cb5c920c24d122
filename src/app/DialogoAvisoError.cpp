#include "app/DialogoAvisoError.h"

#include "platform/ui/DialogSeam.h"

#include <QApplication>
#include <QMessageBox>

bool AvisoError(const QString &Titulo, const QString &MensajeCorto, const QString &MensajeLargo,
                bool BotonCancelar)
{
    ui::DialogRequest request;
    request.kind = QStringLiteral("AvisoError");
    request.caption = Titulo;
    request.text = MensajeCorto;
    request.details = MensajeLargo;
    request.run = [&]() {
        QMessageBox box(QMessageBox::Warning, Titulo, MensajeCorto,
                        BotonCancelar ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok,
                        QApplication::activeWindow());
        box.setDetailedText(MensajeLargo);
        const int answer = box.exec();
        QApplication::beep();
        return answer == QMessageBox::Ok ? 1 : 0;
    };
    return ui::showDialog(request) == 1;
}

bool AvisoError(const QString &MensajeCorto, const QString &MensajeLargo, bool BotonCancelar)
{
    return AvisoError(QStringLiteral("Aviso"), MensajeCorto, MensajeLargo, BotonCancelar);
}
