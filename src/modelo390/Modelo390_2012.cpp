#include "modelo390/Modelo390_2012.h"

#include "app/AvisosImporte.h"
#include "app/DialogoAviso.h"
#include "app/ErrorBaseDatos.h"
#include "app/FormatoNumerico.h"
#include "app/ModuloDatos.h"
#include "app/ModuloDatosModelo390.h"
#include "app/Principal.h"
#include "components/qvBoton.h"
#include "components/qvDBEdit.h"
#include "app/Varios.h"
#include "modelo390/ConfirmacionModelo390.h"
#include "modelo390/PaginasModelo390.h"
#include "modelo390/engine/ClasesLibresModelo390Anterior.h"
#include "modelo390/engine/CargaModelo390Anterior.h"
#include "platform/dataset/Tecleo.h"
#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/ValoresCasillas.h"
#include "modelo390/engine/DeclaracionModelo390_2012.h"
#include "modelo390/engine/DisenoModelo390.h"
#include "modelo390/engine/DisenoModelo390_2012.h"
#include "modelo390/engine/ErrorModelo390.h"
#include "modelo390/engine/FicheroXmlModelo390.h"
#include "modelo390/engine/FicheroXmlModelo390_2012.h"
#include "modelo390/engine/FilasLeidasModelo390_2012.h"
#include "modelo390/engine/NuevaLiquidacionModelo390_2012.h"
#include "modelo390/engine/OtrosXmlModelo390_2012.h"
#include "modelo390/engine/ProrratasModelo390_2012.h"
#include "modelo390/engine/RecalculoModelo390Anterior.h"
#include "modelo390/engine/RecalculoModelo390_2012.h"
#include "modelo390/engine/RegistroModelo390_2012.h"
#include "modelo390/engine/ValorXml.h"
#include "modelo390/engine/ClaveCasilla.h"
#include "platform/dataset/DataSetError.h"
#include "platform/dataset/Field.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Transaction.h"
#include "platform/system/ErrorFicheroAgencia.h"
#include "platform/system/IniFile.h"
#include "platform/system/KeptFile.h"
#include "platform/system/ReplacementFile.h"
#include "platform/system/Windows1252.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/MessageBox.h"
#include "platform/xmldataset/XmlRecordLayout.h"

#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QSet>
#include <QUrl>

#include <cmath>

TFormModelo390_2012 *FormModelo390_2012 = nullptr;

