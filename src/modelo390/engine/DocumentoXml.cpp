/*
 * Builds the filing file's XML as a list of text lines. The constructor writes the declaration and
 * the root's start tag, and each Abrir, Cerrar, Vacio, Hoja or Linea call appends one indented
 * line. Bytes then joins the lines with CR LF and adds the root's end tag. Values and kept lines
 * are checked character by character before they are stored, but element names are stored
 * unchecked.
 */
#include "modelo390/engine/DocumentoXml.h"

#include "modelo390/engine/ErrorModelo390.h"

namespace {

const QString FinLinea = QStringLiteral("\r\n");

QString blancos(int n)
{
    return QString(n, QLatin1Char(' '));
}

// Only the characters below U+0100 come here. Tab, LF, CR and everything from U+0020 up pass,
// while the other control characters fail.
bool permitidoEnXml(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || c >= 0x20;
}

} // namespace

QString EscaparXml(const QString &Valor)
{
    QString texto;
    texto.reserve(Valor.size());
    for (QChar c : Valor) {
        if (c == QLatin1Char('&'))
            texto += QStringLiteral("&amp;");
        else if (c == QLatin1Char('<'))
            texto += QStringLiteral("&lt;");
        else if (c == QLatin1Char('>'))
            texto += QStringLiteral("&gt;");
        else
            texto += c;
    }
    return texto;
}

const QString DocumentoXml::Declaracion = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>");

QByteArray TextoIso88591(const QString &Texto, const QString &Origen)
{
    QByteArray bytes;
    bytes.reserve(Texto.size());
    // This walks code points rather than UTF-16 units, so a character outside the BMP is reported
    // whole. An unprintable one is reported by number: U+0007 shows as "U+0007", while U+20AC
    // shows as itself.
    for (char32_t c : Texto.toUcs4()) {
        if (c > 0xFF || !permitidoEnXml(c)) {
            const QString caracter = c > 0xFF ? QString::fromUcs4(&c, 1)
                                              : QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
            throw ErrorModelo390(QStringLiteral("%1 contiene el carácter \"%2\", que no se puede escribir en el "
                                                "fichero XML (ISO-8859-1): corríjalo y vuelva a intentarlo")
                                     .arg(Origen, caracter)
                                     .toStdString());
        }
        // Below U+0100 the code point equals the Latin-1 byte, so the cast to char keeps it.
        bytes += char(c);
    }
    return bytes;
}

DocumentoXml::DocumentoXml(const QString &Raiz) : m_raiz(Raiz)
{
    m_lineas << Declaracion << QLatin1Char('<') + Raiz + QLatin1Char('>');
}

void DocumentoXml::Abrir(const QString &Elemento, int Blancos)
{
    m_lineas << blancos(Blancos) + QLatin1Char('<') + Elemento + QLatin1Char('>');
}

void DocumentoXml::Cerrar(const QString &Elemento, int Blancos)
{
    m_lineas << blancos(Blancos) + QStringLiteral("</") + Elemento + QLatin1Char('>');
}

void DocumentoXml::Vacio(const QString &Elemento, int Blancos)
{
    m_lineas << blancos(Blancos) + QLatin1Char('<') + Elemento + QStringLiteral("/>");
}

void DocumentoXml::Hoja(const QString &Elemento, const QString &Valor, int Blancos, const QString &Campo)
{
    // Only the check is wanted here, so the bytes are dropped. Escaping follows the check and adds
    // only ASCII.
    TextoIso88591(Valor, QStringLiteral("El campo ") + Campo);
    m_lineas << blancos(Blancos) + QLatin1Char('<') + Elemento + QLatin1Char('>') + EscaparXml(Valor) + QStringLiteral("</")
                    + Elemento + QLatin1Char('>');
}

void DocumentoXml::Linea(const QString &Texto, const QString &Campo)
{
    TextoIso88591(Texto, QStringLiteral("El campo ") + Campo);
    m_lineas << Texto;
}

QByteArray DocumentoXml::Bytes() const
{
    // Every value was checked as it came in; names and tags are ASCII.
    QByteArray bytes;
    for (const QString &linea : m_lineas)
        bytes += linea.toLatin1() + FinLinea.toLatin1();
    // The end tag is added only here, so Lineas() can be read while the document is still being
    // built.
    bytes += QStringLiteral("</%1>").arg(m_raiz).toLatin1() + FinLinea.toLatin1();
    return bytes;
}
