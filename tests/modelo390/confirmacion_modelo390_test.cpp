// "  Confirmar y Validar Declaración" over a generated company: the pages
// stored in one transaction, the fixed-width file read back field by field
// against the record tables, a second confirmation, a folder that cannot be
// written, and no return.
#include "carga_iva_caja_esperada.h"
#include "carga_paginas67_esperada.h"
#include "empresa_modelo390.h"
#include "posiciones_importes_fichero.h"
#include "teclear_casilla.h"
#include "totales_comprobados.h"

#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/DisenoFicheroModelo390.h"
#include "modelo390/engine/DisenoModelo390.h"
#include "modelo390/engine/DisenoModelo390Actual.h"
#include "components/qvDBEdit.h"
#include "modelo390/Modelo390.h"
#include "platform/dataset/Field.h"
#include "platform/system/Places.h"
#include "platform/system/ReplacementFile.h"
#include "platform/ui/EventGuard.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <iostream>
#include <unistd.h>

namespace
{

using empresa390::EmpresaModelo390;

const QString NifDelDesarrollador = QStringLiteral("A1234567B");

// Each company is generated from the same seed with 200 VAT-book entries. Only the fiscal year and
// the natural-person flag vary between tests.
fixtures::DemoCompanyOptions opciones(int ejercicio = 2016, bool personaFisica = false)
{
    fixtures::DemoCompanyOptions o;
    o.seed = 3907;
    o.vatBookEntries = 200;
    o.fiscalYear = ejercicio;
    o.naturalPerson = personaFisica;
    return o;
}

// The installation's settings in a folder of the test, holding the
// developer's tax id; the AEAT folder where the test says.
class Instalacion
{
public:
    explicit Instalacion(const QString &CarpetaAeat, bool ConNif = true)
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, ajustes.path());
        if (ConNif)
            GuardarClaveRegistro(ClaveRegistroPrograma, QStringLiteral("NifDesarrollador"), NifDelDesarrollador,
                                 rdString);
        places::setAeatFolder(CarpetaAeat);
    }
    // Clearing the AEAT folder when the object goes means a later test in the same process does
    // not inherit this test's folder, which may already be deleted.
    ~Instalacion() { places::setAeatFolder(QString()); }

    // Built before the constructor body runs, so its path is ready for QSettings::setPath. It is
    // removed with the object, and the settings written into it go with it.
    QTemporaryDir ajustes;
};

// The button's handler as the window's event loop runs it: a reported
// error ends it with a silent abort.
void confirmar(TFormModelo390 &ventana)
{
    // Tests that use this read a failed confirmation from the scripted dialogs instead of catching
    // anything.
    ui::guardEvent([&] { ventana.qvBotonConfirmarDeclaracionClick(); });
}

// Collects the text of every dialog of the given kind, in the order shown. The list is empty when
// none was shown.
QStringList textos(const ScriptedDialogs &d, const QString &tipo)
{
    QStringList t;
    for (const ui::DialogRequest &r : d.shown())
        if (r.kind == tipo)
            t << r.text;
    return t;
}

// Maps each column name of the page's current record to its value as the dataset holds it.
// Expected values are therefore worked out from what the confirmation had on screen.
QVariantMap filaPagina(TDatosModelo390 &datos, int pagina)
{
    QVariantMap fila;
    for (ds::Field *f : datos.PaginaModelo390(pagina).fields())
        fila.insert(f->fieldName(), f->value());
    return fila;
}

QString mayusculasAZ(QString t)
{
    for (QChar &c : t)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    return t;
}

// The column of the page table that stores the box.
QString columna(const ClaveCasilla &casilla)
{
    return DisenoModelo390Actual().catalogo.casilla(casilla).columna;
}

// What a field must hold, worked out here from the stored row and the
// record table alone.
QString esperado(const CampoFichero &c, const QVariantMap &fila, bool aplica)
{
    // A field that does not apply is filled with zeros or blanks of the field's width, depending
    // on its rule.
    const QString zeros(c.Ancho, QLatin1Char('0'));
    const QString blancos(c.Ancho, QLatin1Char(' '));
    const auto valor = [&](const ClaveCasilla &casilla) { return fila.value(columna(casilla)); };
    // A box on page 0 means the field has no box, so its text is empty.
    const auto texto = [&](const ClaveCasilla &casilla) {
        return casilla.pagina != 0 ? valor(casilla).toString() : QString();
    };
    // Cents are rounded from the absolute value, so -1234.5 gives 123450.
    const auto centimos = [&] { return std::llround(std::fabs(valor(c.Casilla).toDouble()) * 100); };
    switch (c.Regla) {
    case ReglaCampo::Literal: return QString::fromLatin1(c.Texto).leftJustified(c.Ancho);
    case ReglaCampo::ConSigno: {
        if (!aplica)
            return zeros;
        const bool negativo = valor(c.Casilla).toDouble() < 0 && centimos() > 0;
        return QLatin1String(negativo ? "N" : "0") + QStringLiteral("%1").arg(centimos(), 16, 10, QLatin1Char('0'));
    }
    // Here a negative amount loses its sign: -0.5 is written as 50 cents.
    case ReglaCampo::SinSigno:
        return aplica ? QStringLiteral("%1").arg(centimos(), c.Ancho, 10, QLatin1Char('0')) : zeros;
    // The text is uppercased, cut to the width and padded with blanks on the right. The Ejercicio
    // rule does exactly the same.
    case ReglaCampo::BlancosDerecha:
    case ReglaCampo::Ejercicio:
        return aplica ? mayusculasAZ(texto(c.Casilla)).left(c.Ancho).leftJustified(c.Ancho) : blancos;
    // The same as the case above, but padded with blanks on the left.
    case ReglaCampo::BlancosIzquierda:
        return aplica ? mayusculasAZ(texto(c.Casilla)).left(c.Ancho).rightJustified(c.Ancho) : blancos;
    // Zero-padded text is not uppercased. "a12" stays as typed and is cut, or padded on the left
    // with zeros.
    case ReglaCampo::CerosIzquierda:
        return aplica ? texto(c.Casilla).left(c.Ancho).rightJustified(c.Ancho, QLatin1Char('0')) : zeros;
    // An invalid date, or one on or before 30 December 1899, is written as zeros. The time is
    // dropped: 5 March 2015 at 9:30 gives "05032015".
    case ReglaCampo::Fecha: {
        const QDate d = valor(c.Casilla).toDateTime().date();
        return aplica && d.isValid() && d > QDate(1899, 12, 30) ? d.toString(QStringLiteral("ddMMyyyy")) : zeros;
    }
    // Only the text "X" in the box picks c.Texto. Any other text, or a field that does not apply,
    // picks c.Otro.
    case ReglaCampo::Marca:
        return QString::fromLatin1(aplica && texto(c.Casilla) == QLatin1String("X") ? c.Texto : c.Otro);
    // The first box wins. If it is filled, Texto is used; otherwise a filled second box gives
    // Otro2; otherwise Otro.
    case ReglaCampo::MarcaNoVacia:
        if (!aplica)
            return QString::fromLatin1(c.Otro);
        if (!texto(c.Casilla).isEmpty())
            return QString::fromLatin1(c.Texto);
        return QString::fromLatin1(!texto(c.Casilla2).isEmpty() ? c.Otro2 : c.Otro);
    // Written whether or not its condition holds. A tax id shorter than nine characters gets one
    // zero in front, then it is cut to nine and blank-padded on the left. So "1234567A" becomes
    // "01234567A", and a seven-character "1234567" becomes " 01234567".
    case ReglaCampo::NifDeclarante: {
        QString nif = mayusculasAZ(texto(c.Casilla));
        if (nif.size() < 9)
            nif.prepend(QLatin1Char('0'));
        return nif.left(9).rightJustified(9);
    }
    // The surname and the name are joined by one blank, or the name stands alone when the surname
    // is empty. The result is uppercased, cut and blank-padded to the width, and it is written
    // even when the condition does not hold.
    case ReglaCampo::NombreRepresentante: {
        const QString ap = texto(c.Casilla), nom = texto(c.Casilla2);
        return mayusculasAZ(ap.isEmpty() ? nom : ap + QLatin1Char(' ') + nom).left(c.Ancho).leftJustified(c.Ancho);
    }
    }
    // Reached only by a rule value outside the enumeration. The empty string then fails the
    // comparison against the file.
    return {};
}

