#include "modelo349/ExportacionModelo349.h"

#include "app/DialogoAviso.h"
#include "app/ModuloDatosModelo349.h"
#include "app/Varios.h"
#include "modelo349/FicheroModelo349.h"
#include "platform/dataset/DataSetError.h"
#include "platform/dataset/Field.h"
#include "platform/system/BesideProgram.h"
#include "platform/system/ErrorFicheroAgencia.h"
#include "platform/system/FicheroAgencia.h"
#include "platform/system/PlaceError.h"
#include "platform/system/Places.h"
#include "platform/system/Windows1252.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/DialogSeam.h"
#include "platform/ui/EventGuard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <optional>

namespace {

const QString nombreIncidencias = QStringLiteral("Incidencias_Chequeo_349.txt");

// The log in the same character set as the file: the characters the set
// lacks become "?".
QString textoIncidencias(const QStringList &Incidencias)
{
    QString texto;
    for (const QString &linea : Incidencias) {
        for (const QChar c : linea)
            texto += c.unicode() >= 0xA0 && c.unicode() <= 0xFF ? c
                     : c.unicode() >= 0x20 && c.unicode() < 0x7F ? c
                                                                 : QLatin1Char('?');
        texto += QStringLiteral("\r\n");
    }
    return texto;
}

// The incidences a notice lists, one a line; with a log to read them in,
// only the first ones.
constexpr int IncidenciasNombradas = 10;

QString listaIncidencias(const QStringList &Incidencias, bool ConLog)
{
    const int nombradas = ConLog ? int(qMin<qsizetype>(Incidencias.size(), IncidenciasNombradas)) : int(Incidencias.size());
    QString lista = QStringLiteral("\n\nIncidencias:");
    for (int i = 0; i < nombradas; ++i)
        lista += QStringLiteral("\n") + Incidencias[i];
    if (nombradas < Incidencias.size())
        lista += QStringLiteral("\n... y %1 más, en el fichero de incidencias.").arg(Incidencias.size() - nombradas);
    return lista;
}

// The part of the final notice that tells the incidences: how many, where
// the log is, and that it could not be opened when so.
QString textoAvisoIncidencias(int Numero, const QString &Ruta, bool Abierto)
{
    QString texto = Numero == 1
                        ? QStringLiteral("\n\nSe ha encontrado 1 incidencia, anotada en: %1").arg(Ruta)
                        : QStringLiteral("\n\nSe han encontrado %1 incidencias, anotadas en: %2").arg(Numero).arg(Ruta);
    if (!Abierto)
        texto += QStringLiteral("\nNo se ha podido abrir ese fichero: ábralo desde su carpeta.");
    return texto;
}

// What the user is told when the export leaves in the folder a file of an
// earlier export of the period: whether it holds the return as it stands
// now, found by comparing it with what this export was to write (Nuevo).
QString textoFicheroAnterior(const QString &Ruta, const std::optional<QByteArray> &Nuevo)
{
    const QString cabecera = QStringLiteral("\n\nAtención: sigue en su carpeta el fichero de una exportación anterior de "
                                            "este período:\n%1\n")
                                 .arg(QDir::toNativeSeparators(Ruta));
    QFile anterior(Ruta);
    if (!anterior.open(QIODevice::ReadOnly))
        return cabecera + QStringLiteral("No se ha podido leer para compararlo con la declaración tal como está ahora: "
                                         "revíselo antes de presentarlo.");
    if (Nuevo && anterior.readAll() == *Nuevo)
        return cabecera + QStringLiteral("Contiene la declaración tal como está ahora.");
    return cabecera + QStringLiteral("No contiene la declaración tal como está ahora: no lo presente.");
}

// No file because an amount does not fit its field.
QString textoImportesNoCaben()
{
    return QStringLiteral("\n\nNo se ha generado el fichero: hay importes que no caben en sus campos del fichero "
                          "de la Agencia Tributaria.");
}

// The filing file not made because its incidences could not be listed.
QString textoSinFichero(const QString &Ruta, int Incidencias)
{
    return QStringLiteral("\n\nNo se ha generado el fichero %1: tiene %2 que no se han podido anotar.")
        .arg(QDir::toNativeSeparators(Ruta),
             Incidencias == 1 ? QStringLiteral("1 incidencia") : QStringLiteral("%1 incidencias").arg(Incidencias));
}

// The filing file made, and its log not given its name after all.
QString textoFicheroSinIncidencias(const QString &Ruta, int Incidencias)
{
    return QStringLiteral("\n\nSe ha generado el fichero %1, pero tiene %2 que no se han podido anotar: "
                          "no lo presente sin revisarlo.")
        .arg(QDir::toNativeSeparators(Ruta),
             Incidencias == 1 ? QStringLiteral("1 incidencia") : QStringLiteral("%1 incidencias").arg(Incidencias));
}

} // namespace

