// "  Confirmar y Validar Declaración" for a year before 2015 over a generated
// company: the XML filing file in both places as exact bytes and through an
// XML parser, a character outside ISO-8859-1, folders that cannot be
// written, an agency copy left stale put right at the next opening, figures
// the file carries only with another box refused or filed whole; and the
// hidden page's hand-off to the agency's validator.
#include "empresa_modelo390.h"
#include "teclear_casilla.h"
#include "totales_comprobados.h"

#include "modelo390/Modelo390.h"
#include "modelo390/PaginaXmlModelo390.h"
#include "app/FormatoNumerico.h"
#include "modelo390/engine/ArbolXmlModelo390.h"
#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/DisenoModelo390.h"
#include "modelo390/engine/DisenoModelo390Actual.h"
#include "modelo390/engine/SumaCasillas.h"
#include "platform/dataset/Field.h"
#include "platform/system/Places.h"
#include "platform/system/ReplacementFile.h"
#include "platform/ui/EventGuard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <functional>

#include <unistd.h>

namespace {

using empresa390::EmpresaModelo390;

fixtures::DemoCompanyOptions opciones()
{
    fixtures::DemoCompanyOptions o;
    o.seed = 3907;
    o.vatBookEntries = 200;
    o.fiscalYear = 2014;
    return o;
}

// The installation's settings in a folder of the test (an optional
// validator), the AEAT folder where the test says.
class Instalacion {
public:
    explicit Instalacion(const QString &CarpetaAeat, const QString &Validador = {})
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, ajustes.path());
        if (!Validador.isEmpty())
            GuardarClaveRegistro(ClaveRegistroPrograma, QStringLiteral("ValidadorModelo390"), Validador, rdString);
        places::setAeatFolder(CarpetaAeat);
    }
    ~Instalacion() { places::setAeatFolder(QString()); }

    QTemporaryDir ajustes;
};

// The company's window with a new return, and the program's folder for the
// XML file.
struct Ventana {
    explicit Ventana(bool conCarpeta = true) : empresa(opciones()), ventana(empresa.datos)
    {
        if (conCarpeta)
            QDir(empresa.carpeta.path()).mkpath(QStringLiteral("Mod_Oficiales/Modelo390"));
        ventana.show();
        ventana.qvBotonNuevaLiquidacionClick();
    }

    QString nif() const { return empresa.empresa.fieldByName(QStringLiteral("DNI_EMP")).asString(); }
    QString nombre() const { return QStringLiteral("MOD390_") + nif() + QStringLiteral("_2014.xml"); }
    QString principal() const
    {
        return QDir::toNativeSeparators(empresa.carpeta.path() + QStringLiteral("/Mod_Oficiales/Modelo390/") + nombre());
    }

    QStringList todosLosTextos() const
    {
        QStringList t;
        for (const ui::DialogRequest &r : empresa.dialogos.shown())
            t << r.text;
        return t;
    }

    QStringList textos(const QString &tipo) const
    {
        QStringList t;
        for (const ui::DialogRequest &r : empresa.dialogos.shown())
            if (r.kind == tipo)
                t << r.text;
        return t;
    }

    int filasGuardadas() const
    {
        return empresa.filas(QStringLiteral("SELECT COUNT(*) FROM MODELO390_P1")).value(0).value(0).toInt();
    }

    EmpresaModelo390 empresa;
    TFormModelo390 ventana;
};

