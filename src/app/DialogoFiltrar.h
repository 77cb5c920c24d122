#pragma once

#include "app/ConstructorFiltro.h"
#include "app/FiltrosGuardados.h"

#include "components/qvDialogo.h"
#include <QStringList>

#include <functional>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class TFormInsertarFiltro;
class TqvDBEditLookup;
class TqvIBDataSet;
class TqvDBGrid;

namespace ds {
class Field;
}

// The dialog in which a user composes the filter of a list: a field, a
// value by the field's type, and the condition it makes added to the
// filter; a saved filter of the list can be loaded from its name, and the
// WHERE lines edited as text in expert mode.
class TFormDialogoFiltrar : public TqvDialogo {
    Q_OBJECT
public:
    explicit TFormDialogoFiltrar(QWidget *parent = nullptr);
    ~TFormDialogoFiltrar() override;

    // One entry per filterable field: its title, name and origin.
    void AnadirCampo(const QString &Titulo, const QString &Nombre, const QString &Origen);
    // The list grid, the filter to start from (display and WHERE lines) and
    // the name of the list dataset the saved filters belong to.
    void Preparar(TqvDBGrid *Grid, const QStringList &FiltroAplicado, const QStringList &SentenciaWhere);
    // Chooses a field as the list "Campos Disponibles" does; false when it
    // cannot be filtered.
    bool ElegirCampo(int Indice);
    // Adds the chosen field's condition from its value page.
    void AplicarCampo();

    QStringList ClausulaWhere() const { return m_filtro.ClausulaWhere; }
    QStringList Entradas() const { return m_filtro.Entradas; }
    void setClausulaWhere(const QStringList &lineas) { m_filtro.ClausulaWhere = lineas; }
    // Of a saved filter loaded into the dialog; empty otherwise.
    QStringList ColumnasGrid;
    QStringList CamposOrdenacion;
    bool NuevoFiltro = true;
    int NumeroFiltro = -1;
    // The shared editable dataset of every visible saved filter, through
    // which "Guardar" writes; the data module's unless set.
    TqvIBDataSet *FiltrosBusquedas = nullptr;

    // Run by "&Aceptar" with the WHERE lines: the dialog closes only when it
    // gives true. On false the user has been told why, and goes on with
    // what was composed.
    std::function<bool(const QStringList &)> AlAceptar;

    // "&Guardar": the current filter as a new saved filter, or as the change
    // of the loaded one; false when nothing was stored (the user was told).
    bool Guardar();

    QListWidget *ListBoxOrigenCampos;
    QLineEdit *EditCampoSeleccionado;
    QStackedWidget *PaginasValores;
    QLineEdit *EditTexto;
    QRadioButton *RadioIgual, *RadioDistinto;
    QLineEdit *EditDesde, *EditHasta;
    QDateEdit *FechaDesde, *FechaHasta;
    QComboBox *ComboLogico;
    QListWidget *ListBoxFiltro;
    TqvDBEditLookup *qvDBEditLookupNombreFiltro;
    QPushButton *BotonSeleccionarFiltro, *BotonModoExperto, *BotonGuardar, *BotonAceptar, *BotonCancelar;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool Aceptable() override;

private:
    enum Pagina { Texto = 0, Numericos = 1, Fechas = 2, Logico = 3 };
    void mostrarLista();
    void aceptar();
    // The grid's active column becomes the chosen field's, when it shows it.
    void activarColumna(const QString &Nombre);
    void limpiarCampo();
    void modoExperto();
    void cargarFiltro();
    // Gives the filter-name lookup the database of the saved filters and
    // binds its list name and user.
    void enlazarBusquedaFiltros();
    bool GuardarFiltroNuevo();
    bool GuardarFiltroActual();
    // The shared dataset (FiltrosBusquedas, else the data module's); null
    // when there is none.
    TqvIBDataSet *filtrosBusquedas();
    // Opens the shared dataset when closed; null (after its message) when
    // there is none or it cannot open.
    TqvIBDataSet *filtrosAbiertos();
    // The save dialog over the filterable fields' column entries.
    void prepararDialogoGuardar(TFormInsertarFiltro &dialogo, const QStringList &orden, const QStringList &columnas,
                                bool nuevo);
    // Shows it as it is: shown again, it keeps what was typed in it.
    int mostrarDialogoGuardar(TFormInsertarFiltro &dialogo);
    QStringList entradasColumnas() const;
    // "Filtro Actual", the lines, sort and columns of the saved filter
    // NumeroFiltro as the shared dataset holds it.
    void mostrarGuardado(TqvIBDataSet &filtros);
    // "Filtro Actual" alone, read from the database now.
    void mostrarNombreGuardado(TqvIBDataSet &filtros);
    // The dialog's filter with what the save dialog chose.
    FiltroGuardado filtroGuardado(const TFormInsertarFiltro &dialogo);
    void borrarSeleccionado();
    int paginaDe(const ds::Field *campo) const;

    TConstructorFiltro m_filtro;
    QStringList m_titulos, m_nombres, m_origenes;
    TqvDBGrid *m_grid = nullptr;
    int m_campo = -1; // the chosen field
    QString m_nombreLista;
};
