#include "components/qvFiltroTecleo.h"

#include "components/qvDBEdit.h"
#include "components/qvNombreCaja.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Tecleo.h"
#include "platform/ui/EventGuard.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QList>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>

namespace {

constexpr const char *NombreFiltro = "qvFiltroTecleo";
constexpr const char *TextoLibre = "qvTextoLibre";

// The widget that holds the filter of a box: an editable combo box's line edit.
QWidget *portadora(QWidget *Caja)
{
    if (auto *combo = qobject_cast<QComboBox *>(Caja))
        return combo->lineEdit();
    return Caja;
}

TqvFiltroTecleo *filtroDe(const QWidget *Caja)
{
    const QWidget *w = portadora(const_cast<QWidget *>(Caja));
    return w ? w->findChild<TqvFiltroTecleo *>(QString::fromLatin1(NombreFiltro), Qt::FindDirectChildrenOnly)
             : nullptr;
}

// The most characters a paste may add to a line edit's text.
int sitio(const QLineEdit &Edit)
{
    int limite = Edit.maxLength();
    if (const auto *db = qobject_cast<const TqvDBEdit *>(&Edit); db && db->LimiteCaracteres() > 0)
        limite = std::min(limite, db->LimiteCaracteres());
    return limite - int(Edit.text().size() - Edit.selectedText().size());
}

constexpr const char *LimiteVarias = "qvLimiteCaracteres";

// The most characters a multi-line text may still take: what its text
// field stores (or the limit given to a box without one) less what it
// holds, the selection going; -1 for no limit.
int sitioVarias(QWidget *Caja)
{
    const auto *control = dynamic_cast<const TqvControlDatos *>(Caja);
    const ds::Field *campo = control ? control->Field() : nullptr;
    int limite = Caja->property(LimiteVarias).toInt();
    if (campo && campo->dataType() == ds::FieldType::String && campo->size() > 0)
        limite = limite > 0 ? std::min(limite, campo->size()) : campo->size();
    if (limite <= 0)
        return -1;
    if (auto *plano = qobject_cast<QPlainTextEdit *>(Caja))
        return std::max(0, limite - int(plano->toPlainText().size())
                               + int(plano->textCursor().selectedText().size()));
    if (auto *rico = qobject_cast<QTextEdit *>(Caja))
        return std::max(0, limite - int(rico->toPlainText().size())
                               + int(rico->textCursor().selectedText().size()));
    return -1;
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

// The viewport of a multi-line text, which its mouse, menu and drop events reach.
QWidget *vista(QWidget *Caja)
{
    auto *area = qobject_cast<QAbstractScrollArea *>(Caja);
    return area ? area->viewport() : nullptr;
}

// Keeps the edit from hearing that a refusal's notice took the focus: the
// box is not left, and a grid does not close its cell editor under it.
class SinSalidaAviso : public QObject {
protected:
    bool eventFilter(QObject *, QEvent *event) override { return event->type() == QEvent::FocusOut; }
};

} // namespace

void TqvFiltroTecleo::LimitarVarias(QWidget *Caja, int Caracteres)
{
    Caja->setProperty(LimiteVarias, Caracteres);
}

void TqvFiltroTecleo::InstalarTextoGuardable(QWidget *Caja)
{
    Instalar(
        Caja, [Caja](const QString &Insertado) { return TextoGuardable(Caja, Insertado); },
        [Caja] {
            const auto *control = dynamic_cast<const TqvControlDatos *>(Caja);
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

TqvFiltroTecleo::TqvFiltroTecleo(QWidget *Caja, Filtro F, EsEntero Entero)
    : QObject(Caja), m_caja(Caja), m_filtro(std::move(F)), m_entero(std::move(Entero))
{
    setObjectName(QString::fromLatin1(NombreFiltro));
    m_antes = texto();
}

void TqvFiltroTecleo::Instalar(QWidget *Caja, Filtro F, EsEntero Entero)
{
    QWidget *portador = portadora(Caja);
    if (!portador)
        return; // a combo box that takes no typing
    if (auto *anterior = filtroDe(portador)) {
        portador->removeEventFilter(anterior);
        if (anterior->m_combo)
            anterior->m_combo->removeEventFilter(anterior);
        if (QWidget *v = vista(portador))
            v->removeEventFilter(anterior);
        delete anterior;
    }
    auto *filtro = new TqvFiltroTecleo(portador, std::move(F), std::move(Entero));
    portador->installEventFilter(filtro);
    // A combo box hands its keys to its line edit by a direct call, past
    // the line edit's filters: they are taken where they arrive.
    if (auto *combo = qobject_cast<QComboBox *>(Caja)) {
        combo->installEventFilter(filtro);
        filtro->m_combo = combo;
    }
    // A multi-line text hears the mouse, its menu and drops in its viewport.
    // Drops come through the filter too.
    portador->setAcceptDrops(true);
    if (QWidget *v = vista(portador)) {
        v->installEventFilter(filtro);
        v->setAcceptDrops(true);
    }
}

bool TqvFiltroTecleo::Filtrada(const QWidget *Caja)
{
    return filtroDe(Caja) != nullptr;
}

QList<QWidget *> TqvFiltroTecleo::CajasDeTexto(const QWidget *Raiz)
{
    QList<QWidget *> cajas;
    if (!Raiz || qobject_cast<const QFileDialog *>(Raiz))
        return cajas;
    QList<QWidget *> todos = Raiz->findChildren<QWidget *>();
    todos.prepend(const_cast<QWidget *>(Raiz));
    for (QWidget *w : todos) {
        // The platform's file chooser names files, which the database does
        // not keep.
        bool enArchivo = false;
        for (QWidget *p = w->parentWidget(); p && p != Raiz && !enArchivo; p = p->parentWidget())
            enArchivo = qobject_cast<QFileDialog *>(p) != nullptr;
        if (enArchivo)
            continue;
        if (auto *linea = qobject_cast<QLineEdit *>(w)) {
            QWidget *padre = linea->parentWidget();
            if (qobject_cast<QAbstractSpinBox *>(padre) || qobject_cast<QComboBox *>(padre) || linea->isReadOnly())
                continue;
            cajas << w;
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            if (combo->isEditable() && combo->lineEdit() && !combo->lineEdit()->isReadOnly())
                cajas << w;
        } else if (auto *plano = qobject_cast<QPlainTextEdit *>(w)) {
            if (!plano->isReadOnly())
                cajas << w;
        } else if (auto *rico = qobject_cast<QTextEdit *>(w)) {
            if (!rico->isReadOnly())
                cajas << w;
        }
    }
    return cajas;
}

void TqvFiltroTecleo::MarcarTextoLibre(QWidget *Caja)
{
    Caja->setProperty(TextoLibre, true);
}

QList<QWidget *> TqvFiltroTecleo::CajasSinFiltro(const QWidget *Raiz)
{
    QList<QWidget *> sin;
    for (QWidget *caja : CajasDeTexto(Raiz))
        if (!Filtrada(caja) && !caja->property(TextoLibre).toBool())
            sin << caja;
    return sin;
}

bool TqvFiltroTecleo::ComprobarTextos(QWidget *Raiz)
{
    for (QWidget *caja : CajasDeTexto(Raiz)) {
        const TqvFiltroTecleo *filtro = filtroDe(caja);
        if (!filtro)
            continue;
        const QString contenido = filtro->texto();
        QString admitido;
        if (contenido.isEmpty() || filtro->filtrar(contenido, admitido))
            continue;
        // The box refused, shown where the user can mend it: its tab page
        // current, the focus in it.
        for (QWidget *w = caja; w && w != Raiz; w = w->parentWidget()) {
            QWidget *padre = w->parentWidget();
            auto *pila = qobject_cast<QStackedWidget *>(padre);
            if (pila && qobject_cast<QTabWidget *>(pila->parentWidget()))
                qobject_cast<QTabWidget *>(pila->parentWidget())->setCurrentWidget(w);
            else if (pila)
                pila->setCurrentWidget(w);
        }
        caja->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

bool TqvFiltroTecleo::soloLectura() const
{
    if (auto *linea = qobject_cast<QLineEdit *>(m_caja))
        return linea->isReadOnly();
    if (auto *plano = qobject_cast<QPlainTextEdit *>(m_caja))
        return plano->isReadOnly();
    if (auto *rico = qobject_cast<QTextEdit *>(m_caja))
        return rico->isReadOnly();
    return true;
}

QString TqvFiltroTecleo::texto() const
{
    if (auto *linea = qobject_cast<QLineEdit *>(m_caja))
        return linea->text();
    if (auto *plano = qobject_cast<QPlainTextEdit *>(m_caja))
        return plano->toPlainText();
    if (auto *rico = qobject_cast<QTextEdit *>(m_caja))
        return rico->toPlainText();
    return {};
}

bool TqvFiltroTecleo::filtrar(const QString &Texto, QString &Admitido) const
{
    const unsigned long fallos = ui::failedEvents();
    ui::guardEvent([&] { Admitido = m_filtro(Texto); });
    return ui::failedEvents() == fallos;
}

bool TqvFiltroTecleo::filtrarTecleo(const QString &Texto, QString &Admitido)
{
    auto *linea = qobject_cast<QLineEdit *>(m_caja);
    if (!linea || !m_entero || !m_entero())
        return filtrar(Texto, Admitido);
    // A whole number: the notice does not leave the box, and once it is
    // answered the box is as it was before this typing (a key typed while
    // the notice was up lands nowhere).
    anotarAntes();
    const QPointer<QLineEdit> edit = linea;
    SinSalidaAviso sinSalida;
    linea->installEventFilter(&sinSalida);
    m_avisando = true;
    const bool admitido = filtrar(Texto, Admitido);
    if (!edit)
        return admitido;
    linea->removeEventFilter(&sinSalida);
    m_avisando = false;
    if (!admitido)
        restaurar();
    return admitido;
}

void TqvFiltroTecleo::anotarAntes()
{
    auto *linea = qobject_cast<QLineEdit *>(m_caja);
    if (linea && !m_avisando && !linea->isModified())
        m_antes = linea->text();
}

void TqvFiltroTecleo::restaurar()
{
    auto *linea = qobject_cast<QLineEdit *>(m_caja);
    if (!linea)
        return;
    // A data-aware edit writes its field only when it is left: the field
    // holds what the box showed before the typing.
    if (auto *db = qobject_cast<TqvDBEdit *>(linea); db && db->Field())
        ui::guardEvent([db] { db->Descartar(); });
    else if (linea->text() != m_antes)
        linea->setText(m_antes);
    linea->selectAll();
}

void TqvFiltroTecleo::pegar(const QString &Texto)
{
    if (soloLectura() || Texto.isEmpty())
        return;
    auto *linea = qobject_cast<QLineEdit *>(m_caja);
    QString pegado = Texto;
    if (linea) {
        // A line keeps one line: the breaks and tabs of a pasted text are
        // blanks, as the line shows them (a line edit would keep them),
        // before the box's own rule sees the text.
        pegado.replace(QLatin1String("\r\n"), QLatin1String(" "));
        for (const QChar c : {QLatin1Char('\r'), QLatin1Char('\n'), QLatin1Char('\t')})
            pegado.replace(c, QLatin1Char(' '));
    }
    QString admitido;
    if (!filtrarTecleo(pegado, admitido) || admitido.isEmpty())
        return;
    if (linea) {
        const int cabe = sitio(*linea);
        if (cabe > 0)
            linea->insert(admitido.left(cabe));
    } else if (auto *plano = qobject_cast<QPlainTextEdit *>(m_caja)) {
        const int sitio = sitioVarias(m_caja);
        plano->insertPlainText(sitio >= 0 ? admitido.left(sitio) : admitido);
    } else if (auto *rico = qobject_cast<QTextEdit *>(m_caja)) {
        const int sitio = sitioVarias(m_caja);
        rico->insertPlainText(sitio >= 0 ? admitido.left(sitio) : admitido);
    }
}

bool TqvFiltroTecleo::metodoEntrada(QObject *Destino, QEvent *event)
{
    // An input method's text (a composed character, an emoji picked from
    // its window) is typing too.
    auto *entrada = static_cast<QInputMethodEvent *>(event);
    const QString texto = entrada->commitString();
    if (texto.isEmpty() || soloLectura())
        return false;
    QString admitido;
    if (!filtrarTecleo(texto, admitido)) {
        QInputMethodEvent vacio;
        QCoreApplication::sendEvent(Destino, &vacio);
        return true;
    }
    if (admitido == texto)
        return false;
    QInputMethodEvent otra(entrada->preeditString(), entrada->attributes());
    otra.setCommitString(admitido, entrada->replacementStart(), entrada->replacementLength());
    QCoreApplication::sendEvent(Destino, &otra);
    return true;
}

void TqvFiltroTecleo::menuContextual(const QPoint &Posicion)
{
    // The box's own menu, its "Pegar" through the filter.
    QMenu *propio = nullptr;
    if (auto *linea = qobject_cast<QLineEdit *>(m_caja))
        propio = linea->createStandardContextMenu();
    else if (auto *plano = qobject_cast<QPlainTextEdit *>(m_caja))
        propio = plano->createStandardContextMenu(plano->viewport()->mapFromGlobal(Posicion));
    else if (auto *rico = qobject_cast<QTextEdit *>(m_caja))
        propio = rico->createStandardContextMenu(rico->viewport()->mapFromGlobal(Posicion));
    if (!propio)
        return;
    QPointer<QMenu> menu = propio;
    for (QAction *a : menu->actions()) {
        if (!EsAccionPegar(a))
            continue;
        disconnect(a, &QAction::triggered, nullptr, nullptr);
        connect(a, &QAction::triggered, this, [this] { pegar(QApplication::clipboard()->text()); });
    }
    // Not the box's child: a refusal's notice runs its own event loop, in
    // which a grid may delete its cell editor, and the menu must outlive it
    // while it is still handling the click.
    menu->setParent(nullptr, menu->windowFlags());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(Posicion);
}

bool TqvFiltroTecleo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_caja && watched != vista(m_caja) && (!m_combo || watched != m_combo))
        return QObject::eventFilter(watched, event);
    // A combo box's own mouse and menu are not its text's.
    if (watched == m_combo && event->type() != QEvent::KeyPress && event->type() != QEvent::InputMethod)
        return false;
    switch (event->type()) {
    case QEvent::FocusIn:
        if (watched == m_caja && !m_avisando)
            m_antes = texto();
        return false;
    case QEvent::KeyPress: {
        auto *tecla = static_cast<QKeyEvent *>(event);
        if (tecla->matches(QKeySequence::Paste)) {
            pegar(QApplication::clipboard()->text());
            return true;
        }
        // A multi-line text stops at what its field stores, a new line too.
        const bool nuevaLinea = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
        if (nuevaLinea && !soloLectura() && sitioVarias(m_caja) == 0)
            return true;
        if (!teclaQueEscribe(*tecla))
            return false;
        const QString texto = tecla->text();
        if (soloLectura())
            return false;
        QString admitido;
        if (!filtrarTecleo(texto, admitido) || admitido.isEmpty())
            return true;
        if (const int sitio = sitioVarias(m_caja); sitio >= 0 && sitio < admitido.size())
            return true;
        if (admitido == texto)
            return false;
        // The key as the box takes it (a capital for a small letter).
        QKeyEvent otra(tecla->type(), tecla->key(), tecla->modifiers(), admitido, tecla->isAutoRepeat(), tecla->count());
        QCoreApplication::sendEvent(watched, &otra);
        return true;
    }
    case QEvent::InputMethod:
        return metodoEntrada(watched, event);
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
