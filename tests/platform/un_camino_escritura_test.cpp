// Every file the program writes goes through ReplacementFile: each write
// and the final flush checked, then the rename. Other writers (Qt's own
// replacement, which tells success when its last flush fails on a full
// disk, a printer or a PDF writer given a file name, an image saved by
// name, settings objects, streams, C files, the spreadsheet library) would
// bring back a file cut short or announced whole; the few places that name
// a writer write into memory or into the temporary file the checked path
// then renames, and say why below. Files beside the program go through the
// routine that falls back on the user's data folder.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Permitido {
    const char *fichero; // below src/
    const char *porque;
};

struct Escritor {
    const char *que;
    const char *patron;
    std::vector<Permitido> permitidos;
};

const std::vector<Escritor> &escritores()
{
    static const std::vector<Escritor> tabla = {
        {"Qt's own replacement file", R"(\bQSaveFile\b)", {}},
        {"a C++ file stream", R"(\bstd::(basic_|w|)(o|)fstream\b)", {}},
        {"a C file", R"(\b(f|fd|fre|_w?f)open\s*\(|\bcreat\s*\(|\bmk(o|)s(|t)temps?\w*\s*\()", {}},
        {"a document, image or drawing writer",
         R"(\b(QTextDocumentWriter|QImageWriter|QSvgGenerator|QPictureIO|QLockFile)\b)",
         {}},
        {"a printer given its output file", R"(\bsetOutputFileName\s*\()", {}},
        {"a PDF writer",
         R"(\bQPdfWriter\b)",
         {{"platform/report/ReportPrint.cpp", "draws into the buffer the checked path then stores"}}},
        {"a report painted on a printer that may print to a file",
         R"(\bpaintReport\s*\()",
         {{"platform/report/ReportPainter.h", "declares it"},
          {"platform/report/ReportPainter.cpp", "defines it"},
          {"platform/report/ReportPrint.cpp", "a printer printing to a file goes to the checked path"}}},
        {"an image, pixmap, picture or page file saved by name",
         R"((\.|->)save\s*\(\s*[^)\s])",
         {{"printing/VistaPrevia.cpp", "the page file: PreparedReport::save, through the checked path"},
          {"printing/ModuloDatosInformes.cpp", "the page file: PreparedReport::save, through the checked path"}}},
        {"a file opened for writing",
         R"(\b(WriteOnly|ReadWrite|Append|Truncate|NewOnly)\b)",
         {{"platform/system/ReplacementFile.cpp", "the checked path's own temporary file"},
          {"platform/report/ReportFile.cpp", "the buffer a report file is built in"}}},
        {"a descriptor opened for writing",
         R"(\bO_(WRONLY|RDWR|CREAT|TRUNC|APPEND)\b)",
         {{"platform/system/LockFile.cpp", "a lock file: its content is never read, the lock is the descriptor"}}},
        {"a file renamed, copied or linked into place",
         R"(\bQFile::(copy|rename|link)\b|(\.|->)(rename|link)\s*\(|\bstd::filesystem::(copy\w*|rename|create_\w*link)\b|(^|[^\w.>])(::|std::)?(rename|link|symlink)\s*\()",
         {{"platform/system/ReplacementFile.cpp", "the checked path's rename"},
          {"platform/system/KeptFile.cpp", "the second name of a file kept whole, and putting it back"}}},
        {"a temporary file", R"(\bQTemporaryFile\b)",
         {{"platform/spreadsheet/XlsxWorkbook.cpp", "the library's workbook, handed to the checked path"},
          {"platform/spreadsheet/XlsxWorkbook.h", "holds that temporary file"}}},
        {"the spreadsheet library's workbook",
         R"(\bworkbook_new(_opt)?\b)",
         {{"platform/spreadsheet/XlsxWorkbook.cpp",
           "writes its temporary file, handed to the checked path once the library has closed it without error"}}},
        {"a settings object",
         R"(\bQSettings\b)",
         {{"app/VariosRegistro.cpp",
           "the machine's settings key of the suite (the registry on Windows): a value the suite expects, "
           "never a file the user chose"}}},
        // Settings the program keeps beside itself go to the user's data
        // folder when the program's folder takes no file (a program
        // installed for every user): only that routine names the folder to
        // write there. The others read what ships with the program, or store
        // a document whose refusal stops what the user asked for and is told.
        {"a file beside the program kept without the user's data folder to fall back on",
         R"(\bprogramFolder\b|\bapplicationDirPath\b|\bapplicationFilePath\b)",
         {{"platform/system/Places.h", "declares it"},
          {"platform/system/Places.cpp", "the executable's folder"},
          {"platform/system/BesideProgram.cpp", "the program's folder first, the user's data folder when it refuses"},
          {"platform/system/IniBesideProgram.cpp",
           "a file another program reads only beside this one: written there alone, a refusal told"},
          {"app/VariosSistema.cpp", "reads the help pages shipped with the program"},
          {"app/ModuloSesion.cpp", "starts the suite's process program and reads the templates shipped with it"},
          {"shell/FormPrincipal.cpp", "reads the logo shipped with the program"},
          {"modelo390/engine/ValidadorXmlModelo390.cpp", "runs the agency's validator shipped with the program"},
          {"printing/VistaPrevia.cpp", "starts the e-mail sender installed with the program, in its folder"},
          {"modelo390/engine/DeclaracionModelo390_2012.cpp",
           "the stored returns' documents: the user's data, a refusal stops the save and is told"},
          {"modelo390/engine/DestinosFicheroXml.cpp",
           "the stored returns' documents: the user's data, a refusal stops the save and is told"},
          {"modelo390/engine/OtrosXmlModelo390_2012.cpp",
           "the 2012 returns' extra data, kept with their documents: a refusal stops the save and is told"},
          {"printing/ImprimirFormulario.cpp",
           "the hand-off file and the attachment the e-mail sender reads beside the program: a refusal stops "
           "the sending and is told"}}},
        {"a program's output sent to a file",
         R"(\bsetStandard(Output|Error)File\s*\()",
         {{"platform/system/WaitedProgram.cpp", "the null device: nothing is written"}}},
    };
    return tabla;
}

