/*
 * Keeps the field link and caption labels that every data-aware control shares, along with helpers
 * for Enter-as-Tab, the key handler and writing on exit. The constructor wires the link's
 * callbacks to the control: a data change shows the field again through the subclass's showField,
 * and a focus request focuses the control. A new data source or field name first goes through
 * enlaceCambiado; only a new data source shows the field at once.
 */
#include "components/qvControlDatos.h"

#include "components/qvEnlaceCampo_p.h"
#include "components/qvEtiquetas_p.h"
#include "components/qvRuedaSinFoco.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/SendKeys.h"

#include <QTimer>
#include <QWidget>

TqvControlDatos::TqvControlDatos(QWidget *Control)
    : m_link(std::make_unique<TqvEnlaceCampo>()), m_etiquetas(std::make_unique<TqvEtiquetas>())
{
    // showField is virtual, but the lambda runs only when the link fires later, not while this
    // base is being built.
    m_link->onDataChange = [this]() { showField(); };
    // Control is captured as a raw pointer, so the destructor clears this callback.
    m_link->onFocus = [Control]() {
        Control->setFocus();
        return true;
    };
    // The pickers among the controls change with the wheel only when focused.
    TqvRuedaSinFoco::Instalar(Control);
}

TqvControlDatos::~TqvControlDatos()
{
    // The control is gone by now: the link must not call back into it while
    // it detaches from its data source.
    m_link->onDataChange = nullptr;
    m_link->onStateChange = nullptr;
    m_link->onUpdateData = nullptr;
    m_link->onFocus = nullptr;
}

ds::DataSource *TqvControlDatos::DataSource() const
{
    return m_link->dataSource();
}

void TqvControlDatos::setDataSource(ds::DataSource *source)
{
    m_link->setDataSource(source);
    enlaceCambiado();
    showField();
}

QString TqvControlDatos::DataField() const
{
    return m_link->fieldName();
}

void TqvControlDatos::setDataField(const QString &name)
{
    m_link->setFieldName(name);
    enlaceCambiado();
}

ds::Field *TqvControlDatos::Field() const
{
    return m_link->field();
}

bool TqvControlDatos::Etiqueta() const
{
    return m_etiquetas->Etiqueta;
}

void TqvControlDatos::setEtiqueta(bool on)
{
    m_etiquetas->Etiqueta = on;
}

QLabel *TqvControlDatos::Etiqueta1() const
{
    return m_etiquetas->Etiqueta1;
}

void TqvControlDatos::setEtiqueta1(QLabel *label)
{
    QLabel *anterior = m_etiquetas->Etiqueta1;
    m_etiquetas->Etiqueta1 = label;
    etiquetaCambiada(anterior, label);
}

QLabel *TqvControlDatos::Etiqueta2() const
{
    return m_etiquetas->Etiqueta2;
}

void TqvControlDatos::setEtiqueta2(QLabel *label)
{
    QLabel *anterior = m_etiquetas->Etiqueta2;
    m_etiquetas->Etiqueta2 = label;
    etiquetaCambiada(anterior, label);
}

void TqvControlDatos::etiquetaCambiada(QLabel *, QLabel *) {}

bool TqvControlDatos::moverConTecla(int key, bool Flechas)
{
    if (!m_enterToTab)
        return false;
    if (key == Qt::Key_Return || key == Qt::Key_Enter || (Flechas && key == Qt::Key_Down)) {
        // The Tab is sent as a keystroke, so the focus follows the window's normal tab order;
        // Shift+Tab goes back.
        ui::sendKeys(QStringLiteral("{TAB}"), false);
        return true;
    }
    if (Flechas && key == Qt::Key_Up) {
        ui::sendKeys(QStringLiteral("+{TAB}"), false);
        return true;
    }
    return false;
}

bool TqvControlDatos::escribirAlSalir(QWidget *Control, const std::function<void()> &Escribir)
{
    // escrito is set false just before Escribir runs and true just after it, so it stays false
    // only when Escribir does not finish inside guardEvent.
    bool escrito = true;
    ui::guardEvent([&]() {
        escrito = false;
        Escribir();
        escrito = true;
    });
    if (!escrito)
        QTimer::singleShot(0, Control, [Control]() { Control->setFocus(); });
    return escrito;
}

void TqvControlDatos::avisarTecla(int &key, Qt::KeyboardModifiers shift)
{
    // key is passed by reference, so a change the handler makes reaches the caller's
    // keyPressEvent.
    if (OnKeyDown)
        ui::guardEvent([&]() { OnKeyDown(key, shift); });
}
