#pragma once

#include <QDialog>

// The base of every dialog of the program that closes with "Aceptar": the
// one place an acceptance passes. Before the dialog closes with OK, every
// text box in it is checked with the filter its typing goes through (a text
// the program placed in it included), then the dialog's own check
// (Aceptable) runs. A refusal tells the user, naming the box where there is
// one, and keeps the dialog open with all its typing, the focus in the box
// refused. Cancelling, Escape and the close box are never refused.
class TqvDialogo : public QDialog {
    Q_OBJECT
public:
    explicit TqvDialogo(QWidget *parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());

    void done(int r) override;

protected:
    // The dialog's own check before it closes with OK; false keeps it open
    // (the user has been told why, and the box to mend has the focus).
    virtual bool Aceptable() { return true; }
};
