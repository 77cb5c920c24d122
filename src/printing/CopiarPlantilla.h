#pragma once

#include "components/qvDialogo.h"

class TqvDBEditLookup;

namespace fb {
class Database;
class Transaction;
}

// "Copiar Plantilla": chooses the template whose document is copied into
// the current one, among the templates of the same type other than it.
// Formulario holds the current template's key on entry and the chosen key
// on exit (unchanged when no row is chosen).
class TFormCopiarPlantilla : public TqvDialogo {
    Q_OBJECT
public:
    TFormCopiarPlantilla(bool EsFormulario, fb::Database *BaseDatos, fb::Transaction *Transaccion,
                         QWidget *parent = nullptr);

    int TipoFormulario = 0;
    int Formulario = 0;

    // Sets the offer's type and the template it leaves out; the dialog's
    // show does it.
    void Abrir();
    // The lookup "Nueva Plantilla": its search window lists the names in a
    // column "Formulario" ("Listado") 35 characters wide.
    TqvDBEditLookup *Plantillas() const { return m_plantillas; }
    // "&Aceptar": asks to confirm; yes closes with OK, no with cancel.
    void Aceptar();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_esFormulario;
    TqvDBEditLookup *m_plantillas;
};

// Runs the copy dialog for a type and the current template's key; the key
// to copy from, or 0 when the dialog was not accepted.
int ElegirPlantillaOrigen(bool EsFormulario, int Tipo, int Clave, fb::Database *BaseDatos,
                          fb::Transaction *Transaccion);
