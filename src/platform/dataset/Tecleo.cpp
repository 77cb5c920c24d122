/*
 * Holds the typed text in a function-local static; TecleoEnCurso saves the previous text and puts
 * it back, so nested scopes restore the outer one.
 */
#include "platform/dataset/Tecleo.h"

namespace ds {

namespace {

QString &actual()
{
    static QString tecleado;
    return tecleado;
}

} // namespace

QString textoTecleado()
{
    return actual();
}

TecleoEnCurso::TecleoEnCurso(const QString &Tecleado) : m_anterior(actual())
{
    actual() = Tecleado;
}

TecleoEnCurso::~TecleoEnCurso()
{
    actual() = m_anterior;
}

} // namespace ds
