// The hand-over of a 2011 filing file to the agency's validator, with
// stand-in validators that the tests write as small shell scripts: what is
// offered after an error report, a tolerated error, an accepted return, no
// validator, one that never ends, and reports or PDFs of an earlier run.
#include "modelo390/engine/ValidadorModelo390_2011.h"

#include "app/Varios.h"
#include "platform/system/Places.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString Nif = QStringLiteral("B12345674");
const QString Salto = QStringLiteral("\r\n");

// The settings, the program folder and the agency folder of one test, and
// what the hand-over showed, asked and opened.
class ValidadorModelo390_2011 : public ::testing::Test {
protected:
    ValidadorModelo390_2011()
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, ajustes.path());
        places::setProgramFolder(programa.path() + QLatin1Char('/'));
        places::setAeatFolder(aeat.path());
        QDir(programa.path()).mkpath(QStringLiteral("Mod_Oficiales/Modelo390"));
        fichero = QDir::toNativeSeparators(programa.filePath(QStringLiteral("Mod_Oficiales/Modelo390/MOD390_"))
                                           + Nif + QStringLiteral("_2011.xml"));
    }
    ~ValidadorModelo390_2011() override
    {
        places::setAeatFolder(QString());
        places::setProgramFolder(QString());
    }

    // A validator in a folder of its own, installed through the setting.
    void instalar(const QByteArray &Guion)
    {
        validador = QDir::toNativeSeparators(carpetaValidador.filePath(QStringLiteral("validador.sh")));
        QFile f(validador);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n" + Guion + "\n");
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        GuardarClaveRegistro(ClaveRegistroPrograma, QStringLiteral("ValidadorModelo390"), validador, rdString);
    }

    QString enValidador(const QString &Nombre) const
    {
        return QDir::toNativeSeparators(carpetaValidador.filePath(Nombre));
    }
    QString pdf(const QString &Sufijo) const
    {
        return QDir::toNativeSeparators(aeat.path() + QStringLiteral("/MOD390_") + Nif + QStringLiteral("_2011")
                                        + Sufijo + QStringLiteral(".pdf"));
    }
    // A file of an earlier run: written an hour ago, so that a run that
    // writes it again always changes its time.
    static void envejecer(const QString &Ruta)
    {
        QFile f(Ruta);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    // A shell line that writes Texto into the file.
    static QByteArray escribir(const QString &Ruta, const QByteArray &Texto)
    {
        QByteArray comillas = Texto;
        comillas.replace('\'', "'\\''");
        return "printf '%s' '" + comillas + "' > '" + Ruta.toUtf8() + "'\n";
    }

    void entregar(int LimiteMs = 20000)
    {
        DialogosValidadorModelo390 d;
        d.Aviso = [this](const QString &Titulo, const QString &Texto) {
            EXPECT_EQ(Titulo, QStringLiteral("Aviso"));
            avisos << Texto;
        };
        d.Preguntar = [this](const QString &Texto) {
            preguntas << Texto;
            return respuesta;
        };
        d.Abrir = [this](const QString &Ruta) {
            abiertos << Ruta;
            return abre;
        };
        // Each wait as told, with how many notices had been shown by then.
        d.Espera = [this](bool Esperando) {
            esperas << (Esperando ? QStringLiteral("espera:") : QStringLiteral("fin:")) + QString::number(avisos.size());
        };
        EntregarValidadorModelo390_2011(fichero, Nif, QStringLiteral("2011"), d, LimiteMs);
    }

    QString exportado() const
    {
        return Salto + Salto + QStringLiteral("Proceso de Exportación finalizado.") + Salto + Salto
               + QStringLiteral("fichero (XML) guardado en: ") + Salto + fichero;
    }
    QString preguntaBorrador() const
    {
        return QStringLiteral("Generado fichero con un borrador de la declaración") + Salto
               + QStringLiteral("del Modelo 390:") + Salto + Salto + pdf(QStringLiteral("Borrador")) + Salto + Salto
               + QStringLiteral("¿ Desea Imprimir el Borrador ?");
    }

    QTemporaryDir ajustes;
    QTemporaryDir programa;
    QTemporaryDir aeat;
    QTemporaryDir carpetaValidador;
    QString validador;
    QString fichero;
    QStringList avisos;
    QStringList preguntas;
    QStringList abiertos;
    QStringList esperas;
    bool respuesta = true;
    bool abre = true;
};