QByteArray leer(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString xmllint(const QStringList &argumentos)
{
    QProcess p;
    p.start(QStringLiteral("xmllint"), argumentos);
    p.waitForFinished(20000);
    return p.exitCode() == 0 ? QString::fromUtf8(p.readAllStandardOutput()).trimmed()
                             : QStringLiteral("error: ") + QString::fromUtf8(p.readAllStandardError());
}

TEST(ConfirmacionXmlModelo390, GeneratedCompanyFileInBothPlaces)
{
    QTemporaryDir aeat;
    Instalacion instalacion(aeat.path());
    Ventana v;
    v.empresa.datos.tModelo390_P1.fieldByName(QStringLiteral("P1_1_NOMBRE_RAZONSOCIAL_390"))
        .setAsString(QStringLiteral("MUÑECAS & HIJOS"));
    v.ventana.qvBotonConfirmarDeclaracionClick();

    const QString copia = QDir::toNativeSeparators(aeat.path() + QLatin1Char('/') + v.nombre());
    ASSERT_EQ(v.textos(QStringLiteral("Aviso")),
              QStringList{QStringLiteral("\r\n\r\nProceso de Exportación finalizado.\r\n\r\nfichero (XML) guardado "
                                         "en: \r\n") + copia})
        << v.textos(QStringLiteral("ShowMessage")).join(' ').toStdString();
    EXPECT_EQ(v.filasGuardadas(), 1);
    const QByteArray bytes = leer(v.principal());
    EXPECT_EQ(leer(copia), bytes);
    EXPECT_TRUE(bytes.contains("MU\xD1" "ECAS &amp; HIJOS"));

    const QString dorado = QStringLiteral(NUBRA_SOURCE_DIR "/tests/modelo390/xml/MOD390_empresa_generada.xml");
    if (qEnvironmentVariableIsSet("NUBRA_ESCRIBIR_DORADOS")) {
        QFile f(dorado);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    EXPECT_EQ(bytes, leer(dorado));

    // A parser that honours the declaration reads the "Ñ" back.
    EXPECT_EQ(xmllint({QStringLiteral("--xpath"), QStringLiteral("string(//RazonSocial)"), copia}),
              QStringLiteral("MUÑECAS & HIJOS"));
    EXPECT_EQ(xmllint({QStringLiteral("--xpath"), QStringLiteral("name(/*)"), copia}), QStringLiteral("AEATIVA2014"));
}

// The database (ISO8859_1) refuses such a name before the writer sees it;
// the writer's own refusal, naming the field, is shown over page rows.
TEST(ConfirmacionXmlModelo390, ACharacterOutsideTheSetStoresAndWritesNothing)
{
    for (const QString &nombre : {QStringLiteral("CAFÉ 10 €"), QStringLiteral("TIENDA ") + QString::fromUcs4(U"\U0001F600")}) {
        QTemporaryDir aeat;
        Instalacion instalacion(aeat.path());
        Ventana v;
        v.empresa.datos.tModelo390_P1.fieldByName(QStringLiteral("P1_1_NOMBRE_RAZONSOCIAL_390")).setAsString(nombre);
        // The database refuses the character before the writer sees it: the
        // program's database error report, which ends the handler silently.
        ui::guardEvent([&] { v.ventana.qvBotonConfirmarDeclaracionClick(); });

        const QString caracter = nombre.right(nombre.back().isLowSurrogate() ? 2 : 1);
        const QStringList mostrados = v.todosLosTextos();
        EXPECT_FALSE(mostrados.join(QLatin1Char(' ')).contains(QStringLiteral("Proceso de Exportación finalizado")));
        EXPECT_TRUE(mostrados.join(QLatin1Char(' ')).contains(QLatin1Char('"') + caracter + QLatin1Char('"')))
            << mostrados.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(v.filasGuardadas(), 0);
        EXPECT_TRUE(QDir(aeat.path()).isEmpty());
        EXPECT_TRUE(QDir(v.empresa.carpeta.path() + QStringLiteral("/Mod_Oficiales/Modelo390")).isEmpty());
    }
}

// A pro-rata row with figures and no CNAE, and a substitute return without
// the earlier one's number, would be filed without them: the confirmation
// refuses each, naming the box, and stores and writes nothing. Once the
// boxes they need are typed, everything shown is filed; boxes 654 to 657 go
// whenever one of them is not zero, the rest of their group at zero.
TEST(ConfirmacionXmlModelo390, FiguresFiledOnlyWithAnotherBoxAreRefusedOrFiledWhole)
{
    QTemporaryDir aeat;
    Instalacion instalacion(aeat.path());
    Ventana v;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v.ventana));
    const auto teclear = [&](const char *columna, const char *texto) {
        if (*texto)
            TeclearCasilla(v.ventana, QString::fromLatin1(columna), QString::fromUtf8(texto));
        else
            VaciarEdit(v.ventana.PageControl1(), v.ventana.EditCasilla(QString::fromLatin1(columna)), Qt::Key_Delete);
    };
    for (const char *columna : {"P7_230_390", "P7_109_390", "P7_231_390", "P7_232_390", "P7_111_390", "P7_113_390",
                                "P7_523_390", "P7_656_390", "P7_657_390", "P7_114_390", "P7_115_390", "P7_116_390",
                                "P7_117_390", "P7_118_390"})
        teclear(columna, "");
    teclear("P7_654_390", "1000");
    teclear("P7_657_390", "25");
    teclear("P7_120_390", "500");
    teclear("P7_121_390", "400");
    teclear("P7_123_390", "80");
    QTest::mouseClick(v.ventana.findChild<TqvDBEdit *>(QStringLiteral("qvDBEdit_Decl_Sust")), Qt::LeftButton);
    ASSERT_EQ(v.empresa.datos.tModelo390_P1.fieldByName(QStringLiteral("P1_2_DECLA_SUSTITUTIVA_390")).asString(),
              QStringLiteral("X"));

    const struct {
        const char *refusal;
        const char *columna; // what the user types then
        const char *texto;
    } pasos[] = {
        {"La casilla \"Nº identificativo de la declaración anterior\" de la página 1 está vacía: la marca "
         "\"Declaración sustitutiva\" se presenta con el número de la declaración anterior. Escríbalo o quite la "
         "marca.",
         "P1_2_NUM_JUSTIFI_ANTER_390", "3901234567890"},
        {"La casilla 120 de la página 7 no se presenta sin la casilla 119 de la página 7, que está vacía: rellene esta "
         "o vacíe la primera.",
         "P7_119_390", "4711"},
    };
    for (const auto &p : pasos) {
        v.empresa.dialogos.clear();
        v.ventana.qvBotonConfirmarDeclaracionClick();
        EXPECT_EQ(v.textos(QStringLiteral("ShowMessage")), QStringList{QString::fromUtf8(p.refusal)});
        EXPECT_TRUE(v.textos(QStringLiteral("Aviso")).isEmpty());
        EXPECT_EQ(v.filasGuardadas(), 0);
        EXPECT_TRUE(QDir(aeat.path()).isEmpty());
        teclear(p.columna, p.texto);
    }

    v.empresa.dialogos.clear();
    v.ventana.qvBotonConfirmarDeclaracionClick();
    ASSERT_EQ(v.textos(QStringLiteral("Aviso")).size(), 1) << v.todosLosTextos().join(' ').toStdString();
    EXPECT_EQ(v.filasGuardadas(), 1);
    const QString copia = aeat.path() + QLatin1Char('/') + v.nombre();
    const auto elemento = [&](const char *ruta) {
        return xmllint({QStringLiteral("--xpath"), QString::fromLatin1(ruta), copia});
    };
    const struct {
        const char *ruta;
        const char *valor;
    } filados[] = {
        {"string(//Devengo/DecSustitutiva)", "X"},
        {"string(//Devengo/JustDecAnterior)", "3901234567890"},
        {"string(//OpEspecificas//EntregasCriterioCajaBase/TipoX/BI)", "1000"},
        {"string(//OpEspecificas//EntregasCriterioCajaBase/TipoX/Cuota)", "40"},
        {"string(//OpEspecificas//AdqCriterioCajaBase/TipoX/BI)", "0"},
        {"string(//OpEspecificas//AdqCriterioCajaBase/TipoX/Cuota)", "25"},
        {"count(//OpEspecificas//AdqInterioresExentas)", "0"},
        {"count(//Prorratas/Pro/CNAE)", "1"},
        {"string(//Prorratas/Pro/CNAE)", "4711"},
        {"string(//Prorratas/Pro/ImpOper)", "500"},
        {"string(//Prorratas/Pro/ImpOperConDrchoDed)", "400"},
        {"string(//Prorratas/Pro/Porc)", "80"},
        {"string(//Prorratas/Pro/Actividad/Modulo/NumModulo)", "2"},
    };
    for (const auto &f : filados)
        EXPECT_EQ(elemento(f.ruta), QString::fromLatin1(f.valor)) << f.ruta;
}

