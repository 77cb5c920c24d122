/*
 * A dialog that appends a template row of a given type, asks for its name and notes, and hands the
 * chosen button's operation and the row's type to a caller-supplied action. The constructor opens
 * the form or listing table and builds the edits and buttons; showing the dialog runs Entrada,
 * which binds the edits and appends the row. Either button stores its operation code and calls
 * accept(), and Aceptable lets the dialog close only when an operation was chosen and the name is
 * not blank, running the action first. MostrarNuevo runs the dialog through the dialog seam.
 */
#include "printing/NuevaPlantilla.h"

#include "app/DialogoAviso.h"
#include "app/ModuloDatos.h"
#include "components/qvDBEdit.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"
#include "platform/ui/DialogSeam.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/ScreenCursor.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFormNuevo::TFormNuevo(bool EsFormulario, TDatos &Datos, ds::DataSource *TiposSource, const QString &CampoEtiqueta,
                       Accion Operacion, QWidget *parent)
    : TqvDialogo(parent), qvDBEditTipo(new TqvDBEdit(this)), qvDBEditNombre(new TqvDBEdit(this)),
      qvDBEditObservaciones(new TqvDBEdit(this)), m_esFormulario(EsFormulario),
      m_tabla(EsFormulario ? &Datos.dsFormularios : &Datos.dsListados), m_tipos(TiposSource),
      m_campoEtiqueta(CampoEtiqueta), m_accion(std::move(Operacion))
{
    setObjectName(EsFormulario ? QStringLiteral("TFormNuevoFormulario") : QStringLiteral("TFormNuevoListado"));
    setWindowTitle(EsFormulario ? QStringLiteral("Nuevo Formulario") : QStringLiteral("Nuevo Listado"));
    // The table is opened here, before any show, because Entrada appends a row to it.
    if (EsFormulario)
        Datos.AbrirDsFormularios();
    else
        Datos.AbrirDsListados();

    qvDBEditTipo->setObjectName(QStringLiteral("qvDBEditTipo"));
    qvDBEditTipo->setReadOnly(true);
    qvDBEditTipo->setFocusPolicy(Qt::NoFocus);
    qvDBEditNombre->setObjectName(QStringLiteral("qvDBEditNombre"));
    qvDBEditNombre->setMinimumWidth(300);
    qvDBEditObservaciones->setObjectName(QStringLiteral("qvDBEditObservaciones"));

    BotonCopiar = new QPushButton(EsFormulario ? QStringLiteral("Copiar desde otro ")
                                               : QStringLiteral("Copiar desde otro listado"),
                                  this);
    BotonCopiar->setObjectName(QStringLiteral("BotonCopiar"));
    BotonFichero = new QPushButton(QStringLiteral("Crear desde fichero externo"), this);
    BotonFichero->setObjectName(QStringLiteral("BotonFichero"));
    BotonCerrar = new QPushButton(QStringLiteral("Cerrar"), this);
    BotonCerrar->setObjectName(QStringLiteral("BotonCerrar"));
    // With auto-default off, pressing Enter in an edit does not click a button.
    for (QPushButton *b : {BotonCopiar, BotonFichero, BotonCerrar})
        b->setAutoDefault(false);
    connect(BotonCopiar, &QPushButton::clicked, this, ui::guarded([this](bool) { CopiarDesdeOtro(); }));
    connect(BotonFichero, &QPushButton::clicked, this, ui::guarded([this](bool) { CrearDesdeFicheroExterno(); }));
    connect(BotonCerrar, &QPushButton::clicked, this, &QDialog::reject);

    auto *datos = new QGridLayout;
    datos->addWidget(new QLabel(EsFormulario ? QStringLiteral("LabelFormularios") : QStringLiteral("Listado del tipo: "),
                                this),
                     0, 0);
    datos->addWidget(qvDBEditTipo, 0, 1);
    datos->addWidget(new QLabel(QStringLiteral("Nombre"), this), 1, 0);
    datos->addWidget(qvDBEditNombre, 1, 1);
    datos->addWidget(new QLabel(QStringLiteral("Observaciones"), this), 2, 0);
    datos->addWidget(qvDBEditObservaciones, 2, 1);
    auto *botones = new QHBoxLayout;
    botones->addWidget(BotonCopiar);
    botones->addWidget(BotonFichero);
    botones->addStretch();
    botones->addWidget(BotonCerrar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(datos);
    layout->addLayout(botones);
}

void TFormNuevo::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Entrada runs on every show, so each show appends another row; Tipo must be set before the
    // dialog is shown.
    ui::guardEvent([this] { Entrada(); });
}

