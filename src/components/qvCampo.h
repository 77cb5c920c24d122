#pragma once

#include "platform/dataset/FieldDescriptor.h"

#include <QLatin1String>
#include <QString>

class TListaAccesoCampos;

// Kinds of value of a described field (TqvCampo::Tipo), which decide how the
// shared display handler formats it.
inline constexpr int qvTipoNulo = 0;
inline constexpr int qvTipoImporte = 1;
inline constexpr int qvTipoCantidad = 2;
inline constexpr int qvTipoPorcentaje = 3;
inline constexpr int qvTipoCadena = 4;
inline constexpr int qvTipoLogico = 5;
inline constexpr int qvTipoFecha = 6;
inline constexpr int qvTipoMemo = 7;
inline constexpr int qvTipoFechaHora = 8;
inline constexpr int qvTipoHora = 9;

// Access levels: 0 is the highest; every field starts at the lowest.
inline constexpr int qvMaximoNivelAcceso = 0;
inline constexpr int qvMinimoNivelAcceso = 4;
// As an argument: keep the level the field has.
inline constexpr int qvNoCambiarNivelAcceso = -1;
// Shown instead of a value the user may not see.
inline constexpr QLatin1String qvSinNivelAcceso("*");

// The display descriptor of one dataset field: kind of value, decimals,
// mask, fixed texts and the access level needed to see the value.
class TqvCampo : public ds::FieldDescriptor {
public:
    explicit TqvCampo(ds::Field *Campo = nullptr);

    int Tipo = qvTipoNulo;
    int AccesoVisualizacion = qvMinimoNivelAcceso;
    QString TextoNoAccesoVisualizacion = qvSinNivelAcceso;
    double CambioMoneda = 0; // divisor of amounts; 0 means 1
    int Decimales = 2;
    bool SeparadorMiles = true;
    QString TextoFijoAnterior;
    QString TextoFijoPosterior;
    QString MascaraVisualizacion;
    bool GetText = false; // whether the shared display handler formats the value

    // The field described; nullptr once the field is gone.
    ds::Field *Field() const { return field(); }

    // Takes the level the list gives to Nombre.
    void SetNivelAcceso(const TListaAccesoCampos &Lista, const QString &Nombre);
};

// Whether the field is an amount shown grouped by thousands, whose text is
// read as it shows ("1.000,50"): a "." typed into it is the thousands point.
bool ImporteConMiles(const ds::Field *Campo);