// Tells whether a row of the record table is the one filed for this filer. Several territories are
// declared when any of boxes 87 to 91 on page 6 is nonzero. Grupo reads the "X" in
// P1_1_REG_ESP_ENTIDADES_390.
bool aplica(CondicionCampo condicion, bool entidad, const QVariantMap &p1, const QVariantMap &p6)
{
    bool territorios = false;
    for (int t = 87; t <= 91; ++t)
        territorios = territorios || p6.value(QStringLiteral("P6_%1_390").arg(t)).toDouble() != 0.0;
    switch (condicion) {
    case CondicionCampo::Siempre: return true;
    case CondicionCampo::Persona: return !entidad;
    case CondicionCampo::Entidad: return entidad;
    case CondicionCampo::Grupo: return p1.value(QStringLiteral("P1_1_REG_ESP_ENTIDADES_390")).toString() == "X";
    case CondicionCampo::UnTerritorio: return !territorios;
    case CondicionCampo::VariosTerritorios: return territorios;
    }
    // Any condition value outside the enumeration counts as not applying.
    return false;
}

// Values that reach every kind of field: negative amounts, an amount filed
// without sign, flags, a date, texts with accents and "ñ". The totals are
// added up again as leaving the boxes does: a return is filed only with
// totals that are the sums of their boxes.
void rellenar(TFormModelo390 &ventana, TDatosModelo390 &datos)
{
    // Sets the field of the page's current record by column name, straight on the dataset rather
    // than through the window's edits.
    const auto poner = [&](int pagina, const char *columna, const QVariant &valor) {
        datos.PaginaModelo390(pagina).fieldByName(QString::fromLatin1(columna)).setValue(valor);
    };
    poner(1, "P1_3_A_DESCRIPCION_1_390", QStringLiteral("Fabricación de muñecas"));
    poner(1, "P1_3_C_EPIGRAFE_1_390", QStringLiteral("a12"));
    poner(1, "P1_1_DECLCONCURSOACREEDORES_390", QStringLiteral("X"));
    poner(1, "P1_4_PJ_FECHAPODER_1_390", QDateTime(QDate(2015, 3, 5), QTime(9, 30)));
    poner(1, "P1_4_PJ_PP_NOMBRE_2_390", QStringLiteral("Iñigo Núñez"));
    poner(2, "P2_01_390", -1234.5);
    poner(2, "P2_03_390", 0.0);
    // Half a unit below zero, which should still be written with "N" at 50 cents.
    poner(3, "P3_190_390", -0.5);
    poner(4, "P4_588_390", 99999999999.99); // and so 598, 64, 65, 84 and 86
    poner(6, "P6_95_390", 77.7);
    // The file's 40 characters (a longer one is refused at the confirmation).
    poner(7, "P7_ACTIVIDAD_1_390", QStringLiteral("Comercio al por menor de artículos de pe"));
    poner(7, "P7_114_390", QStringLiteral("G4"));
    poner(7, "P7_117_390", QStringLiteral("g"));
    poner(7, "P7_118_390", 45.5);
    // Called after every value is set, so the totals take in all of them, including the page-4
    // amount near the field's limit.
    ventana.CalcularTotales();
}

