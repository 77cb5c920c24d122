/*
 * Runs the report designer's operations (create, edit, preview, print, import, export, copy) for
 * both form and listing templates through one set of private functions. Each public Formulario or
 * Listado method passes one of two static Familia descriptions, whose member pointers pick the
 * generator, flags, file name, main dataset and table that the shared code works on. An operation
 * sets fSalvar and fCargar before the generator loads a document. The after-load hook
 * despuesDeCargar reads those flags to export the loaded template, replace it with an imported
 * one, set the main dataset and, for forms, save a prepared copy. The constructor registers the
 * datasets a template may use, including the selection record that CargarRxDatosSeleccion fills.
 */
#include "printing/ModuloDatosInformes.h"

#include "app/DialogoAviso.h"
#include "app/DialogoAvisoError.h"
#include "app/DialogoConfirmarProceso.h"
#include "app/ErrorBaseDatos.h"
#include "app/FormatoNumerico.h"
#include "app/ModuloDatos.h"
#include "app/Varios.h"
#include "components/qvIBQuery.h"
#include "platform/dataset/Field.h"
#include "platform/firebird/Error.h"
#include "platform/report/LoadedReport.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportFile.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/ScreenCursor.h"
#include "platform/ui/SilentAbort.h"
#include "printing/CopiarPlantilla.h"
#include "printing/VistaPrevia.h"

#include <QFile>
#include <QFileInfo>

TDatosInformes *DatosInformes = nullptr;

// What differs between the form and the listing variant of an operation.
struct TDatosInformes::Familia {
    // Turns on the form-only behaviour: the prepared-copy flag, the wait cursor, the Empresa.qr2
    // name proposed for type 50, and editar ending quietly on an error.
    bool esFormulario;
    // These member pointers select this family's generator, flags, file name and main dataset
    // inside this object, so one body of code serves both families.
    report::ReportDesignerDialog TDatosInformes::*generador;
    bool TDatosInformes::*fSalvar;
    bool TDatosInformes::*fCargar;
    QString TDatosInformes::*fichero;
    ds::DataSet *TDatosInformes::*principal;
    // The family's template table in the data module; every operation here edits or reads its
    // current row.
    TqvIBDataSet TDatos::*tabla;
    // Table, key and document column names; copiar builds its source query from them.
    QString tablaSql;
    QString claveSql;
    QString documentoSql;
    QString tituloEdicion;
    QString errorEditar;
    // Used only when a preview fails to load.
    QString errorPrevisualizar; // empty: the listing variant shows nothing
    QString errorImprimir;
    QString errorCreacion;
    QString errorImportacion;
    QString errorGrabacion;
    QString errorPrevisualizacion;
    QString errorImpresion;
    QString errorCarga;
    // Also decides how editar ends: empty shows the bare text and returns, otherwise the notice
    // ends the event silently.
    QString errorEdicion; // empty: the exception's own text only
    QString avisoSobreescribir;
    QString tituloImportar;
    QString tituloExportar;
    QString errorExportacion; // a document that could not be written to its file
};

