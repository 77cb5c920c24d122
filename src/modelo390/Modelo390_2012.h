#pragma once

#include <QDialog>

// The Modelo 390 return window of the 2012 layout, shown modally by the start-up.
class TFormModelo390_2012 : public QDialog {
    Q_OBJECT
public:
    explicit TFormModelo390_2012(QWidget *parent = nullptr);
};

extern TFormModelo390_2012 *FormModelo390_2012;
