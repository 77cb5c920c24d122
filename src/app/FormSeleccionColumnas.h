#pragma once

#include "components/qvDialogo.h"

class PanelListasEmparejadas;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The dialog in which the user picks and orders columns: the two lists of
// titles with their moves, "Aceptar", "Cancelar" and "Valores Por Defecto"
// (which closes it with ListasEmparejadas::ValoresPorDefecto). The caller
// sets the caption and the title of the chosen list and loads the entries.
class TFormSeleccionColumnas : public TqvDialogo {
    Q_OBJECT
public:
    explicit TFormSeleccionColumnas(QWidget *parent = nullptr);

    PanelListasEmparejadas *Listas;
    QPushButton *BotonAceptar;
    QPushButton *BotonCancelar;
    QPushButton *BotonValoresDefecto;
    bool ValoresVisualizar = false; // "Valores Por Defecto" was used

protected:
    // Where a derived dialog puts a band above the lists.
    QVBoxLayout *m_layout;
};
