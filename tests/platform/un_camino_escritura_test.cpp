// Every file the program writes goes through ReplacementFile: each write
// and the final flush checked, then the rename. Other writers (Qt's own
// replacement, which tells success when its last flush fails on a full
// disk, streams, C files) would bring back a file cut short or announced
// whole; the few places that name a writer write into memory or into the
// temporary file the checked path then renames.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

struct Escritor {
    const char *patron;
    QStringList permitidos; // below src/, with why
};

TEST(UnCaminoDeEscritura, NoFileIsWrittenOutsideTheCheckedReplacementPath)
{
    const Escritor escritores[] = {
        {R"(\bQSaveFile\b)", {}},
        {R"(\bstd::(o|)fstream\b)", {}},
        {R"(\bf(re|)open\s*\()", {}},
        {R"(\bQTextDocumentWriter\b)", {}},
        {R"(\bsetOutputFileName\s*\()", {}},
        // The checked path's own file, and the buffer a PDF is drawn into.
        {R"(\bWriteOnly\b)",
         {QStringLiteral("platform/system/ReplacementFile.cpp"), QStringLiteral("platform/report/ReportFile.cpp")}},
        // Drawn into that buffer.
        {R"(\bQPdfWriter\b)", {QStringLiteral("platform/report/ReportPrint.cpp")}},
        // The workbook library writes its temporary file, handed to the
        // checked path once the library has closed it without error.
        {R"(\bworkbook_new\b)", {QStringLiteral("platform/spreadsheet/XlsxWorkbook.cpp")}},
    };
    const QString raiz = QStringLiteral(NUBRA_SOURCE_DIR "/src/");
    int leidos = 0;
    QDirIterator fuentes(raiz, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                         QDirIterator::Subdirectories);
    while (fuentes.hasNext()) {
        const QString ruta = fuentes.next();
        const QString relativa = ruta.mid(raiz.size());
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << ruta.toStdString();
        const QString texto = QString::fromUtf8(f.readAll());
        ++leidos;
        for (const Escritor &e : escritores) {
            if (e.permitidos.contains(relativa))
                continue;
            const QRegularExpressionMatch m = QRegularExpression(QString::fromLatin1(e.patron)).match(texto);
            EXPECT_FALSE(m.hasMatch()) << relativa.toStdString() << " writes a file by itself: \""
                                       << m.captured().toStdString() << "\"";
        }
    }
    EXPECT_GT(leidos, 100);
}

} // namespace
