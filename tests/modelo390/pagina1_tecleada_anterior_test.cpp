// Page 1 and the pro-rata rows of the 2012 and 2011 windows typed as the
// user types them, by clicking into the box and pressing the keys: a new
// return's empty texts are empty boxes, a phone keeps its digits, the
// pro-rata boxes take what the agency's design admits, and what is filed is
// what was typed and shown, each row once, however often the return is
// opened and confirmed.
#include "capas_anterior.h"
#include "teclear_casilla.h"

#include "components/qvDBEdit.h"
#include "platform/dataset/Field.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

using anterior390::Capa;
using anterior390::elemento;
using anterior390::Instalacion;

// A click into the box, the keys (over what it holds with Sustituir, after
// Ctrl+A), and Tab to leave it.
void clicarYTeclear(TFormModelo390Anterior &Ventana, const QString &Control, const QString &Texto,
                    bool Sustituir = false)
{
    auto *edit = Ventana.control<QLineEdit>(Control);
    ASSERT_NE(edit, nullptr) << Control.toStdString();
    MostrarPaginaDe(Ventana.PageControl1(), edit);
    QTest::mouseClick(edit, Qt::LeftButton, {}, edit->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); })) << Control.toStdString();
    if (Sustituir)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_A, QString(QChar(0x01)), Qt::ControlModifier);
    QTest::keyClicks(edit, Texto);
    QTest::keyClick(edit, Qt::Key_Tab);
}

std::unique_ptr<TFormModelo390Anterior> nuevaDeclaracion(Instalacion &i, const Capa &c)
{
    std::unique_ptr<TFormModelo390Anterior> ventana = c.ventana(i.empresa.datos);
    empresa390::mostrarActiva(*ventana);
    QTest::mouseClick(ventana->control<TqvBoton>(QStringLiteral("qvBotonNuevaLiquidacion")), Qt::LeftButton);
    return ventana;
}

// A box of page 1 that a new return leaves empty, what is typed into it
// and where the file carries it.
struct Vacia {
    const char *control;
    const char *tecleado;
    const char *desde;
    const char *elemento;
};

const Vacia Vacias[] = {
    {"qvDBEdit_Nombre", "PEPE", "<DatIdent>", ""}, // the taxpayer's name: element by company type
    {"qvDBEdit_Ident_NIF2", "12345678Z", "<RepresentanteFisica>", "NIF"},
    {"qvDBEdit_Nombre2", "ANA", "<RepresentanteFisica>", "Nombre"},
    {"qvDBEdit_SG", "C", "<Domicilio>", "SG"},
    {"qvDBEdit_ViaPublica", "MAYOR", "<Domicilio>", "ViaPublica"},
    {"qvDBEdit_Num", "12", "<Domicilio>", "Num"},
    {"qvDBEdit_Esc", "A", "<Domicilio>", "Esc"},
    {"qvDBEdit_Piso", "3", "<Domicilio>", "Piso"},
    {"qvDBEdit_Puerta", "B", "<Domicilio>", "Puerta"},
    {"qvDBEdit_Telefono2", "965112233", "<Domicilio>", "Telefono"},
    {"qvDBEdit_Municipio", "ALICANTE", "<Domicilio>", "Municipio"},
    {"qvDBEdit_CodProv", "03", "<Domicilio>", "CodProv"},
    {"qvDBEdit_CPostal", "03003", "<Domicilio>", "CPostal"},
    {"qvDBEdit_Localidad", "ALACANT", "<FechaDecla>", "Localidad"},
};

