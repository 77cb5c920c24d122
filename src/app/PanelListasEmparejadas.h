#pragma once

#include "app/ListasEmparejadas.h"

#include <QWidget>

class QLabel;
class QListWidget;
class QToolButton;

// The two lists of a choosing dialog as the user sees them: the titles of
// the available and the chosen entries, the move buttons between them
// (">", ">>", "<", "<<"), the ordering buttons beside the chosen list, and
// double clicks that move an entry across. The entries and their values
// live in the ListasEmparejadas it shows.
class PanelListasEmparejadas : public QWidget {
    Q_OBJECT
public:
    explicit PanelListasEmparejadas(QWidget *parent = nullptr);

    ListasEmparejadas &listas() { return m_listas; }
    // Loads the available entries: the available list gets the focus with
    // its first entry selected, the chosen list starts empty.
    void cargar(const QList<ListasEmparejadas::Entrada> &disponibles);
    void setTituloElegidas(const QString &titulo);
    // Shows the lists again after the entries were moved through listas().
    void mostrar();

    QListWidget *ListaDisponibles;
    QListWidget *ListaElegidas;
    QLabel *EtiquetaElegidas;
    QToolButton *BotonLlevar;
    QToolButton *BotonLlevarTodas;
    QToolButton *BotonSacar;
    QToolButton *BotonSacarTodas;
    QToolButton *BotonSubir;
    QToolButton *BotonBajar;

private:
    // Runs a move on the lists and shows the result, focusing one list.
    template <typename Movimiento>
    void mover(Movimiento movimiento, QListWidget *foco);

    ListasEmparejadas m_listas;
    bool m_mostrando = false;
};
