#pragma once

#include <memory>
#include <vector>

class TqvCampo;

namespace ds {
class Field;
}

// The display descriptors of one dataset, owned by the list.
class TqvListaCampos {
public:
    TqvListaCampos() = default;
    ~TqvListaCampos();
    TqvListaCampos(const TqvListaCampos &) = delete;
    TqvListaCampos &operator=(const TqvListaCampos &) = delete;

    void Add(std::unique_ptr<TqvCampo> Campo);
    int Count() const { return int(m_campos.size()); }
    TqvCampo *Items(int Index) const;
    // The descriptor whose field is Campo; nullptr when none.
    TqvCampo *Buscar(const ds::Field *Campo) const;

private:
    std::vector<std::unique_ptr<TqvCampo>> m_campos;
};
