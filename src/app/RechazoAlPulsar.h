#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <optional>

// A mouse press on a window takes the focus before the pressed widget sees
// it (a scroll area around the window takes it on a click): the control
// being typed in is left then, and its refusal shown, before the press
// arrives. This watcher tells, while the press is delivered, whether the
// focus it took out of one of the window's controls was refused, so that
// the press does not act as if nothing was in the way.
class RechazoAlPulsar : public QObject {
public:
    explicit RechazoAlPulsar(QWidget &Ventana);
    ~RechazoAlPulsar() override;

    // Whether the press being delivered to a widget of the window left one
    // of its controls with a refusal.
    bool rechazado() const { return m_rechazado; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_ventana;
    // The failed handlers counted when a press took the focus out of a
    // control of the window, until that press arrives.
    std::optional<unsigned long> m_fallosAlSalir;
    bool m_rechazado = false;
};