// A quota typed over a base of 0, a rate's quota box emptied, the joint
// return's tax id typed without its name: the confirmation refuses what the
// file would leave out, naming the boxes, and files each group whole once
// it takes them; no element is written empty.
TEST(ConfirmacionXmlModelo390, EveryFigureShownIsFiledInItsWholeGroup)
{
    QTemporaryDir aeat;
    Instalacion instalacion(aeat.path());
    Ventana v;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v.ventana));
    const auto teclear = [&](const char *columna, const char *texto) {
        if (*texto)
            TeclearCasilla(v.ventana, QString::fromLatin1(columna), QString::fromUtf8(texto));
        else
            VaciarEdit(v.ventana.PageControl1(), v.ventana.EditCasilla(QString::fromLatin1(columna)), Qt::Key_Delete);
    };
    teclear("P4_639_390", "");
    teclear("P4_62_390", "-20,00");
    teclear("P4_651_390", "");
    teclear("P4_652_390", "75");
    teclear("P2_07_390", "");
    teclear("P2_08_390", "50");
    teclear("P2_05_390", "1000");
    teclear("P2_06_390", "");
    teclear("P1_3_NIF_SUJ_PAS_390", "12345678Z");
    ASSERT_EQ(v.ventana.EditCasilla(QStringLiteral("P2_08_390"))->text(), QStringLiteral("50,00"));
    ASSERT_EQ(v.ventana.EditCasilla(QStringLiteral("P2_06_390"))->text(), QString());

    v.empresa.dialogos.clear();
    v.ventana.qvBotonConfirmarDeclaracionClick();
    EXPECT_EQ(v.textos(QStringLiteral("ShowMessage")),
              QStringList{QStringLiteral("La casilla \"NIF de la declaración conjunta\" de la página 1 no se presenta "
                                         "sin la casilla \"Razón social de la declaración conjunta\" de la página 1, "
                                         "que está vacía: rellene esta o vacíe la primera.")});
    EXPECT_EQ(v.filasGuardadas(), 0);
    EXPECT_TRUE(QDir(aeat.path()).isEmpty());

    teclear("P1_3_RAZON_SOC_SUJ_PAS_390", "CONJUNTA SL");
    v.empresa.dialogos.clear();
    v.ventana.qvBotonConfirmarDeclaracionClick();
    ASSERT_EQ(v.textos(QStringLiteral("Aviso")).size(), 1) << v.todosLosTextos().join(' ').toStdString();
    const QString copia = aeat.path() + QLatin1Char('/') + v.nombre();
    const struct {
        const char *ruta;
        const char *valor;
    } filados[] = {
        {"string(//RectifDeducciones/TipoX/BI)", "0"},
        {"string(//RectifDeducciones/TipoX/Cuota)", "-20"},
        {"string(//RectifOpIntragrupo/TipoX/BI)", "0"},
        {"string(//RectifOpIntragrupo/TipoX/Cuota)", "75"},
        {"string(//RegBienesUsados/Tipo4/BI)", "0"},
        {"string(//RegBienesUsados/Tipo4/Cuota)", "50"},
        {"string(//RegOrdinario/Tipo21/BI)", "1000"},
        {"string(//RegOrdinario/Tipo21/Cuota)", "0"},
        {"string(//Conjunta/NIF)", "12345678Z"},
        {"string(//Conjunta/RazonSocial)", "CONJUNTA SL"},
    };
    for (const auto &f : filados)
        EXPECT_EQ(xmllint({QStringLiteral("--xpath"), QString::fromLatin1(f.ruta), copia}), QString::fromLatin1(f.valor))
            << f.ruta;
    const QString bytes = QString::fromLatin1(leer(copia));
    EXPECT_FALSE(bytes.contains(QRegularExpression(QStringLiteral("<([A-Za-z0-9_.]+)></\\1>")))) << bytes.toStdString();
}

