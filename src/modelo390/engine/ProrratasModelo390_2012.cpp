/*
 * Maps the pro-rata edits of page 7 to their boxes and checks them both when an edit is left and
 * when the return is confirmed. The box number comes only from the row and the part's index, so
 * the same mapping serves the 2011 edits, which share these names. The confirmation reads row 1
 * from the stored record by field name and rows 2 to 5 from the edits. It then applies one rule:
 * nothing is filed in a row without that row's CNAE.
 */
#include "modelo390/engine/ProrratasModelo390_2012.h"

#include "app/AvisosImporte.h"
#include "app/Varios.h"
#include "modelo390/engine/ErrorModelo390.h"
#include "modelo390/engine/LimitesCasillas.h"
#include "modelo390/engine/RegistroModelo390_2012.h"
#include "modelo390/engine/ValorXml.h"
#include "platform/dataset/Tecleo.h"
#include "platform/xmldataset/XmlRecordLayout.h"
#include "platform/xmldataset/XmlRecordReader.h"

#include <QRegularExpression>

#include <array>

namespace {

// The parts of a row in the order of their boxes (CNAE first), with the
// record's fields of row 1.
struct Parte {
    const char *control;
    const char *campo;
    bool importe;
};
const std::array<Parte, 5> Partes = {{{"CNAE", "CNAE", false},
                                      {"ImporteTotal", "ImpOper", true},
                                      {"ImporteDeucc", "ImpOperConDrchoDed", true},
                                      {"Tipo", "Tipo", false},
                                      {"PocProrrata", "Porc", true}}};

ClaveCasilla casilla(int Fila, int Parte)
{
    // Five boxes a row from 114: row 2's percentage (part 4) is 114 + 5 + 4 = 123, and row 5's is
    // 138.
    return {7, QString::number(114 + 5 * (Fila - 1) + Parte)};
}

QString control(int Fila, int Parte)
{
    return QStringLiteral("qvDBEdit_Pro_%1_%2").arg(QLatin1String(Partes[size_t(Parte)].control)).arg(Fila);
}

// A value the filing document writes: not blank, and not "0" but for the CNAE.
bool conValor(const QString &Texto, int Parte)
{
    const QString t = Texto.trimmed();
    return TieneValorXml(t, Parte == 0 ? FormaValorXml::Texto : FormaValorXml::Importe);
}

} // namespace

ClaveCasilla CasillaProrrataModelo390_2012(const QString &Control)
{
    // Only rows 1 to 5 match, and a name whose part is not in the table, such as the 2011
    // activity, gives the empty key.
    static const QRegularExpression nombre(QStringLiteral("^qvDBEdit_Pro_([A-Za-z]+)_([1-5])$"));
    const QRegularExpressionMatch m = nombre.match(Control);
    if (!m.hasMatch())
        return {};
    for (int p = 0; p < int(Partes.size()); ++p) {
        if (m.captured(1) == QLatin1String(Partes[size_t(p)].control))
            return casilla(m.captured(2).toInt(), p);
    }
    return {};
}

void ComprobarImporteProrrataModelo390_2012(const QString &Control, const QString &Texto)
{
    const ClaveCasilla clave = CasillaProrrataModelo390_2012(Control);
    if (clave.pagina == 0)
        return;
    // The part is recovered from the box: box 123 gives (123 - 114) % 5 = 4, the percentage.
    const int parte = (clave.casilla.toInt() - 114) % 5;
    if (!Partes[size_t(parte)].importe || Texto.trimmed().isEmpty())
        return;
    // The notice quotes the amount as it stands in the box.
    const ds::TecleoEnCurso tecleo(Texto);
    QString rechazo;
    const std::optional<double> importe =
        LeerImporteTecleado(NombreCasilla(clave.pagina, clave.casilla), Texto, Decimales, rechazo);
    if (!importe)
        throw RechazoModelo390(rechazo.toStdString());
    // The limit is the one the earlier returns set for that box.
    const LimiteImporte limite = LimiteImporteModelo390Anterior(clave);
    if (!limite.admite(*importe))
        throw RechazoModelo390(MensajeLimite(clave, *importe, limite).toStdString());
}

void ComprobarProrratasModelo390_2012(const ds::RecordValues &Registro, const QHash<QString, QString> &Controles)
{
    const xmlds::XmlRecordLayout &registro = RegistroModelo390_2012();
    for (int fila = 1; fila <= 5; ++fila) {
        std::array<QString, Partes.size()> textos;
        for (int p = 0; p < int(Partes.size()); ++p) {
            // Rows 2 to 5 come from the edits, each amount checked as it stands; row 1's record
            // values are only read, not checked against limits.
            if (fila > 1) {
                textos[size_t(p)] = Controles.value(control(fila, p));
                ComprobarImporteProrrataModelo390_2012(control(fila, p), textos[size_t(p)]);
                continue;
            }
            // Each field is found by name in the record's layout, and its value is turned into the
            // text the document would write.
            const int i = registro.indexOf(QString::fromLatin1(Partes[size_t(p)].campo));
            textos[size_t(p)] = xmlds::xmlValueText(registro.fields()[size_t(i)].kind, Registro.value(i));
        }
        // A blank or a "0" amount counts as no value, so such a row passes without a CNAE.
        if (conValor(textos[0], 0))
            continue;
        for (int p = 1; p < int(Partes.size()); ++p) {
            if (!conValor(textos[size_t(p)], p))
                continue;
            const ClaveCasilla c = casilla(fila, p);
            throw RechazoModelo390(QStringLiteral("%1 no se presenta sin el CNAE de su actividad (%2): escriba el "
                                                  "CNAE o deje la casilla vacía.")
                                       .arg(NombreCasilla(c.pagina, c.casilla),
                                            QStringLiteral("casilla %1").arg(casilla(fila, 0).casilla))
                                       .toStdString());
        }
    }
}
