/*
 * Parses a narrow dialect of SQL SELECT over the VAT book or the cash book and answers it in
 * memory from the groups of a LibroAgrupado. tokens splits the text, and Lector parses it by
 * recursive descent into Condicion trees and select-list Elementos, which leer stores in a shared
 * Datos. leer throws ErrorModelo390 through noEntendida for any join or clause it does not
 * recognise. evaluar binds parameters and resolves column names to key or amount indices through
 * Compilador, tests each group with three-valued logic, and adds the passing groups' sums into a
 * map ordered by MenorClave. A statement is parsed once and can be evaluated against any number of
 * books.
 */
#include "modelo390/engine/SentenciaLibro.h"

#include "modelo390/engine/ErrorModelo390.h"
#include "modelo390/engine/LibroAgrupado.h"

#include <algorithm>
#include <map>

namespace
{

// One lexical unit. Nombre text is upper-cased while Texto and Parametro keep their case, and a
// Fin token always closes the list so the parser can look at the current token without a bounds
// check.
struct Token {
    enum Tipo { Nombre, Numero, Texto, Parametro, Simbolo, Fin } tipo = Fin;
    QString texto;
};

// Every rejection goes through here, so the message carries both the reason and the whole
// statement text.
[[noreturn]] void noEntendida(const QString &sql, const QString &motivo)
{
    throw ErrorModelo390(("La consulta de los libros no se puede resolver en memoria (" + motivo + "): " + sql)
                             .toStdString());
}

// Splits the statement in one left-to-right pass. A digit starts a number that takes further
// digits and dots. A letter or underscore starts a name that may hold letters, digits, '_', '$'
// and '.', so a qualified column such as BIVA.X stays one token. A ':' starts a parameter whose
// text leaves out the colon.
std::vector<Token> tokens(const QString &sql)
{
    std::vector<Token> t;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    const auto esNombre = [](QChar c) {
        return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('.');
    };
    while (i < n) {
        const QChar c = sql.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c.isDigit()) {
            qsizetype j = i;
            while (j < n && (sql.at(j).isDigit() || sql.at(j) == QLatin1Char('.')))
                ++j;
            t.push_back({Token::Numero, sql.mid(i, j - i)});
            i = j;
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            qsizetype j = i;
            while (j < n && esNombre(sql.at(j)))
                ++j;
            // Upper-casing here is what lets es() and the join checks compare against upper-case
            // keywords and column names, whatever case the loaders wrote.
            t.push_back({Token::Nombre, sql.mid(i, j - i).toUpper()});
            i = j;
        } else if (c == QLatin1Char(':')) {
            qsizetype j = i + 1;
            while (j < n && esNombre(sql.at(j)))
                ++j;
            t.push_back({Token::Parametro, sql.mid(i + 1, j - i - 1)});
            i = j;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Dialect 1: double quotes delimit text as single ones do.
            const qsizetype j = sql.indexOf(c, i + 1);
            // A text ends at the next quote of the same kind, and an unmatched quote leaves
            // nothing to cut at, so the whole statement is refused.
            if (j < 0)
                noEntendida(sql, QStringLiteral("texto sin cerrar"));
            t.push_back({Token::Texto, sql.mid(i + 1, j - i - 1)});
            i = j + 1;
        } else {
            QString s(c);
            // A two-character operator is only tried when a second character exists. For example,
            // '<' followed by '=' yields the single token '<=', and i advances by 2.
            if (i + 1 < n) {
                const QString dos = sql.mid(i, 2);
                if (dos == QLatin1String("<>") || dos == QLatin1String("<=") || dos == QLatin1String(">=")
                    || dos == QLatin1String("!="))
                    s = dos;
            }
            t.push_back({Token::Simbolo, s});
            i += s.size();
        }
    }
    // The Fin sentinel is what es() and operando() meet at the end of the input instead of running
    // past the vector.
    t.push_back({Token::Fin, QString()});
    return t;
}

