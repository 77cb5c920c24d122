/*
 * Binds a control to one named field of the link's dataset and turns the dataset link's
 * notifications into the control's callbacks. field() looks the name up again on each call, and
 * only while the link is active. changed() is the common path to onDataChange: the name, the
 * activity, the dataset and a record change all lead there.
 */
#include "components/qvEnlaceCampo_p.h"

#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"

void TqvEnlaceCampo::setFieldName(const QString &name)
{
    m_fieldName = name;
    changed();
}

ds::Field *TqvEnlaceCampo::field() const
{
    ds::DataSet *set = dataSet();
    if (!active() || !set || m_fieldName.isEmpty())
        return nullptr;
    return set->findField(m_fieldName);
}

bool TqvEnlaceCampo::canModify() const
{
    ds::Field *bound = field();
    // A calculated field, a read-only field or a dataset that refuses changes makes the control
    // read-only.
    return bound && bound->dataSet()->canModify() && !bound->readOnly() && bound->fieldKind() != ds::FieldKind::Calculated;
}

void TqvEnlaceCampo::changed()
{
    if (onDataChange)
        onDataChange();
}

void TqvEnlaceCampo::activeChanged()
{
    if (onStateChange)
        onStateChange();
    changed();
}

void TqvEnlaceCampo::editingChanged()
{
    if (onStateChange)
        onStateChange();
}

void TqvEnlaceCampo::dataSetChanged()
{
    changed();
}

void TqvEnlaceCampo::recordChanged(ds::Field *changedField)
{
    // A null field stands for the whole record, so every link redraws; otherwise only the link
    // bound to that field redraws.
    if (!changedField || changedField == field())
        changed();
}

void TqvEnlaceCampo::updateData()
{
    if (onUpdateData)
        onUpdateData();
}

bool TqvEnlaceCampo::focusControl(ds::Field &target)
{
    return &target == field() && onFocus && onFocus();
}
