/*
 * Edits a text field in a multi-line editor. The first change of text starts the dataset's edit;
 * if the edit is refused, the field's value is shown again and the typing is lost. m_showing keeps
 * the editor's own setPlainText calls from counting as typing. m_modified marks text not yet
 * written; UpdateRecord writes it when the memo loses focus or the link asks for the record's
 * data.
 */
#include "components/qvDBMemo.h"

#include "components/qvEnlaceCampo_p.h"
#include "components/qvEtiquetas_p.h"
#include "components/qvFiltroTecleo.h"
#include "platform/dataset/Field.h"
#include "platform/ui/EventGuard.h"

TqvDBMemo::TqvDBMemo(QWidget *parent) : QPlainTextEdit(parent), TqvControlDatos(this)
{
    m_enterToTab = false;
    // What is typed or pasted is what the database can hold.
    TqvFiltroTecleo::InstalarTextoGuardable(this);
    // Read-only follows canModify only while a data source is set.
    m_link->onStateChange = [this]() {
        if (m_link->dataSource())
            setReadOnly(!m_link->canModify());
    };
    m_link->onUpdateData = [this]() { UpdateRecord(); };
    connect(this, &QPlainTextEdit::textChanged, this, [this]() {
        if (m_showing || !m_link->field())
            return;
        const QString typed = toPlainText();
        const int cursor = textCursor().position();
        if (!m_link->edit()) {
            ui::guardEvent([this]() { showField(); });
            return;
        }
        // Starting the edit shows the record again: keep what was typed.
        if (toPlainText() != typed) {
            m_showing = true;
            setPlainText(typed);
            QTextCursor c = textCursor();
            c.setPosition(qMin(cursor, int(typed.size())));
            setTextCursor(c);
            m_showing = false;
        }
        m_modified = true;
    });
}

TqvDBMemo::~TqvDBMemo() = default;

void TqvDBMemo::enlaceCambiado()
{
    m_link->onStateChange();
}

void TqvDBMemo::showField()
{
    m_showing = true;
    ds::Field *field = m_link->field();
    setPlainText(field ? field->asString() : QString());
    m_showing = false;
    // Cleared after showing, so a value just read from the field is not written back to it.
    m_modified = false;
}

void TqvDBMemo::UpdateRecord()
{
    ds::Field *field = m_link->field();
    if (!m_modified || !field)
        return;
    field->setAsString(toPlainText());
    m_modified = false;
}

void TqvDBMemo::focusInEvent(QFocusEvent *event)
{
    m_etiquetas->resaltar(true);
    QPlainTextEdit::focusInEvent(event);
    emit Enter();
}

void TqvDBMemo::focusOutEvent(QFocusEvent *event)
{
    // Writes before the labels are restored and Exit is emitted, so handlers of Exit see the field
    // already updated.
    ui::guardEvent([this]() { UpdateRecord(); });
    m_etiquetas->restaurar(true);
    QPlainTextEdit::focusOutEvent(event);
    emit Exit();
}