// Returns an empty array when the file cannot be opened, so a missing file fails the comparison
// instead of stopping the test.
QByteArray contenidoFichero(const QString &Ruta)
{
    QFile f(Ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A stored return of B00000000 for 2016, box 01 at 1000 and so its total
// of bases 33.
void guardarDeclaracion(const EmpresaModelo390 &empresa)
{
    // Written straight to the tables, so the window opens with this return already stored. Box 33
    // equals box 01 here. The refusal test inserts 900 into box 33 instead.
    empresa.ejecutar(QStringLiteral("INSERT INTO MODELO390_P1 (P1_1_NIF_390, P1_2_EJERCICIO_390) VALUES "
                                    "('B00000000', 2016)"));
    empresa.ejecutar(QStringLiteral("INSERT INTO MODELO390_P2 (P2_01_390, P2_33_390) VALUES (1000, 1000)"));
}

TEST(ConfirmacionModelo390, FileOfAGeneratedCompanyReadBackFieldByField)
{
    const QString carpeta = QStringLiteral(NUBRA_BINARY_DIR "/aeat");
    Instalacion instalacion(carpeta);
    EmpresaModelo390 empresa(opciones());
    TFormModelo390 ventana(empresa.datos);
    ventana.show();
    ventana.qvBotonNuevaLiquidacionClick();
    rellenar(ventana, empresa.datos);
    // A new return on the generated company, with the values above, confirmed as the button's
    // handler runs.
    confirmar(ventana);

    // A successful confirmation shows exactly one notice. On failure, every dialog kind and
    // message shown is printed.
    const QStringList avisos = textos(empresa.dialogos, QStringLiteral("Aviso"));
    ASSERT_EQ(avisos.size(), 1) << empresa.dialogos.kinds().join(' ').toStdString()
                                << textos(empresa.dialogos, "ShowMessage").join(' ').toStdString();
    const QVariantMap p1 = filaPagina(empresa.datos, 1);
    // The file name is "OPE.", the declarant's tax id, ".390" and the year, with native separators
    // as the notice shows it.
    const QString ruta = QDir::toNativeSeparators(carpeta + QStringLiteral("/OPE.")
                                                  + p1.value("P1_1_NIF_390").toString() + QStringLiteral(".390.2016"));
    EXPECT_EQ(avisos[0],
              QStringLiteral("\r\n\r\nProceso de Exportación finalizado.\r\n\r\nfichero guardado en: \r\n") + ruta);
    std::cout << "Modelo 390 file of a generated company: " << ruta.toStdString() << std::endl;

    QFile fichero(ruta);
    ASSERT_TRUE(fichero.open(QIODevice::ReadOnly));
    const QByteArray bytes = fichero.readAll();
    ASSERT_EQ(bytes.size(), 6061);
    // The records follow one another with no line break between them.
    EXPECT_FALSE(bytes.contains('\n') || bytes.contains('\r'));
    // Latin-1 bytes, with ó (0xF3) and ñ (0xF1) left lowercase because only a to z are uppercased.
    EXPECT_TRUE(bytes.contains("FABRICACI\xF3N DE MU\xF1"
                               "ECAS"));
    // Read as Latin-1, one character per byte, so string positions are byte positions in the file.
    const QString texto = QString::fromLatin1(bytes);

    // "<T3900" (6) + "2016" (4) + "0A0000>" (7) = 17 characters. The closing tag has one more, for
    // the "/".
    EXPECT_EQ(texto.left(17), QStringLiteral("<T3900"
                                             "2016"
                                             "0A0000>"));
    EXPECT_EQ(texto.right(18), QStringLiteral("</T3900"
                                              "2016"
                                              "0A0000>"));
    // The AUX block is 5 + 70 + 4 + 4 + 9 + 213 + 6 = 311 characters: its tag, blanks, "19.1",
    // blanks, the developer's tax id, blanks, and its closing tag.
    EXPECT_EQ(texto.mid(17, 311), QStringLiteral("<AUX>") + QString(70, ' ') + QStringLiteral("19.1") + QString(4, ' ')
                                      + NifDelDesarrollador + QString(213, ' ') + QStringLiteral("</AUX>"));

    // Companies of type J are entities. This picks between the Persona and Entidad rows of the
    // record table.
    const bool entidad = empresa.empresa.fieldByName(QStringLiteral("TIPOEMPRESA_EMP")).asString() == "J";
    const QVariantMap p6 = filaPagina(empresa.datos, 6);
    // The first record starts right after the opening tag and the AUX block, and each record
    // starts where the previous one ends.
    int inicio = 17 + 311;
    int campos = 0;
    // Each record of the design is checked against the stored page it comes from.
    for (const RegistroFichero &r : DisenoFicheroModelo390()) {
        QVariantMap fila = filaPagina(empresa.datos, r.Pagina);
        if (r.Pagina == 3) // boxes 208 to 598 of page 3 come from the page-4 table
            fila.insert(filaPagina(empresa.datos, 4));
        const std::vector<CampoFichero> &t = r.Campos;
        int fin = 0;
        // Several rows of the table may share a position, one per condition. Exactly one field is
        // checked for each position.
        for (std::size_t i = 0; i < t.size(); ++i) {
            // Of the rows at one position, the one that applies.
            std::size_t j = i;
            // j stops at the first row of the group whose condition holds, or at the group's last
            // row.
            while (j + 1 < t.size() && t[j + 1].Posicion == t[i].Posicion && !aplica(t[j].Condicion, entidad, p1, p6))
                ++j;
            const bool hay = aplica(t[j].Condicion, entidad, p1, p6);
            // When no row of the group applies, its first row is checked with hay false. The
            // expected text is then that row's zeros, blanks or Otro.
            const CampoFichero &c = hay ? t[j] : t[i];
            // Skips the rest of the group, so the next iteration starts at the next position.
            while (i + 1 < t.size() && t[i + 1].Posicion == c.Posicion)
                ++i;
            EXPECT_EQ(texto.mid(inicio + c.Posicion - 1, c.Ancho), esperado(c, fila, hay))
                << "page " << r.Pagina << " position " << c.Posicion << " " << c.Casilla.casilla.toStdString();
            // The record's length is taken from the last field checked, so this loop relies on the
            // table ending with its furthest field.
            fin = c.Posicion - 1 + c.Ancho;
            ++campos;
        }
        inicio += fin;
    }
    // The records end exactly where the 18-character closing tag starts.
    EXPECT_EQ(inicio, 6061 - 18);
    // Guards against an empty or cut-short design passing the loop unnoticed.
    EXPECT_GT(campos, 300);

    // The values set above, as the agency reads them.
    const int p2 = 17 + 311 + 1175, p7 = 6061 - 18 - 776;
    // Box 01 of page 2 starts at position 13 of its record. This is -1234.5 traced through the
    // ConSigno rule.
    EXPECT_EQ(texto.mid(p2 + 12, 17), QStringLiteral("N0000000000123450"));
    // The 40-character activity text uppercased, with í left lowercase, followed by box 114's "G4"
    // and a blank.
    EXPECT_EQ(texto.mid(p7 + 199, 43), QStringLiteral("COMERCIO AL POR MENOR DE ART\u00EDCULOS DE PEG4 "));
    // "G", then 45.5 written as 4550 cents zero-padded to five digits.
    EXPECT_EQ(texto.mid(p7 + 276, 6), QStringLiteral("G04550"));

    // Every amount at the place the record design gives it, read with the
    // design's own positions rather than the writer's tables.
    const QHash<int, int> inicioRegistro = {
        {2, p2}, {3, p2 + 1211}, {4, p2 + 1211 + 1398}, {6, p2 + 1211 + 1398 + 378}, {7, p7}};
    EXPECT_EQ(p2 + 1211 + 1398 + 378 + 777, p7);
    for (const PosicionImporte &i : PosicionesImportes) {
        // The page number is the digit after "P" in the column name. A position with no column
        // must hold zero.
        const double guardado =
            i.columna ? filaPagina(empresa.datos, i.columna[1] - '0').value(QString::fromLatin1(i.columna)).toDouble()
                      : 0.0;
        // A signed field is "N" or "0" followed by ancho - 1 digits of cents. An unsigned field is
        // ancho digits of the absolute cents.
        const qint64 centimos = std::llabs(std::llround(guardado * 100));
        const QString esperadoImporte =
            i.forma == 'S' ? QLatin1String(guardado < 0 && centimos > 0 ? "N" : "0")
                                 + QStringLiteral("%1").arg(centimos, i.ancho - 1, 10, QLatin1Char('0'))
                           : QStringLiteral("%1").arg(centimos, i.ancho, 10, QLatin1Char('0'));
        EXPECT_EQ(texto.mid(inicioRegistro.value(i.registro) + i.posicion - 1, i.ancho), esperadoImporte)
            << "record " << i.registro << " position " << i.posicion << " " << (i.columna ? i.columna : "0");
    }
}

// Odd cents in every box the totals add, stored, and a base typed with
// real keys: every total the agency checks against its boxes (pages 2 to 4
// and box 227) is, read back from the file field by field, the sum of its
// filed boxes to the cent.
TEST(ConfirmacionModelo390, EveryTotalFiledIsTheSumOfItsFiledBoxes)
{
    QTemporaryDir carpeta;
    Instalacion instalacion(carpeta.path());
    EmpresaModelo390 empresa(opciones());
    TFormModelo390 ventana(empresa.datos);
    ventana.show();
    ventana.qvBotonNuevaLiquidacionClick();
    // The boxes of the rates before 2015 that the record design no longer
    // carries (192, 555, 194, 557 ...) at 0: the file cannot show them, and
    // the agency adds only the boxes it reads.
    totales390::centimosImpares(empresa.datos, [](const QString &Columna) {
        // Only columns that PosicionesImportes lists get odd cents.
        for (const PosicionImporte &i : PosicionesImportes)
            if (i.columna && Columna == QLatin1String(i.columna))
                return true;
        return false;
    });
    TeclearCasilla(ventana, QStringLiteral("P2_01_390"), QStringLiteral("1.234,57"));
    // Typing the box must not raise any dialog before the confirmation.
    ASSERT_TRUE(empresa.dialogos.shown().empty()) << empresa.dialogos.kinds().join(' ').toStdString();
    confirmar(ventana);
    ASSERT_EQ(textos(empresa.dialogos, QStringLiteral("Aviso")).size(), 1)
        << textos(empresa.dialogos, QStringLiteral("ShowMessage")).join(' ').toStdString();

    const QString nif = filaPagina(empresa.datos, 1).value(QStringLiteral("P1_1_NIF_390")).toString();
    const QString texto = QString::fromLatin1(contenidoFichero(carpeta.filePath(QStringLiteral("OPE.") + nif
                                                                               + QStringLiteral(".390.2016"))));
    ASSERT_EQ(texto.size(), 6061);
    const int p2 = 17 + 311 + 1175;
    const QHash<int, int> inicioRegistro = {
        {2, p2}, {3, p2 + 1211}, {4, p2 + 1211 + 1398}, {6, p2 + 1211 + 1398 + 378}, {7, 6061 - 18 - 776}};
    QHash<QString, double> filados;
    // A column filed at several positions is read only at its first one.
    for (const PosicionImporte &i : PosicionesImportes) {
        if (!i.columna || filados.contains(QString::fromLatin1(i.columna)))
            continue;
        const QString campo = texto.mid(inicioRegistro.value(i.registro) + i.posicion - 1, i.ancho);
        bool leido = false;
        // Signed fields are parsed without their sign character. An "N" then makes the amount
        // negative.
        const qint64 centimos = (i.forma == 'S' ? campo.mid(1) : campo).toLongLong(&leido);
        EXPECT_TRUE(leido) << i.columna << " " << campo.toStdString();
        filados.insert(QString::fromLatin1(i.columna),
                       (i.forma == 'S' && campo.startsWith(QLatin1Char('N')) ? -1 : 1) * centimos / 100.0);
    }
    EXPECT_EQ(filados.value(QStringLiteral("P2_01_390")), 1234.57);
    // The lookup returns nullopt for columns the file does not carry, so only filed boxes are
    // offered to each sum.
    totales390::totalesComoSusPartes([&](const QString &Columna) -> std::optional<double> {
        if (!filados.contains(Columna))
            return std::nullopt;
        return filados.value(Columna);
    });
}

// A stored return whose total is not the sum of its boxes (box 33 at 900
// over a box 01 of 1000) is refused at the confirmation naming the box, what
// it holds and what its boxes give, and the step that adds it up again:
// nothing stored, no file. The step taken (the box it names typed with
// another figure, then the one before) adds the totals up, and the return
// is filed.
TEST(ConfirmacionModelo390, AStoredTotalThatIsNotTheSumOfItsBoxesIsRefusedUntilABoxIsTypedAgain)
{
    QTemporaryDir carpeta;
    Instalacion instalacion(carpeta.path());
    EmpresaModelo390 empresa(opciones());
    // Written straight to the tables, so nothing adds box 33 up before the confirmation.
    empresa.ejecutar(QStringLiteral("INSERT INTO MODELO390_P1 (P1_1_NIF_390, P1_2_EJERCICIO_390) VALUES "
                                    "('B00000000', 2016)"));
    empresa.ejecutar(QStringLiteral("INSERT INTO MODELO390_P2 (P2_01_390, P2_33_390) VALUES (1000, 900)"));
    TFormModelo390 ventana(empresa.datos);
    ventana.show();
    // Dialogs raised while the window opened are dropped, so only the confirmation's dialogs are
    // compared.
    empresa.dialogos.clear();
    // A real mouse click on the button, not a direct call to its handler.
    QTest::mouseClick(ventana.findChild<QWidget *>(QStringLiteral("qvBotonConfirmarDeclaracion")), Qt::LeftButton);
    EXPECT_EQ(textos(empresa.dialogos, QStringLiteral("ShowMessage")),
              QStringList{QStringLiteral("La casilla 33 de la página 2 tiene 900,00, pero las casillas que la forman dan "
                                         "1.000,00: teclee otro importe en la casilla 27 de la página 2 y salga de "
                                         "ella para que se sume de nuevo (después puede volver a teclear el que "
                                         "tenía) antes de confirmar la declaración.")});
    EXPECT_TRUE(textos(empresa.dialogos, QStringLiteral("Aviso")).isEmpty());
    // No file is left in the folder, not even a temporary one.
    EXPECT_TRUE(QDir(carpeta.path()).isEmpty());
    EXPECT_EQ(empresa.filas(QStringLiteral("SELECT COUNT(*), MAX(P2_33_390) FROM MODELO390_P2")).value(0),
              (fb::Row{1, 900.0}));

    // Box 27 holds nothing: another amount, then emptied again.
    TeclearCasilla(ventana, QStringLiteral("P2_27_390"), QStringLiteral("0,01"));
    // Deleting the typed value leaves box 27 empty again. Leaving it adds box 33 up, and box 33
    // now shows 1.000,00.
    VaciarEdit(ventana.PageControl1(), ventana.EditCasilla(QStringLiteral("P2_27_390")), Qt::Key_Delete);
    EXPECT_EQ(ventana.EditCasilla(QStringLiteral("P2_33_390"))->text(), QStringLiteral("1.000,00"));
    empresa.dialogos.clear();
    QTest::mouseClick(ventana.findChild<QWidget *>(QStringLiteral("qvBotonConfirmarDeclaracion")), Qt::LeftButton);
    ASSERT_EQ(textos(empresa.dialogos, QStringLiteral("Aviso")).size(), 1)
        << textos(empresa.dialogos, QStringLiteral("ShowMessage")).join(' ').toStdString();
    // The corrected total of 1000 is what is stored.
    EXPECT_EQ(empresa.filas(QStringLiteral("SELECT MAX(P2_33_390) FROM MODELO390_P2")).value(0).value(0).toDouble(),
              1000.0);
}

TEST(ConfirmacionModelo390, ConfirmingTwiceReplacesTheStoredReturnAndTheFile)
{
    QTemporaryDir carpeta;
    Instalacion instalacion(carpeta.path());
    EmpresaModelo390 empresa(opciones());
    guardarDeclaracion(empresa);
    TFormModelo390 ventana(empresa.datos);
    ventana.show();
    // The new return replaces the stored B00000000 return at the first confirmation.
    ventana.qvBotonNuevaLiquidacionClick();
    confirmar(ventana);
    ASSERT_EQ(textos(empresa.dialogos, QStringLiteral("Aviso")).size(), 1)
        << textos(empresa.dialogos, "ShowMessage").join(' ').toStdString();
    const QString nif = empresa.datos.tModelo390_P1.fieldByName(QStringLiteral("P1_1_NIF_390")).asString();
    // The new return takes the company's own tax id, so the stored one is replaced rather than
    // kept beside it.
    EXPECT_NE(nif, QStringLiteral("B00000000"));
    const QString ruta = carpeta.filePath(QStringLiteral("OPE.") + nif + QStringLiteral(".390.2016"));

    TqvIBDataSet &p2 = empresa.datos.tModelo390_P2;
    // A page is left in Browse after a confirmation, so it must be put into edit before a field is
    // set.
    EXPECT_EQ(p2.state(), ds::DataSetState::Browse);
    p2.edit();
    p2.fieldByName(QStringLiteral("P2_01_390")).setAsFloat(55.5);
    ventana.CalcularTotales();
    confirmar(ventana);
    EXPECT_EQ(textos(empresa.dialogos, QStringLiteral("Aviso")).size(), 2);

    QFile fichero(ruta);
    ASSERT_TRUE(fichero.open(QIODevice::ReadOnly));
    // Box 01 at 55.5 as a positive signed field: "0", then 5550 cents in 16 digits.
    EXPECT_EQ(fichero.readAll().mid(17 + 311 + 1175 + 12, 17), QByteArray("00000000000005550"));
    // Hidden files are listed too, so a leftover temporary file would show up here.
    EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(ruta).fileName()});

    // Each page table holds one row: the second confirmation replaced the first one's rows.
    for (int p : {1, 2, 3, 4, 6, 7})
        EXPECT_EQ(empresa.filas(QStringLiteral("SELECT COUNT(*) FROM MODELO390_P%1").arg(p)).value(0).value(0).toInt(),
                  1)
            << p;
    EXPECT_EQ(empresa.filas(QStringLiteral("SELECT P2_01_390 FROM MODELO390_P2")).value(0).value(0).toDouble(), 55.5);
    EXPECT_EQ(empresa.filas(QStringLiteral("SELECT P1_1_NIF_390 FROM MODELO390_P1")).value(0).value(0).toString(), nif);
}

