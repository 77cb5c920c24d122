/*
 * The data-aware lookup edit: a line edit with a tool button inside it that, given a SQL text and
 * a connected database, opens a search dialog (button, F2, F4, F5) or searches without a window as
 * the user types. Either way, a found row is copied into an in-memory result dataset and its first
 * column becomes the edit's text and, through the link, the field's. Scan fills TqvScanParametros
 * from the options and auxiliary data and passes an accepted, non-empty result to
 * CargarDataSetResultado. CargarDataSetResultadoSinVentana builds its own query and locates the
 * typed text in the first column. DoConfirmarCambios writes the text to the field and calls
 * OnConfirmarCambios. m_cargado marks a loaded result, m_contador counts the characters typed for
 * autocompletion, and m_showing marks text the edit sets itself.
 */
#include "components/qvDBEditLookupSrc.h"

#include "components/qvEnlaceCampo_p.h"
#include "components/qvEtiquetas_p.h"
#include "components/qvIBQuery.h"
#include "components/qvRxMemoryData.h"
#include "components/qvScan.h"
#include "components/qvScanSql.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Params.h"
#include "platform/firebird/Database.h"
#include "platform/firebird/NamedParameters.h"
#include "platform/ui/DialogSeam.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/MessageBox.h"

#include "components/qvFiltroTecleo.h"
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QStyle>
#include <QToolButton>

namespace {

// A longer text field is cut to this size in the result.
constexpr int kTamanoMaximo = 8190;

// Reports an exception as one message: the place it happened on the first line and the exception's
// text below it.
void mostrarError(const QString &donde, const std::exception &e)
{
    ui::showMessage(donde + QLatin1Char('\n') + QString::fromUtf8(e.what()));
}

bool teclaDeFuncion(int key)
{
    return key >= Qt::Key_F1 && key <= Qt::Key_F12;
}

// Focus that comes and goes with a modal window or a popup is not the
// user entering or leaving the edit.
bool cambioDeVentana(const QFocusEvent *event)
{
    return event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
}

} // namespace

TqvDBEditLookup::TqvDBEditLookup(QWidget *parent)
    : QLineEdit(parent),
      TqvControlDatos(this),
      m_parametros(std::make_unique<ds::Params>()),
      m_query(std::make_unique<TqvIBQuery>()),
      m_resultado(std::make_unique<TqvRxMemoryData>())
{
    // What the database cannot hold is refused where it is typed or pasted.
    TqvFiltroTecleo::InstalarTextoGuardable(this);
    setFixedWidth(135);
    // The button is a child drawn inside the edit; with NoFocus a click on it leaves the focus
    // where it was, so it triggers no focus-out confirm.
    m_boton = new QToolButton(this);
    m_boton->setObjectName(QStringLiteral("BotonLookup"));
    m_boton->setCursor(Qt::ArrowCursor);
    m_boton->setFocusPolicy(Qt::NoFocus);
    m_boton->setAutoRaise(true);
    m_boton->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    connect(m_boton, &QToolButton::clicked, this, [this]() { botonPulsado(); });
    m_resultado->setObjectName(QStringLiteral("DataSetResultado"));

    // An empty box never clears the field: only a non-empty text is written.
    m_link->onUpdateData = [this]() {
        if (ds::Field *f = m_link->field(); f && !text().isEmpty())
            f->setText(text());
    };
    // Without a data source the read-only state is left as it was set.
    m_link->onStateChange = [this]() {
        if (m_link->dataSource())
            setReadOnly(!m_link->canModify());
    };
    // Only the user's typing starts the dataset's edit; texts the edit puts there itself run with
    // m_showing set.
    connect(this, &QLineEdit::textEdited, this, [this]() {
        if (!m_showing && m_link->field())
            ui::guardEvent([this]() { m_link->edit(); });
    });
    colocarBoton();
}

TqvDBEditLookup::~TqvDBEditLookup()
{
    // Errors while closing are shown rather than thrown out of the destructor.
    try {
        m_query->close();
        m_resultado->close();
    } catch (const std::exception &e) {
        mostrarError(QStringLiteral("Error en Destroy"), e);
    }
}

