#pragma once

#include "components/qvCampo.h"

#include <QString>

#include <vector>

// One entry of the access list: a field (the dataset's component name
// followed by the field name) and the level needed to see it.
struct TNivelAccesoCampo {
    QString Campo;
    int NivelAcceso = qvMinimoNivelAcceso;
};

// The optional list of minimum access levels by field.
class TListaAccesoCampos {
public:
    TListaAccesoCampos() = default;
    ~TListaAccesoCampos();
    TListaAccesoCampos(const TListaAccesoCampos &) = delete;
    TListaAccesoCampos &operator=(const TListaAccesoCampos &) = delete;

    void Agregar(const TNivelAccesoCampo &Entrada);
    // The level of the first entry whose Campo equals the name ignoring case;
    // the lowest level when none does.
    int NivelAcceso(const QString &Campo) const;
    void DestruirLista();
    int Count() const { return int(m_entradas.size()); }

private:
    std::vector<TNivelAccesoCampo> m_entradas;
};

// The program's access list; none by default, and nothing here sets it.
extern TListaAccesoCampos *ListaAccesoCampos;