// Filers whose tax ids take the entity control letter (a permanent
// establishment W, a foreign entity N) or the personal-id letter of their
// seven digits (M) file their return: the buttons clicked as the user does.
TEST(ConfirmacionModelo390, CompaniesWithEveryFormOfTaxIdFileTheirReturn)
{
    // Each id gets its own folder, settings and company.
    for (const char *id : {"W1234567D", "N1234567D", "M1234567L"}) {
        QTemporaryDir carpeta;
        Instalacion instalacion(carpeta.path());
        EmpresaModelo390 empresa(opciones());
        // The company row is changed in the database, and then the company dataset is closed and
        // reopened to read the new tax id.
        empresa.ejecutar(QStringLiteral("UPDATE EMPRESAS SET DNI_EMP = '%1'").arg(QLatin1String(id)));
        empresa.empresa.close();
        empresa.empresa.open();
        TFormModelo390 ventana(empresa.datos);
        ventana.show();
        // The mouse clicks below need the window to be active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
        QTest::mouseClick(ventana.findChild<QWidget *>(QStringLiteral("qvBotonNuevaLiquidacion")), Qt::LeftButton);
        // The new return takes the company's tax id exactly as stored.
        EXPECT_EQ(ventana.EditCasilla(QStringLiteral("P1_1_NIF_390"))->text(), QLatin1String(id));
        QTest::mouseClick(ventana.findChild<QWidget *>(QStringLiteral("qvBotonConfirmarDeclaracion")), Qt::LeftButton);

        const QString ruta = QDir::toNativeSeparators(carpeta.filePath(QStringLiteral("OPE.%1.390.2016").arg(QLatin1String(id))));
        EXPECT_EQ(textos(empresa.dialogos, QStringLiteral("Aviso")),
                  QStringList{QStringLiteral("\r\n\r\nProceso de Exportación finalizado.\r\n\r\nfichero guardado en: "
                                             "\r\n")
                              + ruta})
            << id << textos(empresa.dialogos, "ShowMessage").join(' ').toStdString();
        EXPECT_EQ(empresa.filas(QStringLiteral("SELECT P1_1_NIF_390 FROM MODELO390_P1")).value(0).value(0).toString(),
                  QLatin1String(id));
        QFile fichero(ruta);
        ASSERT_TRUE(fichero.open(QIODevice::ReadOnly)) << id;
        // The tax id also appears in the written file.
        EXPECT_TRUE(fichero.readAll().contains(id)) << id;
    }
}

