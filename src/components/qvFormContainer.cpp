/*
 * Hosts forms as child widgets and shows one at a time, each with its own alignment. m_forms pairs
 * each embedded form with its alignment, m_order records the order forms were presented in, and
 * m_active is the current form. forget() takes a form out of all three when it is destroyed or
 * passed to DestroyForm. ShowForm and ShowFormEx first ask the current form to let go, then embed
 * the new form, hide the others, and place and raise it. Placement is redone on every resize, and
 * a background picture is drawn centred behind the forms.
 */
#include "components/qvFormContainer.h"

#include "components/qvFormularioSaliente.h"

#include <QApplication>
#include <QPainter>
#include <QResizeEvent>

TqvFormContainer::TqvFormContainer(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
}

TqvFormContainer::~TqvFormContainer()
{
    // The forms die with the container's children, after its own members.
    for (const Embedded &embedded : std::as_const(m_forms))
        if (embedded.form)
            disconnect(embedded.form, nullptr, this, nullptr);
}

// The pointer is into m_forms, so an append or a removal invalidates it.
TqvFormContainer::Embedded *TqvFormContainer::find(const QWidget *form)
{
    for (Embedded &embedded : m_forms)
        if (embedded.form == form)
            return &embedded;
    return nullptr;
}

bool TqvFormContainer::ContainsForm(const QWidget *form) const
{
    for (const Embedded &embedded : m_forms)
        if (embedded.form == form)
            return true;
    return false;
}

QList<QWidget *> TqvFormContainer::FormsOrder() const
{
    QList<QWidget *> forms;
    for (const QPointer<QWidget> &form : m_order)
        if (form)
            forms << form.data();
    return forms;
}

void TqvFormContainer::embed(QWidget *form, TFormContainerAlign align)
{
    // A form embedded again only takes the new alignment; it is not connected a second time.
    if (Embedded *embedded = find(form)) {
        embedded->align = align;
        return;
    }
    form->setParent(this);
    // Qt::Widget makes a form that was a top-level window draw inside the container.
    form->setWindowFlags(Qt::Widget);
    m_forms.append({form, align});
    // A form destroyed elsewhere leaves the container's lists.
    connect(form, &QObject::destroyed, this, [this, form]() { forget(form); });
}

void TqvFormContainer::forget(QWidget *form)
{
    // Entries whose guard has already gone null are dropped as well.
    m_forms.removeIf([form](const Embedded &e) { return e.form.isNull() || e.form == form; });
    m_order.removeIf([form](const QPointer<QWidget> &f) { return f.isNull() || f == form; });
    if (m_active == form)
        m_active = nullptr;
}

void TqvFormContainer::place(const Embedded &embedded)
{
    QWidget *form = embedded.form;
    if (!form)
        return;
    const QSize size = form->size();
    switch (embedded.align) {
    case fcfaClient:
        form->setGeometry(rect());
        break;
    case fcfaCenter:
    case fcfaMainFormCenter:
        // Example: in an 800×600 container a 300×200 form goes to (250, 200); a form wider or
        // taller than the container is clamped to 0 on that side.
        form->move(qMax(0, (width() - size.width()) / 2), qMax(0, (height() - size.height()) / 2));
        break;
    case fcfaNone:
        break;
    case fcfaDefault:
    case fcfaTopLeft:
        form->move(0, 0);
        break;
    }
}

void TqvFormContainer::present(QWidget *form, bool destroyCurrent)
{
    // Moving the form to the end keeps it single in m_order and makes it LastForm.
    m_order.removeIf([form](const QPointer<QWidget> &f) { return f.isNull() || f == form; });
    m_order.append(form);
    QWidget *previous = m_active;
    m_active = form;
    for (const Embedded &embedded : std::as_const(m_forms))
        if (embedded.form && embedded.form != form)
            embedded.form->hide();
    if (Embedded *embedded = find(form))
        place(*embedded);
    form->show();
    form->raise();
    // The previous form is destroyed only after the new one is shown.
    if (destroyCurrent && previous && previous != form)
        DestroyForm(previous);
}

bool TqvFormContainer::DejarFormularioActivo()
{
    auto *saliente = dynamic_cast<TqvFormularioSaliente *>(m_active.data());
    // True when the active form is not a TqvFormularioSaliente, when it is hidden, or when it
    // agrees to be left.
    return !saliente || m_active->isHidden() || saliente->DejarFormulario();
}

bool TqvFormContainer::ShowFormEx(QWidget *AForm, bool DestroyCurrent, TFormContainerAlign Align)
{
    if (!AForm)
        return false;
    // Presenting the current form again skips the check.
    if (AForm != m_active && !DejarFormularioActivo())
        return false;
    embed(AForm, Align);
    present(AForm, DestroyCurrent);
    // The focus moves only if it is not already in the form.
    if (!AForm->isAncestorOf(QApplication::focusWidget()) && QApplication::focusWidget() != AForm)
        AForm->setFocus();
    return true;
}

bool TqvFormContainer::ShowForm(QWidget *AForm, bool DestroyCurrent)
{
    if (!AForm)
        return false;
    if (AForm != m_active && !DejarFormularioActivo())
        return false;
    const Embedded *embedded = find(AForm);
    // An embedded form keeps its alignment; a new form takes fcfaDefault, which puts it at the top
    // left.
    embed(AForm, embedded ? embedded->align : fcfaDefault);
    present(AForm, DestroyCurrent);
    return true;
}

void TqvFormContainer::DestroyForm(QWidget *AForm)
{
    if (!AForm)
        return;
    forget(AForm);
    // Closed, not only hidden: a window's closing step runs however it
    // leaves the container.
    AForm->close();
    // A closeEvent may refuse close(), which then leaves the widget shown, so the form is hidden
    // regardless.
    AForm->hide();
    // Later: the form may be destroying itself from one of its own handlers.
    AForm->deleteLater();
}

QWidget *TqvFormContainer::LastForm() const
{
    for (auto it = m_order.crbegin(); it != m_order.crend(); ++it)
        if (*it)
            return it->data();
    return nullptr;
}

void TqvFormContainer::setBackgroundPicture(const QPixmap &picture)
{
    m_picture = picture;
    update();
}

void TqvFormContainer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Not isVisible(): a form shown before the main window is, at start-up,
    // is not visible yet when the container gets its first size.
    for (const Embedded &embedded : std::as_const(m_forms))
        if (embedded.form && !embedded.form->isHidden())
            place(embedded);
}

void TqvFormContainer::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    // A picture larger than the container gets negative offsets and is cropped equally on both
    // sides.
    painter.drawPixmap((width() - m_picture.width()) / 2, (height() - m_picture.height()) / 2, m_picture);
}
