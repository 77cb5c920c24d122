#pragma once

#include <Qt>
#include <QString>

#include <functional>
#include <memory>

class QLabel;
class QWidget;
class TqvEnlaceCampo;
struct TqvEtiquetas;

namespace ds {
class DataSource;
class Field;
}

// What every data-aware control shares: the link to one field of its data
// source, the caption labels lit while it has the focus, Enter as Tab and
// the key handler. The control says how it shows its field.
class TqvControlDatos {
public:
    // key: the key pressed (Qt::Key); the handler may read or change it.
    using KeyEvent = std::function<void(int &key, Qt::KeyboardModifiers shift)>;

    virtual ~TqvControlDatos();
    TqvControlDatos(const TqvControlDatos &) = delete;
    TqvControlDatos &operator=(const TqvControlDatos &) = delete;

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

    KeyEvent OnKeyDown;

    // What a button does before it acts: the focused data-aware control (or
    // a grid's cell being typed) is left as Tab would leave it, its text
    // written into its field and its exit rules run, the focus passing to
    // Boton meanwhile; then the control has the focus again. False when the
    // control refused what was typed (its refusal shown): the button then
    // does nothing, and the focus is back where the fault is.
    static bool SalirDelControlActivo(QWidget *Boton);

protected:
    // Control: the widget itself, focused when its dataset asks for the
    // field's control.
    explicit TqvControlDatos(QWidget *Control);

    // Shows the field's value again: the record or the binding changed.
    virtual void showField() = 0;
    // After a new data source or field name, before the field is shown.
    virtual void enlaceCambiado() {}
    // A caption label replaced another (either may be null).
    virtual void etiquetaCambiada(QLabel *anterior, QLabel *nueva);

    // While EnterToTab: Enter (and with Flechas, Down) moves to the next
    // control, Up (with Flechas) to the previous one. True when it moved.
    bool moverConTecla(int key, bool Flechas);
    // The key handler hears the key, and may change it.
    void avisarTecla(int &key, Qt::KeyboardModifiers shift);
    // Writes the control's value as the focus leaves it (Escribir). A write
    // that fails, its error reported, brings the focus back to Control with
    // what was typed, so the user stays where the fault is. True when written.
    static bool escribirAlSalir(QWidget *Control, const std::function<void()> &Escribir);

    std::unique_ptr<TqvEnlaceCampo> m_link;
    std::unique_ptr<TqvEtiquetas> m_etiquetas;
    bool m_enterToTab = true;
};
