#include "components/qvIBDataSet.h"

#include "platform/dataset/Field.h"
#include "platform/firebird/Transaction.h"
#include "platform/ui/DialogSeam.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ScreenCursor.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

// A yes/no question of the dataset, through the dialog seam; true for Yes.
bool ConfirmarProceso(const QString &Mensaje)
{
    ui::DialogRequest request;
    request.kind = QStringLiteral("ConfirmarProceso");
    request.caption = QStringLiteral("Confirmación");
    request.text = Mensaje;
    request.run = [&]() {
        const auto respuesta = QMessageBox::question(QApplication::activeWindow(), request.caption, Mensaje,
                                                     QMessageBox::Yes | QMessageBox::No);
        return respuesta == QMessageBox::Yes ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    return ui::showDialog(request) == QDialog::Accepted;
}

// The choices offered over a row another user changed or deleted, in the
// order of their buttons; the last one is Escape's.
struct Opcion {
    TqvIBDataSet::RespuestaRegistroCambiado respuesta;
    QString texto;
};

int PreguntarRegistroCambiado(const QString &Texto, const QList<Opcion> &Opciones)
{
    ui::DialogRequest request;
    request.kind = QStringLiteral("RegistroCambiado");
    request.caption = QStringLiteral("Aviso");
    request.text = Texto;
    for (const Opcion &o : Opciones)
        request.details += (request.details.isEmpty() ? QString() : QStringLiteral("\n")) + o.texto;
    request.run = [&]() {
        QMessageBox caja(QMessageBox::Warning, request.caption, Texto, QMessageBox::NoButton,
                         QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                           : QApplication::activeWindow());
        QList<QAbstractButton *> botones;
        for (const Opcion &o : Opciones)
            botones << caja.addButton(o.texto, o.respuesta == TqvIBDataSet::SeguirEditando
                                                   ? QMessageBox::RejectRole
                                                   : QMessageBox::AcceptRole);
        caja.setEscapeButton(botones.constLast());
        caja.setDefaultButton(static_cast<QPushButton *>(botones.constLast()));
        caja.exec();
        const int pulsado = int(botones.indexOf(caja.clickedButton()));
        return pulsado < 0 ? int(TqvIBDataSet::SeguirEditando) : int(Opciones[pulsado].respuesta);
    };
    return ui::showDialog(request);
}

// The program's own stamps of who stored a row and when change at every
// save: no user typed them, so they are never told as changed by both.
bool EsSelloAuditoria(const ds::Field &Campo)
{
    static const char *const sellos[] = {"FECHAALTA", "FECHAMODIFICACION", "USUARIOALTA", "USUARIOMODIFICACION"};
    for (const char *sello : sellos)
        if (Campo.fieldName().contains(QLatin1String(sello), Qt::CaseInsensitive))
            return true;
    return false;
}

// The fields both users changed, by their captions; "Guardar lo mío encima"
// replaces the other's value of these alone.
QString CambiadoPorLosDos(const QList<const ds::Field *> &Campos)
{
    QStringList nombres;
    for (const ds::Field *campo : Campos)
        if (!EsSelloAuditoria(*campo))
            nombres << QStringLiteral("«%1»").arg(campo->displayLabel());
    nombres.removeDuplicates();
    if (nombres.isEmpty())
        return QStringLiteral("\r\n«Guardar lo mío encima» guarda sólo lo que usted ha cambiado; lo demás queda "
                              "como lo guardó el otro usuario.");
    const QString lista = nombres.size() == 1
                              ? nombres.constFirst()
                              : nombres.mid(0, nombres.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" y ")
                                    + nombres.constLast();
    return QStringLiteral("\r\nLos dos han cambiado %1: guardar lo suyo encima sustituye lo que guardó el otro "
                          "usuario en %2; lo demás que él guardó se conserva.")
        .arg(lista, nombres.size() == 1 ? QStringLiteral("ese campo") : QStringLiteral("esos campos"));
}

} // namespace

TqvIBDataSet::TqvIBDataSet(QObject *parent)
    : ds::EditableSqlDataSet(parent), m_reloj([] { return QDateTime::currentDateTime(); })
{
}

