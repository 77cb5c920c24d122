/*
 * Builds WHERE text by concatenation. Each Anadir method renders its condition twice: as a new
 * line opening with " AND ( (" and as a tail opening with "OR (". anadir chooses which of the two
 * goes into ClausulaWhere and always adds one display entry. Each tail closes one more parenthesis
 * than it opens, and that ")" replaces the one anadir blanks in the reused line, so the line stays
 * balanced.
 */
#include "app/ConstructorFiltro.h"

#include "app/Mayusculas.h"

namespace {

const QString DQ = QStringLiteral("\"");

// Lowers only ASCII A to Z, by adding 32 to each code; accented and other letters stay as typed.
QString minusculasAZ(QString texto)
{
    for (QChar &c : texto)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    return texto;
}

QString like(const QString &origen, const QString &valor)
{
    return origen + QStringLiteral(" like ") + valor;
}

// The three case forms of a text as alternatives, the first one opened by
// the caller.
QString alternativasTexto(const QString &o, const QString &l)
{
    // The field is compared with the typed value, then with its MayusculasAZ form, then with its
    // minusculasAZ form. Each comparison closes its own parenthesis.
    return like(o, LiteralFiltro(l)) + QStringLiteral(" ) ") + QStringLiteral(" OR (")
           + like(o, LiteralFiltro(MayusculasAZ(l))) + QStringLiteral(" ) ") + QStringLiteral(" OR (")
           + like(o, LiteralFiltro(minusculasAZ(l))) + QStringLiteral(" ) ");
}

// Null or empty. Behind " AND ( (" this gives " AND ( (o IS NULL)  OR (o= "") )", which is
// balanced. Behind "OR (" its spare ")" closes the reused line.
QString nulo(const QString &o)
{
    return o + QStringLiteral(" IS NULL) ") + QStringLiteral(" OR (") + o + QStringLiteral("= ") + DQ + DQ
           + QStringLiteral(") )");
}

} // namespace

// Each double quote becomes "_", so the value cannot end the literal early: ab"c gives "ab_c",
// where "_" matches any one character.
QString LiteralFiltro(const QString &Texto)
{
    QString valor = Texto;
    valor.replace(QLatin1Char('*'), QLatin1Char('%'));
    valor.replace(QLatin1Char('?'), QLatin1Char('_'));
    valor.replace(QLatin1Char('"'), QLatin1Char('_'));
    return DQ + valor + DQ;
}

// Dots are dropped before the comma becomes the point, so "1.234,56" becomes 1234.56, and "15%"
// reads as 15. A failed or non-finite conversion gives empty text. Up to 15 significant digits are
// written, so a large value comes out with an exponent, as in 1e+20.
QString NumeroFiltro(const QString &Texto)
{
    QString t = Texto;
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    t.replace(QLatin1Char('%'), QLatin1Char(' '));
    bool ok = false;
    const double n = t.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(n))
        return {};
    return QString::number(n, 'g', 15);
}

QString FechaFiltro(const QDate &Fecha)
{
    // Month and day are not padded; only the year is padded to four digits, so year 987 comes out
    // as 0987.
    return QStringLiteral("%1/%2/%3").arg(Fecha.month()).arg(Fecha.day()).arg(Fecha.year(), 4, 10, QLatin1Char('0'));
}

QString CaptionDialogoFiltrar(const QString &NombreDataSet)
{
    // Drops the first and last characters. A name under three characters gives an empty name, but
    // the caption still ends in "s.".
    const QString nombre = NombreDataSet.size() < 3 ? QString() : NombreDataSet.mid(1, NombreDataSet.size() - 2);
    return QStringLiteral("Filtrar Información de: ") + nombre + QStringLiteral("s.");
}

namespace {

// Adds a condition: a new line, or the field's last line reopened (its last
// ")" made a blank) with the alternative appended.
void anadir(TConstructorFiltro &f, const QString &origen, const QString &nueva, const QString &reabierta,
            const QString &entrada, bool siempreNueva = false)
{
    // The search runs backward and takes the latest line whose text contains the origin anywhere.
    // Reopening a line adds an entry but no line, so Entradas can hold more items than
    // ClausulaWhere.
    int destino = -1;
    if (!siempreNueva)
        for (int i = int(f.ClausulaWhere.size()) - 1; i >= 0 && destino < 0; --i)
            if (f.ClausulaWhere.at(i).contains(origen))
                destino = i;
    if (destino < 0) {
        f.ClausulaWhere << nueva;
    } else {
        QString &linea = f.ClausulaWhere[destino];
        const int cierre = int(linea.lastIndexOf(QLatin1Char(')')));
        if (cierre >= 0)
            linea[cierre] = QLatin1Char(' ');
        linea += reabierta;
    }
    f.Entradas << entrada;
}

QString entrada(const QString &titulo, const QString &resumen)
{
    return titulo + QStringLiteral(" (") + resumen + QStringLiteral(") ");
}

} // namespace

void TConstructorFiltro::AnadirTexto(const QString &Origen, const QString &Titulo, const QString &Valor, bool Distinto)
{
    const QString &o = Origen;
    // An empty value asks for a null or empty field and ignores Distinto.
    if (Valor.isEmpty()) {
        anadir(*this, o, QStringLiteral(" AND ( (") + nulo(o), QStringLiteral("OR (") + nulo(o),
               entrada(Titulo, QStringLiteral("Valor Nulo")));
        return;
    }
    const QString alternativas = alternativasTexto(o, Valor);
    if (Distinto)
        anadir(*this, o, QStringLiteral(" AND NOT( (") + alternativas + QStringLiteral(" ) "),
               QStringLiteral("OR NOT(") + QStringLiteral(" (") + alternativas + QStringLiteral(" ) ")
                   + QStringLiteral(" ) "),
               entrada(Titulo, QStringLiteral("(no)") + Valor));
    else
        anadir(*this, o, QStringLiteral(" AND ( (") + alternativas + QStringLiteral(" ) "),
               QStringLiteral("OR (") + alternativas + QStringLiteral(" ) "), entrada(Titulo, Valor));
}

