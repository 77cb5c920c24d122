#include "components/qvDBComboBox.h"

#include "components/qvEnlaceCampo_p.h"
#include "components/qvEtiquetas_p.h"
#include "platform/dataset/Field.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/SendKeys.h"

#include <QKeyEvent>

TqvDBComboBox::TqvDBComboBox(QWidget *parent)
    : QComboBox(parent),
      m_link(std::make_unique<TqvEnlaceCampo>()),
      m_etiquetas(std::make_unique<TqvEtiquetas>())
{
    m_link->onDataChange = [this]() { showField(); };
    m_link->onFocus = [this]() {
        setFocus();
        return true;
    };
    connect(this, &QComboBox::activated, this, [this](int index) { ui::guardEvent([&]() { choose(index); }); });
}

TqvDBComboBox::~TqvDBComboBox() = default;

ds::DataSource *TqvDBComboBox::DataSource() const
{
    return m_link->dataSource();
}

void TqvDBComboBox::setDataSource(ds::DataSource *source)
{
    m_link->setDataSource(source);
    showField();
}

QString TqvDBComboBox::DataField() const
{
    return m_link->fieldName();
}

void TqvDBComboBox::setDataField(const QString &name)
{
    m_link->setFieldName(name);
}

ds::Field *TqvDBComboBox::Field() const
{
    return m_link->field();
}

void TqvDBComboBox::setItems(const QStringList &items)
{
    m_showing = true;
    clear();
    for (const QString &item : items) {
        const int tab = int(item.indexOf(QLatin1Char('\t')));
        if (tab < 0)
            addItem(item, item);
        else
            addItem(item.left(tab), item.mid(tab + 1));
    }
    m_showing = false;
    showField();
}

QVariant TqvDBComboBox::Value() const
{
    return currentIndex() < 0 ? QVariant() : currentData();
}

bool TqvDBComboBox::Etiqueta() const
{
    return m_etiquetas->Etiqueta;
}

void TqvDBComboBox::setEtiqueta(bool on)
{
    m_etiquetas->Etiqueta = on;
}

void TqvDBComboBox::setEtiqueta1(QLabel *label)
{
    m_etiquetas->Etiqueta1 = label;
}

void TqvDBComboBox::setEtiqueta2(QLabel *label)
{
    m_etiquetas->Etiqueta2 = label;
}

void TqvDBComboBox::showField()
{
    m_showing = true;
    ds::Field *field = m_link->field();
    setCurrentIndex(field && !field->isNull() ? findData(field->asString()) : -1);
    m_showing = false;
}

void TqvDBComboBox::choose(int index)
{
    ds::Field *field = m_link->field();
    if (m_showing || !field)
        return;
    if (!m_link->edit()) {
        showField();
        return;
    }
    field->setValue(index < 0 ? QVariant() : itemData(index));
}

void TqvDBComboBox::keyPressEvent(QKeyEvent *event)
{
    int key = event->key();
    const bool handled = m_enterToTab && (key == Qt::Key_Return || key == Qt::Key_Enter);
    if (handled)
        ui::sendKeys(QStringLiteral("{TAB}"), false);
    if (OnKeyDown)
        ui::guardEvent([&]() { OnKeyDown(key, event->modifiers()); });
    if (handled) {
        event->accept();
        return;
    }
    // The arrow keys change the choice, which the field hears as activated.
    QComboBox::keyPressEvent(event);
}

void TqvDBComboBox::focusInEvent(QFocusEvent *event)
{
    m_etiquetas->resaltar(true);
    QComboBox::focusInEvent(event);
    emit Enter();
}

void TqvDBComboBox::focusOutEvent(QFocusEvent *event)
{
    m_etiquetas->restaurar(true);
    QComboBox::focusOutEvent(event);
    emit Exit();
}
