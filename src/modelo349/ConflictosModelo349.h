#pragma once

#include <QString>

#include <functional>

class QObject;
class TDatosModelo349;

// What the Modelo 349 window tells of another user's work met while it
// stores: in the program's words, and leaving the user free to go on.

// A return another user deleted after the window read it.
QString TextoDeclaracionBorrada349();

// The refusals the window's posts turn into its own notices:
// - a period typed in the summary sheet that another return of the year
//   holds is refused with the period's text, the return staying in edit;
// - a header or line stored into, or a line deleted from, a return another
//   user deleted is dropped, told once, and Releer runs once the write is
//   over (to read the returns again), while Ventana lives.
// Quitar puts the engine's errors back.
void InstalarAvisosConflicto349(TDatosModelo349 &Datos, QObject &Ventana, std::function<void()> Releer);
void QuitarAvisosConflicto349(TDatosModelo349 &Datos);