// A leaf of a condition: a qualified column name, a parameter name bound later in
// Compilador::valor, or a literal already held as double for numbers or as QString for texts.
struct Operando {
    enum Tipo { Columna, Parametro, Literal } tipo = Literal;
    QString nombre;
    QVariant valor;
};

// A parsed condition tree. Y, O and No use partes. Comparar, EsNulo and Distinto use a, and b
// except for EsNulo. operador serves only Comparar.
struct Condicion {
    enum Tipo { Y, O, No, Comparar, EsNulo, Distinto } tipo = Y;
    std::vector<Condicion> partes;
    Operando a;
    Operando b;
    QString operador;
    bool negada = false; // IS NOT NULL, IS NOT DISTINCT FROM
};

// One select-list item: a SUM over an amount column or a plain grouped column. alias defaults to
// "SUM" or to the part of the column after its last dot.
struct Elemento {
    bool suma = false;
    QString columna;
    QString alias;
};

} // namespace

// The parsed statement, shared unchanged between copies of SentenciaLibro through shared_ptr<const
// Datos>.
struct SentenciaLibro::Datos {
    QString sql;
    Libro libro = Libro::Iva;
    std::vector<Elemento> elementos;
    std::vector<Condicion> filtros; // all must hold
    QStringList agrupacion;
};

namespace
{

// A recursive-descent parser over the token list. m_i is the cursor, and each method either
// consumes what it expects or stops through fallo, which names the token where reading stopped.
class Lector {
public:
    explicit Lector(const QString &sql) : m_sql(sql), m_t(tokens(sql)) {}

    const Token &actual() const { return m_t[m_i]; }
    // Only Nombre and Simbolo tokens can match a keyword, so a quoted 'AND' is never taken for the
    // operator.
    bool es(const char *palabra) const
    {
        return (actual().tipo == Token::Nombre || actual().tipo == Token::Simbolo)
               && actual().texto == QLatin1String(palabra);
    }
    bool tomar(const char *palabra)
    {
        if (!es(palabra))
            return false;
        ++m_i;
        return true;
    }
    void exigir(const char *palabra)
    {
        if (!tomar(palabra))
            fallo(QStringLiteral("se esperaba ") + QLatin1String(palabra));
    }
    QString nombre()
    {
        if (actual().tipo != Token::Nombre)
            fallo(QStringLiteral("se esperaba un nombre"));
        return m_t[m_i++].texto;
    }
    [[noreturn]] void fallo(const QString &motivo) const { noEntendida(m_sql, motivo + " en " + actual().texto); }

    // Consumes one token as a value. A column must be qualified with a table alias, so it must
    // contain a dot. On a token that is no value, the cursor steps back so that fallo reports that
    // token.
    Operando operando()
    {
        const Token t = actual();
        ++m_i;
        switch (t.tipo) {
        case Token::Nombre:
            if (!t.texto.contains(QLatin1Char('.')))
                fallo(QStringLiteral("columna sin tabla"));
            return {Operando::Columna, t.texto, {}};
        case Token::Parametro:
            return {Operando::Parametro, t.texto, {}};
        case Token::Numero:
            return {Operando::Literal, {}, t.texto.toDouble()};
        case Token::Texto:
            return {Operando::Literal, {}, t.texto};
        default:
            --m_i;
            fallo(QStringLiteral("se esperaba un valor"));
        }
    }

    // OR binds loosest, then AND, then NOT and single predicates. For example, a = 1 OR b = 2 AND
    // c = 3 becomes O[Comparar, Y[Comparar, Comparar]].
    Condicion o()
    {
        return serie("OR", Condicion::O, [this] { return y(); });
    }

    Condicion y()
    {
        return serie("AND", Condicion::Y, [this] { return no(); });
    }