// A company that gives its return nothing for those texts (its name, the
// representative, the tax office): a new return leaves every one of them
// empty, and what the user types into each is filed exactly.
void vaciasTecleadas(const Capa &c)
{
    for (const char *tipo : {"F", "J"}) {
        SCOPED_TRACE(tipo);
        Instalacion i(c);
        QString vacios = QStringLiteral("UPDATE EMPRESAS SET TIPOEMPRESA_EMP = '%1', NOMBREFISCAL_EMP = '', "
                                        "HACIENDA_ADMINISTRACION_EMP = NULL")
                             .arg(QLatin1String(tipo));
        for (const char *columna : {"NIF", "NOMBREFISCAL", "SG", "VIAPUBLICA", "NUMERO", "ESCALERA", "PISO", "PUERTA",
                                    "TELEFONO1", "MUNICIPIO", "CODIGOPOSTAL"})
            vacios += QStringLiteral(", REPRESENTANTE_%1_EMP = NULL").arg(QLatin1String(columna));
        i.empresa.ejecutar(vacios);
        i.empresa.empresa.close();
        i.empresa.empresa.open();
        std::unique_ptr<TFormModelo390Anterior> ventana = nuevaDeclaracion(i, c);
        for (const Vacia &v : Vacias) {
            auto *edit = ventana->control<QLineEdit>(QString::fromLatin1(v.control));
            ASSERT_NE(edit, nullptr) << v.control;
            EXPECT_EQ(edit->text(), QString()) << v.control;
            clicarYTeclear(*ventana, QString::fromLatin1(v.control), QString::fromLatin1(v.tecleado));
            EXPECT_EQ(edit->text(), QString::fromLatin1(v.tecleado)) << v.control;
        }
        anterior390::confirmar(i, c, *ventana);
        const QByteArray fichero = empresa390::leerFichero(i.copia());
        for (const Vacia &v : Vacias) {
            const bool nombre = QByteArray(v.elemento).isEmpty();
            const char *desde = nombre ? (tipo == QLatin1String("F") ? "<PersFisica>" : "<PersJuridica>") : v.desde;
            const char *el = nombre ? (tipo == QLatin1String("F") ? "Nombre" : "RazonSocial") : v.elemento;
            EXPECT_EQ(elemento(fichero, desde, el), QString::fromLatin1(v.tecleado)) << v.control << "\n"
                                                                                     << fichero.toStdString();
        }
        // The taxpayer's phone, which has no box, is the representative's.
        EXPECT_EQ(elemento(fichero, "<DatIdent>", "Telefono"), QStringLiteral("965112233"));
    }
}

TEST(Pagina1TecleadaAnterior, EveryEmptyTextOfANew2012ReturnFilesExactlyWhatWasTyped)
{
    vaciasTecleadas(anterior390::capa2012());
}

TEST(Pagina1TecleadaAnterior, EveryEmptyTextOfANew2011ReturnFilesExactlyWhatWasTyped)
{
    vaciasTecleadas(anterior390::capa2011());
}

