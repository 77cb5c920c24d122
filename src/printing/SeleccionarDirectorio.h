#pragma once

#include "components/qvDialogo.h"

class QFileSystemModel;
class QLineEdit;
class QTreeView;

// "Seleccionar Directorio": a folder tree that opens on the user's folder;
// the selected folder's path shows in the edit below it. "&Aceptar" closes
// with OK, "&Salir" and Escape with cancel.
class TFormSeleccionarDirectorio : public TqvDialogo {
    Q_OBJECT
public:
    explicit TFormSeleccionarDirectorio(QWidget *parent = nullptr);

    // The path of the folder selected in the tree (the one it opened on
    // until another is clicked); empty when none is.
    QString Seleccionado() const;
    // Selects a folder as a click on it would.
    void Seleccionar(const QString &Carpeta);

    QTreeView *Direccion;
    QLineEdit *Listados;

private:
    QFileSystemModel *m_modelo;
};

// Shows the folder chooser through the dialog seam: the chosen path, or
// empty when it was cancelled or nothing was chosen.
QString ElegirDirectorio();
