#pragma once

#include <QList>
#include <QString>

// The operation keys and the countries of the Modelo 349, with the captions
// the window's lists show, in their order.
struct EntradaTabla349 {
    QString Codigo;
    QString Titulo;
};

const QList<EntradaTabla349> &ClavesOperacion349();
// All 27 for operator lines; rectifications offer the first 26 (no "HR").
const QList<EntradaTabla349> &PaisesModelo349();
QList<EntradaTabla349> PaisesRectificaciones349();