    // NOT applies to the next NOT, parenthesised group or single predicate, so NOT a = 1 AND b = 2
    // negates only the first comparison.
    Condicion no()
    {
        if (tomar("NOT")) {
            Condicion r;
            r.tipo = Condicion::No;
            r.partes.push_back(no());
            return r;
        }
        if (tomar("(")) {
            Condicion c = o();
            exigir(")");
            return c;
        }
        Condicion c;
        c.a = operando();
        if (tomar("IS")) {
            c.negada = tomar("NOT");
            if (tomar("NULL")) {
                c.tipo = Condicion::EsNulo;
            } else {
                exigir("DISTINCT");
                exigir("FROM");
                c.tipo = Condicion::Distinto;
                c.b = operando();
            }
            return c;
        }
        static const QStringList operadores = {QStringLiteral("="),  QStringLiteral("<>"), QStringLiteral("!="),
                                               QStringLiteral("<"),  QStringLiteral(">"),  QStringLiteral("<="),
                                               QStringLiteral(">=")};
        // After the first operand, anything other than IS must be one of the seven comparison
        // symbols.
        if (actual().tipo != Token::Simbolo || !operadores.contains(actual().texto))
            fallo(QStringLiteral("se esperaba una comparación"));
        c.tipo = Condicion::Comparar;
        c.operador = m_t[m_i++].texto;
        c.b = operando();
        return c;
    }

private:
    // Terms joined by one operator; a single term stands as it is.
    template <typename Termino>
    Condicion serie(const char *operador, Condicion::Tipo tipo, Termino termino)
    {
        // Builds a flat list, so a AND b AND c becomes one Y with three partes rather than nested
        // pairs.
        Condicion c = termino();
        if (!es(operador))
            return c;
        Condicion r;
        r.tipo = tipo;
        r.partes.push_back(std::move(c));
        while (tomar(operador))
            r.partes.push_back(termino());
        return r;
    }

    QString m_sql;
    std::vector<Token> m_t;
    std::size_t m_i = 0;
};

// ON clause of a join: the one equality of the two columns it links.
bool enlaza(const Condicion &c, const char *uno, const char *otro)
{
    if (c.tipo != Condicion::Comparar || c.operador != QLatin1String("=") || c.a.tipo != Operando::Columna
        || c.b.tipo != Operando::Columna)
        return false;
    return (c.a.nombre == QLatin1String(uno) && c.b.nombre == QLatin1String(otro))
           || (c.a.nombre == QLatin1String(otro) && c.b.nombre == QLatin1String(uno));
}

// Both a default-constructed QVariant, such as an absent parameter, and a null one count as SQL
// NULL.
bool nulo(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

// SQL's order of two values that are not NULL: text as CHAR compares it,
// anything else as a number.
int orden(const QVariant &a, const QVariant &b)
{
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString) {
        const int r = sinBlancosFinales(a.toString()).compare(sinBlancosFinales(b.toString()));
        return r < 0 ? -1 : (r > 0 ? 1 : 0);
    }
    const double x = a.toDouble(), y = b.toDouble();
    return x < y ? -1 : (x > y ? 1 : 0);
}

// Group keys in ascending order, NULL first.
struct MenorClave {
    // All keys in one map come from the same agrupacion, so a and b have the same length. Two
    // NULLs tie, and fully equal keys return false, so std::map merges them into one group.
    bool operator()(const std::vector<QVariant> &a, const std::vector<QVariant> &b) const
    {
        for (std::size_t i = 0; i < a.size(); ++i) {
            const bool na = nulo(a[i]), nb = nulo(b[i]);
            if (na != nb)
                return na;
            if (na)
                continue;
            const int r = orden(a[i], b[i]);
            if (r != 0)
                return r < 0;
        }
        return false;
    }
};

// SQL's three truth values, where Desconocido is the result of comparing with NULL.
enum class Verdad { Falso, Cierto, Desconocido };

// A condition with its columns placed in the groups' keys and its
// parameters bound.
struct Valor {
    int indice = -1; // into the key, or -1: the constant
    QVariant constante;
    // Returns a reference into the group's key, or to the stored constant, so nothing is copied
    // per group.
    const QVariant &en(const LibroAgrupado::Grupo &g) const { return indice >= 0 ? g.clave[indice] : constante; }
};

// Mirrors Condicion, with column names resolved to key indices and parameters replaced by their
// values, so evaluating a group needs no name lookups.
struct Compilada {
    Condicion::Tipo tipo = Condicion::Y;
    std::vector<Compilada> partes;
    Valor a;
    Valor b;
    QString operador;
    bool negada = false;