namespace {

// Shown when an operation that needs a document finds the template without one.
const QString kNoExistePlantilla = QStringLiteral("No existe plantilla asociada ...");
// Filter in description|pattern form, used for both the open and the save dialog.
const QString kFiltroPlantillas = QStringLiteral("Ficheros QuickReport (*.QR2)|*.QR2");

// The common frame of an operation: the cursor set back however it ends; a
// database error reported as such; any other error as a notice with the
// operation's text, ending the calling event silently.
void ejecutar(const QString &texto, const std::function<void()> &operacion)
{
    // The guard resets the cursor on every exit, including the rethrow and the silent abort below.
    struct Cursor {
        ~Cursor() { ui::resetScreenCursor(); }
    } cursor;
    try {
        operacion();
    } catch (const fb::Error &e) {
        // A database error is reported and swallowed, so the caller goes on normally.
        ErrorBaseDatos(e);
    } catch (const std::exception &e) {
        // A silent abort raised inside the operation, for example by the after-load hook, passes
        // through untouched so the user sees no second notice.
        if (ui::isSilentAbort(std::current_exception()))
            throw;
        Aviso(texto + QStringLiteral("\r\n") + QString::fromUtf8(e.what()));
        throw ui::SilentAbort();
    }
}


// A failed load's notice, with the reason when the after-load hook has not
// already given it.
void avisoCargaFallida(const report::ReportDesignerDialog &generador, const QString &texto)
{
    // Empty when the after-load hook has already shown the reason, which prevents a repeated
    // message.
    const QString &motivo = generador.unreportedLoadError();
    Aviso(motivo.isEmpty() ? texto : texto + QStringLiteral("\r\n") + motivo);
}

// Leaves a pending insert or edit alone, because calling edit on it would disturb the row being
// typed.
void editarSiHaceFalta(ds::DataSet &tabla)
{
    if (tabla.state() != ds::DataSetState::Edit && tabla.state() != ds::DataSetState::Insert)
        tabla.edit();
}

} // namespace

// A null field and a zero-length document both count as no template.
bool DocumentoVacio(const ds::Field &Documento)
{
    return Documento.isNull() || Documento.value().toByteArray().isEmpty();
}

// Built once, on the first call. The initializers follow Familia's field order, so adding a field
// means updating both lists.
const TDatosInformes::Familia &TDatosInformes::formularios() const
{
    static const Familia f{
        true,
        &TDatosInformes::GeneradorFormularios,
        &TDatosInformes::fSalvarFormulario,
        &TDatosInformes::fCargarFormulario,
        &TDatosInformes::FicheroFormulario,
        &TDatosInformes::DataSetPrincipalFormulario,
        &TDatos::tFormularios,
        QStringLiteral("FORMULARIOS"),
        QStringLiteral("IDFORMULARIOS"),
        QStringLiteral("FORMULARIO"),
        QStringLiteral("Edición Formulario"),
        QStringLiteral("Error al editar el Formulario ... "),
        QStringLiteral("Error al previsualizar el Formulario ... "),
        QStringLiteral("Error al imprimir el Formulario ... "),
        QStringLiteral("Error en la creación del formulario ..."),
        QStringLiteral("Error al cargar el formulario ..."),
        QStringLiteral("Error en la grabación del formulario ..."),
        QStringLiteral("Error en la previsualización del formulario ..."),
        QStringLiteral("Error en la impresión del formulario ..."),
        QStringLiteral("Error en la carga del formulario ..."),
        QString(),
        QStringLiteral("El formulario ya tiene una plantilla asociada,"),
        QStringLiteral("Importar un Informe"),
        QStringLiteral("Exportar un Informe"),
        QStringLiteral("No se ha podido exportar el formulario."),
    };
    return f;
}

// The empty preview text makes a failed listing preview show nothing. A non-empty editing text
// makes editing errors end the event silently.
const TDatosInformes::Familia &TDatosInformes::listados() const
{
    static const Familia f{
        false,
        &TDatosInformes::GeneradorListados,
        &TDatosInformes::fSalvarListado,
        &TDatosInformes::fCargarListado,
        &TDatosInformes::FicheroListado,
        &TDatosInformes::DataSetPrincipalListado,
        &TDatos::tListados,
        QStringLiteral("LISTADOS"),
        QStringLiteral("IDLISTADOS"),
        QStringLiteral("LISTADO"),
        QStringLiteral("Edición Listado"),
        QStringLiteral("Error al editar el Listado ... "),
        QString(),
        QStringLiteral("Error al imprimir el Listado ... "),
        QStringLiteral("Error en la creación del listado ..."),
        QStringLiteral("Error en la carga del listado ..."),
        QStringLiteral("Error en la grabación del listado ..."),
        QStringLiteral("Error en la previsualización del listado ..."),
        QStringLiteral("Error en la impresión del listado ..."),
        QStringLiteral("Error en la carga del listado ..."),
        QStringLiteral("Error en la edición del listado ..."),
        QStringLiteral("El listado ya tiene una plantilla asociada,"),
        QStringLiteral("Importar un Listado"),
        QStringLiteral("Exportar un Listado"),
        QStringLiteral("No se ha podido exportar el listado."),
    };
    return f;
}

