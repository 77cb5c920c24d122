#pragma once

#include "platform/dataset/DataSetError.h"
#include "platform/dataset/Tecleo.h"

#include <QString>

// A write into a Modelo 349 return refused because another user is storing
// something of the same return (its summary sheet or one of its lines) at
// this very moment: told in the program's words, naming the return.
class DeclaracionEnUso349 : public ds::DataSetError, public ds::Rechazo {
public:
    DeclaracionEnUso349(const QString &Periodo, int Ejercicio);
};
