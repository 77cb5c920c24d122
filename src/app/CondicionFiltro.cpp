/*
 * Checks a condition text without keeping any of it. tokens splits the text into words, literals,
 * numbers and symbols, and refuses at once any character or sequence that cannot appear outside a
 * literal. Analizador then walks the tokens by recursive descent: OR over AND over NOT over a
 * single comparison. Each refusal is thrown as ErrorCondicion with a reason, or as
 * ErrorAnidamiento when nesting is too deep, and ErrorCondicionFiltro turns it into the user's
 * message.
 */
#include "app/CondicionFiltro.h"

#include <QList>

namespace {

struct Token {
    // Only Palabra and Simbolo tokens can match a keyword in the parser, so a quoted 'AND' is
    // always a value. For a Literal, texto is the content without its quotes, with each doubled
    // quote made single.
    enum Tipo { Palabra, Literal, Numero, Simbolo, Fin } tipo;
    QString texto; // words upper-cased
};

struct ErrorCondicion {
    QString motivo;
};

// Deeper text is refused before it can exhaust the stack; no condition the
// filter dialog writes comes near it.
constexpr int kNivelesMaximos = 64;

// Not a wrong guess that another reading may mend: it ends the check.
struct ErrorAnidamiento {};

QList<Token> tokens(const QString &t)
{
    QList<Token> salida;
    int i = 0;
    const int n = int(t.size());
    while (i < n) {
        const QChar c = t.at(i);
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (t.mid(i, 2) == QLatin1String("--") || t.mid(i, 2) == QLatin1String("/*"))
            throw ErrorCondicion{QStringLiteral("no admite comentarios")};
        // Either quote may open a literal, and the same quote doubled stands for itself: 'a''b'
        // gives the value a'b.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            QString valor;
            int j = i + 1;
            bool cerrado = false;
            while (j < n) {
                if (t.at(j) == c) {
                    if (j + 1 < n && t.at(j + 1) == c) {
                        valor += c;
                        j += 2;
                        continue;
                    }
                    cerrado = true;
                    break;
                }
                valor += t.at(j++);
            }
            if (!cerrado)
                throw ErrorCondicion{QStringLiteral("hay un texto sin cerrar")};
            salida << Token{Token::Literal, valor};
            i = j + 1;
            continue;
        }
        // A number must start with a digit, so ".5" is refused, because "." alone is no admitted
        // character; 1e+20 is read as one token.
        if (c.isDigit()) {
            int j = i;
            while (j < n && (t.at(j).isDigit() || t.at(j) == QLatin1Char('.')))
                ++j;
            if (j < n && (t.at(j) == QLatin1Char('e') || t.at(j) == QLatin1Char('E'))) {
                ++j;
                if (j < n && (t.at(j) == QLatin1Char('+') || t.at(j) == QLatin1Char('-')))
                    ++j;
                while (j < n && t.at(j).isDigit())
                    ++j;
            }
            salida << Token{Token::Numero, t.mid(i, j - i)};
            i = j;
            continue;
        }
        // A word may carry "$" and "." after its first character, so a qualified origin such as
        // LIBROIVA.SERIE_LIVA is one word.
        if (c.isLetter() || c == QLatin1Char('_')) {
            int j = i;
            while (j < n && (t.at(j).isLetterOrNumber() || t.at(j) == QLatin1Char('_') || t.at(j) == QLatin1Char('$')
                             || t.at(j) == QLatin1Char('.')))
                ++j;
            salida << Token{Token::Palabra, t.mid(i, j - i).toUpper()};
            i = j;
            continue;
        }
        static const QStringList dobles{QStringLiteral("<>"), QStringLiteral("!="), QStringLiteral("<="),
                                        QStringLiteral(">="), QStringLiteral("^=")};
        if (dobles.contains(t.mid(i, 2))) {
            salida << Token{Token::Simbolo, t.mid(i, 2)};
            i += 2;
            continue;
        }
        if (c == QLatin1Char(';'))
            throw ErrorCondicion{QStringLiteral("no admite \";\"")};
        if (QStringLiteral("=<>(),-").contains(c)) {
            salida << Token{Token::Simbolo, QString(c)};
            ++i;
            continue;
        }
        throw ErrorCondicion{QStringLiteral("no admite el carácter \"%1\"").arg(c)};
    }
    salida << Token{Token::Fin, {}};
    return salida;
}

// m_i is the index of the current token and m_niveles the current depth. m_i moves only past a
// token that matched, and Fin never matches, so actual() stays in range. m_origenes is a reference
// and must outlive the parser.
class Analizador {
public:
    Analizador(QList<Token> t, const QStringList &origenes) : m_t(std::move(t)), m_origenes(origenes) {}

    // After an optional leading AND, the rest must be one expression with Fin right after it.
    // Empty text is refused with "se esperaba un valor", since predicado finds no value.
    void condicionCompleta()
    {
        if (es(QStringLiteral("AND")))
            ++m_i;
        o();
        if (actual().tipo != Token::Fin)
            throw ErrorCondicion{QStringLiteral("sobra \"%1\"").arg(actual().texto)};
    }

private:
    // One level of nesting while it lives.
    class Nivel {
    public:
        explicit Nivel(int &niveles) : m_niveles(niveles)
        {
            if (m_niveles >= kNivelesMaximos)
                throw ErrorAnidamiento{};
            ++m_niveles;
        }
        ~Nivel() { --m_niveles; }
        Nivel(const Nivel &) = delete;
        Nivel &operator=(const Nivel &) = delete;