TDatosInformes::TDatosInformes(TDatos &datos, QObject *parent) : QObject(parent), m_datos(datos)
{
    // The selection record gets its fields before it is registered with the generators below.
    crearSeleccion();
    // Both generators share number formatting and the preview window, and start at one copy.
    for (report::ReportDesignerDialog *generador : {&GeneradorFormularios, &GeneradorListados}) {
        generador->FormatNumber = [](const QString &mascara, double valor) { return FormatearNumero(mascara, valor); };
        generador->ShowPreview = [](const report::PreparedReport &informe, QWidget *propietario) {
            TQRStandardPreview::Mostrar(informe, propietario);
        };
        generador->Copies = 1;
    }
    // Each hook calls despuesDeCargar with its own family.
    GeneradorFormularios.AfterReportLoaded = [this](report::LoadedReport &r) { GeneradorFormulariosAfterReportLoaded(r); };
    GeneradorListados.AfterReportLoaded = [this](report::LoadedReport &r) { GeneradorListadosAfterReportLoaded(r); };
    // The supervisor key is no business of a template.
    RegistrarDataSet(QStringLiteral("tEmpresas"), &datos.tEmpresas, {QStringLiteral("CLAVEACCESO_EMP")});
    RegistrarDataSet(QStringLiteral("RxDatosSeleccion"), &RxDatosSeleccion);
    // The return's datasets live as long as the data module: a template
    // finds them whether or not a Modelo 349 form was prepared before, so
    // its check and its load agree in every run.
    TDatosModelo349 &modelo349 = datos;
    RegistrarDataSet(QStringLiteral("qModelo349"), &modelo349.qModelo349);
    RegistrarDataSet(QStringLiteral("tOpeIntracomunitarias349"), &modelo349.tOpeIntracomunitarias349);
    RegistrarDataSet(QStringLiteral("tRectificacionesAnteriores349"), &modelo349.tRectificacionesAnteriores349);
    // Returns the source template's key, or 0 when none is chosen; copiar treats 0 as cancelled.
    // Its lookups use the family table's own database and transaction.
    m_elegirPlantilla = [this](bool EsFormulario, int Tipo, int Clave) {
        const TqvIBDataSet &tabla = EsFormulario ? m_datos.tFormularios : m_datos.tListados;
        return ElegirPlantillaOrigen(EsFormulario, Tipo, Clave, tabla.database(), tabla.transaction());
    };
}

TDatosInformes::~TDatosInformes()
{
    RxDatosSeleccion.close();
}

void TDatosInformes::crearSeleccion()
{
    RxDatosSeleccion.setObjectName(QStringLiteral("RxDatosSeleccion"));
    using T = ds::FieldType;
    // Name, type and width; the width is 0 for types other than string.
    const struct {
        const char *nombre;
        T tipo;
        int ancho;
    } campos[] = {
        {"CuentaDesde", T::String, 12}, {"CuentaHasta", T::String, 12},   {"FechaDesde", T::DateTime, 0},
        {"FechaHasta", T::DateTime, 0}, {"MesDesde", T::String, 15},      {"MesHasta", T::String, 15},
        {"Titulo", T::String, 50},      {"Usuario", T::String, 35},       {"EjercicioAnterior", T::String, 4},
        {"UnidadEuros", T::String, 1},  {"UnidadMiles", T::String, 1},    {"EjercicioActual", T::String, 4},
        {"TotalDebe", T::Float, 0},     {"TotalHaber", T::Float, 0},      {"SaldoDeudor", T::Float, 0},
        {"SaldoAcreedor", T::Float, 0}, {"TipoX", T::Integer, 0},         {"Ejercicio_0", T::String, 4},
        {"Ejercicio_1", T::String, 4},  {"Ejercicio_2", T::String, 4},    {"Ejercicio_3", T::String, 4},
        {"Ejercicio_4", T::String, 4},  {"TipoBalance", T::String, 20},   {"PaginaInicial", T::Integer, 0},
        {"TotalPaginas", T::Integer, 0},
    };
    for (const auto &c : campos)
        RxDatosSeleccion.addField(QLatin1String(c.nombre), c.tipo, c.ancho);
    dsRxDatosSeleccion.setDataSet(&RxDatosSeleccion);
    // With auto-edit off, controls bound to the source do not put the selection record into edit.
    dsRxDatosSeleccion.setAutoEdit(false);
}

