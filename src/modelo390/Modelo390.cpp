#include "modelo390/Modelo390.h"

#include "app/StandInWindow.h"

#include <QDialogButtonBox>
#include <QLayout>

TFormModelo390 *FormModelo390 = nullptr;

TFormModelo390::TFormModelo390(QWidget *parent) : QDialog(parent)
{
    buildStandInWindow(this, QStringLiteral("Modelo 390"));
    resize(640, 400);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout()->addWidget(buttons);
}
