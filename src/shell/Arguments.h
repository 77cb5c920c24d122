#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>

// An argument of the suite that the program cannot work with; the message
// names the argument and what was typed.
class ErrorArgumentos : public std::runtime_error {
public:
    explicit ErrorArgumentos(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// The suite's nine positional arguments, counted from 1 as the suite numbers
// them.
class Arguments {
public:
    static constexpr int Count = 9;
    // The fiscal years the program accepts.
    static constexpr int FirstYear = 2000;
    static constexpr int LastYear = 2099;
    // The program's exit code when it ends refusing its arguments.
    static constexpr int RefusedExitCode = 2;

    explicit Arguments(QStringList values) : m_values(std::move(values)) {}
    bool empty() const { return m_values.isEmpty(); }
    // ErrorArgumentos for the first argument that is missing or unusable:
    // their number, an empty database name, a user id or menu option that is
    // not a whole number, a year that is not four digits (blanks around them
    // apart) in the range above.
    void check() const;
    // A missing one reads as empty text.
    QString text(int position) const;
    // ErrorArgumentos when the text is not a whole number.
    int integer(int position) const;

private:
    QStringList m_values;
};