// Registers the same dataset, with the same hidden fields, in both generators so either family can
// reach it.
void TDatosInformes::RegistrarDataSet(const QString &Nombre, ds::DataSet *DataSet, const QStringList &CamposOcultos)
{
    GeneradorFormularios.DataModules.add(Nombre, DataSet, CamposOcultos);
    GeneradorListados.DataModules.add(Nombre, DataSet, CamposOcultos);
}

void TDatosInformes::PrepararTipoFormulario(int Tipo)
{
    // Type 349 offers the return's datasets and makes qModelo349 the main one. Any other type
    // clears the list and leaves no main dataset.
    if (Tipo == 349) {
        GeneradorFormularios.AvailableDatasetNames = {
            QStringLiteral("tEmpresas"), QStringLiteral("RxDatosSeleccion"), QStringLiteral("qModelo349"),
            QStringLiteral("tOpeIntracomunitarias349"), QStringLiteral("tRectificacionesAnteriores349")};
        DataSetPrincipalFormulario = GeneradorFormularios.DataModules.find(QStringLiteral("qModelo349"));
    } else {
        GeneradorFormularios.AvailableDatasetNames.clear();
        DataSetPrincipalFormulario = nullptr;
    }
}

void TDatosInformes::PrepararTipoListado(int Tipo)
{
    // Every listing type gets the same two datasets and no main dataset, whatever Tipo is.
    GeneradorListados.AvailableDatasetNames = {QStringLiteral("tEmpresas"), QStringLiteral("RxDatosSeleccion")};
    DataSetPrincipalListado = nullptr;
}

// --- Operations ---

void TDatosInformes::crear(const Familia &f, ds::Field &Documento, int Tipo)
{
    ejecutar(f.errorCreacion, [&] {
        ds::DataSet &tabla = m_datos.*f.tabla;
        // Recorded before editing starts, so only an edit begun here is cancelled below.
        const bool yaEditando = tabla.state() == ds::DataSetState::Edit || tabla.state() == ds::DataSetState::Insert;
        editarSiHaceFalta(tabla);
        if (!DocumentoVacio(Documento)
            && !ConfirmarProceso(QStringLiteral("Aviso"),
                                 f.avisoSobreescribir + QStringLiteral("\n\r") + QStringLiteral("¿ desea sobreescribirla ?")))
            return;
        // A file refused leaves the template as it was.
        if (!cargar(f, Documento, Tipo) && !yaEditando && tabla.state() == ds::DataSetState::Edit && !tabla.modified())
            tabla.cancel();
    });
}

