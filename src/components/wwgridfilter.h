#pragma once

#include "components/wwFiltrosRejilla.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QObject>

#include <functional>

class QMenu;
class QPoint;
class TqvDBGrid;

namespace ds {
class Field;
}

// The menu a grid opens from a column title when its title menu is on:
// sorting, typed filters on the column (number, text or date), empty or not
// empty, grouping by the column (and undoing it), choosing the columns shown,
// adding a hidden column after or before this one, and hiding it. The
// filters hide the rows
// that do not pass (the values are compared as values, never as statement
// text), and after every change the grid's filters are kept in
// "IniFilters.ini" beside the program (or in the user's data folder when the
// program's folder takes no file), in the sections the grid's hint
// names, from which AplicarIniFiltros applies them again.
class TwwFormGridFilterTypes : public QObject {
    Q_OBJECT
public:
    // Asks the values of a filter item: the prompt and the value offered;
    // false cancels. Tag 5 asks two values (from and to).
    using PedirValores = std::function<bool(int Tag, const QString &Prompt, QString &Valor, QString &Valor2)>;

    explicit TwwFormGridFilterTypes(TqvDBGrid *grid);
    ~TwwFormGridFilterTypes() override;

    // The menu for a column, its items as the column's kind allows and the
    // one of its filter ticked.
    QMenu *Menu(int Columna);
    void Mostrar(int Columna, const QPoint &Posicion);

    // What the items do.
    void ElegirFiltro(int Columna, int Tag, const QString &Caption);
    void EliminarFiltro(int Columna);
    void Ordenar(int Columna, bool Ascendente);
    void AgruparPor(int Columna);
    // Puts the columns back as they were before the first "Grupo Por".
    void LimpiarGrupoPor();
    // Shows a field of the dataset as the last column, or hides its column
    // (never the last one shown).
    void MostrarColumna(const QString &Campo, bool Mostrar);
    // Shows a field that has no column next to the column, after or before.
    void AnadirColumna(int Columna, const QString &Campo, bool Antes);
    void OcultarColumna(int Columna);

    const QList<TwwFieldInfo> &FieldInfo() const { return m_filtros; }
    // The main section of "IniFilters.ini": the grid's hint, else its
    // section of "Rejillas.ini".
    QString Seccion() const;
    void CargarIniFiltros();
    void AplicarIniFiltros(const QString &Seccion);
    // Hides again the rows that do not pass (after the rows were read again).
    void Aplicar();

    bool FiltrandoSN = false;
    bool EliminandoFiltroSN = false;
    // The grid's way of giving the values; by default input boxes ask them.
    PedirValores OnPedirValores;
    // Today, for the date items (tests fix it).
    std::function<QDate()> Hoy = [] { return QDate::currentDate(); };

private:
    int filtroDe(const QString &campo) const;
    QString campoColumna(int columna) const;
    bool pedir(int tag, const QString &prompt, QString &valor, QString &valor2);
    // The dataset's visible fields, and those without a column.
    QList<ds::Field *> camposVisibles() const;
    QList<ds::Field *> camposSinColumna() const;
    int columnaDe(const QString &campo) const;
    // The column entry a field comes back with: as it was when hidden, else
    // its initial one, else made from the field.
    QString entradaDe(const ds::Field &campo) const;

    TqvDBGrid *m_grid;
    QList<TwwFieldInfo> m_filtros;
    QMenu *m_menu = nullptr;
    QStringList m_antesDeAgrupar; // the columns before the first grouping
    QHash<QString, QString> m_ocultas; // hidden columns' entries by field name
};
