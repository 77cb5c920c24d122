#pragma once

#include "printing/ExportacionPlantillas.h"

#include <QFrame>

class QLabel;
class QPushButton;
class QTableWidget;

// The selection panel of the global export: every template of the kind with
// a check box, "Seleccionar Todos", "Desmarcar", "Aceptar" (writes the
// selected documents and the index into the chosen folder) and "Salir".
// Lies over the maintenance window while it is shown.
class TPanelExportacionGlobal : public QFrame {
    Q_OBJECT
public:
    TPanelExportacionGlobal(bool EsFormulario, QWidget *parent);

    // Shows the templates, none selected, sorted by type name descending
    // (ignoring case); Directorio may be empty (no folder chosen).
    void Abrir(QList<PlantillaExportable> Plantillas, const QString &Directorio);
    void SeleccionarTodos(bool Seleccion);
    // Writes; on success says so and closes the panel. A failure is shown
    // and the panel stays, with its selection.
    void Aceptar();
    // Hides the panel and empties the working set.
    void Salir();

    // The working set with the grid's check marks.
    QList<PlantillaExportable> Seleccion() const;

    QLabel *LabelCaption;
    QTableWidget *Rejilla;
    QPushButton *BotonSeleccionarTodos;
    QPushButton *BotonDesmarcar;
    QPushButton *BotonAceptar;
    QPushButton *BotonSalir;

private:
    void pintarFila(int fila);

    bool m_esFormulario;
    QString m_directorio;
    QList<PlantillaExportable> m_plantillas;
};
