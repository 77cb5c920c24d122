#include "modelo349/CargaModelo349.h"

#include "app/Constantes.h"
#include "app/DialogoAviso.h"
#include "app/ModuloDatosModelo349.h"
#include "app/Principal.h"
#include "modelo349/PeriodosModelo349.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Tecleo.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"
#include "platform/ui/SilentAbort.h"

#include <cmath>

namespace {

const QString lineaDesde = QStringLiteral("FROM BASESLIBROIVA BIVA");
const QString lineaUnion = QStringLiteral("LEFT OUTER JOIN LIBROIVA LIVA ON (BIVA.ID_LIBROIVA_BIVA = LIVA.IDLIBROIVA_LIVA)");
const QString lineaDeclaracion =
    QStringLiteral("AND ((LIVA.ID_MODELO349_LIVA = :ParIdModulo) OR (LIVA.ID_MODELO349_LIVA IS NULL))");
const QString columnasOperador = QStringLiteral(
    "LIVA.NUM_IDENT_PAIS_RESI_LIVA, LIVA.CODIGOPAIS_LIVA, LIVA.NOMBRE_LIVA, LIVA.NOMBRECUENTA_LIVA");

enum class Lado { Adquisiciones, Entregas };

// One query of operator or rectification lines: its own conditions, the
// side whose condition line it takes, and the key of goods and of the rest
// (one key for both when it is not grouped by goods or services).
struct ConsultaLineas {
    QString condiciones;
    Lado lado;
    bool porBienServicio;
    QString claveBienes;
    QString claveServicios;
};

const ConsultaLineas consultasOperadores[] = {
    {QStringLiteral("AND (BIVA.IMPORTEIVA_BIVA <> 0) AND (LIVA.SOPOR_REPER_LIVA = \"S\")"), Lado::Adquisiciones, true,
     QStringLiteral("A"), QStringLiteral("I")},
    {QStringLiteral("AND (BIVA.IMPORTEIVA_BIVA = 0) AND (LIVA.SOPOR_REPER_LIVA = \"S\")"), Lado::Adquisiciones, false,
     QStringLiteral("T"), QStringLiteral("T")},
    {QStringLiteral("AND (BIVA.IMPORTEIVA_BIVA = 0) AND (LIVA.SOPOR_REPER_LIVA = \"R\") "
                    "AND (BIVA.BASEIMPONIBLE_BIVA <> 0)"),
     Lado::Entregas, true, QStringLiteral("E"), QStringLiteral("S")},
};

const ConsultaLineas consultasRectificaciones[] = {
    {QStringLiteral("AND (BIVA.BASEIMPONIBLE_BIVA < 0) AND (LIVA.SOPOR_REPER_LIVA = \"S\")"), Lado::Adquisiciones,
     true, QStringLiteral("A"), QStringLiteral("I")},
    {QStringLiteral("AND (BIVA.IMPORTEIVA_BIVA = 0) AND (LIVA.SOPOR_REPER_LIVA = \"R\") "
                    "AND (BIVA.BASEIMPONIBLE_BIVA < 0)"),
     Lado::Entregas, true, QStringLiteral("E"), QStringLiteral("S")},
};

const QString textoCondicionSii =
    QStringLiteral("AND ((LIVA.PRESENTADAEN_SII_LIVA = 1) OR (LIVA.NOPRESERNTARENELSII_LIVA = 1)) "
                   "AND (LIVA.PERIODOLIQUIDACION_LIVA %1 :ParPeriodoLiquidacion)");

QString campo(const ds::DataSet &d, const char *nombre)
{
    return d.fieldByName(QString::fromLatin1(nombre)).asString();
}

// The header's change-of-periodicity mark from the work state: "X", or NULL.
QVariant marcaCambio(const TDatosModelo349 &d)
{
    return d.CambioPeriodicidad.isEmpty() ? QVariant() : QVariant(d.CambioPeriodicidad);
}

bool periodoOcupado(const fb::Error &e)
{
    return !e.isLockConflict() && e.engineCodes().contains(fb::codes::UniqueKeyViolation);
}

// Every user's loading of a return takes the row of the Modelo 349 tables'
// version first and keeps it until its commit: a second user is refused at
// once (no wait) as a record in use. A database without that row takes the
// company record instead.
void reservarCarga(TDatosModelo349 &d)
{
    fb::Statement version(d.tModelo349.database(), d.tModelo349.transaction());
    version.setSql(QStringLiteral("SELECT VER FROM BDN7 WHERE VER = :VER WITH LOCK"));
    version.setParam(QStringLiteral("VER"), Actualizar_Version.first().toInt());
    version.execute();
    if (!version.rows().empty())
        return;
    fb::Statement empresa(d.tModelo349.database(), d.tModelo349.transaction());
    empresa.setSql(QStringLiteral("SELECT NOMBRE_EMP FROM EMPRESAS WITH LOCK"));
    empresa.execute();
}

} // namespace

