/*
 * Builds the record navigator bar: a row of ten buttons made from the kBotones table, followed by
 * a trailing stretch. The Enlace link forwards every dataset notification to ActualizarBotones,
 * which keeps each button's enabled state in step with the dataset. A click runs through
 * ui::guardEvent into accion. accion asks BeforeAction first, then calls the dataset's matching
 * move, edit, post, cancel or refresh method, and asks before a delete when ConfirmDelete is set.
 * Buttons added with AnadirBoton go in before the stretch, right after the ten.
 */
#include "app/DBNavegador.h"

#include "components/qvBotonRapido.h"
#include "components/qvControlDatos.h"

#include "platform/dataset/DataLink.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSource.h"
#include "platform/ui/DialogSeam.h"
#include "platform/ui/EventGuard.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QStyle>
#include <QToolButton>

// Data link of the navigator: all four notifications it overrides (activation, edit state, data
// change, scroll) recompute the buttons.
class TDBNavegador::Enlace : public ds::DataLink {
public:
    explicit Enlace(TDBNavegador &navegador) : m_navegador(navegador) {}

protected:
    void activeChanged() override { m_navegador.ActualizarBotones(); }
    void editingChanged() override { m_navegador.ActualizarBotones(); }
    void dataSetChanged() override { m_navegador.ActualizarBotones(); }
    void dataSetScrolled(int) override { m_navegador.ActualizarBotones(); }

private:
    // Held by reference because the navigator owns this link through m_enlace, so the link is
    // destroyed with it.
    TDBNavegador &m_navegador;
};

namespace {

struct DatosBoton {
    const char *nombre;
    const char *hint;
    QStyle::StandardPixmap icono;
};

// Hints as the program's windows show them.
const DatosBoton kBotones[TDBNavegador::NumBotones] = {
    {"First", "Primer Registro", QStyle::SP_MediaSkipBackward},
    {"Prior", "Registro Anterior", QStyle::SP_ArrowLeft},
    {"Next", "Registro Siguiente", QStyle::SP_ArrowRight},
    {"Last", "Ultimo Registro", QStyle::SP_MediaSkipForward},
    {"Insert", "A\u00F1adir Registro", QStyle::SP_FileIcon},
    {"Delete", "Eliminar Registro", QStyle::SP_TrashIcon},
    {"Edit", "Modificar registro", QStyle::SP_FileDialogContentsView},
    {"Post", "Confirmar Cambios", QStyle::SP_DialogApplyButton},
    {"Cancel", "Cancelar Cambios", QStyle::SP_DialogCancelButton},
    {"Refresh", "Refrescar Datos", QStyle::SP_BrowserReload},
};

const QSize kTamanoImagen(32, 32);

// Shared by the constructor and AnadirBoton, so added buttons get the same 32x32 icon size and
// flat auto-raise look.
TqvBotonRapido *nuevoBoton(QWidget *parent, const QString &nombre, const QString &hint, const QIcon &icono)
{
    auto *boton = new TqvBotonRapido(parent);
    boton->setObjectName(nombre);
    boton->setToolTip(hint);
    boton->setIcon(icono);
    boton->setIconSize(kTamanoImagen);
    boton->setAutoRaise(true);
    return boton;
}

// Returns true only when ui::showDialog gives 1. The box maps Ok to 1 and anything else, including
// closing it, to 0. An empty name drops the quoted part of the question.
bool confirmarBorrado(const QString &nombre)
{
    const QString texto = nombre.isEmpty() ? QStringLiteral("\u00BFEliminar el registro?")
                                           : QStringLiteral("\u00BFEliminar el registro \"%1\"?").arg(nombre);
    ui::DialogRequest request;
    request.kind = QStringLiteral("MessageDlg");
    request.caption = QStringLiteral("Confirmar");
    request.text = texto;
    request.run = [&]() {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Confirmar"), texto,
                        QMessageBox::Ok | QMessageBox::Cancel, QApplication::activeWindow());
        return box.exec() == QMessageBox::Ok ? 1 : 0;
    };
    return ui::showDialog(request) == 1;
}

} // namespace

