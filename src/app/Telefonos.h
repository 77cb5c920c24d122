#pragma once

#include <QString>

// The digits of a text, in order ("91 555-12-34" gives "915551234").
QString DigitosTexto(const QString &Texto);

// A phone for a field of Ancho characters: its digits, the first Ancho, so
// that the blanks, dashes or prefix signs of the suite's phones never take
// the place of a digit.
QString TelefonoEnAncho(const QString &Telefono, int Ancho);
