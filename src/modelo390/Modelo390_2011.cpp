#include "modelo390/Modelo390_2011.h"

#include "app/AvisosImporte.h"
#include "app/DialogoAviso.h"
#include "app/DialogoAvisoNew.h"
#include "app/ErrorBaseDatos.h"
#include "app/ModuloDatos.h"
#include "app/ModuloDatosModelo390.h"
#include "app/Principal.h"
#include "app/Varios.h"
#include "components/qvBoton.h"
#include "components/qvDBEdit.h"
#include "modelo390/ColoresModelo390.h"
#include "modelo390/engine/ClasesLibresModelo390Anterior.h"
#include "modelo390/engine/CargaModelo390Anterior.h"
#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/DisenoModelo390.h"
#include "modelo390/engine/DisenoModelo390_2011.h"
#include "modelo390/engine/DocumentoModelo390_2011.h"
#include "modelo390/engine/ErrorModelo390.h"
#include "modelo390/engine/FicheroXmlModelo390_2011.h"
#include "modelo390/engine/ImportesModelo390_2011.h"
#include "modelo390/engine/MarcasModelo390_2012.h"
#include "modelo390/engine/NuevaLiquidacionModelo390_2012.h"
#include "modelo390/engine/OtrosXmlModelo390_2012.h"
#include "modelo390/engine/ProrratasModelo390_2011.h"
#include "modelo390/engine/RecalculoModelo390_2011.h"
#include "modelo390/engine/RegistroModelo390_2011.h"
#include "modelo390/engine/RegistroModelo390_2012.h"
#include "modelo390/engine/ValidadorModelo390_2011.h"
#include "modelo390/engine/ValoresCasillas.h"
#include "platform/dataset/DataSetError.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Tecleo.h"
#include "platform/firebird/Error.h"
#include "platform/system/ErrorFicheroAgencia.h"
#include "platform/system/IniFile.h"
#include "platform/system/ReplacementFile.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ScreenCursor.h"
#include "platform/xmldataset/XmlRecordLayout.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QXmlStreamReader>

#include <optional>

TFormModelo390_2011 *FormModelo390_2011 = nullptr;

namespace {

// Amounts shown as they are stored, besides those from page 7's on.
const QStringList Llanos = {"AdqIntracomunitarias1", "InversionSujetoPasivo", "EntregasActivosFijos",
                            "IVASoportadoAdqActivosFijos", "RegBienesInversion", "SumaDeducciones1",
                            "ResRegimenSimplificado", "Comun", "Alava", "Guipuzcoa", "Vizcaya", "Navarra"};

// The earlier agency copy that a put-back was writing when the program
// ended: the bytes of its one temporary file when they are a whole XML
// document (a file cut short leaves its root open); none otherwise.
std::optional<QByteArray> copiaAnterior(const QString &Copia)
{
    const QStringList temporales = ReplacementFile::leftoverPaths(Copia);
    if (temporales.size() != 1)
        return std::nullopt;
    const std::optional<QByteArray> bytes = BytesFicheroXml(temporales.front());
    if (!bytes)
        return std::nullopt;
    QXmlStreamReader xml(*bytes);
    while (!xml.atEnd())
        xml.readNext();
    if (xml.hasError())
        return std::nullopt;
    return bytes;
}

// Whether the agency copy is not there or was last written before every
// one of the temporary files given (none: it was not).
bool copiaAnteriorAlTemporal(const QString &Copia, const QStringList &Temporales)
{
    const QFileInfo copia(Copia);
    if (Temporales.isEmpty())
        return false;
    if (!copia.exists())
        return true;
    for (const QString &temporal : Temporales) {
        if (copia.lastModified() >= QFileInfo(temporal).lastModified())
            return false;
    }
    return true;
}

} // namespace

TFormModelo390_2011::TFormModelo390_2011(QWidget *parent) : TFormModelo390_2011(*Datos, parent) {}