namespace {

// Amounts shown as they are stored, besides those from page 7's on.
const QStringList Llanos = {"IVASoportadoAdqActivosFijos", "RegBienesInversion", "SumaDeducciones1",
                            "ResRegimenSimplificado", "Comun", "ArabaAlava", "Gipuzkoa", "Bizkaia", "Navarra"};

const ClaveCasilla Casilla65{4, QStringLiteral("65")};

QVariant importeDeTexto(const QVariant &Valor)
{
    if (Valor.isNull())
        return Valor;
    QString texto = Valor.toString();
    texto.replace(QLatin1Char(','), QLatin1Char('.'));
    return texto.toDouble();
}

// In the general format, as every other amount is written: the four
// decimals the record's amounts keep, no trailing zeros, a decimal comma
// (-2152.4234 -> "-2152,4234").
QVariant textoDeImporte(const QVariant &Valor)
{
    if (Valor.isNull())
        return Valor;
    const double importe = std::round(Valor.toDouble() * 10000.0) / 10000.0;
    return TextoGeneral(importe).replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

TFormModelo390_2012::TFormModelo390_2012(QWidget *parent) : TFormModelo390_2012(*Datos, parent) {}

TFormModelo390_2012::TFormModelo390_2012(TDatosModelo390 &Datos, QWidget *parent)
    : TFormModelo390Anterior(Datos, DisenoModelo390_2012(), ReglasModelo390_2012(), RegistroModelo390_2012(), parent)
{
    m_registro.setObjectName(QStringLiteral("tcModelo390_2012"));
    formatoImportes();
    setObjectName(QStringLiteral("FormModelo390_2012"));
    construir(QStringLiteral("  Modelo 390 - 2012"), 1047, 794);
    vigilarTextosAdicionales();
}

TFormModelo390_2012::~TFormModelo390_2012() = default;

void TFormModelo390_2012::formatoImportes()
{
    // Amounts show with two decimals and thousands, 0 and nothing as an
    // empty box; a typed amount is read as every amount box reads it.
    const auto leer = [this](ds::Field &f, const QString &Texto) {
        if (Texto.trimmed().isEmpty()) {
            f.clear();
            return;
        }
        const ClaveCasilla casilla = claveCampo(f.fieldName());
        QString rechazo;
        const std::optional<double> v =
            LeerImporteTecleado(NombreCasilla(casilla.pagina, casilla.casilla), Texto, Decimales, rechazo);
        if (!v)
            throw ds::ValorNoAdmitido(rechazo);
        f.setAsFloat(*v);
    };
    for (ds::Field *f : m_registro.fields()) {
        if (f->dataType() != ds::FieldType::Float)
            continue;
        if (importeLlano(*f, Llanos)) {
            f->onGetText = [](ds::Field &c, QString &Texto, bool) {
                Texto = c.isNull() ? QString() : FormatearNumero(QString(), c.asFloat());
            };
        } else {
            f->onGetText = [](ds::Field &c, QString &Texto, bool) {
                Texto = c.isNull() || c.asFloat() == 0 ? QString() : FormatearNumero(QStringLiteral("#,##0.00"), c.asFloat());
            };
        }
        f->onSetText = leer;
    }
    // The general regime's result is a text holding an amount.
    m_registro.fieldByName(QStringLiteral("ResRegGeneral")).onGetText = [](ds::Field &c, QString &Texto, bool) {
        Texto.clear();
        const QString valor = c.asString();
        if (valor.isEmpty() || valor == QLatin1String("0"))
            return;
        QString numero = valor;
        numero.replace(QLatin1Char('.'), QLatin1Char(','));
        const std::optional<double> v = LeerNumero(numero, QLatin1Char(','));
        if (v)
            Texto = FormatearNumero(QStringLiteral("#,##0.00"), *v);
        else
            Aviso(QStringLiteral("Aviso"), valor);
    };
}

void TFormModelo390_2012::construirBotones()
{
    qvBotonNuevaLiquidacion = boton("qvBotonNuevaLiquidacion", QStringLiteral("  Nueva Liquidación"), 190);
    qvBotonConfirmarDeclaracion =
        boton("qvBotonConfirmarDeclaracion", QStringLiteral("  Confirmar y Validar Declaración"), 250);
    qvBoton2 = boton("qvBoton2", QStringLiteral("  Presentar Declaración"), 200);
    qvBoton3 = boton("qvBoton3", QStringLiteral(" Imprimir Borrador"), 170);
    separarBotones();
    qvBoton1 = boton("qvBoton1", QStringLiteral(" Cerrar"), 110);
    connect(qvBotonNuevaLiquidacion, &TqvBoton::Click, this, ui::guarded([this] { qvBotonNuevaLiquidacionClick(); }));
    connect(qvBotonConfirmarDeclaracion, &TqvBoton::Click, this,
            ui::guarded([this] { qvBotonConfirmarDeclaracionClick(); }));
    connect(qvBoton2, &TqvBoton::Click, this, ui::guarded([this] { qvBoton2Click(); }));
    connect(qvBoton3, &TqvBoton::Click, this, ui::guarded([this] { qvBoton3Click(); }));
    connect(qvBoton1, &TqvBoton::Click, this, [this] { close(); });
}

void TFormModelo390_2012::FormShow()
{
    abrirActividades();
    const ConfirmacionSinTerminar sinTerminar = revisarUltimaConfirmacion();
    const bool guardada = abrirDeclaracion();
    tipoEmpresa();
    try {
        LeerDatosAdicionales(guardada);
    } catch (const std::exception &e) {
        // The answers stay empty; a stored return is not confirmed without
        // them.
        if (guardada)
            avisarLecturaFallida(QString::fromUtf8(e.what()));
        else
            Aviso(QStringLiteral("Aviso"), QString::fromUtf8(e.what()));
        m_marcas.AjustarTrasLeer();
        mostrarMarcas();
    }
    ds::DataSet *empresa = empresas();
    if (empresa && empresa->fieldByName(QStringLiteral("DEVOLUCION_MENSUALSN_EMP")).asInteger() == 1) {
        m_marcas.asignar(QStringLiteral("RegDevMensual"), QStringLiteral("X"));
        mostrarMarcas();
    }
    declaracionAbierta();
    if (sinTerminar == ConfirmacionSinTerminar::SinDatosAdicionales) {
        // The rows kept apart are an earlier confirmation's: the totals are
        // those rows' sums, as the next confirmation files them.
        aplicarReglas([&](ValoresCasillas &v) { SumarDeduccionesModelo390Anterior(m_reglas, v, Trabajo(), Decimales); });
        declaracionAbierta();
    }
    avisarConfirmacionSinTerminar(sinTerminar);
}

TFormModelo390_2012::ConfirmacionSinTerminar TFormModelo390_2012::revisarUltimaConfirmacion()
{
    const std::optional<DestinosFicheroXml> destinos = destinosConfirmacion();
    if (!destinos || declaracionIlegible())
        return ConfirmacionSinTerminar::Ninguna;
    const QString seccion = SeccionOtrosXml(NIF_Empresa, Ejercicio_0);
    const auto leer = [&](std::optional<QByteArray> &Documento, QString &Huella) {
        Documento = TFormModelo390Anterior::declaracionEnDisco().Documento;
        try {
            Huella = LeerHuellaOtrosXml(RutaOtrosXml(), seccion);
        } catch (const std::exception &) {
            // Unreadable: the reading of the answers tells of it.
            Huella.clear();
        }
    };
    // A section without a stamp, kept before there was one, names no
    // document: it goes with the one there is.
    const auto separados = [&](const std::optional<QByteArray> &Documento, const QString &Huella) {
        return Documento && !Huella.isEmpty() && Huella != HuellaOtrosXml(*Documento);
    };
    // What a confirmation leaves when it ends before its end: temporary
    // files of either file or of the additional data, the earlier files
    // kept under a second name.
    const auto restos = [&] {
        return restosConfirmacion(*destinos) || !anterioresConfirmacion(*destinos).isEmpty()
               || ReplacementFile::hasLeftovers(RutaOtrosXml());
    };
    std::optional<QByteArray> documento;
    QString huella;
    leer(documento, huella);
    if (!separados(documento, huella) && !restos())
        return ConfirmacionSinTerminar::Ninguna;
    return revisarReservada([&] {
        leer(documento, huella);
        // The additional data's temporary files are of no use whatever the
        // state found: the section kept is the one named, or not.
        m_restosRetirados << IniFile::removeLeftovers(RutaOtrosXml());
        if (separados(documento, huella)) {
            QFile::remove(destinos->Copia);
            quitarRestosConfirmacion(*destinos);
            return ConfirmacionSinTerminar::SinDatosAdicionales;
        }
        if (!restosConfirmacion(*destinos)) {
            // Both files written and named, the section naming the document:
            // what is stored is that confirmation's unless the earlier
            // document kept is that very one (it ended before writing).
            const QStringList anteriores = anterioresConfirmacion(*destinos);
            if (anteriores.isEmpty())
                return ConfirmacionSinTerminar::Ninguna;
            const bool escrita =
                BytesFicheroXml(KeptFile::leftoverPath(destinos->Principal)) != documento;
            quitarRestosConfirmacion(*destinos);
            return escrita ? ConfirmacionSinTerminar::GuardadaSinEntregar : ConfirmacionSinTerminar::NadaGuardado;
        }
        // The agency copy may have taken its name before the stored file:
        // it goes back to the stored return's document, or goes.
        const ConfirmacionSinTerminar estado =
            CopiaXmlDistinta(destinos->Copia, documento)
                ? copiaRevisada(ReponerCopiaXml(destinos->Copia, documento).Estado)
                : ConfirmacionSinTerminar::NadaGuardado;
        // A copy left as it was keeps the temporary files, so that the next
        // opening tries again.
        if (estado != ConfirmacionSinTerminar::CopiaSinRetirar)
            quitarRestosConfirmacion(*destinos);
        return estado;
    });
}

bool TFormModelo390_2012::abrirDeclaracion()
{
    if (!abrirRegistro())
        return false;
    normalizarImporteTexto(QStringLiteral("ResRegGeneral"));
    ponerPrimerPoder();
    mostrarMesFirma();
    return true;
}

void TFormModelo390_2012::qvBotonNuevaLiquidacionClick()
{
    if (!dejarNuevaLiquidacion(qvBotonNuevaLiquidacion))
        return;
    if (m_registro.state() == ds::DataSetState::Insert || m_registro.state() == ds::DataSetState::Edit)
        m_registro.cancel();
    if (!m_registro.isEmpty())
        m_registro.remove();
    m_registro.append();

    for (const auto &[campo, valor] : CabeceraNuevaLiquidacion2012())
        asignar(campo, valor);
    for (ds::Field *f : m_registro.fields()) {
        if (f->dataType() == ds::FieldType::Float)
            f->setAsFloat(0);
        else if (f->dataType() == ds::FieldType::Integer)
            f->setAsInteger(0);
    }
    cargarImportes();

    ds::DataSet *datosEmpresa = empresas();
    if (!datosEmpresa)
        throw ds::DataSetError(QStringLiteral("No están abiertos los datos de la empresa"));
    const auto empresa = [&](const char *c) { return datosEmpresa->fieldByName(QString::fromLatin1(c)).asString(); };
    TelefonosNoCopiados telefonos;
    for (const auto &[campo, valor] :
         IdentificacionNuevaLiquidacion2012(empresa, Ejercicio_0, QDate::currentDate(), &telefonos))
        asignar(campo, valor);
    ponerPrimerPoder();
    mostrarMesFirma();
    FiltrarCartateres(CamposFiltrarCartateres());
    tipoEmpresa();
    avisarTelefonosNoCopiados(telefonos);
}

void TFormModelo390_2012::cargarImportes()
{
    ValoresCasillas valores;
    for (const Casilla &c : m_diseno.catalogo.casillas())
        valores.asignar(c.clave, m_registro.fieldByName(c.columna).value());
    // What a loader wrote before it failed stays, as a loader writing field
    // by field would leave it.
    const auto escribir = [&] {
        for (const Casilla &c : m_diseno.catalogo.casillas()) {
            ds::Field &f = m_registro.fieldByName(c.columna);
            if (valores.contiene(c.clave) && f.value() != valores.valor(c.clave))
                f.setValue(valores.valor(c.clave));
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

void TFormModelo390_2012::LeerDatosAdicionales(bool Guardada)
{
    editarRegistro();
    // The section as the opening read it with the return; read again only
    // when it could not be, to tell why.
    const QHash<QString, QString> valores = m_leida.Adicionales
                                                ? *m_leida.Adicionales
                                                : LeerOtrosXml(RutaOtrosXml(), SeccionOtrosXml(NIF_Empresa, Ejercicio_0));
    const xmlds::XmlRecordLayout &registro = m_registro.layout();
    if (Guardada && m_leida.Documento) {
        // Each row of the document goes back to the row that filed it.
        ds::RecordValues leidos = m_registro.currentValues();
        FilasLeidasModelo390_2012(*m_leida.Documento, valores, leidos);
        for (int i = 0; i < int(leidos.size()); ++i) {
            if (m_registro.field(i).value() != leidos[i])
                m_registro.field(i).setValue(leidos[i]);
        }
    }
    for (auto it = valores.begin(); it != valores.end(); ++it) {
        if (it.key() == QLatin1String("JustDecAnterior") || it.key() == QLatin1String("NIFEntidadDominante"))
            asignar(it.key(), it.value().isEmpty() ? QVariant() : QVariant(it.value()));
        else if (CamposSinElementoOtrosXml().contains(it.key())) {
            // A key missing (a section kept before the field was) leaves the
            // field as the stored file gave it.
            if (Guardada && !it.value().isEmpty()) {
                const QVariant valor = ValorCampoOtrosXml(registro.fields()[size_t(registro.indexOf(it.key()))], it.value());
                if (valor.isNull())
                    throw std::runtime_error(QStringLiteral("%1: el dato %2 de la sección %3 no admite el valor \"%4\"")
                                                 .arg(QDir::toNativeSeparators(RutaOtrosXml()), it.key(),
                                                      SeccionOtrosXml(NIF_Empresa, Ejercicio_0), it.value())
                                                 .toStdString());
                asignar(it.key(), valor);
            }
        } else if (QLineEdit *e = m_libres.value(it.key()))
            mostrarTextoGuardado(e, it.value());
        m_marcas.asignar(it.key(), it.value());
    }
    m_marcas.AjustarTrasLeer();
    mostrarMarcas();
    recordarTextosAdicionales();
}

void TFormModelo390_2012::recordarTextosAdicionales()
{
    for (QLineEdit *e : std::as_const(m_textosAdicionales)) {
        if (!qobject_cast<TqvDBEdit *>(e))
            m_textoAlEntrar.insert(e, e->text());
    }
}

void TFormModelo390_2012::CargarDatosAdicionales()
{
    // The section names the stored document it goes with, so that an
    // opening finds a document written without it.
    const std::optional<QByteArray> documento = TFormModelo390Anterior::declaracionEnDisco().Documento;
    GuardarOtrosXml(RutaOtrosXml(), SeccionOtrosXml(NIF_Empresa, Ejercicio_0), datosAdicionales(),
                    documento ? HuellaOtrosXml(*documento) : QString());
}

QHash<QString, QString> TFormModelo390_2012::datosAdicionales() const
{
    QHash<QString, QString> valores;
    for (const QString &clave : ClavesOtrosXml()) {
        if (QLineEdit *e = m_libres.value(clave))
            valores.insert(clave, e->text());
    }
    valores.insert(QStringLiteral("JustDecAnterior"), qvDBEdit_Num_Decl_Anter->text());
    valores.insert(QStringLiteral("NIFEntidadDominante"), qvDBEdit_Nif_Dominante->text());
    const xmlds::XmlRecordLayout &registro = m_registro.layout();
    for (const QString &campo : CamposSinElementoOtrosXml())
        valores.insert(campo, TextoCampoOtrosXml(registro.fields()[size_t(registro.indexOf(campo))],
                                                  m_registro.fieldByName(campo).value()));
    return valores;
}

void TFormModelo390_2012::qvBotonConfirmarDeclaracionClick()
{
    if (confirmacionImpedida())
        return;
    try {
        // An amount or a kept text the return cannot hold stops it before
        // anything is kept; box 108 is checked as it is filed, added up.
        for (const QLineEdit *e : m_textosAdicionales)
            comprobarTextoAdicional(e);
        editarRegistro();
        sumarVolumen();
        comprobarImportes();
        ComprobarProrratasModelo390_2012(m_registro.currentValues(), textosControles());
        m_registro.fieldByName(QStringLiteral("ComCuotasEjercicioAnteriorTerrC")).setAsFloat(Trabajo().ComCuotasEjercicioAnteriorTC);
        m_registro.fieldByName(QStringLiteral("EntregasIntracomunitariasExenta")).setAsFloat(Trabajo().EntregasIntracomunitariasExentas);
        m_registro.fieldByName(QStringLiteral("ExportacionesExentasConDrchoDed")).setAsFloat(Trabajo().ExportacionesExentasConDrchoDedu);
        m_registro.fieldByName(QStringLiteral("EntregasBienesInstalacionOtrosE")).setAsFloat(Trabajo().EntregasBienesInstalacionOtrosEM);
        m_registro.fieldByName(QStringLiteral("IdDoc_Ejercicio")).setAsString(Ejercicio_0);
        m_registro.post();
        ConfirmarCambios();
        recordarTextosAdicionales();
    } catch (const fb::Error &e) {
        // Another program confirming this return at the same moment.
        ErrorBaseDatos(e);
    } catch (const std::exception &e) {
        ui::showMessage(QString::fromUtf8(e.what()));
    }
}

QString TFormModelo390_2012::textoSinDevolver(const FicherosXmlAnteriores::Restauracion &R,
                                              const DestinosFicheroXml &Destinos) const
{
    QString texto = QStringLiteral("\r\n\r\nNo se ha podido devolver a su estado anterior:\r\n") + R.Motivos;
    const QString confirmar = qvBotonConfirmarDeclaracion->Caption().trimmed();
    const QString copia = QDir::toNativeSeparators(Destinos.Copia);
    if (!R.PrincipalDevuelto)
        texto += QStringLiteral("\r\n\r\nLa declaración guardada en\r\n%1\r\nes ya la nueva, pero sus datos "
                                "adicionales (\"OtrosXML.ini\") siguen siendo los de la confirmación anterior: no "
                                "coinciden. Al abrir de nuevo esta declaración se avisará de ello, se retirará el "
                                "fichero para la Agencia Tributaria y los totales se mostrarán sumados con esos "
                                "datos; revise la declaración y pulse \"%2\" cuando haya espacio.")
                     .arg(QDir::toNativeSeparators(Destinos.Principal), confirmar);
    if (!R.CopiaDevuelta)
        texto += R.CopiaRetirada
                     ? QStringLiteral("\r\n\r\nEl fichero para la Agencia Tributaria\r\n%1\r\nse ha retirado "
                                      "porque no contenía la declaración guardada.")
                           .arg(copia)
                     : QStringLiteral("\r\n\r\nEl fichero para la Agencia Tributaria\r\n%1\r\nno contiene la "
                                      "declaración guardada y no se ha podido retirar: no lo presente.")
                           .arg(copia);
    return texto;
}

void TFormModelo390_2012::ConfirmarCambios()
{
    // The link first: a host setting that does not serve stops the
    // confirmation before anything is written.
    const QUrl enlace = EnlaceCopiaAgenciaModelo390_2012(ServicioWebModelo390_2012::Validar, NIF_Empresa, Ejercicio_0);
    // Every box typed is in the document built from what is stored, or
    // the confirmation names it and what it needs.
    const QHash<QString, QString> controles = textosControles();
    comprobarCasillasPresentadas([&](const QString &Casilla) {
        std::optional<FaltaCasillaXml> falta = FaltaCasillaModelo390_2012(m_registro.currentValues(), controles, Casilla);
        // A bound box the document carries by its control (the dominant
        // entity's tax id) is found by the control.
        if (falta && falta->sinElemento)
            for (const TqvDBEdit *e : findChildren<TqvDBEdit *>())
                if (e->DataField() == Casilla && controles.contains(e->objectName()))
                    return FaltaCasillaModelo390_2012(m_registro.currentValues(), controles, e->objectName());
        return falta;
    });
    DestinosFicheroXml destinos;
    // Whether a failure left both files and the additional data as they
    // were, which its notice then says.
    bool comoEstaban = true;
    const auto escribir = [&] {
        // The return is kept in both files: what the additional data cannot
        // take stops it before the filing document replaces the stored one.
        ComprobarOtrosXml(RutaOtrosXml(), SeccionOtrosXml(NIF_Empresa, Ejercicio_0), datosAdicionales());
        destinos = DestinosXmlModelo390(NIF_Empresa, Ejercicio_0);
        FicherosXmlAnteriores anteriores(destinos);
        destinos = GenerarficheroXMLModelo390_2012(m_registro.currentValues(), textosControles(), NIF_Empresa,
                                                   Ejercicio_0);
        // Both files stand or fall together: additional data that cannot be
        // written put the document back as it was. A program ended between
        // the two leaves a document the section does not name, which the
        // next opening tells of.
        try {
            CargarDatosAdicionales();
        } catch (const std::exception &e) {
            const FicherosXmlAnteriores::Restauracion r = anteriores.Restaurar();
            if (r.Motivos.isEmpty())
                throw;
            comoEstaban = false;
            throw ErrorFicheroAgencia(QString::fromUtf8(e.what()) + textoSinDevolver(r, destinos));
        }
    };
    bool escrita = false;
    try {
        escrita = confirmarSobreLeida(escribir);
    } catch (const ErrorFicheroAgencia &e) {
        if (!comoEstaban)
            throw;
        throw ErrorFicheroAgencia(QString::fromUtf8(e.what()) + textoComoEstaban());
    } catch (const IniFileError &e) {
        throw ErrorFicheroAgencia(QString::fromUtf8(e.what()) + textoComoEstaban());
    }
    if (!escrita)
        return;
    desktop::openUrl(enlace);
    Aviso(QStringLiteral("Aviso"),
          QStringLiteral("\r\n\r\nProceso de Exportación finalizado.\r\n\r\nfichero (XML) guardado en: \r\n")
              + destinos.Copia);
}

QString TFormModelo390_2012::textoComoEstaban() const
{
    const std::optional<DestinosFicheroXml> destinos = destinosConfirmacion();
    return QStringLiteral("\r\n\r\nNo se ha guardado nada: la declaración guardada, sus datos adicionales "
                          "(\"OtrosXML.ini\") y el fichero para la Agencia Tributaria%1siguen como estaban.")
        .arg(destinos ? QStringLiteral("\r\n") + QDir::toNativeSeparators(destinos->Copia) + QStringLiteral("\r\n")
                      : QStringLiteral(" "));
}

void TFormModelo390_2012::qvBoton2Click()
{
    abrirServicioWeb(ServicioWebModelo390_2012::Presentar);
}

void TFormModelo390_2012::qvBoton3Click()
{
    abrirServicioWeb(ServicioWebModelo390_2012::Borrador);
}

void TFormModelo390_2012::abrirServicioWeb(ServicioWebModelo390_2012 Servicio)
{
    try {
        desktop::openUrl(EnlaceCopiaAgenciaModelo390_2012(Servicio, NIF_Empresa, Ejercicio_0));
    } catch (const std::exception &e) {
        ui::showMessage(QString::fromUtf8(e.what()));
    }
}

void TFormModelo390_2012::vigilarTextosAdicionales()
{
    QSet<QString> campos(CamposSinElementoOtrosXml().begin(), CamposSinElementoOtrosXml().end());
    campos << QStringLiteral("JustDecAnterior") << QStringLiteral("NIFEntidadDominante");
    QSet<QString> claves(ClavesOtrosXml().begin(), ClavesOtrosXml().end());
    for (QLineEdit *e : findChildren<QLineEdit *>()) {
        // A bound edit takes input once its record is open.
        auto *enlazado = qobject_cast<TqvDBEdit *>(e);
        const bool guardado = enlazado ? campos.contains(enlazado->DataField())
                                       : claves.contains(m_libres.key(e)) && !e->isReadOnly();
        if (!guardado)
            continue;
        m_textosAdicionales << e;
        e->installEventFilter(this);
    }
}

void TFormModelo390_2012::comprobarTextoAdicional(const QLineEdit *Edit) const
{
    // By code point, so that a character beyond the first plane is named
    // whole.
    for (char32_t c : Edit->text().toUcs4()) {
        const QString caracter = QString::fromUcs4(&c, 1);
        if (windows1252::encode(caracter))
            continue;
        const QString rotulo = RotuloDeEdit(Edit);
        throw RechazoModelo390(QStringLiteral("El texto de la casilla %1 contiene el carácter \"%2\", que el fichero "
                                            "de datos adicionales \"OtrosXML.ini\" no admite")
                                 .arg(rotulo.isEmpty() ? Edit->objectName() : rotulo, caracter)
                                     .toStdString());
    }
}

void TFormModelo390_2012::devolverTextoAdicional(QLineEdit *Edit)
{
    if (auto *enlazado = qobject_cast<TqvDBEdit *>(Edit)) {
        enlazado->Descartar();
        return;
    }
    const QString texto = m_textoAlEntrar.value(Edit);
    Edit->setText(texto);
    // The answers typed into page 1 are kept as typed.
    const QString clave = m_libres.key(Edit);
    if (clave == QLatin1String("NumGrupo") || NombresMarcas().contains(clave))
        m_marcas.asignar(clave, texto);
}

bool TFormModelo390_2012::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if ((event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) && edit
        && m_textosAdicionales.contains(edit)) {
        // Another window or a menu taking the focus is no leaving of the box.
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(event)->reason();
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason) {
            if (event->type() == QEvent::FocusIn) {
                m_textoAlEntrar.insert(watched, edit->text());
            } else {
                ui::guardEvent([&] {
                    try {
                        comprobarTextoAdicional(edit);
                        ComprobarImporteProrrataModelo390_2012(edit->objectName(), edit->text());
                    } catch (...) {
                        devolverTextoAdicional(edit);
                        throw;
                    }
                });
            }
        }
    }
    return TFormModelo390Anterior::eventFilter(watched, event);
}

QHash<QString, QString> TFormModelo390_2012::textosControles() const
{
    QHash<QString, QString> textos;
    for (const QLineEdit *e : findChildren<QLineEdit *>()) {
        if (!e->objectName().isEmpty())
            textos.insert(e->objectName(), e->text());
    }
    return textos;
}

TFormModelo390Anterior::DeclaracionEnDisco TFormModelo390_2012::declaracionEnDisco() const
{
    DeclaracionEnDisco guardada = TFormModelo390Anterior::declaracionEnDisco();
    try {
        guardada.Adicionales = LeerOtrosXml(RutaOtrosXml(), SeccionOtrosXml(NIF_Empresa, Ejercicio_0));
    } catch (const std::exception &) {
        // Unreadable: compared as such.
    }
    return guardada;
}

ClaseCasilla TFormModelo390_2012::claseLibre(const QString &Clave) const
{
    return ClaseLibreModelo390_2012(Clave);
}

int TFormModelo390_2012::anchoLibre(const QString &Control) const
{
    return AnchoControlModelo390_2012(Control);
}

QVariant TFormModelo390_2012::valorCasilla(const Casilla &c, const QVariant &Campo) const
{
    return c.clave == Casilla65 ? importeDeTexto(Campo) : Campo;
}

QVariant TFormModelo390_2012::valorCampo(const Casilla &c, const QVariant &Valor) const
{
    return c.clave == Casilla65 ? textoDeImporte(Valor) : Valor;
}

bool TFormModelo390_2012::mismoValor(const Casilla &c, const QVariant &Campo, const QVariant &Valor) const
{
    return c.clave == Casilla65 ? importeDeTexto(Campo) == importeDeTexto(Valor) : Campo == Valor;
}

double TFormModelo390_2012::importeCampo(const ds::Field &Campo) const
{
    return Campo.isNull() ? 0.0 : Campo.asFloat();
}
