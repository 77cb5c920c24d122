#pragma once

#include "components/qvResalteFoco_p.h"

#include <QLineEdit>

#include <functional>
#include <memory>

class QLabel;
class TqvEnlaceCampo;
struct TqvEtiquetas;

namespace ds {
class DataSource;
class Field;
}

// The data-aware edit of every data-entry window: Enter and Down move to
// the next control and Up to the previous one, the focused edit turns pale
// yellow and bold, its caption labels red and bold, and "." or "," typed in
// a float field becomes the program's decimal separator.
class TqvDBEdit : public QLineEdit {
    Q_OBJECT
public:
    // key: the key pressed (Qt::Key); the handler may read or change it.
    using KeyEvent = std::function<void(int &key, Qt::KeyboardModifiers shift)>;

    explicit TqvDBEdit(QWidget *parent = nullptr);
    ~TqvDBEdit() override;

    ds::DataSource *DataSource() const;
    void setDataSource(ds::DataSource *source);
    QString DataField() const;
    void setDataField(const QString &name);
    // The bound field while the dataset is open.
    ds::Field *Field() const;

    bool EnterToTab() const { return m_enterToTab; }
    void setEnterToTab(bool on) { m_enterToTab = on; }
    bool Etiqueta() const;
    void setEtiqueta(bool on);
    QLabel *Etiqueta1() const;
    void setEtiqueta1(QLabel *label);
    QLabel *Etiqueta2() const;
    void setEtiqueta2(QLabel *label);
    int Tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    // Writes the typed text into the field when it changed since it was
    // shown; errors of the field (a value that does not convert) go on.
    void UpdateRecord();

    KeyEvent OnKeyDown;

signals:
    // Focus entry and exit, after the edit's own work (the typed text is in
    // the field by the time Exit is told).
    void Enter();
    void Exit();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showField();
    void updateReadOnly();
    bool insideGrid() const;
    bool floatField() const;
    void labelDestroyed();

    std::unique_ptr<TqvEnlaceCampo> m_link;
    std::unique_ptr<TqvEtiquetas> m_etiquetas;
    bool m_enterToTab = true;
    int m_tag = 0;
    bool m_modified = false;
    bool m_showing = false;
    TqvResalteFoco m_resalte;
};