TFormModelo390_2011::TFormModelo390_2011(TDatosModelo390 &Datos, QWidget *parent)
    : TFormModelo390Anterior(Datos, DisenoModelo390_2011(), ReglasModelo390_2011(), RegistroModelo390_2011(), parent)
{
    m_registro.setObjectName(QStringLiteral("tcModelo390"));
    formatoImportes();
    setObjectName(QStringLiteral("FormModelo390_2011"));
    construir(QStringLiteral("  Modelo 390"), 960, 682);
}

TFormModelo390_2011::~TFormModelo390_2011() = default;

void TFormModelo390_2011::formatoImportes()
{
    for (ds::Field *f : m_registro.fields()) {
        if (!EsImporteModelo390_2011(f->index()))
            continue;
        // A typed amount is read as every amount box reads it and kept as
        // the record's text of it.
        const ClaveCasilla casilla = claveCampo(f->fieldName());
        f->onSetText = [casilla](ds::Field &c, const QString &Texto) {
            const QString t = Texto.trimmed();
            if (t.isEmpty()) {
                c.setAsString(QStringLiteral("0"));
                return;
            }
            QString rechazo;
            const std::optional<double> v =
                LeerImporteTecleado(NombreCasilla(casilla.pagina, casilla.casilla), Texto, Decimales, rechazo);
            if (!v)
                throw ds::ValorNoAdmitido(rechazo);
            c.setAsString(TextoImporteModelo390_2011(*v, casilla));
        };
        if (importeLlano(*f, Llanos))
            continue;
        // An unreadable amount is told once per box and value, not at each
        // repaint of the box.
        f->onGetText = [this](ds::Field &c, QString &Texto, bool) {
            const QString valor = c.isNull() ? QString() : c.asString();
            const std::optional<QString> mostrado = MostrarImporteModelo390_2011(valor);
            Texto = mostrado.value_or(QString());
            if (mostrado)
                return;
            const QString clave = c.fieldName() + QLatin1Char('\n') + valor;
            if (m_avisados.contains(clave))
                return;
            m_avisados.insert(clave);
            Aviso(QStringLiteral("Aviso"), valor);
        };
    }
}

void TFormModelo390_2011::construirBotones()
{
    qvBotonNuevaLiquidacion = boton("qvBotonNuevaLiquidacion", QStringLiteral("  Nueva Liquidación"), 190);
    qvBotonConfirmarDeclaracion =
        boton("qvBotonConfirmarDeclaracion", QStringLiteral("  Confirmar Declaración"), 220);
    separarBotones();
    qvBoton1 = boton("qvBoton1", QStringLiteral(" Cerrar"), 110);
    connect(qvBotonConfirmarDeclaracion, &TqvBoton::Click, this,
            ui::guarded([this] { qvBotonConfirmarDeclaracionClick(); }));
    connect(qvBotonNuevaLiquidacion, &TqvBoton::Click, this, ui::guarded([this] { qvBotonNuevaLiquidacionClick(); }));
    connect(qvBoton1, &TqvBoton::Click, this, [this] { close(); });
}

void TFormModelo390_2011::FormShow()
{
    abrirActividades();
    const ConfirmacionSinTerminar sinTerminar = revisarUltimaConfirmacion();
    abrirDeclaracion();
    tipoEmpresa();
    ds::DataSet *empresa = empresas();
    if (empresa && empresa->fieldByName(QStringLiteral("DEVOLUCION_MENSUALSN_EMP")).asInteger() == 1) {
        // With no record yet (the template just copied) the box shows the
        // mark; the record takes it when there is one.
        if (m_registro.isEmpty())
            m_marcas.value(QStringLiteral("RegDevMensual"))->setText(QStringLiteral("X"));
        else
            asignar(QStringLiteral("RegDevMensual"), QStringLiteral("X"));
    }
    abrirGrupo();
    declaracionAbierta();
    avisarConfirmacionSinTerminar(sinTerminar);
}

