/*
 * Splits a lookup statement into its parts and rebuilds it as a search: DescomponerConsulta finds
 * the ORDER and GROUP lines, the code and name columns, the table and its qualifier, and
 * MontarBusqueda reads those parts to add bound LIKE conditions, company and discontinued filters,
 * and a matching count statement. The parts must come from DescomponerConsulta before
 * MontarBusqueda uses them. The remaining functions check and rewrite a sort order and derive the
 * window and column widths.
 */
#include "components/qvScanSql.h"

#include <QRegularExpression>

namespace {

// These names appear both in the condition text and in sentencia.Parametros, so the two must stay
// equal; the three text parameters carry the typed text as typed, in upper case and in lower case.
const QString kParTexto = QStringLiteral("ParTextoBusqueda");
const QString kParMayusculas = QStringLiteral("ParTextoBusquedaMayusculas");
const QString kParMinusculas = QStringLiteral("ParTextoBusquedaMinusculas");
const QString kParEmpresa = QStringLiteral("ParValorGrupoEmpresas");

// The argument goes into the pattern unescaped, so it may be an alternation group, as in the
// keyword check of DescomponerConsulta.
QRegularExpression palabra(const QString &p)
{
    return QRegularExpression(QStringLiteral("\\b%1\\b").arg(p), QRegularExpression::CaseInsensitiveOption);
}

// Cuts at the first " AS " in any case, e.g. "A.CODIGO AS COD" gives "A.CODIGO "; callers trim.
QString cortarAntesDeAs(const QString &texto)
{
    const int as = texto.indexOf(QStringLiteral(" AS "), 0, Qt::CaseInsensitive);
    return as < 0 ? texto : texto.left(as);
}

// A MIN or MAX code column gets no text condition, in any mode.
bool esAgregado(const QString &columna)
{
    const QString u = columna.toUpper();
    return u.contains(QStringLiteral("MIN(")) || u.contains(QStringLiteral("MAX("));
}

// Index of the first (or last) line holding the word, -1 when none.
int lineaCon(const QStringList &lineas, const QString &texto, bool ultima)
{
    // Lines are upper-cased before the test, so callers must pass upper-case text such as "ORDER
    // ".
    const int n = int(lineas.size());
    for (int k = 0; k < n; ++k) {
        const int i = ultima ? n - 1 - k : k;
        if (lineas.at(i).toUpper().contains(texto))
            return i;
    }
    return -1;
}

// A bound search text, as a text of the one width every search takes: left
// alone, the engine sizes the parameter after the column it is compared with
// (a whole number's eleven characters, a name's width) and refuses a longer
// text as a truncation.
QString textoBuscado(const QString &parametro)
{
    // The two extra characters leave room for the % wildcards that anywhere mode adds on both
    // sides of a text already cut to TqvAnchoTextoBusqueda.
    return QStringLiteral("CAST(:%1 AS VARCHAR(%2))").arg(parametro).arg(TqvAnchoTextoBusqueda + 2);
}

// "c LIKE :p OR UPPER(c) LIKE :P OR c LIKE :p" over a column.
QString comparaciones(const QString &columna)
{
    // Three comparisons let a mixed-case column match the text as typed, upper-cased or
    // lower-cased.
    return QStringLiteral("%1 LIKE %2 OR UPPER(%1) LIKE %3 OR %1 LIKE %4")
        .arg(columna, textoBuscado(kParTexto), textoBuscado(kParMayusculas), textoBuscado(kParMinusculas));
}

// The supplier's reference column of the articles table that a query names.
QString columnaReferencia(const QStringList &lineas)
{
    // When both names appear, AP.REFERENCIA_PROVEEDOR is chosen.
    const QString texto = lineas.join(QLatin1Char(' ')).toUpper();
    if (texto.contains(QStringLiteral("AP.REFERENCIA_PROVEEDOR")))
        return QStringLiteral("AP.REFERENCIA_PROVEEDOR");
    if (texto.contains(QStringLiteral("A.REFERENCIAPROVEEDOR")))
        return QStringLiteral("A.REFERENCIAPROVEEDOR");
    return {};
}

QString quitarPuntoYComaFinal(QString linea)
{
    linea = linea.trimmed();
    // Repeated trailing semicolons all go, e.g. "X ;;" gives "X".
    while (linea.endsWith(QLatin1Char(';')))
        linea = linea.left(linea.size() - 1).trimmed();
    return linea;
}

// The statement's lines (blanks left out) with its own condition in
// parentheses, then the added conditions joined with AND.
QStringList conCondiciones(const QStringList &lineas, const QStringList &condiciones)
{
    QStringList salida;
    for (const QString &l : lineas)
        if (!l.trimmed().isEmpty())
            salida << l;
    // The first line holding the whole word WHERE is taken as the statement's own condition.
    const QRegularExpression where = palabra(QStringLiteral("WHERE"));
    int w = -1;
    for (int i = 0; i < salida.size() && w < 0; ++i)
        if (where.match(salida.at(i)).hasMatch())
            w = i;
    if (salida.isEmpty())
        return salida;
    // The terminator is removed from the last line so added conditions and ORDER lines don't
    // follow it.
    salida.last() = quitarPuntoYComaFinal(salida.last());
    if (condiciones.isEmpty())
        return salida;
    if (w >= 0) {
        const QRegularExpressionMatch m = where.match(salida.at(w));
        QString &linea = salida[w];
        // Parentheses keep an OR in the statement's own condition from escaping the added ANDs,
        // e.g. "WHERE A=1 OR B=2" becomes "WHERE (A=1 OR B=2", then ")" after the last original
        // line, then "AND (condition)".
        linea.insert(m.capturedEnd(), QStringLiteral(" ("));
        salida << QStringLiteral(")");
    }
    for (int i = 0; i < condiciones.size(); ++i) {
        // Without a WHERE, the first added condition opens the clause.
        const bool abre = w < 0 && i == 0;
        salida << (abre ? QStringLiteral("WHERE (") : QStringLiteral("AND (")) + condiciones.at(i)
                      + QStringLiteral(")");
    }
    return salida;
}

} // namespace

