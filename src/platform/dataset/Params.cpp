/*
 * Keeps a statement's parameters in a deque and finds them by name with a case-insensitive linear
 * search, so a name can appear only once when added through add. at and paramByName throw
 * DataSetError rather than return nothing, while findParam gives null. The const overloads reuse
 * the non-const ones.
 */
#include "platform/dataset/Params.h"

#include "platform/dataset/DataSetError.h"

namespace ds {

Param &Params::add(const QString &name, FieldType type)
{
    // A duplicate name returns the existing parameter unchanged; the type given here is then
    // ignored.
    if (Param *existing = findParam(name))
        return *existing;
    // emplace_back on a deque leaves references to earlier elements valid.
    m_params.emplace_back(name, type);
    return m_params.back();
}

Param &Params::at(int index)
{
    if (index < 0 || index >= count())
        throw DataSetError(QStringLiteral("Parameter index %1 out of range").arg(index));
    return m_params[size_t(index)];
}

const Param &Params::at(int index) const
{
    // Only reads, so the const_cast leaves the object unchanged.
    return const_cast<Params *>(this)->at(index);
}

Param *Params::findParam(const QString &name)
{
    for (Param &param : m_params) {
        // "id" finds a parameter added as "ID".
        if (param.name().compare(name, Qt::CaseInsensitive) == 0)
            return &param;
    }
    return nullptr;
}

const Param *Params::findParam(const QString &name) const
{
    return const_cast<Params *>(this)->findParam(name);
}

Param &Params::paramByName(const QString &name)
{
    Param *found = findParam(name);
    if (!found)
        throw DataSetError(QStringLiteral("Parameter '%1' not found").arg(name));
    return *found;
}

void Params::assignValues(const Params &other)
{
    for (const Param &source : other.m_params) {
        if (Param *target = findParam(source.name())) {
            // The fresh param keeps the target's spelling of the name; the value is set while it
            // still has no type, then it takes the source's type.
            Param copy(target->name());
            copy.setValue(source.value());
            copy.setDataType(source.dataType());
            *target = copy;
        }
    }
}

} // namespace ds
