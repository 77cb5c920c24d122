#pragma once

#include <QString>
#include <QStringList>

// The suite's positional arguments, counted from 1 as the suite numbers
// them; a missing one reads as empty text.
class Arguments {
public:
    explicit Arguments(QStringList values) : m_values(std::move(values)) {}
    bool empty() const { return m_values.isEmpty(); }
    QString text(int position) const;
    // Throws std::runtime_error when the text is not a whole number.
    int integer(int position) const;

private:
    QStringList m_values;
};
