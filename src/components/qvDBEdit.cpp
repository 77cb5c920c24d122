#include "components/qvDBEdit.h"

#include "components/qvCampo.h"
#include "components/qvDBGrid.h"
#include "components/qvEnlaceCampo_p.h"
#include "components/qvEtiquetas_p.h"
#include "components/qvFiltroTecleo.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Tecleo.h"
#include "platform/system/DecimalSeparator.h"
#include "platform/ui/EventGuard.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QScopedValueRollback>
#include <QTimer>
#include <QValidator>

namespace {

// Edits with this tag keep their colour when focused.
constexpr int kTagSinColor = 9999;

bool validFloatChar(QChar c)
{
    return c.isDigit() || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('E')
           || c == QLatin1Char('e') || c == decimals::separator();
}

} // namespace

TqvDBEdit::TqvDBEdit(QWidget *parent)
    : QLineEdit(parent),
      TqvControlDatos(this)
{
    m_link->onStateChange = [this]() { updateReadOnly(); };
    m_link->onUpdateData = [this]() { UpdateRecord(); };
    // What the database cannot hold is refused where it is typed or pasted.
    TqvFiltroTecleo::InstalarTextoGuardable(this);
    connect(this, &QLineEdit::textEdited, this, [this]() {
        // A change the noted keys do not account for (a paste, a cut, an
        // undo): the text is again what was typed.
        if (!m_anotando)
            m_desviado = false;
        if (m_showing || !m_link->field())
            return;
        // The first keystroke puts the dataset into edit; the field hears of
        // the text when the edit is left or the record posted.
        const QString typed = text();
        const int cursor = cursorPosition();
        if (m_link->edit()) {
            // Starting the edit shows the record again: keep what was typed.
            if (text() != typed) {
                m_showing = true;
                setText(typed);
                setCursorPosition(cursor);
                m_showing = false;
            }
            m_modified = true;
        } else {
            ui::guardEvent([this]() { showField(); });
        }
    });
}

TqvDBEdit::~TqvDBEdit() = default;

void TqvDBEdit::etiquetaCambiada(QLabel *anterior, QLabel *nueva)
{
    if (anterior)
        disconnect(anterior, &QObject::destroyed, this, nullptr);
    if (nueva)
        connect(nueva, &QObject::destroyed, this, [this]() { labelDestroyed(); });
}

void TqvDBEdit::labelDestroyed()
{
    // QPointer has cleared the reference by now, or is about to: the label
    // still being destroyed counts as gone.
    QTimer::singleShot(0, this, [this]() {
        if (!m_etiquetas->Etiqueta1 && !m_etiquetas->Etiqueta2)
            m_etiquetas->Etiqueta = false;
    });
}

void TqvDBEdit::showField()
{
    m_showing = true;
    ds::Field *field = m_link->field();
    if (!field)
        setText(QString());
    else
        setText(hasFocus() ? field->text() : field->displayText());
    // A text longer than the box shows its beginning while the user is
    // elsewhere.
    if (!hasFocus())
        setCursorPosition(0);
    m_showing = false;
    m_modified = false;
    m_desviado = false;
}

void TqvDBEdit::updateReadOnly()
{
    if (m_soloLectura)
        setReadOnly(true);
    else if (m_link->dataSource())
        setReadOnly(!m_link->canModify());
}

void TqvDBEdit::UpdateRecord()
{
    ds::Field *field = m_link->field();
    if (!m_modified || !field)
        return;
    try {
        const ds::TecleoEnCurso tecleo(Tecleado());
        field->setText(text());
    } catch (...) {
        // Refused once: the field keeps the value it had, and so does the
        // box, so that no later write (leaving it, a post, a scroll) brings
        // the refused text back with its notice.
        m_modified = false;
        showField();
        selectAll();
        throw;
    }
    m_modified = false;
}

void TqvDBEdit::Descartar()
{
    if (m_modified)
        showField();
}

bool TqvDBEdit::insideGrid() const
{
    // A grid's in-cell editor lives on the grid's viewport.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (qobject_cast<TqvDBGrid *>(w))
            return true;
        if (w->isWindow())
            break;
    }
    return false;
}

bool TqvDBEdit::floatField() const
{
    ds::Field *field = m_link->field();
    return field && field->dataType() == ds::FieldType::Float;
}

int TqvDBEdit::LimiteCaracteres() const
{
    if (m_limiteTecleo < 0)
        return 0;
    const ds::Field *field = m_link->field();
    const int campo = field && field->dataType() == ds::FieldType::String ? field->size() : 0;
    if (campo <= 0 || (m_limiteTecleo > 0 && m_limiteTecleo < campo))
        return m_limiteTecleo;
    return campo;
}

bool TqvDBEdit::cabe(const QString &insertado) const
{
    const int limite = LimiteCaracteres();
    return limite <= 0 || text().size() - selectedText().size() + insertado.size() <= limite;
}

