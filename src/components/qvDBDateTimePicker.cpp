/*
 * Binds a date edit to one field, with its own drop-down calendar and a year pop-up. The lowest
 * date the edit accepts stands for no date and shows as a blank; Fecha turns it into an invalid
 * QDate. A date the user sets marks the control modified once the link has started an edit.
 * UpdateRecord, called by the link or as the focus leaves, then writes that date into the field.
 * Focus events are tracked so that a trip into the calendar pop-up does not count as leaving the
 * control.
 */
#include "components/qvDBDateTimePicker.h"

#include "components/qvCalendario.h"
#include "components/qvEnlaceCampo_p.h"
#include "components/qvEtiquetas_p.h"
#include "platform/dataset/Field.h"

#include <QCalendarWidget>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The blank date: the lowest the picker takes, shown as nothing.
const QDate kSinFecha(100, 1, 1);

// The calendar's year pop-up: columns of ten years, the first ten years
// before this one.
constexpr int kAniosPorColumna = 10;
constexpr int kColumnasAnios = 3;
constexpr int kAniosAntes = 10;

// Replaces the calendar's own year editor: a click on the year shows the
// years to choose from, and a chosen year turns the calendar to it.
class SelectorAnios : public QFrame {
public:
    // As a Qt::Popup frame, it closes when a click lands outside it.
    SelectorAnios(QCalendarWidget *calendario, QWidget *parent)
        : QFrame(parent, Qt::Popup), m_calendario(calendario)
    {
        setObjectName(QStringLiteral("SelectorAnios"));
        setFrameShape(QFrame::StyledPanel);
        auto *rejilla = new QGridLayout(this);
        rejilla->setContentsMargins(2, 2, 2, 2);
        rejilla->setSpacing(0);
        // With 10 years before and 3 columns of 10, a current year Y offers Y-10 through Y+19.
        const int primero = QDate::currentDate().year() - kAniosAntes;
        for (int i = 0; i < kAniosPorColumna * kColumnasAnios; ++i) {
            const int anio = primero + i;
            auto *boton = new QToolButton(this);
            boton->setText(QString::number(anio));
            boton->setAutoRaise(true);
            // Buttons fill each column top to bottom: i 0–9 go in column 0, 10–19 in column 1,
            // 20–29 in column 2.
            rejilla->addWidget(boton, i % kAniosPorColumna, i / kAniosPorColumna);
            connect(boton, &QToolButton::clicked, this, [this, anio]() {
                hide();
                // The month shown is kept; only the year changes.
                m_calendario->setCurrentPage(anio, m_calendario->monthShown());
            });
        }
        // The year button is looked up by its object name; if no child has that name, no filter is
        // installed and this pop-up never opens.
        if (QWidget *anio = calendario->findChild<QWidget *>(QStringLiteral("qt_calendar_yearbutton")))
            anio->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Press and double-click are swallowed so the calendar's own year editor never opens; the
        // release opens this pop-up under the year button.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            return true;
        if (event->type() != QEvent::MouseButtonRelease)
            return false;
        auto *anio = static_cast<QWidget *>(watched);
        adjustSize();
        move(anio->mapToGlobal(QPoint(0, anio->height())));
        show();
        return true;
    }

private:
    QCalendarWidget *m_calendario;
};

} // namespace

TqvDBDateTimePicker::TqvDBDateTimePicker(QWidget *parent)
    : QDateEdit(parent),
      TqvControlDatos(this),
      m_popup(new QWidget(this, Qt::Popup)),
      m_calendar(new QCalendarWidget(m_popup))
{
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // With the minimum date as special value, the blank date shows as a single space, so the edit
    // looks empty.
    setMinimumDate(kSinFecha);
    setSpecialValueText(QStringLiteral(" "));
    setDate(kSinFecha);

    auto *layout = new QVBoxLayout(m_popup);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_calendar);
    TqvCalendario::Espanol(m_calendar);
    new SelectorAnios(m_calendar, m_popup);
    // The date set here goes through dateChanged to userChanged, just like a typed date.
    connect(m_calendar, &QCalendarWidget::clicked, this, [this](QDate chosen) {
        m_popup->hide();
        setDate(chosen);
        setFocus();
    });

    // The link calls this when it needs the control's value written into the field.
    m_link->onUpdateData = [this]() { UpdateRecord(); };
    connect(this, &QDateEdit::dateChanged, this, [this]() { userChanged(); });
}

TqvDBDateTimePicker::~TqvDBDateTimePicker() = default;