void TConstructorFiltro::AnadirLogico(const QString &Origen, const QString &Titulo, bool Verdadero)
{
    const QString b = Verdadero ? QStringLiteral("1") : QStringLiteral("0");
    anadir(*this, Origen, QStringLiteral(" AND ( ") + Origen + QStringLiteral(" = ") + b + QStringLiteral(" ) "), {},
           entrada(Titulo, Verdadero ? QStringLiteral("Verdadero") : QStringLiteral("Falso")), true);
}

bool TConstructorFiltro::AnadirNumerico(const QString &Origen, const QString &Titulo, const QString &Desde,
                                        const QString &Hasta)
{
    const QString &o = Origen;
    // A bound of only spaces counts as absent. With Desde "1.000" the WHERE text holds ">= 1000",
    // while the entry shows the bound as typed. With no bound at all, the condition asks for a
    // null or empty field and the call still returns true.
    const bool hayDesde = !Desde.trimmed().isEmpty();
    const bool hayHasta = !Hasta.trimmed().isEmpty();
    const QString d = hayDesde ? NumeroFiltro(Desde) : QString();
    const QString h = hayHasta ? NumeroFiltro(Hasta) : QString();
    if ((hayDesde && d.isEmpty()) || (hayHasta && h.isEmpty()))
        return false;
    const QString mayor = o + QStringLiteral(" >= ") + d + QStringLiteral(" ) ");
    const QString menor = o + QStringLiteral(" <= ") + h + QStringLiteral(" ) ");
    if (hayDesde && hayHasta)
        anadir(*this, o, QStringLiteral(" AND ( (") + mayor + QStringLiteral(" AND (") + menor + QStringLiteral(" ) "),
               QStringLiteral("OR (") + mayor + QStringLiteral(" AND (") + menor + QStringLiteral(" ) "),
               entrada(Titulo, QStringLiteral(">= ") + Desde + QStringLiteral(" y <=") + Hasta));
    else if (hayHasta)
        anadir(*this, o, QStringLiteral(" AND ( (") + menor + QStringLiteral(" ) "),
               QStringLiteral("OR (") + menor + QStringLiteral(" ) "), entrada(Titulo, QStringLiteral("<= ") + Hasta));
    else if (hayDesde)
        anadir(*this, o, QStringLiteral(" AND ( (") + mayor + QStringLiteral(" ) "),
               QStringLiteral("OR (") + mayor + QStringLiteral(" ) "), entrada(Titulo, QStringLiteral(">= ") + Desde));
    else
        anadir(*this, o,
               QStringLiteral(" AND ( (") + o + QStringLiteral(" IS NULL )") + QStringLiteral(" OR (") + o
                   + QStringLiteral("= ") + DQ + DQ + QStringLiteral(") )"),
               QStringLiteral("OR (") + o + QStringLiteral(" IS NULL )") + QStringLiteral(" OR (") + o
                   + QStringLiteral("= ") + DQ + DQ + QStringLiteral(") )"),
               entrada(Titulo, QStringLiteral("Valor Nulo")));
    return true;
}

void TConstructorFiltro::AnadirFechas(const QString &Origen, const QString &Titulo, const QDate &Desde,
                                      const QDate &Hasta)
{
    const QString &o = Origen;
    const QString fd = FechaFiltro(Desde);
    const QString fh = FechaFiltro(Hasta);
    // Starts at the first second of Desde and ends at the last second of Hasta, both as quoted
    // "M/D/YYYY hh:mm:ss" literals.
    const QString rango = o + QStringLiteral(" >= ") + DQ + fd + QStringLiteral(" 00:00:00") + DQ + QStringLiteral(" ) ")
                          + QStringLiteral(" AND (") + o + QStringLiteral(" <= ") + DQ + fh
                          + QStringLiteral(" 23:59:59") + DQ + QStringLiteral(" ) ");
    anadir(*this, o, QStringLiteral(" AND ( (") + rango + QStringLiteral(" ) "),
           QStringLiteral("OR (") + rango + QStringLiteral(" ) "),
           entrada(Titulo, QStringLiteral(">= ") + fd + QStringLiteral(" y <=") + fh));
}

void TConstructorFiltro::Borrar(int Posicion)
{
    // Positions outside the entries do nothing. The line is removed only when ClausulaWhere
    // reaches that index.
    if (Posicion < 0 || Posicion >= Entradas.size())
        return;
    Entradas.removeAt(Posicion);
    if (Posicion < ClausulaWhere.size())
        ClausulaWhere.removeAt(Posicion);
}

void TConstructorFiltro::BorrarTodo()
{
    const qsizetype n = Entradas.size();
    // One pass per entry, each removing one line while any is left. While the lines are no more
    // than the entries, as anadir keeps them, both lists end empty.
    for (qsizetype i = 0; i < n; ++i) {
        Entradas.removeFirst();
        if (!ClausulaWhere.isEmpty())
            ClausulaWhere.removeFirst();
    }
}
