/*
 * Attaches a TqvCampo to its field as the field's display descriptor, takes the field's access
 * level from a list, and tests whether a field is a thousands-grouped amount.
 */
#include "components/qvCampo.h"

#include "components/qvListaAccesoCampos.h"
#include "platform/dataset/Field.h"

TqvCampo::TqvCampo(ds::Field *Campo)
{
    // With no field given, the descriptor stays unattached.
    if (Campo)
        Campo->setDisplayDescriptor(this);
}

void TqvCampo::SetNivelAcceso(const TListaAccesoCampos &Lista, const QString &Nombre)
{
    AccesoVisualizacion = Lista.NivelAcceso(Nombre);
}

bool ImporteConMiles(const ds::Field *Campo)
{
    const auto *d = Campo ? dynamic_cast<const TqvCampo *>(Campo->displayDescriptor()) : nullptr;
    return d && d->Tipo == qvTipoImporte && d->SeparadorMiles && Campo->dataType() == ds::FieldType::Float;
}