TEST(ConfirmacionModelo390, AFolderThatCannotBeWrittenLeavesTheStoredReturn)
{
    QTemporaryDir temporal;
    // The owner can read and enter the folder but not write to it.
    QFile::setPermissions(temporal.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Permissions do not stop the administrator: /proc/self takes no files.
    const QString carpeta = geteuid() == 0 ? QStringLiteral("/proc/self") : temporal.path();
    Instalacion instalacion(carpeta);
    EmpresaModelo390 empresa(opciones());
    guardarDeclaracion(empresa);
    TFormModelo390 ventana(empresa.datos);
    ventana.show();
    ventana.qvBotonNuevaLiquidacionClick();
    empresa.datos.tModelo390_P2.fieldByName(QStringLiteral("P2_01_390")).setAsFloat(77.0);
    ventana.CalcularTotales();
    confirmar(ventana);

    // No success notice, and a single error naming the file write.
    EXPECT_TRUE(textos(empresa.dialogos, QStringLiteral("Aviso")).isEmpty());
    const QStringList errores = textos(empresa.dialogos, QStringLiteral("ShowMessage"));
    ASSERT_EQ(errores.size(), 1);
    EXPECT_TRUE(errores[0].contains(QStringLiteral("al grabar el fichero"))) << errores[0].toStdString();

    // The stored return is still B00000000's, with box 01 at 1000.
    EXPECT_EQ(empresa.filas(QStringLiteral("SELECT COUNT(*), MAX(P1_1_NIF_390) FROM MODELO390_P1")).value(0),
              (fb::Row{1, QStringLiteral("B00000000")}));
    EXPECT_EQ(empresa.filas(QStringLiteral("SELECT COUNT(*), MAX(P2_01_390) FROM MODELO390_P2")).value(0),
              (fb::Row{1, 1000.0}));
    // The new return is still on screen, as typed.
    EXPECT_EQ(empresa.datos.tModelo390_P2.state(), ds::DataSetState::Insert);
    EXPECT_EQ(empresa.datos.tModelo390_P2.fieldByName(QStringLiteral("P2_01_390")).asFloat(), 77.0);
    EXPECT_TRUE(QDir(temporal.path()).isEmpty());
    // Write permission is restored so the temporary folder can be deleted.
    QFile::setPermissions(temporal.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// A company with a stored return (B00000000, box 01 at 1000) and a new
// return on screen whose box 01 holds 77, its totals added up again; the
// path its file will take.
struct NuevaSobreGuardada {
    // Members are built in declaration order: settings and folder first, then the company, then
    // the window over its data. The stored return is inserted after the window is built but before
    // it is first shown.
    explicit NuevaSobreGuardada(const QString &Carpeta) : instalacion(Carpeta), empresa(opciones()), ventana(empresa.datos)
    {
        guardarDeclaracion(empresa);
        ventana.show();
        ventana.qvBotonNuevaLiquidacionClick();
        empresa.datos.tModelo390_P2.fieldByName(QStringLiteral("P2_01_390")).setAsFloat(77.0);
        ventana.CalcularTotales();
        ruta = QDir(Carpeta).filePath(
            QStringLiteral("OPE.%1.390.2016")
                .arg(empresa.datos.tModelo390_P1.fieldByName(QStringLiteral("P1_1_NIF_390")).asString()));
    }

    // Cross join of the two tables. A count of 1 means each table has exactly one row, and the
    // maxima are then that row's values.
    fb::Row guardada() const
    {
        return empresa.filas(QStringLiteral("SELECT MAX(P1_1_NIF_390), MAX(P2_01_390), COUNT(*) FROM MODELO390_P1, "
                                            "MODELO390_P2"))
            .value(0);
    }

    Instalacion instalacion;
    EmpresaModelo390 empresa;
    TFormModelo390 ventana;
    QString ruta;
};

// Returns an empty array when the file cannot be opened.
QByteArray contenido(const QString &Ruta)
{
    QFile f(Ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(ConfirmacionModelo390, AWriteThatFailsAfterTheFileWasOpenedStoresNothingAndKeepsTheOldFile)
{
    QTemporaryDir carpeta;
    NuevaSobreGuardada caso(carpeta.path());
    {
        // An older file already in place, which a failed write must leave as it is.
        QFile antiguo(caso.ruta);
        ASSERT_TRUE(antiguo.open(QIODevice::WriteOnly));
        antiguo.write("declaración anterior");
    }
    // A full disk: the temporary file opens, its content does not go in.
    ReplacementFile::setWriteFailureForTests(ENOSPC);
    confirmar(caso.ventana);
    // Reset right after the call, so the failure reaches only this confirmation.
    ReplacementFile::setWriteFailureForTests(0);

    EXPECT_TRUE(textos(caso.empresa.dialogos, QStringLiteral("Aviso")).isEmpty());
    const QStringList errores = textos(caso.empresa.dialogos, QStringLiteral("ShowMessage"));
    ASSERT_EQ(errores.size(), 1);
    // The error carries the errno value.
    EXPECT_TRUE(errores[0].startsWith(QStringLiteral("Error %1 al grabar el fichero ").arg(ENOSPC)))
        << errores[0].toStdString();
    // Nothing was stored: the old return is still the only one.
    EXPECT_EQ(caso.guardada(), (fb::Row{QStringLiteral("B00000000"), 1000.0, 1}));
    EXPECT_EQ(contenido(caso.ruta), QByteArray("declaración anterior"));
    // No temporary file remains beside the old one.
    EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(caso.ruta).fileName()});
    EXPECT_EQ(caso.empresa.datos.tModelo390_P2.state(), ds::DataSetState::Insert);
    EXPECT_EQ(caso.empresa.datos.tModelo390_P2.fieldByName(QStringLiteral("P2_01_390")).asFloat(), 77.0);
}

TEST(ConfirmacionModelo390, AFileThatCannotTakeItsNameAfterTheCommitSaysTheReturnWasStoredAndTheFileWasNot)
{
    QTemporaryDir carpeta;
    NuevaSobreGuardada caso(carpeta.path());
    // A folder of the file's name, not empty: the file cannot replace it.
    ASSERT_TRUE(QDir(carpeta.path()).mkpath(QFileInfo(caso.ruta).fileName() + QStringLiteral("/dentro")));
    confirmar(caso.ventana);

    EXPECT_TRUE(textos(caso.empresa.dialogos, QStringLiteral("Aviso")).isEmpty());
    const QStringList errores = textos(caso.empresa.dialogos, QStringLiteral("ShowMessage"));
    ASSERT_EQ(errores.size(), 1);
    // The message says the return was stored but the file was not.
    EXPECT_TRUE(errores[0].startsWith(QStringLiteral("La declaración se ha guardado, pero no se ha podido grabar el "
                                                     "fichero para la Agencia Tributaria:\r\nError ")))
        << errores[0].toStdString();
    EXPECT_TRUE(errores[0].contains(QDir::toNativeSeparators(caso.ruta)));
    const fb::Row guardada = caso.guardada();
    EXPECT_NE(guardada.value(0), QStringLiteral("B00000000"));
    EXPECT_EQ(guardada.value(1).toDouble(), 77.0);
    // The pages are in Browse, as after a stored confirmation.
    EXPECT_EQ(caso.empresa.datos.tModelo390_P2.state(), ds::DataSetState::Browse);
    // The folder entry with the file's name is a directory, so it is not listed. No temporary file
    // remains.
    EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::Files | QDir::Hidden), QStringList());

    // What was stored is no change to ask about when the window closes.
    caso.empresa.dialogos.clear();
    // Closing the window asks nothing, because the return is stored.
    caso.ventana.close();
    EXPECT_FALSE(caso.ventana.isVisible());
    EXPECT_TRUE(caso.empresa.dialogos.kinds().isEmpty()) << caso.empresa.dialogos.kinds().join(' ').toStdString();
}

TEST(ConfirmacionModelo390, TemporaryFilesThatAnEndedRunLeftAreRemovedAtTheNextConfirmation)
{
    QTemporaryDir carpeta;
    NuevaSobreGuardada caso(carpeta.path());
    // One temporary file named after this return, and one named after another tax id.
    const QString restos = caso.ruta + QStringLiteral(".k3x9qa.tmp");
    const QString ajeno = carpeta.filePath(QStringLiteral("OPE.OTRO.390.2016.k3x9qa.tmp"));
    for (const QString &f : {restos, ajeno}) {
        QFile fichero(f);
        ASSERT_TRUE(fichero.open(QIODevice::WriteOnly));
        fichero.write(QByteArray(6061, 'x'));
    }
    confirmar(caso.ventana);
    ASSERT_EQ(textos(caso.empresa.dialogos, QStringLiteral("Aviso")).size(), 1)
        << textos(caso.empresa.dialogos, QStringLiteral("ShowMessage")).join(' ').toStdString();
    QStringList esperados = {QFileInfo(caso.ruta).fileName(), QFileInfo(ajeno).fileName()};
    esperados.sort();
    // Only this return's leftover is removed. The other one stays, and the new file is written
    // whole.
    EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), esperados);
    EXPECT_EQ(contenido(caso.ruta).size(), 6061);
}

