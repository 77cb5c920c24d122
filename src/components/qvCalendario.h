#pragma once

class QCalendarWidget;
class QDateTimeEdit;

// Every calendar the program shows speaks Spanish, whatever the locale of
// the process: month and day names, the week from Monday. A calendar that
// drops down is a window of its own and does not take the locale of the
// picker it drops from, so each one is told.
class TqvCalendario {
public:
    static void Espanol(QCalendarWidget *Calendario);
    // The calendar a date edit drops down; nothing when it drops none.
    static void Espanol(QDateTimeEdit *Fecha);
};
