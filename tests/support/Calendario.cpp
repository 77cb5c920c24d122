/*
 * Reads and drives the calendar pop-up of a Qt date edit. Leer finds the calendar's title buttons
 * and day table by Qt's internal object names, and PulsarFlecha clicks where the style draws the
 * combo arrow. ProcesoEnIngles switches the default locale for its lifetime and restores the
 * earlier one when it is destroyed.
 */
#include "support/Calendario.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QStyleOption>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace calendario {

QStringList DiasEnEspanol()
{
    return {QStringLiteral("lun"), QStringLiteral("mar"), QStringLiteral("mi\u00E9"), QStringLiteral("jue"),
            QStringLiteral("vie"), QStringLiteral("s\u00E1b"), QStringLiteral("dom")};
}

QString MesEnEspanol(int Mes)
{
    static const char *const meses[] = {"enero", "febrero", "marzo",      "abril",   "mayo",      "junio",
                                        "julio", "agosto",  "septiembre", "octubre", "noviembre", "diciembre"};
    // Any month outside 1 to 12 gives an empty string.
    return Mes >= 1 && Mes <= 12 ? QString::fromLatin1(meses[Mes - 1]) : QString();
}

QCalendarWidget *Desplegado()
{
    // A calendar is found only when a pop-up is the active pop-up widget.
    QWidget *ventana = QApplication::activePopupWidget();
    return ventana ? ventana->findChild<QCalendarWidget *>() : nullptr;
}

Rotulos Leer(const QCalendarWidget &Calendario)
{
    Rotulos r;
    if (auto *mes = Calendario.findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton")))
        r.mes = mes->text();
    if (auto *anio = Calendario.findChild<QToolButton *>(QStringLiteral("qt_calendar_yearbutton")))
        r.anio = anio->text();
    // The first row of the days' table holds their names; the first column,
    // when shown, the week numbers.
    if (auto *dias = Calendario.findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"))) {
        const QAbstractItemModel *modelo = dias->model();
        // When week numbers are shown they fill column 0, so reading starts at 1.
        const int primera = Calendario.verticalHeaderFormat() == QCalendarWidget::NoVerticalHeader ? 0 : 1;
        for (int columna = primera; columna < modelo->columnCount(); ++columna)
            r.dias << modelo->index(0, columna).data().toString();
    }
    return r;
}

void PulsarFlecha(QDateTimeEdit *Fecha)
{
    // A date edit with a calendar draws as a combo box: its arrow is the
    // combo's.
    QStyleOptionComboBox opcion;
    opcion.initFrom(Fecha);
    opcion.editable = true;
    opcion.subControls = QStyle::SC_All;
    const QRect flecha = Fecha->style()->subControlRect(QStyle::CC_ComboBox, &opcion, QStyle::SC_ComboBoxArrow, Fecha);
    QTest::mouseClick(Fecha, Qt::LeftButton, {}, flecha.center());
}

void Cerrar()
{
    if (QWidget *ventana = QApplication::activePopupWidget())
        ventana->close();
}

// m_anterior is taken from QLocale() before setDefault runs, so it holds the earlier default.
// Nested objects restore in reverse order.
ProcesoEnIngles::ProcesoEnIngles() : m_anterior(QLocale())
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

ProcesoEnIngles::~ProcesoEnIngles()
{
    QLocale::setDefault(m_anterior);
}

} // namespace calendario
