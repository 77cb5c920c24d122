#pragma once

namespace ds {

class Field;

// Base of the display descriptors that the component layer keeps for each
// field. A field and its descriptor know each other, and whichever goes first
// unhooks the other, so a descriptor outliving its field (the automatic
// fields of a dataset die at close) reads nullptr instead of a dangling
// pointer.
class FieldDescriptor {
public:
    FieldDescriptor() = default;
    virtual ~FieldDescriptor();
    FieldDescriptor(const FieldDescriptor &) = delete;
    FieldDescriptor &operator=(const FieldDescriptor &) = delete;

    Field *field() const { return m_field; }

private:
    friend class Field;
    Field *m_field = nullptr;
};

} // namespace ds