void TqvDBEditLookup::setSQL(const QStringList &lines)
{
    // The same lines change nothing, so parameter values set earlier and the query's name stay.
    if (lines == m_sql)
        return;
    m_sql = lines;
    // Every ":Name" of the text is a parameter the caller sets by name; the
    // values of the names that stay are kept.
    const fb::NamedParameters nombres = fb::parseNamedParameters(m_sql.join(QLatin1Char('\n')));
    for (const QString &nombre : nombres.positions)
        m_parametros->add(nombre);
    // The query is named "Q_" plus the edit's name: an edit named "Cliente" gives "Q_Cliente".
    if (objectName().isEmpty())
        m_query->setObjectName(QStringLiteral("Q_"));
    else
        m_query->setObjectName(QStringLiteral("Q_") + objectName());
}

// An unknown name shows the error and gives null, so callers must check before setting a value.
ds::Param *TqvDBEditLookup::ParamByName(const QString &name)
{
    try {
        return &m_parametros->paramByName(name);
    } catch (const std::exception &e) {
        mostrarError(QStringLiteral("Error en ParamByName"), e);
        return nullptr;
    }
}

void TqvDBEditLookup::setOpcionesBusqueda(TConjuntoOpciones opciones)
{
    // The three independent flags pass as they are; each pair below is exclusive. For example,
    // with both Es_Tabla_Articulos and Es_Tabla_Clientes set neither is kept, and with only one
    // set that one is kept.
    TConjuntoOpciones resultado = opciones & (Incluir_Valores_Repetidos | Es_Compras | Usar_Datos_Auxiliares);
    const auto solo = [&](TOpcion a, TOpcion b) {
        if (opciones.testFlag(a) && !opciones.testFlag(b))
            resultado |= a;
        if (opciones.testFlag(b) && !opciones.testFlag(a))
            resultado |= b;
    };
    solo(Es_Tabla_Articulos, Es_Tabla_Clientes);
    solo(Filtrar_por_Grupo_de_Empresas, Filtrar_por_Empresa);
    m_opciones = resultado;
}

void TqvDBEditLookup::setWidthButton(int width)
{
    // A width outside 1 to 74 is ignored, but the button is still placed again.
    if (width >= 1 && width <= 74)
        m_anchoBoton = width;
    colocarBoton();
}

void TqvDBEditLookup::setVisibleButton(bool visible)
{
    m_botonVisible = visible;
    // Hiding leaves a 1-pixel button, so the text keeps a 3-pixel margin. Showing resets the width
    // to 16, whatever setWidthButton chose.
    m_anchoBoton = visible ? 16 : 1;
    m_boton->setVisible(visible);
    colocarBoton();
}

void TqvDBEditLookup::setSide(TSide side)
{
    m_side = side;
    colocarBoton();
}

void TqvDBEditLookup::colocarBoton()
{
    // The button sits 2 pixels in from the edges and is 4 pixels shorter than the edit, at least 1
    // pixel. On the right of a 135-wide, 21-tall edit with width 16: x = 135 - 16 - 2 = 117,
    // height 17, and a right text margin of 18.
    const int alto = std::max(1, height() - 4);
    const int x = m_side == sbRight ? width() - m_anchoBoton - 2 : 2;
    m_boton->setGeometry(x, 2, m_anchoBoton, alto);
    if (m_side == sbRight)
        setTextMargins(1, 0, m_anchoBoton + 2, 0);
    else
        setTextMargins(m_anchoBoton + 2, 0, 0, 0);
}

void TqvDBEditLookup::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    colocarBoton();
}

void TqvDBEditLookup::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    // Enabling or disabling restarts the count of typed characters that autocompletion relies on.
    if (event->type() == QEvent::EnabledChange) {
        m_boton->setEnabled(isEnabled());
        m_contador = 0;
    }
}

bool TqvDBEditLookup::puedeBuscar() const
{
    return m_database && m_database->connected() && !m_sql.isEmpty();
}

void TqvDBEditLookup::showField()
{
    ds::Field *field = m_link->field();
    if (!field)
        return;
    m_showing = true;
    // While focused on a field that can be changed, the edit shows the editable text, otherwise
    // the display text. Without a field the text is left untouched.
    setText(hasFocus() && field->canModify() ? field->text() : field->displayText());
    m_showing = false;
}

void TqvDBEditLookup::enlaceCambiado()
{
    // A new link reruns the state handler, so the read-only state follows the new data source.
    if (m_link->onStateChange)
        m_link->onStateChange();
}

