/*
 * Corrects a record read back from the stored 2012 return, so that each row returns to the place
 * that filed it. leer scans the document once: it counts the "Otras" groups, notes whether any
 * module number is 1, and collects the leaves of the first pro-rata block. otrasGuardadas counts
 * the complete rows of the side section. FilasLeidasModelo390_2012 then empties the record's other
 * activity when the section accounts for every group. It also rewrites the five pro-rata fields
 * from block one, or empties them.
 */
#include "modelo390/engine/FilasLeidasModelo390_2012.h"

#include "modelo390/engine/RegistroModelo390_2012.h"
#include "platform/xmldataset/XmlRecordLayout.h"

#include <QStringList>
#include <QXmlStreamReader>

#include <cmath>

namespace {

// What the document files of the rows.
struct Filas {
    // The number of DatEstadisticos/Otras elements.
    int otras = 0;
    // True once any NumModulo reads "1".
    bool modulo1 = false;
    // The elements of the first pro-rata block (the one after the first CNAE).
    QHash<QString, QString> bloque1;
};

Filas leer(const QByteArray &Documento)
{
    Filas f;
    // Paths are taken below the root, because each path is built from the element stack with its
    // first entry dropped.
    QXmlStreamReader xml(QString::fromLatin1(Documento));
    QStringList pila;
    int bloques = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement()) {
            pila.removeLast();
            continue;
        }
        if (!xml.isStartElement())
            continue;
        pila << xml.name().toString();
        const QString ruta = pila.mid(1).join(QLatin1Char('/'));
        if (ruta == QLatin1String("DatEstadisticos/Otras")) {
            ++f.otras;
        } else if (ruta == QLatin1String("Prorratas/Pro/Actividad/Modulo/NumModulo")) {
            // readElementText consumes the end tag, so the end branch never sees it. The stack
            // entry is popped here by hand, or every later path would be off by one level.
            const QString modulo = xml.readElementText().trimmed();
            f.modulo1 = f.modulo1 || modulo == QLatin1String("1");
            pila.removeLast();
        } else if (pila.size() == 4 && ruta.startsWith(QLatin1String("Prorratas/Pro/"))
                   && pila.last() != QLatin1String("Actividad")) {
            // Each CNAE opens a new block. Leaves seen before the first CNAE, or after a second
            // one, are not kept. For example, CNAE, ImpOper, CNAE, ImpOper keeps only the first
            // pair.
            if (pila.last() == QLatin1String("CNAE"))
                ++bloques;
            const QString texto = xml.readElementText();
            if (bloques == 1)
                f.bloque1.insert(pila.last(), texto);
            pila.removeLast();
        }
    }
    return f;
}

// The rows 1 to 4 of the section that the document files: all three texts.
int otrasGuardadas(const QHash<QString, QString> &Adicionales)
{
    // A row counts only when all three texts are non-blank. For example, a row with a description
    // and a key but no heading is not counted.
    int n = 0;
    for (int fila = 1; fila <= 4; ++fila) {
        bool completa = true;
        for (const char *parte : {"OtrasDescripcion_", "OtrasClave_", "OtrasEpigrafe_"})
            completa = completa && !Adicionales.value(QLatin1String(parte) + QString::number(fila)).trimmed().isEmpty();
        n += completa ? 1 : 0;
    }
    return n;
}

} // namespace

void FilasLeidasModelo390_2012(const QByteArray &Documento, const QHash<QString, QString> &Adicionales,
                               ds::RecordValues &Registro)
{
    const xmlds::XmlRecordLayout &registro = RegistroModelo390_2012();
    const Filas filas = leer(Documento);
    // For example, two groups and three complete rows means every group belongs to the section, so
    // the record's copy is emptied. With no groups the record is left as read.
    if (filas.otras > 0 && filas.otras <= otrasGuardadas(Adicionales)) {
        for (const char *campo : {"Otras_Descripcion", "Otras_Clave", "Otras_Epigrafe"})
            Registro[registro.indexOf(QString::fromLatin1(campo))] = QVariant();
    }
    for (const char *campo : {"CNAE", "ImpOper", "ImpOperConDrchoDed", "Tipo", "Porc"}) {
        const int i = registro.indexOf(QString::fromLatin1(campo));
        // Without a module 1, each of the five fields is emptied.
        const QString texto = filas.modulo1 ? filas.bloque1.value(QString::fromLatin1(campo)) : QString();
        if (texto.isEmpty()) {
            Registro[i] = QVariant();
        } else if (registro.fields()[size_t(i)].kind == xmlds::XmlValueKind::Amount) {
            // As the record reads an amount: four decimals.
            bool leido = false;
            // For example, "12.34567" becomes 12.3457. Adding 0.0 turns a rounded -0.0 into 0.0.
            // Text that does not parse leaves the record's own value in place.
            const double v = texto.trimmed().toDouble(&leido);
            Registro[i] = leido ? QVariant(std::round(v * 10000.0) / 10000.0 + 0.0) : Registro.value(i);
        } else {
            // Text longer than the field is cut to the field's size.
            Registro[i] = texto.left(registro.fields()[size_t(i)].size);
        }
    }
}