// A phone typed with its separators keeps its digits as they are typed:
// the box shows what both phone elements file, and the width counts digits.
TEST(Pagina1TecleadaAnterior, APhoneTypedWithSeparatorsShowsAndFilesItsDigits)
{
    const struct {
        Capa capa;
        const char *tecleado;
        const char *digitos;
    } casos[] = {{anterior390::capa2012(), "965-11-22-33", "965112233"},
                 {anterior390::capa2011(), "968-12-34-56", "968123456"},
                 {anterior390::capa2012(), "(+34) 96 511 22 33", "349651122"}};
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.tecleado);
        Instalacion i(caso.capa);
        i.empresa.ejecutar(QStringLiteral("UPDATE EMPRESAS SET TIPOEMPRESA_EMP = 'F', REPRESENTANTE_NIF_EMP = "
                                          "'00000001R', REPRESENTANTE_VIAPUBLICA_EMP = 'MAYOR', "
                                          "REPRESENTANTE_TELEFONO1_EMP = NULL"));
        i.empresa.empresa.close();
        i.empresa.empresa.open();
        std::unique_ptr<TFormModelo390Anterior> ventana = nuevaDeclaracion(i, caso.capa);
        auto *telefono = ventana->control<QLineEdit>(QStringLiteral("qvDBEdit_Telefono2"));
        ASSERT_EQ(telefono->text(), QString());
        clicarYTeclear(*ventana, QStringLiteral("qvDBEdit_Telefono2"), QString::fromLatin1(caso.tecleado));
        EXPECT_EQ(telefono->text(), QString::fromLatin1(caso.digitos));
        anterior390::confirmar(i, caso.capa, *ventana);
        const QByteArray fichero = empresa390::leerFichero(i.copia());
        EXPECT_EQ(elemento(fichero, "<DatIdent>", "Telefono"), QString::fromLatin1(caso.digitos));
        EXPECT_EQ(elemento(fichero, "<Domicilio>", "Telefono"), QString::fromLatin1(caso.digitos));
        EXPECT_EQ(telefono->text(), QString::fromLatin1(caso.digitos));

        // Pasted over what the box holds, alike.
        QApplication::clipboard()->setText(QString::fromLatin1(caso.tecleado));
        MostrarPaginaDe(ventana->PageControl1(), telefono);
        QTest::mouseClick(telefono, Qt::LeftButton, {}, telefono->rect().center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return telefono->hasFocus(); }));
        QTest::sendKeyEvent(QTest::Click, telefono, Qt::Key_A, QString(QChar(0x01)), Qt::ControlModifier);
        QTest::keyClick(telefono, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(telefono->text(), QString::fromLatin1(caso.digitos));
    }
}

} // namespace

namespace {

// A picker of page 1 given its first line with the keys.
void elegirPrimera(TFormModelo390Anterior &Ventana, const char *Nombre)
{
    auto *lista = Ventana.control<QComboBox>(QString::fromLatin1(Nombre));
    ASSERT_NE(lista, nullptr) << Nombre;
    MostrarPaginaDe(Ventana.PageControl1(), lista);
    lista->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return lista->hasFocus(); })) << Nombre;
    QTest::keyClick(lista, Qt::Key_Down);
}

void vaciar(TFormModelo390Anterior &Ventana, const char *Control)
{
    auto *edit = Ventana.control<TqvDBEdit>(QString::fromLatin1(Control));
    ASSERT_NE(edit, nullptr) << Control;
    VaciarEdit(Ventana.PageControl1(), edit, Qt::Key_Delete);
}

QString texto(TFormModelo390Anterior &Ventana, const char *Control)
{
    auto *edit = Ventana.control<QLineEdit>(QString::fromLatin1(Control));
    return edit ? edit->text() : QStringLiteral("(sin control)");
}

