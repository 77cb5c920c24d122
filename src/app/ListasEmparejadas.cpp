/*
 * Keeps two lists of title-value entries and a selected position in each. Every move takes whole
 * entries from one list and appends them to the other, then passes each selection through
 * posicionValida, so a selection is always a real index or -1.
 */
#include "app/ListasEmparejadas.h"

void ListasEmparejadas::cargar(const QList<Entrada> &disponibles)
{
    m_disponibles = disponibles;
    m_elegidas.clear();
    m_selDisponible = posicionValida(m_disponibles, 0);
    m_selElegida = -1;
}

QStringList ListasEmparejadas::titulos(const QList<Entrada> &lista) const
{
    QStringList titulos;
    for (const Entrada &entrada : lista)
        titulos << entrada.titulo;
    return titulos;
}

QStringList ListasEmparejadas::valoresElegidos() const
{
    QStringList valores;
    for (const Entrada &entrada : m_elegidas)
        valores << entrada.valor;
    return valores;
}

// Any position outside the list becomes -1. Example: 3 in a three-entry list gives -1, and so does
// any position in an empty list.
int ListasEmparejadas::posicionValida(const QList<Entrada> &lista, int posicion)
{
    return posicion >= 0 && posicion < lista.size() ? posicion : -1;
}

void ListasEmparejadas::seleccionarDisponible(int posicion)
{
    m_selDisponible = posicionValida(m_disponibles, posicion);
}

void ListasEmparejadas::seleccionarElegida(int posicion)
{
    m_selElegida = posicionValida(m_elegidas, posicion);
}

void ListasEmparejadas::llevar()
{
    if (m_selDisponible < 0)
        return;
    m_elegidas << m_disponibles.takeAt(m_selDisponible);
    // Taking the last entry loses the selection: with three entries and position 2 selected, two
    // remain and position 2 becomes -1.
    m_selDisponible = posicionValida(m_disponibles, m_selDisponible);
}

void ListasEmparejadas::llevarTodas()
{
    m_elegidas << m_disponibles;
    m_disponibles.clear();
    m_selDisponible = -1;
    m_selElegida = posicionValida(m_elegidas, 0);
}

void ListasEmparejadas::sacar()
{
    if (m_selElegida < 0)
        return;
    m_disponibles << m_elegidas.takeAt(m_selElegida);
    m_selElegida = posicionValida(m_elegidas, m_selElegida);
}

void ListasEmparejadas::sacarTodas()
{
    m_disponibles << m_elegidas;
    m_elegidas.clear();
    m_selElegida = -1;
    m_selDisponible = posicionValida(m_disponibles, 0);
}

void ListasEmparejadas::subir()
{
    mover(-1);
}

void ListasEmparejadas::bajar()
{
    mover(1);
}

void ListasEmparejadas::mover(int desplazamiento)
{
    const int destino = m_selElegida + desplazamiento;
    // Checking the destination makes subir at position 0 and bajar at the last position do
    // nothing.
    if (m_selElegida < 0 || posicionValida(m_elegidas, destino) < 0)
        return;
    m_elegidas.move(m_selElegida, destino);
    m_selElegida = destino;
}

void ListasEmparejadas::elegirTitulos(const QStringList &titulos)
{
    elegirPor(titulos, &Entrada::titulo);
}

void ListasEmparejadas::elegirValores(const QStringList &valores)
{
    elegirPor(valores, &Entrada::valor);
}

void ListasEmparejadas::elegirPor(const QStringList &claves, QString Entrada::*clave)
{
    // Each key takes only the first match and removes it, so a key given twice takes a second
    // entry of the same title or value when there is one.
    for (const QString &buscada : claves) {
        for (int i = 0; i < m_disponibles.size(); ++i) {
            if (m_disponibles.at(i).*clave == buscada) {
                m_elegidas << m_disponibles.takeAt(i);
                break;
            }
        }
    }
    // Both selections go back to the first entry of each list, whatever they were before.
    m_selDisponible = posicionValida(m_disponibles, 0);
    m_selElegida = posicionValida(m_elegidas, 0);
}