// The loading's own transaction: what the datasets and queries would commit
// on their own while it lasts is held, and the loading is reserved against
// every other user's. Left without its commit, everything is rolled back and
// the datasets show the stored returns again. Inside another, it is part of
// that one.
class CargaModelo349::Transaccion {
public:
    explicit Transaccion(TDatosModelo349 &Datos)
        : m_datos(Datos), m_transaccion(*Datos.tModelo349.transaction()), m_propia(!m_transaccion.commitsHeld())
    {
        if (!m_propia)
            return;
        const TqvIBDataSet &t = m_datos.tModelo349;
        if (t.active() && !t.isEmpty())
            m_anterior = t.fieldByName(QStringLiteral("IDMODELO_349")).value();
        m_transaccion.ensureStarted();
        m_transaccion.setCommitsHeld(true);
        try {
            reservarCarga(m_datos);
        } catch (...) {
            deshacer();
            throw;
        }
    }

    ~Transaccion()
    {
        if (m_propia && !m_hecha)
            deshacer();
    }

    Transaccion(const Transaccion &) = delete;
    Transaccion &operator=(const Transaccion &) = delete;

    void commit()
    {
        if (!m_propia)
            return;
        m_transaccion.setCommitsHeld(false);
        try {
            m_transaccion.commitRetaining();
        } catch (...) {
            m_transaccion.setCommitsHeld(true);
            throw;
        }
        m_hecha = true;
    }

private:
    void deshacer() noexcept
    {
        for (TqvIBDataSet *d :
             {&m_datos.tModelo349, &m_datos.tOpeIntracomunitarias349, &m_datos.tRectificacionesAnteriores349}) {
            if (d->state() == ds::DataSetState::Edit || d->state() == ds::DataSetState::Insert) {
                try {
                    d->cancel();
                } catch (...) {
                }
            }
        }
        m_transaccion.setCommitsHeld(false);
        try {
            if (m_transaccion.active())
                m_transaccion.rollbackRetaining();
            // Back on the return shown before.
            TqvIBDataSet &t = m_datos.tModelo349;
            t.close();
            t.open();
            if (!m_anterior.isValid() || !t.locate(QStringLiteral("IDMODELO_349"), m_anterior))
                t.last();
            m_datos.AbrirLineasModelo349();
        } catch (...) {
            // The error that stopped the loading is the one to tell.
        }
    }

    TDatosModelo349 &m_datos;
    fb::Transaction &m_transaccion;
    const bool m_propia;
    bool m_hecha = false;
    QVariant m_anterior;
};

CargaModelo349::CargaModelo349(TDatosModelo349 &Datos) : m_datos(Datos) {}

namespace {

// While the period dialog is open the new return exists only in the work
// state: its year, and no key (see CargaModelo349::idModelo).
class EnEleccion {
public:
    EnEleccion(TDatosModelo349 &Datos, int Ejercicio) : m_datos(Datos) { m_datos.EjercicioNuevo = Ejercicio; }
    ~EnEleccion() { m_datos.EjercicioNuevo = 0; }
    EnEleccion(const EnEleccion &) = delete;
    EnEleccion &operator=(const EnEleccion &) = delete;

private:
    TDatosModelo349 &m_datos;
};

} // namespace

bool CargaModelo349::NuevaLiquidacion(int Ejercicio, const std::function<bool(const QString &)> &ElegirPeriodo)
{
    TqvIBDataSet &t = m_datos.tModelo349;
    if (t.state() == ds::DataSetState::Edit || t.state() == ds::DataSetState::Insert)
        t.cancel();
    // Nothing is written while the user chooses: the dialog reads the VAT
    // book only, and every other user can make a return meanwhile. The
    // header goes in with the chosen period, in the loading's own short
    // transaction.
    const QString etiqueta = ProponerPeriodo(Ejercicio);
    {
        const EnEleccion eleccion(m_datos, Ejercicio);
        if (!ElegirPeriodo(etiqueta))
            return false;
    }
    Transaccion transaccion(m_datos);
    try {
        insertarCabecera(Ejercicio, codigoPeriodo());
    } catch (const fb::Error &e) {
        // Stored by another user while the dialog was open: the year has
        // it, and nothing of this return is stored.
        if (!periodoOcupado(e))
            throw;
        throw ds::ValorNoAdmitido(TextoPeriodoDeclarado349(codigoPeriodo(), Ejercicio));
    }
    cargar();
    transaccion.commit();
    avisarTerminado();
    return true;
}

