#include "components/qvFiltroTecleo.h"

#include "components/qvDBEdit.h"
#include "platform/ui/EventGuard.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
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

} // namespace

bool TqvFiltroTecleo::EsAccionPegar(const QAction *Accion)
{
    // Named so by newer libraries; known by its shortcut otherwise.
    const QString atajo = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    return Accion->objectName() == QLatin1String("edit-paste")
           || (!atajo.isEmpty() && Accion->text().endsWith(QLatin1Char('\t') + atajo));
}

TqvFiltroTecleo::TqvFiltroTecleo(QLineEdit *Edit, Filtro F) : QObject(Edit), m_edit(Edit), m_filtro(std::move(F))
{
    setObjectName(QString::fromLatin1(NombreFiltro));
}

void TqvFiltroTecleo::Instalar(QLineEdit *Edit, Filtro F)
{
    if (auto *anterior = Edit->findChild<TqvFiltroTecleo *>(QString::fromLatin1(NombreFiltro), Qt::FindDirectChildrenOnly)) {
        Edit->removeEventFilter(anterior);
        delete anterior;
    }
    auto *filtro = new TqvFiltroTecleo(Edit, std::move(F));
    Edit->installEventFilter(filtro);
    // Drops come through the filter too.
    Edit->setAcceptDrops(true);
}

bool TqvFiltroTecleo::filtrar(const QString &Texto, QString &Admitido) const
{
    const unsigned long fallos = ui::failedEvents();
    ui::guardEvent([&] { Admitido = m_filtro(Texto); });
    return ui::failedEvents() == fallos;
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
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(Posicion);
}

bool TqvFiltroTecleo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_edit)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *tecla = static_cast<QKeyEvent *>(event);
        if (tecla->matches(QKeySequence::Paste)) {
            pegar(QApplication::clipboard()->text());
            return true;
        }
        const QString texto = tecla->text();
        if (texto.size() != 1 || texto.at(0) < QLatin1Char(' ') || texto.at(0) == QChar(0x7f)
            || (tecla->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
            return false;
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
