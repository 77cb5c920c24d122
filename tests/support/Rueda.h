#pragma once

class QPoint;
class QWidget;

namespace rueda {

// Notches of the mouse wheel (down when positive) with the pointer at the
// centre of the control: sent to the control as the application sends a
// wheel to the widget under the pointer.
void Girar(QWidget *Control, int Muescas = 1);
// The same notches coming from the window system: the application finds
// the widget under the pointer and hands the wheel upwards from there.
void GirarDesdeElSistema(QWidget *Control, int Muescas = 1);
// The same with the pointer resting at Punto of the control (on one tab of
// a tab bar, say).
void GirarDesdeElSistema(QWidget *Control, const QPoint &Punto, int Muescas = 1);
// The vertical position of the scroll area that holds the control (-1
// when none does).
int Desplazamiento(const QWidget *Control);

} // namespace rueda