void TqvIBDataSet::setReloj(Reloj reloj)
{
    m_reloj = reloj ? std::move(reloj) : Reloj([] { return QDateTime::currentDateTime(); });
}

bool TqvIBDataSet::transaccionActiva() const
{
    return transaction() && transaction()->active();
}

// --- Transactions ---

TqvIBDataSet::Resultado TqvIBDataSet::commit(bool aviso, std::exception_ptr &error)
{
    if (!transaccionActiva() || !m_modificado || !ControlTransacciones)
        return Resultado::Hecho;
    if (aviso && !TextoAvisoCommit.isEmpty() && !ConfirmarProceso(TextoAvisoCommit)) {
        m_postDescartado = true;
        Rollback(false);
        return Resultado::Rechazado;
    }
    try {
        transaction()->commitRetaining();
    } catch (...) {
        error = std::current_exception();
        return Resultado::Fallido;
    }
    ui::resetScreenCursor();
    m_modificado = false;
    return Resultado::Hecho;
}

bool TqvIBDataSet::Commit(bool Aviso)
{
    std::exception_ptr error;
    return commit(Aviso, error) == Resultado::Hecho;
}

bool TqvIBDataSet::Rollback(bool Aviso)
{
    if (!transaccionActiva() || !m_modificado || !ControlTransacciones)
        return false;
    if (Aviso && !TextoAvisoRollback.isEmpty() && !ConfirmarProceso(TextoAvisoRollback))
        return false;
    try {
        transaction()->rollbackRetaining();
    } catch (...) {
        // The work is still there: nothing was undone.
        return false;
    }
    ui::resetScreenCursor();
    m_modificado = false;
    // The record on screen must be what the database holds again: an undone
    // insert goes, an undone edit is read back, so a later post cannot write
    // the rejected values.
    if (m_estadoAnterior == 1)
        forgetCurrentRecord();
    else if (m_estadoAnterior == 2 && state() == ds::DataSetState::Browse && !isEmpty())
        reloadCurrentRecord();
    return true;
}

void TqvIBDataSet::Borrado()
{
    m_modificado = true;
    if (CommitOnDelete && ControlTransacciones)
        Commit(false);
}

// --- Audit and cleaning ---

bool TqvIBDataSet::ExistenCamposAuditoria() const
{
    for (const ds::Field *field : fields()) {
        if (field->fieldName() == QLatin1String("USUARIOALTA")
            || field->fieldName() == QLatin1String("USUARIOMODIFICACION"))
            return true;
    }
    return false;
}

void TqvIBDataSet::PasarAuditoria(int Usuario)
{
    if (!ExistenCamposAuditoria())
        return;
    if (state() == ds::DataSetState::Insert) {
        fieldByName(QStringLiteral("UsuarioAlta")).setAsInteger(Usuario);
        fieldByName(QStringLiteral("FechaAlta")).setAsDateTime(m_reloj());
    } else if (state() == ds::DataSetState::Edit) {
        fieldByName(QStringLiteral("UsuarioModificacion")).setAsInteger(Usuario);
        fieldByName(QStringLiteral("FechaModificacion")).setAsDateTime(m_reloj());
    }
}

void TqvIBDataSet::LimpiarFieldsString()
{
    for (ds::Field *field : fields()) {
        if (field->fieldKind() == ds::FieldKind::Data && field->dataType() == ds::FieldType::String
            && !field->readOnly() && !field->isNull() && field->asString().isEmpty())
            field->clear();
    }
}

// --- Descriptors ---

TqvCampo *TqvIBDataSet::GetqvCampo(const ds::Field *Campo) const
{
    return m_descriptores.GetqvCampo(Campo);
}

void TqvIBDataSet::SetqvCampo(ds::Field *Campo, int Tipo, int AccesoVisualizacion,
                              const QString &TextoNoAccesoVisualizacion, double CambioMoneda, int Decimales,
                              bool SeparadorMiles, const QString &TextoFijoAnterior,
                              const QString &TextoFijoPosterior, bool GetText)
{
    m_descriptores.SetqvCampo(Campo, Tipo, AccesoVisualizacion, TextoNoAccesoVisualizacion, CambioMoneda,
                              Decimales, SeparadorMiles, TextoFijoAnterior, TextoFijoPosterior, GetText);
}

