/*
 * Checks what may be typed into a box and what a box may hold, by the box's class: TecleoAdmitido
 * filters or refuses text as it is inserted, RechazoClase returns a message for a whole value the
 * class refuses, and CaracterGuardable sets the characters both keep. Refusals while typing are
 * thrown as RechazoModelo390; whole-value refusals are returned.
 */
#include "modelo390/engine/ReglasClaseCasilla.h"

#include "modelo390/engine/ComprobacionCasillasModelo390.h"
#include "modelo390/engine/ErrorModelo390.h"

#include <QList>

namespace {

QChar mayuscula(QChar c)
{
    // Only ASCII a to z are raised; an accented letter such as 'ñ' is left as it is.
    return c >= QLatin1Char('a') && c <= QLatin1Char('z') ? c.toUpper() : c;
}

bool cifra(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool letraOCifra(QChar c)
{
    return cifra(c) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

bool marca(QChar c)
{
    return c == QLatin1Char('X');
}

bool siNo(QChar c)
{
    // Single letters, so typing "si" keeps "SI"; RechazoClase then requires the whole text to be
    // "SI" or "NO".
    return c == QLatin1Char('S') || c == QLatin1Char('I') || c == QLatin1Char('N') || c == QLatin1Char('O');
}

bool tipoProrrata(QChar c)
{
    return c == QLatin1Char('G') || c == QLatin1Char('E');
}

template <typename Admite>
QString filtrar(const QString &Texto, Admite &&admite)
{
    QString t;
    for (QChar c : Texto) {
        // Each character is raised before it is tested and kept raised: a NIF typed "12.345-b"
        // becomes "12345B".
        if (admite(mayuscula(c)))
            t += mayuscula(c);
    }
    return t;
}

// The first character the database or the document cannot hold, whole
// when it lies beyond the first plane.
std::optional<QString> noGuardable(const QString &Texto)
{
    // Code points, not UTF-16 units, so a character beyond the first plane is reported whole
    // rather than as half a pair.
    for (char32_t c : Texto.toUcs4()) {
        if (c > 0xFFFF || !CaracterGuardable(QChar(char16_t(c))))
            return QString::fromUcs4(&c, 1);
    }
    return std::nullopt;
}

QString mensajeCaracter(const QString &Nombre, const QString &Caracter)
{
    return QStringLiteral("%1 no admite el carácter \"%2\", que ni la base de datos ni el fichero de la Agencia "
                          "Tributaria pueden guardar: escríbalo sin él.")
        .arg(Nombre, Caracter);
}

} // namespace

bool CaracterGuardable(QChar Caracter)
{
    const char16_t c = Caracter.unicode();
    // Printable ASCII and Latin-1 from 0xA0; control characters, 0x7F to 0x9F and anything above
    // 0xFF, such as the euro sign, are refused.
    return (c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xFF);
}

QString TecleoAdmitido(ClaseCasilla Clase, const QString &Nombre, const QString &Insertado)
{
    switch (Clase) {
    case ClaseCasilla::Nif:
        return filtrar(Insertado, letraOCifra);
    case ClaseCasilla::Telefono:
        return filtrar(Insertado, cifra);
    case ClaseCasilla::Entero:
        // A sign, a point or a letter is no part of a whole number: refused,
        // so that the box goes back to what it held (spaces are dropped).
        for (QChar c : Insertado) {
            // Any character that is neither digit nor space refuses the whole insertion: "1.5" is
            // refused, not turned into "15".
            if (!cifra(c) && !c.isSpace())
                throw RechazoModelo390(QStringLiteral("%1 solo admite un número entero: no admite \"%2\".")
                                           .arg(Nombre, Insertado.trimmed())
                                           .toStdString());
        }
        return filtrar(Insertado, cifra);
    case ClaseCasilla::TipoProrrata:
        return filtrar(Insertado, tipoProrrata);
    case ClaseCasilla::Marca:
        return filtrar(Insertado, marca);
    case ClaseCasilla::SiNo:
        return filtrar(Insertado, siNo);
    case ClaseCasilla::Texto:
        if (const std::optional<QString> c = noGuardable(Insertado))
            throw RechazoModelo390(mensajeCaracter(Nombre, *c).toStdString());
        // Kept as typed, case included, once every character is storable.
        return Insertado;
    case ClaseCasilla::SinDeclarar:
    case ClaseCasilla::Importe:
    case ClaseCasilla::Porcentaje:
    case ClaseCasilla::Fecha:
        // These classes are not filtered while typing.
        break;
    }
    return Insertado;
}

std::optional<QString> RechazoClase(ClaseCasilla Clase, const QString &Nombre, const QString &Texto)
{
    // A blank or all-space text is accepted for every class.
    if (Texto.trimmed().isEmpty())
        return std::nullopt;
    switch (Clase) {
    case ClaseCasilla::Nif:
        return RechazoNif(Nombre, Texto);
    case ClaseCasilla::TipoProrrata:
        // The files write it in capitals.
        if (Texto.size() == 1 && tipoProrrata(mayuscula(Texto.at(0))))
            return std::nullopt;
        return QStringLiteral("%1 no admite \"%2\": solo admite \"G\", \"E\" o nada.").arg(Nombre, Texto);
    case ClaseCasilla::Texto:
        if (const std::optional<QString> c = noGuardable(Texto))
            return mensajeCaracter(Nombre, *c);
        return std::nullopt;
    case ClaseCasilla::Marca:
        // What is filed is the mark itself: the file's rules compare "X".
        if (Texto == QLatin1String("X"))
            return std::nullopt;
        return QStringLiteral("%1 no admite \"%2\": solo admite \"X\" o nada; márquela o desmárquela con un clic.")
            .arg(Nombre, Texto);
    case ClaseCasilla::SiNo:
        if (Texto == QLatin1String("SI") || Texto == QLatin1String("NO"))
            return std::nullopt;
        return QStringLiteral("%1 no admite \"%2\": solo admite \"SI\", \"NO\" o nada; cámbiela con un clic.")
            .arg(Nombre, Texto);
    // Integers, phones, amounts, percentages, dates and undeclared boxes are not checked here.
    default:
        return std::nullopt;
    }
}