int CargaModelo349::idModelo() const
{
    // A return being chosen has no key yet; no return and no invoice is
    // keyed 0 (the keys come from generators that start at 1), so its reads
    // find the invoices that no return holds.
    if (m_datos.EjercicioNuevo != 0)
        return 0;
    return m_datos.tModelo349.fieldByName(QStringLiteral("IDMODELO_349")).asInteger();
}

int CargaModelo349::ejercicio() const
{
    if (m_datos.EjercicioNuevo != 0)
        return m_datos.EjercicioNuevo;
    return m_datos.tModelo349.fieldByName(QStringLiteral("EJERCICIO_349")).asInteger();
}

QString CargaModelo349::codigoPeriodo() const
{
    return CodigoPeriodo349(m_datos.PeriodoTipo, m_datos.PeriodoNumero);
}

std::optional<QString> CargaModelo349::PeriodoDeclarado()
{
    TqvIBQuery &q = m_datos.Consultas;
    q.close();
    q.setSql(QStringList{QStringLiteral("SELECT COUNT(*) AS CONTADOR FROM MODELO_349"),
                         QStringLiteral("WHERE (EJERCICIO_349 = :ParEjercicio) AND (PERIODO_349 = :ParPeriodo) "
                                        "AND (IDMODELO_349 <> :ParIdModelo)")});
    q.paramByName(QStringLiteral("ParEjercicio")).setAsInteger(ejercicio());
    q.paramByName(QStringLiteral("ParPeriodo")).setAsString(codigoPeriodo());
    q.paramByName(QStringLiteral("ParIdModelo")).setAsInteger(idModelo());
    q.open();
    const bool declarado = q.fieldByName(QStringLiteral("CONTADOR")).asInteger() > 0;
    q.close();
    if (!declarado)
        return std::nullopt;
    return TextoPeriodoDeclarado349(codigoPeriodo(), ejercicio());
}

void CargaModelo349::commit()
{
    fb::Transaction *t = m_datos.tModelo349.transaction();
    if (t && t->active())
        t->commitRetaining();
}

void CargaModelo349::editarCabecera()
{
    TqvIBDataSet &t = m_datos.tModelo349;
    if (t.state() == ds::DataSetState::Edit || t.state() == ds::DataSetState::Insert)
        return;
    // What the program puts in the header itself (the totals of the lines,
    // the period) goes over the header as stored now: another user's lines
    // change its totals too, and that is no change of the header to refuse.
    t.reloadCurrentRecord();
    t.edit();
}

int CargaModelo349::EjercicioEmpresa()
{
    ds::DataSet *empresa = m_datos.EmpresaModelo349();
    if (campo(*empresa, "EJERCICIO_EMP").isEmpty()) {
        empresa->close();
        empresa->open();
    }
    return campo(*empresa, "EJERCICIO_EMP").toInt();
}

QString CargaModelo349::NuevaDeclaracion(int Ejercicio)
{
    TqvIBDataSet &t = m_datos.tModelo349;
    if (t.state() == ds::DataSetState::Edit || t.state() == ds::DataSetState::Insert)
        t.cancel();
    // One return per year and period (a unique key): when another user
    // stored the period between the reading of the last one and the post,
    // the next one is proposed. A period refused again although no stored
    // return shows it is one that another user is storing right now: it
    // stays that user's, and the conflict is told as a record in use.
    QString rechazado;
    for (;;) {
        try {
            return nuevaCabecera(Ejercicio);
        } catch (const fb::Error &e) {
            const QString periodo = codigoPeriodo();
            if (!periodoOcupado(e))
                throw;
            if (periodo == rechazado)
                throw;
            rechazado = periodo;
        }
    }
}

QString CargaModelo349::nuevaCabecera(int Ejercicio)
{
    // The header waits under the interim code until the period is chosen.
    const PeriodoNuevo349 periodo = proponer(Ejercicio);
    insertarCabecera(Ejercicio, periodo.Codigo());
    return m_datos.PeriodoNumero + m_datos.PeriodoTipo;
}

QString CargaModelo349::ProponerPeriodo(int Ejercicio)
{
    proponer(Ejercicio);
    return m_datos.PeriodoNumero + m_datos.PeriodoTipo;
}

