/*
 * Gives the 2011 return a layout with its own catalogue, captions and blocks, no filing records,
 * an empty version text, and the settlement boxes of the current layout.
 */
#include "modelo390/engine/DisenoModelo390_2011.h"

#include "modelo390/engine/BloquesModelo390_2011.h"
#include "modelo390/engine/CatalogoModelo390_2011.h"
#include "modelo390/engine/DisenoFicheroModelo390.h"
#include "modelo390/engine/DisenoModelo390.h"
#include "modelo390/engine/DisenoModelo390Actual.h"
#include "modelo390/engine/RotulosModelo390_2011.h"

const DisenoModelo390 &DisenoModelo390_2011()
{
    // Static, so the reference held by the layout outlives the call; being empty, it leaves this
    // layout with no page records.
    static const std::vector<RegistroFichero> sinFichero;
    static const DisenoModelo390 diseno{CatalogoModelo390_2011(), sinFichero, QString(), RotulosModelo390_2011(),
                                        DisenoModelo390Actual().liquidacion, BloquesModelo390_2011()};
    return diseno;
}