// The rows that the record binds (the second activity of page 1, pro-rata
// row 1 of page 7) left empty and the next ones filled: the document files
// each filled row once, and the return opened again shows each in its own
// row and files the same bytes, confirmation after confirmation.
TEST(Pagina1TecleadaAnterior, A2012ReturnWithItsBoundRowsEmptyFilesTheSameDocumentOnceReopened)
{
    const Capa c = anterior390::capa2012();
    Instalacion i(c);
    QByteArray primero;
    QString actividad;
    {
        std::unique_ptr<TFormModelo390Anterior> ventana = nuevaDeclaracion(i, c);
        for (const char *control : {"qvDBEdit_OtrasDescripcion_0", "qvDBEdit_OtrasClave_0", "qvDBEdit_OtrasEpigrafe_0",
                                    "qvDBEdit_CNAE", "qvDBEdit_ImpOper", "qvDBEdit_ImpOperConDrchoDed", "qvDBEdit_Tipo",
                                    "qvDBEdit_Porc"})
            vaciar(*ventana, control);
        elegirPrimera(*ventana, "qvDBComboBoxActividad_33");
        elegirPrimera(*ventana, "qvDBComboBox4");
        actividad = texto(*ventana, "qvDBEdit_OtrasDescripcion_1");
        ASSERT_FALSE(actividad.isEmpty());
        ASSERT_FALSE(texto(*ventana, "qvDBEdit_OtrasClave_1").isEmpty());
        clicarYTeclear(*ventana, QStringLiteral("qvDBEdit_Pro_CNAE_2"), QStringLiteral("4711"));
        clicarYTeclear(*ventana, QStringLiteral("qvDBEdit_Pro_ImporteTotal_2"), QStringLiteral("200"));
        anterior390::confirmar(i, c, *ventana);
        primero = empresa390::leerFichero(i.guardada());
    }
    const QString documento = QString::fromLatin1(primero);
    EXPECT_EQ(documento.count(QStringLiteral("<Otras>")), 1) << primero.toStdString();
    EXPECT_EQ(documento.count(QStringLiteral("<CNAE>")), 1) << primero.toStdString();
    EXPECT_EQ(documento.count(QStringLiteral("<CNAE>4711</CNAE>")), 1) << primero.toStdString();
    EXPECT_EQ(documento.count(QStringLiteral("<ImpOper>200</ImpOper>")), 1) << primero.toStdString();
    EXPECT_FALSE(documento.contains(QStringLiteral("<NumModulo>1</NumModulo>"))) << primero.toStdString();

    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        std::unique_ptr<TFormModelo390Anterior> ventana = c.ventana(i.empresa.datos);
        empresa390::mostrarActiva(*ventana);
        EXPECT_EQ(texto(*ventana, "qvDBEdit_OtrasDescripcion_0"), QString());
        EXPECT_EQ(texto(*ventana, "qvDBEdit_OtrasDescripcion_1"), actividad);
        EXPECT_EQ(texto(*ventana, "qvDBEdit_CNAE"), QString());
        EXPECT_EQ(texto(*ventana, "qvDBEdit_ImpOper"), QString());
        EXPECT_EQ(texto(*ventana, "qvDBEdit_Pro_CNAE_2"), QStringLiteral("4711"));
        EXPECT_EQ(texto(*ventana, "qvDBEdit_Pro_ImporteTotal_2"), QStringLiteral("200"));
        anterior390::confirmar(i, c, *ventana);
        EXPECT_EQ(empresa390::leerFichero(i.guardada()), primero);
        EXPECT_EQ(empresa390::leerFichero(i.copia()), primero);
    }
}

