/*
 * Reads an .xlsx workbook by extracting XML parts with the unzip command and walking them with
 * QXmlStreamReader. The shared strings and styles come first, because sheet cells refer to them by
 * index. The first sheet then yields the cells keyed by reference, their order, and the column
 * widths. An error while fetching the styles or the sheet leaves no cells and error() set.
 */
#include "LectorXlsx.h"

#include <QProcess>
#include <QXmlStreamReader>

namespace {

// The number formats a workbook may use without declaring them.
QString formatoInterno(int id)
{
    // Any other undeclared id gives "#" and the number, such as "#9".
    switch (id) {
    case 0: return QStringLiteral("General");
    case 1: return QStringLiteral("0");
    case 2: return QStringLiteral("0.00");
    case 14: return QStringLiteral("m/d/yy");
    case 20: return QStringLiteral("h:mm");
    case 21: return QStringLiteral("h:mm:ss");
    case 22: return QStringLiteral("m/d/yy h:mm");
    case 49: return QStringLiteral("@");
    default: return QStringLiteral("#%1").arg(id);
    }
}

} // namespace

QByteArray LectorXlsx::parte(const QString &fichero, const QString &nombre)
{
    // unzip -p writes the named entry to standard output. A failure, or a run longer than 30
    // seconds, records the command and its error output in m_error and returns an empty part.
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), fichero, nombre});
    if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0) {
        m_error = QStringLiteral("unzip %1 %2: %3").arg(fichero, nombre, QString::fromLocal8Bit(unzip.readAllStandardError()));
        return {};
    }
    return unzip.readAllStandardOutput();
}

LectorXlsx::LectorXlsx(const QString &fichero)
{
    QStringList compartidos;
    {
        QXmlStreamReader xml(parte(fichero, QStringLiteral("xl/sharedStrings.xml")));
        m_error.clear(); // a workbook without text has none
        QString texto;
        while (!xml.atEnd()) {
            xml.readNext();
            // An si entry can hold several t runs, which are concatenated. Each entry's position
            // in compartidos is the index that a shared-text cell stores.
            if (xml.isStartElement() && xml.name() == QLatin1String("si"))
                texto.clear();
            else if (xml.isStartElement() && xml.name() == QLatin1String("t"))
                texto += xml.readElementText();
            else if (xml.isEndElement() && xml.name() == QLatin1String("si"))
                compartidos << texto;
        }
    }
    QMap<int, QString> formatos;
    QList<int> estilos;
    {
        QXmlStreamReader xml(parte(fichero, QStringLiteral("xl/styles.xml")));
        bool enXfs = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("numFmt"))
                formatos.insert(xml.attributes().value(QLatin1String("numFmtId")).toInt(),
                                xml.attributes().value(QLatin1String("formatCode")).toString());
            else if (xml.name() == QLatin1String("cellXfs"))
                enXfs = xml.isStartElement();
            else if (enXfs && xml.isStartElement() && xml.name() == QLatin1String("xf"))
                estilos << xml.attributes().value(QLatin1String("numFmtId")).toInt();
        }
    }
    const QByteArray hoja = parte(fichero, QStringLiteral("xl/worksheets/sheet1.xml"));
    if (!m_error.isEmpty())
        return;
    QXmlStreamReader xml(hoja);
    QString referencia;
    Celda actual;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) {
            // A cell is stored when its element closes, after its v was read, and a shared-text
            // value is swapped from an index to the text.
            if (xml.isEndElement() && xml.name() == QLatin1String("c")) {
                if (actual.tipo == QLatin1String("s"))
                    actual.valor = compartidos.value(actual.valor.toInt());
                m_celdas.insert(referencia, actual);
                m_orden << referencia;
            }
            continue;
        }
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QLatin1String("col")) {
            for (int c = a.value(QLatin1String("min")).toInt(); c <= a.value(QLatin1String("max")).toInt(); ++c)
                m_anchos.insert(c, a.value(QLatin1String("width")).toDouble());
        } else if (xml.name() == QLatin1String("c")) {
            referencia = a.value(QLatin1String("r")).toString();
            actual = Celda();
            actual.tipo = a.hasAttribute(QLatin1String("t")) ? a.value(QLatin1String("t")).toString()
                                                             : QStringLiteral("n");
            // A missing s reads as 0, and a style index beyond estilos gives id 0, "General". With
            // estilos[3] = 14 and no declared format 14, s="3" gives "m/d/yy".
            const int estilo = a.value(QLatin1String("s")).toInt();
            const int id = estilos.value(estilo);
            actual.formato = formatos.contains(id) ? formatos.value(id) : formatoInterno(id);
        } else if (xml.name() == QLatin1String("v")) {
            actual.valor = xml.readElementText();
        }
    }
}