TFormModelo390_2011::ConfirmacionSinTerminar TFormModelo390_2011::revisarUltimaConfirmacion()
{
    const std::optional<DestinosFicheroXml> destinos = destinosConfirmacion();
    if (!destinos || !restosConfirmacion(*destinos) || declaracionIlegible())
        return ConfirmacionSinTerminar::Ninguna;
    return revisarReservada([&] {
        if (!restosConfirmacion(*destinos))
            return ConfirmacionSinTerminar::Ninguna;
        // The stored file never takes its name before the copy: both
        // temporaries left mean neither did.
        const bool principal = ReplacementFile::hasLeftovers(destinos->Principal);
        if (principal && ReplacementFile::hasLeftovers(destinos->Copia)) {
            quitarRestosConfirmacion(*destinos);
            return ConfirmacionSinTerminar::NadaGuardado;
        }
        if (!principal) {
            // The copy's alone: the stored file could not take its name, and
            // the program ended while it put the earlier copy back, which
            // its temporary holds when it was written whole. The copy holds
            // the return never stored until then.
            const ConfirmacionSinTerminar estado =
                copiaRevisada(ReponerCopiaXml(destinos->Copia, copiaAnterior(destinos->Copia)).Estado);
            if (estado != ConfirmacionSinTerminar::CopiaSinRetirar)
                quitarRestosConfirmacion(*destinos);
            return estado;
        }
        // The stored file's temporary alone: the program ended between the
        // two temporary files, or once the copy had taken its name. The
        // copy's temporary is written once the stored file's is whole, so a
        // copy older than that one (or none) is as it was before: it stays.
        if (copiaAnteriorAlTemporal(destinos->Copia, ReplacementFile::leftoverPaths(destinos->Principal))) {
            quitarRestosConfirmacion(*destinos);
            return ConfirmacionSinTerminar::NadaGuardado;
        }
        if (QFile::exists(destinos->Copia) && !QFile::remove(destinos->Copia)) {
            // The temporary files stay, so that the next opening tries again.
            return ConfirmacionSinTerminar::CopiaSinRetirar;
        }
        quitarRestosConfirmacion(*destinos);
        return ConfirmacionSinTerminar::CopiaRetirada;
    });
}

void TFormModelo390_2011::abrirDeclaracion()
{
    if (!abrirRegistro())
        return;
    ds::RecordValues valores = m_registro.currentValues();
    NormalizarImportesModelo390_2011(valores);
    for (int i = 0; i < int(valores.size()); ++i) {
        ds::Field &f = m_registro.field(i);
        if (f.value() != valores[i])
            f.setValue(valores[i]);
    }
    ponerPrimerPoder();
    leerPoderes();
    mostrarMesFirma();
    leerProrratas();
}

void TFormModelo390_2011::leerPoderes()
{
    const std::optional<QByteArray> documento = TFormModelo390Anterior::declaracionEnDisco().Documento;
    if (!documento)
        return;
    const QString seccion = SeccionPoderesOtrosXml2011(NIF_Empresa, Ejercicio_0);
    QHash<QString, QString> filas;
    try {
        // A section written with another document (a confirmation that
        // ended between the two, or none yet) is not this return's.
        if (LeerHuellaOtrosXml(RutaOtrosXml(), seccion) != HuellaOtrosXml(*documento))
            return;
        filas = LeerPoderesOtrosXml2011(RutaOtrosXml(), seccion);
    } catch (const IniFileError &e) {
        // Rows the window cannot show as filed are never filed over.
        avisarLecturaFallida(QString::fromUtf8(e.what()));
        return;
    }
    for (auto it = filas.constBegin(); it != filas.constEnd(); ++it)
        mostrarTextoGuardado(m_libres.value(it.key()), it.value());
}

QHash<QString, QString> TFormModelo390_2011::textosPoderes() const
{
    QHash<QString, QString> textos;
    for (const QString &clave : ClavesPoderesOtrosXml2011())
        textos.insert(clave, m_libres.value(clave)->text());
    return textos;
}

