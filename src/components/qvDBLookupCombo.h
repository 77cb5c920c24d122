#pragma once

#include <QComboBox>
#include <QPointer>

#include <functional>
#include <memory>

class QLabel;
class TqvEnlaceCampo;
struct TqvEtiquetas;

namespace ds {
class DataSet;
class DataSource;
class Field;
}

// A data-aware combo whose list comes from another dataset: it shows the
// lookup table's display field and stores the chosen row's key field in
// its own field. Enter moves to the next control; the arrow keys change the
// choice.
class TqvDBLookupCombo : public QComboBox {
    Q_OBJECT
public:
    using KeyEvent = std::function<void(int &key, Qt::KeyboardModifiers shift)>;

    explicit TqvDBLookupCombo(QWidget *parent = nullptr);
    ~TqvDBLookupCombo() override;

    ds::DataSource *DataSource() const;
    void setDataSource(ds::DataSource *source);
    QString DataField() const;
    void setDataField(const QString &name);
    ds::Field *Field() const;

    ds::DataSet *LookupTable() const { return m_lookupTable; }
    void setLookupTable(ds::DataSet *table);
    // The key field of the lookup table and the field shown.
    QString LookupField() const { return m_lookupField; }
    void setLookupField(const QString &name);
    QString DisplayField() const { return m_displayField; }
    void setDisplayField(const QString &name);
    // Reads the lookup table's rows into the list again.
    void RefreshList();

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
    void showPopup() override;

private:
    void showField();
    void choose(int index);

    std::unique_ptr<TqvEnlaceCampo> m_link;
    std::unique_ptr<TqvEtiquetas> m_etiquetas;
    QPointer<ds::DataSet> m_lookupTable;
    QString m_lookupField;
    QString m_displayField;
    bool m_enterToTab = true;
    bool m_showing = false;
};
