#pragma once

#include <QToolButton>

// A tool button of a bar (the navigator's, a grid's export): it takes no
// focus, so before its click acts the box being typed in is left as Tab
// would leave it (TqvControlDatos::SalirDelControlActivo); a value the box
// refuses ends the click there.
class TqvBotonRapido : public QToolButton {
    Q_OBJECT
public:
    explicit TqvBotonRapido(QWidget *parent = nullptr);

    // Off for a button whose work throws away what was typed (the
    // navigator's cancel): a value the box refuses must not keep the user
    // from throwing it away.
    bool DejarControl = true;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};