void TFormModelo390_2011::leerProrratas()
{
    TextosProrratasModelo390_2011 filas;
    try {
        filas = LeerProrratasModelo390_2011(m_registro.fieldByName(QStringLiteral("Pro")).asString());
    } catch (const ErrorModelo390 &e) {
        // Rows the window cannot show whole are never filed over.
        avisarLecturaFallida(QString::fromUtf8(e.what()));
        return;
    }
    for (int fila = 1; fila <= 5; ++fila) {
        for (const QString &control : ControlesProrrataModelo390_2011(fila))
            mostrarTextoGuardado(this->control<QLineEdit>(control), filas.value(control));
    }
}

TextosProrratasModelo390_2011 TFormModelo390_2011::textosProrratas() const
{
    TextosProrratasModelo390_2011 textos;
    for (int fila = 1; fila <= 5; ++fila) {
        for (const QString &control : ControlesProrrataModelo390_2011(fila))
            textos.insert(control, this->control<QLineEdit>(control)->text());
    }
    return textos;
}

void TFormModelo390_2011::guardarProrratas()
{
    const TextosProrratasModelo390_2011 textos = textosProrratas();
    ComprobarProrratasModelo390_2011(textos);
    const QString pro = ProrratasXmlModelo390_2011(textos);
    ds::Field &campo = m_registro.fieldByName(QStringLiteral("Pro"));
    if (campo.asString() != pro)
        campo.setAsString(pro);
}

void TFormModelo390_2011::abrirGrupo()
{
    // The boxes an answer opens, as the record's answers say: at the
    // opening and for a new return alike, so that no box stays open whose
    // answer the return does not hold.
    MarcasModelo390_2012 marcas;
    if (!m_registro.isEmpty())
        for (auto it = m_marcas.constBegin(); it != m_marcas.constEnd(); ++it)
            marcas.asignar(it.key(), m_registro.fieldByName(it.key()).asString());
    marcas.AjustarTrasLeer();
    for (const QString &c : MarcasModelo390_2012::ClavesGrupo())
        PintarDisponible(m_marcas.value(c), marcas.activa(c));
    PintarDisponible(qvDBEdit_Nif_Dominante, marcas.activa(QStringLiteral("NIFEntidadDominante")));
    PintarDisponible(qvDBEdit_Num_Decl_Anter, marcas.activa(QStringLiteral("JustDecAnterior")));
}

void TFormModelo390_2011::qvBotonNuevaLiquidacionClick()
{
    if (!dejarNuevaLiquidacion(qvBotonNuevaLiquidacion))
        return;
    // The return shown before stays in the store; the window works on the
    // one appended.
    m_registro.append();
    for (const auto &[campo, valor] : CabeceraNuevaLiquidacion2011(Ejercicio_0))
        asignar(campo, valor);
    for (int i = 0; i < m_registro.fieldCount(); ++i) {
        ds::Field &f = m_registro.field(i);
        if (f.dataType() == ds::FieldType::String && f.size() == AnchoImporteModelo390_2011)
            f.setAsString(QStringLiteral("0"));
    }
    cargarImportes();

    ds::DataSet *datosEmpresa = empresas();
    if (!datosEmpresa)
        throw ds::DataSetError(QStringLiteral("No están abiertos los datos de la empresa"));
    const auto empresa = [&](const char *c) { return datosEmpresa->fieldByName(QString::fromLatin1(c)).asString(); };
    TelefonosNoCopiados telefonos;
    for (const auto &[campo, valor] :
         IdentificacionNuevaLiquidacion2011(empresa, Ejercicio_0, QDate::currentDate(), &telefonos))
        asignar(campo, valor);
    ponerPrimerPoder();
    mostrarMesFirma();
    FiltrarCartateres(CamposFiltrarCartateres2011());
    tipoEmpresa();
    abrirGrupo();
    avisarTelefonosNoCopiados(telefonos);
}

