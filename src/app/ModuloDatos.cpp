/*
 * Sets up the shared data module: the constructor declares the SQL, fields, captions, generators
 * and save behaviour of the company, saved-filter and template datasets and binds each to its data
 * source. Only setSesion gives these datasets, and those of the 390 and 349 bases, a database and
 * transaction. The open helpers close and reopen a dataset, sending database errors to
 * ErrorBaseDatos and other exceptions to a notice.
 */
#include "app/ModuloDatos.h"

#include "app/CamposEmpresa.h"
#include "app/DialogoAviso.h"
#include "app/ErrorBaseDatos.h"
#include "app/FiltrarCampos.h"
#include "app/ModuloSesion.h"
#include "app/SentenciasTabla.h"
#include "app/Varios.h"
#include "platform/dataset/Field.h"
#include "platform/firebird/Error.h"
#include "platform/ui/SilentAbort.h"

// Null until assigned; the constructor does not set it.
TDatos *Datos = nullptr;

namespace {

// The columns of FILTROSBUSQUEDAS that the editable dataset writes.
const CampoDeclarado columnasFiltros[] = {
    {"CAMPOSORDENACION", ds::FieldType::String, 16000},
    {"CAMPOSSELECCIONADOS", ds::FieldType::String, 16000},
    {"CLAUSULAWHERE", ds::FieldType::String, 16000},
    {"COLUMNASGRIDVISUALIZAR", ds::FieldType::String, 16000},
    {"FECHAALTA", ds::FieldType::DateTime, 0},
    {"FECHAMODIFICACION", ds::FieldType::DateTime, 0},
    {"FILTRODEFECTO", ds::FieldType::SmallInt, 0},
    {"IDFILTROSBUSQUEDAS", ds::FieldType::Integer, 0},
    {"NOMBREFILTRO", ds::FieldType::String, 50},
    {"NOMBREQUERY", ds::FieldType::String, 128},
    {"OBSERVACIONES", ds::FieldType::String, 1024},
    {"PRIVADO", ds::FieldType::SmallInt, 0},
    {"USUARIOALTA", ds::FieldType::Integer, 0},
    {"USUARIOMODIFICACION", ds::FieldType::Integer, 0},
};

// The captions of the saved-filter and template columns as the dialogs and
// windows show them: a write conflict names a field by them.
struct Etiqueta {
    // Column name as written in the SQL, read as Latin-1.
    const char *campo;
    // Caption as UTF-8, so captions such as "Diseño del formulario" keep their accented letters.
    const char *etiqueta;
};

// CAMPOSSELECCIONADOS and CLAUSULAWHERE share one caption, so a conflict on either is named the
// same way; the leading spaces of two captions are kept as written.
const Etiqueta etiquetasFiltros[] = {
    {"NOMBREFILTRO", "Nombre"},
    {"OBSERVACIONES", "Observaciones"},
    {"PRIVADO", " Filtro Privado"},
    {"FILTRODEFECTO", " Filtro Activo"},
    {"CAMPOSSELECCIONADOS", "Condiciones del filtro"},
    {"CLAUSULAWHERE", "Condiciones del filtro"},
    {"COLUMNASGRIDVISUALIZAR", "Columnas a Visualizar"},
    {"CAMPOSORDENACION", "Orden de Columnas"},
    {"NOMBREQUERY", "Actua Sobre"},
};

const Etiqueta etiquetasPlantillas[] = {
    {"NOMBRE", "Nombre"},
    {"OBSERVACIONES", "Observaciones"},
    {"IMPRESORADEFECTO", "Impresora"},
    {"FORMULARIO", "Diseño del formulario"},
    {"LISTADO", "Diseño del listado"},
    {"TIPOFORMULARIO", "Tipo de Formulario"},
    {"TIPOLISTADO", "Tipo de Listado"},
};

// A name the dataset lacks is skipped. This lets one caption list serve both template tables,
// since FORMULARIO and TIPOFORMULARIO exist only in tFormularios, and LISTADO and TIPOLISTADO only
// in tListados.
void etiquetar(ds::DataSet &dataSet, std::span<const Etiqueta> etiquetas)
{
    for (const Etiqueta &e : etiquetas)
        if (ds::Field *campo = dataSet.findField(QString::fromLatin1(e.campo)))
            campo->setDisplayLabel(QString::fromUtf8(e.etiqueta));
}

// Names in declaration order; they feed both the select list and the generated write statements.
QStringList columnas(std::span<const CampoDeclarado> campos)
{
    QStringList result;
    for (const CampoDeclarado &campo : campos)
        result << QString::fromLatin1(campo.nombre);
    return result;
}

} // namespace