void TDatosInformes::editar(const Familia &f, ds::Field &Documento, bool Cargar, bool Salvar)
{
    // Uses its own frame instead of ejecutar because a form's error must end normally rather than
    // silently abort.
    struct Cursor {
        ~Cursor() { ui::resetScreenCursor(); }
    } cursor;
    try {
        // Makes the hook save a prepared copy of the form.
        if (f.esFormulario)
            fCrearFotocopia = true;
        // An empty template can be edited only when a document is about to be loaded from a file.
        if (DocumentoVacio(Documento) && !Cargar) {
            Aviso(kNoExistePlantilla);
            return;
        }
        // The flags are set before the designer loads, because despuesDeCargar reads them during
        // that load.
        this->*f.fSalvar = Salvar;
        this->*f.fCargar = Cargar;
        ds::DataSet &tabla = m_datos.*f.tabla;
        const bool yaEditando = tabla.state() == ds::DataSetState::Edit || tabla.state() == ds::DataSetState::Insert;
        editarSiHaceFalta(tabla);
        bool cargado = false;
        // A silent abort from the hook (an export that failed, say) cancels an edit begun here and
        // then rethrows.
        try {
            cargado = (this->*f.generador).EditReport_FromBlobField(Documento, f.tituloEdicion);
        } catch (const ui::SilentAbort &) {
            // Ended before the designer opened: the row is left as it was.
            if (!yaEditando && tabla.state() == ds::DataSetState::Edit)
                tabla.cancel();
            throw;
        }
        // A false result means the document did not load. The notice adds the reason unless the
        // hook already gave it.
        if (!cargado)
            avisoCargaFallida(this->*f.generador, f.errorEditar);
    } catch (const fb::Error &e) {
        ErrorBaseDatos(e);
    } catch (const std::exception &e) {
        if (ui::isSilentAbort(std::current_exception()))
            throw;
        if (f.errorEdicion.isEmpty()) {
            // Editing a form: the error's own text, and the operation ends.
            Aviso(QString::fromUtf8(e.what()));
            return;
        }
        Aviso(f.errorEdicion + QStringLiteral("\r\n") + QString::fromUtf8(e.what()));
        throw ui::SilentAbort();
    }
}

void TDatosInformes::previsualizar(const Familia &f, ds::Field &Documento)
{
    ejecutar(f.errorPrevisualizacion, [&] {
        if (f.esFormulario)
            fCrearFotocopia = true;
        if (DocumentoVacio(Documento)) {
            Aviso(kNoExistePlantilla);
            return;
        }
        // With both flags cleared, the hook neither exports nor imports; it only sets the main
        // dataset and the form copy.
        this->*f.fSalvar = false;
        this->*f.fCargar = false;
        if (f.esFormulario)
            ui::setScreenCursor(Qt::WaitCursor);
        const bool cargado = (this->*f.generador).PreviewReport_FromBlobField(Documento);
        // Reset straight away. If the preview throws, the ejecutar guard resets the cursor
        // instead.
        ui::resetScreenCursor();
        // The listing variant's empty text makes a failed preview silent.
        if (!cargado && !f.errorPrevisualizar.isEmpty())
            avisoCargaFallida(this->*f.generador, f.errorPrevisualizar);
    });
}

void TDatosInformes::imprimir(const Familia &f, ds::Field &Documento)
{
    ejecutar(f.errorImpresion, [&] {
        if (f.esFormulario)
            fCrearFotocopia = true;
        if (DocumentoVacio(Documento)) {
            Aviso(kNoExistePlantilla);
            return;
        }
        this->*f.fSalvar = false;
        this->*f.fCargar = false;
        report::ReportDesignerDialog &generador = this->*f.generador;
        // The printer, the print-to-file name and the copy count come from members that callers
        // set before printing.
        generador.PrinterIndex = ImpresoraSeleccionada;
        generador.PrintFileName = FicheroImpresion;
        // The copies go to the printer once, never also to a system setting.
        generador.Copies = qMax(1, ImprimirXCopias);
        if (f.esFormulario)
            ui::setScreenCursor(Qt::WaitCursor);
        const bool cargado = generador.PrintReport_FromBlobField(Documento);
        ui::resetScreenCursor();
        if (!cargado)
            avisoCargaFallida(generador, f.errorImprimir);
    });
}

