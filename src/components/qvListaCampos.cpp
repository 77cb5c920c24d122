/*
 * Owns display descriptors through unique pointers and hands out raw pointers to them, which stay
 * valid until the list is destroyed.
 */
#include "components/qvListaCampos.h"

#include "components/qvCampo.h"

TqvListaCampos::~TqvListaCampos()
{
    // From the first onwards.
    for (auto &campo : m_campos)
        campo.reset();
}

void TqvListaCampos::Add(std::unique_ptr<TqvCampo> Campo)
{
    m_campos.push_back(std::move(Campo));
}

TqvCampo *TqvListaCampos::Items(int Index) const
{
    return Index >= 0 && Index < Count() ? m_campos[size_t(Index)].get() : nullptr;
}

// Matches by pointer identity, so a descriptor is found only for the very Field object it was
// added with. The search is linear in Count().
TqvCampo *TqvListaCampos::Buscar(const ds::Field *Campo) const
{
    if (!Campo)
        return nullptr;
    for (const auto &campo : m_campos) {
        if (campo->Field() == Campo)
            return campo.get();
    }
    return nullptr;
}
