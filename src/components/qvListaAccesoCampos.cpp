/*
 * Keeps field access levels in the order they were added and answers each lookup by a linear scan
 * that ignores case.
 */
#include "components/qvListaAccesoCampos.h"

TListaAccesoCampos *ListaAccesoCampos = nullptr;

TListaAccesoCampos::~TListaAccesoCampos()
{
    DestruirLista();
}

void TListaAccesoCampos::Agregar(const TNivelAccesoCampo &Entrada)
{
    m_entradas.push_back(Entrada);
}

int TListaAccesoCampos::NivelAcceso(const QString &Campo) const
{
    // With duplicate names the earlier entry wins, because the scan returns at its first match.
    for (const TNivelAccesoCampo &entrada : m_entradas) {
        if (entrada.Campo.compare(Campo, Qt::CaseInsensitive) == 0)
            return entrada.NivelAcceso;
    }
    return qvMinimoNivelAcceso;
}

void TListaAccesoCampos::DestruirLista()
{
    m_entradas.clear();
}