bool TDatosInformes::cargar(const Familia &f, ds::Field &Documento, int Tipo)
{
    // True once the file has been read and accepted, even if editing fails later; crear uses this
    // to decide whether to cancel its edit.
    bool importado = false;
    ejecutar(f.errorImportacion, [&] {
        this->*f.fSalvar = false;
        // fCargar makes the hook replace the loaded document with the imported one.
        this->*f.fCargar = true;
        // A cancelled dialog or an empty name ends here and returns false.
        if (!obtenerOrigen(f, Tipo, true))
            return;
        // The file is read and checked before anything opens: a document
        // that is not a template of ours, or does not load, is refused here,
        // naming the file and why, and the template stays as it was.
        try {
            // The hook loads from these bytes instead of reading the file again.
            m_documentoImportado = report::readTemplateFile(this->*f.fichero);
        } catch (const report::ReportError &e) {
            Aviso(f.errorCarga + QStringLiteral("\r\n") + QString::fromUtf8(e.what()));
            return;
        }
        // The imported bytes are dropped however editar ends, so a later load with fCargar set
        // reads the file instead of stale bytes.
        struct Olvidar {
            std::optional<QByteArray> &documento;
            ~Olvidar() { documento.reset(); }
        } olvidar{m_documentoImportado};
        importado = true;
        editar(f, Documento, true, false);
    });
    return importado;
}

void TDatosInformes::salvar(const Familia &f, ds::Field &Documento, int Tipo)
{
    ejecutar(f.errorGrabacion, [&] {
        // Exporting needs an existing document; with Salvar set, the hook writes the loaded
        // template to the chosen file.
        if (DocumentoVacio(Documento)) {
            Aviso(kNoExistePlantilla);
            return;
        }
        this->*f.fSalvar = true;
        this->*f.fCargar = false;
        if (obtenerOrigen(f, Tipo, false))
            editar(f, Documento, false, true);
    });
}

bool TDatosInformes::obtenerOrigen(const Familia &f, int Tipo, bool Importar)
{
    QString &fichero = this->*f.fichero;
    // Type 0 clears the proposed name, and form type 50 proposes Empresa.qr2. Any other type keeps
    // the last name used.
    if (Tipo == 0)
        fichero.clear();
    else if (f.esFormulario && Tipo == 50)
        fichero = QStringLiteral("Empresa.qr2");
    ui::FileDialogRequest request;
    request.mode = Importar ? ui::FileDialogRequest::Mode::Open : ui::FileDialogRequest::Mode::Save;
    request.title = Importar ? f.tituloImportar : f.tituloExportar;
    request.fileName = fichero;
    request.filter = kFiltroPlantillas;
    const auto respuesta = ui::runFileDialog(request);
    // On cancel the proposed name set above stays in the member.
    if (!respuesta || respuesta->fileName.isEmpty())
        return false;
    fichero = respuesta->fileName;
    // An export name without an extension gets .QR2, so factura becomes factura.QR2 while
    // factura.txt is kept. Import names stay as chosen.
    if (!Importar && QFileInfo(fichero).suffix().isEmpty())
        fichero += QStringLiteral(".QR2");
    return true;
}

void TDatosInformes::copiar(const Familia &f, int Tipo)
{
    TqvIBDataSet &tabla = m_datos.*f.tabla;
    // Passes the current template's key, or 0 when the table is empty, to the source chooser.
    const int clave = tabla.isEmpty() ? 0 : tabla.fieldByName(f.claveSql).asInteger();
    const int origen = m_elegirPlantilla(f.esFormulario, Tipo, clave);
    if (origen == 0)
        return;
    // Asks before overwriting only when the current template already has a document.
    if (!DocumentoVacio(tabla.fieldByName(f.documentoSql))
        && !ConfirmarProceso(QStringLiteral("Aviso"), QStringLiteral("¿ Sobreescribir la plantilla actual ?")))
        return;
    // The query shares the table's database and transaction, so it reads the same data as the
    // table.
    TqvIBQuery consulta;
    consulta.setDatabase(tabla.database());
    consulta.setTransaction(tabla.transaction());
    // For forms this reads SELECT FORMULARIO FROM FORMULARIOS with WHERE (IDFORMULARIOS = :Id).
    consulta.setSql(QStringList{QStringLiteral("SELECT %1 FROM %2").arg(f.documentoSql, f.tablaSql),
                                QStringLiteral("WHERE (%1 = :Id)").arg(f.claveSql)});
    consulta.params().paramByName(QStringLiteral("Id")).setValue(origen);
    consulta.open();
    if (consulta.isEmpty()) {
        // Storing an empty document in its place would lose the template.
        Aviso(QStringLiteral("No se encuentra la plantilla de origen."));
        return;
    }
    // A template without a document gives nothing to copy: the row stays as
    // it was, and storing it is what refuses a new one without document.
    if (DocumentoVacio(consulta.fieldByName(f.documentoSql)))
        return;
    // The value is taken before close, since the field's data goes away with the query.
    const QVariant documento = consulta.fieldByName(f.documentoSql).value();
    consulta.close();
    editarSiHaceFalta(tabla);
    tabla.fieldByName(f.documentoSql).setValue(documento);
    // Posting stores the copied document at once, without waiting for the window's accept.
    tabla.post();
}

