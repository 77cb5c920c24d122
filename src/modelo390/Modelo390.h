#pragma once

#include <QDialog>

// The Modelo 390 return window, shown modally by the start-up.
class TFormModelo390 : public QDialog {
    Q_OBJECT
public:
    explicit TFormModelo390(QWidget *parent = nullptr);
};

extern TFormModelo390 *FormModelo390;
