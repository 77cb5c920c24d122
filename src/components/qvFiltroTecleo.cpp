#include "components/qvFiltroTecleo.h"

#include "components/qvDBEdit.h"
#include "components/qvNombreCaja.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Tecleo.h"
#include "platform/ui/EventGuard.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QList>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>

namespace {

constexpr const char *NombreFiltro = "qvFiltroTecleo";

// The most characters a paste may add to the edit's text.
int sitio(const QLineEdit &Edit)
{
    int limite = Edit.maxLength();
    if (const auto *db = qobject_cast<const TqvDBEdit *>(&Edit); db && db->LimiteTecleo() > 0)
        limite = std::min(limite, db->LimiteTecleo());
    return limite - int(Edit.text().size() - Edit.selectedText().size());
}

// The text of a key that types: one character, or the two halves of one
// beyond the first plane; no control character, no shortcut.
bool teclaQueEscribe(const QKeyEvent &Tecla)
{
    const QString texto = Tecla.text();
    if (texto.isEmpty() || (Tecla.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        return false;
    const QList<uint> puntos = texto.toUcs4();
    return puntos.size() == 1 && puntos.front() >= 0x20 && puntos.front() != 0x7f;
}

// Keeps the edit from hearing that a refusal's notice took the focus: the
// box is not left, and a grid does not close its cell editor under it.
class SinSalidaAviso : public QObject {
protected:
    bool eventFilter(QObject *, QEvent *event) override { return event->type() == QEvent::FocusOut; }
};

} // namespace

void TqvFiltroTecleo::InstalarTextoGuardable(QLineEdit *Edit)
{
    Instalar(
        Edit, [Edit](const QString &Insertado) { return TextoGuardable(Edit, Insertado); },
        [Edit] {
            const auto *control = dynamic_cast<const TqvControlDatos *>(Edit);
            const ds::Field *campo = control ? control->Field() : nullptr;
            return campo && ds::isIntegerType(campo->dataType());
        });
}

QString TqvFiltroTecleo::TextoGuardable(const QWidget *Caja, const QString &Insertado)
{
    // A whole-number field takes digits and a sign, refused where typed.
    const auto *control = dynamic_cast<const TqvControlDatos *>(Caja);
    if (const ds::Field *campo = control ? control->Field() : nullptr; campo && ds::isIntegerType(campo->dataType())) {
        for (QChar c : Insertado) {
            if ((c < QLatin1Char('0') || c > QLatin1Char('9')) && c != QLatin1Char('-') && !c.isSpace())
                throw ds::ValorNoAdmitido(QStringLiteral("%1 solo admite un número entero: no admite \"%2\".")
                                              .arg(SujetoCaja(Caja), Insertado.trimmed()));
        }
    }
    // The database speaks ISO-8859-1; its control characters are no text.
    for (char32_t c : Insertado.toUcs4()) {
        if ((c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xFF))
            continue;
        if (c < 0x20 && Insertado.size() > 1)
            continue; // the line breaks of a pasted text, which a box drops
        throw ds::ValorNoAdmitido(QStringLiteral("%1 no admite el carácter \"%2\", que la base de datos no puede "
                                                 "guardar: escríbalo sin él.")
                                      .arg(SujetoCaja(Caja), QString::fromUcs4(&c, 1)));
    }
    return Insertado;
}

bool TqvFiltroTecleo::EsAccionPegar(const QAction *Accion)
{
    // Named so by newer libraries; known by its shortcut otherwise.
    const QString atajo = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    return Accion->objectName() == QLatin1String("edit-paste")
           || (!atajo.isEmpty() && Accion->text().endsWith(QLatin1Char('\t') + atajo));
}

TqvFiltroTecleo::TqvFiltroTecleo(QLineEdit *Edit, Filtro F, EsEntero Entero)
    : QObject(Edit), m_edit(Edit), m_filtro(std::move(F)), m_entero(std::move(Entero)), m_antes(Edit->text())
{
    setObjectName(QString::fromLatin1(NombreFiltro));
}

void TqvFiltroTecleo::Instalar(QLineEdit *Edit, Filtro F, EsEntero Entero)
{
    if (auto *anterior = Edit->findChild<TqvFiltroTecleo *>(QString::fromLatin1(NombreFiltro), Qt::FindDirectChildrenOnly)) {
        Edit->removeEventFilter(anterior);
        delete anterior;
    }
    auto *filtro = new TqvFiltroTecleo(Edit, std::move(F), std::move(Entero));
    Edit->installEventFilter(filtro);
    // Drops come through the filter too.
    Edit->setAcceptDrops(true);
}

bool TqvFiltroTecleo::filtrar(const QString &Texto, QString &Admitido)
{
    const bool entero = m_entero && m_entero();
    if (!entero) {
        const unsigned long fallos = ui::failedEvents();
        ui::guardEvent([&] { Admitido = m_filtro(Texto); });
        return ui::failedEvents() == fallos;
    }
    // A whole number: the notice does not leave the box, and once it is
    // answered the box is as it was before this typing (a key typed while
    // the notice was up lands nowhere).
    anotarAntes();
    const QPointer<QLineEdit> edit = m_edit;
    SinSalidaAviso sinSalida;
    m_edit->installEventFilter(&sinSalida);
    m_avisando = true;
    const unsigned long fallos = ui::failedEvents();
    ui::guardEvent([&] { Admitido = m_filtro(Texto); });
    const bool admitido = ui::failedEvents() == fallos;
    if (!edit)
        return admitido;
    m_edit->removeEventFilter(&sinSalida);
    m_avisando = false;
    if (!admitido)
        restaurar();
    return admitido;
}

void TqvFiltroTecleo::anotarAntes()
{
    if (!m_avisando && !m_edit->isModified())
        m_antes = m_edit->text();
}

void TqvFiltroTecleo::restaurar()
{
    // A data-aware edit writes its field only when it is left: the field
    // holds what the box showed before the typing.
    if (auto *db = qobject_cast<TqvDBEdit *>(m_edit); db && db->Field())
        ui::guardEvent([db] { db->Descartar(); });
    else if (m_edit->text() != m_antes)
        m_edit->setText(m_antes);
    m_edit->selectAll();
}

void TqvFiltroTecleo::pegar(const QString &Texto)
{
    if (m_edit->isReadOnly() || Texto.isEmpty())
        return;
    QString admitido;
    if (!filtrar(Texto, admitido))
        return;
    const int cabe = sitio(*m_edit);
    if (cabe > 0 && !admitido.isEmpty())
        m_edit->insert(admitido.left(cabe));
}

bool TqvFiltroTecleo::metodoEntrada(QEvent *event)
{
    // An input method's text (a composed character, an emoji picked from
    // its window) is typing too.
    auto *entrada = static_cast<QInputMethodEvent *>(event);
    const QString texto = entrada->commitString();
    if (texto.isEmpty() || m_edit->isReadOnly())
        return false;
    QString admitido;
    if (!filtrar(texto, admitido)) {
        QInputMethodEvent vacio;
        QCoreApplication::sendEvent(m_edit, &vacio);
        return true;
    }
    if (admitido == texto)
        return false;
    QInputMethodEvent otra(entrada->preeditString(), entrada->attributes());
    otra.setCommitString(admitido, entrada->replacementStart(), entrada->replacementLength());
    QCoreApplication::sendEvent(m_edit, &otra);
    return true;
}

void TqvFiltroTecleo::menuContextual(const QPoint &Posicion)
{
    // The edit's own menu, its "Pegar" through the filter.
    QPointer<QMenu> menu = m_edit->createStandardContextMenu();
    for (QAction *a : menu->actions()) {
        if (!EsAccionPegar(a))
            continue;
        disconnect(a, &QAction::triggered, nullptr, nullptr);
        connect(a, &QAction::triggered, this, [this] { pegar(QApplication::clipboard()->text()); });
    }
    // Not the edit's child: a refusal's notice runs its own event loop, in
    // which a grid may delete its cell editor, and the menu must outlive it
    // while it is still handling the click.
    menu->setParent(nullptr, menu->windowFlags());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(Posicion);
}

bool TqvFiltroTecleo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_edit)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        if (!m_avisando)
            m_antes = m_edit->text();
        return false;
    case QEvent::KeyPress: {
        auto *tecla = static_cast<QKeyEvent *>(event);
        if (tecla->matches(QKeySequence::Paste)) {
            pegar(QApplication::clipboard()->text());
            return true;
        }
        if (!teclaQueEscribe(*tecla))
            return false;
        const QString texto = tecla->text();
        if (m_edit->isReadOnly())
            return false;
        QString admitido;
        if (!filtrar(texto, admitido) || admitido.isEmpty())
            return true;
        if (admitido == texto)
            return false;
        // The key as the box takes it (a capital for a small letter).
        QKeyEvent otra(tecla->type(), tecla->key(), tecla->modifiers(), admitido, tecla->isAutoRepeat(), tecla->count());
        QCoreApplication::sendEvent(m_edit, &otra);
        return true;
    }
    case QEvent::InputMethod:
        return metodoEntrada(event);
    case QEvent::ContextMenu:
        menuContextual(static_cast<QContextMenuEvent *>(event)->globalPos());
        return true;
    case QEvent::MouseButtonRelease: {
        auto *raton = static_cast<QMouseEvent *>(event);
        if (raton->button() != Qt::MiddleButton || !QApplication::clipboard()->supportsSelection())
            return false;
        pegar(QApplication::clipboard()->text(QClipboard::Selection));
        return true;
    }
    case QEvent::Drop: {
        auto *suelta = static_cast<QDropEvent *>(event);
        if (suelta->mimeData()->hasText())
            pegar(suelta->mimeData()->text());
        suelta->acceptProposedAction();
        return true;
    }
    default:
        return false;
    }
}
