#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The two lists of the choosing dialogs (columns to show, to sort by, to
// export): entries move between "available" and "chosen", each a visible
// title paired with a value, and every move carries both. The lists also
// keep which entry each has selected, as the moves leave it.
class ListasEmparejadas {
public:
    struct Entrada {
        QString titulo;
        QString valor;
        bool operator==(const Entrada &) const = default;
    };

    // How a choosing dialog closed: "Aceptar", "Cancelar" (or the close box),
    // "Valores Por Defecto".
    enum Resultado { Cancelado = 0, Aceptado = 1, ValoresPorDefecto = 4 };

    // Every entry available, the first one selected; nothing chosen.
    void cargar(const QList<Entrada> &disponibles);

    const QList<Entrada> &disponibles() const { return m_disponibles; }
    const QList<Entrada> &elegidas() const { return m_elegidas; }
    QStringList titulos(const QList<Entrada> &lista) const;
    QStringList valoresElegidos() const;

    // The selected position of each list; -1 for none.
    int seleccionDisponible() const { return m_selDisponible; }
    int seleccionElegida() const { return m_selElegida; }
    void seleccionarDisponible(int posicion);
    void seleccionarElegida(int posicion);

    // ">": the selected available entry to the end of the chosen list; the
    // same position of the available list stays selected.
    void llevar();
    // ">>": every available entry, in order; the first chosen one selected.
    void llevarTodas();
    // "<": the selected chosen entry to the end of the available list; the
    // same position of the chosen list stays selected.
    void sacar();
    // "<<": every chosen entry back; the first available one selected.
    void sacarTodas();
    // Pre-choice: for each key in order, the first available entry whose
    // title (or value) it is goes to the end of the chosen list; keys found
    // nowhere are skipped. The first available entry stays selected.
    void elegirTitulos(const QStringList &titulos);
    void elegirValores(const QStringList &valores);
    // The selected chosen entry one place up or down; nothing at the ends.
    void subir();
    void bajar();

private:
    static int posicionValida(const QList<Entrada> &lista, int posicion);
    void mover(int desplazamiento);
    void elegirPor(const QStringList &claves, QString Entrada::*clave);

    QList<Entrada> m_disponibles;
    QList<Entrada> m_elegidas;
    int m_selDisponible = -1;
    int m_selElegida = -1;
};
