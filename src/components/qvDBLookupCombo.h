#pragma once

#include "components/qvControlDatos.h"

#include <QComboBox>
#include <QPointer>

namespace ds {
class DataSet;
}

// A data-aware combo whose list comes from another dataset: it shows the
// lookup table's display field and stores the chosen row's key field in
// its own field. Enter moves to the next control; the arrow keys change the
// choice. Made editable, a name typed into it chooses the row of that name
// when the user presses Enter or leaves it; a name of no row is refused.
class TqvDBLookupCombo : public QComboBox, public TqvControlDatos {
    Q_OBJECT
public:
    explicit TqvDBLookupCombo(QWidget *parent = nullptr);
    ~TqvDBLookupCombo() override;

    ds::DataSet *LookupTable() const { return m_lookupTable; }
    void setLookupTable(ds::DataSet *table);
    // The key field of the lookup table and the field shown.
    QString LookupField() const { return m_lookupField; }
    void setLookupField(const QString &name);
    QString DisplayField() const { return m_displayField; }
    void setDisplayField(const QString &name);
    // Reads the lookup table's rows into the list again.
    void RefreshList();
    void showPopup() override;
    void hidePopup() override;

signals:
    void Enter();
    void Exit();
    // The list drops down, and closes (with or without a choice; a choice
    // also emits activated).
    void DropDown();
    void CloseUp();
    // A typed text that names no row of the list; the combo has gone back
    // to the row it showed.
    void NotInList(const QString &Texto);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showField() override;
    void choose(int index);
    // Editable: the row that the typed text names is chosen; any other text
    // is refused.
    void resolveTyped();

    QPointer<ds::DataSet> m_lookupTable;
    QString m_lookupField;
    QString m_displayField;
    bool m_showing = false;
};
