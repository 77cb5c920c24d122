#include "app/ModuloDatosModelo349.h"

#include "app/AvisosImporte.h"
#include "app/CabeceraModelo349.h"
#include "app/ColumnasModelo349.h"
#include "app/ConsultaFacturasLibroIva.h"
#include "app/DeclaracionEnUso349.h"
#include "app/DialogoAviso.h"
#include "app/DialogoAvisoNew.h"
#include "app/ErrorBaseDatos.h"
#include "app/ModuloSesion.h"
#include "app/Principal.h"
#include "app/SentenciasTabla.h"
#include "app/Varios.h"
#include "components/qvCampo.h"
#include "platform/dataset/DataSetError.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Tecleo.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"
#include "platform/ui/SilentAbort.h"

#include <cmath>
#include <stdexcept>

namespace {

// The return's amounts: 0 shows empty, anything else by its descriptor; an
// amount too large to round to cents (stored by other means) as it is, so
// that showing it never fails.
void importeGetText(ds::Field &Sender, QString &Text, bool DisplayText)
{
    if (Sender.isNull() || Sender.asFloat() == 0.0) {
        Text.clear();
        return;
    }
    const double importe = Sender.asFloat();
    if (!std::isfinite(importe) || std::fabs(importe) >= 1e15) {
        Text = QString::number(importe, 'g', 17);
        return;
    }
    qvGetText(Sender, Text, DisplayText);
}

// An amount the filing file's field cannot hold is refused as it is set:
// the field keeps the value it had.
void importeValidate(ds::Field &Sender)
{
    const int posiciones = PosicionesImporte349(Sender.fieldName());
    if (Sender.isNull() || posiciones == 0)
        return;
    const double importe = Sender.asFloat();
    if (!ImporteCabe349(importe, posiciones))
        throw ds::ValorNoAdmitido(
            MensajeImporte349(SujetoColumna349(Sender.fieldName(), Sender.displayLabel()), importe, posiciones));
}

// An amount typed as every amount box reads it ("50.000,00" as the grid
// shows it); one that is no amount of the company is refused in one
// sentence naming the box or column, and the field keeps its value. An
// emptied box holds nothing.
void importeTecleado349(ds::Field &Sender, const QString &Text, int Decimales)
{
    if (Text.trimmed().isEmpty()) {
        Sender.clear();
        return;
    }
    QString rechazo;
    const std::optional<double> valor = LeerImporteTecleado(
        SujetoColumna349(Sender.fieldName(), Sender.displayLabel()), Text, Decimales, rechazo);
    if (!valor)
        throw ds::ValorNoAdmitido(rechazo);
    Sender.setAsFloat(*valor);
}

// A whole number of the summary sheet (the return number, boxes 01 and 03):
// a text the column cannot keep is refused naming the box, and the field
// keeps its value.
void enteroSetText(ds::Field &Sender, const QString &Text)
{
    try {
        Sender.setAsString(Text);
    } catch (const ds::DataSetError &e) {
        if (!e.valorRechazado())
            throw;
        throw ds::ValorNoAdmitido(MensajeEntero349(SujetoColumna349(Sender.fieldName(), Sender.displayLabel()), Text));
    }
}

// A year of the return or of a line: four digits in the years a return
// may be of, refused on leaving naming the box or column (the header's
// summary sheet shows a box, the line grids a column), and the field keeps
// its value.
void anioSetText(ds::Field &Sender, const QString &Text, Anio349 Anio)
{
    if (Text.trimmed().isEmpty() && Anio == Anio349::Opcional) {
        Sender.clear();
        return;
    }
    const std::optional<int> anio = Anio349Admitido(Text);
    if (!anio) {
        const bool cabecera = Sender.dataSet() && Sender.dataSet()->objectName() == QLatin1String("tModelo349");
        // A line's year has no label of its own: its grids title it "Ejercicio".
        const QString nombre =
            Sender.displayLabel() == Sender.fieldName() ? QStringLiteral("Ejercicio") : Sender.displayLabel();
        throw ds::ValorNoAdmitido(MensajeAnio349(
            (cabecera ? QStringLiteral("La casilla \"%1\"") : QStringLiteral("La columna \"%1\"")).arg(nombre), Text));
    }
    if (Sender.dataType() == ds::FieldType::String)
        Sender.setAsString(QString::number(*anio));
    else
        Sender.setAsInteger(*anio);
}

QStringList nombres(std::span<const ColumnaModelo349> columnas)
{
    QStringList result;
    for (const ColumnaModelo349 &c : columnas)
        result << QString::fromLatin1(c.nombre);
    return result;
}

// Declares the fields, the statements keyed by the first column and the
// generator of one of the three tables.
void prepararTabla(TqvIBDataSet &dataSet, const QString &nombre, const QString &tabla,
                   std::span<const ColumnaModelo349> columnas, const QStringList &condicion, const QString &generador)
{
    const QStringList todas = nombres(columnas);
    const QString clave = todas.first();
    dataSet.setObjectName(nombre);
    QStringList sql{QStringLiteral("SELECT %1").arg(ListaColumnas(todas)), QStringLiteral("FROM %1").arg(tabla)};
    dataSet.setSql(sql + condicion);
    SentenciasTabla(dataSet, tabla, clave, todas, todas.mid(1));
    dataSet.setRefreshSql(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :%3").arg(ListaColumnas(todas), tabla, clave));
    dataSet.generatorField().field = clave;
    dataSet.generatorField().generator = generador;
    for (const ColumnaModelo349 &c : columnas) {
        ds::Field &campo = dataSet.addField(QString::fromLatin1(c.nombre), c.tipo, c.longitud);
        campo.setDisplayLabel(QString::fromUtf8(c.etiqueta));
        campo.setRequired(c.requerida);
    }
    dataSet.ControlTransacciones = true;
    dataSet.CommitOnPost = true;
    dataSet.CommitOnDelete = true;
    dataSet.CommitOnScroll = false;
    dataSet.AvisoCommit = false;
    dataSet.ControlAuditoria = false;
    dataSet.setForcedRefresh(true);
    // A return or line another user deleted is not stored again as typed:
    // only the loading makes a return whole (its lines, its invoices
    // linked), and a line's own way back would leave its invoices free.
    dataSet.OfrecerGuardarDeNuevo = false;
}

const QString textoConfirmada =
    QStringLiteral("La declaración está confirmada: desconfírmela antes de modificarla o de borrar sus líneas.");

} // namespace

TDatosModelo349::TDatosModelo349()
{
    prepararTabla(tModelo349, QStringLiteral("tModelo349"), QStringLiteral("MODELO_349"), ColumnasModelo349,
                  {QStringLiteral("WHERE (IDMODELO_349 <> -100)"), QStringLiteral("ORDER BY PERIODO_349;")},
                  QStringLiteral("GENIDMODELO_349"));
    tModelo349.setModifySql(ModificacionCabecera349());
    const QStringList condicionLineas{QStringLiteral("WHERE (ID_MODELO_349 = :IDMODELO349)"),
                                      QStringLiteral("ORDER BY NOMBRE_RAZONSOC_OPE_INTRA_349;")};
    prepararTabla(tOpeIntracomunitarias349, QStringLiteral("tOpeIntracomunitarias349"),
                  QStringLiteral("OPE_INTRACOMUNITARIAS_MOD_349"), ColumnasOperadores349, condicionLineas,
                  QStringLiteral("GENIDOPE_INTRACOMUNITARI_MOD349"));
    prepararTabla(tRectificacionesAnteriores349, QStringLiteral("tRectificacionesAnteriores349"),
                  QStringLiteral("RECTIFICA_PERI_ANTE_MOD_349"), ColumnasRectificaciones349, condicionLineas,
                  QStringLiteral("GENIDRECTIFICA_PERI_ANTE_MOD349"));

    for (TqvIBDataSet *d : {&tModelo349, &tOpeIntracomunitarias349, &tRectificacionesAnteriores349}) {
        d->onAfterEdit = [this](ds::DataSet &dataSet) { tModelo349AfterEdit(dataSet); };
        d->onBeforeOpen = [this](ds::DataSet &dataSet) {
            SetqvCamposModelo349(static_cast<TqvIBDataSet &>(dataSet), Decimales);
        };
        d->onBeforeEdit = [this](ds::DataSet &) { RechazarSiConfirmado(); };
        // The window's copy refuses at once; the stored state decides, in
        // the transaction of the write itself.
        d->onBeforePost = [this, d](ds::DataSet &) { RechazarSiGuardadaConfirmada(*d, idModeloDe(*d)); };
        d->onBeforeDelete = [this, d](ds::DataSet &) {
            RechazarSiConfirmado();
            RechazarSiGuardadaConfirmada(*d, idModeloDe(*d));
        };
    }
    for (TqvIBDataSet *d : {&tOpeIntracomunitarias349, &tRectificacionesAnteriores349}) {
        d->onNewRecord = [this](ds::DataSet &dataSet) { tLineaNewRecord(dataSet); };
        d->onBeforeInsert = [this](ds::DataSet &) { RechazarSiConfirmado(); };
    }
    for (TqvIBDataSet *d : {&tOpeIntracomunitarias349, &tRectificacionesAnteriores349}) {
        // Stored with the line, or not at all: whatever the summary sheet
        // holds, the header stored is counted from its stored lines.
        d->onWritten = [](ds::DataSet &Linea) { RecontarCabeceraGuardada(static_cast<ds::SqlDataSet &>(Linea)); };
        d->onAfterPost = [this](ds::DataSet &) { RecontarCabecera(); };
        d->onAfterDelete = [this](ds::DataSet &) { RecontarCabecera(); };
    }
    tRectificacionesAnteriores349.onAfterPost = [this](ds::DataSet &) {
        RecontarCabecera();
        VerificarRectificativa();
    };

    qModelo349.setObjectName(QStringLiteral("qModelo349"));
    QStringList cabecera = nombres(ColumnasModelo349);
    for (const char *rango :
         {"FECHADESDESOPOR_349", "FECHAHASTASOPOR_349", "FECHADESDEREPER_349", "FECHAHASTAREPER_349"})
        cabecera.removeAll(QString::fromLatin1(rango));
    qModelo349.setSql(QStringList{QStringLiteral("SELECT %1").arg(ListaColumnas(cabecera)),
                                  QStringLiteral("FROM MODELO_349"),
                                  QStringLiteral("WHERE (IDMODELO_349 = :IDMODELO349)")});
    dsqModelo349.setObjectName(QStringLiteral("dsqModelo349"));
    dsqModelo349.setDataSet(&qModelo349);
    dsqModelo349.setAutoEdit(false);
    Consultas.setObjectName(QStringLiteral("Consultas"));
    Query.setObjectName(QStringLiteral("Query"));
    PrepararConsultaFacturasLibroIva(qFacturasLibroIva);
    dsFacturasLibroIva.setObjectName(QStringLiteral("dsFacturasLibroIva"));
    dsFacturasLibroIva.setDataSet(&qFacturasLibroIva);
    dsFacturasLibroIva.setAutoEdit(false);
}

void TDatosModelo349::setSesionModelo349(TDatosSesion &sesion, ds::DataSet *Empresas)
{
    for (ds::SqlDataSet *d : std::initializer_list<ds::SqlDataSet *>{
             &tModelo349, &tOpeIntracomunitarias349, &tRectificacionesAnteriores349, &qModelo349, &Consultas,
             &Query, &qFacturasLibroIva}) {
        d->setDatabase(&sesion.BaseDatos);
        d->setTransaction(&sesion.IBTransaccion);
    }
    m_empresas = Empresas;
}

void TDatosModelo349::AbrirLineasModelo349()
{
    const QVariant id = tModelo349.active() ? tModelo349.fieldByName(QStringLiteral("IDMODELO_349")).value()
                                            : QVariant();
    for (TqvIBDataSet *d : {&tOpeIntracomunitarias349, &tRectificacionesAnteriores349}) {
        d->close();
        d->paramByName(QStringLiteral("IDMODELO349")).setValue(id);
        d->open();
    }
}

void TDatosModelo349::AbrirDsModulo349Query()
{
    try {
        tModelo349.close();
        tModelo349.open();
        AbrirLineasModelo349();
    } catch (const fb::Error &e) {
        ErrorBaseDatos(e);
    } catch (const ui::SilentAbort &) {
        throw;
    } catch (const std::exception &) {
        Aviso(QStringLiteral("Error al abrir Query modo Lista"));
    }
}

void TDatosModelo349::SetqvCamposModelo349(TqvIBDataSet &DataSet, int Decimales)
{
    QStringList importes;
    if (DataSet.objectName() == QLatin1String("tModelo349")) {
        importes = {QStringLiteral("IMPORTE_OPER_INTRA_349"), QStringLiteral("IMPORTE_RECTIFICACIONES_349")};
        for (const char *entero :
             {"NUMERO_IDENTIFICATIVO_349", "NUM_TOTAL_OPER_INTRA_349", "NUM_TOTAL_OPER_INTRA_RECT_349"})
            DataSet.fieldByName(QLatin1String(entero)).onSetText = enteroSetText;
    } else if (DataSet.objectName() == QLatin1String("tOpeIntracomunitarias349")) {
        importes = {QStringLiteral("BASE_IMPONIBLE_349")};
    } else if (DataSet.objectName() == QLatin1String("tRectificacionesAnteriores349")) {
        importes = {QStringLiteral("RECT_BASEIMPONIBLE_RECTIFIC_349"),
                    QStringLiteral("RECT_BASEIMPONIBLE_ANTERIOR_349")};
    }
    // Every column declared a year takes the year's rule.
    for (std::span<const ColumnaModelo349> columnas :
         {ColumnasModelo349, ColumnasOperadores349, ColumnasRectificaciones349}) {
        for (const ColumnaModelo349 &c : columnas) {
            ds::Field *campo = c.anio == Anio349::No ? nullptr : DataSet.findField(QString::fromLatin1(c.nombre));
            if (campo && campo->dataType() == c.tipo)
                campo->onSetText = [anio = c.anio](ds::Field &Sender, const QString &Text) {
                    anioSetText(Sender, Text, anio);
                };
        }
    }
    for (const QString &nombre : importes) {
        ds::Field &campo = DataSet.fieldByName(nombre);
        DataSet.SetqvCampo(&campo, qvTipoImporte, qvNoCambiarNivelAcceso, QStringLiteral("*"), 1.0, Decimales, true,
                           QString(), QString(), true);
        campo.onGetText = importeGetText;
        campo.onSetText = [Decimales](ds::Field &Sender, const QString &Text) {
            importeTecleado349(Sender, Text, Decimales);
        };
        campo.onValidate = importeValidate;
    }
}

bool TDatosModelo349::Modelo349Confirmado() const
{
    return tModelo349.active() && !tModelo349.isEmpty() &&
           tModelo349.fieldByName(QStringLiteral("ESTADO_349")).asString() == QLatin1String("C");
}

void TDatosModelo349::RechazarSiConfirmado() const
{
    // The header's stored state decides: a confirmed return is reopened only
    // by the unconfirmation, which updates the row and reads it again first.
    if (Modelo349Confirmado())
        throw ds::DataSetError(textoConfirmada);
}

void TDatosModelo349::RechazarSiGuardadaConfirmada(const ds::SqlDataSet &Escritor, const QVariant &IdModelo)
{
    const auto leer = [&](bool Bloquear) {
        fb::Statement estado(Escritor.database(), Escritor.transaction());
        estado.setSql(QStringLiteral("SELECT ESTADO_349, PERIODO_349, EJERCICIO_349 FROM MODELO_349 "
                                     "WHERE (IDMODELO_349 = :IDMODELO349)")
                      + (Bloquear ? QStringLiteral(" WITH LOCK") : QString()));
        estado.setParam(QStringLiteral("IDMODELO349"), IdModelo);
        estado.execute();
        return estado.rows().empty() ? fb::Row() : estado.rows().front();
    };
    const auto confirmada = [](const fb::Row &Fila) {
        return !Fila.isEmpty() && Fila.value(0).toString() == QLatin1String("C");
    };
    const fb::Row guardada = leer(false);
    // A return another user deleted takes nothing more: not its header
    // again without its lines, nor a line without its header. (A new
    // return is not stored yet.)
    const bool nueva = &Escritor == &tModelo349 && tModelo349.state() == ds::DataSetState::Insert;
    if (guardada.isEmpty() && !nueva) {
        auto &escritor = const_cast<ds::SqlDataSet &>(Escritor);
        if (escritor.state() == ds::DataSetState::Edit || escritor.state() == ds::DataSetState::Insert)
            escritor.cancel();
        if (AlFaltarDeclaracion)
            AlFaltarDeclaracion();
        throw ds::DataSetError(QStringLiteral("Otro usuario ha borrado esta declaración: no se ha guardado nada."));
    }
    // A draft is locked until the write commits: a confirmation another
    // user has not committed yet is a record in use, and one that comes
    // after waits for this write. A confirmed return is refused unlocked,
    // so that a refusal holds up nobody's unconfirmation.
    bool confirmadaAhora = confirmada(guardada);
    if (!confirmadaAhora && !guardada.isEmpty()) {
        try {
            confirmadaAhora = confirmada(leer(true));
        } catch (const fb::Error &e) {
            if (!e.isLockConflict())
                throw;
            throw DeclaracionEnUso349(guardada.value(1).toString(), guardada.value(2).toInt());
        }
    }
    if (!confirmadaAhora)
        return;
    // Confirmed by another user since this window read it: the window shows
    // it confirmed from now on, and its edits are refused at once.
    if (tModelo349.state() == ds::DataSetState::Browse && tModelo349.active() && !tModelo349.isEmpty()
        && tModelo349.fieldByName(QStringLiteral("IDMODELO_349")).value() == IdModelo)
        tModelo349.reloadCurrentRecord();
    throw ds::DataSetError(textoConfirmada);
}

QVariant TDatosModelo349::idModeloDe(const ds::DataSet &DataSet) const
{
    return DataSet
        .fieldByName(&DataSet == &tModelo349 ? QStringLiteral("IDMODELO_349") : QStringLiteral("ID_MODELO_349"))
        .value();
}

bool TDatosModelo349::Modelo349Guardado()
{
    if (!tModelo349.active() || tModelo349.isEmpty())
        return true;
    fb::Statement guardada(tModelo349.database(), tModelo349.transaction());
    guardada.setSql(QStringLiteral("SELECT IDMODELO_349 FROM MODELO_349 WHERE (IDMODELO_349 = :IDMODELO349)"));
    guardada.setParam(QStringLiteral("IDMODELO349"), tModelo349.fieldByName(QStringLiteral("IDMODELO_349")).value());
    guardada.execute();
    return !guardada.rows().empty();
}

bool TDatosModelo349::ReleerModelo349()
{
    for (const TqvIBDataSet *d : {&tModelo349, &tOpeIntracomunitarias349, &tRectificacionesAnteriores349})
        if (d->active() && d->state() != ds::DataSetState::Browse)
            throw std::logic_error("ReleerModelo349: a dataset is being edited");
    if (!tModelo349.active() || tModelo349.isEmpty() || !Modelo349Guardado())
        return false;
    tModelo349.reloadCurrentRecord();
    AbrirLineasModelo349();
    return true;
}

void TDatosModelo349::tLineaNewRecord(ds::DataSet &DataSet)
{
    DataSet.fieldByName(QStringLiteral("ID_MODELO_349"))
        .setValue(tModelo349.fieldByName(QStringLiteral("IDMODELO_349")).value());
    DataSet.fieldByName(QStringLiteral("EJERCICIO_349"))
        .setAsString(tModelo349.fieldByName(QStringLiteral("EJERCICIO_349")).asString());
    DataSet.fieldByName(QStringLiteral("NIF_DECLARANTE_349"))
        .setAsString(tModelo349.fieldByName(QStringLiteral("NIF_349")).asString());
    DataSet.fieldByName(QStringLiteral("CLAVE_OPERACION_349")).setAsString(QStringLiteral("A"));
    DataSet.fieldByName(QStringLiteral("FECHAALTA_349")).setAsDateTime(QDateTime::currentDateTime());
    DataSet.fieldByName(QStringLiteral("FECHAMODIFICACION_349")).clear();
    DataSet.fieldByName(QStringLiteral("USUARIOALTA_349")).setAsInteger(ParIdUsuario);
    DataSet.fieldByName(QStringLiteral("USUARIOMODIFICACION_349")).clear();
}

void TDatosModelo349::tModelo349AfterEdit(ds::DataSet &DataSet)
{
    DataSet.fieldByName(QStringLiteral("FECHAMODIFICACION_349")).setAsDateTime(QDateTime::currentDateTime());
    DataSet.fieldByName(QStringLiteral("USUARIOMODIFICACION_349")).setAsInteger(ParIdUsuario);
}

void TDatosModelo349::BindSeleccionModelo349(TqvIBQuery &Consulta) const
{
    const struct {
        const char *nombre;
        QVariant valor;
    } parametros[] = {
        {"ParDesdeSopor", FechaInicioSopor},   {"ParHastaSopor", FechaFinalSopor},
        {"ParDesdeReper", FechaInicioReper},   {"ParHastaReper", FechaFinalReper},
        {"ParPeriodoLiquidacion", PeriodoNumero.toInt()},
    };
    for (const auto &p : parametros) {
        const QString nombre = QString::fromLatin1(p.nombre);
        if (!Consulta.EsParametroValido(nombre))
            continue;
        if (p.valor.typeId() == QMetaType::QDateTime)
            Consulta.paramByName(nombre).setAsDateTime(p.valor.toDateTime());
        else
            Consulta.paramByName(nombre).setAsInteger(p.valor.toInt());
    }
}

void TDatosModelo349::VerificarRectificativa()
{
    ds::DataSet &r = tRectificacionesAnteriores349;
    if (r.fieldByName(QStringLiteral("RECT_EJERCICIO_349")).asString() !=
            tModelo349.fieldByName(QStringLiteral("EJERCICIO_349")).asString() ||
        r.fieldByName(QStringLiteral("RECT_PERIODO_349")).asString() !=
            tModelo349.fieldByName(QStringLiteral("PERIODO_349")).asString())
        return;

    ds::DataSet &o = tOpeIntracomunitarias349;
    o.first();
    // The operator's line of the same key: an operator can have a line per
    // key, and a rectification only ever nets the one it rectifies.
    const QString nif = r.fieldByName(QStringLiteral("NIF_OPE_INTRACOMUNITARTIO_349")).asString();
    const QString clave = r.fieldByName(QStringLiteral("CLAVE_OPERACION_349")).asString();
    if (!o.locate(QStringLiteral("NIF_OPE_INTRACOMUNITARTIO_349;CLAVE_OPERACION_349"), QVariantList{nif, clave}))
        return;
    const double rectificado = std::fabs(r.fieldByName(QStringLiteral("RECT_BASEIMPONIBLE_RECTIFIC_349")).asFloat());
    if (rectificado > o.fieldByName(QStringLiteral("BASE_IMPONIBLE_349")).asFloat())
        return;

    if (!AvisoNew(QStringLiteral("Aviso"),
                  QStringLiteral("La factura a Rectificar se trasladará a las operaciones\n"
                                 "intracomunitaras comunes, ya que el Periodo de la\n"
                                 "factura a rectificar es el mismo que la factura\n"
                                 "rectificativa.\n\n"
                                 "¿ Confirmar éste cambio ?"),
                  true))
        return;

    // Each write recounts the header: the operator's base less the amount
    // rectified, and one rectification less.
    o.edit();
    ds::Field &base = o.fieldByName(QStringLiteral("BASE_IMPONIBLE_349"));
    base.setAsFloat(base.asFloat() - rectificado);
    o.post();
    r.remove();
}

void TDatosModelo349::RecontarCabeceraGuardada(ds::SqlDataSet &Linea)
{
    fb::Statement recuento(Linea.database(), Linea.transaction());
    recuento.setSql(RecuentoCabecera349());
    // The line being written, or the one being deleted, as stored.
    const ds::Field &id = Linea.fieldByName(QStringLiteral("ID_MODELO_349"));
    recuento.setParam(QStringLiteral("IDMODELO349"), id.isNull() ? id.oldValue() : id.value());
    recuento.execute();
}

void TDatosModelo349::RecontarCabecera()
{
    TqvIBDataSet &t = tModelo349;
    if (!t.active() || t.isEmpty())
        return;
    // The lines' return: the header stored with them shows as stored; an
    // edit of it keeps its typing and takes the counts, totals and stamp
    // the recount wrote, so that its own post finds the row as read.
    if (t.state() == ds::DataSetState::Edit) {
        QStringList recontadas = TotalesCabecera349();
        recontadas << QStringLiteral("FECHAMODIFICACION_349");
        t.takeStoredColumns(recontadas);
    } else if (t.state() == ds::DataSetState::Browse && Modelo349Guardado()) {
        t.reloadCurrentRecord();
    }
}