    // IS NULL and IS DISTINCT FROM never yield Desconocido; only a comparison with a NULL side
    // does, and NOT passes Desconocido through unchanged.
    Verdad evaluar(const LibroAgrupado::Grupo &g) const
    {
        switch (tipo) {
        case Condicion::Y:
            return serie(g, Verdad::Falso);
        case Condicion::O:
            return serie(g, Verdad::Cierto);
        case Condicion::No: {
            const Verdad v = partes.front().evaluar(g);
            return v == Verdad::Desconocido ? v : (v == Verdad::Cierto ? Verdad::Falso : Verdad::Cierto);
        }
        case Condicion::EsNulo:
            // negada flips the test, so IS NOT NULL is Cierto exactly when the value is not null.
            return nulo(a.en(g)) != negada ? Verdad::Cierto : Verdad::Falso;
        case Condicion::Distinto: {
            const QVariant &x = a.en(g), &y = b.en(g);
            // DISTINCT FROM treats two NULLs as equal and NULL against a value as distinct, where
            // '=' would give Desconocido.
            const bool distintos = (nulo(x) || nulo(y)) ? nulo(x) != nulo(y) : orden(x, y) != 0;
            return distintos != negada ? Verdad::Cierto : Verdad::Falso;
        }
        case Condicion::Comparar:
            break;
        }
        const QVariant &x = a.en(g), &y = b.en(g);
        if (nulo(x) || nulo(y))
            return Verdad::Desconocido;
        const int r = orden(x, y);
        bool cierto = false;
        if (operador == QLatin1String("="))
            cierto = r == 0;
        else if (operador == QLatin1String("<>") || operador == QLatin1String("!="))
            cierto = r != 0;
        else if (operador == QLatin1String("<"))
            cierto = r < 0;
        else if (operador == QLatin1String(">"))
            cierto = r > 0;
        else if (operador == QLatin1String("<="))
            cierto = r <= 0;
        else
            cierto = r >= 0;
        return cierto ? Verdad::Cierto : Verdad::Falso;
    }

    // AND (one false part decides) or OR (one true part decides); an
    // unknown part leaves the rest unknown.
    Verdad serie(const LibroAgrupado::Grupo &g, Verdad decide) const
    {
        // Starts from the value that holds when no part decides: Cierto for AND, Falso for OR. For
        // AND over Cierto, Desconocido, Falso, r turns Desconocido at the second part, and Falso
        // is returned at the third.
        Verdad r = decide == Verdad::Falso ? Verdad::Cierto : Verdad::Falso;
        for (const Compilada &p : partes) {
            const Verdad v = p.evaluar(g);
            if (v == decide)
                return decide;
            if (v == Verdad::Desconocido)
                r = Verdad::Desconocido;
        }
        return r;
    }
};

// Binds one parsed statement to one book and one parameter map. It keeps references only, so it
// must not outlive its constructor's arguments, which holds inside evaluar.
class Compilador {
public:
    Compilador(const QString &sql, const LibroAgrupado &libro, const QVariantMap &parametros)
        : m_sql(sql), m_libro(libro), m_parametros(parametros)
    {
    }