bool TqvIBDataSet::EsCampoValido(const QString &NombreCampo) const
{
    return findField(NombreCampo) != nullptr;
}

void TqvIBDataSet::construirDescriptores()
{
    try {
        m_descriptores.Construir(*this);
    } catch (const std::exception &e) {
        ui::showMessage(QString::fromUtf8(e.what()));
        ui::resetScreenCursor();
    }
}

// --- Life cycle ---

void TqvIBDataSet::doBeforeOpen()
{
    ui::setScreenCursor(Qt::WaitCursor);
    // Declared fields get their descriptors now; fields made from the
    // statement's columns once they exist.
    if (m_descriptores.PrimeraVez() && fieldCount() > 0)
        construirDescriptores();
    ComenzarTransaccion();
    ds::EditableSqlDataSet::doBeforeOpen();
}

void TqvIBDataSet::doAfterOpen()
{
    if (m_descriptores.PrimeraVez())
        construirDescriptores();
    ds::EditableSqlDataSet::doAfterOpen();
    ui::resetScreenCursor();
    m_modificado = false;
    ComenzarTransaccion();
}

void TqvIBDataSet::doAfterClose()
{
    unprepare();
    ds::EditableSqlDataSet::doAfterClose();
    if (transaccionActiva() && ControlTransacciones)
        transaction()->commitRetaining();
}

void TqvIBDataSet::doBeforeScroll()
{
    ds::EditableSqlDataSet::doBeforeScroll();
    // A delete moves the cursor itself; that move commits nothing.
    if (CommitOnScroll && ControlTransacciones && !m_estoyEnBorrado)
        Commit(AvisoCommit);
}

void TqvIBDataSet::doBeforeInsert()
{
    if (ControlTransacciones && CommitOnPost)
        m_modificado = true;
    ds::EditableSqlDataSet::doBeforeInsert();
}

void TqvIBDataSet::doAfterInsert()
{
    m_estadoAnterior = 1;
    ds::EditableSqlDataSet::doAfterInsert();
}

void TqvIBDataSet::doBeforeEdit()
{
    m_modificado = true;
    // Pending work is committed before an edit starts.
    if (ControlTransacciones && CommitOnPost)
        Commit(false);
    ds::EditableSqlDataSet::doBeforeEdit();
}

void TqvIBDataSet::doAfterEdit()
{
    m_estadoAnterior = 2;
    ds::EditableSqlDataSet::doAfterEdit();
}

void TqvIBDataSet::doOnNewRecord()
{
    // Before the record's own new-record handler, which sees the zeros.
    for (ds::Field *field : fields()) {
        if (field->fieldKind() == ds::FieldKind::Data && field->dataType() == ds::FieldType::Float
            && !field->readOnly() && field->isNull())
            field->setAsFloat(0);
    }
    ds::EditableSqlDataSet::doOnNewRecord();
}

void TqvIBDataSet::doBeforePost()
{
    ComenzarTransaccion();
    m_modificado = true;
    m_postDescartado = false;
    LimpiarFieldsString();
    if (state() == ds::DataSetState::Insert)
        m_estadoAnterior = 1;
    else if (state() == ds::DataSetState::Edit)
        m_estadoAnterior = 2;
    else
        m_estadoAnterior = 0;
    if (ControlAuditoria)
        PasarAuditoria(IdUsuarioActivo);
    ds::EditableSqlDataSet::doBeforePost();
}

void TqvIBDataSet::doAfterPost()
{
    ui::resetScreenCursor();
    // Kept as a new record: undone, it goes as an insert does.
    if (postedAsNew())
        m_estadoAnterior = 1;
    if (writeDeclined()) {
        // Answered No before anything was written: the record shows what
        // the database holds again (an insert goes, an edit is read back).
        m_postDescartado = true;
        Rollback(false);
    } else if (ControlTransacciones && CommitOnPost) {
        // A commit that fails reaches the caller, who reports it; the record
        // keeps what the user posted and the work stays pending. Its
        // question, if any, was asked before the write.
        std::exception_ptr error;
        if (commit(false, error) == Resultado::Fallido)
            std::rethrow_exception(error);
    }
    ds::EditableSqlDataSet::doAfterPost();
}

