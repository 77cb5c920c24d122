/*
 * Edits a list query held as lines, as the header lays out: finds the base-condition line, removes
 * the filter lines or inserts a filter block before the last line, and rewrites the sort line.
 * Each function works on a copy and returns it, so the caller's lines are never changed in place.
 */
#include "app/LineasLista.h"

#include <QRegularExpression>

int LineaCondicionBase(const QStringList &Lineas)
{
    // Starts at 1, so the opening line is never taken even when it holds WHERE; the match is
    // case-sensitive. Example: {"SELECT ...", "FROM X", "WHERE (A)", "ORDER BY N;"} gives 2.
    for (int i = 1; i < Lineas.size(); ++i) {
        const QString &l = Lineas.at(i);
        if (l.startsWith(QStringLiteral("WHERE")) || l.contains(QStringLiteral(" WHERE ")))
            return i;
    }
    return -1;
}

std::optional<QStringList> LineasSinFiltro(const QStringList &Lineas)
{
    const int base = LineaCondicionBase(Lineas);
    if (base < 0)
        return std::nullopt;
    QStringList salida = Lineas.mid(0, base + 1);
    if (Lineas.size() - 1 > base)
        salida << Lineas.last();
    return salida;
}

QStringList LineasConFiltro(const QStringList &Lineas, const QStringList &Filtro)
{
    QString condicion = Filtro.join(QLatin1Char('\n')).trimmed();
    // Only one leading AND is dropped, case-insensitively: "AND A=1\nAND B=2" becomes " AND
    // (A=1\nAND B=2)".
    static const QRegularExpression y(QStringLiteral("^AND\\b"), QRegularExpression::CaseInsensitiveOption);
    condicion.remove(y);
    condicion = condicion.trimmed();
    // An empty list also returns here, so the insert never runs at position -1.
    if (condicion.isEmpty() || Lineas.isEmpty())
        return Lineas;
    QStringList salida = Lineas;
    salida.insert(salida.size() - 1, QStringLiteral(" AND (") + condicion + QStringLiteral(")"));
    return salida;
}

QStringList LineasOrdenLista(const QStringList &Lineas, const QString &Campos, bool Asc)
{
    QStringList salida = Lineas;
    for (int i = int(salida.size()) - 1; i >= 1; --i) {
        if (!salida.at(i).toUpper().contains(QStringLiteral("ORDER")))
            continue;
        salida[i] = QStringLiteral("ORDER BY ") + Campos + (Asc ? QStringLiteral(" ASC;") : QStringLiteral(" DESC;"));
        break;
    }
    return salida;
}
