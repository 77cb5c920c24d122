/*
 * Writes a 2011 record as its XML document. Volcado walks the node tree of
 * DocumentoModelo390_2011. For each node it opens and closes a group element around its children,
 * writes a leaf with its field's text, or pours a fragment field line by line. Values come from
 * the record by the layout's index of each field name, so the record must match
 * RegistroModelo390_2011 column for column. Indentation starts at two blanks and grows by two per
 * group level.
 */
#include "modelo390/engine/VolcadoXmlModelo390_2011.h"

#include "modelo390/engine/DocumentoModelo390_2011.h"
#include "modelo390/engine/DocumentoXml.h"
#include "modelo390/engine/ErrorModelo390.h"
#include "modelo390/engine/RegistroModelo390_2011.h"
#include "platform/xmldataset/XmlRecordLayout.h"

#include <QRegularExpression>

namespace {

class Volcado {
public:
    Volcado(const ds::RecordValues &Registro, DocumentoXml &Documento)
        : m_registro(Registro), m_documento(Documento), m_layout(RegistroModelo390_2011())
    {
        // Values are found by the layout's position, so a record of a different width is refused
        // before anything is written.
        if (Registro.size() != int(m_layout.fields().size()))
            throw ErrorModelo390("La declaración no tiene los campos del modelo 390 de 2011");
    }

    void escribir(const std::vector<NodoModelo390_2011> &Nodos, int Blancos)
    {
        for (const NodoModelo390_2011 &n : Nodos) {
            const QString elemento = m_layout.elementName(n.elemento);
            // Fragments are checked before the group test, so a fragment node is written from its
            // field, whatever children it has.
            if (n.fragmento)
                anidado(n, Blancos);
            else if (n.esGrupo()) {
                m_documento.Abrir(elemento, Blancos);
                // Children sit two blanks deeper than their group's tags.
                escribir(n.hijos, Blancos + 2);
                m_documento.Cerrar(elemento, Blancos);
            } else {
                m_documento.Hoja(elemento, valor(n.campo), Blancos, n.campo);
            }
        }
    }

private:
    QString valor(const QString &Campo) const
    {
        const QVariant v = m_registro.value(m_layout.indexOf(Campo));
        // NULL is written as empty text, so the leaf still appears, as an empty element.
        return v.isNull() ? QString() : v.toString();
    }

    // The rows as read; a row's first line takes the level's indentation
    // (the reader keeps each row from its start tag), its inner lines stand
    // as they were.
    void anidado(const NodoModelo390_2011 &Nodo, int Blancos)
    {
        const QString texto = valor(Nodo.campo);
        // An empty fragment field writes no line at all, not even a blank one.
        if (texto.isEmpty())
            return;
        static const QRegularExpression finLinea(QStringLiteral("\r\n|\n|\r"));
        // Matches a line that starts with the element's start tag followed by a blank, "/" or ">".
        // For an element "Fila", "<Fila>" and "<Fila/>" match but "<FilaX>" does not.
        const QRegularExpression inicio(QStringLiteral("^<%1[\\s/>]").arg(QRegularExpression::escape(Nodo.elemento)));
        for (const QString &linea : texto.split(finLinea)) {
            // Only lines that open a row get this level's indentation. Every other line keeps the
            // indentation it was read with.
            const bool fila = inicio.match(linea).hasMatch();
            m_documento.Linea(fila ? QString(Blancos, QLatin1Char(' ')) + linea : linea, Nodo.campo);
        }
    }

    const ds::RecordValues &m_registro;
    DocumentoXml &m_documento;
    const xmlds::XmlRecordLayout &m_layout;
};

} // namespace

QByteArray VolcadoXmlModelo390_2011(const ds::RecordValues &Registro)
{
    DocumentoXml documento(RegistroModelo390_2011().root());
    // Two blanks is the level just under the root element.
    Volcado(Registro, documento).escribir(DocumentoModelo390_2011(), 2);
    return documento.Bytes();
}
