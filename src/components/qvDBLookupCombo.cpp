#include "components/qvDBLookupCombo.h"

#include "components/qvEnlaceCampo_p.h"
#include "components/qvEtiquetas_p.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"
#include "platform/ui/EventGuard.h"

#include <QAbstractItemView>
#include <QKeyEvent>

TqvDBLookupCombo::TqvDBLookupCombo(QWidget *parent)
    : QComboBox(parent),
      TqvControlDatos(this)
{
    connect(this, &QComboBox::activated, this, [this](int index) { ui::guardEvent([&]() { choose(index); }); });
}

TqvDBLookupCombo::~TqvDBLookupCombo() = default;

void TqvDBLookupCombo::setLookupTable(ds::DataSet *table)
{
    m_lookupTable = table;
    RefreshList();
}

void TqvDBLookupCombo::setLookupField(const QString &name)
{
    m_lookupField = name;
    RefreshList();
}

void TqvDBLookupCombo::setDisplayField(const QString &name)
{
    m_displayField = name;
    RefreshList();
}

void TqvDBLookupCombo::RefreshList()
{
    m_showing = true;
    const QVariant anterior = currentData();
    clear();
    ds::Field *key = m_lookupTable && m_lookupTable->active() ? m_lookupTable->findField(m_lookupField) : nullptr;
    ds::Field *shown = key ? m_lookupTable->findField(m_displayField.isEmpty() ? m_lookupField : m_displayField)
                           : nullptr;
    if (key && shown) {
        for (int row = 0; row < m_lookupTable->recordCount(); ++row)
            addItem(m_lookupTable->displayTextAt(row, *shown), m_lookupTable->valueAt(row, *key));
    }
    m_showing = false;
    if (!m_link->field()) {
        // Unbound, the choice is the combo's own: it stays when it is still listed.
        setCurrentIndex(anterior.isValid() ? findData(anterior) : -1);
        return;
    }
    showField();
}

void TqvDBLookupCombo::showField()
{
    if (m_showing)
        return;
    m_showing = true;
    ds::Field *field = m_link->field();
    int index = -1;
    if (field && !field->isNull()) {
        for (int i = 0; i < count() && index < 0; ++i) {
            if (itemData(i).toString() == field->asString())
                index = i;
        }
    }
    setCurrentIndex(index);
    m_showing = false;
}

void TqvDBLookupCombo::choose(int index)
{
    ds::Field *field = m_link->field();
    if (m_showing || !field)
        return;
    if (!m_link->edit()) {
        showField();
        return;
    }
    field->setValue(index < 0 ? QVariant() : itemData(index));
}

void TqvDBLookupCombo::resolveTyped()
{
    if (!isEditable())
        return;
    const QString typed = currentText();
    const int current = currentIndex();
    const QString shown = current >= 0 ? itemText(current) : QString();
    if (typed == shown)
        return;
    int index = findText(typed, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0)
        index = findText(typed, Qt::MatchFixedString);
    if (index >= 0) {
        setCurrentIndex(index);
        emit activated(index);
        return;
    }
    setEditText(shown);
    if (!typed.trimmed().isEmpty())
        emit NotInList(typed);
}

void TqvDBLookupCombo::showPopup()
{
    // The lookup table may have changed since the list was read.
    ui::guardEvent([this]() { RefreshList(); });
    emit DropDown();
    QComboBox::showPopup();
}

void TqvDBLookupCombo::hidePopup()
{
    // Qt also hides a list that never dropped down (the combo hidden with
    // its page, or disabled): that closes nothing up.
    const bool abierta = view()->isVisible();
    QComboBox::hidePopup();
    if (abierta)
        emit CloseUp();
}

void TqvDBLookupCombo::keyPressEvent(QKeyEvent *event)
{
    int key = event->key();
    // Enter ends the typing here: the combo's own handling would choose the
    // row a second time.
    const bool typed = isEditable() && (key == Qt::Key_Return || key == Qt::Key_Enter) && !view()->isVisible();
    if (typed)
        ui::guardEvent([this]() { resolveTyped(); });
    const bool handled = moverConTecla(key, false);
    avisarTecla(key, event->modifiers());
    if (handled || typed) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void TqvDBLookupCombo::focusInEvent(QFocusEvent *event)
{
    m_etiquetas->resaltar(true);
    QComboBox::focusInEvent(event);
    emit Enter();
}

void TqvDBLookupCombo::focusOutEvent(QFocusEvent *event)
{
    m_etiquetas->restaurar(true);
    // Another window taking the focus (a notice refusing a key, another
    // program) or the list's popup is no leaving of the box: what is typed
    // stays for the user to go on with.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
        ui::guardEvent([this]() { resolveTyped(); });
    QComboBox::focusOutEvent(event);
    emit Exit();
}
