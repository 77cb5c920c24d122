#pragma once

#include <QString>

namespace ds {

// Fills a key field of a new record from a generator of the database.
struct GeneratorField {
    enum class Apply {
        OnNewRecord, // when the record is created, before its new-record event
        OnPost,      // before an insert is posted, when the field is still NULL
        OnServer,    // never here: a trigger of the database fills it
    };

    QString field;     // empty: no generator
    QString generator; // a plain identifier
    int increment = 1;
    Apply apply = Apply::OnNewRecord;

    bool enabled() const { return !field.isEmpty() && !generator.isEmpty(); }
};

} // namespace ds
