#pragma once

#include <QDialog>

// What every Modelo 390 return window does around its showing: its opening
// (FormShow) runs once, at the first shown event that is not the system's,
// and its closing (FormClose) once, when the window is done; a window freed
// while shown closes first (cerrarSiMostrada, from the window's own
// destructor). Errors of either go to the program's reporter.
class TFormVentanaModelo390 : public QDialog {
    Q_OBJECT
protected:
    explicit TFormVentanaModelo390(QWidget *parent) : QDialog(parent) {}

    virtual void FormShow() = 0;
    virtual void FormClose() = 0;
    void cerrarSiMostrada();

    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    bool m_mostrada = false;
};