void TFormModelo390_2011::cargarImportes()
{
    ValoresCasillas valores;
    for (const Casilla &c : m_diseno.catalogo.casillas()) {
        if (EsImporteModelo390_2011(m_registro.fieldByName(c.columna).index()))
            valores.asignar(c.clave, LeerImporteModelo390_2011(m_registro.fieldByName(c.columna).asString()).value_or(0));
    }
    // What a loader wrote before it failed stays, as a loader writing field
    // by field would leave it.
    const auto escribir = [&] {
        ds::RecordValues nuevos = m_registro.currentValues();
        EscribirCasillasModelo390_2011(valores, nuevos);
        for (int i = 0; i < int(nuevos.size()); ++i) {
            if (EsImporteModelo390_2011(i) && m_registro.field(i).value() != nuevos[i])
                m_registro.field(i).setValue(nuevos[i]);
        }
    };
    ResultadoPagina6 resultado;
    try {
        resultado = CargarModelo390Anterior(m_diseno, *m_datos.qConsultas.database(),
                                            *m_datos.qConsultas.transaction(), Decimales, valores);
    } catch (...) {
        escribir();
        throw;
    }
    escribir();
    liquidacionCargada(resultado);
}

ClaseCasilla TFormModelo390_2011::claseLibre(const QString &Clave) const
{
    return ClaseLibreModelo390_2011(Clave);
}

int TFormModelo390_2011::anchoLibre(const QString &Control) const
{
    // Of the unbound edits the "Por poder," rows and the pro-rata rows are
    // filed.
    const int poder = AnchoPorPoderModelo390(Control);
    return poder > 0 ? poder : AnchoProrrataModelo390_2011(Control);
}

QVariant TFormModelo390_2011::valorCampo(const Casilla &c, const QVariant &Valor) const
{
    if (Valor.isNull() || Valor.typeId() == QMetaType::QString)
        return Valor;
    return TextoImporteModelo390_2011(Valor.toDouble(), c.clave);
}

double TFormModelo390_2011::importeCampo(const ds::Field &Campo) const
{
    return Campo.isNull() ? 0.0 : LeerImporteModelo390_2011(Campo.asString()).value_or(0.0);
}

void TFormModelo390_2011::qvBotonConfirmarDeclaracionClick()
{
    if (confirmacionImpedida())
        return;
    if (!ds::isEditState(m_registro.state()))
        return;
    try {
        // An amount the return cannot hold stops it before anything is kept;
        // box 108 is checked as it is filed, added up.
        sumarVolumen();
        comprobarImportes();
        // The pro-rata rows into the record's rows, or refused naming the
        // box that keeps a row from being filed whole.
        guardarProrratas();
        // The filing takes the amounts with a point on a copy of the record:
        // the record keeps its commas whatever happens after.
        const struct {
            const char *campo;
            const char *casilla;
            double valor;
        } trabajo[] = {{"ComCuotasEjercicioAnteriorTerrC", "93", Trabajo().ComCuotasEjercicioAnteriorTC},
                       {"EntregasIntracomunitariasExenta", "103", Trabajo().EntregasIntracomunitariasExentas},
                       {"ExportacionesExentasConDrchoDe", "104", Trabajo().ExportacionesExentasConDrchoDedu},
                       {"EntregasBienesInstalacionOtrosE", "112", Trabajo().EntregasBienesInstalacionOtrosEM}};
        for (const auto &t : trabajo)
            asignar(QString::fromLatin1(t.campo),
                    TextoImporteModelo390_2011(t.valor, {m_diseno.liquidacion.pagina, QString::fromLatin1(t.casilla)}));
        m_registro.post();
        GenerarficheroXML();
    } catch (const fb::Error &e) {
        // Another program confirming this return at the same moment.
        editarRegistro();
        ErrorBaseDatos(e);
    } catch (const std::exception &e) {
        ui::showMessage(QString::fromUtf8(e.what()));
    }
}

