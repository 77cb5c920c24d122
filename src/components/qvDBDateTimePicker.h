#pragma once

#include "components/qvControlDatos.h"
#include "components/qvResalteFoco_p.h"

#include <QDateEdit>

class QCalendarWidget;

// The data-aware date picker: Enter and Down move to the next control and
// Up to the previous one, F3 drops the calendar down (a click on its year
// offers the years in columns of ten, from ten years ago), the focused picker
// turns pale yellow and bold and its caption labels red and bold. A year
// typed with two digits falls in 2000 to 2099; an empty field shows blank.
class TqvDBDateTimePicker : public QDateEdit, public TqvControlDatos {
    Q_OBJECT
public:
    explicit TqvDBDateTimePicker(QWidget *parent = nullptr);
    ~TqvDBDateTimePicker() override;

    // The date shown; null when the field is empty.
    QDate Fecha() const;
    void DropDown();
    bool CalendarioDesplegado() const;
    // Writes the chosen date into the field when it changed since shown.
    void UpdateRecord();

signals:
    void Enter();
    void Exit();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    // Tab leaves the picker, as in the other controls, instead of moving
    // between day, month and year.
    bool focusNextPrevChild(bool next) override;

private:
    void showField() override;
    void userChanged();

    QWidget *m_popup;
    QCalendarWidget *m_calendar;
    bool m_showing = false;
    bool m_modified = false;
    TqvResalteFoco m_resalte;
};
