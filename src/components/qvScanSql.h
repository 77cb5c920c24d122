#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

// The rewriting of a lookup statement, kept as lines, that the lookup edit
// and the search dialog run: its parts, the search condition with the typed
// text as bound values, the count statement and the sort line. No widgets
// and no database: tables of cases test it.
//
// A lookup statement names its code column on line 0 ("SELECT CODE,"), its
// name column on line 1, its table on a line beginning with "FROM ", and may
// hold condition lines and lines holding "GROUP " and "ORDER ".

// How the typed text is searched.
enum class TqvModoBusqueda {
    Codigo = 0,        // the code begins with the text
    NombreInicio = 1,  // the name begins with the text
    NombreContiene = 2 // the name holds the text anywhere
};

struct TqvPartesConsulta {
    QStringList Lineas; // the statement with its ORDER and GROUP lines blanked
    QString LineaOrder;
    QString LineaGroup;
    QString ColumnaCodigo;
    QString ColumnaNombre;
    QString Tabla;
    QString Cualificador; // the table's alias, or the table itself
};

struct TqvOpcionesBusqueda {
    TqvModoBusqueda Modo = TqvModoBusqueda::Codigo;
    bool Distinct = false;          // repeated values are not wanted
    bool FiltrarEmpresa = false;    // the qualifier's Empresa equals ValorGrupoEmpresas
    bool FiltrarGrupo = false;      // the qualifier's GrupoEmpresas equals it
    int ValorGrupoEmpresas = 0;
    bool Compras = false;           // the supplier's reference is searched with the code
    bool SinDescatalogados = false; // articles table without discontinued articles
};

// A statement ready to run: its lines and the values to bind by name.
struct TqvSentenciaBusqueda {
    QStringList Lineas;
    QStringList LineasContador; // "Select count(*) as contador ..." with the same conditions
    QList<QPair<QString, QVariant>> Parametros;
};

// The code column of line 0: after "SELECT " (and a "FIRST n " clause), up
// to the first comma, cut before " AS ".
QString ColumnaCodigoConsulta(const QString &Linea0);
// The name column of line 1: cut before " AS ", then its leading letters,
// "_" and "." (blanks skipped).
QString ColumnaNombreConsulta(const QString &Linea1);

// Splits a lookup statement into its parts. UltimasLineas: the last lines
// holding "ORDER " and "GROUP " are taken (the search dialog), else the first
// ones (the lookup edit).
TqvPartesConsulta DescomponerConsulta(const QStringList &Sql, bool UltimasLineas);

// The most characters of typed text a search takes (wider than any column a
// lookup searches); the search box stops there.
inline constexpr int TqvAnchoTextoBusqueda = 1000;

// The statement that finds Texto in the mode asked. The typed text is only
// ever a bound value, of one width whatever the column it is compared with
// (a text of any length up to TqvAnchoTextoBusqueda is searched, never
// refused by the engine; beyond it, it is cut); its "%" and "_" keep their
// meaning as wildcards. The
// search condition is one parenthesised group, joined with AND to the
// statement's own condition, itself parenthesised, so no typed text lets a
// row past that condition. With no ORDER line the rows are ordered by the
// column searched.
TqvSentenciaBusqueda MontarBusqueda(const TqvPartesConsulta &Partes, const TqvOpcionesBusqueda &Opciones,
                                    const QString &Texto);

// Whether every column of a sort field (columns separated by commas) is one
// of the names given (the dataset's field names and origins), ignoring case.
bool CampoOrdenable(const QString &Campo, const QStringList &Permitidos);
// The lines with the last line holding "ORDER" (line 0 never counts)
// replaced by "ORDER BY " and each column of Campo followed by its
// direction, then ";". Unchanged when no line holds "ORDER".
QStringList LineasOrdenadas(const QStringList &Lineas, const QString &Campo, bool Ascendente);

// The search window's width for the columns' accumulated width (in
// characters), wider when the tariff choice shows.
int AnchoVentanaScan(int Long, bool TarifaVisible);
// What one "FIELD@WIDTH@TITLE" column line adds to that accumulated width.
int AnchoColumnaScan(const QString &LineaFormato);
