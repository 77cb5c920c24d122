/*
 * Converts the five pro-rata rows of the 2011 return between the window's edit texts, the stored
 * record's nested "Pro" text and the agency copy's lines. Every path goes through the Partes
 * table: control builds each edit's name from it, clase and importe ask the window's declared kind
 * for that name, and the element names fix the order of writing and of matching on reading. All
 * reading goes through leerFilas, which refuses any shape the five rows cannot show whole, so
 * LeerProrratasModelo390_2011 and LineasAgenciaProrratasModelo390_2011 refuse the same texts. Box
 * numbers and amount limits come from the 2012 functions, whose edit names match these for every
 * part but the activity.
 */
#include "modelo390/engine/ProrratasModelo390_2011.h"

#include "app/AvisosImporte.h"
#include "app/FormatoNumerico.h"
#include "app/Varios.h"
#include "modelo390/engine/ClasesLibresModelo390Anterior.h"
#include "modelo390/engine/DocumentoXml.h"
#include "modelo390/engine/ErrorModelo390.h"
#include "modelo390/engine/ProrratasModelo390_2012.h"
#include "modelo390/engine/ValorXml.h"

#include <QXmlStreamReader>

#include <array>
#include <cmath>
#include <optional>

namespace {

constexpr int Filas = 5;
const QString FinLinea = QStringLiteral("\r\n");

// A row's parts in the order of its elements: the edit's name part, the
// element, and the characters a text keeps (0: an amount or percentage,
// read and written as numbers by the kind the window declares).
struct Parte {
    const char *control;
    const char *elemento;
    int ancho;
};
// A part's index here is the Parte argument everywhere else (0 activity, 1 CNAE, up to 5
// percentage), and the order is also the order in which elements are written.
const std::array<Parte, 6> Partes = {{{"Actividad", "Descripcion", 40},
                                      {"CNAE", "CNAE", 31},
                                      {"ImporteTotal", "ImpOper", 0},
                                      {"ImporteDeucc", "ImpOperConDrchoDed", 0},
                                      {"Tipo", "Tipo", 1},
                                      {"PocProrrata", "Porc", 0}}};
// Unlike 2012, where the CNAE is part 0, here the activity comes first, so the CNAE is part 1.
constexpr int ParteCnae = 1;

// Example: control(2, 5) is "qvDBEdit_Pro_PocProrrata_2". Parte must be 0 to 5; Fila is not
// checked.
QString control(int Fila, int Parte)
{
    return QStringLiteral("qvDBEdit_Pro_%1_%2").arg(QLatin1String(Partes[size_t(Parte)].control)).arg(Fila);
}

// The kind of a part, as the window declares it for the edit's key.
ClaseCasilla clase(int Fila, int Parte)
{
    // The key is the edit's name without "qvDBEdit_", for example "Pro_Tipo_3".
    return ClaseLibreModelo390_2011(control(Fila, Parte).mid(QStringLiteral("qvDBEdit_").size()));
}

// Amounts and percentages both count here: they are converted to and from the document's decimal
// form, while texts pass as they are.
bool importe(int Fila, int Parte)
{
    const ClaseCasilla c = clase(Fila, Parte);
    return c == ClaseCasilla::Importe || c == ClaseCasilla::Porcentaje;
}

// A text of blanks only counts as empty; any other text is returned untrimmed, its blanks
// included.
QString sinBlancosSolos(const QString &Texto)
{
    return Texto.trimmed().isEmpty() ? QString() : Texto;
}

// True when any of the row's six edits holds more than blanks; a name missing from Textos reads
// empty.
bool filaConAlgo(const TextosProrratasModelo390_2011 &Textos, int Fila)
{
    for (int p = 0; p < int(Partes.size()); ++p) {
        if (!sinBlancosSolos(Textos.value(control(Fila, p))).isEmpty())
            return true;
    }
    return false;
}

// How a notice names the edit of a part.
QString nombre(int Fila, int Parte)
{
    // The 2012 table maps every part but the activity to its page 7 box (the CNAE of row 1 is
    // 114), so only the activity, which has no box, reaches the quoted description.
    const ClaveCasilla c = CasillaProrrataModelo390_2012(control(Fila, Parte));
    if (c.pagina != 0)
        return NombreCasilla(c.pagina, c.casilla);
    return NombreCasilla(7, QStringLiteral("\"Actividad de la prorrata %1\"").arg(Fila));
}

// An amount as typed, in the document's form.
QString importeDocumento(int Fila, int Parte, const QString &Texto)
{
    QString rechazo;
    // On a text that is no amount, LeerImporteTecleado fills rechazo with the notice, and that
    // notice becomes the error.
    const std::optional<double> v = LeerImporteTecleado(nombre(Fila, Parte), Texto, Decimales, rechazo);
    if (!v)
        throw ErrorModelo390(rechazo.toStdString());
    return ImporteXml(*v);
}

// A stored amount as its box shows it: the thousands point, the decimal
// comma and as many decimals as it has, two at least; a text that is no
// number as it stands.
QString importeMostrado(const QString &Texto)
{
    bool ok = false;
    const double v = Texto.trimmed().toDouble(&ok);
    // A comma means the text is not in the document's form, so it is shown as stored and left for
    // the confirmation to refuse.
    if (!ok || !std::isfinite(v) || Texto.contains(QLatin1Char(',')))
        return Texto;
    // Formats v with a thousands point, a decimal comma and the given count of decimals.
    const auto mostrado = [v](int Decimales) {
        return FormatearNumero(QStringLiteral("#,##0.") + QString(Decimales, QLatin1Char('0')), v, QLatin1Char(','),
                               QLatin1Char('.'));
    };
    // Tries two decimals, then more, until the shown text read back gives the same document text
    // as v, stopping at seven whatever the outcome. For "1000.5", two decimals show "1.000,50",
    // which reads back as 1000.50, so two are kept.
    int decimales = 2;
    while (decimales < 7) {
        QString leido = mostrado(decimales);
        leido.remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.'));
        if (ImporteXml(leido.toDouble()) == ImporteXml(v))
            break;
        ++decimales;
    }
    return mostrado(decimales);
}

// Every refusal of the stored text goes through here, with its reason in the message.
[[noreturn]] void ilegible(const QString &Motivo)
{
    throw ErrorModelo390(QStringLiteral("El grupo Prorratas de la declaración guardada no cabe en las cinco filas "
                                        "de prorrata de la página 7: %1.")
                             .arg(Motivo)
                             .toStdString());
}

// The stored rows, each its elements' texts by part.
using FilaLeida = std::array<QString, Partes.size()>;

// An empty or blank text gives no rows; a row lacking an element keeps that part empty.
std::vector<FilaLeida> leerFilas(const QString &Pro)
{
    std::vector<FilaLeida> filas;
    if (Pro.trimmed().isEmpty())
        return filas;
    // The stored text is a run of "Pro" elements with no root, so it is wrapped to be read as one
    // document.
    QXmlStreamReader xml(QStringLiteral("<Prorratas>") + Pro + QStringLiteral("</Prorratas>"));
    // Steps into the wrapper; the loop below reads its children.
    xml.readNextStartElement();
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("Pro"))
            ilegible(QStringLiteral("tiene el elemento %1").arg(xml.name().toString()));
        if (!xml.attributes().isEmpty())
            ilegible(QStringLiteral("una fila tiene atributos"));
        // Checked when a sixth "Pro" starts, so five rows pass.
        if (filas.size() == Filas)
            ilegible(QStringLiteral("tiene más de %1 filas").arg(Filas));
        FilaLeida fila;
        std::array<bool, Partes.size()> vista{};
        while (xml.readNextStartElement()) {
            int parte = -1;
            // The element names are all different, so at most one part matches.
            for (int p = 0; p < int(Partes.size()); ++p) {
                if (xml.name() == QLatin1String(Partes[size_t(p)].elemento))
                    parte = p;
            }
            if (parte < 0)
                ilegible(QStringLiteral("una fila tiene el elemento %1").arg(xml.name().toString()));
            if (vista[size_t(parte)])
                ilegible(QStringLiteral("una fila tiene dos veces el elemento %1").arg(xml.name().toString()));
            if (!xml.attributes().isEmpty())
                ilegible(QStringLiteral("el elemento %1 tiene atributos").arg(xml.name().toString()));
            vista[size_t(parte)] = true;
            // readElementText fails on an element nested inside a part, and that error ends both
            // loops.
            fila[size_t(parte)] = xml.readElementText();
            if (xml.hasError())
                break;
        }
        if (xml.hasError())
            break;
        filas.push_back(fila);
    }
    // A malformed text, or one that ends early, is refused with the reader's own reason.
    if (xml.hasError())
        ilegible(xml.errorString());
    return filas;
}

} // namespace

