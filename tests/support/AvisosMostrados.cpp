#include "AvisosMostrados.h"

#include <QRegularExpression>
#include <QStringList>

namespace avisos_mostrados {

namespace {

std::vector<ui::DialogRequest> vistos;

// Notices that end with the engine's own text after the program's Spanish
// explanation: what comes after the marker is the engine's, shown on purpose.
struct TextoDelMotor {
    const char *inicio; // the Spanish explanation the notice starts with
    const char *marca;  // the engine's text follows the last one of these
};
const TextoDelMotor textosDelMotor[] = {
    {"Aviso\r\nSe ha perdido la conexión con la base de datos.", "\r\n\r\n"},
    {"Coincidencia en el uso del registro.", "Error InterBase: ("},
    // A filter condition the engine refused: its text tells what it could
    // not read of what the user wrote.
    {"Aviso\r\nLa condición del filtro no es válida: la base de datos no la admite.", "\r\n\r\n"},
    // A list whose statement the engine refused to read.
    {"No se han podido leer los datos de la lista.", "\r\n\r\n"},
    // A connection that failed: what was tried, then why.
    {"Aviso\r\nError al conectar con la base de datos ", ":\r\n"},
    // An engine error the program has no words of its own for.
    {"Aviso\r\nLa base de datos no ha admitido la operación: no se ha guardado nada.", "\r\n\r\n"},
};

QString sinTextoDelMotor(const QString &texto)
{
    for (const TextoDelMotor &t : textosDelMotor) {
        if (!texto.startsWith(QString::fromUtf8(t.inicio)))
            continue;
        const int marca = texto.lastIndexOf(QString::fromUtf8(t.marca));
        if (marca > 0)
            return texto.left(marca);
    }
    return texto;
}

// A dataset's name as the dataset layer puts it before a message.
const QRegularExpression prefijoDataSet(QStringLiteral("(?:^|[\\s(])[tq][A-Z][A-Za-z0-9_%]*: "));
// A column: upper-case letters and digits joined by an underscore
// (NOMBREFISCAL_EMP, EJERCICIO_349, 1_DEVOLUCIONMENSUAL), or an upper-case
// word quoted as the dataset layer quotes a field ('NOMBRE').
const QRegularExpression columna(
    QStringLiteral("\\b[A-Z0-9]+_[A-Z0-9_]*[A-Z][A-Z0-9_]*\\b|'[A-Z][A-Z0-9_]{2,}'"));
// Lines of the engine and of the dataset layer, in English.
const QRegularExpression ingles(
    QStringLiteral("is not a valid|Record not found|violation of|deadlock|Operation aborted|update conflicts"
                   "|lock conflict|not found|Dataset not in|Cannot (?:perform|modify|add|remove)|out of range"
                   "|Type mismatch|allowed range|Dynamic SQL Error|SQL error code|conversion error"
                   "|arithmetic exception|string right truncation|Unable to complete|connection shutdown"
                   "|Error reading data|Error writing data|no permission|Statement failed"
                   "|validation error|is not defined|unsuccessful metadata|attempt to store|Invalid token"),
    QRegularExpression::CaseInsensitiveOption);

} // namespace

void anotar(const ui::DialogRequest &request)
{
    ui::DialogRequest anotado = request;
    anotado.run = nullptr;
    anotado.dialog = nullptr;
    vistos.push_back(anotado);
}

const std::vector<ui::DialogRequest> &mostrados()
{
    return vistos;
}

void olvidar()
{
    vistos.clear();
}

QString ajeno(const QString &Texto)
{
    // A file's name or path is what the user sees of a file, capitals and
    // underscores included (MOD390_B12345678_2012.xml).
    static const QRegularExpression fichero(QStringLiteral("\\S*[/\\\\]\\S*|\\S+\\.[A-Za-z][A-Za-z0-9]{1,3}\\b"));
    // So is a name in double quotes: what the user wrote, quoted as written
    // (a template's dataset and field, a filter's column).
    static const QRegularExpression citado(QStringLiteral("\"[^\"]*\""));
    // So is a section of a file the notice asks the user to correct.
    static const QRegularExpression seccion(QStringLiteral("secci\u00F3n \\S+"));
    QString texto = sinTextoDelMotor(Texto);
    texto.replace(fichero, QStringLiteral(" "));
    texto.replace(seccion, QStringLiteral(" "));
    QString sinCitas = texto;
    sinCitas.replace(citado, QStringLiteral(" "));
    for (const QRegularExpression *patron : {&prefijoDataSet, &columna, &ingles}) {
        const QRegularExpressionMatch m = patron->match(patron == &columna ? sinCitas : texto);
        if (m.hasMatch())
            return m.captured(0).trimmed();
    }
    return {};
}

} // namespace avisos_mostrados
