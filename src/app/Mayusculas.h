#pragma once

#include <QString>

// Upper case of the letters a to z only: "ñ", accented letters and "ß" stay
// as they are, so a text keeps its length and its width in fixed records.
QString MayusculasAZ(const QString &Texto);