PeriodoNuevo349 CargaModelo349::proponer(int Ejercicio)
{
    TqvIBQuery &q = m_datos.Consultas;
    q.close();
    q.setSql(QStringList{QStringLiteral("SELECT MAX(PERIODO_349) AS PERIODO FROM MODELO_349"),
                         QStringLiteral("WHERE (EJERCICIO_349 = :ParEjercicio);")});
    q.paramByName(QStringLiteral("ParEjercicio")).setAsString(QString::number(Ejercicio));
    q.open();
    const ds::Field &maximo = q.fieldByName(QStringLiteral("PERIODO"));
    const std::optional<QString> periodoMaximo =
        maximo.isNull() ? std::nullopt : std::optional<QString>(maximo.asString());
    q.close();

    if (FinDelEjercicio349(periodoMaximo)) {
        // Not a conflict with anyone: no retry would find a period.
        Aviso(QStringLiteral("Aviso"), TextoSinPeriodoPosterior349(*periodoMaximo, Ejercicio));
        throw ui::SilentAbort();
    }
    const ds::DataSet &empresa = *m_datos.EmpresaModelo349();
    const PeriodoNuevo349 periodo = SiguientePeriodo349(periodoMaximo, campo(empresa, "MODELO300_EMP"));
    m_datos.PeriodoTipo = periodo.Tipo;
    m_datos.PeriodoNumero = periodo.Numero;
    m_datos.CambioPeriodicidad.clear();
    return periodo;
}

void CargaModelo349::insertarCabecera(int Ejercicio, const QString &Codigo)
{
    TqvIBDataSet &t = m_datos.tModelo349;
    const ds::DataSet &empresa = *m_datos.EmpresaModelo349();
    t.append();
    const auto poner = [&t](const char *nombre, const QVariant &valor) {
        t.fieldByName(QString::fromLatin1(nombre)).setValue(valor);
    };
    const QDateTime ahora = QDateTime::currentDateTime();
    poner("EJERCICIO_349", Ejercicio);
    poner("ESTADO_349", QStringLiteral("B"));
    poner("NIF_349", campo(empresa, "DNI_EMP"));
    poner("NOMBRE_RAZONSOCIAL_349", campo(empresa, "NOMBREFISCAL_EMP").left(45));
    poner("PERIODO_349", Codigo);
    poner("TIPO_SOPORTE_349", QStringLiteral("T"));
    if (!campo(empresa, "REPRESENTANTE_NOMBREFISCAL_EMP").isEmpty())
        poner("PERSONA_CONTACTO_349", campo(empresa, "REPRESENTANTE_NOMBREFISCAL_EMP").left(40));
    // Digits only: the filing file takes the phone as a number.
    if (!campo(empresa, "REPRESENTANTE_TELEFONO1_EMP").isEmpty())
        poner("TELEFONO_CONTACTO_349", TelefonoContacto349(campo(empresa, "REPRESENTANTE_TELEFONO1_EMP")));
    if (!campo(empresa, "REPRESENTANTE_NIF_EMP").isEmpty())
        poner("NIF_REPRESENTANTE_349", campo(empresa, "REPRESENTANTE_NIF_EMP").left(9));
    poner("FECHAPRESENTACION_349", QDateTime(ahora.date(), QTime(0, 0)));
    poner("FECHAALTA_349", ahora);
    poner("FECHAMODIFICACION_349", ahora);
    poner("USUARIOALTA_349", ParIdUsuario);
    for (const char *n : {"NUM_TOTAL_OPER_INTRA_349", "NUM_TOTAL_OPER_INTRA_RECT_349"})
        poner(n, 0);
    for (const char *n : {"IMPORTE_OPER_INTRA_349", "IMPORTE_RECTIFICACIONES_349"})
        poner(n, 0.0);
    for (const char *n : {"USUARIOMODIFICACION_349", "DECLARACION_SUSTITUTIVA_349", "DECLARACION_COMPLEMENTARIA_349",
                          "NUMERO_IDENTIFICATIVO_349", "DECL_ANT_NUMIDENTIFICATIVO_349", "SELLO_ELECTRONICO_349"})
        poner(n, QVariant());
    poner("CAMBIO_PERIODICIDAD_349", marcaCambio(m_datos));
    for (const char *n :
         {"FECHADESDESOPOR_349", "FECHAHASTASOPOR_349", "FECHADESDEREPER_349", "FECHAHASTAREPER_349"})
        poner(n, ahora);
    try {
        t.post();
    } catch (...) {
        t.cancel();
        throw;
    }
}

