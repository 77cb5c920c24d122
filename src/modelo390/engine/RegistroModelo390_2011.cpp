/*
 * Builds the stored 2011 record from the DocumentoModelo390_2011 tree: recorrer walks it
 * depth-first, making each leaf a text field and each fragment node a nested-dataset field, and
 * campos2011 appends the nested ones after the plain ones. The layout is built once and pairs four
 * long element names with the record's shorter field names.
 */
#include "modelo390/engine/RegistroModelo390_2011.h"

#include "modelo390/engine/DocumentoModelo390_2011.h"
#include "platform/xmldataset/XmlRecordLayout.h"

#include <vector>

using xmlds::XmlRecordField;
using xmlds::XmlValueKind;

namespace {

struct Recorrido {
    std::vector<XmlRecordField> campos;
    std::vector<XmlRecordField> anidados;
};

// Plain fields in document order, which is the record's; the nested
// datasets, which close the record, apart.
void recorrer(const std::vector<NodoModelo390_2011> &Nodos, const QString &Ruta, Recorrido &r)
{
    for (const NodoModelo390_2011 &n : Nodos) {
        // Paths join element names with '/' from the root down, so a leaf B inside a group A gets
        // "A/B"; the top level has no leading slash.
        const QString ruta = Ruta.isEmpty() ? n.elemento : Ruta + QLatin1Char('/') + n.elemento;
        // The fragment test comes first, so such a node is kept whole as XML even if it is also a
        // group; its width is 0.
        if (n.fragmento)
            r.anidados.push_back({n.campo, XmlValueKind::Fragment, 0, ruta});
        else if (n.esGrupo())
            recorrer(n.hijos, ruta, r);
        else
            r.campos.push_back({n.campo, XmlValueKind::Text, n.tamano, ruta});
    }
}

std::vector<XmlRecordField> campos2011()
{
    Recorrido r;
    recorrer(DocumentoModelo390_2011(), QString(), r);
    r.campos.insert(r.campos.end(), r.anidados.begin(), r.anidados.end());
    return r.campos;
}

} // namespace

const xmlds::XmlRecordLayout &RegistroModelo390_2011()
{
    static const xmlds::XmlRecordLayout registro(
        QStringLiteral("AEATIVA2011"), campos2011(),
        {{QStringLiteral("ComCuotasEjercicioAnteriorTerrComun"), QStringLiteral("ComCuotasEjercicioAnteriorTerrC")},
         {QStringLiteral("EntregasIntracomunitariasExentas"), QStringLiteral("EntregasIntracomunitariasExenta")},
         {QStringLiteral("ExportacionesExentasConDrchoDeduccion"), QStringLiteral("ExportacionesExentasConDrchoDe")},
         {QStringLiteral("EntregasBienesInstalacionOtrosEM"), QStringLiteral("EntregasBienesInstalacionOtrosE")}});
    return registro;
}