// The pro-rata boxes of the 2012 return take what the current layout's
// file takes: amounts without sign and percentages up to 100, refused as
// the box is left with one Spanish notice naming it, the box back as it
// was; and no row files an amount without its CNAE, which the confirmation
// refuses naming the box, writing nothing.
TEST(Pagina1TecleadaAnterior, The2012ProRataBoxesTakeWhatTheAgencysDesignAdmits)
{
    const Capa c = anterior390::capa2012();
    Instalacion i(c);
    std::unique_ptr<TFormModelo390Anterior> ventana = nuevaDeclaracion(i, c);
    clicarYTeclear(*ventana, QStringLiteral("qvDBEdit_CNAE"), QStringLiteral("4631"));
    for (const char *control : {"qvDBEdit_Pro_CNAE_2", "qvDBEdit_Pro_CNAE_3", "qvDBEdit_Pro_CNAE_4"})
        clicarYTeclear(*ventana, QString::fromLatin1(control), QStringLiteral("4711"));
    const struct {
        const char *control;
        const char *tecleado;
        const char *aviso; // empty: taken
    } tecleos[] = {
        {"qvDBEdit_ImpOper", "300", ""},
        {"qvDBEdit_ImpOper", "-100", "La casilla 115 de la página 7 no admite el importe -100: debe estar entre 0,0000 y "},
        {"qvDBEdit_ImpOperConDrchoDed", "-0,01", "La casilla 116 de la página 7 no admite el importe -0,01:"},
        {"qvDBEdit_Porc", "150", "La casilla 118 de la página 7 no admite el importe 150: debe estar entre 0,0000 y 100,0000."},
        {"qvDBEdit_Porc", "100", ""},
        {"qvDBEdit_Pro_ImporteTotal_2", "-5", "La casilla 120 de la página 7 no admite el importe -5:"},
        {"qvDBEdit_Pro_ImporteTotal_2", "200", ""},
        {"qvDBEdit_Pro_PocProrrata_3", "100,01", "La casilla 128 de la página 7 no admite el importe 100,01:"},
        {"qvDBEdit_Pro_PocProrrata_3", "100", ""},
        {"qvDBEdit_Pro_ImporteDeucc_4", "12a", "La casilla 131 de la página 7 no admite \"12a\": no es un importe válido."},
    };
    for (const auto &t : tecleos) {
        SCOPED_TRACE(std::string(t.control) + " " + t.tecleado);
        auto *edit = ventana->control<QLineEdit>(QString::fromLatin1(t.control));
        const QString antes = edit->text();
        i.empresa.dialogos.clear();
        clicarYTeclear(*ventana, QString::fromLatin1(t.control), QString::fromLatin1(t.tecleado), true);
        const std::vector<ui::DialogRequest> &vistos = i.empresa.dialogos.shown();
        if (QByteArray(t.aviso).isEmpty()) {
            EXPECT_TRUE(vistos.empty()) << (vistos.empty() ? "" : vistos[0].text.toStdString());
            continue;
        }
        ASSERT_EQ(vistos.size(), 1u);
        EXPECT_TRUE(vistos[0].text.startsWith(QString::fromUtf8(t.aviso))) << vistos[0].text.toStdString();
        EXPECT_FALSE(vistos[0].text.contains(QStringLiteral("Aviso"))) << vistos[0].text.toStdString();
        EXPECT_EQ(edit->text(), antes);
    }

    // At the confirmation: a row's amount, type or percentage without its
    // CNAE.
    const QByteArray guardada = empresa390::leerFichero(i.guardada());
    const struct {
        const char *cnae;
        const char *valor;
        const char *aviso;
    } sinCnae[] = {{"qvDBEdit_CNAE", "4631",
                    "La casilla 115 de la página 7 no se presenta sin el CNAE de su actividad (casilla 114)"},
                   {"qvDBEdit_Pro_CNAE_2", "4711",
                    "La casilla 120 de la página 7 no se presenta sin el CNAE de su actividad (casilla 119)"}};
    for (const auto &s : sinCnae) {
        SCOPED_TRACE(s.cnae);
        auto *cnae = ventana->control<QLineEdit>(QString::fromLatin1(s.cnae));
        MostrarPaginaDe(ventana->PageControl1(), cnae);
        QTest::mouseClick(cnae, Qt::LeftButton, {}, cnae->rect().center());
        cnae->selectAll();
        QTest::keyClick(cnae, Qt::Key_Delete);
        i.empresa.dialogos.clear();
        QTest::mouseClick(ventana->control<TqvBoton>(QStringLiteral("qvBotonConfirmarDeclaracion")), Qt::LeftButton);
        const std::vector<ui::DialogRequest> &vistos = i.empresa.dialogos.shown();
        ASSERT_EQ(vistos.size(), 1u);
        EXPECT_TRUE(vistos[0].text.startsWith(QString::fromUtf8(s.aviso))) << vistos[0].text.toStdString();
        EXPECT_EQ(empresa390::leerFichero(i.guardada()), guardada);
        EXPECT_FALSE(QFile::exists(i.copia()));
        clicarYTeclear(*ventana, QString::fromLatin1(s.cnae), QString::fromLatin1(s.valor));
    }
    anterior390::confirmar(i, c, *ventana);
    const QByteArray fichero = empresa390::leerFichero(i.copia());
    for (const char *filado : {"<CNAE>4631</CNAE>", "<ImpOper>300</ImpOper>", "<Porc>100</Porc>", "<ImpOper>200</ImpOper>"})
        EXPECT_TRUE(fichero.contains(filado)) << filado << "\n" << fichero.toStdString();
}

} // namespace
