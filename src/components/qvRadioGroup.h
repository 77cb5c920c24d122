#pragma once

#include <QColor>
#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QGridLayout;

// A radio group (a caption, a list of items, the index of the chosen one)
// framed with curved corners in a colour of its choice.
class TqvRadioGroup : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(QColor BorderColor READ BorderColor WRITE setBorderColor)
public:
    explicit TqvRadioGroup(QWidget *parent = nullptr);

    QColor BorderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &color);

    void setItems(const QStringList &items, int columns = 1);
    QStringList Items() const { return m_items; }
    // -1 when no item is chosen.
    int ItemIndex() const;
    void setItemIndex(int index);

signals:
    void Click();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_borderColor;
    QStringList m_items;
    QButtonGroup *m_buttons;
    QGridLayout *m_layout;
};
