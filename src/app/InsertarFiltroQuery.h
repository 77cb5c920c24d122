#pragma once

#include "components/qvDialogo.h"
#include <QStringList>

class PanelListasEmparejadas;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

// The dialog in which a user names a saved filter and chooses what it
// keeps: notes, private and default ("Filtro Activo") marks, the grid
// columns it shows and the columns it sorts by.
class TFormInsertarFiltro : public TqvDialogo {
    Q_OBJECT
public:
    explicit TFormInsertarFiltro(QWidget *parent = nullptr);

    // Loads both choosing pages. Columnas: the grid column-list entries of
    // the filterable fields (their titles are shown, their field names are
    // the sort values). A new filter starts with every column chosen; a
    // saved one with its saved columns (by title) and, on both, the saved
    // sort field names that are still among the fields.
    void IntroducirColumnasDisonibles(const QStringList &Columnas, const QStringList &CamposOrdenacionGuardar,
                                      const QStringList &ListaGuardada, bool NuevoFiltro);

    // After OK: the chosen sort field names and grid entries, in order.
    QStringList ValoresVisualizoOrden() const;
    QStringList ColumnasGridVisualizar;

    QTabWidget *Paginas;
    QLineEdit *EditNombre;
    QPlainTextEdit *MemoObservaciones;
    QCheckBox *CheckBoxPrivado;
    QCheckBox *CheckBoxActivo;
    PanelListasEmparejadas *ListasColumnas;
    PanelListasEmparejadas *ListasOrden;
    QPushButton *BotonAceptar;
    QPushButton *BotonCancelar;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