void TFormNuevo::Entrada()
{
    // The edits are bound before the append so that they display the new row.
    qvDBEditTipo->setDataSource(m_tipos);
    qvDBEditTipo->setDataField(m_campoEtiqueta);
    for (auto [edit, campo] : {std::pair{qvDBEditNombre, "NOMBRE"}, std::pair{qvDBEditObservaciones, "OBSERVACIONES"}}) {
        edit->setDataSource(m_tabla);
        edit->setDataField(QLatin1String(campo));
    }
    ds::DataSet &tabla = *m_tabla->dataSet();
    tabla.append();
    tabla.fieldByName(m_esFormulario ? QStringLiteral("TIPOFORMULARIO") : QStringLiteral("TIPOLISTADO"))
        .setAsInteger(Tipo);
    qvDBEditNombre->setFocus();
}

bool TFormNuevo::conNombre()
{
    ds::DataSet &tabla = *m_tabla->dataSet();
    // What is typed reaches the field when the edit is left.
    tabla.updateRecord();
    // The name is trimmed, so one made only of spaces counts as missing and is rejected.
    if (!tabla.fieldByName(QStringLiteral("NOMBRE")).asString().trimmed().isEmpty())
        return true;
    Aviso(QStringLiteral("Este valor no puede ser nulo"),
          m_esFormulario ? QStringLiteral("Teclee un nombre para el formulario y pulse INTRO")
                         : QStringLiteral("Teclee un nombre para el listado y pulse INTRO"));
    qvDBEditNombre->setFocus();
    return false;
}

void TFormNuevo::ejecutar(int Operacion)
{
    // The acceptance runs the operation once the boxes and the name pass.
    m_operacion = Operacion;
    accept();
}

bool TFormNuevo::Aceptable()
{
    // With no button pressed, m_operacion is 0 and the dialog stays open whatever the name.
    if (m_operacion == 0 || !conNombre())
        return false;
    const ds::Field *tipo =
        m_tabla->dataSet()->findField(m_esFormulario ? QStringLiteral("TIPOFORMULARIO") : QStringLiteral("TIPOLISTADO"));
    // A missing or null type field sends 0. For a form of type 349 copied from another, the action
    // receives (7, 349).
    m_accion(m_operacion, tipo && !tipo->isNull() ? tipo->asInteger() : 0);
    return true;
}

void TFormNuevo::CopiarDesdeOtro()
{
    ejecutar(7);
}

void TFormNuevo::CrearDesdeFicheroExterno()
{
    // The wait cursor is shown only for listings, and the destructor restores it even if the
    // operation throws.
    struct Reloj {
        explicit Reloj(bool on) : activo(on)
        {
            if (activo)
                ui::setScreenCursor(Qt::WaitCursor);
        }
        ~Reloj()
        {
            if (activo)
                ui::resetScreenCursor();
        }
        bool activo;
    } reloj(!m_esFormulario);
    // The action runs during this call, inside accept(), so the cursor stays on for the whole
    // operation.
    ejecutar(1);
}

bool MostrarNuevo(TFormNuevo &Dialogo)
{
    ui::DialogRequest request;
    // The object name tells forms from listings, for example "TFormNuevoFormulario".
    request.kind = Dialogo.objectName();
    request.caption = Dialogo.windowTitle();
    request.dialog = &Dialogo;
    // The lambda captures Dialogo by reference, so the dialog must outlive the request.
    request.run = [&] { return Dialogo.exec(); };
    return ui::showDialog(request) == QDialog::Accepted;
}