QString ColumnaCodigoConsulta(const QString &Linea0)
{
    // Only "SELECT" followed by a space is stripped. Example: "SELECT FIRST 10 DISTINCT A.CODIGO
    // AS C, A.NOMBRE" loses "FIRST 10 " and "DISTINCT ", is cut at the comma and before AS, giving
    // "A.CODIGO".
    QString resto = Linea0.trimmed();
    if (resto.startsWith(QStringLiteral("SELECT "), Qt::CaseInsensitive))
        resto = resto.mid(7).trimmed();
    static const QRegularExpression first(QStringLiteral("^((FIRST|SKIP)\\s+\\d+\\s+|DISTINCT\\s+)*"),
                                          QRegularExpression::CaseInsensitiveOption);
    resto.remove(first);
    const int coma = resto.indexOf(QLatin1Char(','));
    if (coma >= 0)
        resto = resto.left(coma);
    return cortarAntesDeAs(resto).trimmed();
}

QString ColumnaNombreConsulta(const QString &Linea1)
{
    // Leading spaces are skipped, then letters, underscores and dots are kept until any other
    // character: "  A.NOMBRE," gives "A.NOMBRE", and a digit also stops it.
    const QString texto = cortarAntesDeAs(Linea1);
    QString nombre;
    for (const QChar c : texto) {
        if (c == QLatin1Char(' ') && nombre.isEmpty())
            continue;
        if (!(c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('.')))
            break;
        nombre += c;
    }
    return nombre;
}

