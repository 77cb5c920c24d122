/*
 * Binds a combo box to one field. Each item shows a text and carries the value to store, and the
 * current item follows the field. A choice the user makes is written only after the link starts an
 * edit. m_showing marks index changes the code makes itself, so they are not written back.
 */
#include "components/qvDBComboBox.h"

#include "components/qvEnlaceCampo_p.h"
#include "components/qvEtiquetas_p.h"
#include "platform/dataset/Field.h"
#include "platform/ui/EventGuard.h"

#include <QKeyEvent>

TqvDBComboBox::TqvDBComboBox(QWidget *parent)
    : QComboBox(parent),
      TqvControlDatos(this)
{
    // Only activated, which fires on the user's choices, writes to the field; setCurrentIndex
    // calls made by showField do not.
    connect(this, &QComboBox::activated, this, [this](int index) { ui::guardEvent([&]() { choose(index); }); });
}

TqvDBComboBox::~TqvDBComboBox() = default;

void TqvDBComboBox::setItems(const QStringList &items)
{
    m_showing = true;
    clear();
    for (const QString &item : items) {
        // For "Sí\tX" tab is 2, so the item shows "Sí" and stores "X".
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

void TqvDBComboBox::showField()
{
    m_showing = true;
    ds::Field *field = m_link->field();
    // The field's text is matched against the item data; no field, a null value or no match leaves
    // no item selected (-1).
    setCurrentIndex(field && !field->isNull() ? findData(field->asString()) : -1);
    m_showing = false;
}

void TqvDBComboBox::choose(int index)
{
    ds::Field *field = m_link->field();
    if (m_showing || !field)
        return;
    // When the edit cannot start, showing the field again undoes the user's choice.
    if (!m_link->edit()) {
        showField();
        return;
    }
    field->setValue(index < 0 ? QVariant() : itemData(index));
}

void TqvDBComboBox::keyPressEvent(QKeyEvent *event)
{
    int key = event->key();
    const bool handled = moverConTecla(key, false);
    avisarTecla(key, event->modifiers());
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
