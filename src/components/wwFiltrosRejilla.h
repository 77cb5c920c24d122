#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

class IniFile;

// How a column filter matches.
enum TwwMatchType {
    fdMatchStart = 0,
    fdMatchAny = 1,
    fdMatchExact = 2,
    fdMatchEnd = 3,
    fdMatchRange = 4,
    fdMatchKeyword = 5,
    fdMatchNone = 6
};

// One column filter of a grid's title popup, with the menu item that made
// it (its tag and caption).
struct TwwFieldInfo {
    QString FieldName;
    QString DisplayLabel;
    int MatchType = fdMatchExact;
    QString FilterValue;
    QString MinValue;
    QString MaxValue;
    bool CaseSensitive = false;
    bool NonMatching = false;
    int Tag = 0;
    QString TagString;

    bool operator==(const TwwFieldInfo &) const = default;
};

// The value of "Es Nulo" and "No Es Nulo" filters: an empty cell.
QString wwMarcaVacio();
// Dates in filter values: the short date of the program's locale.
QString wwTextoFecha(const QDate &fecha);
QDate wwFechaDeTexto(const QString &texto);

struct TwwRangoFechas {
    QDate Desde;
    QDate Hasta; // the same day for a single day
};

// The dates of the menu's date items (tags 111 to 125) from today: single
// days, weeks from Sunday to Saturday, months, three-month quarters and
// years. An invalid range for any other tag.
TwwRangoFechas wwRangoFechas(int Tag, const QDate &Hoy);

// The filter an item of the popup makes on a column: the tag says the
// match; Valor and Valor2 are what was asked (from and to for "Entre").
// DisplayLabel, FieldName and TagString are the caller's.
TwwFieldInfo wwFiltroDeEtiqueta(int Tag, const QString &Valor, const QString &Valor2, const QDate &Hoy);

// Whether a cell's value passes a filter; values are compared as values of
// the column's kind (number, date or text), never as statement text.
bool wwCumpleFiltro(const TwwFieldInfo &Filtro, const QVariant &Valor);

// Writes a grid's filters into its sections of "IniFilters.ini" (the main
// section and one per filtered field, "Seccion_FIELD"); the grid's former
// sections go and the other grids' stay.
void wwGuardarFiltros(IniFile &Ini, const QString &Seccion, const QList<TwwFieldInfo> &Filtros);
// A grid's filters as its sections hold them; empty with no FilterCount
// and no field list.
QList<TwwFieldInfo> wwLeerFiltros(const IniFile &Ini, const QString &Seccion);
