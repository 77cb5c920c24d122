#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The filter a user composes in the filter dialog, without the dialog: the
// WHERE lines that the list query receives and the display entries the
// user reads, one pair for each condition added. A field's conditions share
// one line, joined by OR; the lines are joined by AND. Typed values reach
// the text only inside a string literal they cannot leave, or as the number
// they parse to.
class TConstructorFiltro {
public:
    QStringList ClausulaWhere;
    QStringList Entradas;

    // Text: the typed text with "*" and "?" as wildcards; empty means no
    // value. Distinto negates the condition.
    void AnadirTexto(const QString &Origen, const QString &Titulo, const QString &Valor, bool Distinto);
    // A small integer shown as a check box: always a line of its own.
    void AnadirLogico(const QString &Origen, const QString &Titulo, bool Verdadero);
    // Numeric bounds as typed ("1.234,56"); either may be empty. False, and
    // nothing added, when a bound given does not read as a number.
    bool AnadirNumerico(const QString &Origen, const QString &Titulo, const QString &Desde, const QString &Hasta);
    // Whole days from Desde to Hasta.
    void AnadirFechas(const QString &Origen, const QString &Titulo, const QDate &Desde, const QDate &Hasta);

    // Deletes the entry and the WHERE line at a position.
    void Borrar(int Posicion);
    void BorrarTodo();
};

// The WHERE text of a typed text: "*" as "%", "?" and the literal's
// delimiter as "_", inside double quotes (dialect 1 strings).
QString LiteralFiltro(const QString &Texto);
// The number a typed bound reads as ("." thousands, "," decimals, "%"
// ignored), written as the database reads it; empty when it is not one.
QString NumeroFiltro(const QString &Texto);
// "M/D/YYYY", the order the database reads dates in.
QString FechaFiltro(const QDate &Fecha);
// The filter dialog's caption for a list dataset's name: "qFacturas" gives
// "Filtrar Información de: Facturas.".
QString CaptionDialogoFiltrar(const QString &NombreDataSet);