bool CargaModelo349::CargarFechas(const QString &Tipo, int Numero)
{
    const Rango349 rango = RangoPorDefecto349(Tipo, Numero, EjercicioEmpresa());
    m_datos.PeriodoTipo = Tipo;
    m_datos.PeriodoNumero = QString::number(Numero);
    m_datos.FechaInicioSopor = m_datos.FechaInicioReper = QDateTime(rango.Desde, QTime(0, 0));
    m_datos.FechaFinalSopor = m_datos.FechaFinalReper = QDateTime(rango.Hasta, QTime(0, 0));
    AbrirConsulta();
    return ControlCambioPeriodo();
}

void CargaModelo349::AbrirConsulta()
{
    TDatosModelo349 &d = m_datos;
    const ds::DataSet &empresa = *d.EmpresaModelo349();
    if (empresa.fieldByName(QStringLiteral("ACOGIDA_AL_SII_EMP")).asInteger() == 1) {
        d.TextoSelectSopor = d.TextoSelectReper = textoCondicionSii.arg(QStringLiteral("="));
        d.TextoSelectSoporAnteriores = d.TextoSelectReperAnteriores = textoCondicionSii.arg(QStringLiteral("<"));
        return;
    }
    d.TextoSelectSopor = QStringLiteral(
        "AND (LIVA.FECHAFACTURA_LIVA >= :ParDesdeSopor) AND (LIVA.FECHAFACTURA_LIVA < :ParHastaSopor)");
    d.TextoSelectReper = QStringLiteral(
        "AND (LIVA.FECHAFACTURA_LIVA >= :ParDesdeReper) AND (LIVA.FECHAFACTURA_LIVA < :ParHastaReper)");
    d.TextoSelectSoporAnteriores = QStringLiteral("AND (LIVA.FECHAFACTURA_LIVA < :ParDesdeSopor)");
    d.TextoSelectReperAnteriores = QStringLiteral("AND (LIVA.FECHAFACTURA_LIVA < :ParDesdeReper)");
}

namespace {

// Closes the query, gives it the lines, binds the return's key and the
// period's parameters it names, and opens it.
void abrir(TDatosModelo349 &d, TqvIBQuery &q, const QStringList &lineas, int idModelo)
{
    q.close();
    q.setSql(lineas);
    if (q.EsParametroValido(QStringLiteral("ParIdModulo")))
        q.paramByName(QStringLiteral("ParIdModulo")).setAsInteger(idModelo);
    d.BindSeleccionModelo349(q);
    q.open();
}

} // namespace

CargaModelo349::Importes CargaModelo349::CargarImportes()
{
    AbrirConsulta();
    const auto suma = [this](const QString &lado, const QString &condicion) {
        abrir(m_datos, m_datos.Query,
              {QStringLiteral("SELECT SUM(BIVA.BASEIMPONIBLE_BIVA) AS BASEIMPONIBLE_BIVA"), lineaDesde, lineaUnion,
               QStringLiteral("WHERE (LIVA.TIPOX_LIVA = 0) AND (BIVA.DEDUCIBLESN_BIVA = 1)"),
               QStringLiteral("AND (LIVA.SOPOR_REPER_LIVA = \"%1\") AND (BIVA.CLASEIVA_BIVA = 5)").arg(lado),
               lineaDeclaracion, condicion},
              idModelo());
        return m_datos.Query.fieldByName(QStringLiteral("BASEIMPONIBLE_BIVA")).asFloat();
    };
    Importes importes;
    importes.Adquisiciones = suma(QStringLiteral("S"), m_datos.TextoSelectSopor);
    importes.Entregas = suma(QStringLiteral("R"), m_datos.TextoSelectReper);
    return importes;
}

