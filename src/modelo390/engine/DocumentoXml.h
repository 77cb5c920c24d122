#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The frame of the agency's XML filing files, shared by every layout of the
// return: the declaration, the root element named by the caller, one element
// per line indented with blanks, CR LF after every line, the last one too,
// and the text in ISO-8859-1 as the declaration says. Values are escaped
// here; the element trees belong to each layout.
class DocumentoXml {
public:
    // Writes the declaration and the root's start tag.
    explicit DocumentoXml(const QString &Raiz);

    void Abrir(const QString &Elemento, int Blancos);
    void Cerrar(const QString &Elemento, int Blancos);
    // "<Elemento/>".
    void Vacio(const QString &Elemento, int Blancos);
    // Start tag, the value escaped ("&", "<", ">"), end tag. ErrorModelo390
    // naming Campo when the value holds a character outside ISO-8859-1 or one
    // that XML 1.0 does not allow.
    void Hoja(const QString &Elemento, const QString &Valor, int Blancos, const QString &Campo);
    // A line of XML kept as it was read, written as it stands; checked as a
    // value is.
    void Linea(const QString &Texto, const QString &Campo);

    // The lines so far, without the root's end tag.
    const QStringList &Lineas() const { return m_lineas; }
    // The whole document with the root's end tag, in ISO-8859-1.
    QByteArray Bytes() const;

    static const QString Declaracion;

private:
    QString m_raiz;
    QStringList m_lineas;
};

// The value as an element's text: "&", "<" and ">" escaped.
QString EscaparXml(const QString &Valor);

// The text in ISO-8859-1, line breaks as they stand. ErrorModelo390 for the
// first character outside that set or not allowed in XML 1.0, its message
// starting with Origen ("El campo RazonSocial").
QByteArray TextoIso88591(const QString &Texto, const QString &Origen);
