/*
 * Hands a saved 2011 filing file to the validator, waits for it, and decides from the reports left
 * in its folder whether to open a report or offer a PDF. The order matters. Old reports are
 * removed and the PDFs' times noted before the run. The run's outcome is checked before the export
 * notice. The report is read and matched against the tolerated error before the PDF's time is
 * checked again. The helpers build the tolerated report, read a report with CR LF breaks, read a
 * file's time and word a failed run.
 */
#include "modelo390/engine/ValidadorModelo390_2011.h"

#include "modelo390/engine/ValidadorXmlModelo390.h"
#include "platform/system/Places.h"
#include "platform/system/WaitedProgram.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace {

// CR LF is the break leerInforme leaves in every report, so the text built below can be compared
// with a read report.
const QString Salto = QStringLiteral("\r\n");
const QString DosSaltos = Salto + Salto;
const QString Aviso = QStringLiteral("Aviso");

// The error report that holds nothing but the tolerated error: a company
// whose tax id begins with A or B must file electronically, and the
// provisional PDF is still produced.
QString textoErrorTolerado(const QString &PathFichero, const QString &Nif, const QString &PathFicheroAEAT)
{
    // This text is compared whole with the report as read, so any change to its wording, spacing
    // or breaks stops the tolerated error from being recognised.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>") + DosSaltos
           + QStringLiteral("<ErroresIva Fichero=\"") + PathFichero + QStringLiteral("\">")
           + QStringLiteral("<Error Cod=\"ENIFMER\"> Las Sociedades de naturaleza mercantil que tengan la ")
           + QStringLiteral("forma de sociedad anónima o sociedad limitada (Sociedades cuyo NIF empiece ")
           + QStringLiteral("por las letras A o B y no finalicen en letra) deberán presentar telemáticamente ")
           + QStringLiteral("la declaración de forma obligatoria. ") + Nif + QStringLiteral("</Error>")
           + QStringLiteral("<Aviso>La declaración tiene que ser presentada de forma telemática obligatoriamente. ")
           + QStringLiteral("No obstante se ha generado el fichero ") + PathFicheroAEAT + QStringLiteral(" ")
           + QStringLiteral("con un borrador de la misma</Aviso></ErroresIva>");
}

// A report as the window's memo holds it: single-byte text with CR LF line
// breaks. nullopt when it cannot be read.
std::optional<QString> leerInforme(const QString &Ruta)
{
    QFile f(Ruta);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Latin-1 maps each byte to one character, so decoding never fails.
    QString texto = QString::fromLatin1(f.readAll());
    // Breaks are made uniform in this order: CR LF to LF first, so it is not doubled, then a lone
    // CR to LF, then every LF to CR LF. "a\rb\r\nc\n" becomes "a\r\nb\r\nc\r\n".
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    texto.replace(QLatin1Char('\n'), Salto);
    return texto;
}

// When the file was last written, or nullopt when there is none: a PDF is
// this run's when it appeared or changed while the validator ran (the agency
// folder may be a share with a clock of its own).
std::optional<QDateTime> escrito(const QString &Ruta)
{
    const QFileInfo f(Ruta);
    // A missing path or a folder counts as no file.
    if (!f.isFile())
        return std::nullopt;
    return f.lastModified();
}

QString fallo(const programs::WaitedRun &Ejecucion, const QString &Validador, int LimiteMs)
{
    switch (Ejecucion.outcome) {
    case programs::WaitedRun::Outcome::NotStarted:
        return QStringLiteral("No se ha podido iniciar el validador %1.").arg(Validador);
    case programs::WaitedRun::Outcome::Crashed:
        return QStringLiteral("El validador %1 ha terminado de forma anómala.").arg(Validador);
    case programs::WaitedRun::Outcome::TimedOut:
        // Whole seconds by integer division: 120000 ms gives 120, and 1500 ms gives 1.
        return QStringLiteral("El validador %1 no ha terminado en %2 segundos y se ha detenido.")
            .arg(Validador)
            .arg(LimiteMs / 1000);
    case programs::WaitedRun::Outcome::Finished:
        break;
    }
    // An empty text means the run finished; the caller then judges its exit code.
    return QString();
}

} // namespace