void TqvDBEditLookup::botonPulsado()
{
    ui::guardEvent([this]() {
        // Focus is taken before the search and again after it, since the dialog or OnButtonClick
        // may move it. OnButtonClick runs even when no search was possible.
        setFocus();
        if (puedeBuscar())
            Scan(0);
        if (OnButtonClick)
            OnButtonClick(*this);
        setFocus();
    });
}

void TqvDBEditLookup::Scan(int Tecla)
{
    // A read-only edit never opens the dialog.
    if (isReadOnly())
        return;
    TqvScanParametros p;
    p.Compras = m_opciones.testFlag(Es_Compras);
    p.TablaArticulos = m_opciones.testFlag(Es_Tabla_Articulos);
    p.TablaClientes = m_opciones.testFlag(Es_Tabla_Clientes);
    p.ValoresRepetidos = m_opciones.testFlag(Incluir_Valores_Repetidos);
    p.UsarEmpresa = m_opciones.testFlag(Filtrar_por_Empresa);
    p.UsarGrupoEmpresas = m_opciones.testFlag(Filtrar_por_Grupo_de_Empresas);
    p.ValorGrupoEmpresas = ValorGrupoEmpresas;
    // The key that asked for the search: 0 for F2 and the button, 1 for F4, 2 for F5.
    p.Modo = Tecla;
    p.Sql = m_sql;
    p.FormatoCampos = m_formatoCampos;
    p.OrigenFormatoCampos = m_origenFormatoCampos;
    // The edit's no-value text is searched as an empty text.
    p.TextoBusqueda = text() == Texto_Sin_Valor ? QString() : text();
    p.Caption = Caption_Ventana;
    p.Database = m_database;
    p.Transaccion = m_transaccion;
    p.Parametros = m_parametros.get();
    p.VentanaGrande = Ventana_Scan_Grande;
    p.FuncionamientoGrande = Funcionamiento_Grande;
    p.ControlEnRejilla = Control_En_Rejilla;
    p.ContarRegistros = Contar_Registros_Seleccion;
    p.UsarDatosAuxiliares = m_opciones.testFlag(Usar_Datos_Auxiliares);
    p.CodigoTarifaVentas = Datos_Auxiliares.CodigoTarifaVentas;
    p.NombreTarifaVentas = Datos_Auxiliares.NombreTarifaVentas;
    p.CodigoTarifaCliente = Datos_Auxiliares.CodigoTarifaCliente;
    p.NombreTarifaCliente = Datos_Auxiliares.NombreTarifaCliente;
    p.CodigoAlmacen = Datos_Auxiliares.CodigoAlmacen;
    p.NombreAlmacen = Datos_Auxiliares.NombreAlmacen;
    p.CaracteresIgnorar = Caracteres_Ignorar_Busqueda_F2;

    TqvScan dialogo(window());
    dialogo.Inicializar(p);
    if (OnBotonF6Click)
        dialogo.OnBotonF6Click = OnBotonF6Click;
    dialogo.Preparar();
    ui::DialogRequest request;
    request.kind = QStringLiteral("TqvScan");
    request.caption = dialogo.windowTitle();
    request.text = text();
    request.dialog = &dialogo;
    request.run = [&dialogo]() { return dialogo.exec(); };
    const bool aceptado = ui::showDialog(request) == QDialog::Accepted;
    // The dialog's result query is closed whether loading succeeds or throws.
    try {
        if (aceptado && dialogo.ResultQuery()->active() && !dialogo.ResultQuery()->isEmpty())
            CargarDataSetResultado(dialogo.ResultQuery());
    } catch (...) {
        dialogo.ResultQuery()->close();
        throw;
    }
    dialogo.ResultQuery()->close();
}

