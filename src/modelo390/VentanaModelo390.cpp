#include "modelo390/VentanaModelo390.h"

#include "app/ErrorBaseDatos.h"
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
        ui::guardEvent([this] {
            try {
                FormClose();
            } catch (const std::exception &e) {
                // The window goes whatever its closing met: a lost
                // connection is told as the loss of what was typed.
                if (!AvisoConexionPerdida(e, ExplicacionCierreSinConexion()))
                    throw;
            }
        });
    }
    QDialog::done(result);
}
