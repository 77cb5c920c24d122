#include "modelo390/Modelo390_2011.h"

#include "app/StandInWindow.h"

#include <QDialogButtonBox>
#include <QLayout>

TFormModelo390_2011 *FormModelo390_2011 = nullptr;

TFormModelo390_2011::TFormModelo390_2011(QWidget *parent) : QDialog(parent)
{
    buildStandInWindow(this, QStringLiteral("Modelo 390 (2011)"));
    resize(640, 400);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout()->addWidget(buttons);
}