// The link is created in the initialiser so ActualizarBotones, called at the end, can read it
// before any data source is set.
TDBNavegador::TDBNavegador(QWidget *parent) : QWidget(parent), m_enlace(std::make_unique<Enlace>(*this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < NumBotones; ++i) {
        const DatosBoton &datos = kBotones[i];
        m_botones[i] = nuevoBoton(this, QStringLiteral("wwDBNavegador") + QLatin1String(datos.nombre),
                                  QString::fromUtf8(datos.hint), style()->standardIcon(datos.icono));
        layout->addWidget(m_botones[i]);
        const auto b = Boton(i);
        // Set for every button except Cancel, the same exception BtnClick makes when it leaves the
        // active box.
        static_cast<TqvBotonRapido *>(m_botones[i])->DejarControl = b != nbCancel;
        connect(m_botones[i], &QToolButton::clicked, this, [this, b]() { ui::guardEvent([this, b]() { accion(b); }); });
    }
    // Must stay the last item of the layout: AnadirBoton inserts before it.
    layout->addStretch(1);
    ActualizarBotones();
}

TDBNavegador::~TDBNavegador() = default;

ds::DataSource *TDBNavegador::DataSource() const
{
    return m_enlace->dataSource();
}

// Recomputes here as well, so the buttons reflect the new source at once.
void TDBNavegador::setDataSource(ds::DataSource *source)
{
    m_enlace->setDataSource(source);
    ActualizarBotones();
}

// Inserts at count() - 1, just before the stretch. With the ten buttons and the stretch, count()
// is 11, so the first added button goes at index 10 and the next at 11. The button is not
// connected to accion.
QToolButton *TDBNavegador::AnadirBoton(const QString &nombre, const QString &hint, const QIcon &icono)
{
    QToolButton *boton = nuevoBoton(this, nombre, hint, icono);
    auto *layout = static_cast<QHBoxLayout *>(this->layout());
    layout->insertWidget(layout->count() - 1, boton);
    return boton;
}

// A failed SalirDelControlActivo stops the click. click() then emits clicked, which reaches accion
// through the same guarded connection as a real click.
void TDBNavegador::BtnClick(Boton b)
{
    if (!m_botones[b]->isEnabled())
        return;
    if (b != nbCancel && !TqvControlDatos::SalirDelControlActivo(m_botones[b]))
        return;
    m_botones[b]->click();
}

// The set is dereferenced only when activo is true, so a null dataset leaves every button
// disabled. While editing a modifiable set, Edit and Refresh are off and Post and Cancel are on.
void TDBNavegador::ActualizarBotones()
{
    ds::DataSet *set = m_enlace->dataSet();
    const bool activo = m_enlace->active() && set;
    const bool editando = activo && m_enlace->editing();
    const bool modificable = activo && set->canModify();
    const bool arriba = activo && !set->bof();
    const bool abajo = activo && !set->eof();
    m_botones[nbFirst]->setEnabled(arriba);
    m_botones[nbPrior]->setEnabled(arriba);
    m_botones[nbNext]->setEnabled(abajo);
    m_botones[nbLast]->setEnabled(abajo);
    m_botones[nbInsert]->setEnabled(modificable);
    m_botones[nbDelete]->setEnabled(modificable && !set->isEmpty());
    m_botones[nbEdit]->setEnabled(modificable && !editando);
    m_botones[nbPost]->setEnabled(modificable && editando);
    m_botones[nbCancel]->setEnabled(modificable && editando);
    m_botones[nbRefresh]->setEnabled(activo && !editando);
}

// Without a dataset nothing happens, and BeforeAction is not even called. With ConfirmDelete off,
// the delete runs without a question.
void TDBNavegador::accion(Boton b)
{
    ds::DataSet *set = m_enlace->dataSet();
    if (!set)
        return;
    if (BeforeAction && !BeforeAction(b))
        return;
    switch (b) {
    case nbFirst:
        set->first();
        break;
    case nbPrior:
        set->prior();
        break;
    case nbNext:
        set->next();
        break;
    case nbLast:
        set->last();
        break;
    case nbInsert:
        set->insert();
        break;
    case nbDelete:
        if (!ConfirmDelete || confirmarBorrado(NombreRegistro ? NombreRegistro(*set) : QString()))
            set->remove();
        break;
    case nbEdit:
        set->edit();
        break;
    case nbPost:
        set->post();
        break;
    case nbCancel:
        set->cancel();
        break;
    case nbRefresh:
        set->refresh();
        break;
    }
}
