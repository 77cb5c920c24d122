/*
 * Keeps its radio buttons in an exclusive QButtonGroup whose ids are the item indexes, and lays
 * them out in a grid column by column. ItemIndex and setItemIndex go through those ids. The frame
 * is painted by the shared paintQvGroupFrame instead of the group box style.
 */
#include "components/qvRadioGroup.h"

#include "components/qvFramePainter_p.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

TqvRadioGroup::TqvRadioGroup(QWidget *parent)
    : QGroupBox(parent),
      m_borderColor(palette().color(QPalette::Dark)),
      m_buttons(new QButtonGroup(this)),
      m_layout(new QGridLayout(this))
{
    m_buttons->setExclusive(true);
    // idClicked fires on a click, but not when setItemIndex checks a button from code, so Click
    // reports only clicks.
    connect(m_buttons, &QButtonGroup::idClicked, this, [this](int) { emit Click(); });
}

void TqvRadioGroup::setBorderColor(const QColor &color)
{
    m_borderColor = color;
    update();
}

void TqvRadioGroup::setItems(const QStringList &items, int columns)
{
    // The old buttons are removed and deleted before the new ones are added, and the same grid
    // layout is reused.
    for (QAbstractButton *button : m_buttons->buttons()) {
        m_buttons->removeButton(button);
        delete button;
    }
    m_items = items;
    // perColumn is the ceiling of items divided by columns. For example, 5 items in 2 columns give
    // perColumn 3, so item 4 lands at row 4 % 3 = 1, column 4 / 3 = 1. A columns value below 1
    // puts every item in a single column.
    const int perColumn = columns < 1 ? int(items.size()) : int((items.size() + columns - 1) / columns);
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items.at(i), this);
        m_buttons->addButton(button, i);
        m_layout->addWidget(button, perColumn ? i % perColumn : i, perColumn ? i / perColumn : 0);
    }
}

int TqvRadioGroup::ItemIndex() const
{
    return m_buttons->checkedId();
}

void TqvRadioGroup::setItemIndex(int index)
{
    if (QAbstractButton *button = m_buttons->button(index)) {
        button->setChecked(true);
        return;
    }
    // No item: clear the choice.
    m_buttons->setExclusive(false);
    for (QAbstractButton *button : m_buttons->buttons())
        button->setChecked(false);
    m_buttons->setExclusive(true);
}

void TqvRadioGroup::paintEvent(QPaintEvent *)
{
    paintQvGroupFrame(this, m_borderColor, title());
}