QString RutaFichero349(TDatosModelo349 &Datos)
{
    const ds::DataSet &t = Datos.tModelo349;
    const QString nombre = NombreFichero349(t.fieldByName(QStringLiteral("EJERCICIO_349")).asString(),
                                            t.fieldByName(QStringLiteral("NIF_349")).asString(),
                                            t.fieldByName(QStringLiteral("PERIODO_349")).asString());
    return places::fileInFolder(places::aeatFolder(), nombre);
}

QString TextoDeclaracionBorradaSinGenerar349()
{
    return QStringLiteral("Otro usuario ha borrado esta declaración: no se ha generado nada.");
}

ResultadoExportacion349 ExportarModelo349(TDatosModelo349 &Datos, bool Telematica, const AvanceFichero349 &Avance)
{
    // What is filed is the return as stored now, not as this program read it.
    if (!Datos.ReleerModelo349())
        throw ds::DataSetError(TextoDeclaracionBorradaSinGenerar349());
    ResultadoExportacion349 r;
    r.Ruta = RutaFichero349(Datos);
    FicheroModelo349 fichero = GenerarFichero349(LeerDeclaracion349(Datos), Telematica, Decimales, Avance);
    Datos.TipoDeclaracion = fichero.TipoDeclaracion;
    // Whole or nothing: each file takes its name only once written. A file
    // with an amount cut short is not made at all.
    const QString texto = TextoFichero349(fichero.Registros, fichero.Incidencias);
    r.Generado = fichero.ImportesQueNoCaben == 0;
    // An earlier file is the user's: never deleted here. Whether it holds
    // the return as it is now is told when it stays.
    const bool anterior = QFileInfo(r.Ruta).isFile();
    const auto avisoAnterior = [&] {
        return anterior ? textoFicheroAnterior(r.Ruta, windows1252::encode(texto)) : QString();
    };
    // The earlier file is told before the incidences, which may be many.
    const auto fallo = [&](const ErrorFicheroAgencia &e, const QString &Texto, const QString &Incidencias = {}) {
        return ErrorFicheroAgencia(QString::fromUtf8(e.what()) + Texto + avisoAnterior() + Incidencias);
    };
    r.Incidencias = fichero.Incidencias;
    // A file whose incidences cannot be listed is not kept: its log is whole
    // on disk before the file takes its name. The log is the user's alone to
    // read: beside the program or, when its folder takes no file, in the
    // user's data folder.
    std::optional<FicheroAgencia> log;
    if (!r.Incidencias.isEmpty()) {
        const places::WrittenBesideProgram escrito =
            places::writeBesideProgram(nombreIncidencias, [&](const QString &Ruta) {
                log.emplace(Ruta, textoIncidencias(r.Incidencias));
            });
        if (escrito.path.isEmpty()) {
            const ErrorFicheroAgencia e(escrito.errors.join(QStringLiteral("\n")));
            throw fallo(e, r.Generado ? textoSinFichero(r.Ruta, int(r.Incidencias.size())) : textoImportesNoCaben(),
                        listaIncidencias(r.Incidencias, false));
        }
        r.RutaIncidencias = escrito.path;
    }
    if (r.Generado) {
        try {
            FicheroAgencia(r.Ruta, texto).Confirmar();
        } catch (const ErrorFicheroAgencia &e) {
            throw fallo(e, QString());
        }
    } else {
        r.AvisoAnterior = avisoAnterior();
    }
    if (log) {
        try {
            log->Confirmar();
        } catch (const ErrorFicheroAgencia &e) {
            throw ErrorFicheroAgencia(QString::fromUtf8(e.what())
                                      + (r.Generado ? textoFicheroSinIncidencias(r.Ruta, int(r.Incidencias.size()))
                                                    : textoImportesNoCaben() + r.AvisoAnterior)
                                      + listaIncidencias(r.Incidencias, false));
        }
    }
    return r;
}

