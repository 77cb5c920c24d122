/*
 * Assembles the current layout from the tables of its own catalogue, filing file, captions and
 * load blocks, plus the page 6 boxes that the settlement reads, built once and shared by
 * reference.
 */
#include "modelo390/engine/DisenoModelo390Actual.h"

#include "modelo390/engine/BloquesModelo390.h"
#include "modelo390/engine/CatalogoModelo390.h"
#include "modelo390/engine/DisenoFicheroModelo390.h"
#include "modelo390/engine/DisenoModelo390.h"
#include "modelo390/engine/RotulosModelo390.h"

namespace {

// Every box named here is on page 6 and appears in Pagina6 of the filing design. The five
// porcentajes are the territory shares 87 to 91, written at positions 98 to 122.
CasillasLiquidacion liquidacion()
{
    CasillasLiquidacion l;
    l.pagina = 6;
    l.suma = QStringLiteral("84");
    l.compensacion = QStringLiteral("85");
    l.resultado = QStringLiteral("86");
    l.porcentajes = {QStringLiteral("87"), QStringLiteral("88"), QStringLiteral("89"), QStringLiteral("90"),
                     QStringLiteral("91")};
    l.atribuibleEstado = QStringLiteral("92");
    l.compensacionTerritorioComun = QStringLiteral("93");
    l.resultadoDeclaracion = QStringLiteral("94");
    l.bienesUsados = QStringLiteral("227");
    l.volumen = QStringLiteral("108");
    l.entregasIntracomunitarias = QStringLiteral("103");
    l.exportaciones = QStringLiteral("104");
    l.entregasInstalacion = QStringLiteral("112");
    l.criterioCaja = QStringLiteral("653");
    l.noSujetas = QStringLiteral("110");
    return l;
}

} // namespace

const DisenoModelo390 &DisenoModelo390Actual()
{
    // Built on the first call; the members bind references to the tables the other functions
    // return, and the version text becomes a QString.
    static const DisenoModelo390 diseno{CatalogoModelo390(),
                                        DisenoFicheroModelo390(),
                                        QString::fromLatin1(VersionFicheroModelo390),
                                        RotulosModelo390(),
                                        liquidacion(),
                                        BloquesModelo390()};
    return diseno;
}
