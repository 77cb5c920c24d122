#pragma once

#include "components/qvDescriptoresCampos.h"
#include "platform/sqldataset/EditableSqlDataSet.h"

#include <QDateTime>
#include <QString>

#include <exception>
#include <functional>

class TqvCampo;

// The editable dataset of every table the program writes. On top of the
// insert, modify, delete and refresh statements it commits and rolls back
// the shared transaction (always retaining) as its flags say, optionally
// asking first; stores empty texts as NULL; starts the floating-point fields
// of a new record at 0; stamps the audit columns; and keeps a display
// descriptor per field.
class TqvIBDataSet : public ds::EditableSqlDataSet {
    Q_OBJECT
public:
    explicit TqvIBDataSet(QObject *parent = nullptr);

    // Settings, as the windows set them per dataset.
    QString TextoAvisoCommit;           // question before a commit when AvisoCommit is on
    bool AvisoCommit = false;           // ask before the commit after a post or a scroll
    bool CommitOnScroll = false;        // commit before the cursor leaves a record
    QString TextoAvisoRollback;         // question before a rollback asked for with a question
    bool ControlTransacciones = false;  // without it the dataset never commits or rolls back by itself
    bool CommitOnDelete = false;        // commit after a delete
    bool CommitOnPost = false;          // commit after a post and before an edit starts
    bool ControlAuditoria = false;      // stamp the audit columns before a post
    int IdUsuarioActivo = -1;           // user written into the audit user columns

    // The answers to the question asked when a post meets another user's
    // change of the row (dialog kind "RegistroCambiado"); Escape keeps typing.
    enum RespuestaRegistroCambiado { SeguirEditando = 0, GuardarEncima = 1, GuardarComoNuevo = 2, Descartar = 3 };
    // The caption of the choice to keep what was typed as a new record
    // ("Guardarlo como formulario nuevo"); empty, the choice is not offered.
    QString TextoGuardarComoNuevo;
    // Whether a row another user deleted may be stored again as it was
    // typed ("Guardarlo de nuevo"). Off where a row is made whole only by
    // the work that creates it (its links, its parent's totals).
    bool OfrecerGuardarDeNuevo = true;

    // Commit-retaining of the transaction when this dataset left work in it.
    // False when the question was answered No (the work is then rolled back)
    // or the commit failed (the work stays pending).
    bool Commit(bool Aviso);
    // Rollback-retaining of the transaction when this dataset left work in
    // it; the dataset then shows what the database holds again. False when
    // there was nothing to undo, the question was answered No or the
    // rollback failed.
    bool Rollback(bool Aviso);

    // True when the commit after the last post was refused at its question,
    // so the posted work was rolled back and nothing was stored.
    bool PostDescartado() const { return m_postDescartado; }

    void EstadoModificado() { m_modificado = true; }
    bool GetEstadoModificado() const { return m_modificado; }
    void SetEstadoModificado(bool Modificado) { m_modificado = Modificado; }
    // What follows a delete: the work is pending, and committed at once with
    // CommitOnDelete.
    void Borrado();
    // A hook around opening and posting, empty here.
    virtual void ComenzarTransaccion() {}

    // Stamps user and time into the audit columns, when the dataset has them.
    void PasarAuditoria(int Usuario);
    bool ExistenCamposAuditoria() const;
    // Empty texts of the data fields become NULL.
    void LimpiarFieldsString();

    TqvCampo *GetqvCampo(const ds::Field *Campo) const;
    void SetqvCampo(ds::Field *Campo, int Tipo, int AccesoVisualizacion, const QString &TextoNoAccesoVisualizacion,
                    double CambioMoneda, int Decimales, bool SeparadorMiles, const QString &TextoFijoAnterior,
                    const QString &TextoFijoPosterior, bool GetText);
    bool EsCampoValido(const QString &NombreCampo) const;

    // The time of the audit stamps; the system clock unless a test sets one.
    using Reloj = std::function<QDateTime()>;
    void setReloj(Reloj reloj);

protected:
    void doBeforeOpen() override;
    void doAfterOpen() override;
    void doAfterClose() override;
    void doBeforeScroll() override;
    void doBeforeInsert() override;
    void doAfterInsert() override;
    void doBeforeEdit() override;
    void doAfterEdit() override;
    void doOnNewRecord() override;
    void doBeforePost() override;
    void doAfterPost() override;
    void doBeforeCancel() override;
    void doBeforeDelete() override;
    void doAfterDelete() override;
    void deleteRecord() override;
    void doWriteFailed() noexcept override;
    RowConflict resolveRowConflict(bool deleted, const QList<const ds::Field *> &changedByBoth, bool *told) override;
    // The commit question (AvisoCommit) is asked before the post writes,
    // with no lock held, never once the row is written.
    bool asksBeforeWriting() const override;
    bool confirmWrite() override;
    bool failedWriteUndone() const override;
    bool seenByUser(const ds::Field &Campo) const override;

private:
    enum class Resultado { Hecho, Rechazado, Fallido };
    Resultado commit(bool aviso, std::exception_ptr &error);
    bool transaccionActiva() const;
    void construirDescriptores();

    bool m_modificado = false;   // work of this dataset not committed yet
    int m_estadoAnterior = 0;    // what the last post did: 0 none, 1 insert, 2 edit
    bool m_estoyEnBorrado = false;
    bool m_postDescartado = false;
    TqvDescriptoresCampos m_descriptores;
    Reloj m_reloj;
};
