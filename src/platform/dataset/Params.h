#pragma once

#include "platform/dataset/Param.h"

#include <deque>

namespace ds {

// The parameters of a statement, found by name without regard to case. A
// reference to a parameter stays good while parameters are only added.
class Params {
public:
    // Adds a parameter, or gives the one of that name already there.
    Param &add(const QString &name, FieldType type = FieldType::Unknown);
    int count() const { return int(m_params.size()); }
    Param &at(int index);
    const Param &at(int index) const;
    Param *findParam(const QString &name);
    const Param *findParam(const QString &name) const;
    // Throws DataSetError when there is none.
    Param &paramByName(const QString &name);
    void clear() { m_params.clear(); }
    // Copies the type and value of every parameter of `other` into the one of
    // the same name here; names only one side has are left alone.
    void assignValues(const Params &other);

private:
    std::deque<Param> m_params;
};

} // namespace ds
