#pragma once

#include "components/qvControlDatos.h"

#include <QComboBox>

// A data-aware combo box: a list of items, each a text shown and, after a
// Tab, the value stored ("Sí\tX"); an item without a Tab stores its text.
// Enter moves to the next control; the arrow keys change the choice.
class TqvDBComboBox : public QComboBox, public TqvControlDatos {
    Q_OBJECT
public:
    explicit TqvDBComboBox(QWidget *parent = nullptr);
    ~TqvDBComboBox() override;

    void setItems(const QStringList &items);
    // The value stored for the item chosen now; NULL for none.
    QVariant Value() const;

signals:
    void Enter();
    void Exit();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showField() override;
    void choose(int index);

    bool m_showing = false;
};
