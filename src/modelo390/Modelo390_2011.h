#pragma once

#include <QDialog>

// The Modelo 390 return window of the 2011 layout, shown modally by the start-up.
class TFormModelo390_2011 : public QDialog {
    Q_OBJECT
public:
    explicit TFormModelo390_2011(QWidget *parent = nullptr);
};

extern TFormModelo390_2011 *FormModelo390_2011;