bool CargaModelo349::ControlCambioPeriodo()
{
    TDatosModelo349 &d = m_datos;
    d.CambioPeriodicidad.clear();
    if (campo(*d.EmpresaModelo349(), "MODELO300_EMP") != QLatin1String("T"))
        return false;
    const CambioPeriodicidad349 cambio = CorteCambioPeriodicidad349(d.FechaFinalReper.date());
    // Always by dates, under the SII too.
    TqvIBQuery &q = d.Consultas;
    q.close();
    q.setSql(QStringList{
        QStringLiteral("SELECT SUM(BIVA.BASEIMPONIBLE_BIVA) AS BASEIMPONIBLE"), lineaDesde, lineaUnion,
        QStringLiteral("WHERE (LIVA.TIPOX_LIVA = 0) AND (LIVA.SOPOR_REPER_LIVA = \"R\") AND (BIVA.CLASEIVA_BIVA = 5)"),
        QStringLiteral("AND ((LIVA.ID_MODELO349_LIVA = :ParIdModulo) OR (LIVA.ID_MODELO349_LIVA IS NULL)) "
                       "AND (BIVA.BASEIMPONIBLE_BIVA <> 0)"),
        QStringLiteral("AND (LIVA.FECHAFACTURA_LIVA >= :ParDesdeCambio) AND (LIVA.FECHAFACTURA_LIVA < :ParHastaCambio)")});
    q.paramByName(QStringLiteral("ParIdModulo")).setAsInteger(idModelo());
    q.paramByName(QStringLiteral("ParDesdeCambio")).setAsDateTime(d.FechaInicioReper);
    q.paramByName(QStringLiteral("ParHastaCambio")).setAsDateTime(QDateTime(cambio.Corte, QTime(0, 0)));
    q.open();
    const double entregas = q.fieldByName(QStringLiteral("BASEIMPONIBLE")).asFloat();

    const bool sinCabecera =
        d.EjercicioNuevo == 0 && d.tModelo349.fieldByName(QStringLiteral("EJERCICIO_349")).isNull();
    const int ejercicioCambio = sinCabecera ? EjercicioEmpresa() : ejercicio();
    // A later choice that does not switch takes an earlier mark back: the
    // mark is the work state's until the header is stored with the period.
    if (!(entregas > UmbralCambioPeriodicidad349(ejercicioCambio)))
        return false;
    d.FechaFinalReper = d.FechaFinalSopor = QDateTime(cambio.Corte, QTime(0, 0));
    d.PeriodoTipo = QStringLiteral("M");
    d.PeriodoNumero = cambio.Numero;
    d.CambioPeriodicidad = QStringLiteral("X");
    return true;
}

void CargaModelo349::guardarRangos()
{
    TqvIBDataSet &t = m_datos.tModelo349;
    t.fieldByName(QStringLiteral("FECHADESDESOPOR_349")).setAsDateTime(m_datos.FechaInicioSopor);
    t.fieldByName(QStringLiteral("FECHAHASTASOPOR_349")).setAsDateTime(m_datos.FechaFinalSopor.addDays(-1));
    t.fieldByName(QStringLiteral("FECHADESDEREPER_349")).setAsDateTime(m_datos.FechaInicioReper);
    t.fieldByName(QStringLiteral("FECHAHASTAREPER_349")).setAsDateTime(m_datos.FechaFinalReper.addDays(-1));
}

void CargaModelo349::Aceptar()
{
    Transaccion transaccion(m_datos);
    cargar();
    transaccion.commit();
    avisarTerminado();
}

void CargaModelo349::cargar()
{
    AbrirConsulta();
    editarCabecera();
    m_datos.tModelo349.fieldByName(QStringLiteral("PERIODO_349")).setAsString(codigoPeriodo());
    m_datos.tModelo349.fieldByName(QStringLiteral("CAMBIO_PERIODICIDAD_349")).setValue(marcaCambio(m_datos));
    // The ranges go in with the period: deleting a line tells the invoices of
    // the period from those of the rectifications by them.
    guardarRangos();
    try {
        m_datos.tModelo349.post();
    } catch (const fb::Error &e) {
        // Stored by another user since the dialog looked: no one holds it,
        // the year has it.
        if (!periodoOcupado(e))
            throw;
        throw ds::ValorNoAdmitido(TextoPeriodoDeclarado349(codigoPeriodo(), ejercicio()));
    }
    CargarDeclarantes();
    CargarRectificativas();
    EnlazarLibroIVA();
    EliminarFacturasNegativas();
    GuardarTotales();
}

void CargaModelo349::avisarTerminado()
{
    Aviso(QStringLiteral("Aviso"), QStringLiteral("\n\n¡¡ PROCESO TERMINADO !!\n\n"
                                                  "Verificar los datos relativos a las Rectificaciones en la Pestaña:\n\n"
                                                  "Rectificaciones de períodos anteriores"));
}