// A box whose amount its field of the file cannot write (or its column
// keep to the cent) stops the confirmation: the message names the box,
// nothing is stored and no file is written. The largest amounts that fit
// are filed as they stand, with totals that fit too.
TEST(ConfirmacionModelo390, AnAmountItsFileFieldCannotHoldStoresAndWritesNothing)
{
    const struct {
        const char *columna;
        double importe;
        const char *casilla; // the box named, or nullptr when it fits
        int posicion;        // of its field in the page-2 record, 0 for none checked
        const char *escrito;
    } casos[] = {
        {"P2_11_390", 9999999999999.99, nullptr, 387, "00999999999999999"},
        {"P2_11_390", 10000000000000.00, "La casilla 11 de la página 2", 0, ""},
        {"P2_11_390", -9999999999999.99, nullptr, 387, "N0999999999999999"},
        {"P2_11_390", -10000000000000.00, "La casilla 11 de la página 2", 0, ""},
        {"P2_11_390", 99999999999999999999.0, "La casilla 11 de la página 2", 0, ""},
        {"P2_12_390", -10000000000000.00, "La casilla 12 de la página 2", 0, ""},
        {"P6_87_390", 1000.00, "La casilla 87 de la página 6", 0, ""},
        {"P6_87_390", -1000.00, "La casilla 87 de la página 6", 0, ""},
    };
    for (const auto &c : casos) {
        // The column and amount label any failure inside this iteration.
        SCOPED_TRACE(std::string(c.columna) + " " + std::to_string(c.importe));
        QTemporaryDir carpeta;
        NuevaSobreGuardada caso(carpeta.path());
        // The page number is the digit after "P" in the column name.
        TqvIBDataSet &pagina = caso.empresa.datos.PaginaModelo390(QString::fromLatin1(c.columna).mid(1, 1).toInt());
        if (!c.casilla) {
            // Box 09 takes the amount back out of the totals that add box 11
            // (33 and 227), which then fit too.
            pagina.fieldByName(QStringLiteral("P2_09_390")).setAsFloat(-c.importe);
        }
        pagina.fieldByName(QString::fromLatin1(c.columna)).setAsFloat(c.importe);
        // Totals are added up again only where the amount fits. The others go to the confirmation
        // as typed.
        if (!c.casilla)
            caso.ventana.CalcularTotales();
        confirmar(caso.ventana);
        if (!c.casilla) {
            ASSERT_EQ(textos(caso.empresa.dialogos, QStringLiteral("Aviso")).size(), 1)
                << textos(caso.empresa.dialogos, QStringLiteral("ShowMessage")).join(' ').toStdString();
            EXPECT_EQ(caso.empresa.filas(QStringLiteral("SELECT %1 FROM MODELO390_P2").arg(c.columna)).value(0).value(0)
                          .toDouble(),
                      c.importe);
            // Box 11 at its place in the page-2 record.
            const QByteArray fichero = contenido(caso.ruta);
            const int p2 = 17 + 311 + 1175;
            // The 17-character signed field: "0" or "N", then 16 digits. 9999999999999.99 is
            // 999999999999999 cents, one digit short of the field.
            EXPECT_EQ(fichero.mid(p2 + c.posicion - 1, 17), QByteArray(c.escrito));
            continue;
        }
        EXPECT_TRUE(textos(caso.empresa.dialogos, QStringLiteral("Aviso")).isEmpty());
        const QStringList errores = textos(caso.empresa.dialogos, QStringLiteral("ShowMessage"));
        ASSERT_EQ(errores.size(), 1);
        EXPECT_TRUE(errores[0].startsWith(QString::fromUtf8(c.casilla) + QStringLiteral(" no admite el importe ")))
            << errores[0].toStdString();
        // The stored return is unchanged.
        EXPECT_EQ(caso.guardada(), (fb::Row{QStringLiteral("B00000000"), 1000.0, 1}));
        EXPECT_TRUE(QDir(carpeta.path()).isEmpty());
        // What was typed stays on screen.
        EXPECT_EQ(pagina.state(), ds::DataSetState::Insert);
        EXPECT_EQ(pagina.fieldByName(QString::fromLatin1(c.columna)).asFloat(), c.importe);
    }
}