QDate TqvDBDateTimePicker::Fecha() const
{
    return date() == kSinFecha ? QDate() : date();
}

void TqvDBDateTimePicker::DropDown()
{
    // The calendar opens on the field's date, or on today when the edit is blank.
    const QDate shown = Fecha().isValid() ? Fecha() : QDate::currentDate();
    m_calendar->setSelectedDate(shown);
    m_popup->adjustSize();
    m_popup->move(mapToGlobal(QPoint(0, height())));
    m_popup->show();
    m_calendar->setFocus();
}

bool TqvDBDateTimePicker::CalendarioDesplegado() const
{
    return m_popup->isVisible();
}

void TqvDBDateTimePicker::showField()
{
    m_showing = true;
    ds::Field *field = m_link->field();
    // No field, a null value or an invalid date all show as the blank date.
    const QDate value = field && !field->isNull() ? field->asDateTime().date() : QDate();
    setDate(value.isValid() ? value : kSinFecha);
    m_showing = false;
    // m_modified is cleared after the date is shown, so a record that is only being displayed is
    // not written back.
    m_modified = false;
}

void TqvDBDateTimePicker::userChanged()
{
    if (m_showing)
        return;
    // A year typed with two digits belongs to this century.
    if (date() != kSinFecha && date().year() < 1000 && date().year() >= 0) {
        const QDate typed = date();
        const int year = typed.year() % 100 + 2000;
        setDate(QDate(year, typed.month(), std::min(typed.day(), QDate(year, typed.month(), 1).daysInMonth())));
        return;
    }
    if (!m_link->field())
        return;
    const QDate elegida = date();
    // If the link cannot start an edit, the field's value is shown again, which undoes the user's
    // date.
    if (!m_link->edit()) {
        showField();
        return;
    }
    // Starting the edit shows the record again: keep the date chosen.
    if (date() != elegida) {
        m_showing = true;
        setDate(elegida);
        m_showing = false;
    }
    m_modified = true;
}

void TqvDBDateTimePicker::UpdateRecord()
{
    ds::Field *field = m_link->field();
    if (!m_modified || !field)
        return;
    const QDate value = Fecha();
    // A blank date clears the field; a DateTime field gets midnight of the chosen date.
    if (!value.isValid())
        field->clear();
    else if (field->dataType() == ds::FieldType::DateTime)
        field->setValue(QDateTime(value, QTime(0, 0)));
    else
        field->setValue(value);
    m_modified = false;
}

void TqvDBDateTimePicker::keyPressEvent(QKeyEvent *event)
{
    int key = event->key();
    bool handled = moverConTecla(key, true);
    // F3 drops the calendar down, and the key handler still hears it before the key is consumed.
    if (key == Qt::Key_F3) {
        DropDown();
        handled = true;
    }
    avisarTecla(key, event->modifiers());
    if (handled) {
        event->accept();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

void TqvDBDateTimePicker::focusInEvent(QFocusEvent *event)
{
    if (m_resalte.resaltado()) {
        // Back from the calendar, or already entered.
        QDateEdit::focusInEvent(event);
        return;
    }
    m_etiquetas->resaltar(false);
    // m_resalte stays set while the calendar pop-up is open (focusOut returns early then), so when
    // the focus comes back from the calendar the control is not entered a second time.
    m_resalte.resaltar(*this);
    QDateEdit::focusInEvent(event);
    emit Enter();
}

void TqvDBDateTimePicker::focusOutEvent(QFocusEvent *event)
{
    if (event->reason() == Qt::PopupFocusReason && m_popup->isVisible()) {
        // Our own calendar took the focus: the picker is still in use.
        QDateEdit::focusOutEvent(event);
        return;
    }
    if (!m_resalte.resaltado()) {
        // Never entered (a notice took the focus on its way here).
        QDateEdit::focusOutEvent(event);
        return;
    }
    m_etiquetas->restaurar(false);
    m_resalte.restaurar(*this);
    // If the write fails, escribirAlSalir brings the focus back here and Exit is not emitted.
    const bool written = escribirAlSalir(this, [this]() { UpdateRecord(); });
    QDateEdit::focusOutEvent(event);
    if (written)
        emit Exit();
}

bool TqvDBDateTimePicker::focusNextPrevChild(bool next)
{
    // Calling QWidget's version skips the date edit's own, so Tab leaves the control instead of
    // stepping between the day, month and year sections.
    return QWidget::focusNextPrevChild(next);
}