namespace {

void cargarLineas(TDatosModelo349 &d, TqvIBDataSet &lineas, const ConsultaLineas &c, const QString &lineaSeleccion,
                  const QString &lineaDeclaracionUsada, int idModelo, bool rectificacion)
{
    const QString columnas =
        columnasOperador + (c.porBienServicio ? QStringLiteral(", BIVA.BIEN_O_SERVICIO_BIVA") : QString());
    abrir(d, d.Query,
          {QStringLiteral("SELECT SUM(BIVA.BASEIMPONIBLE_BIVA) AS BASEIMPONIBLE_BIVA, %1").arg(columnas), lineaDesde,
           lineaUnion,
           QStringLiteral("WHERE (LIVA.TIPOX_LIVA = 0) AND (BIVA.DEDUCIBLESN_BIVA = 1) AND (BIVA.CLASEIVA_BIVA = 5)"),
           c.condiciones, lineaDeclaracionUsada, lineaSeleccion, QStringLiteral("GROUP BY %1").arg(columnas),
           QStringLiteral("ORDER BY LIVA.NOMBRE_LIVA;")},
          idModelo);
    TqvIBQuery &q = d.Query;
    for (q.first(); !q.eof(); q.next()) {
        lineas.append();
        const auto copiar = [&](const char *destino, const char *origen) {
            lineas.fieldByName(QString::fromLatin1(destino)).setValue(q.fieldByName(QString::fromLatin1(origen)).value());
        };
        copiar("CODIGO_PAIS_349", "CODIGOPAIS_LIVA");
        copiar("NIF_OPE_INTRACOMUNITARTIO_349", "NUM_IDENT_PAIS_RESI_LIVA");
        copiar("NOMBRE_RAZONSOC_OPE_INTRA_349", "NOMBRE_LIVA");
        copiar("NOMBRECUENTA", "NOMBRECUENTA_LIVA");
        const double base = q.fieldByName(QStringLiteral("BASEIMPONIBLE_BIVA")).asFloat();
        const bool bienes =
            c.porBienServicio && q.fieldByName(QStringLiteral("BIEN_O_SERVICIO_BIVA")).asString() == QLatin1String("B");
        lineas.fieldByName(QStringLiteral("CLAVE_OPERACION_349"))
            .setAsString(bienes || !c.porBienServicio ? c.claveBienes : c.claveServicios);
        if (rectificacion) {
            lineas.fieldByName(QStringLiteral("RECT_BASEIMPONIBLE_RECTIFIC_349")).setAsFloat(std::fabs(base));
            lineas.fieldByName(QStringLiteral("RECT_EJERCICIO_349")).clear();
            lineas.fieldByName(QStringLiteral("RECT_PERIODO_349")).clear();
            lineas.fieldByName(QStringLiteral("RECT_BASEIMPONIBLE_ANTERIOR_349")).setAsFloat(0.0);
        } else {
            lineas.fieldByName(QStringLiteral("BASE_IMPONIBLE_349")).setAsFloat(base);
        }
        lineas.post();
    }
}

} // namespace

void CargaModelo349::CargarDeclarantes()
{
    m_datos.AbrirLineasModelo349();
    for (const ConsultaLineas &c : consultasOperadores)
        cargarLineas(m_datos, m_datos.tOpeIntracomunitarias349, c,
                     c.lado == Lado::Adquisiciones ? m_datos.TextoSelectSopor : m_datos.TextoSelectReper,
                     lineaDeclaracion, idModelo(), false);
}

void CargaModelo349::CargarRectificativas()
{
    m_datos.AbrirLineasModelo349();
    // Only invoices that no return holds: a credit note rectified once is
    // linked to that return and never rectified again.
    for (const ConsultaLineas &c : consultasRectificaciones)
        cargarLineas(m_datos, m_datos.tRectificacionesAnteriores349, c,
                     c.lado == Lado::Adquisiciones ? m_datos.TextoSelectSoporAnteriores
                                                   : m_datos.TextoSelectReperAnteriores,
                     QStringLiteral("AND (LIVA.ID_MODELO349_LIVA IS NULL)"), idModelo(), true);
}

