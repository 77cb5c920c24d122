// The template exchange files: the global export of a fixture's templates
// and the upgrade's import of that folder into a fresh database, hostile
// index files, and a second start.
#include "report_fixture.h"

#include "app/ImportacionPlantillas.h"
#include "app/ModuloSesion.h"
#include "app/RegistroPlantilla.h"
#include "platform/firebird/Statement.h"
#include "platform/system/Places.h"
#include "printing/ExportacionPlantillas.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDatabase.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The export writes into the folder named by this string, and importar passes the same string to
// Actualizar_FL, so both sides of a test use one folder.
const QString kVersion = QStringLiteral("131110");

// Each test gets a fresh temporary program folder with an empty Formularios_Listados/<kVersion>
// folder in it; that folder is where the export writes and what the import reads.
class IntercambioPlantillasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The program folder is global state. It is set with a trailing separator, as the other
        // fixtures set it.
        places::setProgramFolder(programa.path() + QLatin1Char('/'));
        carpeta = programa.path() + QStringLiteral("/Formularios_Listados/") + kVersion;
        // mkpath also makes Formularios_Listados. A failed assert here ends the test before any
        // export or import runs.
        ASSERT_TRUE(QDir().mkpath(carpeta));
    }
    // The program folder is cleared because QTemporaryDir removes the folder when the fixture is
    // destroyed; later tests must not see the deleted path.
    void TearDown() override { places::setProgramFolder(QString()); }

    // Name, document, notes and type of every template of a table, by name.
    static QStringList plantillas(const TempDatabase &db, const QString &tabla)
    {
        // Each call opens its own session, so it sees only what other sessions have committed.
        TDatosSesion sesion;
        db.open(sesion.BaseDatos);
        fb::Statement q(&sesion.BaseDatos, &sesion.IBTransaccion);
        // Any table name other than FORMULARIOS is read with the LISTADOS columns.
        const bool formularios = tabla == QStringLiteral("FORMULARIOS");
        q.setSql(QStringLiteral("SELECT NOMBRE, %1, OBSERVACIONES, %2 FROM %3 ORDER BY NOMBRE")
                     .arg(formularios ? QStringLiteral("FORMULARIO") : QStringLiteral("LISTADO"),
                          formularios ? QStringLiteral("TIPOFORMULARIO") : QStringLiteral("TIPOLISTADO"), tabla));
        // The transaction must be active before the statement runs.
        sesion.IBTransaccion.ensureStarted();
        q.execute();
        QStringList out;
        // Each row becomes "name|hex of the document|notes|type". The hex lets binary documents be
        // compared as plain strings. The ORDER BY makes the lists of two databases comparable
        // element by element.
        for (const auto &fila : q.rows())
            out << QStringLiteral("%1|%2|%3|%4")
                       .arg(fila.at(0).toString(), QString::fromLatin1(fila.at(1).toByteArray().toHex()),
                            fila.at(2).toString(), fila.at(3).toString());
        return out;
    }

    // formularios picks the table: true exports FORMULARIOS, false exports LISTADOS (written to
    // Listados.QRX). The callback decides, by name, which listed templates are marked for export.
    void exportar(const TempDatabase &db, bool formularios, const std::function<bool(const QString &)> &elegir)
    {
        TDatosSesion sesion;
        db.open(sesion.BaseDatos);
        QList<PlantillaExportable> lista = PlantillasParaExportar(sesion.BaseDatos, sesion.IBTransaccion, formularios);
        for (PlantillaExportable &p : lista)
            p.Seleccion = elegir(p.Nombre);
        ExportarPlantillas(lista, carpeta, formularios);
    }

    // The upgrade's import of the version, as the administrator.
    void importar(const TempDatabase &db)
    {
        TDatosSesion sesion;
        // The upgrade's import runs only in a session opened as the administrator.
        db.open(sesion.BaseDatos, TempDatabase::adminName());
        sesion.Actualizar_FL(kVersion);
    }

    // Removed with its contents when the fixture is destroyed.
    QTemporaryDir programa;
    QString carpeta;
    // Records every notice and question shown; the tests check its shown() list.
    ScriptedDialogs dialogs;
};