void TqvDBEdit::anotarTecla(QChar Tecla)
{
    if (!m_desviado) {
        // The keys so far are the text: the new one goes where it is typed.
        m_tecleado = text();
        int sitio = cursorPosition();
        if (hasSelectedText()) {
            sitio = selectionStart();
            m_tecleado.remove(sitio, selectedText().size());
        }
        m_tecleado.insert(sitio, Tecla);
    } else {
        // Typed on from there (a dropped key leaves the selection as it was).
        m_tecleado += Tecla;
    }
    m_desviado = true;
}

void TqvDBEdit::anotarBorrado(int Tecla)
{
    if (!m_desviado)
        return;
    if (hasSelectedText() && selectedText() == text())
        m_tecleado.clear();
    else if (Tecla == Qt::Key_Backspace)
        m_tecleado.chop(1);
}

void TqvDBEdit::keyPressEvent(QKeyEvent *event)
{
    int key = event->key();
    const bool handled = moverConTecla(key, true);
    avisarTecla(key, event->modifiers());
    if (handled) {
        event->accept();
        return;
    }

    const QString typed = event->text();
    if (const int limite = LimiteCaracteres(); event->matches(QKeySequence::Paste) && limite > 0) {
        // Pasted text stops at the limit, counted in what the box keeps of
        // it (a validator may drop characters, as a phone's separators).
        QString pegado = QApplication::clipboard()->text();
        if (const QValidator *v = validator()) {
            int posicion = int(pegado.size());
            v->validate(pegado, posicion);
        }
        const int sitio = limite - (text().size() - selectedText().size());
        if (sitio > 0)
            insert(pegado.left(sitio));
        event->accept();
        return;
    }
    // A key the line edit handles as it stands; of the editing keys, the
    // typed text follows Backspace and Delete.
    const auto comoLinea = [&]() {
        const bool borrado = key == Qt::Key_Backspace || key == Qt::Key_Delete;
        if (borrado)
            anotarBorrado(key);
        const QScopedValueRollback<bool> anotando(m_anotando, borrado);
        QLineEdit::keyPressEvent(event);
        if (text().isEmpty())
            m_desviado = false;
    };
    // Delete comes with the DEL character on some platforms: an editing key,
    // as Backspace is, not a typed character.
    if (!typed.isEmpty() && !typed.at(0).isPrint()) {
        comoLinea();
        return;
    }
    if (!typed.isEmpty() && typed.at(0) >= QLatin1Char(' ') && !cabe(typed)) {
        event->accept();
        return;
    }
    if (typed.size() != 1 || typed.at(0) < QLatin1Char(' ') || !floatField()) {
        comoLinea();
        return;
    }
    // A float field: the decimal point is typed either way and a key that
    // the field refuses stands for it outside a grid.
    const QChar separator = decimals::separator();
    QChar c = typed.at(0);
    const bool miles = m_puntoDeMiles || ImporteConMiles(m_link->field());
    if (miles && c == QLatin1Char('.') && separator != c && !(event->modifiers() & Qt::KeypadModifier)) {
        comoLinea();
        return;
    }
    const bool refused = !validFloatChar(c);
    if (refused && !insideGrid())
        c = separator;
    if (c == QLatin1Char('.') || c == QLatin1Char(','))
        c = separator;
    const bool descartada = (c != separator && refused) || (c == separator && text().contains(separator));
    // The notices quote the keys as typed, not as the field took them.
    if (c != typed.at(0) || descartada || m_desviado)
        anotarTecla(typed.at(0));
    if (descartada) {
        event->accept();
        return;
    }
    QKeyEvent replaced(event->type(), key, event->modifiers(), QString(c), event->isAutoRepeat(), event->count());
    const QScopedValueRollback<bool> anotando(m_anotando, true);
    QLineEdit::keyPressEvent(&replaced);
}

void TqvDBEdit::focusInEvent(QFocusEvent *event)
{
    if (m_resalte.resaltado()) {
        // Already entered: focus events do not always come in pairs.
        QLineEdit::focusInEvent(event);
        return;
    }
    m_etiquetas->resaltar(true);
    m_resalte.resaltar(*this, m_tag != kTagSinColor);

    QLineEdit::focusInEvent(event);
    if (!m_modified && m_link->field())
        ui::guardEvent([this]() { showField(); });
    emit Enter();
    if (insideGrid())
        selectAll();
}

void TqvDBEdit::focusOutEvent(QFocusEvent *event)
{
    // A context menu over the box does not leave it: its "Pegar" goes over
    // the text as selected.
    if (event->reason() == Qt::PopupFocusReason) {
        QLineEdit::focusOutEvent(event);
        return;
    }
    if (!m_resalte.resaltado()) {
        // A notice shown while the focus was on its way here: the edit was
        // never entered, so it has nothing to leave.
        QLineEdit::focusOutEvent(event);
        return;
    }
    m_etiquetas->restaurar(true);
    m_resalte.restaurar(*this);

    const QString tecleado = text();
    const QString comoTecleado = Tecleado();
    const bool written = escribirAlSalir(this, [this]() { UpdateRecord(); });
    QLineEdit::focusOutEvent(event);
    if (!written)
        return;
    if (!m_modified && m_link->field())
        ui::guardEvent([this]() { showField(); });
    // A rule that refuses the box on leaving quotes what was typed.
    const ds::TecleoEnCurso tecleo(comoTecleado);
    emit Exit(tecleado);
}