TqvPartesConsulta DescomponerConsulta(const QStringList &Sql, bool UltimasLineas)
{
    TqvPartesConsulta partes;
    partes.Lineas = Sql;
    const int order = lineaCon(partes.Lineas, QStringLiteral("ORDER "), UltimasLineas);
    if (order > 0) {
        partes.LineaOrder = partes.Lineas.at(order);
        partes.Lineas[order].clear();
    }
    const int group = lineaCon(partes.Lineas, QStringLiteral("GROUP "), UltimasLineas);
    if (group > 0) {
        partes.LineaGroup = partes.Lineas.at(group);
        partes.Lineas[group].clear();
    }
    if (!partes.Lineas.isEmpty())
        partes.ColumnaCodigo = ColumnaCodigoConsulta(partes.Lineas.at(0));
    // A second line starting with FROM means a single selected column, which then serves as both
    // code and name.
    const bool unaColumna = partes.Lineas.size() < 2
                            || partes.Lineas.at(1).trimmed().startsWith(QStringLiteral("FROM "), Qt::CaseInsensitive);
    partes.ColumnaNombre = unaColumna ? partes.ColumnaCodigo : ColumnaNombreConsulta(partes.Lineas.at(1));
    for (const QString &linea : std::as_const(partes.Lineas)) {
        const int from = linea.indexOf(QStringLiteral("FROM "), 0, Qt::CaseInsensitive);
        if (from < 0)
            continue;
        // Only spaces separate words here; a FROM ending its line stops the loop with no table.
        const QStringList palabras = linea.mid(from + 5).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (palabras.isEmpty())
            break;
        partes.Tabla = quitarPuntoYComaFinal(palabras.at(0));
        // An alias follows the table unless a join or a condition does.
        const bool alias = palabras.size() > 1
                           && QRegularExpression(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"))
                                  .match(palabras.at(1)).hasMatch()
                           && !palabra(QStringLiteral("(JOIN|LEFT|RIGHT|INNER|FULL|OUTER|WHERE|ORDER|GROUP)"))
                                   .match(palabras.at(1)).hasMatch();
        // E.g. "FROM ARTICULOS A WHERE" gives table ARTICULOS and qualifier A, while "FROM
        // ARTICULOS WHERE" gives ARTICULOS for both.
        partes.Cualificador = alias ? quitarPuntoYComaFinal(palabras.at(1)) : partes.Tabla;
        break;
    }
    return partes;
}

TqvSentenciaBusqueda MontarBusqueda(const TqvPartesConsulta &Partes, const TqvOpcionesBusqueda &Opciones,
                                    const QString &TextoTecleado)
{
    TqvSentenciaBusqueda sentencia;
    // No column searched is that wide: what follows could never match.
    const QString Texto = TextoTecleado.left(TqvAnchoTextoBusqueda);
    QStringList lineas = Partes.Lineas;
    if (Opciones.Distinct && !lineas.isEmpty() && !lineas.at(0).contains(QStringLiteral("DISTINCT"), Qt::CaseInsensitive)
        && !Partes.ColumnaCodigo.isEmpty()) {
        const int at = lineas.at(0).indexOf(Partes.ColumnaCodigo, 0, Qt::CaseInsensitive);
        if (at >= 0)
            lineas[0].insert(at, QStringLiteral(" DISTINCT "));
    }

    QStringList condiciones;
    const bool porCodigo = Opciones.Modo == TqvModoBusqueda::Codigo;
    const QString columna = porCodigo ? Partes.ColumnaCodigo : Partes.ColumnaNombre;
    // When no condition is added, no text parameters are bound either, so the statement holds none
    // of the three names.
    if (!esAgregado(Partes.ColumnaCodigo) && !columna.isEmpty()) {
        QString condicion = comparaciones(columna);
        if (porCodigo && Opciones.Compras) {
            const QString referencia = columnaReferencia(Partes.Lineas);
            if (!referencia.isEmpty())
                condicion += QStringLiteral(" OR ") + comparaciones(referencia);
        }
        condiciones << condicion;
        // Prefix and code modes give "ab%"; anywhere mode gives "%ab%", "%AB%", "%ab%" for a typed
        // "ab".
        const QString delante =
            Opciones.Modo == TqvModoBusqueda::NombreContiene ? QStringLiteral("%") : QString();
        const QString detras = QStringLiteral("%");
        sentencia.Parametros << qMakePair(kParTexto, QVariant(delante + Texto + detras))
                             << qMakePair(kParMayusculas, QVariant(delante + Texto.toUpper() + detras))
                             << qMakePair(kParMinusculas, QVariant(delante + Texto.toLower() + detras));
    }
    // A pair of company options given together filters by neither.
    if (Opciones.FiltrarEmpresa != Opciones.FiltrarGrupo) {
        const QString columnaEmpresa = Opciones.FiltrarEmpresa ? QStringLiteral("Empresa") : QStringLiteral("GrupoEmpresas");
        // E.g. with qualifier A and FiltrarEmpresa: "A.Empresa = :ParValorGrupoEmpresas".
        condiciones << QStringLiteral("%1.%2 = :%3").arg(Partes.Cualificador, columnaEmpresa, kParEmpresa);
        sentencia.Parametros << qMakePair(kParEmpresa, QVariant(Opciones.ValorGrupoEmpresas));
    }
    // The column is written with the qualifier A, whatever Cualificador holds.
    if (Opciones.SinDescatalogados)
        condiciones << QStringLiteral("A.DESCATALOGADO = 0");

    sentencia.Lineas = conCondiciones(lineas, condiciones);
    // GROUP comes before ORDER; the statement's own ORDER line wins, otherwise rows are ordered by
    // the searched column.
    if (!Partes.LineaGroup.trimmed().isEmpty())
        sentencia.Lineas << Partes.LineaGroup;
    if (!Partes.LineaOrder.trimmed().isEmpty())
        sentencia.Lineas << Partes.LineaOrder;
    else if (!columna.isEmpty())
        sentencia.Lineas << QStringLiteral("ORDER BY ") + columna;

    // The count reads the table's rows that meet the conditions: no
    // DISTINCT, no grouping, no ordering.
    QStringList desdeFrom;
    const QRegularExpression from = palabra(QStringLiteral("FROM"));
    bool encontrado = false;
    // The count starts at the first line holding the whole word FROM, whose select list is
    // replaced. The cleared ORDER and GROUP lines are blank and conCondiciones drops them. Without
    // a FROM, LineasContador stays empty.
    for (const QString &l : Partes.Lineas) {
        if (!encontrado) {
            const QRegularExpressionMatch m = from.match(l);
            if (!m.hasMatch())
                continue;
            encontrado = true;
            desdeFrom << QStringLiteral("Select count(*) as contador ") + l.mid(m.capturedStart());
            continue;
        }
        desdeFrom << l;
    }
    if (encontrado)
        sentencia.LineasContador = conCondiciones(desdeFrom, condiciones);
    return sentencia;
}

bool CampoOrdenable(const QString &Campo, const QStringList &Permitidos)
{
    // Each comma-separated piece, trimmed, must be in Permitidos ignoring case. An empty piece, as
    // in "A.CODIGO," or an empty Campo, refuses the whole text.
    const QStringList columnas = Campo.split(QLatin1Char(','));
    for (const QString &c : columnas) {
        const QString columna = c.trimmed();
        if (columna.isEmpty() || !Permitidos.contains(columna, Qt::CaseInsensitive))
            return false;
    }
    return true;
}

QStringList LineasOrdenadas(const QStringList &Lineas, const QString &Campo, bool Ascendente)
{
    QStringList salida = Lineas;
    const QString direccion = Ascendente ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    // Only the last line from index 1 down holding ORDER is rewritten; without one the lines come
    // back unchanged. E.g. "A.NOMBRE, A.CODIGO" descending gives "ORDER BY A.NOMBRE DESC, A.CODIGO
    // DESC;".
    for (int i = int(salida.size()) - 1; i >= 1; --i) {
        if (!salida.at(i).toUpper().contains(QStringLiteral("ORDER")))
            continue;
        QStringList columnas;
        for (const QString &c : Campo.split(QLatin1Char(',')))
            columnas << c.trimmed() + direccion;
        salida[i] = QStringLiteral("ORDER BY ") + columnas.join(QStringLiteral(", ")) + QStringLiteral(";");
        break;
    }
    return salida;
}

int AnchoVentanaScan(int Long, bool TarifaVisible)
{
    // Six pixels per character, clamped. Long 50 with the rate list visible gives 753, Long 200
    // gives 1000, and Long 80 without it gives 480, raised to the final minimum of 600.
    int ancho = Long * 6;
    if (ancho < 753 && TarifaVisible)
        ancho = 753;
    else if (ancho < 450)
        ancho = 450;
    else if (ancho > 1000)
        ancho = 1000;
    return ancho < 600 ? 600 : ancho;
}

// Reads the width from "FIELD@WIDTH@TITLE". With a missing or non-numeric width the result is 0. A
// width below the title length plus one becomes the title length plus six: "A.NOMBRE@3@Nombre"
// gives 12, and "A.CODIGO@10@Codigo" keeps 10.
int AnchoColumnaScan(const QString &LineaFormato)
{
    const QStringList partes = LineaFormato.split(QLatin1Char('@'));
    if (partes.size() < 2)
        return 0;
    bool ok = false;
    const int ancho = partes.at(1).trimmed().toInt(&ok);
    if (!ok)
        return 0;
    const QString titulo = partes.size() > 2 ? partes.at(2) : QString();
    return ancho < titulo.size() + 1 ? int(titulo.size()) + 6 : ancho;
}