// Runs after the 390 and 349 base constructors; the three steps set up separate datasets, so none
// relies on another.
TDatos::TDatos()
{
    prepararEmpresa();
    prepararFiltros();
    prepararPlantillas();
}

TDatos::~TDatos() = default;

// The company table is read whole, with its fields from CamposEmpresa, and both posts and deletes
// commit at once.
void TDatos::prepararEmpresa()
{
    tEmpresas.setObjectName(QStringLiteral("tEmpresas"));
    tEmpresas.setSql(QStringLiteral("SELECT * FROM EMPRESAS "));
    for (const CampoDeclarado &campo : CamposEmpresa)
        tEmpresas.addField(QString::fromLatin1(campo.nombre), campo.tipo, campo.longitud);
    tEmpresas.ControlTransacciones = true;
    tEmpresas.CommitOnDelete = true;
    tEmpresas.CommitOnPost = true;
    dsEmpresas.setDataSet(&tEmpresas);
    dsEmpresas.setAutoEdit(false);
}

void TDatos::prepararFiltros()
{
    qFiltrosBusquedas.setObjectName(QStringLiteral("qFiltrosBusquedas"));
    // An inner join on the creator, so a filter whose creator row is gone does not appear here;
    // the editable dataset below uses outer joins instead.
    qFiltrosBusquedas.setSql(QStringList{
        QStringLiteral("SELECT F.IDFILTROSBUSQUEDAS, F.NOMBREFILTRO, F.NOMBREQUERY, F.CAMPOSSELECCIONADOS,"
                       " F.CLAUSULAWHERE, F.PRIVADO, F.OBSERVACIONES, F.FECHAALTA, F.FECHAMODIFICACION,"
                       " F.USUARIOALTA, F.USUARIOMODIFICACION, F.FILTRODEFECTO, F.CAMPOSORDENACION,"
                       " U.USUARIO_USU, U.IDUSUARIOS_USU"),
        QStringLiteral("FROM FILTROSBUSQUEDAS F JOIN USUARIOS U ON (U.IDUSUARIOS_USU = F.USUARIOALTA)"),
        QStringLiteral("WHERE ((F.PRIVADO = 0) OR ((F.PRIVADO = 1) AND (F.USUARIOALTA = :ParUsuarioActual)))"),
        QStringLiteral("ORDER BY F.NOMBREFILTRO ASC;")});
    // Binds the current user from UsuarioActivo at each open, so reopening after a user change
    // shows that user's private filters.
    qFiltrosBusquedas.onBeforeOpen = [](ds::DataSet &dataSet) {
        static_cast<TqvIBQuery &>(dataSet).paramByName(QStringLiteral("ParUsuarioActual")).setAsInteger(UsuarioActivo);
    };

    // todas drives the select, insert and refresh column lists; modificables leaves the key and
    // the creator out of what an update writes.
    const QStringList todas = columnas(columnasFiltros);
    QStringList modificables = todas;
    modificables.removeAll(QStringLiteral("IDFILTROSBUSQUEDAS"));
    modificables.removeAll(QStringLiteral("USUARIOALTA")); // the creator stays
    tFiltrosBusquedas.setObjectName(QStringLiteral("tFiltrosBusquedas"));
    tFiltrosBusquedas.setSql(QStringList{
        QStringLiteral("SELECT %1,").arg(ListaColumnas(todas, QStringLiteral("F."))),
        QStringLiteral("  UA.USUARIO_USU AS NOMBREUSUARIOALTA, UM.USUARIO_USU AS NOMBREUSUARIOMODIFICACION"),
        QStringLiteral("FROM FILTROSBUSQUEDAS F"),
        QStringLiteral("LEFT OUTER JOIN USUARIOS UA ON (UA.IDUSUARIOS_USU = F.USUARIOALTA)"),
        QStringLiteral("LEFT OUTER JOIN USUARIOS UM ON (UM.IDUSUARIOS_USU = F.USUARIOMODIFICACION)"),
        QStringLiteral("WHERE ((F.PRIVADO = 0) OR ((F.PRIVADO = 1) AND (F.USUARIOALTA = :Usuario)))"),
        QStringLiteral("ORDER BY F.NOMBREFILTRO, F.NOMBREQUERY")});
    SentenciasTabla(tFiltrosBusquedas, QStringLiteral("FILTROSBUSQUEDAS"), QStringLiteral("IDFILTROSBUSQUEDAS"),
                    todas, modificables);
    // A filter is changed or deleted only by the user who created it: the
    // statements find the row by its key and the current user (the select's
    // parameter), and one that finds no row fails.
    const QString delCreador = QStringLiteral(" AND USUARIOALTA = :Usuario");
    tFiltrosBusquedas.setModifySql(tFiltrosBusquedas.modifySql() + delCreador);
    tFiltrosBusquedas.setDeleteSql(tFiltrosBusquedas.deleteSql() + delCreador);
    tFiltrosBusquedas.setRowRequired(true);
    // The refresh finds the row by its key alone, without the user condition, and brings back the
    // two user names that the select joins in.
    tFiltrosBusquedas.setRefreshSql(
        QStringLiteral("SELECT %1, UA.USUARIO_USU AS NOMBREUSUARIOALTA, UM.USUARIO_USU AS NOMBREUSUARIOMODIFICACION"
                       " FROM FILTROSBUSQUEDAS F"
                       " LEFT OUTER JOIN USUARIOS UA ON (UA.IDUSUARIOS_USU = F.USUARIOALTA)"
                       " LEFT OUTER JOIN USUARIOS UM ON (UM.IDUSUARIOS_USU = F.USUARIOMODIFICACION)"
                       " WHERE F.IDFILTROSBUSQUEDAS = :IDFILTROSBUSQUEDAS")
            .arg(ListaColumnas(todas, QStringLiteral("F."))));
    // New rows take their key from GENIDFILTROSBUSQUEDAS.
    tFiltrosBusquedas.generatorField().field = QStringLiteral("IDFILTROSBUSQUEDAS");
    tFiltrosBusquedas.generatorField().generator = QStringLiteral("GENIDFILTROSBUSQUEDAS");
    tFiltrosBusquedas.AvisoCommit = true;
    tFiltrosBusquedas.TextoAvisoCommit = QStringLiteral("¿Confirma los cambios para el Filtro?");
    tFiltrosBusquedas.TextoAvisoRollback = QStringLiteral("¿Confirma la cancelación?");
    tFiltrosBusquedas.ControlTransacciones = true;
    tFiltrosBusquedas.CommitOnPost = true;
    // Posts commit at once and deletes do not, unlike the company table, where both commit.
    tFiltrosBusquedas.CommitOnDelete = false;
    tFiltrosBusquedas.ControlAuditoria = true;
    // This dataset's parameter is named Usuario, while the list query uses ParUsuarioActual; each
    // one binds its own name.
    tFiltrosBusquedas.onBeforeOpen = [](ds::DataSet &dataSet) {
        static_cast<TqvIBDataSet &>(dataSet).paramByName(QStringLiteral("Usuario")).setAsInteger(UsuarioActivo);
    };
    for (const CampoDeclarado &campo : columnasFiltros)
        tFiltrosBusquedas.addField(QString::fromLatin1(campo.nombre), campo.tipo, campo.longitud);
    etiquetar(tFiltrosBusquedas, etiquetasFiltros);
    tFiltrosBusquedas.addField(QStringLiteral("NOMBREUSUARIOALTA"), ds::FieldType::String, 50);
    tFiltrosBusquedas.addField(QStringLiteral("NOMBREUSUARIOMODIFICACION"), ds::FieldType::String, 50);
    // "Actua Sobre": the list the filter belongs to, without its kind prefix.
    tFiltrosBusquedas.addField(QStringLiteral("NombreTablaActuacion"), ds::FieldType::String, 128,
                               ds::FieldKind::Calculated)
        .setDisplayLabel(QStringLiteral("Actua Sobre"));
    // Example: "XABC" gives "ABC"; a name of zero or one character gives empty text.
    tFiltrosBusquedas.onCalcFields = [](ds::DataSet &dataSet) {
        const QString query = dataSet.fieldByName(QStringLiteral("NOMBREQUERY")).asString();
        dataSet.fieldByName(QStringLiteral("NombreTablaActuacion"))
            .setAsString(query.size() < 2 ? QString() : query.mid(1));
    };
    dsFiltrosBusquedas.setDataSet(&tFiltrosBusquedas);
    dsFiltrosBusquedas.setAutoEdit(false);
    dsFiltrosBusquedasQuery.setDataSet(&qFiltrosBusquedas);
    dsFiltrosBusquedasQuery.setAutoEdit(false);
}