TEST(ConfirmacionXmlModelo390, AMissingProgramFolderStoresNothing)
{
    QTemporaryDir aeat;
    Instalacion instalacion(aeat.path());
    Ventana v(false);
    v.ventana.qvBotonConfirmarDeclaracionClick();
    EXPECT_TRUE(v.textos(QStringLiteral("Aviso")).isEmpty());
    const QStringList errores = v.textos(QStringLiteral("ShowMessage"));
    ASSERT_EQ(errores.size(), 1);
    EXPECT_TRUE(errores[0].contains(QStringLiteral("al grabar el fichero"))) << errores[0].toStdString();
    EXPECT_EQ(v.filasGuardadas(), 0);
    EXPECT_TRUE(QDir(aeat.path()).isEmpty());
}

TEST(ConfirmacionXmlModelo390, ACopyThatFailsIsNamedAndTheFileKept)
{
    QTemporaryDir temporal;
    QFile::setPermissions(temporal.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Permissions do not stop the administrator: /proc/self takes no files.
    const QString aeat = geteuid() == 0 ? QStringLiteral("/proc/self") : temporal.path();
    Instalacion instalacion(aeat);
    Ventana v;
    v.ventana.qvBotonConfirmarDeclaracionClick();

    const QStringList avisos = v.textos(QStringLiteral("Aviso"));
    ASSERT_EQ(avisos.size(), 1) << v.textos(QStringLiteral("ShowMessage")).join(' ').toStdString();
    EXPECT_TRUE(avisos[0].startsWith(QStringLiteral("\r\n\r\nProceso de Exportación finalizado.\r\n\r\nfichero (XML) "
                                                    "guardado en: \r\n")
                                     + v.principal() + QStringLiteral("\r\n\r\nNo se ha podido copiar en ")))
        << avisos[0].toStdString();
    EXPECT_EQ(v.filasGuardadas(), 1);
    EXPECT_TRUE(leer(v.principal()).startsWith("<?xml"));
    EXPECT_TRUE(QDir(temporal.path()).isEmpty());
    QFile::setPermissions(temporal.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// A program ended after the stored file took its name and before the
// agency copy did leaves the copy of an earlier return: the next opening
// writes it again from the stored file; when it cannot (a full disk) it
// withdraws it, and when it cannot do that either it says not to file it.
// Each is told. A copy that is the stored file's, or none, opens silently.
TEST(ConfirmacionXmlModelo390, AnAgencyCopyThatIsNotTheStoredFileIsWrittenAgainOrWithdrawnAtTheOpening)
{
    enum class Queda { Guardada, Ninguna, Directorio };
    const QString inicio = QStringLiteral("La última confirmación de esta declaración no terminó de grabar el fichero "
                                          "para la Agencia Tributaria:\r\n");
    const auto escribir = [](const QString &Ruta, const QByteArray &Bytes) {
        QFile f(Ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Bytes);
    };
    const struct {
        const char *caso;
        std::function<void(const QString &Copia)> dejar;
        // What the notice says after the copy's path; none when silent.
        QString aviso;
        Queda copia;
    } casos[] = {
        {"the copy is the stored file's", [](const QString &) {}, QString(), Queda::Guardada},
        {"no copy", [](const QString &Copia) { ASSERT_TRUE(QFile::remove(Copia)); }, QString(), Queda::Ninguna},
        {"an earlier return's copy", [&](const QString &Copia) { escribir(Copia, "<AEATIVA2014>16910</AEATIVA2014>"); },
         QStringLiteral("\r\n\r\nLa declaración está guardada y ese fichero, que no la contenía, se ha grabado de "
                        "nuevo con ella."),
         Queda::Guardada},
        {"an earlier return's copy on a full disk",
         [&](const QString &Copia) {
             escribir(Copia, "<AEATIVA2014>16910</AEATIVA2014>");
             ReplacementFile::setWriteFailureForTests(ENOSPC);
         },
         QStringLiteral("\r\n\r\nLa declaración está guardada; ese fichero no la contenía y no se ha podido grabar de "
                        "nuevo (Error 28 al grabar el fichero %1: No space left on device): se ha retirado. Pulse "
                        "\"Confirmar y Validar Declaración\" para grabarlo."),
         Queda::Ninguna},
        {"a copy that can be neither written nor withdrawn",
         [&](const QString &Copia) {
             ASSERT_TRUE(QFile::remove(Copia));
             ASSERT_TRUE(QDir().mkpath(Copia + QStringLiteral("/ocupado")));
         },
         QStringLiteral("\r\n\r\nLa declaración está guardada; ese fichero no la contiene y no se ha podido grabar "
                        "de nuevo (Error 21 al grabar el fichero %1: Is a directory) ni retirar: no lo presente y "
                        "pulse \"Confirmar y Validar Declaración\" para grabarlo."),
         Queda::Directorio},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        QTemporaryDir aeat;
        Instalacion instalacion(aeat.path());
        Ventana v;
        v.ventana.qvBotonConfirmarDeclaracionClick();
        ASSERT_EQ(v.textos(QStringLiteral("Aviso")).size(), 1) << v.todosLosTextos().join(' ').toStdString();
        const QString copia = QDir::toNativeSeparators(aeat.filePath(v.nombre()));
        const QByteArray guardada = leer(v.principal());
        ASSERT_EQ(leer(copia), guardada);
        v.ventana.close();
        c.dejar(copia);
        v.empresa.dialogos.clear();

        TFormModelo390 otra(v.empresa.datos);
        otra.show();
        ReplacementFile::setWriteFailureForTests(0);
        if (c.aviso.isEmpty()) {
            EXPECT_TRUE(v.empresa.dialogos.shown().empty()) << v.todosLosTextos().join(' ').toStdString();
        } else {
            ASSERT_EQ(v.empresa.dialogos.kinds(), QStringList{QStringLiteral("Aviso")});
            EXPECT_EQ(v.textos(QStringLiteral("Aviso"))[0], inicio + copia + c.aviso.arg(copia));
        }
        EXPECT_EQ(leer(v.principal()), guardada);
        switch (c.copia) {
        case Queda::Guardada:
            EXPECT_EQ(leer(copia), guardada);
            break;
        case Queda::Ninguna:
            EXPECT_FALSE(QFile::exists(copia));
            break;
        case Queda::Directorio:
            EXPECT_TRUE(QFileInfo(copia).isDir());
            break;
        }
        EXPECT_EQ(QDir(aeat.path()).entryList({QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden), QStringList{});
    }
}

TEST(ValidadorXmlModelo390, TheHiddenPageSavesTheTextAndStartsTheValidator)
{
    QTemporaryDir aeat;
    QTemporaryDir programa;
    const QString validador = programa.filePath(QStringLiteral("validador.sh"));
    const QString recibido = programa.filePath(QStringLiteral("recibido.txt"));
    {
        QFile f(validador);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Writes its folder and arguments, then takes the name the test waits for.
        f.write("#!/bin/sh\nprintf '%s\\n' \"$PWD\" \"$@\" > recibido.tmp && mv recibido.tmp recibido.txt\n");
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    Instalacion instalacion(aeat.path(), validador);
    Ventana v;

    QTabWidget *paginas = v.ventana.PageControl1();
    const int indice = paginas->indexOf(v.ventana.TabSheetMemo());
    ASSERT_GE(indice, 0);
    EXPECT_FALSE(paginas->isTabVisible(indice));
    EXPECT_EQ(paginas->currentIndex(), 0);
    PaginaXmlModelo390 &pagina = *v.ventana.TabSheetMemo();
    EXPECT_EQ(pagina.Memo1->toPlainText(), QStringLiteral("Memo1"));
    pagina.SpeedButton1->click(); // "Cargar XML" does nothing
    EXPECT_TRUE(v.empresa.dialogos.shown().empty());

    pagina.Memo1->setPlainText(QStringLiteral("<a>\n<b>Ñ</b>\n</a>"));
    pagina.SpeedButton2->click();

    const QString copia = QDir::toNativeSeparators(aeat.path() + QLatin1Char('/') + v.nombre());
    EXPECT_EQ(v.textos(QStringLiteral("Aviso")),
              QStringList{QStringLiteral("\t\n\t\nProceso de Exportación finalizado\t\n\t\nFichero guardado en: ")
                          + copia});
    // Saved without a final line break, as the editor holds it.
    EXPECT_EQ(leer(v.principal()), QByteArray("<a>\r\n<b>\xD1</b>\r\n</a>"));
    EXPECT_EQ(leer(copia), leer(v.principal()));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(recibido), 10000);
    EXPECT_EQ(QString::fromUtf8(leer(recibido)).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              (QStringList{QDir(programa.path()).canonicalPath(), QStringLiteral("/E:") + v.principal()}));
}

TEST(ValidadorXmlModelo390, NoValidatorInstalledIsNamedInTheNotice)
{
    QTemporaryDir aeat;
    Instalacion instalacion(aeat.path());
    Ventana v;
    PaginaXmlModelo390 &pagina = *v.ventana.TabSheetMemo();
    pagina.Memo1->setPlainText(QStringLiteral("<a/>\n"));
    pagina.SpeedButton2->click();

    const QString copia = QDir::toNativeSeparators(aeat.path() + QLatin1Char('/') + v.nombre());
    const QString validador = QDir::toNativeSeparators(v.empresa.carpeta.path()
                                                       + QStringLiteral("/Mod_Oficiales/Modelo390/miiva11.bat"));
    EXPECT_EQ(v.textos(QStringLiteral("Aviso")),
              QStringList{QStringLiteral("\t\n\t\nProceso de Exportación finalizado\t\n\t\nFichero guardado en: ")
                          + copia + QStringLiteral("\t\n\t\nNo se ha podido iniciar el validador ") + validador
                          + QStringLiteral(": no existe el fichero")});
    EXPECT_EQ(leer(copia), QByteArray("<a/>\r\n"));

    // A text the file cannot hold is refused before anything is written.
    pagina.Memo1->setPlainText(QStringLiteral("<a>€</a>"));
    pagina.SpeedButton2->click();
    // The window's error box, whichever reporter shows it.
    const std::vector<ui::DialogRequest> &vistos = v.empresa.dialogos.shown();
    ASSERT_EQ(vistos.size(), 2) << v.empresa.dialogos.kinds().join(' ').toStdString();
    EXPECT_NE(vistos[1].kind, QStringLiteral("Aviso"));
    EXPECT_TRUE(vistos[1].text.contains(QStringLiteral("€"))) << vistos[1].text.toStdString();
    EXPECT_EQ(leer(v.principal()), QByteArray("<a/>\r\n"));
}

// The editor's own text "Memo1", or any text that is not one well-formed
// XML document, is refused: both files stay as they were, nothing starts.
TEST(ValidadorXmlModelo390, ATextThatIsNotAnXmlDocumentIsRefusedAndBothFilesStay)
{
    QTemporaryDir aeat;
    Instalacion instalacion(aeat.path());
    Ventana v;
    const QString copia = QDir::toNativeSeparators(aeat.path() + QLatin1Char('/') + v.nombre());
    for (const QString &f : {v.principal(), copia}) {
        QFile fichero(f);
        ASSERT_TRUE(fichero.open(QIODevice::WriteOnly));
        fichero.write("<AEATIVA2014/>\r\n");
    }
    PaginaXmlModelo390 &pagina = *v.ventana.TabSheetMemo();
    EXPECT_EQ(pagina.Memo1->toPlainText(), QStringLiteral("Memo1"));
    const QStringList malos = {QStringLiteral("Memo1"), QString(), QStringLiteral("<a><b></a>"),
                               QStringLiteral("<a/><b/>"), QStringLiteral("<a>&</a>")};
    for (const QString &texto : malos) {
        v.empresa.dialogos.clear();
        pagina.Memo1->setPlainText(texto);
        pagina.SpeedButton2->click();
        const std::vector<ui::DialogRequest> &vistos = v.empresa.dialogos.shown();
        ASSERT_EQ(vistos.size(), 1u) << texto.toStdString();
        EXPECT_TRUE(vistos[0].text.contains(QStringLiteral("no es un documento XML bien formado")))
            << vistos[0].text.toStdString();
        EXPECT_FALSE(vistos[0].text.contains(QStringLiteral("Proceso de Exportación finalizado")));
        EXPECT_EQ(leer(v.principal()), QByteArray("<AEATIVA2014/>\r\n")) << texto.toStdString();
        EXPECT_EQ(leer(copia), QByteArray("<AEATIVA2014/>\r\n")) << texto.toStdString();
    }
    EXPECT_EQ(QDir(aeat.path()).entryList(QDir::Files | QDir::Hidden), QStringList{v.nombre()});
}

// Two large quotas typed with real keys (a deduction of 17.788,63 and a
// base whose quota is 17.963,73) and a common territory of 33,33 %: box 92,
// 86 x 33,33 / 100, is stored, shown and filed to the cent (it was stored
// and filed as 52350.7731537 while it showed 52.350,77), every total of
// pages 2 to 4 is the sum of its stored boxes, and the file carries each
// as stored.
TEST(ConfirmacionXmlModelo390, ComputedBoxesAreStoredShownAndFiledToTheCent)
{
    QTemporaryDir aeat;
    Instalacion instalacion(aeat.path());
    Ventana v;
    TeclearCasilla(v.ventana, QStringLiteral("P3_191_390"), QStringLiteral("17788,63"));
    TeclearCasilla(v.ventana, QStringLiteral("P2_01_390"), QStringLiteral("449093,25"));
    TeclearCasilla(v.ventana, QStringLiteral("P6_87_390"), QStringLiteral("33,33"));
    ASSERT_TRUE(v.todosLosTextos().isEmpty()) << v.todosLosTextos().join(' ').toStdString();
    const auto guardado = [&](const QString &Columna) {
        return v.empresa.datos.PaginaModelo390(Columna.mid(1, 1).toInt()).fieldByName(Columna).asFloat();
    };
    const double c92 = guardado(QStringLiteral("P6_92_390"));
    ASSERT_NE(c92, 0.0);
    // To the cent: its shortest text has no more than two decimals.
    const auto alCentimo = [](double Importe) { return std::fabs(Importe * 100 - double(std::llround(Importe * 100))) < 1e-6; };
    EXPECT_TRUE(alCentimo(c92)) << c92;
    EXPECT_EQ(std::llround(c92 * 100), std::llround(guardado(QStringLiteral("P6_84_390")) * 33.33));
    EXPECT_EQ(v.ventana.EditCasilla(QStringLiteral("P6_92_390"))->text(),
              FormatearNumero(QStringLiteral("#,##0.00"), c92));
    for (const SumaCasillas &s : DisenoModelo390Actual().catalogo.sumas()) {
        if (s.destino.pagina < 2 || s.destino.pagina > 4)
            continue;
        long double partes = 0;
        for (const SumaCasillas::Termino &t : s.terminos)
            partes += t.signo * static_cast<long double>(
                                    guardado(DisenoModelo390Actual().catalogo.casilla(t.casilla).columna));
        const double total = guardado(DisenoModelo390Actual().catalogo.casilla(s.destino).columna);
        EXPECT_EQ(std::llround(double(partes) * 100), std::llround(total * 100)) << s.destino.casilla.toStdString();
        EXPECT_TRUE(alCentimo(total)) << s.destino.casilla.toStdString();
    }

    v.empresa.dialogos.clear();
    v.ventana.qvBotonConfirmarDeclaracionClick();
    ASSERT_EQ(v.textos(QStringLiteral("Aviso")).size(), 1) << v.todosLosTextos().join(' ').toStdString();
    const QString filado = QString::number(c92, 'g', 15);
    EXPECT_TRUE(leer(v.principal()).contains(("<ResTerrComun>" + filado + "</ResTerrComun>").toLatin1()))
        << leer(v.principal()).toStdString();
}

// A return whose box 92 holds more decimals than an amount does (as one
// kept before the territory's share was held to the cent) is refused at the
// confirmation naming it: nothing stored, no file. The refusal names a quota
// of page 2, open whatever box 93 holds (the percentages and box 93 are
// closed while it holds an amount in a stored return); the step it names,
// taken with real keys (another figure, then the one before), computes the
// share to the cent, and it is filed so.
TEST(ConfirmacionXmlModelo390, ABox92WithMoreDecimalsIsRefusedNamingAStepThatComputesItAgain)
{
    for (const bool conCasilla93 : {false, true}) {
        SCOPED_TRACE(conCasilla93 ? "con la casilla 93" : "sin la casilla 93");
        QTemporaryDir aeat;
        Instalacion instalacion(aeat.path());
        Ventana v;
        TeclearCasilla(v.ventana, QStringLiteral("P6_87_390"), QStringLiteral("33,33"));
        if (conCasilla93)
            TeclearCasilla(v.ventana, QStringLiteral("P6_93_390"), QStringLiteral("12,34"));
        ds::Field &c92 = v.empresa.datos.tModelo390_P6.fieldByName(QStringLiteral("P6_92_390"));
        const double alCentimo = c92.asFloat();
        ASSERT_NE(alCentimo, 0.0);
        c92.setAsFloat(alCentimo + 0.0031537);
        v.empresa.dialogos.clear();
        QTest::mouseClick(v.ventana.findChild<QWidget *>(QStringLiteral("qvBotonConfirmarDeclaracion")),
                          Qt::LeftButton);
        const QStringList errores = v.textos(QStringLiteral("ShowMessage"));
        ASSERT_EQ(errores.size(), 1) << v.todosLosTextos().join(' ').toStdString();
        EXPECT_EQ(errores[0],
                  QStringLiteral("La casilla 92 de la página 6 tiene %1, con más decimales de los 2 que lleva un "
                                 "importe: teclee otro importe en la casilla 02 de la página 2 y salga de ella para "
                                 "que se calcule de nuevo (después puede volver a teclear el que tenía) antes de "
                                 "confirmar la declaración.")
                      .arg(FormatearNumero(QStringLiteral("#,##0.0000000"), alCentimo + 0.0031537)));
        EXPECT_EQ(v.filasGuardadas(), 0);
        EXPECT_FALSE(QFile::exists(v.principal()));
        EXPECT_TRUE(QDir(aeat.path()).entryList(QDir::Files).isEmpty());

        TqvDBEdit *cuota = v.ventana.EditCasilla(QStringLiteral("P2_02_390"));
        ASSERT_TRUE(cuota->isEnabled());
        const QString antes = cuota->text();
        TeclearCasilla(v.ventana, QStringLiteral("P2_02_390"), QStringLiteral("1,23"));
        if (antes.isEmpty())
            VaciarEdit(v.ventana.PageControl1(), cuota, Qt::Key_Delete);
        else
            TeclearCasilla(v.ventana, QStringLiteral("P2_02_390"), antes);
        EXPECT_EQ(c92.asFloat(), alCentimo);
        v.empresa.dialogos.clear();
        QTest::mouseClick(v.ventana.findChild<QWidget *>(QStringLiteral("qvBotonConfirmarDeclaracion")),
                          Qt::LeftButton);
        ASSERT_EQ(v.textos(QStringLiteral("Aviso")).size(), 1) << v.todosLosTextos().join(' ').toStdString();
        EXPECT_TRUE(leer(v.principal()).contains(
            ("<ResTerrComun>" + QString::number(alCentimo, 'g', 15) + "</ResTerrComun>").toLatin1()))
            << leer(v.principal()).toStdString();
    }
}

// The column each element of the tree carries, by the path of element
// names from the root.
void caminosXml(const std::vector<NodoXml> &Nodos, const QString &Camino, QHash<QString, QString> &Caminos)
{
    for (const NodoXml &n : Nodos) {
        const QString camino = n.elemento.isEmpty() ? Camino : Camino + QLatin1Char('/') + n.elemento;
        if (n.tieneCampo()) {
            if (const Casilla *c = DisenoModelo390Actual().catalogo.buscar(n.campo); c && !Caminos.contains(c->columna))
                Caminos.insert(c->columna, camino);
        }
        caminosXml(n.hijos, camino, Caminos);
    }
}

// Odd cents in every box the totals add, stored, and a base typed with
// real keys: every total the agency checks against its boxes (pages 2 to 4
// and box 227) is, in the XML file, the sum of its filed elements to the
// cent (an element not filed counts 0).
TEST(ConfirmacionXmlModelo390, EveryTotalFiledIsTheSumOfItsFiledBoxes)
{
    QTemporaryDir aeat;
    Instalacion instalacion(aeat.path());
    Ventana v;
    QHash<QString, QString> caminos;
    caminosXml(ArbolXmlModelo390(QStringLiteral("2014")), QString(), caminos);
    // The boxes of the years from 2015 that the document has no element for
    // (535, 537, 661) at 0: the agency adds only the boxes it reads.
    totales390::centimosImpares(v.empresa.datos, [&](const QString &Columna) { return caminos.contains(Columna); });
    TeclearCasilla(v.ventana, QStringLiteral("P2_01_390"), QStringLiteral("1.234,57"));
    ASSERT_TRUE(v.todosLosTextos().isEmpty()) << v.todosLosTextos().join(' ').toStdString();
    v.ventana.qvBotonConfirmarDeclaracionClick();
    ASSERT_EQ(v.textos(QStringLiteral("Aviso")).size(), 1) << v.todosLosTextos().join(' ').toStdString();

    // Every element's text by its path (without the document's root).
    QHash<QString, QString> textos;
    QXmlStreamReader xml(leer(v.principal()));
    QStringList camino;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            camino << xml.name().toString();
        } else if (xml.isEndElement()) {
            camino.removeLast();
        } else if (xml.isCharacters() && !xml.isWhitespace()) {
            const QString clave = QLatin1Char('/') + camino.mid(1).join(QLatin1Char('/'));
            if (!textos.contains(clave))
                textos.insert(clave, xml.text().toString());
        }
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(textos.value(caminos.value(QStringLiteral("P2_01_390"))), QStringLiteral("1234.57"));
    totales390::totalesComoSusPartes([&](const QString &Columna) -> std::optional<double> {
        const QString texto = textos.value(caminos.value(Columna));
        if (!caminos.contains(Columna) || texto.isEmpty())
            return std::nullopt;
        bool leido = false;
        const double importe = texto.toDouble(&leido);
        EXPECT_TRUE(leido) << Columna.toStdString() << " " << texto.toStdString();
        return importe;
    });
}

} // namespace

namespace {

// Boxes 660 and 661 of page 4 have no element in the file of the years
// before 2015: the window shows them closed, and a figure stored in one
// earlier is refused at the confirmation naming it, nothing stored and no
// file written. A new return, which the notice asks for, leaves them empty,
// and box 64 is filed as the sum of its filed parts.
TEST(ConfirmacionXmlModelo390, AFigureStoredInABoxTheFileHasNoPlaceForIsRefusedNamingIt)
{
    const struct {
        const char *columna;
        const char *refusal;
    } casos[] = {
        {"P4_660_390", "La casilla 660 de la página 4 guarda 500,00, pero el fichero de este ejercicio no tiene sitio "
                       "para ella: pulse \"Nueva Liquidación\" para hacer de nuevo la declaración sin esa casilla."},
        {"P4_661_390", "La casilla 661 de la página 4 guarda 100,00, pero el fichero de este ejercicio no tiene sitio "
                       "para ella: pulse \"Nueva Liquidación\" para hacer de nuevo la declaración sin esa casilla."},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.columna);
        QTemporaryDir aeat;
        Instalacion instalacion(aeat.path());
        EmpresaModelo390 empresa(opciones());
        QDir(empresa.carpeta.path()).mkpath(QStringLiteral("Mod_Oficiales/Modelo390"));
        empresa.ejecutar(QStringLiteral("INSERT INTO MODELO390_P1 (P1_1_NIF_390, P1_2_EJERCICIO_390) VALUES "
                                        "('B00000000', 2014)"));
        // Box 64 adds 661, box 65 is 47 less 64: the totals as stored agree.
        const double importe = QString::fromLatin1(caso.columna) == QLatin1String("P4_661_390") ? 100 : 500;
        const double deducciones = importe == 100 ? 100 : 0;
        empresa.ejecutar(QStringLiteral("INSERT INTO MODELO390_P4 (%1, P4_64_390, P4_65_390) VALUES (%2, %3, %4)")
                             .arg(QString::fromLatin1(caso.columna))
                             .arg(importe)
                             .arg(deducciones)
                             .arg(-deducciones));
        TFormModelo390 ventana(empresa.datos);
        ventana.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
        // Shown as stored, and closed: neither box is offered this year.
        for (const char *columna : {"P4_660_390", "P4_661_390"})
            EXPECT_FALSE(ventana.EditCasilla(QString::fromLatin1(columna))->isEnabled()) << columna;
        EXPECT_EQ(ventana.EditCasilla(QString::fromLatin1(caso.columna))->text(),
                  importe == 100 ? QStringLiteral("100,00") : QStringLiteral("500,00"));

        empresa.dialogos.clear();
        QTest::mouseClick(ventana.findChild<QWidget *>(QStringLiteral("qvBotonConfirmarDeclaracion")), Qt::LeftButton);
        QStringList mensajes, avisos;
        for (const ui::DialogRequest &r : empresa.dialogos.shown())
            (r.kind == QLatin1String("Aviso") ? avisos : mensajes) << r.text;
        EXPECT_EQ(mensajes, QStringList{QString::fromUtf8(caso.refusal)});
        EXPECT_TRUE(avisos.isEmpty());
        EXPECT_TRUE(QDir(aeat.path()).isEmpty());
        EXPECT_TRUE(QDir(empresa.carpeta.path() + QStringLiteral("/Mod_Oficiales/Modelo390")).isEmpty());
        EXPECT_EQ(empresa.filas(QStringLiteral("SELECT P1_1_NIF_390 FROM MODELO390_P1")).value(0).value(0).toString(),
                  QStringLiteral("B00000000"));

        // The step the notice names.
        empresa.dialogos.clear();
        QTest::mouseClick(ventana.findChild<QWidget *>(QStringLiteral("qvBotonNuevaLiquidacion")), Qt::LeftButton);
        EXPECT_TRUE(ventana.EditCasilla(QString::fromLatin1(caso.columna))->text().isEmpty());
        empresa.dialogos.clear();
        QTest::mouseClick(ventana.findChild<QWidget *>(QStringLiteral("qvBotonConfirmarDeclaracion")), Qt::LeftButton);
        ASSERT_EQ(empresa.dialogos.kinds(), QStringList{QStringLiteral("Aviso")})
            << empresa.dialogos.shown().front().text.toStdString();
        const QString nif = empresa.empresa.fieldByName(QStringLiteral("DNI_EMP")).asString();
        const QString copia = aeat.path() + QStringLiteral("/MOD390_") + nif + QStringLiteral("_2014.xml");
        const QString sumDeducciones = xmllint({QStringLiteral("--xpath"), QStringLiteral("string(//SumDeducciones)"), copia});
        const QString casilla64 = ventana.EditCasilla(QStringLiteral("P4_64_390"))->text();
        EXPECT_DOUBLE_EQ(sumDeducciones.isEmpty() ? 0.0 : sumDeducciones.toDouble(),
                         casilla64.isEmpty() ? 0.0 : QString(casilla64).remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')).toDouble());
    }
}

} // namespace
