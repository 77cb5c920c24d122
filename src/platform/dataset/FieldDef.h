#pragma once

#include "platform/dataset/FieldType.h"

#include <QString>

#include <utility>

namespace ds {

// A column as a concrete dataset describes it when it opens.
struct FieldDef {
    FieldDef() = default;
    FieldDef(QString name, FieldType type, int size = 0, bool required = false, QString origin = {})
        : name(std::move(name))
        , type(type)
        , size(size)
        , required(required)
        , origin(std::move(origin))
    {
    }

    QString name;
    FieldType type = FieldType::Unknown;
    int size = 0;          // characters of a string column, 0 otherwise
    bool required = false; // NOT NULL
    QString origin;        // "TABLE.COLUMN", empty for an expression
};

} // namespace ds