void CargaModelo349::EnlazarLibroIVA()
{
    struct Enlace {
        QString condiciones;
        const QString &seleccion;
    };
    const Enlace enlaces[] = {
        {QStringLiteral("AND (LIVA.SOPOR_REPER_LIVA = \"S\") AND (BIVA.CLASEIVA_BIVA = 5) "
                        "AND (LIVA.ID_MODELO349_LIVA IS NULL)"),
         m_datos.TextoSelectSopor},
        {QStringLiteral("AND (LIVA.SOPOR_REPER_LIVA = \"R\") AND (BIVA.CLASEIVA_BIVA = 5) "
                        "AND (LIVA.ID_MODELO349_LIVA IS NULL)"),
         m_datos.TextoSelectReper},
        // The credit notes behind the rectification lines belong to this
        // return as well.
        {QStringLiteral("AND (BIVA.CLASEIVA_BIVA = 5) AND (LIVA.ID_MODELO349_LIVA IS NULL) ") +
             consultasRectificaciones[0].condiciones,
         m_datos.TextoSelectSoporAnteriores},
        {QStringLiteral("AND (BIVA.CLASEIVA_BIVA = 5) AND (LIVA.ID_MODELO349_LIVA IS NULL) ") +
             consultasRectificaciones[1].condiciones,
         m_datos.TextoSelectReperAnteriores},
    };
    fb::Statement enlazar(m_datos.Consultas.database(), m_datos.Consultas.transaction());
    enlazar.setSql(QStringLiteral("UPDATE LIBROIVA SET ID_MODELO349_LIVA = :ParIdModulo\n"
                                  "WHERE (IDLIBROIVA_LIVA = :ParIdLibroIva)"));
    for (const Enlace &e : enlaces) {
        abrir(m_datos, m_datos.Query,
              {QStringLiteral("SELECT LIVA.IDLIBROIVA_LIVA"), lineaDesde, lineaUnion,
               QStringLiteral("WHERE (LIVA.TIPOX_LIVA = 0) AND (BIVA.DEDUCIBLESN_BIVA = 1)"), e.condiciones,
               e.seleccion},
              idModelo());
        for (m_datos.Query.first(); !m_datos.Query.eof(); m_datos.Query.next()) {
            enlazar.setParam(QStringLiteral("ParIdModulo"), idModelo());
            enlazar.setParam(QStringLiteral("ParIdLibroIva"),
                             m_datos.Query.fieldByName(QStringLiteral("IDLIBROIVA_LIVA")).value());
            enlazar.execute();
        }
        m_datos.Query.close();
    }
    commit();
}

void CargaModelo349::EliminarFacturasNegativas()
{
    TqvIBDataSet &lineas = m_datos.tOpeIntracomunitarias349;
    ds::withControlsDisabled(&lineas, [&lineas] {
        lineas.first();
        while (!lineas.eof()) {
            if (lineas.fieldByName(QStringLiteral("BASE_IMPONIBLE_349")).asFloat() <= 0)
                lineas.remove();
            else
                lineas.next();
        }
        lineas.first();
    });
}

namespace {

struct TotalLineas {
    const char *suma;
    const char *tabla;
    const char *numero;
    const char *importe;
};

const TotalLineas totalesLineas[] = {
    {"BASE_IMPONIBLE_349", "OPE_INTRACOMUNITARIAS_MOD_349", "NUM_TOTAL_OPER_INTRA_349", "IMPORTE_OPER_INTRA_349"},
    {"RECT_BASEIMPONIBLE_RECTIFIC_349", "RECTIFICA_PERI_ANTE_MOD_349", "NUM_TOTAL_OPER_INTRA_RECT_349",
     "IMPORTE_RECTIFICACIONES_349"},
};

} // namespace

CargaModelo349::Totales CargaModelo349::ContarLineas(bool Rectificaciones)
{
    commit();
    const TotalLineas &total = totalesLineas[Rectificaciones ? 1 : 0];
    TqvIBQuery &q = m_datos.Consultas;
    q.close();
    q.setSql(QStringList{QStringLiteral("SELECT COUNT(*) AS CONTADOR, SUM(%1) AS IMPORTE").arg(QLatin1String(total.suma)),
                         QStringLiteral("FROM %1 WHERE (ID_MODELO_349 = :ParIdModelo349)").arg(QLatin1String(total.tabla))});
    q.paramByName(QStringLiteral("ParIdModelo349")).setAsInteger(idModelo());
    q.open();
    const Totales t{q.fieldByName(QStringLiteral("CONTADOR")).asInteger(),
                    q.fieldByName(QStringLiteral("IMPORTE")).asFloat()};
    q.close();
    return t;
}

namespace {

void ponerTotales(TqvIBDataSet &t, bool rectificaciones, const CargaModelo349::Totales &valores)
{
    const TotalLineas &total = totalesLineas[rectificaciones ? 1 : 0];
    t.fieldByName(QString::fromLatin1(total.numero)).setAsInteger(valores.Numero);
    t.fieldByName(QString::fromLatin1(total.importe)).setAsFloat(valores.Importe);
}

} // namespace

void CargaModelo349::GuardarTotales(bool Rectificaciones, const Totales &Valores)
{
    editarCabecera();
    ponerTotales(m_datos.tModelo349, Rectificaciones, Valores);
    m_datos.tModelo349.post();
}

void CargaModelo349::GuardarTotales()
{
    const Totales operadores = ContarLineas(false);
    const Totales rectificaciones = ContarLineas(true);
    editarCabecera();
    ponerTotales(m_datos.tModelo349, false, operadores);
    ponerTotales(m_datos.tModelo349, true, rectificaciones);
    guardarRangos();
    m_datos.tModelo349.post();
}
