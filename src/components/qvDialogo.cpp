/*
 * Refuses acceptance, and leaves the dialog open, when a text check or Aceptable fails; every
 * other result closes normally.
 */
#include "components/qvDialogo.h"

#include "components/qvFiltroTecleo.h"
#include "platform/ui/EventGuard.h"

TqvDialogo::TqvDialogo(QWidget *parent, Qt::WindowFlags f) : QDialog(parent, f) {}

void TqvDialogo::done(int r)
{
    if (r == QDialog::Accepted) {
        if (!TqvFiltroTecleo::ComprobarTextos(this))
            return;
        // The dialog's own check, its failure told as any handler's is.
        bool aceptable = false;
        // A check that fails by raising an error inside guardEvent raises the failure count, which
        // also keeps the dialog open.
        const unsigned long fallos = ui::failedEvents();
        ui::guardEvent([&] { aceptable = Aceptable(); });
        if (!aceptable || ui::failedEvents() != fallos)
            return;
    }
    QDialog::done(r);
}