void TqvDBEditLookup::CargarDataSetResultado(TqvIBQuery *Origen)
{
    try {
        // A failure rebuilding the structure is shown, and appending goes on into whatever is
        // open. Any later error is swallowed by the outer catch, which clears m_cargado.
        try {
            m_resultado->close();
            m_resultado->clearFields();
            for (ds::Field *f : Origen->fields())
                m_resultado->addField(f->fieldName(), f->dataType(), std::min(f->size(), kTamanoMaximo));
            m_resultado->open();
        } catch (const std::exception &e) {
            ui::showMessage(QString::fromUtf8(e.what()));
        }
        // Only Origen's current row is copied, field by field where the names match.
        m_resultado->append();
        for (ds::Field *f : Origen->fields())
            if (ds::Field *destino = m_resultado->findField(f->fieldName()))
                destino->setValue(f->value());
        m_resultado->post();
        m_cargado = true;

        const QString codigo = Origen->fieldCount() > 0 ? Origen->field(0).asString() : QString();
        m_showing = true;
        if (ds::Field *field = m_link->field()) {
            ds::DataSet *set = field->dataSet();
            // The dataset is put into edit first. The code is written only if that succeeded, so a
            // refused edit leaves the box as it was.
            if (set->state() != ds::DataSetState::Edit && set->state() != ds::DataSetState::Insert)
                m_link->edit();
            if (set->state() == ds::DataSetState::Edit || set->state() == ds::DataSetState::Insert)
                setText(codigo);
        } else {
            setText(codigo);
        }
        m_showing = false;
        // A result from the dialog is confirmed at once. The window-less search leaves confirming
        // to its caller.
        if (Origen != m_query.get())
            DoConfirmarCambios();
    } catch (...) {
        m_showing = false;
        m_cargado = false;
    }
}

void TqvDBEditLookup::CargarDataSetResultadoSinVentana(const QString &TextoBusqueda, bool Ejecutar_ConfirmarCambios)
{
    if (!m_database || !m_database->connected())
        return;
    try {
        // Cleared first, so a search that fails or finds nothing leaves no result loaded.
        m_cargado = false;
        m_query->close();
        m_query->setDatabase(m_database);
        m_query->setTransaction(m_transaccion);
        TqvOpcionesBusqueda opciones;
        opciones.FiltrarEmpresa = m_opciones.testFlag(Filtrar_por_Empresa);
        opciones.FiltrarGrupo = m_opciones.testFlag(Filtrar_por_Grupo_de_Empresas);
        opciones.ValorGrupoEmpresas = ValorGrupoEmpresas;
        // The statement is rebuilt from m_sql around the searched text. The caller's parameters
        // are set first and then the ones the search adds, so a search parameter with the same
        // name wins.
        const TqvSentenciaBusqueda sentencia =
            MontarBusqueda(DescomponerConsulta(m_sql, false), opciones, TextoBusqueda);
        m_query->setSql(sentencia.Lineas);
        for (int i = 0; i < m_parametros->count(); ++i)
            if (ds::Param *p = m_query->params().findParam(m_parametros->at(i).name()))
                p->setValue(m_parametros->at(i).value());
        for (const auto &[nombre, valor] : sentencia.Parametros)
            if (ds::Param *p = m_query->params().findParam(nombre))
                p->setValue(valor);
        m_query->open();
        // Case is ignored. During autocompletion the typed text need only be the start of the
        // first column.
        ds::LocateOptions opcionesLocate = ds::LocateOption::CaseInsensitive;
        if (m_parcial)
            opcionesLocate |= ds::LocateOption::PartialKey;
        if (m_query->fieldCount() > 0
            && m_query->locate(m_query->field(0).fieldName(), TextoBusqueda, opcionesLocate)) {
            CargarDataSetResultado(m_query.get());
            // When asked, the handler is told and the result dropped at once, so later confirms
            // search again.
            if (Ejecutar_ConfirmarCambios) {
                if (OnConfirmarCambios)
                    OnConfirmarCambios(*this);
                m_resultado->close();
                m_cargado = false;
            }
        }
        m_query->close();
    } catch (const std::exception &e) {
        m_query->close();
        ui::showMessage(QStringLiteral("Error al Cargar el DataSet Resultado \"Sin Ventana\":\n") + objectName()
                        + QLatin1Char('\n') + QString::fromUtf8(e.what()));
    }
}

