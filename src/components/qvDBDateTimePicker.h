#pragma once

#include "components/qvResalteFoco_p.h"

#include <QDateEdit>

#include <functional>
#include <memory>

class QCalendarWidget;
class QLabel;
class TqvEnlaceCampo;
struct TqvEtiquetas;

namespace ds {
class DataSource;
class Field;
}

// The data-aware date picker: Enter and Down move to the next control and
// Up to the previous one, F3 drops the calendar down, the focused picker
// turns pale yellow and bold and its caption labels red and bold. A year
// typed with two digits falls in 2000 to 2099; an empty field shows blank.
class TqvDBDateTimePicker : public QDateEdit {
    Q_OBJECT
public:
    using KeyEvent = std::function<void(int &key, Qt::KeyboardModifiers shift)>;

    explicit TqvDBDateTimePicker(QWidget *parent = nullptr);
    ~TqvDBDateTimePicker() override;

    ds::DataSource *DataSource() const;
    void setDataSource(ds::DataSource *source);
    QString DataField() const;
    void setDataField(const QString &name);
    ds::Field *Field() const;

    bool EnterToTab() const { return m_enterToTab; }
    void setEnterToTab(bool on) { m_enterToTab = on; }
    bool Etiqueta() const;
    void setEtiqueta(bool on);
    void setEtiqueta1(QLabel *label);
    void setEtiqueta2(QLabel *label);

    // The date shown; null when the field is empty.
    QDate Fecha() const;
    void DropDown();
    bool CalendarioDesplegado() const;
    // Writes the chosen date into the field when it changed since shown.
    void UpdateRecord();

    KeyEvent OnKeyDown;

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
    void showField();
    void userChanged();

    std::unique_ptr<TqvEnlaceCampo> m_link;
    std::unique_ptr<TqvEtiquetas> m_etiquetas;
    QWidget *m_popup;
    QCalendarWidget *m_calendar;
    bool m_enterToTab = true;
    bool m_showing = false;
    bool m_modified = false;
    bool m_resaltado = false; // highlighted: between entry and exit
    TqvResalteFoco m_resalte;
};