// Templates of ours go out and come back byte for byte; a document of
// another engine (the suite's own binary streams) is exported as stored,
// byte for byte too, and refused by the import, which names it.
TEST_F(IntercambioPlantillasTest, ExportAndImportGiveTheSameTemplatesByteForByte)
{
    TempDatabase origen;
    // The length is given explicitly because the data holds NUL bytes; the const char* constructor
    // alone would stop at the first one.
    const QByteArray binario("\x00\x01\xff\xfeTPF0", 8);
    // Rows go in without documents; the documents are set below through parameters, so binary
    // bytes are not written as SQL text.
    origen.run(QStringLiteral("INSERT INTO FORMULARIOS (IDFORMULARIOS, NOMBRE, OBSERVACIONES, TIPOFORMULARIO) "
                              "VALUES (1, 'BORRADOR 349', 'Borrador del modelo', 349);"
                              "INSERT INTO FORMULARIOS (IDFORMULARIOS, NOMBRE, TIPOFORMULARIO) "
                              "VALUES (2, 'Carta ñandú', 0);"
                              "INSERT INTO FORMULARIOS (IDFORMULARIOS, NOMBRE, TIPOFORMULARIO) "
                              "VALUES (3, 'QuickReport', 0);"
                              "INSERT INTO LISTADOS (IDLISTADOS, NOMBRE, TIPOLISTADO) "
                              "VALUES (1, 'Conceptos', 1100);"));
    // The documents (a binary one among them) through the tables' own
    // statements.
    {
        TDatosSesion sesion;
        origen.open(sesion.BaseDatos);
        const QByteArray plantilla = report_fixture::listingTemplate();
        const struct {
            const char *sql;
            QByteArray documento;
        } documentos[] = {
            {"UPDATE FORMULARIOS SET FORMULARIO = :D WHERE IDFORMULARIOS = 1", plantilla},
            {"UPDATE FORMULARIOS SET FORMULARIO = :D WHERE IDFORMULARIOS = 2",
             QByteArray(plantilla).replace("<report ", "<report font=\"Arial\" ")},
            {"UPDATE FORMULARIOS SET FORMULARIO = :D WHERE IDFORMULARIOS = 3", binario},
            {"UPDATE LISTADOS SET LISTADO = :D WHERE IDLISTADOS = 1", plantilla + "<!-- conceptos -->"},
        };
        // The updates run in one transaction.
        sesion.IBTransaccion.ensureStarted();
        for (const auto &d : documentos) {
            // Each update gets its own statement.
            fb::Statement u(&sesion.BaseDatos, &sesion.IBTransaccion);
            u.setSql(QString::fromLatin1(d.sql));
            u.setParam(QStringLiteral("D"), d.documento);
            u.execute();
        }
        // The commit is needed because exportar and plantillas open sessions of their own and
        // would not see uncommitted documents.
        sesion.IBTransaccion.commit();
    }
    // Every template of both tables is selected, so the index for FORMULARIOS has three records,
    // QuickReport included.
    const auto todas = [](const QString &) { return true; };
    exportar(origen, true, todas);
    exportar(origen, false, todas);
    EXPECT_TRUE(QFile::exists(carpeta + QStringLiteral("/Carta ñandú.QR2")));
    QFile quickReport(carpeta + QStringLiteral("/QuickReport.QR2"));
    ASSERT_TRUE(quickReport.open(QIODevice::ReadOnly));
    EXPECT_EQ(quickReport.readAll(), binario);
    // The index keeps a record for QuickReport even though its document is not a template of this
    // program: three fixed-size records.
    EXPECT_EQ(QFileInfo(carpeta + QStringLiteral("/Formularios.QRX")).size(), 3 * TRegistro::Tamano);

    TempDatabase destino;
    importar(destino);
    // Only one notice, the refusal of QuickReport; the other templates import silently.
    ASSERT_EQ(dialogs.shown().size(), 1u);
    const QString aviso = dialogs.shown()[0].text;
    EXPECT_TRUE(aviso.contains(QStringLiteral("plantilla \"QuickReport\" (documento \"QuickReport.QR2\")"))
                && aviso.contains(QStringLiteral("El documento no es una plantilla de informe de este programa.")))
        << qPrintable(aviso);
    // The negative lookahead drops the QuickReport row from the source list; the destination must
    // equal the rest.
    EXPECT_EQ(plantillas(destino, QStringLiteral("FORMULARIOS")),
              plantillas(origen, QStringLiteral("FORMULARIOS")).filter(QRegularExpression(QStringLiteral("^(?!QuickReport\\|)"))));
    EXPECT_EQ(plantillas(destino, QStringLiteral("LISTADOS")), plantillas(origen, QStringLiteral("LISTADOS")));
    // Exactly two rows: the lookahead removed one row and no more.
    EXPECT_EQ(plantillas(destino, QStringLiteral("FORMULARIOS")).size(), 2);

    // A second start: the version is remembered, so an edited template stays.
    destino.run(QStringLiteral("UPDATE FORMULARIOS SET FORMULARIO = 'editado' WHERE NOMBRE = 'BORRADOR 349';"));
    {
        TDatosSesion sesion;
        destino.open(sesion.BaseDatos, TempDatabase::adminName());
        // A second upgrade in a new administrator session. The stored version keeps the import
        // from running again, so it does not overwrite the edited document.
        sesion.ActualizarBD();
    }
    const QStringList despues = plantillas(destino, QStringLiteral("FORMULARIOS"));
    // The document is matched as hex because plantillas hex-encodes it.
    EXPECT_TRUE(despues.filter(QStringLiteral("BORRADOR 349|") + QString::fromLatin1(QByteArray("editado").toHex())).size() == 1)
        << qPrintable(despues.join(QLatin1Char('\n')));
}