void TDatosInformes::despuesDeCargar(const Familia &f, report::LoadedReport &Informe)
{
    const QString &fichero = this->*f.fichero;
    // Export runs first, so the file receives the document as stored, before any import replaces
    // it.
    if (this->*f.fSalvar) {
        // An export that could not be written ends there: the user is told
        // why and no designer opens on a document that went nowhere.
        try {
            // A failure here shows its notice and aborts silently, which makes editar cancel its
            // edit.
            Informe.saveReport(fichero);
        } catch (const std::exception &e) {
            AvisoError(f.errorExportacion, QString::fromUtf8(e.what()), false);
            throw ui::SilentAbort();
        }
    }
    try {
        if (this->*f.fCargar) {
            // The bytes already checked by cargar are used when present; otherwise the file is
            // read by name.
            if (m_documentoImportado)
                Informe.loadDocument(*m_documentoImportado);
            else
                Informe.loadReport(fichero);
        }
        Informe.setMainDataSet(this->*f.principal);
        if (f.esFormulario && fCrearFotocopia) {
            const report::PreparedReport paginas = Informe.prepare();
            const QString copia = FotocopiaTemporal();
            // Any earlier copy is removed before the new prepared pages are saved under the
            // temporary name.
            if (QFile::exists(copia))
                QFile::remove(copia);
            paginas.save(copia);
        }
    } catch (const std::exception &e) {
        // Shows the notice, then rethrows so the generator's call fails and the operation ends in
        // its own handler.
        Aviso(f.errorCarga + QStringLiteral("\r\n") + QString::fromUtf8(e.what()));
        throw;
    }
}

// --- The public variants ---

void TDatosInformes::CrearFormulario(ds::Field &Documento, int Tipo) { crear(formularios(), Documento, Tipo); }
void TDatosInformes::EditarFormulario(ds::Field &Documento, bool Cargar, bool Salvar)
{
    editar(formularios(), Documento, Cargar, Salvar);
}
void TDatosInformes::PrevisualizarFormulario(ds::Field &Documento) { previsualizar(formularios(), Documento); }
void TDatosInformes::ImprimirFormulario(ds::Field &Documento) { imprimir(formularios(), Documento); }
void TDatosInformes::CargarFormulario(ds::Field &Documento, int Tipo) { cargar(formularios(), Documento, Tipo); }
void TDatosInformes::SalvarFormulario(ds::Field &Documento, int Tipo) { salvar(formularios(), Documento, Tipo); }
void TDatosInformes::CopiarFormulario(int Tipo) { copiar(formularios(), Tipo); }
// The dialog opens for import when the last operation loaded from a file, and for save otherwise.
bool TDatosInformes::ObtenerFormularioOrigen(int Tipo) { return obtenerOrigen(formularios(), Tipo, fCargarFormulario); }
void TDatosInformes::GeneradorFormulariosAfterReportLoaded(report::LoadedReport &Informe)
{
    despuesDeCargar(formularios(), Informe);
}