TFormExportacionModelo349::TFormExportacionModelo349(TDatosModelo349 &Datos, QWidget *parent)
    : TqvDialogo(parent), m_datos(Datos)
{
    setWindowTitle(QStringLiteral(" Exportar Modelo 349"));
    auto *layout = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("Exportación Modelo 349 según B.O.E. (2009)"), this);
    QFont fuente = titulo->font();
    fuente.setBold(true);
    titulo->setFont(fuente);
    layout->addWidget(titulo);
    Memo = new QPlainTextEdit(this);
    Memo->setReadOnly(true);
    Memo->setPlainText(QStringLiteral(
        "Esta opción permite Exportar los datos correspondientes al Modelo 349 creando un\n"
        "fichero ASCII con nombre   OPEXXXX, siendo XXXX el ejercicio en curso, según el\n"
        "formato B.O.E. 29/11/2000.  También se añadirá el Nif de la empresa y el modelo al\n"
        "nombre del fichero.\n"
        "Una vez creado el fichero, desde el programa Oficial de Hacienda, Modelo 349, podrá\n"
        "importar los datos y elegir el Modo de presentación deseado."));
    Memo->setMinimumSize(560, 120);
    layout->addWidget(Memo);
    LabelFichero = new QLabel(this);
    LabelFichero->setObjectName(QStringLiteral("LabelFichero"));
    layout->addWidget(LabelFichero);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setVisible(false);
    layout->addWidget(ProgressBar);
    auto *soporte = new QGroupBox(QStringLiteral(" Tipo de Soporte "), this);
    auto *soporteLayout = new QVBoxLayout(soporte);
    RadioDvd = new QRadioButton(QStringLiteral("  (DVD-R o DVD+R)"), soporte);
    RadioTelematica = new QRadioButton(QStringLiteral("  Transmisión Telemática (Internet)"), soporte);
    RadioTelematica->setChecked(true);
    soporteLayout->addWidget(RadioDvd);
    soporteLayout->addWidget(RadioTelematica);
    layout->addWidget(soporte);
    auto *botones = new QHBoxLayout;
    botones->addStretch(1);
    BitBtnAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    BitBtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    botones->addWidget(BitBtnAceptar);
    botones->addWidget(BitBtnCancelar);
    layout->addLayout(botones);
    connect(BitBtnAceptar, &QPushButton::clicked, this, [this] {
        ui::guardEvent([this] { BitBtnAceptarClick(); });
        accept();
    });
    connect(BitBtnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    try {
        LabelFichero->setText(QDir::toNativeSeparators(RutaFichero349(m_datos)));
    } catch (const PlaceError &e) {
        LabelFichero->setText(QString::fromUtf8(e.what()));
    }
}

void TFormExportacionModelo349::BitBtnAceptarClick()
{
    ProgressBar->setRange(0, 1);
    ProgressBar->setValue(0);
    ProgressBar->setFormat(QStringLiteral("0"));
    ProgressBar->setVisible(true);
    ResultadoExportacion349 r;
    try {
        r = ExportarModelo349(m_datos, RadioTelematica->isChecked(), [this](int Hechos, int Total) {
            ProgressBar->setRange(0, Total);
            ProgressBar->setValue(Hechos);
            ProgressBar->setFormat(QString::number(Hechos));
        });
    } catch (const PlaceError &e) {
        ProgressBar->setVisible(false);
        // Only a folder that could not be made points at space and rights;
        // a file name the return's data cannot form says why.
        Aviso(QStringLiteral("Aviso"),
              e.esCarpetaNoCreada()
                  ? QStringLiteral("Error: Se ha producido un error al intentar crear un directorio en la unidad: ")
                        + e.unidad() + QStringLiteral("  compruebe que tiene espacio y derechos suficientes")
                  : QString::fromUtf8(e.what()));
        return;
    } catch (const ErrorFicheroAgencia &e) {
        ProgressBar->setVisible(false);
        Aviso(QStringLiteral("Aviso"), QString::fromUtf8(e.what()));
        return;
    } catch (const ds::DataSetError &e) {
        ProgressBar->setVisible(false);
        Aviso(QStringLiteral("Aviso"), QString::fromUtf8(e.what()));
        return;
    }
    ProgressBar->setValue(ProgressBar->maximum());
    ProgressBar->setFormat(QString::number(ProgressBar->maximum()));
    // The log opens with the desktop's own program for text files; the
    // notice tells the incidences and where they are all the same, the list
    // of them last, after what the user must do.
    QString incidencias;
    QString lista;
    if (!r.RutaIncidencias.isEmpty()) {
        const bool abierto = desktop::openDocument(r.RutaIncidencias);
        incidencias =
            textoAvisoIncidencias(int(r.Incidencias.size()), QDir::toNativeSeparators(r.RutaIncidencias), abierto);
        lista = listaIncidencias(r.Incidencias, true);
    }
    if (!r.Generado) {
        ProgressBar->setVisible(false);
        // Told first, before the incidences that may fill the notice.
        Aviso(QStringLiteral("Aviso"), textoImportesNoCaben() + r.AvisoAnterior + incidencias + lista);
        return;
    }
    Aviso(QStringLiteral("Aviso"),
          QStringLiteral("\n\n¡ Proceso de Exportación finalizado !%1\n\nFichero Generaro en: %2\n\n"
                         "Antes de presentar vía Internet esta declaración, debe ser Validado el fichero generado "
                         "con el programa Informativas.\n\nEste programa es distribuido por AEAT.%3")
              .arg(incidencias, QDir::toNativeSeparators(r.Ruta), lista));
    ProgressBar->setVisible(false);
}

void ExportacionModelo349(TDatosModelo349 &Datos, QWidget *Parent)
{
    TFormExportacionModelo349 dialogo(Datos, Parent);
    ui::DialogRequest request;
    request.kind = QStringLiteral("TFormExportacionModelo349");
    request.caption = QStringLiteral(" Exportar Modelo 349");
    request.dialog = &dialogo;
    request.run = [&dialogo] { return dialogo.exec(); };
    ui::showDialog(request);
}
