#include "app/Mayusculas.h"
#include "app/Varios.h"

#include <optional>

namespace {

// The value of a text made only of the digits 0 to 9; nullopt otherwise
// (no signs, blanks or other forms of number).
std::optional<int> soloDigitos(const QString &texto)
{
    if (texto.isEmpty())
        return std::nullopt;
    int valor = 0;
    for (QChar c : texto) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        valor = valor * 10 + (c.unicode() - '0');
    }
    return valor;
}

bool esDigito(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// What the leading letter of a foreign resident's id stands for.
std::optional<int> valorLetraExtranjero(QChar letra)
{
    switch (letra.unicode()) {
    case 'X':
    case 'W':
    case 'N':
        return 0;
    case 'Y':
        return 1;
    case 'Z':
        return 2;
    default:
        return std::nullopt;
    }
}

// Upper case as the platform's plain upper-casing of a name does it: every
// letter with a one-letter capital, but "ß" and "µ" stay.
QString mayusculasNombre(const QString &texto)
{
    QString resultado = texto;
    for (QChar &c : resultado)
        if (c != QChar(0x00DF) && c != QChar(0x00B5))
            c = c.toUpper();
    return resultado;
}

} // namespace

QString LetraNIF(int Numero)
{
    static const QString letras = QStringLiteral("TRWAGMYFPDXBNJZSQVHLCKE");
    return QString(letras[((Numero % 23) + 23) % 23]);
}

bool EsNIF(const QString &nif)
{
    if (nif.size() != 9)
        return false;
    const QString control = MayusculasAZ(nif.right(1));
    bool valido = false;
    if (const std::optional<int> numero = soloDigitos(nif.left(8)))
        valido = control == LetraNIF(*numero);
    if (const std::optional<int> prefijo = valorLetraExtranjero(MayusculasAZ(nif.left(1)).front())) {
        const std::optional<int> numero = soloDigitos(nif.mid(1, 7));
        valido = numero && control == LetraNIF(*prefijo * 10000000 + *numero);
    }
    return valido;
}

bool EsCif(const QString &Cif)
{
    QString cif = MayusculasAZ(Cif.trimmed());
    cif.remove(QLatin1Char('-'));
    cif.remove(QLatin1Char('/'));
    cif.remove(QLatin1Char('.'));
    if (cif.size() < 9)
        cif.prepend(QLatin1Char('0'));
    if (cif.size() != 9)
        return false;

    const QChar primera = cif.front();
    if (esDigito(primera))
        return EsNIF(cif);
    if (!QStringLiteral("ABCDEFGHJNPQRSKLMXYZUVW").contains(primera))
        return false;
    const QChar ultima = cif[8];
    // X, Y and Z: foreigners' ids. N and W were read so too, and ids stored
    // that way stay valid beside the entity form below.
    if (const std::optional<int> prefijo = valorLetraExtranjero(primera)) {
        const bool comoExtranjero = EsNIF(QString::number(*prefijo) + cif.mid(1, 7) + ultima);
        if (comoExtranjero || !QStringLiteral("NW").contains(primera))
            return comoExtranjero;
    }

    const std::optional<int> numero = soloDigitos(cif.mid(1, 7));
    if (!numero)
        return false;
    // K, L and M: Spaniards and foreigners without an id of the other forms;
    // the control is the personal-id letter of the seven digits (the entity
    // digit is still taken, as ids stored so far may carry it).
    if (QStringLiteral("KLM").contains(primera) && ultima == LetraNIF(*numero).front())
        return true;

    // Entity: letter, seven digits and the control character.
    int suma = 0;
    for (int posicion = 2; posicion <= 8; ++posicion) {
        const int digito = cif[posicion - 1].unicode() - '0';
        if (posicion % 2 == 1) {
            suma += digito;
        } else {
            const int doble = 2 * digito;
            suma += doble / 10 + doble % 10;
        }
    }
    const int control = 10 - suma % 10;
    const QChar letraControl(64 + control);
    const QChar digitoControl('0' + control % 10);
    // P, Q, S, N, W and R (public bodies, foreign entities, permanent
    // establishments, religious orders) take the control letter, A for 1 to
    // J for 10; the others the digit, 10 counting as 0. R kept the digit too.
    if (QStringLiteral("PQSNW").contains(primera))
        return ultima == letraControl;
    if (primera == QLatin1Char('R'))
        return ultima == letraControl || ultima == digitoControl;
    return ultima == digitoControl;
}

QString ValidarNombre(const QString &NombreEmpresa)
{
    QString nombre = mayusculasNombre(NombreEmpresa);
    static const QString quitar = QStringLiteral("()\"*+{}[]\\\u00BA\u00AA!|#\u00B7$~%\u00AC/?\u00BF\u00A1^`\u00A8\u00B4"
                                                 "\u00C7><;:-_@&");
    for (QChar c : quitar)
        nombre.remove(c);
    static const struct {
        QChar de;
        QChar a;
    } cambios[] = {{QChar(0x00C1), QLatin1Char('A')}, {QChar(0x00C9), QLatin1Char('E')},
                   {QChar(0x00CD), QLatin1Char('I')}, {QChar(0x00D3), QLatin1Char('O')},
                   {QChar(0x00DA), QLatin1Char('U')}, {QChar(0x00A5), QChar(0x00D1)}};
    for (const auto &cambio : cambios)
        nombre.replace(cambio.de, cambio.a);
    for (QChar c : {QChar(0x00A7), QChar(0x00A6), QChar(0x0090)})
        nombre.remove(c);
    // One pass: four blanks become two, three become two.
    nombre.replace(QStringLiteral("  "), QStringLiteral(" "));
    return nombre;
}