// A run killed between the commit and the file's renaming leaves the
// stored return, the older file and the temporary file holding the stored
// return's filing file: opening the return says so, and confirming it again
// writes the file and removes the temporary one.
TEST(ConfirmacionModelo390, AFilingFileLeftAsATemporaryIsToldAndTheNextConfirmationWritesIt)
{
    QTemporaryDir carpeta;
    Instalacion instalacion(carpeta.path());
    EmpresaModelo390 empresa(opciones());
    guardarDeclaracion(empresa);
    // The file of the stored return B00000000.
    const QString ruta = carpeta.filePath(QStringLiteral("OPE.B00000000.390.2016"));
    const QString temporal = ruta + QStringLiteral(".k3x9qa.tmp");
    {
        TFormModelo390 ventana(empresa.datos);
        ventana.show();
        // No new return is created, so the confirmation files the stored return as it stands and
        // shows only the notice.
        confirmar(ventana);
        ASSERT_EQ(empresa.dialogos.kinds(), QStringList{QStringLiteral("Aviso")});
    }
    const QByteArray delGuardado = contenido(ruta);
    ASSERT_EQ(delGuardado.size(), 6061);
    // The file is moved to the temporary name and old content is put at the final name. This is
    // what a run killed after the commit and before the renaming leaves behind.
    ASSERT_TRUE(QFile::rename(ruta, temporal));
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("declaración anterior");
    }
    empresa.dialogos.clear();
    {
        TFormModelo390 ventana(empresa.datos);
        ventana.show();
        // Opening the window alone shows the notice; the temporary file is still there.
        const QStringList avisos = textos(empresa.dialogos, QStringLiteral("Aviso"));
        ASSERT_EQ(avisos.size(), 1) << empresa.dialogos.kinds().join(' ').toStdString();
        EXPECT_TRUE(avisos[0].startsWith(QStringLiteral("La última confirmación de esta declaración no terminó de "
                                                        "grabar el fichero para la Agencia Tributaria:\r\n")
                                         + QDir::toNativeSeparators(ruta)))
            << avisos[0].toStdString();
        EXPECT_TRUE(avisos[0].contains(QStringLiteral("La declaración está guardada")));
        EXPECT_TRUE(avisos[0].contains(QStringLiteral("Confirmar y Validar Declaración")));
        EXPECT_TRUE(QFile::exists(temporal));

        empresa.dialogos.clear();
        // Confirming again renames a fresh temporary file into place.
        confirmar(ventana);
        const QStringList hecho = textos(empresa.dialogos, QStringLiteral("Aviso"));
        ASSERT_EQ(hecho.size(), 1) << textos(empresa.dialogos, QStringLiteral("ShowMessage")).join(' ').toStdString();
        EXPECT_TRUE(hecho[0].contains(QStringLiteral("Proceso de Exportación finalizado")));
    }
    EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(ruta).fileName()});
    // Same bytes as the first confirmation wrote.
    EXPECT_EQ(contenido(ruta), delGuardado);

    // Written whole, the return opens without the notice.
    empresa.dialogos.clear();
    TFormModelo390 otra(empresa.datos);
    otra.show();
    // No dialog is shown at all once the file is in place.
    EXPECT_TRUE(empresa.dialogos.shown().empty()) << empresa.dialogos.kinds().join(' ').toStdString();
}

// A temporary file that is not the stored return's filing file was left by
// a confirmation that ended before its commit: opening the return says
// that nothing of it was stored, and the temporary file goes.
TEST(ConfirmacionModelo390, ATemporaryOfAConfirmationNotStoredIsToldSoAndRemoved)
{
    QTemporaryDir carpeta;
    Instalacion instalacion(carpeta.path());
    EmpresaModelo390 empresa(opciones());
    guardarDeclaracion(empresa);
    const QString ruta = carpeta.filePath(QStringLiteral("OPE.B00000000.390.2016"));
    for (const QString &f : {ruta, ruta + QStringLiteral(".k3x9qa.tmp")}) {
        QFile fichero(f);
        ASSERT_TRUE(fichero.open(QIODevice::WriteOnly));
        // The 6061 "x" bytes are not what the stored return's file holds.
        fichero.write(f == ruta ? QByteArray("declaración anterior") : QByteArray(6061, 'x'));
    }
    TFormModelo390 ventana(empresa.datos);
    ventana.show();
    const QStringList avisos = textos(empresa.dialogos, QStringLiteral("Aviso"));
    ASSERT_EQ(avisos.size(), 1) << empresa.dialogos.kinds().join(' ').toStdString();
    EXPECT_EQ(avisos[0], QStringLiteral("La última confirmación de esta declaración no terminó y no se guardó nada de "
                                        "ella: la declaración guardada y el fichero para la Agencia Tributaria\r\n")
                             + QDir::toNativeSeparators(ruta)
                             + QStringLiteral("\r\nsiguen como estaban antes de esa confirmación."));
    EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(ruta).fileName()});
    EXPECT_EQ(contenido(ruta), QByteArray("declaración anterior"));
    // Opening removes the temporary file. The old file and the stored return are untouched.
    EXPECT_EQ(empresa.filas(QStringLiteral("SELECT P2_01_390 FROM MODELO390_P2")).value(0).value(0).toDouble(), 1000.0);
}

TEST(ConfirmacionModelo390, APageTheDatabaseRejectsStoresNothing)
{
    QTemporaryDir carpeta;
    Instalacion instalacion(carpeta.path());
    EmpresaModelo390 empresa(opciones());
    guardarDeclaracion(empresa);
    // A database check that rejects P7_118_390 above 50.
    empresa.ejecutar(
        QStringLiteral("ALTER TABLE MODELO390_P7 ADD CONSTRAINT PRORRATA_POSIBLE CHECK (P7_118_390 <= 50)"));
    TFormModelo390 ventana(empresa.datos);
    ventana.show();
    ventana.qvBotonNuevaLiquidacionClick();
    // Page 7 comes last: pages 1 to 6 were written when it fails.
    empresa.datos.tModelo390_P7.fieldByName(QStringLiteral("P7_118_390")).setAsFloat(60.0);
    confirmar(ventana);

    // The program's notice of a database error, with the engine's text.
    ASSERT_EQ(empresa.dialogos.kinds(), QStringList{QStringLiteral("Aviso")});
    EXPECT_TRUE(empresa.dialogos.shown()[0].text.startsWith(QStringLiteral("Aviso\r\n")));
    EXPECT_TRUE(empresa.dialogos.shown()[0].text.contains(QStringLiteral("PRORRATA_POSIBLE")))
        << empresa.dialogos.shown()[0].text.toStdString();
    // Rolled back: only the older stored return remains.
    EXPECT_EQ(empresa.filas(QStringLiteral("SELECT COUNT(*), MAX(P1_1_NIF_390) FROM MODELO390_P1")).value(0),
              (fb::Row{1, QStringLiteral("B00000000")}));
    EXPECT_EQ(empresa.filas(QStringLiteral("SELECT COUNT(*), MAX(P2_01_390) FROM MODELO390_P2")).value(0),
              (fb::Row{1, 1000.0}));
    // Every page stays in Insert, with the new return still on screen.
    for (int p : {1, 2, 3, 4, 6, 7})
        EXPECT_EQ(empresa.datos.PaginaModelo390(p).state(), ds::DataSetState::Insert) << p;
    EXPECT_TRUE(QDir(carpeta.path()).isEmpty());
}