TEST_F(ValidadorModelo390_2011, AnErrorReportIsOpenedAndNoPdfOffered)
{
    instalar("printf '%s\\n' \"$PWD\" \"$@\" > recibido.txt\n"
             + escribir(enValidador(QStringLiteral("errores.xml")), "<ErroresIva><Error Cod=\"E1\"/></ErroresIva>")
             + escribir(pdf(QStringLiteral("Borrador")), "%PDF") + "exit 1");
    entregar();
    EXPECT_EQ(avisos, QStringList{exportado()});
    EXPECT_TRUE(preguntas.isEmpty());
    EXPECT_EQ(abiertos, QStringList{enValidador(QStringLiteral("errores.xml"))});
    // The wait is told around the run only, before any notice.
    EXPECT_EQ(esperas, (QStringList{QStringLiteral("espera:0"), QStringLiteral("fin:0")}));

    // Started in its own folder with "/E:" and the filing file.
    QFile recibido(enValidador(QStringLiteral("recibido.txt")));
    ASSERT_TRUE(recibido.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(recibido.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              (QStringList{QDir(carpetaValidador.path()).canonicalPath(), QStringLiteral("/E:") + fichero}));
}

TEST_F(ValidadorModelo390_2011, TheToleratedCompanyTypeErrorOffersTheProvisionalPdf)
{
    // The report as the validator writes it, with LF line breaks.
    const QString tolerado =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n\n<ErroresIva Fichero=\"") + fichero
        + QStringLiteral("\"><Error Cod=\"ENIFMER\"> Las Sociedades de naturaleza mercantil que tengan la forma de "
                         "sociedad anónima o sociedad limitada (Sociedades cuyo NIF empiece por las letras A o B y no "
                         "finalicen en letra) deberán presentar telemáticamente la declaración de forma obligatoria. ")
        + Nif
        + QStringLiteral("</Error><Aviso>La declaración tiene que ser presentada de forma telemática "
                         "obligatoriamente. No obstante se ha generado el fichero ")
        + pdf(QStringLiteral("Borrador")) + QStringLiteral(" con un borrador de la misma</Aviso></ErroresIva>");
    QFile plantilla(carpetaValidador.filePath(QStringLiteral("tolerado.txt")));
    ASSERT_TRUE(plantilla.open(QIODevice::WriteOnly));
    plantilla.write(tolerado.toLatin1());
    plantilla.close();
    instalar("cp tolerado.txt errores.xml\n" + escribir(pdf(QStringLiteral("Borrador")), "%PDF"));

    entregar();
    EXPECT_EQ(avisos, QStringList{exportado()});
    EXPECT_EQ(preguntas, QStringList{preguntaBorrador()});
    EXPECT_EQ(abiertos, QStringList{pdf(QStringLiteral("Borrador"))});

    // Any other text is a report to read, not a PDF to offer.
    avisos.clear();
    preguntas.clear();
    abiertos.clear();
    plantilla.open(QIODevice::Append);
    plantilla.write(" ");
    plantilla.close();
    entregar();
    EXPECT_TRUE(preguntas.isEmpty());
    EXPECT_EQ(abiertos, QStringList{enValidador(QStringLiteral("errores.xml"))});
}

TEST_F(ValidadorModelo390_2011, AnAcceptedReturnOffersTheFinalPdf)
{
    instalar(escribir(enValidador(QStringLiteral("errores.rst.xml")), "<RST><Justif>3901234567890</Justif></RST>")
             + escribir(pdf(QString()), "%PDF"));
    const QString pregunta = QStringLiteral("Generado fichero de la declaración del Modelo 390:") + Salto + Salto
                             + pdf(QString()) + Salto + Salto + QStringLiteral("¿ Desea Imprimir el Modelo a presentar ?");
    entregar();
    EXPECT_EQ(avisos, QStringList{exportado()});
    EXPECT_EQ(preguntas, QStringList{pregunta});
    EXPECT_EQ(abiertos, QStringList{pdf(QString())});

    // Cancel opens nothing; a PDF the desktop cannot open is told.
    avisos.clear();
    preguntas.clear();
    abiertos.clear();
    respuesta = false;
    envejecer(pdf(QString()));
    entregar();
    EXPECT_EQ(preguntas, QStringList{pregunta});
    EXPECT_TRUE(abiertos.isEmpty());
    respuesta = true;
    abre = false;
    avisos.clear();
    envejecer(pdf(QString()));
    entregar();
    EXPECT_EQ(avisos, (QStringList{exportado(), QStringLiteral("No se ha podido abrir el fichero:") + Salto + pdf(QString())}));
}