    // Recurses into partes first, then resolves the operands of leaf predicates. Each operand is
    // resolved knowing the other side, so that amounts can be checked against zero.
    Compilada compilar(const Condicion &c) const
    {
        Compilada r;
        r.tipo = c.tipo;
        r.operador = c.operador;
        r.negada = c.negada;
        for (const Condicion &p : c.partes)
            r.partes.push_back(compilar(p));
        if (c.tipo == Condicion::Comparar || c.tipo == Condicion::EsNulo || c.tipo == Condicion::Distinto) {
            const bool conOtro = c.tipo != Condicion::EsNulo;
            r.a = valor(c.a, conOtro ? &c.b : nullptr);
            if (conOtro)
                r.b = valor(c.b, &c.a);
        }
        return r;
    }

    // Gives the column's position in the groups' key, or refuses the statement when the book does
    // not group by that column.
    int columna(const QString &nombre) const
    {
        const int i = m_libro.clave(nombre);
        if (i < 0)
            noEntendida(m_sql, QStringLiteral("columna ") + nombre + QStringLiteral(" no agrupada"));
        return i;
    }

private:
    // Parameter names are matched without regard to case by a linear scan of the map. An absent or
    // null parameter becomes an invalid QVariant, which nulo reads as NULL.
    Valor valor(const Operando &o, const Operando *otro) const
    {
        if (o.tipo == Operando::Literal)
            return {-1, o.valor};
        if (o.tipo == Operando::Parametro) {
            for (auto it = m_parametros.begin(); it != m_parametros.end(); ++it) {
                if (it.key().compare(o.nombre, Qt::CaseInsensitive) == 0)
                    return {-1, it.value().isNull() ? QVariant() : it.value()};
            }
            return {-1, QVariant()};
        }
        // An amount stands in the key by its sign: only a test against zero
        // (or for NULL) reads the same of its sign.
        if (m_libro.importe(o.nombre) >= 0
            && otro
            && !(otro->tipo == Operando::Literal && otro->valor.typeId() != QMetaType::QString
                 && otro->valor.toDouble() == 0))
            noEntendida(m_sql, QStringLiteral("importe comparado con algo distinto de cero"));
        // An amount reaches this point only in an IS NULL test or against a non-text literal equal
        // to zero. For example, an amount > 0 passes, while an amount > 1, an amount = :p or an
        // amount = '0' is refused above. Every column is then looked up in the key.
        return {columna(o.nombre), {}};
    }

    const QString &m_sql;
    const LibroAgrupado &m_libro;
    const QVariantMap &m_parametros;
};

} // namespace

SentenciaLibro::SentenciaLibro(std::shared_ptr<const Datos> datos) : m_datos(std::move(datos)) {}

