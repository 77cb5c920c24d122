#pragma once

#include "platform/dataset/FieldType.h"

#include <QString>

#include <optional>

#include <span>

// Whether a column holds a year: four digits from PrimerAnio349 to
// UltimoAnio349, typed or left empty where the column may be.
enum class Anio349 { No, Obligatorio, Opcional };
inline constexpr int PrimerAnio349 = 2000;
inline constexpr int UltimoAnio349 = 2099;

// A column of one of the Modelo 349 tables as its dataset declares it: type,
// width of a text, the label the grids and templates show (empty for none),
// whether a post needs a value and whether it holds a year.
struct ColumnaModelo349 {
    const char *nombre;
    ds::FieldType tipo;
    int longitud;
    const char *etiqueta;
    bool requerida;
    Anio349 anio = Anio349::No;
};

// MODELO_349, the return's header, in table order.
extern const std::span<const ColumnaModelo349> ColumnasModelo349;
// OPE_INTRACOMUNITARIAS_MOD_349, one line per operator and key.
extern const std::span<const ColumnaModelo349> ColumnasOperadores349;
// RECTIFICA_PERI_ANTE_MOD_349, one line per rectification.
extern const std::span<const ColumnaModelo349> ColumnasRectificaciones349;

// A text column the filing file keeps in fewer characters than the column
// holds, or as digits only: its boxes and cells stop at the file's width,
// and take only digits where the file keeps only them.
struct AnchoTexto349 {
    const char *nombre;
    int ancho;
    bool cifras;
};
// The column's entry; nullptr for a column filed as it is stored.
const AnchoTexto349 *AnchoTexto349De(const QString &Columna);

// The positions of the filing file's field that writes an amount column of
// the return or of its lines (15 for the header's sums, 13 for a line's
// bases), 0 for any other column.
int PosicionesImporte349(const QString &Columna);
// Whether the amount, rounded to cents, fits a signed amount field of the
// filing file of that many positions: its cents in as many digits, or in
// one fewer after the "N" of a negative amount.
bool ImporteCabe349(double Importe, int Posiciones);
// How a refusal names a column: the summary sheet's box for a column of the
// return's header shown in one ("La casilla 02"), a line grid's column by
// its label ("La columna \"Base Imponible\"").
QString SujetoColumna349(const QString &Columna, const QString &Etiqueta);
// The refusal of an amount that such a field cannot hold, naming the box or
// column (SujetoColumna349) and the amounts the field admits.
QString MensajeImporte349(const QString &Sujeto, double Importe, int Posiciones);
// The refusal of a text that is no whole number an integer column keeps,
// quoting it as typed.
QString MensajeEntero349(const QString &Sujeto, const QString &Texto);
// The year the text gives, when it is four digits in the years a year
// column admits (surrounding spaces aside); none otherwise.
std::optional<int> Anio349Admitido(const QString &Texto);
// The refusal of a text that is no year a year column admits, naming the
// box or column and quoting it as typed.
QString MensajeAnio349(const QString &Sujeto, const QString &Texto);