void TDatos::prepararPlantillas()
{
    // Holds references to the member datasets and sources, so that one loop sets up both template
    // tables the same way.
    struct Plantilla {
        TqvIBDataSet &tabla;
        TqvIBQuery &consulta;
        ds::DataSource &fuente;
        ds::DataSource &fuenteConsulta;
        QString nombreTabla;
        QString clave;
        QString documento;
        QString tipo;
        QString aviso;
        QString comoNuevo;
    };
    const Plantilla plantillas[] = {
        {tFormularios, qFormularios, dsFormularios, dsFormulariosQuery, QStringLiteral("FORMULARIOS"),
         QStringLiteral("IDFORMULARIOS"), QStringLiteral("FORMULARIO"), QStringLiteral("TIPOFORMULARIO"),
         QStringLiteral("¿Confirma los cambios para el Formulario?"), QStringLiteral("Guardarlo como formulario nuevo")},
        {tListados, qListados, dsListados, dsListadosQuery, QStringLiteral("LISTADOS"),
         QStringLiteral("IDLISTADOS"), QStringLiteral("LISTADO"), QStringLiteral("TIPOLISTADO"),
         QStringLiteral("¿Confirma los cambios para el Listado?"), QStringLiteral("Guardarlo como listado nuevo")},
    };
    for (const Plantilla &p : plantillas) {
        // The document column (FORMULARIO or LISTADO) and the type column come from each entry;
        // the rest is shared.
        const QStringList todas = {p.clave,
                                   QStringLiteral("NOMBRE"),
                                   p.documento,
                                   QStringLiteral("OBSERVACIONES"),
                                   QStringLiteral("GENERADOR"),
                                   p.tipo,
                                   QStringLiteral("FECHAALTA"),
                                   QStringLiteral("FECHAMODIFICACION"),
                                   QStringLiteral("ID_USUARIOALTA"),
                                   QStringLiteral("ID_USUARIOMODIFICACION"),
                                   QStringLiteral("IMPRESORADEFECTO")};
        // The key and the creator are never updated.
        QStringList modificables = todas;
        modificables.removeAll(p.clave);
        modificables.removeAll(QStringLiteral("ID_USUARIOALTA"));
        // FORMULARIOS gives tFormularios and LISTADOS gives tListados; the query names below
        // follow the same rule with "q".
        p.tabla.setObjectName(QStringLiteral("t") + p.nombreTabla.left(1) + p.nombreTabla.mid(1).toLower());
        // For example "WHERE (IDFORMULARIOS <> -100)", shared by the editable table and its list
        // query.
        const QString sinReservada = QStringLiteral("WHERE ") + SinFilaReservada(p.clave);
        p.tabla.setSql(QStringList{QStringLiteral("SELECT %1").arg(ListaColumnas(todas)),
                                   QStringLiteral("FROM %1").arg(p.nombreTabla), sinReservada,
                                   QStringLiteral("ORDER BY %1,NOMBRE;").arg(p.tipo)});
        SentenciasTabla(p.tabla, p.nombreTabla, p.clave, todas, modificables);
        // The refresh reads by key alone, without the reserved-row condition.
        p.tabla.setRefreshSql(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :%3")
                                  .arg(ListaColumnas(todas), p.nombreTabla, p.clave));
        p.tabla.generatorField().field = p.clave;
        // GENIDFORMULARIOS or GENIDLISTADOS.
        p.tabla.generatorField().generator = QStringLiteral("GENID") + p.nombreTabla;
        p.tabla.AvisoCommit = true;
        p.tabla.TextoAvisoCommit = p.aviso;
        p.tabla.TextoGuardarComoNuevo = p.comoNuevo;
        p.tabla.TextoAvisoRollback = QStringLiteral("¿Confirma la cancelación?");
        p.tabla.ControlTransacciones = true;
        p.tabla.CommitOnPost = true;
        p.tabla.CommitOnDelete = false;
        p.tabla.ControlAuditoria = true;
        // Its fields are made at every open.
        p.tabla.onAfterOpen = [](ds::DataSet &dataSet) { etiquetar(dataSet, etiquetasPlantillas); };
        p.consulta.setObjectName(QStringLiteral("q") + p.nombreTabla.left(1) + p.nombreTabla.mid(1).toLower());
        // The list query leaves out the document column, the dates and the user columns, and gets
        // no write statements or generator.
        p.consulta.setSql(QStringList{
            QStringLiteral("SELECT %1, NOMBRE, OBSERVACIONES, GENERADOR, %2, IMPRESORADEFECTO")
                .arg(p.clave, p.tipo),
            QStringLiteral("FROM %1").arg(p.nombreTabla), sinReservada, QStringLiteral("ORDER BY NOMBRE;")});
        p.fuente.setDataSet(&p.tabla);
        p.fuenteConsulta.setDataSet(&p.consulta);
    }
}

