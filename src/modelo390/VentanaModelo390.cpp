#include "modelo390/VentanaModelo390.h"

#include "platform/ui/EventGuard.h"

#include <QShowEvent>

void TFormVentanaModelo390::cerrarSiMostrada()
{
    if (!m_mostrada)
        return;
    m_mostrada = false;
    FormClose();
}

void TFormVentanaModelo390::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous() && !m_mostrada) {
        m_mostrada = true;
        ui::guardEvent([this] { FormShow(); });
    }
}

void TFormVentanaModelo390::done(int result)
{
    if (m_mostrada) {
        m_mostrada = false;
        ui::guardEvent([this] { FormClose(); });
    }
    QDialog::done(result);
}