TEST_F(IntercambioPlantillasTest, FileNamesAreSafeAndDistinctAndUnselectedDocumentsAreDeleted)
{
    // usados is shared across the cases, so later names that clash with earlier files get a
    // number. "A-B" follows "A/B", which already produced A-B.QR2, so it gets "A-B (2).QR2".
    // Likewise the empty name after ".." (both become "Plantilla") gets "Plantilla (2).QR2".
    QStringList usados;
    const struct {
        const char *nombre;
        const char *fichero;
    } casos[] = {
        {"A/B", "A-B.QR2"},       {"A-B", "A-B (2).QR2"},  {"a:b*c?", "a-b-c-.QR2"}, {"..", "Plantilla.QR2"},
        {"x..y", "x-y.QR2"},      {"fin. ", "fin.QR2"},   {"", "Plantilla (2).QR2"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(NombreFicheroPlantilla(QString::fromUtf8(c.nombre), usados), QString::fromUtf8(c.fichero)) << c.nombre;

    TempDatabase origen;
    // 'Uno/Dos' has a document and 'Vacio' has none. With nothing selected, both must still appear
    // in the index.
    origen.run(QStringLiteral("INSERT INTO LISTADOS (IDLISTADOS, NOMBRE, LISTADO, TIPOLISTADO) VALUES (1, 'Uno/Dos', 'doc', 0);"
                              "INSERT INTO LISTADOS (IDLISTADOS, NOMBRE, TIPOLISTADO) VALUES (2, 'Vacio', 0);"));
    // An empty leftover file under the name the export gives 'Uno/Dos'; because the template is
    // not selected, the export must delete it.
    QFile viejo(carpeta + QStringLiteral("/Uno-Dos.QR2"));
    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
    viejo.close();
    // An index left by a larger export is replaced whole.
    QFile indice(carpeta + QStringLiteral("/Listados.QRX"));
    ASSERT_TRUE(indice.open(QIODevice::WriteOnly));
    // Five zero records: if the new index were written over the old one in place, three stale
    // records would remain after the two new ones.
    indice.write(QByteArray(5 * TRegistro::Tamano, '\0'));
    indice.close();
    exportar(origen, false, [](const QString &) { return false; });
    EXPECT_FALSE(QFile::exists(carpeta + QStringLiteral("/Uno-Dos.QR2")));
    QFile leido(carpeta + QStringLiteral("/Listados.QRX"));
    ASSERT_TRUE(leido.open(QIODevice::ReadOnly));
    QStringList errores;
    // Problems found while parsing are added to errores rather than thrown.
    const QList<TRegistro> registros = LeerIndicePlantillas(leido.readAll(), errores);
    EXPECT_TRUE(errores.isEmpty());
    ASSERT_EQ(registros.size(), 2);
    EXPECT_EQ(registros[0].NombreFL, QStringLiteral("Uno-Dos"));
    EXPECT_EQ(registros[0].NombreFichero, QStringLiteral("Uno-Dos.QR2"));
    // A type-0 template is listed under the type name "Libre".
    EXPECT_EQ(registros[0].NombreTipo, QStringLiteral("Libre"));
    EXPECT_FALSE(registros[0].Seleccionado);
}

TEST_F(IntercambioPlantillasTest, AHostileIndexImportsNothingItShouldNotAndSaysWhy)
{
    // Each hostile record is selected, so only the import's own checks can keep it out.
    const auto registro = [](const QString &nombre, const QString &fichero) {
        TRegistro r;
        r.NombreFL = nombre;
        r.NombreFichero = fichero;
        r.Seleccionado = true;
        return r;
    };
    // This file lies one level above the version folder. "../secreto.QR2" and its absolute path
    // both reach it, and neither may be imported.
    QFile fuera(programa.path() + QStringLiteral("/Formularios_Listados/secreto.QR2"));
    ASSERT_TRUE(fuera.open(QIODevice::WriteOnly));
    fuera.write("secreto");
    fuera.close();
    QFile bueno(carpeta + QStringLiteral("/bueno.QR2"));
    ASSERT_TRUE(bueno.open(QIODevice::WriteOnly));
    bueno.write(report_fixture::listingTemplate());
    bueno.close();
    // Not a template of ours, and one of ours cut short.
    QFile basura(carpeta + QStringLiteral("/basura.QR2"));
    ASSERT_TRUE(basura.open(QIODevice::WriteOnly));
    basura.write("documento");
    basura.close();
    QFile cortado(carpeta + QStringLiteral("/cortado.QR2"));
    ASSERT_TRUE(cortado.open(QIODevice::WriteOnly));
    cortado.write(report_fixture::listingTemplate().left(200));
    cortado.close();
    // Seven complete records. "SIN NOMBRE" has an empty file name, and "NO EXISTE" names a file
    // that is absent.
    QByteArray contenido = EscribirIndicePlantillas({
        registro(QStringLiteral("SUBE"), QStringLiteral("../secreto.QR2")),
        registro(QStringLiteral("ABSOLUTO"), fuera.fileName()),
        registro(QStringLiteral("SIN NOMBRE"), QString()),
        registro(QStringLiteral("NO EXISTE"), QStringLiteral("falta.QR2")),
        registro(QStringLiteral("BASURA"), QStringLiteral("basura.QR2")),
        registro(QStringLiteral("CORTADO"), QStringLiteral("cortado.QR2")),
        registro(QStringLiteral("BUENO"), QStringLiteral("bueno.QR2")),
    });
    // 100 bytes are fewer than one record's 464, so the reader reports "Registro 8: registro
    // incompleto" after the seven full records.
    contenido += QByteArray(100, 'x'); // a short record at the end
    QFile indice(carpeta + QStringLiteral("/Formularios.QRX"));
    ASSERT_TRUE(indice.open(QIODevice::WriteOnly));
    indice.write(contenido);
    indice.close();

    TempDatabase destino;
    importar(destino);
    const QStringList guardadas = plantillas(destino, QStringLiteral("FORMULARIOS"));
    // Only BUENO passes. Each other record is refused, and one notice gathers every reason.
    ASSERT_EQ(guardadas.size(), 1);
    EXPECT_TRUE(guardadas[0].startsWith(QStringLiteral("BUENO|")));
    ASSERT_EQ(dialogs.shown().size(), 1u);
    const QString aviso = dialogs.shown()[0].text;
    // Each reason must appear in that single notice, including the load error of each bad
    // document.
    for (const char *motivo : {"\"SUBE\"", "\"ABSOLUTO\"", "\"SIN NOMBRE\"", "\"NO EXISTE\"", "Registro 8: registro incompleto",
                               "plantilla \"BASURA\" (documento \"basura.QR2\")",
                               "basura.QR2 no se puede cargar: El documento no es una plantilla de informe de este programa.",
                               "plantilla \"CORTADO\" (documento \"cortado.QR2\")", "cortado.QR2 no se puede cargar: Plantilla no válida (línea"})
        EXPECT_TRUE(aviso.contains(QString::fromUtf8(motivo))) << motivo << "\n" << qPrintable(aviso);
}

TEST_F(IntercambioPlantillasTest, TheRecordCodecKeepsItsOffsets)
{
    TRegistro r;
    r.NombreTipo = QStringLiteral("Modelo 349");
    // 64 characters, so the stored name keeps the first 50.
    r.NombreFL = QStringLiteral("Año ") + QString(60, QLatin1Char('x')); // cut to 50
    r.NombreFichero = QStringLiteral("f.QR2");
    r.Notas = QStringLiteral("€");
    r.Seleccionado = true;
    r.Tipo = -2;
    const QByteArray b = r.codificar();
    // Every record encodes to the same 464 bytes, whatever its strings.
    ASSERT_EQ(b.size(), 464);
    // Strings are stored with a length byte first: 10 for "Modelo 349", then its characters.
    EXPECT_EQ(b.mid(0, 11), QByteArray("\x0aModelo 349"));
    // NombreFL's length byte sits at 51, because NombreTipo takes bytes 0 to 50 (1 length byte
    // plus 50 characters).
    EXPECT_EQ(quint8(b[51]), 50);
    EXPECT_EQ(quint8(b[53]), 0xF1); // "ñ" in the ANSI code page
    // NombreFichero starts at 102, the next 51-byte slot after NombreFL.
    EXPECT_EQ(b.mid(102, 6), QByteArray("\x05" "f.QR2"));
    // At 355 Notas holds length 1 and then a single byte for the euro sign in the code page.
    EXPECT_EQ(b.mid(355, 2), QByteArray("\x01\x80"));
    // Seleccionado is one byte, 1 for true.
    EXPECT_EQ(b[456], '\x01');
    // Tipo is four bytes, low byte first: -2 is 0xFFFFFFFE, stored as FE FF FF FF.
    EXPECT_EQ(b.mid(460, 4), QByteArray("\xfe\xff\xff\xff", 4));
    const TRegistro leido = TRegistro::decodificar(b);
    // Decoding gives back the truncated 50 characters, not the original name.
    EXPECT_EQ(leido.NombreFL, r.NombreFL.left(50));
    EXPECT_EQ(leido.Notas, r.Notas);
    EXPECT_EQ(leido.Tipo, -2);
    r.Notas = QStringLiteral("漢");
    // A character the code page cannot hold makes the encoder throw instead of writing a record.
    EXPECT_THROW(r.codificar(), ErrorIndicePlantillas);
}

} // namespace