TEST_F(ValidadorModelo390_2011, AResultReportWithoutAcceptanceIsOpened)
{
    instalar(escribir(enValidador(QStringLiteral("errores.rst.xml")), "<RST><Error/></RST>")
             + escribir(pdf(QString()), "%PDF"));
    entregar();
    EXPECT_TRUE(preguntas.isEmpty());
    EXPECT_EQ(abiertos, QStringList{enValidador(QStringLiteral("errores.rst.xml"))});
}

TEST_F(ValidadorModelo390_2011, NoValidatorInstalledIsANotice)
{
    entregar();
    const QString porDefecto = QDir::toNativeSeparators(programa.path() + QStringLiteral("/Mod_Oficiales/Modelo390/miiva11.bat"));
    EXPECT_EQ(avisos, QStringList{exportado() + Salto + Salto
                                  + QStringLiteral("No se ha encontrado el validador de la declaración: ")
                                  + porDefecto});
    EXPECT_TRUE(preguntas.isEmpty());
    EXPECT_TRUE(abiertos.isEmpty());
}

TEST_F(ValidadorModelo390_2011, AValidatorThatNeverEndsIsEndedAtTheTimeLimit)
{
    instalar("sleep 600 &\necho $! > hijo.pid\n" + escribir(pdf(QStringLiteral("Borrador")), "%PDF") + "wait");
    QElapsedTimer reloj;
    reloj.start();
    entregar(1000);
    EXPECT_LT(reloj.elapsed(), 10000);
    EXPECT_EQ(esperas, (QStringList{QStringLiteral("espera:0"), QStringLiteral("fin:0")}));
    EXPECT_EQ(avisos, QStringList{exportado() + Salto + Salto + QStringLiteral("El validador ") + validador
                                  + QStringLiteral(" no ha terminado en 1 segundos y se ha detenido.")});
    EXPECT_TRUE(preguntas.isEmpty());
    EXPECT_TRUE(abiertos.isEmpty());

    // The batch's own child was ended with it (gone, or only awaiting its reaper).
    QFile hijo(enValidador(QStringLiteral("hijo.pid")));
    ASSERT_TRUE(hijo.open(QIODevice::ReadOnly));
    const QByteArray pid = hijo.readAll().trimmed();
    ASSERT_FALSE(pid.isEmpty());
    QElapsedTimer espera;
    espera.start();
    bool terminado = false;
    while (!terminado && espera.elapsed() < 5000) {
        QFile estado(QStringLiteral("/proc/") + QString::fromLatin1(pid) + QStringLiteral("/stat"));
        terminado = !estado.open(QIODevice::ReadOnly) || estado.readAll().contains(") Z ");
    }
    EXPECT_TRUE(terminado) << pid.toStdString();
}

TEST_F(ValidadorModelo390_2011, AFailureWithoutReportIsANotice)
{
    instalar("exit 3");
    entregar();
    EXPECT_EQ(avisos, QStringList{exportado() + Salto + Salto + QStringLiteral("El validador ") + validador
                                  + QStringLiteral(" ha terminado con el código de error 3 sin dejar informe.")});
    EXPECT_TRUE(preguntas.isEmpty());
    EXPECT_TRUE(abiertos.isEmpty());
}

TEST_F(ValidadorModelo390_2011, ReportsAndPdfsOfAnEarlierRunAreNeverOffered)
{
    // An earlier run left an error report and both PDFs.
    for (const QString &anterior : {enValidador(QStringLiteral("errores.xml")), pdf(QString()),
                                    pdf(QStringLiteral("Borrador"))}) {
        QFile f(anterior);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("anterior");
        f.close();
        envejecer(anterior);
    }
    // This run writes nothing: the stale report is gone and the stale
    // provisional PDF is not this run's.
    instalar("true");
    entregar();
    EXPECT_FALSE(QFile::exists(enValidador(QStringLiteral("errores.xml"))));
    EXPECT_EQ(avisos, (QStringList{exportado(), QStringLiteral("El validador no ha generado el fichero:") + Salto
                                                    + pdf(QStringLiteral("Borrador"))}));
    EXPECT_TRUE(preguntas.isEmpty());
    EXPECT_TRUE(abiertos.isEmpty());

    // A run that writes the provisional PDF anew gets it offered.
    avisos.clear();
    instalar(escribir(pdf(QStringLiteral("Borrador")), "%PDF nuevo"));
    entregar();
    EXPECT_EQ(avisos, QStringList{exportado()});
    EXPECT_EQ(preguntas, QStringList{preguntaBorrador()});
    EXPECT_EQ(abiertos, QStringList{pdf(QStringLiteral("Borrador"))});
}

} // namespace