void TqvDBEditLookup::DoConfirmarCambios()
{
    try {
        // A text typed by hand, with nothing loaded, is looked up exactly, without a window,
        // before it is written.
        if (!m_cargado)
            CargarDataSetResultadoSinVentana(text(), false);
        if (ds::Field *field = m_link->field()) {
            const ds::DataSetState estado = field->dataSet()->state();
            const bool editando = estado == ds::DataSetState::Edit || estado == ds::DataSetState::Insert
                                  || estado == ds::DataSetState::SetKey;
            // The field takes the text only while its dataset is editing, inserting or setting a
            // key, the field is writable and the text is not empty.
            if (editando && !field->readOnly() && !text().isEmpty())
                field->setText(text());
            // The handler is told only when a row was found.
            if (m_cargado && !field->readOnly() && OnConfirmarCambios)
                OnConfirmarCambios(*this);
        } else if (m_cargado && OnConfirmarCambios) {
            OnConfirmarCambios(*this);
        }
        m_resultado->close();
        m_query->close();
    } catch (const std::exception &e) {
        m_resultado->close();
        // Silent aborts end the confirm without a message.
        if (!ui::isSilentAbort(std::current_exception()))
            mostrarError(QStringLiteral("Error en ConfirmarCambios"), e);
    }
}

void TqvDBEditLookup::autoCompletar()
{
    // Appends the rest of the first match and selects it, so the next key replaces the suggestion.
    // With "A" shown on entry (count 1) and B typed, the count becomes 2. A match "ABCD" then
    // shows "ABCD" with "CD" selected.
    m_parcial = true;
    const QString recordado = text();
    ++m_contador;
    CargarDataSetResultadoSinVentana(recordado, false);
    if (m_cargado && m_resultado->active() && m_resultado->fieldCount() > 0) {
        const QString encontrado = m_resultado->field(0).asString();
        m_showing = true;
        setText(recordado + encontrado.mid(m_contador));
        setSelection(m_contador, int(text().size()) - m_contador);
        m_showing = false;
    }
    m_cargado = false;
    m_parcial = false;
}

void TqvDBEditLookup::keyPressEvent(QKeyEvent *event)
{
    int key = event->key();
    // These keys act as lookup keys only while a search is possible. Otherwise they go to the
    // plain edit.
    if (puedeBuscar()) {
        switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Moves on, then falls through to the accept below, so Enter ends here.
            focusNextChild();
            break;
        case Qt::Key_Escape:
        case Qt::Key_Up:
        case Qt::Key_Down:
            if (parentWidget()) {
                // The window around the edit hears these keys.
                event->ignore();
                avisarTecla(key, event->modifiers());
                return;
            }
            break;
        case Qt::Key_F2:
            ui::guardEvent([this]() { Scan(0); });
            break;
        case Qt::Key_F4:
            ui::guardEvent([this]() { Scan(1); });
            break;
        case Qt::Key_F5:
            ui::guardEvent([this]() { Scan(2); });
            break;
        default:
            break;
        }
    }
    // Tab is not reported to the handlers.
    if (key != Qt::Key_Tab)
        avisarTecla(key, event->modifiers());
    // Enter never reaches the plain edit (no beep, no default button).
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TqvDBEditLookup::keyReleaseEvent(QKeyEvent *event)
{
    QLineEdit::keyReleaseEvent(event);
    const int key = event->key();
    // After a deletion the count follows the cursor, so the next completion starts from there.
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
        m_contador = cursorPosition();
        return;
    }
    // Without AutoScan, or on a held key, nothing is searched.
    if (!AutoScan || event->isAutoRepeat())
        return;
    // Enter confirms and a key with text completes. Function keys never search here.
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        ui::guardEvent([this]() { confirmar(); });
    else if (!teclaDeFuncion(key) && !event->text().isEmpty())
        ui::guardEvent([this]() { autoCompletar(); });
}

void TqvDBEditLookup::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    if (cambioDeVentana(event))
        return;
    // Entering counts the shown text as typed and forgets any earlier result.
    m_contador = int(text().size());
    m_cargado = false;
    m_etiquetas->resaltar(true);
    if (m_link->field())
        ui::guardEvent([this]() { showField(); });
}

void TqvDBEditLookup::confirmar()
{
    // A result already loaded was confirmed when it was loaded, so only a hand-typed, non-empty
    // text is confirmed here.
    if (!m_cargado && !text().isEmpty())
        DoConfirmarCambios();
}

void TqvDBEditLookup::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (cambioDeVentana(event))
        return;
    m_contador = 0;
    m_etiquetas->restaurar(true);
    // Leaving the edit confirms what was typed, as Enter does.
    ui::guardEvent([this]() { confirmar(); });
}