void TFormModelo390_2011::GenerarficheroXML()
{
    PoderesModelo390_2011 poderes;
    for (int b = 1; b <= int(poderes.size()); ++b) {
        const auto texto = [&](const char *Clave) { return m_libres.value(QString::fromLatin1(Clave) + QString::number(b))->text(); };
        poderes[size_t(b - 1)] = {texto("Nombre_"), texto("Nif_"), texto("FechaPoder_"), texto("Notaria_")};
    }
    ds::DataSet *empresa = empresas();
    const QString tipo = empresa ? empresa->fieldByName(QStringLiteral("TIPOEMPRESA_EMP")).asString() : QString();
    // Every box typed is in the agency's copy built from what is stored, or
    // the confirmation names it and what it needs; the record stays in
    // editing with what was typed.
    try {
        const ContenidoXmlModelo390_2011 contenido =
            PrepararFicherosXmlModelo390_2011(m_registro.currentValues(), tipo, poderes);
        comprobarCasillasPresentadas([&](const QString &Casilla) {
            return FaltaCasillaModelo390_2011(contenido.Copia, Casilla);
        });
    } catch (...) {
        editarRegistro();
        throw;
    }
    DestinosFicheroXml destinos;
    const QString ruta = RutaOtrosXml();
    const QString seccion = SeccionPoderesOtrosXml2011(NIF_Empresa, Ejercicio_0);
    const QHash<QString, QString> textos = textosPoderes();
    if (!confirmarSobreLeida([&] {
            // The rows are kept beside the return: what the additional data
            // cannot take stops it before anything is written, and rows that
            // cannot be written put both files back as they were.
            ComprobarPoderesOtrosXml2011(ruta, seccion, textos);
            FicherosXmlAnteriores anteriores(DestinosXmlModelo390(NIF_Empresa, Ejercicio_0));
            destinos = GenerarficheroXMLModelo390_2011(m_registro.currentValues(), tipo, poderes, NIF_Empresa);
            try {
                GuardarPoderesOtrosXml2011(ruta, seccion, textos,
                                           HuellaOtrosXml(BytesFicheroXml(destinos.Principal).value_or(QByteArray())));
            } catch (const std::exception &e) {
                const FicherosXmlAnteriores::Restauracion r = anteriores.Restaurar();
                throw ErrorFicheroAgencia(
                    QString::fromUtf8(e.what())
                    + (r.Motivos.isEmpty()
                           ? QStringLiteral("\r\n\r\nNo se ha guardado nada: la declaración guardada, sus datos "
                                            "adicionales (\"OtrosXML.ini\") y el fichero para la Agencia "
                                            "Tributaria\r\n%1\r\nsiguen como estaban.")
                                 .arg(QDir::toNativeSeparators(destinos.Copia))
                           : QStringLiteral("\r\n\r\nNo se ha podido devolver a su estado anterior:\r\n%1\r\n\r\n"
                                            "Los \"Por poder,\" de la declaración guardada no se han guardado: "
                                            "al abrirla de nuevo se mostrarán los de la empresa.")
                                 .arg(r.Motivos)));
            }
        })) {
        editarRegistro();
        return;
    }
    // Filed as they stand: what a refusal of a kept box puts back now, the
    // box being typed in not left since.
    for (QLineEdit *e : std::as_const(m_libres))
        m_importeAlEntrar.insert(e, e->text());

    DialogosValidadorModelo390 dialogos;
    dialogos.Aviso = [](const QString &Titulo, const QString &Texto) { Aviso(Titulo, Texto); };
    dialogos.Preguntar = [](const QString &Texto) { return AvisoNew(QStringLiteral("Aviso"), Texto, true); };
    dialogos.Abrir = [](const QString &Fichero) { return desktop::openDocument(Fichero); };
    dialogos.Espera = [](bool Esperando) {
        if (Esperando)
            ui::setScreenCursor(Qt::WaitCursor);
        else
            ui::resetScreenCursor();
    };
    EntregarValidadorModelo390_2011(destinos.Copia, NIF_Empresa, Ejercicio_0, dialogos);
}
