/*
 * Validates the suite's positional arguments and reads them by their 1-based position. check first
 * demands exactly Count values, then applies each entry of Rules in order and throws
 * ErrorArgumentos at the first failure; positions without a rule are not checked. text and integer
 * are the readers StartUp uses once check has passed.
 */
#include "shell/Arguments.h"

#include <algorithm>

namespace {

enum class Kind { NotEmpty, Integer, Year };

struct ArgumentRule {
    int position;
    const char *name;
    Kind kind;
};

// What each argument must be; the others are taken as they come.
constexpr ArgumentRule Rules[] = {
    {1, "base de datos", Kind::NotEmpty},
    {2, "identificador del usuario", Kind::Integer},
    {6, "ejercicio", Kind::Year},
    // 1: the Modelo 349, 2: the Modelo 390, any other number: the main
    // window with its template utilities.
    {7, "opción del menú", Kind::Integer},
};

QString label(const ArgumentRule &rule)
{
    // For rule {6, "ejercicio"} this gives "El parámetro 6 (ejercicio)".
    return QStringLiteral("El parámetro %1 (%2)").arg(rule.position).arg(QString::fromUtf8(rule.name));
}

bool isInteger(const QString &value)
{
    bool ok = false;
    // The number is dropped; only whether the text converts matters.
    value.toInt(&ok);
    return ok;
}

bool isYear(const QString &value)
{
    // Blanks around it are the suite's; the year read is without them.
    const QString year = value.trimmed();
    const auto digit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
    // Exactly four ASCII digits after trimming: " 2011 " passes, "11" and "2O11" fail, and "2100"
    // fails the range check below.
    if (year.size() != 4 || !std::all_of(year.begin(), year.end(), digit))
        return false;
    const int number = year.toInt();
    return number >= Arguments::FirstYear && number <= Arguments::LastYear;
}

} // namespace

void Arguments::check() const
{
    // Eight values give "faltan ... se esperan 9 y se han recibido 8"; past this point every
    // rule's position is present.
    if (m_values.size() != Count)
        throw ErrorArgumentos(
            QStringLiteral("Error, %1 parametros de entrada: se esperan %2 y se han recibido %3")
                .arg(m_values.size() < Count ? QStringLiteral("faltan") : QStringLiteral("sobran"))
                .arg(Count)
                .arg(m_values.size()));
    for (const ArgumentRule &rule : Rules) {
        const QString value = text(rule.position);
        switch (rule.kind) {
        case Kind::NotEmpty:
            // Blanks alone count as empty.
            if (value.trimmed().isEmpty())
                throw ErrorArgumentos(label(rule) + QStringLiteral(" está vacío"));
            break;
        case Kind::Integer:
            if (!isInteger(value))
                throw ErrorArgumentos(label(rule)
                                      + QStringLiteral(" no es un número entero válido: \"%1\"").arg(value));
            break;
        case Kind::Year:
            if (!isYear(value))
                throw ErrorArgumentos(label(rule)
                                      + QStringLiteral(" no es un año válido: \"%1\" (se espera un año de cuatro "
                                                       "cifras entre %2 y %3)")
                                            .arg(value)
                                            .arg(FirstYear)
                                            .arg(LastYear));
            break;
        }
    }
}

QString Arguments::text(int position) const
{
    // Position 1 is the first value; 0, negatives and positions past the end give empty text
    // instead of failing.
    return position >= 1 && position <= m_values.size() ? m_values.at(position - 1) : QString();
}

int Arguments::integer(int position) const
{
    const QString value = text(position);
    bool ok = false;
    const int number = value.toInt(&ok);
    // An empty or missing argument also fails here; the message gives the position only, not the
    // argument's name.
    if (!ok)
        throw ErrorArgumentos(
            QStringLiteral("El parámetro %1 no es un número entero válido: \"%2\"").arg(position).arg(value));
    return number;
}
