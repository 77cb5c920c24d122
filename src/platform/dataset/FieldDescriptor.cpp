/*
 * A dying descriptor asks its field to drop it, which clears both pointers.
 */
#include "platform/dataset/FieldDescriptor.h"

#include "platform/dataset/Field.h"

namespace ds {

FieldDescriptor::~FieldDescriptor()
{
    if (m_field)
        m_field->setDisplayDescriptor(nullptr);
}

} // namespace ds
