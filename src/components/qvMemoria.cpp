/*
 * Holds the two steps that both memory datasets run from their new-record and before-delete hooks.
 */
#include "components/qvMemoria_p.h"

#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"

void PonerCamposNumericosACero(ds::DataSet &DataSet)
{
    for (ds::Field *campo : DataSet.fields()) {
        // Only plain data fields that can be written are touched. Other types, such as strings or
        // dates, keep whatever the handler set.
        if (campo->fieldKind() != ds::FieldKind::Data || campo->readOnly())
            continue;
        if (campo->dataType() == ds::FieldType::Float)
            campo->setAsFloat(0);
        else if (campo->dataType() == ds::FieldType::SmallInt)
            campo->setAsInteger(0);
    }
}

void CancelarEdicionAntesDeBorrar(ds::DataSet &DataSet)
{
    if (DataSet.state() == ds::DataSetState::Edit)
        DataSet.cancel();
}