bool TqvIBDataSet::asksBeforeWriting() const
{
    return AvisoCommit && ControlTransacciones && CommitOnPost && !TextoAvisoCommit.isEmpty();
}

bool TqvIBDataSet::failedWriteUndone() const
{
    // As doWriteFailed: a unit of work that holds the commits ends itself.
    return !(transaccionActiva() && transaction()->commitsHeld());
}

bool TqvIBDataSet::confirmWrite()
{
    ui::resetScreenCursor();
    return ConfirmarProceso(TextoAvisoCommit);
}

bool TqvIBDataSet::seenByUser(const ds::Field &Campo) const
{
    return !EsSelloAuditoria(Campo);
}

void TqvIBDataSet::doBeforeCancel()
{
    m_modificado = false;
    ds::EditableSqlDataSet::doBeforeCancel();
}

void TqvIBDataSet::doBeforeDelete()
{
    if (state() == ds::DataSetState::Edit || state() == ds::DataSetState::Insert
        || state() == ds::DataSetState::SetKey)
        cancel();
    m_estoyEnBorrado = true;
    m_modificado = true;
    if (ControlTransacciones)
        Commit(false);
    ds::EditableSqlDataSet::doBeforeDelete();
}

void TqvIBDataSet::deleteRecord()
{
    try {
        ds::EditableSqlDataSet::deleteRecord();
    } catch (...) {
        // No after-delete step follows a failed delete.
        m_estoyEnBorrado = false;
        throw;
    }
}

void TqvIBDataSet::doWriteFailed() noexcept
{
    // Whatever the refused write took (a row it locked to check it, a part
    // of it already written) is given back at once: other users would wait
    // on it until this window wrote something else. Every post and delete
    // commits on its own, so nothing else of this window is pending; a
    // unit of work that holds the commits ends it itself.
    if (!ControlTransacciones || !CommitOnPost || !transaccionActiva() || transaction()->commitsHeld())
        return;
    try {
        transaction()->rollbackRetaining();
        m_modificado = false;
    } catch (...) {
        // A lost connection ends the transaction with it.
    }
}

void TqvIBDataSet::doAfterDelete()
{
    ui::resetScreenCursor();
    Borrado();
    m_estoyEnBorrado = false;
    ds::EditableSqlDataSet::doAfterDelete();
}

// --- Another user's change ---

ds::EditableSqlDataSet::RowConflict TqvIBDataSet::resolveRowConflict(bool deleted,
                                                                    const QList<const ds::Field *> &changedByBoth,
                                                                    bool *told)
{
    const QString texto =
        (deleted ? QStringLiteral("Otro usuario ha borrado este registro después de que esta ventana lo leyera.")
                 : QStringLiteral("Otro usuario ha cambiado este registro después de que esta ventana lo leyera."))
        + (deleted ? QString() : CambiadoPorLosDos(changedByBoth))
        + QStringLiteral("\r\nNo se ha guardado nada de lo tecleado en él todavía: elija qué hacer con ello.");
    const bool encima = !deleted || OfrecerGuardarDeNuevo;
    QList<Opcion> opciones;
    if (encima)
        opciones << Opcion{GuardarEncima, deleted ? QStringLiteral("Guardarlo de nuevo")
                                                  : QStringLiteral("Guardar lo mío encima")};
    if (!TextoGuardarComoNuevo.isEmpty() && generatorField().enabled())
        opciones << Opcion{GuardarComoNuevo, TextoGuardarComoNuevo};
    opciones << Opcion{Descartar, deleted ? QStringLiteral("Descartar lo mío")
                                          : QStringLiteral("Descartar lo mío y ver lo guardado")}
             << Opcion{SeguirEditando, QStringLiteral("Seguir editando")};
    ui::resetScreenCursor();
    switch (PreguntarRegistroCambiado(texto, opciones)) {
    case GuardarEncima:
        if (!encima)
            return RowConflict::KeepTyping;
        return RowConflict::StoreOver;
    case GuardarComoNuevo:
        if (!TextoGuardarComoNuevo.isEmpty() && generatorField().enabled())
            return RowConflict::StoreAsNew;
        return RowConflict::KeepTyping;
    case Descartar:
        *told = true;
        return RowConflict::Drop;
    default:
        return RowConflict::KeepTyping;
    }
}