    private:
        int &m_niveles;
    };

    const Token &actual() const { return m_t.at(m_i); }
    bool es(const QString &texto) const
    {
        return (actual().tipo == Token::Palabra || actual().tipo == Token::Simbolo) && actual().texto == texto;
    }
    void esperar(const QString &texto)
    {
        if (!es(texto))
            throw ErrorCondicion{QStringLiteral("se esperaba \"%1\"").arg(texto)};
        ++m_i;
    }

    void o()
    {
        y();
        while (es(QStringLiteral("OR"))) {
            ++m_i;
            y();
        }
    }
    void y()
    {
        negacion();
        while (es(QStringLiteral("AND"))) {
            ++m_i;
            negacion();
        }
    }
    void negacion()
    {
        if (es(QStringLiteral("NOT"))) {
            const Nivel nivel(m_niveles);
            ++m_i;
            negacion();
            return;
        }
        if (es(QStringLiteral("("))) {
            // A group of conditions, or a value in parentheses that a
            // comparison follows.
            const int inicio = m_i;
            const Nivel nivel(m_niveles);
            // The group reading is tried first. "(X) = 1" fails as a group with "falta la
            // comparación", so the index returns to "(" and predicado reads (X) as a value
            // compared to 1. When both readings fail, the user sees the second reason.
            // ErrorAnidamiento is not caught here.
            try {
                ++m_i;
                o();
                esperar(QStringLiteral(")"));
                return;
            } catch (const ErrorCondicion &) {
                m_i = inicio;
            }
        }
        predicado();
    }
    // A NOT before LIKE, CONTAINING, STARTING, BETWEEN or IN is accepted. A NOT followed by none
    // of them still ends in "falta la comparación". BETWEEN consumes its own AND, so y() never
    // sees it. IN admits only literals.
    void predicado()
    {
        valor();
        static const QStringList comparaciones{QStringLiteral("="),  QStringLiteral("<>"), QStringLiteral("!="),
                                               QStringLiteral("^="), QStringLiteral("<"),  QStringLiteral(">"),
                                               QStringLiteral("<="), QStringLiteral(">=")};
        if (actual().tipo == Token::Simbolo && comparaciones.contains(actual().texto)) {
            ++m_i;
            valor();
            return;
        }
        if (es(QStringLiteral("IS"))) {
            ++m_i;
            if (es(QStringLiteral("NOT")))
                ++m_i;
            esperar(QStringLiteral("NULL"));
            return;
        }
        if (es(QStringLiteral("NOT")))
            ++m_i;
        if (es(QStringLiteral("LIKE")) || es(QStringLiteral("CONTAINING"))) {
            ++m_i;
            valor();
        } else if (es(QStringLiteral("STARTING"))) {
            ++m_i;
            if (es(QStringLiteral("WITH")))
                ++m_i;
            valor();
        } else if (es(QStringLiteral("BETWEEN"))) {
            ++m_i;
            valor();
            esperar(QStringLiteral("AND"));
            valor();
        } else if (es(QStringLiteral("IN"))) {
            ++m_i;
            esperar(QStringLiteral("("));
            literal();
            while (es(QStringLiteral(","))) {
                ++m_i;
                literal();
            }
            esperar(QStringLiteral(")"));
        } else {
            throw ErrorCondicion{QStringLiteral("falta la comparación")};
        }
    }
    void literal()
    {
        if (es(QStringLiteral("-")))
            ++m_i;
        if (actual().tipo != Token::Literal && actual().tipo != Token::Numero && !es(QStringLiteral("NULL")))
            throw ErrorCondicion{QStringLiteral("se esperaba un valor")};
        ++m_i;
    }
    // Any word but NULL must be one of the origins, compared ignoring case. Function names,
    // sub-selects and keywords in a value position are therefore refused as not being fields.
    void valor()
    {
        if (es(QStringLiteral("UPPER"))) {
            const Nivel nivel(m_niveles);
            ++m_i;
            esperar(QStringLiteral("("));
            valor();
            esperar(QStringLiteral(")"));
            return;
        }
        if (es(QStringLiteral("("))) {
            const Nivel nivel(m_niveles);
            ++m_i;
            valor();
            esperar(QStringLiteral(")"));
            return;
        }
        if (actual().tipo == Token::Palabra && !es(QStringLiteral("NULL"))) {
            if (!m_origenes.contains(actual().texto, Qt::CaseInsensitive))
                throw ErrorCondicion{QStringLiteral("\"%1\" no es un campo de la lista").arg(actual().texto)};
            ++m_i;
            return;
        }
        literal();
    }

    QList<Token> m_t;
    const QStringList &m_origenes;
    int m_i = 0;
    int m_niveles = 0;
};

} // namespace

std::optional<QString> ErrorCondicionFiltro(const QString &Texto, const QStringList &Origenes)
{
    const QString prefijo = QStringLiteral("La condición del filtro no es válida: ");
    try {
        Analizador(tokens(Texto), Origenes).condicionCompleta();
        return std::nullopt;
    } catch (const ErrorCondicion &e) {
        return prefijo + e.motivo + QLatin1Char('.');
    } catch (const ErrorAnidamiento &) {
        return prefijo + QStringLiteral("anida más de %1 paréntesis o NOT.").arg(kNivelesMaximos);
    }
}