TEST(ConfirmacionModelo390, WithoutTheDevelopersTaxIdNothingIsStoredAndTheMessageSaysWhereItGoes)
{
    QTemporaryDir carpeta;
    // No developer tax id is saved in the settings.
    Instalacion instalacion(carpeta.path(), false);
    EmpresaModelo390 empresa(opciones());
    TFormModelo390 ventana(empresa.datos);
    ventana.show();
    ventana.qvBotonNuevaLiquidacionClick();
    confirmar(ventana);
    const QStringList errores = textos(empresa.dialogos, QStringLiteral("ShowMessage"));
    ASSERT_EQ(empresa.dialogos.kinds(), QStringList{QStringLiteral("ShowMessage")});
    // The file the message points to: the INI file under the redirected settings folder.
    const QString fichero = QDir::toNativeSeparators(instalacion.ajustes.filePath(QStringLiteral("Quorvia/Nubra7 SQL.ini")));
    EXPECT_EQ(errores[0], QStringLiteral("Falta el NIF del desarrollador en la configuración de la instalación: el valor "
                                         "\"NifDesarrollador\" de ")
                              + fichero + QStringLiteral(", sección [General]"));
    // Nothing is stored and no file is written.
    EXPECT_EQ(empresa.filas(QStringLiteral("SELECT COUNT(*) FROM MODELO390_P1")).value(0).value(0).toInt(), 0);
    EXPECT_TRUE(QDir(carpeta.path()).isEmpty());
}

TEST(ConfirmacionModelo390, NoReturnWritesNoFile)
{
    const struct {
        const char *caso;
        int ejercicio;
        bool nueva;
        const char *tipo;
        const char *mensaje;
        int filas;
    } casos[] = {
        {"no return", 2016, false, "ShowMessage", "No hay ninguna declaración", 0},
        {"no return, XML year", 2014, false, "ShowMessage", "No hay ninguna declaración", 0},
    };
    for (const auto &c : casos) {
        QTemporaryDir carpeta;
        Instalacion instalacion(carpeta.path());
        EmpresaModelo390 empresa(opciones(c.ejercicio));
        TFormModelo390 ventana(empresa.datos);
        ventana.show();
        // Neither case sets nueva, so the confirmation runs with no return at all.
        if (c.nueva)
            ventana.qvBotonNuevaLiquidacionClick();
        confirmar(ventana);
        // Exactly one dialog, of the expected kind.
        ASSERT_EQ(empresa.dialogos.kinds(), QStringList{QString::fromLatin1(c.tipo)}) << c.caso;
        EXPECT_TRUE(empresa.dialogos.shown()[0].text.contains(QString::fromUtf8(c.mensaje)))
            << c.caso << empresa.dialogos.shown()[0].text.toStdString();
        EXPECT_TRUE(QDir(carpeta.path()).isEmpty()) << c.caso;
        EXPECT_EQ(empresa.filas(QStringLiteral("SELECT COUNT(*) FROM MODELO390_P1")).value(0).value(0).toInt(), c.filas)
            << c.caso;
    }
}

// Under the cash-criterion regime: the new return's pages 2 to 4 equal the
// sums of the books, pages 6 and 7 follow from them, and the file carries
// every amount of pages 2 to 4 as stored.
TEST(ConfirmacionModelo390, UnderTheCashCriterionTheReturnAndItsFileAgreeWithTheBooks)
{
    QTemporaryDir carpeta;
    Instalacion instalacion(carpeta.path());
    // The company keeps its books under the cash criterion, with 400 VAT-book entries and 150 cash
    // movements.
    fixtures::DemoCompanyOptions o = opciones();
    o.vatBookEntries = 400;
    o.cashMovements = 150;
    o.cashCriterion = true;
    EmpresaModelo390 empresa(o);
    TFormModelo390 ventana(empresa.datos);
    ventana.show();
    ventana.qvBotonNuevaLiquidacionClick();

    // Box values of pages 2 to 7 as the window holds them after New.
    const ValoresCasillas valores = empresa390::valoresPaginas(empresa.datos, {2, 3, 4, 5, 6, 7});
    // Every box that the book sums give must match its page value.
    for (const auto &[clave, valor] : esperadoCaja::esperadas(esperadoCaja::Filas(empresa.db)))
        EXPECT_EQ(esperadoCaja::casilla(valores, clave.first, clave.second), valor)
            << "box " << clave.first << "/" << clave.second.toStdString();
    // Box 647 of page 2 must be nonzero, so the comparison above is not all zeros.
    EXPECT_NE(esperadoCaja::casilla(valores, 2, QStringLiteral("647")), 0);
    const esperado67::Filas filas(empresa.db);
    const ValoresCasillas ceros;
    for (const auto &[numero, valor] : esperado67::pagina6(filas, valores, ceros, true))
        EXPECT_EQ(esperado67::casilla(valores, 6, numero.toLatin1().constData()), valor) << "box 6/"
                                                                                         << numero.toStdString();
    for (const auto &[numero, valor] : esperado67::pagina7(filas, ceros, 1).casillas)
        EXPECT_EQ(esperado67::casilla(valores, 7, numero.toLatin1().constData()), valor) << "box 7/"
                                                                                         << numero.toStdString();
    EXPECT_NE(esperado67::casilla(valores, 6, "653"), 0) << "the sales under the regime";

    // The handler is called directly, not through confirmar.
    ventana.qvBotonConfirmarDeclaracionClick();
    ASSERT_EQ(textos(empresa.dialogos, QStringLiteral("Aviso")).size(), 1)
        << empresa.dialogos.kinds().join(' ').toStdString();
    const QVariantMap p1 = filaPagina(empresa.datos, 1);
    QFile fichero(carpeta.filePath(QStringLiteral("OPE.") + p1.value("P1_1_NIF_390").toString()
                                   + QStringLiteral(".390.2016")));
    ASSERT_TRUE(fichero.open(QIODevice::ReadOnly));
    const QString texto = QString::fromLatin1(fichero.readAll());
    // Here a record's length is the furthest field end, taken over all of its fields.
    int inicio = 17 + 311;
    int importes = 0;
    for (const RegistroFichero &r : DisenoFicheroModelo390()) {
        int fin = 0;
        for (const CampoFichero &c : r.Campos) {
            fin = std::max(fin, c.Posicion - 1 + c.Ancho);
            const bool conSigno = c.Regla == ReglaCampo::ConSigno;
            // Only the amount fields of pages 2 to 4 are checked.
            if (c.Casilla.pagina < 2 || c.Casilla.pagina > 4 || (!conSigno && c.Regla != ReglaCampo::SinSigno))
                continue;
            const QString campo = texto.mid(inicio + c.Posicion - 1, c.Ancho);
            const double guardado = filaPagina(empresa.datos, c.Casilla.pagina).value(columna(c.Casilla)).toDouble();
            // Signed fields keep the amount's sign; unsigned ones are compared as absolute cents.
            const qint64 esperado = conSigno ? std::llround(guardado * 100) : std::llabs(std::llround(guardado * 100));
            const qint64 leido = (campo.startsWith(QLatin1Char('N')) ? -1 : 1) * campo.mid(conSigno ? 1 : 0).toLongLong();
            EXPECT_EQ(leido, esperado) << columna(c.Casilla).toStdString();
            ++importes;
        }
        inicio += fin;
    }
    // More than 140 amount fields must have been checked.
    EXPECT_GT(importes, 140);
}

} // namespace