void TDatos::setSesion(TDatosSesion &sesion)
{
    // The module's own seven datasets first, then the bases' datasets; both bases also receive
    // tEmpresas.
    for (ds::SqlDataSet *dataSet : std::initializer_list<ds::SqlDataSet *>{
             &tEmpresas, &tFiltrosBusquedas, &qFiltrosBusquedas, &tFormularios, &tListados, &qFormularios,
             &qListados}) {
        dataSet->setDatabase(&sesion.BaseDatos);
        dataSet->setTransaction(&sesion.IBTransaccion);
    }
    setSesionModelo390(sesion, &tEmpresas);
    setSesionModelo349(sesion, &tEmpresas);
}

void TDatos::setUsuarioActivo(int usuario)
{
    tFiltrosBusquedas.IdUsuarioActivo = usuario;
}

int TDatos::AbrirEmpresa()
{
    // Closing first makes the open run SELECT * FROM EMPRESAS again; the decimals are read from
    // whichever row is current after opening.
    tEmpresas.close();
    tEmpresas.open();
    return tEmpresas.fieldByName(QStringLiteral("NUMDECIMALES_EMP")).asInteger();
}

void TDatos::abrir(ds::DataSet &dataSet, const QString &aviso)
{
    // Handler order matters: database errors go to ErrorBaseDatos, a SilentAbort is passed on
    // unchanged rather than shown as a notice, and only the remaining standard exceptions show the
    // given text.
    try {
        dataSet.close();
        dataSet.open();
    } catch (const fb::Error &e) {
        ErrorBaseDatos(e);
    } catch (const ui::SilentAbort &) {
        throw;
    } catch (const std::exception &) {
        Aviso(aviso);
    }
}

void TDatos::AbrirDsFormularios()
{
    // Uses whatever dataset dsFormularios holds, which is tFormularios as prepararPlantillas set
    // it.
    abrir(*dsFormularios.dataSet(), QStringLiteral("Error al abrir el DataSet en modo Ficha"));
}

void TDatos::AbrirDsListados()
{
    abrir(*dsListados.dataSet(), QStringLiteral("Error al abrir el DataSet en modo Ficha"));
}

void TDatos::AbrirDsFormulariosQuery()
{
    abrir(*dsFormulariosQuery.dataSet(), QStringLiteral("Error al abrir Query modo Lista"));
}

void TDatos::AbrirDsListadosQuery()
{
    abrir(*dsListadosQuery.dataSet(), QStringLiteral("Error al abrir Query modo Lista"));
}

// Forwards to the free function, which works on this module's Registro.
void TDatos::FiltrarCampos(const QString &Campo, int Posiciones, int Tipo)
{
    ::FiltrarCampos(Registro, Campo, Posiciones, Tipo);
}

QString SinFilaReservada(const QString &Clave)
{
    // Example: "IDLISTADOS" gives "(IDLISTADOS <> -100)".
    return QStringLiteral("(%1 <> -100)").arg(Clave);
}