void EntregarValidadorModelo390_2011(const QString &PathFichero, const QString &NIF_Empresa, const QString &Ejercicio,
                                     const DialogosValidadorModelo390 &Dialogos, int LimiteMs)
{
    const QString aeat = places::aeatFolder();
    const QString pdfFinal = places::fileInFolder(aeat, QStringLiteral("MOD390_%1_%2.pdf").arg(NIF_Empresa, Ejercicio));
    const QString pdfBorrador =
        places::fileInFolder(aeat, QStringLiteral("MOD390_%1_%2Borrador.pdf").arg(NIF_Empresa, Ejercicio));
    const QString exportado = DosSaltos + QStringLiteral("Proceso de Exportación finalizado.") + DosSaltos
                              + QStringLiteral("fichero (XML) guardado en: ") + Salto + PathFichero;
    // Every failure notice repeats the export notice before the reason.
    const auto avisarFallo = [&](const QString &Motivo) { Dialogos.Aviso(Aviso, exportado + DosSaltos + Motivo); };

    const QString validador = RutaValidadorModelo390();
    if (!QFileInfo(validador).isFile()) {
        avisarFallo(QStringLiteral("No se ha encontrado el validador de la declaración: %1").arg(validador));
        return;
    }
    const QString carpeta = QFileInfo(validador).absolutePath();
    const QString informeErrores = QDir::toNativeSeparators(carpeta + QStringLiteral("/errores.xml"));
    const QString informeResultado = QDir::toNativeSeparators(carpeta + QStringLiteral("/errores.rst.xml"));
    // Both reports are removed before the run so that their existence afterwards belongs to this
    // run; if one cannot be removed, the validator is not started.
    for (const QString &informe : {informeErrores, informeResultado}) {
        if (QFileInfo::exists(informe) && !QFile::remove(informe)) {
            avisarFallo(QStringLiteral("No se ha podido borrar el informe anterior del validador %1; "
                                       "la declaración no se ha validado.")
                            .arg(informe));
            return;
        }
    }
    // Taken before the run, to tell afterwards whether the run wrote the PDF.
    const std::optional<QDateTime> finalAntes = escrito(pdfFinal);
    const std::optional<QDateTime> borradorAntes = escrito(pdfBorrador);

    // Espera is called only when the window set it; Aviso, Preguntar and Abrir are called without
    // a check.
    const programs::WaitedRun ejecucion = [&] {
        if (Dialogos.Espera)
            Dialogos.Espera(true);
        const programs::WaitedRun e =
            programs::runAndWait(validador, {QStringLiteral("/E:") + PathFichero}, carpeta, LimiteMs);
        if (Dialogos.Espera)
            Dialogos.Espera(false);
        return e;
    }();
    const bool hayErrores = QFileInfo::exists(informeErrores);
    const bool hayResultado = QFileInfo::exists(informeResultado);
    QString motivo = fallo(ejecucion, validador, LimiteMs);
    // A non-zero exit code counts as a failure only when neither report was left; with a report,
    // the code is ignored.
    if (motivo.isEmpty() && ejecucion.exitCode != 0 && !hayErrores && !hayResultado)
        motivo = QStringLiteral("El validador %1 ha terminado con el código de error %2 sin dejar informe.")
                     .arg(validador)
                     .arg(ejecucion.exitCode);
    if (!motivo.isEmpty()) {
        avisarFallo(motivo);
        return;
    }
    // The export notice is shown once the run succeeded, whatever the later steps find.
    Dialogos.Aviso(Aviso, exportado);

    // A result report selects the final PDF even when an error report exists as well.
    const QString pdf = hayResultado ? pdfFinal : pdfBorrador;
    const std::optional<QDateTime> pdfAntes = hayResultado ? finalAntes : borradorAntes;
    const QString pregunta =
        hayResultado ? QStringLiteral("Generado fichero de la declaración del Modelo 390:") + DosSaltos + pdf + DosSaltos
                           + QStringLiteral("¿ Desea Imprimir el Modelo a presentar ?")
                     : QStringLiteral("Generado fichero con un borrador de la declaración") + Salto
                           + QStringLiteral("del Modelo 390:") + DosSaltos + pdf + DosSaltos
                           + QStringLiteral("¿ Desea Imprimir el Borrador ?");

    // With both reports present, the error report is the one read and opened.
    const QString informe = hayErrores ? informeErrores : informeResultado;
    QString memo;
    // With neither report, memo and textoError both stay empty, so the PDF check below is reached.
    if (hayErrores || hayResultado) {
        const std::optional<QString> leido = leerInforme(informe);
        if (!leido) {
            Dialogos.Aviso(Aviso, QStringLiteral("No se ha podido leer el informe del validador:") + Salto + informe);
            return;
        }
        memo = *leido;
    }
    // Built with the PDF path chosen above, since the tolerated report names the file the
    // validator produced.
    const QString textoError = hayErrores ? textoErrorTolerado(PathFichero, NIF_Empresa, pdf) : QString();
    // The PDF is offered only when the report is exactly the tolerated error, or contains
    // "<RST><Justif>", or there is no report; otherwise the report is opened.
    if (memo != textoError && !memo.contains(QStringLiteral("<RST><Justif>"))) {
        if (!Dialogos.Abrir(informe))
            Dialogos.Aviso(Aviso, QStringLiteral("No se ha podido abrir el informe del validador:") + Salto + informe);
        return;
    }
    const std::optional<QDateTime> pdfAhora = escrito(pdf);
    // No file, or a time equal to the one before the run, means this run did not write it. A file
    // that did not exist before and does now counts as written.
    if (!pdfAhora || pdfAhora == pdfAntes) {
        Dialogos.Aviso(Aviso, QStringLiteral("El validador no ha generado el fichero:") + Salto + pdf);
        return;
    }
    // Declining the question ends the hand-over quietly.
    if (Dialogos.Preguntar(pregunta) && !Dialogos.Abrir(pdf))
        Dialogos.Aviso(Aviso, QStringLiteral("No se ha podido abrir el fichero:") + Salto + pdf);
}