QStringList ControlesProrrataModelo390_2011(int Fila)
{
    QStringList controles;
    for (int p = 0; p < int(Partes.size()); ++p)
        controles << control(Fila, p);
    return controles;
}

// Searches the names of rows 1 to 5; a name of any other row or form returns 0.
int AnchoProrrataModelo390_2011(const QString &Control)
{
    for (int fila = 1; fila <= Filas; ++fila) {
        for (int p = 0; p < int(Partes.size()); ++p) {
            if (Control == control(fila, p))
                return Partes[size_t(p)].ancho;
        }
    }
    return 0;
}

void ComprobarProrratasModelo390_2011(const TextosProrratasModelo390_2011 &Textos)
{
    // Rows are checked in order and the first refusal ends the check, so a later row's amounts are
    // not checked once an earlier row lacks its CNAE.
    for (int fila = 1; fila <= Filas; ++fila) {
        for (int p = 0; p < int(Partes.size()); ++p) {
            if (importe(fila, p))
                ComprobarImporteProrrataModelo390_2012(control(fila, p), Textos.value(control(fila, p)));
        }
        if (!sinBlancosSolos(Textos.value(control(fila, ParteCnae))).isEmpty())
            continue;
        // Here the activity also counts as typed, and so does an amount of "0", unlike the 2012
        // check.
        for (int p = 0; p < int(Partes.size()); ++p) {
            if (sinBlancosSolos(Textos.value(control(fila, p))).isEmpty())
                continue;
            const ClaveCasilla cnae = CasillaProrrataModelo390_2012(control(fila, ParteCnae));
            throw RechazoModelo390(QStringLiteral("%1 no se presenta sin el CNAE de su actividad (casilla %2): escriba "
                                                  "el CNAE o deje la casilla vacía.")
                                       .arg(nombre(fila, p), cnae.casilla)
                                       .toStdString());
        }
    }
}

