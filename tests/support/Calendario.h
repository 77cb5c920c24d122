#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

class QCalendarWidget;
class QDateTimeEdit;

namespace calendario {

// What a calendar reads: the month and the year of its title, and the day
// names over its columns, left to right.
struct Rotulos {
    QString mes;
    QString anio;
    QStringList dias;
};

// The Spanish day names over the columns, from Monday.
QStringList DiasEnEspanol();
// The Spanish name of a month of the title (1 to 12).
QString MesEnEspanol(int Mes);
// The calendar of the pop-up open now; nullptr when none is.
QCalendarWidget *Desplegado();
Rotulos Leer(const QCalendarWidget &Calendario);
// A click on the arrow of a date edit, as a person drops its calendar.
void PulsarFlecha(QDateTimeEdit *Fecha);
// Closes the pop-up open now, as Escape does.
void Cerrar();

// For its lifetime the process speaks English, so that a calendar that
// follows the process shows it.
class ProcesoEnIngles {
public:
    ProcesoEnIngles();
    ~ProcesoEnIngles();

private:
    QLocale m_anterior;
};

} // namespace calendario