// Joins the lines with newlines and first looks for FROM followed by BASESLIBROIVA or LIBROCAJA. A
// statement reading neither returns nullopt; one that reads a book must then match the whole
// grammar, or ErrorModelo390 is thrown.
std::optional<SentenciaLibro> SentenciaLibro::leer(const QStringList &lineas)
{
    const QString sql = lineas.join(QLatin1Char('\n'));
    const std::vector<Token> t = tokens(sql);
    const auto libro = std::adjacent_find(t.begin(), t.end(), [](const Token &a, const Token &b) {
        return a.tipo == Token::Nombre && a.texto == QLatin1String("FROM") && b.tipo == Token::Nombre
               && (b.texto == QLatin1String("BASESLIBROIVA") || b.texto == QLatin1String("LIBROCAJA"));
    });
    if (libro == t.end())
        return std::nullopt;
    auto d = std::make_shared<Datos>();
    d->sql = sql;
    d->libro = std::next(libro)->texto == QLatin1String("LIBROCAJA") ? Libro::Caja : Libro::Iva;
    Lector l(sql);
    l.exigir("SELECT");
    // Each item is SUM(column) or a bare column, optionally aliased with or without AS; a
    // following name other than FROM is taken as an alias.
    do {
        Elemento e;
        if (l.tomar("SUM")) {
            e.suma = true;
            l.exigir("(");
            e.columna = l.nombre();
            l.exigir(")");
            e.alias = QStringLiteral("SUM");
        } else {
            e.columna = l.nombre();
            e.alias = e.columna.section(QLatin1Char('.'), -1);
        }
        if (l.tomar("AS") || (l.actual().tipo == Token::Nombre && !l.es("FROM")))
            e.alias = l.nombre();
        d->elementos.push_back(e);
    } while (l.tomar(","));
    l.exigir("FROM");
    // The table name after FROM is consumed here, since the book was already chosen by the earlier
    // scan. The alias must be the one the join conditions use: LCAJA or BIVA.
    l.nombre();
    if (l.nombre() != (d->libro == Libro::Caja ? QLatin1String("LCAJA") : QLatin1String("BIVA")))
        l.fallo(QStringLiteral("alias del libro"));
    // The joins: the entry of each base line, the base line of each cash
    // movement, and the VAT type (an inner join keeps only lines that have one).
    for (;;) {
        // A bare JOIN counts as inner and LEFT [OUTER] as outer; any other token ends the joins.
        bool interna = false;
        if (l.tomar("LEFT")) {
            l.tomar("OUTER");
        } else if (l.tomar("INNER")) {
            interna = true;
        } else if (!l.es("JOIN")) {
            break;
        } else {
            interna = true;
        }
        l.exigir("JOIN");
        const QString tablaUnida = l.nombre();
        const QString unida = tablaUnida + QLatin1Char(' ') + l.nombre();
        l.exigir("ON");
        // no() reads a single predicate or a parenthesised group. An ON equality followed by an
        // unparenthesised AND therefore ends the joins, and the statement is later refused as
        // extra text.
        const Condicion on = l.no();
        // The left joins to the entries and, for the cash book, to the base lines add neither rows
        // nor filters. They are accepted only with these exact equalities.
        if (unida == QLatin1String("LIBROIVA LIVA") && !interna
            && enlaza(on, "BIVA.ID_LIBROIVA_BIVA", "LIVA.IDLIBROIVA_LIVA"))
            continue;
        if (unida == QLatin1String("BASESLIBROIVA BIVA") && !interna && d->libro == Libro::Caja
            && enlaza(on, "LCAJA.ID_BASELIBROIVA_LCAJA", "BIVA.IDBASESLIBROIVA_BIVA"))
            continue;
        // The VAT-type join is accepted either way. As an inner join it becomes the filter
        // TIVA.IDTABLAIVA_IVA IS NOT NULL, which drops the groups without a VAT type.
        if (unida == QLatin1String("TABLAIVA TIVA") && enlaza(on, "BIVA.ID_TABLAIVA_BIVA", "TIVA.IDTABLAIVA_IVA")) {
            if (interna) {
                Condicion tiene;
                tiene.tipo = Condicion::EsNulo;
                tiene.negada = true;
                tiene.a = {Operando::Columna, QStringLiteral("TIVA.IDTABLAIVA_IVA"), {}};
                d->filtros.push_back(tiene);
            }
            continue;
        }
        l.fallo(QStringLiteral("unión con ") + unida);
    }
    // The WHERE condition is added after any join filter, and a group must make every filter
    // Cierto.
    if (l.tomar("WHERE"))
        d->filtros.push_back(l.o());
    if (l.tomar("GROUP")) {
        l.exigir("BY");
        do
            d->agrupacion << l.nombre();
        while (l.tomar(","));
    }
    // A closing semicolon is optional; anything left after it is refused.
    l.tomar(";");
    if (l.actual().tipo != Token::Fin)
        l.fallo(QStringLiteral("texto de más"));
    // Every non-summed item must appear in GROUP BY under the same name, because evaluar takes its
    // value from the group key by that name.
    for (const Elemento &e : d->elementos) {
        if (!e.suma && !d->agrupacion.contains(e.columna))
            noEntendida(sql, QStringLiteral("columna ") + e.columna + QStringLiteral(" fuera del GROUP BY"));
    }
    return SentenciaLibro(std::move(d));
}