// The writers a source text names, by what they are.
QStringList escritoresEn(const QString &Texto, const QString &Relativa = QString())
{
    QStringList hallados;
    for (const Escritor &e : escritores()) {
        bool permitido = false;
        for (const Permitido &p : e.permitidos)
            permitido = permitido || Relativa == QLatin1String(p.fichero);
        const QRegularExpressionMatch m =
            QRegularExpression(QString::fromLatin1(e.patron), QRegularExpression::MultilineOption).match(Texto);
        if (!permitido && m.hasMatch())
            hallados << QStringLiteral("%1 (\"%2\")").arg(QLatin1String(e.que), m.captured().trimmed());
    }
    return hallados;
}

// Each kind of writer a new piece of code could bring is caught, and what
// only looks like one is not.
TEST(UnCaminoDeEscritura, TheScanKnowsEveryKindOfWriter)
{
    const char *escritores[] = {
        "QSaveFile f(ruta);",
        "std::ofstream out(ruta.toStdString());",
        "std::fstream io(nombre);",
        "FILE *f = fopen(nombre, \"w\");",
        "int fd = creat(nombre, 0644);",
        "char plantilla[] = \"xXXXXXX\"; mkstemp(plantilla);",
        "QImageWriter w(ruta); w.write(imagen);",
        "QTextDocumentWriter w(ruta);",
        "QLockFile bloqueo(ruta);",
        "printer.setOutputFileName(ruta);",
        "impresora->setOutputFileName(QStringLiteral(\"x.pdf\"));",
        "QPdfWriter writer(ruta);",
        "paintReport(informe, impresora);",
        "imagen.save(ruta);",
        "vista.grab().save(carpeta + \"x.png\");",
        "pixmap->save(ruta, \"PNG\");",
        "fichero.open(QIODevice::WriteOnly);",
        "f.open(QFile::ReadWrite | QFile::Truncate);",
        "log.open(QIODevice::Append);",
        "::open(nombre, O_WRONLY | O_CREAT, 0644);",
        "QFile::copy(origen, destino);",
        "QFile::rename(temporal, ruta);",
        "fichero.rename(ruta);",
        "std::rename(a, b);",
        "::link(a, b);",
        "std::filesystem::copy_file(a, b);",
        "QTemporaryFile temporal;",
        "lxw_workbook *w = workbook_new(nombre);",
        "workbook_new_opt(nombre, &opciones);",
        "QSettings ajustes(ruta, QSettings::IniFormat);",
        "proceso.setStandardOutputFile(ruta);",
        "IniFile ini(places::programFolder() + kFichero);",
        "ReplacementFile::replace(QCoreApplication::applicationDirPath() + \"/x.ini\", texto);",
    };
    for (const char *e : escritores)
        EXPECT_FALSE(escritoresEn(QString::fromLatin1(e)).isEmpty()) << "not caught: " << e;

    const char *inocentes[] = {
        "painter.save();",
        "ini.save();",
        "book.save();",
        "QPixmap trozo = glifo.copy(0, 0, 8, 8);",
        "fichero.open(QIODevice::ReadOnly);",
        "// Appends the line to the record.",
        "rx.append();",
        "printer.outputFileName();",
        "QPrinter impresora(info);",
        "renamed = true;",
    };
    for (const char *i : inocentes)
        EXPECT_TRUE(escritoresEn(QString::fromLatin1(i)).isEmpty())
            << i << ": " << escritoresEn(QString::fromLatin1(i)).join(QLatin1Char(' ')).toStdString();
}

TEST(UnCaminoDeEscritura, NoFileIsWrittenOutsideTheCheckedReplacementPath)
{
    const QString raiz = QStringLiteral(NUBRA_SOURCE_DIR "/src/");
    QStringList leidos;
    QDirIterator fuentes(raiz, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                         QDirIterator::Subdirectories);
    while (fuentes.hasNext()) {
        const QString ruta = fuentes.next();
        const QString relativa = ruta.mid(raiz.size());
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << ruta.toStdString();
        const QString texto = QString::fromUtf8(f.readAll());
        leidos << relativa;
        for (const QString &e : escritoresEn(texto, relativa))
            ADD_FAILURE() << relativa.toStdString() << " writes a file by itself: " << e.toStdString();
        // An allowance whose file no longer names the writer goes too.
        for (const Escritor &e : escritores())
            for (const Permitido &p : e.permitidos)
                if (relativa == QLatin1String(p.fichero))
                    EXPECT_TRUE(QRegularExpression(QString::fromLatin1(e.patron), QRegularExpression::MultilineOption)
                                    .match(texto)
                                    .hasMatch())
                        << p.fichero << " no longer names " << e.que << ": drop its allowance";
    }
    EXPECT_GT(leidos.size(), 100);
    for (const Escritor &e : escritores())
        for (const Permitido &p : e.permitidos)
            EXPECT_TRUE(leidos.contains(QLatin1String(p.fichero))) << p.fichero << " is gone: drop its allowance";
}

} // namespace