void TDatosInformes::CrearListado(ds::Field &Documento, int Tipo) { crear(listados(), Documento, Tipo); }
void TDatosInformes::EditarListado(ds::Field &Documento, bool Cargar, bool Salvar)
{
    editar(listados(), Documento, Cargar, Salvar);
}
void TDatosInformes::PrevisualizarListado(ds::Field &Documento) { previsualizar(listados(), Documento); }
void TDatosInformes::ImprimirListado(ds::Field &Documento) { imprimir(listados(), Documento); }
void TDatosInformes::CargarListado(ds::Field &Documento, int Tipo) { cargar(listados(), Documento, Tipo); }
void TDatosInformes::SalvarListado(ds::Field &Documento, int Tipo) { salvar(listados(), Documento, Tipo); }
void TDatosInformes::CopiarListado(int Tipo) { copiar(listados(), Tipo); }
bool TDatosInformes::ObtenerListadoOrigen(int Tipo) { return obtenerOrigen(listados(), Tipo, fCargarListado); }
void TDatosInformes::GeneradorListadosAfterReportLoaded(report::LoadedReport &Informe)
{
    despuesDeCargar(listados(), Informe);
}

// --- Selection record ---

void TDatosInformes::CargarRxDatosSeleccion(const QString &CuentaDesde, const QString &CuentaHasta,
                                            const QString &MesDesde, const QString &MesHasta, const QString &Titulo,
                                            const QString &Usuario, const QDateTime &FechaDesde,
                                            const QDateTime &FechaHasta, const QString &EjercicioActual,
                                            const QString &EjercicioAnterior, const QString &UnidadEuros,
                                            const QString &UnidadMiles, double TotalDebe, double TotalHaber,
                                            double SaldoDeudor, double SaldoAcreedor, int PaginaInicial)
{
    // Reopened empty, so the record is always the only one.
    RxDatosSeleccion.close();
    // Reopening empty guarantees that appending leaves exactly one record.
    RxDatosSeleccion.open();
    RxDatosSeleccion.append();
    auto campo = [&](const char *nombre) -> ds::Field & { return RxDatosSeleccion.fieldByName(QLatin1String(nombre)); };
    campo("TipoX").setAsInteger(0);
    // An empty account limit shows as TODAS.
    campo("CuentaDesde").setAsString(CuentaDesde.isEmpty() ? QStringLiteral("TODAS") : CuentaDesde);
    campo("CuentaHasta").setAsString(CuentaHasta.isEmpty() ? QStringLiteral("TODAS") : CuentaHasta);
    // An empty month leaves the field null; otherwise it is prefixed, for example DE  ENERO.
    if (!MesDesde.isEmpty())
        campo("MesDesde").setAsString(QStringLiteral("DE  ") + MesDesde);
    if (!MesHasta.isEmpty())
        campo("MesHasta").setAsString(QStringLiteral("A  ") + MesHasta);
    campo("Titulo").setAsString(Titulo);
    campo("Usuario").setAsString(Usuario);
    // An invalid date is stored as null instead of an invalid value.
    campo("FechaDesde").setValue(FechaDesde.isValid() ? QVariant(FechaDesde) : QVariant());
    campo("FechaHasta").setValue(FechaHasta.isValid() ? QVariant(FechaHasta) : QVariant());
    campo("EjercicioActual").setAsString(EjercicioActual);
    campo("EjercicioAnterior").setAsString(EjercicioAnterior);
    campo("UnidadEuros").setAsString(UnidadEuros);
    campo("UnidadMiles").setAsString(UnidadMiles);
    campo("TotalDebe").setAsFloat(TotalDebe);
    campo("TotalHaber").setAsFloat(TotalHaber);
    campo("SaldoDeudor").setAsFloat(SaldoDeudor);
    campo("SaldoAcreedor").setAsFloat(SaldoAcreedor);
    // Stored one lower: 5 becomes 4, and 1 or less becomes 0.
    campo("PaginaInicial").setAsInteger(PaginaInicial > 1 ? PaginaInicial - 1 : 0);
    // Posted so the generators read a stored record, not one still being appended.
    RxDatosSeleccion.post();
}
