#pragma once

#include "platform/dataset/DataSetError.h"

#include <QString>

namespace ds {

// What the user typed into the control whose text is being written into its
// field, or whose leaving is being handled: the keys as typed, before the
// control turned any of them into another (a letter into the decimal
// separator). Empty outside those moments. A notice that refuses a typed
// value quotes it, not the number it was read as.
QString textoTecleado();

// Sets the typed text for as long as it lives (the GUI thread's only).
class TecleoEnCurso {
public:
    explicit TecleoEnCurso(const QString &Tecleado);
    ~TecleoEnCurso();
    TecleoEnCurso(const TecleoEnCurso &) = delete;
    TecleoEnCurso &operator=(const TecleoEnCurso &) = delete;

private:
    QString m_anterior;
};

// A refusal of what the user gave, worded for him: the program's notices
// show its text as it stands, with no heading of their own. Mixed into the
// errors that refuse a value.
class Rechazo {
public:
    virtual ~Rechazo() = default;
};

// A value that a field refuses, told in the program's words.
class ValorNoAdmitido : public DataSetError, public Rechazo {
public:
    explicit ValorNoAdmitido(const QString &Mensaje) : DataSetError(Mensaje) {}
};

} // namespace ds
