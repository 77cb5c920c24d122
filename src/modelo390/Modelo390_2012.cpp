#include "modelo390/Modelo390_2012.h"

#include "app/StandInWindow.h"

#include <QDialogButtonBox>
#include <QLayout>

TFormModelo390_2012 *FormModelo390_2012 = nullptr;

TFormModelo390_2012::TFormModelo390_2012(QWidget *parent) : QDialog(parent)
{
    buildStandInWindow(this, QStringLiteral("Modelo 390 (2012)"));
    resize(640, 400);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout()->addWidget(buttons);
}
