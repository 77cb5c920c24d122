/*
 * Gives a calendar a Spanish locale and a week that starts on Monday, either directly or through
 * the drop-down calendar of a date edit.
 */
#include "components/qvCalendario.h"

#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QLocale>

void TqvCalendario::Espanol(QCalendarWidget *Calendario)
{
    Calendario->setLocale(QLocale(QLocale::Spanish, QLocale::Spain));
    // Spanish weeks begin on Monday.
    Calendario->setFirstDayOfWeek(Qt::Monday);
}

void TqvCalendario::Espanol(QDateTimeEdit *Fecha)
{
    // A date edit without calendarPopup gets nothing set here.
    if (QCalendarWidget *calendario = Fecha->calendarPopup() ? Fecha->calendarWidget() : nullptr)
        Espanol(calendario);
}
