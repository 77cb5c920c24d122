#pragma once

#include <QString>

// Error notice with a short text and the details; true when closed with
// "&Aceptar".
bool AvisoError(const QString &MensajeCorto, const QString &MensajeLargo, bool BotonCancelar);
bool AvisoError(const QString &Titulo, const QString &MensajeCorto, const QString &MensajeLargo,
                bool BotonCancelar);