SentenciaLibro::Libro SentenciaLibro::libro() const
{
    return m_datos->libro;
}

// Compiles on each call, because the parameters and the book's key layout are only known here.
// GROUP BY columns must be key columns and not amounts, and summed items must be amounts; sumas
// holds -1 for the plain columns.
SentenciaLibro::Resultado SentenciaLibro::evaluar(const LibroAgrupado &libro, const QVariantMap &parametros) const
{
    const Datos &d = *m_datos;
    const Compilador compilador(d.sql, libro, parametros);
    std::vector<Compilada> filtros;
    for (const Condicion &c : d.filtros)
        filtros.push_back(compilador.compilar(c));
    std::vector<int> agrupacion;
    for (const QString &c : d.agrupacion) {
        if (libro.importe(c) >= 0)
            noEntendida(d.sql, QStringLiteral("agrupado por un importe"));
        agrupacion.push_back(compilador.columna(c));
    }
    std::vector<int> sumas;
    for (const Elemento &e : d.elementos) {
        const int i = e.suma ? libro.importe(e.columna) : -1;
        if (e.suma && i < 0)
            noEntendida(d.sql, QStringLiteral("suma de ") + e.columna);
        sumas.push_back(i);
    }

    struct Acumulado {
        std::vector<long double> sumas;
        std::vector<bool> sumado;
    };
    // Ordering the map by MenorClave yields the rows in ascending key order with NULL first.
    std::map<std::vector<QVariant>, Acumulado, MenorClave> grupos;
    // Without GROUP BY the empty key exists from the start, so one row comes out even when no
    // group passes, with NULL sums since sumado stays false.
    if (agrupacion.empty())
        grupos[{}] = {std::vector<long double>(sumas.size(), 0.0L), std::vector<bool>(sumas.size(), false)};
    for (const LibroAgrupado::Grupo &g : libro.grupos()) {
        // Desconocido excludes a group just as Falso does, as in an SQL WHERE clause.
        const bool pasa = std::all_of(filtros.begin(), filtros.end(),
                                      [&](const Compilada &c) { return c.evaluar(g) == Verdad::Cierto; });
        if (!pasa)
            continue;
        std::vector<QVariant> clave;
        for (int i : agrupacion)
            clave.push_back(g.clave[i]);
        auto [it, nuevo] = grupos.try_emplace(std::move(clave));
        Acumulado &a = it->second;
        if (nuevo) {
            a.sumas.assign(sumas.size(), 0.0L);
            a.sumado.assign(sumas.size(), false);
        }
        for (std::size_t i = 0; i < sumas.size(); ++i) {
            // A sum only takes values from groups where that amount was summed, so it stays NULL
            // when none had one. It adds in long double and is narrowed to double on output.
            if (sumas[i] >= 0 && g.sumado[sumas[i]]) {
                a.sumas[i] += g.sumas[sumas[i]];
                a.sumado[i] = true;
            }
        }
    }

    Resultado r;
    for (const Elemento &e : d.elementos)
        r.columnas << e.alias;
    for (const auto &[clave, a] : grupos) {
        fb::Row fila;
        // Plain columns read the key at the position of their name in GROUP BY, which leer made
        // sure is present.
        for (std::size_t i = 0; i < d.elementos.size(); ++i) {
            const Elemento &e = d.elementos[i];
            if (e.suma)
                fila << (a.sumado[i] ? QVariant(double(a.sumas[i])) : QVariant());
            else
                fila << clave[std::size_t(d.agrupacion.indexOf(e.columna))];
        }
        r.filas.push_back(std::move(fila));
    }
    return r;
}