QString ProrratasXmlModelo390_2011(const TextosProrratasModelo390_2011 &Textos)
{
    // Rows after the last typed one are left out, but empty rows before it are written with their
    // six empty elements, so typing only row 3 writes three "Pro".
    int ultima = 0;
    for (int fila = 1; fila <= Filas; ++fila) {
        if (filaConAlgo(Textos, fila))
            ultima = fila;
    }
    QStringList filas;
    for (int fila = 1; fila <= ultima; ++fila) {
        QString pro = QStringLiteral("<Pro>");
        for (int p = 0; p < int(Partes.size()); ++p) {
            QString valor = sinBlancosSolos(Textos.value(control(fila, p)));
            // A blank text is written empty. An amount is put in the document's form, which may
            // throw ErrorModelo390 before anything is returned. The type goes in capitals.
            if (!valor.isEmpty() && importe(fila, p))
                valor = importeDocumento(fila, p, valor);
            else if (clase(fila, p) == ClaseCasilla::TipoProrrata)
                valor = valor.toUpper();
            const QString elemento = QLatin1String(Partes[size_t(p)].elemento);
            // Each element goes on its own line, indented six spaces, with its value escaped.
            pro += FinLinea + QStringLiteral("      <") + elemento + QLatin1Char('>') + EscaparXml(valor)
                   + QStringLiteral("</") + elemento + QLatin1Char('>');
        }
        filas << pro + FinLinea + QStringLiteral("    </Pro>");
    }
    return filas.join(FinLinea);
}

TextosProrratasModelo390_2011 LeerProrratasModelo390_2011(const QString &Pro)
{
    TextosProrratasModelo390_2011 textos;
    const std::vector<FilaLeida> filas = leerFilas(Pro);
    // Row n of the stored text fills the edits of row n. An empty element adds no entry, which the
    // edits read as empty.
    for (int fila = 1; fila <= int(filas.size()); ++fila) {
        for (int p = 0; p < int(Partes.size()); ++p) {
            const QString &valor = filas[size_t(fila - 1)][size_t(p)];
            // Amounts appear as their box shows them; other texts pass as stored.
            if (!valor.isEmpty())
                textos.insert(control(fila, p), importe(fila, p) ? importeMostrado(valor) : valor);
        }
    }
    return textos;
}

QStringList LineasAgenciaProrratasModelo390_2011(const QString &Pro)
{
    QStringList lineas;
    // The same reading as LeerProrratasModelo390_2011, so the same texts are refused.
    for (const FilaLeida &fila : leerFilas(Pro)) {
        // A row without its CNAE is left out whole, even when it has amounts.
        if (sinBlancosSolos(fila[ParteCnae]).isEmpty())
            continue;
        lineas << QStringLiteral("    <Pro>");
        // Starts at the CNAE, so the activity's description is never written.
        for (int p = ParteCnae; p < int(Partes.size()); ++p) {
            const QString valor = sinBlancosSolos(fila[size_t(p)]);
            // The kind is asked of row 1's edit and taken for every row. An amount of zero is left
            // out, while the CNAE and the type are kept when not blank. Values are written as
            // stored, not reformatted.
            if (!TieneValorXml(valor, p == ParteCnae || !importe(1, p) ? FormaValorXml::Texto : FormaValorXml::Importe))
                continue;
            const QString elemento = QLatin1String(Partes[size_t(p)].elemento);
            lineas << QStringLiteral("      <") + elemento + QLatin1Char('>') + EscaparXml(valor) + QStringLiteral("</")
                          + elemento + QLatin1Char('>');
        }
        lineas << QStringLiteral("    </Pro>");
    }
    // With no row holding a CNAE, no group is written at all, not even an empty one.
    if (lineas.isEmpty())
        return lineas;
    return QStringList{QStringLiteral("  <Prorratas>")} + lineas + QStringList{QStringLiteral("  </Prorratas>")};
}
