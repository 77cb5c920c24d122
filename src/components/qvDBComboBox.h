#pragma once

#include <QComboBox>

#include <functional>
#include <memory>

class QLabel;
class TqvEnlaceCampo;
struct TqvEtiquetas;

namespace ds {
class DataSource;
class Field;
}

// A data-aware combo box: a list of items, each a text shown and, after a
// Tab, the value stored ("Sí\tX"); an item without a Tab stores its text.
// Enter moves to the next control; the arrow keys change the choice.
class TqvDBComboBox : public QComboBox {
    Q_OBJECT
public:
    using KeyEvent = std::function<void(int &key, Qt::KeyboardModifiers shift)>;

    explicit TqvDBComboBox(QWidget *parent = nullptr);
    ~TqvDBComboBox() override;

    ds::DataSource *DataSource() const;
    void setDataSource(ds::DataSource *source);
    QString DataField() const;
    void setDataField(const QString &name);
    ds::Field *Field() const;

    void setItems(const QStringList &items);
    // The value stored for the item chosen now; NULL for none.
    QVariant Value() const;

    bool EnterToTab() const { return m_enterToTab; }
    void setEnterToTab(bool on) { m_enterToTab = on; }
    bool Etiqueta() const;
    void setEtiqueta(bool on);
    void setEtiqueta1(QLabel *label);
    void setEtiqueta2(QLabel *label);

    KeyEvent OnKeyDown;

signals:
    void Enter();
    void Exit();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showField();
    void choose(int index);

    std::unique_ptr<TqvEnlaceCampo> m_link;
    std::unique_ptr<TqvEtiquetas> m_etiquetas;
    bool m_enterToTab = true;
    bool m_showing = false;
};
