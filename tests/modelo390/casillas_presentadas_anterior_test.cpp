// Every box of page 1 of the 2012 and 2011 windows that the user types and
// that the filing file would leave out is refused at the confirmation,
// naming the box and the one it needs, with nothing stored; once the box it
// needs is typed the return is filed with both. The marks take only "X"
// and the yes/no answers "SI" or "NO", typed or pasted, so that what is
// filed is what they show; the 2012 window offers no joint-return box, and
// a new 2011 return leaves no group box open that its answers do not open.
#include "capas_anterior.h"
#include "teclear_casilla.h"

#include "components/qvDBEdit.h"
#include "modelo390/engine/OtrosXmlModelo390_2012.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

using anterior390::Capa;
using anterior390::elemento;
using anterior390::Instalacion;

QLineEdit *edit(TFormModelo390Anterior &Ventana, const char *Control)
{
    auto *e = Ventana.control<QLineEdit>(QString::fromLatin1(Control));
    EXPECT_NE(e, nullptr) << Control;
    return e;
}

// A click into the box, Ctrl+A, the keys (Delete when there are none) and
// Tab to leave it.
void teclear(TFormModelo390Anterior &Ventana, const char *Control, const QString &Texto)
{
    QLineEdit *e = edit(Ventana, Control);
    ASSERT_NE(e, nullptr);
    MostrarPaginaDe(Ventana.PageControl1(), e);
    QTest::mouseClick(e, Qt::LeftButton, {}, e->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return e->hasFocus(); })) << Control;
    QTest::sendKeyEvent(QTest::Click, e, Qt::Key_A, QString(QChar(0x01)), Qt::ControlModifier);
    if (Texto.isEmpty())
        QTest::keyClick(e, Qt::Key_Delete);
    for (const QChar ch : Texto) {
        if (ch.unicode() < 0x80)
            QTest::keyClicks(e, QString(ch));
        else
            QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    QTest::keyClick(e, Qt::Key_Tab);
}

void clic(TFormModelo390Anterior &Ventana, const char *Control)
{
    QLineEdit *e = edit(Ventana, Control);
    ASSERT_NE(e, nullptr);
    MostrarPaginaDe(Ventana.PageControl1(), e);
    QTest::mouseClick(e, Qt::LeftButton, {}, e->rect().center());
    QApplication::processEvents();
}

void pulsar(TFormModelo390Anterior &Ventana, const char *Boton)
{
    QTest::mouseClick(Ventana.control<TqvBoton>(QString::fromLatin1(Boton)), Qt::LeftButton);
    QApplication::processEvents();
}

// A company that gives a new return no representative.
void sinRepresentante(Instalacion &i)
{
    QString vacios = QStringLiteral("UPDATE EMPRESAS SET TIPOEMPRESA_EMP = 'J'");
    for (const char *columna : {"NIF", "NOMBREFISCAL", "SG", "VIAPUBLICA", "NUMERO", "ESCALERA", "PISO", "PUERTA",
                                "TELEFONO1", "MUNICIPIO", "CODIGOPOSTAL"})
        vacios += QStringLiteral(", REPRESENTANTE_%1_EMP = NULL").arg(QLatin1String(columna));
    i.empresa.ejecutar(vacios);
    i.empresa.empresa.close();
    i.empresa.empresa.open();
}

std::unique_ptr<TFormModelo390Anterior> nuevaDeclaracion(Instalacion &i, const Capa &c)
{
    sinRepresentante(i);
    std::unique_ptr<TFormModelo390Anterior> ventana = c.ventana(i.empresa.datos);
    empresa390::mostrarActiva(*ventana);
    pulsar(*ventana, "qvBotonNuevaLiquidacion");
    i.empresa.dialogos.clear();
    return ventana;
}

// The files a confirmation writes, as they are now.
struct Guardado {
    QByteArray principal;
    QByteArray copia;
    QHash<QString, QString> otros;
    bool operator==(const Guardado &) const = default;
};

Guardado guardado(const Instalacion &i, const Capa &c)
{
    Guardado g{empresa390::leerFichero(i.guardada()), empresa390::leerFichero(i.copia()), {}};
    if (c.ejercicio == 2012)
        g.otros = LeerOtrosXml(RutaOtrosXml(), SeccionOtrosXml(i.nif, QStringLiteral("2012")));
    return g;
}

// A step of what the user types or clicks on page 1.
struct Paso {
    const char *control;
    const char *texto; // nullptr: a click on the box
};

// What the user does, the words the refusal must hold (the box typed and
// the box it needs), then what makes the return whole, and an element of
// the filed copy ("Desde" then the element's name and text; an empty text
// for an empty element) that must then be there.
struct Caso {
    const char *nombre;
    std::vector<Paso> pasos;
    std::vector<const char *> rechazo;
    std::vector<Paso> arreglo;
    const char *desde;
    const char *el;
    const char *valor;
};

void hacer(TFormModelo390Anterior &Ventana, const std::vector<Paso> &Pasos)
{
    for (const Paso &p : Pasos) {
        if (p.texto)
            teclear(Ventana, p.control, QString::fromUtf8(p.texto));
        else
            clic(Ventana, p.control);
    }
}

void comprobarCasos(const Capa &c, const std::vector<Caso> &Casos)
{
    Instalacion i(c);
    std::unique_ptr<TFormModelo390Anterior> ventana = nuevaDeclaracion(i, c);
    anterior390::confirmar(i, c, *ventana);
    for (const Caso &k : Casos) {
        SCOPED_TRACE(k.nombre);
        const Guardado antes = guardado(i, c);
        hacer(*ventana, k.pasos);
        i.empresa.dialogos.clear();
        pulsar(*ventana, "qvBotonConfirmarDeclaracion");
        ASSERT_EQ(i.empresa.dialogos.kinds(), QStringList{QStringLiteral("ShowMessage")})
            << i.empresa.dialogos.kinds().join(' ').toStdString();
        const QString texto = i.empresa.dialogos.shown()[0].text;
        EXPECT_TRUE(texto.contains(QStringLiteral("no se presenta"))) << texto.toStdString();
        for (const char *palabra : k.rechazo)
            EXPECT_TRUE(texto.contains(QString::fromUtf8(palabra))) << palabra << ": " << texto.toStdString();
        // Nothing new is stored: the earlier return stays, whole.
        EXPECT_TRUE(guardado(i, c) == antes);
        hacer(*ventana, k.arreglo);
        anterior390::confirmar(i, c, *ventana);
        const QByteArray copia = empresa390::leerFichero(i.copia());
        const QString t = QString::fromLatin1(copia);
        if (QByteArray(k.valor).isEmpty())
            EXPECT_TRUE(t.indexOf(QStringLiteral("<%1/>").arg(QLatin1String(k.el)), t.indexOf(QLatin1String(k.desde))) > 0)
                << copia.toStdString();
        else
            EXPECT_EQ(elemento(copia, k.desde, k.el), QString::fromUtf8(k.valor)) << copia.toStdString();
    }
}

TEST(CasillasPresentadasAnterior, A2012BoxTheDocumentWouldLeaveOutIsRefusedNamingTheBoxItNeeds)
{
    comprobarCasos(
        anterior390::capa2012(),
        {
            // The representative's address without the street.
            {"domicilio sin vía pública",
             {{"qvDBEdit_Ident_NIF2", "12345678Z"},
              {"qvDBEdit_Nombre2", "PEDRO"},
              {"qvDBEdit_Ape12", "GARCIA"},
              {"qvDBEdit_Num", "12"},
              {"qvDBEdit_Piso", "3"},
              {"qvDBEdit_Municipio", "TERUEL"},
              {"qvDBEdit_CPostal", "44001"}},
             {"Número", "Vía pública", "página 1"},
             {{"qvDBEdit_ViaPublica", "MAYOR"}},
             "<Domicilio>",
             "Municipio",
             "TERUEL"},
            // The representative's name without his tax id.
            {"representante sin NIF",
             {{"qvDBEdit_Ident_NIF2", ""}},
             {"Nombre", "NIF"},
             {{"qvDBEdit_Ident_NIF2", "12345678Z"}},
             "<RepresentanteFisica>",
             "Nombre",
             "PEDRO"},
            // The main activity's key and heading without its description.
            {"actividad principal sin descripción",
             {{"qvDBEdit_PralDescripcion", ""}, {"qvDBEdit18", "1"}, {"qvDBEdit_PralEpigrafe", "4762"}},
             {"Clave\" de la fila 1", "Descripción\" de la fila 1"},
             {{"qvDBEdit_PralDescripcion", "COMERCIO"}},
             "<Pral>",
             "Epigrafe",
             "4762"},
            // A substitute return without the earlier return's number.
            {"sustitutiva sin justificante",
             {{"qvDBEdit_Decl_Sust", nullptr}},
             {"justificante"},
             {{"qvDBEdit_Num_Decl_Anter", "3900000000001"}},
             "<Devengo>",
             "JustDecAnterior",
             "3900000000001"},
            // An activity row without its key.
            {"otra actividad sin clave",
             {{"qvDBEdit_OtrasDescripcion_1", "TIENDA"}, {"qvDBEdit_OtrasEpigrafe_1", "6511"}},
             {"Descripción\" de la fila 3", "Clave\" de la fila 3"},
             {{"qvDBEdit_OtrasClave_1", "1"}},
             "<Otras>",
             "Descripcion",
             "TIENDA"},
        });
}

TEST(CasillasPresentadasAnterior, A2011BoxTheAgencysCopyWouldLeaveOutIsRefusedNamingTheBoxItNeeds)
{
    comprobarCasos(anterior390::capa2011(),
                   {
                       // The joint return without a main activity.
                       {"declaración conjunta sin actividad",
                        {{"qvDBEdit_Descripcion", ""},
                         {"qvDBEdit18", ""},
                         {"qvDBEdit_Epigrafe", ""},
                         {"qvDBEdit_Conjunta_NIF", "B23608896"},
                         {"qvDBEdit_RazonSocial2", "OTRA SA"}},
                        {"NIF", "Descripción"},
                        {{"qvDBEdit_Descripcion", "COMERCIO"}},
                        "<Conjunta>",
                        "RazonSocial",
                        "OTRA SA"},
                   });
}

// The yes/no boxes and the marks typed or pasted: what they show is what
// they mean, and the filed copy says the same.
TEST(CasillasPresentadasAnterior, The2012AnswersTakeOnlyTheirMarksTypedOrPasted)
{
    const Capa c = anterior390::capa2012();
    Instalacion i(c);
    std::unique_ptr<TFormModelo390Anterior> ventana = nuevaDeclaracion(i, c);
    clic(*ventana, "qvDBEditConcursoAcreedores_1");
    ASSERT_EQ(edit(*ventana, "qvDBEditConcursoAcreedores_1")->text(), QStringLiteral("SI"));
    teclear(*ventana, "qvDBEditConcursoAcreedores_2", QStringLiteral("si"));
    EXPECT_EQ(edit(*ventana, "qvDBEditConcursoAcreedores_2")->text(), QStringLiteral("SI"));
    teclear(*ventana, "qvDBEdit_Ope_3_Personas", QStringLiteral("x"));
    EXPECT_EQ(edit(*ventana, "qvDBEdit_Ope_3_Personas")->text(), QStringLiteral("X"));
    anterior390::confirmar(i, c, *ventana);
    QByteArray copia = empresa390::leerFichero(i.copia());
    EXPECT_EQ(elemento(copia, "<ConcursoNovDic_SI>", "ConcursoUltPer_SI"), QStringLiteral("SI")) << copia.toStdString();
    EXPECT_TRUE(copia.contains("<OpTercerasPax/>")) << copia.toStdString();
    EXPECT_EQ(LeerOtrosXml(RutaOtrosXml(), SeccionOtrosXml(i.nif, QStringLiteral("2012")))
                  .value(QStringLiteral("ConcursoAcreedores_2")),
              QStringLiteral("SI"));

    // Pasted: the mark's "x" as "X"; an answer with other letters or an
    // accent keeps only its letters, and one that is neither answer is
    // refused naming the box, nothing stored.
    QLineEdit *terceras = edit(*ventana, "qvDBEdit_Ope_3_Personas");
    teclear(*ventana, "qvDBEdit_Ope_3_Personas", QString());
    // Reached by Tab from the box before, which a click would mark.
    ASSERT_TRUE(QTest::qWaitFor([&] { return terceras->hasFocus() || (terceras->setFocus(), false); }));
    QApplication::clipboard()->setText(QStringLiteral(" x "));
    QTest::keyClick(terceras, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(terceras, Qt::Key_Tab);
    EXPECT_EQ(terceras->text(), QStringLiteral("X"));
    teclear(*ventana, "qvDBEditConcursoAcreedores_2", QStringLiteral("sí"));
    EXPECT_EQ(edit(*ventana, "qvDBEditConcursoAcreedores_2")->text(), QStringLiteral("S"));
    const Guardado antes = guardado(i, c);
    i.empresa.dialogos.clear();
    pulsar(*ventana, "qvBotonConfirmarDeclaracion");
    ASSERT_EQ(i.empresa.dialogos.kinds(), QStringList{QStringLiteral("ShowMessage")});
    EXPECT_TRUE(i.empresa.dialogos.shown()[0].text.contains(QStringLiteral("Autoliquidaciones del último período")))
        << i.empresa.dialogos.shown()[0].text.toStdString();
    EXPECT_TRUE(guardado(i, c) == antes);
    teclear(*ventana, "qvDBEditConcursoAcreedores_2", QStringLiteral("no"));
    anterior390::confirmar(i, c, *ventana);
    copia = empresa390::leerFichero(i.copia());
    EXPECT_EQ(elemento(copia, "<ConcursoNovDic_SI>", "ConcursoUltPer_NO"), QStringLiteral("NO")) << copia.toStdString();
}

// The joint return has no place in the 2012 document: its boxes are closed
// and take no keys; the 2011 window offers them.
TEST(CasillasPresentadasAnterior, The2012WindowOffersNoJointReturnBox)
{
    for (const Capa &c : {anterior390::capa2012(), anterior390::capa2011()}) {
        SCOPED_TRACE(c.ejercicio);
        Instalacion i(c);
        std::unique_ptr<TFormModelo390Anterior> ventana = nuevaDeclaracion(i, c);
        for (const char *control : {"qvDBEdit_Conjunta_NIF", "qvDBEdit_RazonSocial2"}) {
            QLineEdit *e = edit(*ventana, control);
            EXPECT_EQ(e->isEnabled(), c.ejercicio == 2011) << control;
            QTest::keyClicks(e, QStringLiteral("B23608896"));
            EXPECT_EQ(e->text().isEmpty(), c.ejercicio == 2012) << control;
        }
    }
}

// A 2011 return confirmed with the group regime, then a new return: the
// group's boxes are closed as its empty mark says, and take no keys.
TEST(CasillasPresentadasAnterior, ANew2011ReturnClosesTheGroupBoxesOfTheOneBefore)
{
    const Capa c = anterior390::capa2011();
    Instalacion i(c);
    std::unique_ptr<TFormModelo390Anterior> ventana = nuevaDeclaracion(i, c);
    clic(*ventana, "qvDBEdit_Reg_Esp");
    teclear(*ventana, "qvDBEdit_NGrupo", QStringLiteral("77"));
    clic(*ventana, "qvDBEdit_Dependiente");
    teclear(*ventana, "qvDBEdit_Nif_Dominante", QStringLiteral("A58818501"));
    anterior390::confirmar(i, c, *ventana);
    QByteArray copia = empresa390::leerFichero(i.copia());
    EXPECT_EQ(elemento(copia, "<RegGrupoEntidades>", "NumGrupo"), QStringLiteral("77")) << copia.toStdString();

    pulsar(*ventana, "qvBotonNuevaLiquidacion");
    i.empresa.dialogos.clear();
    EXPECT_EQ(edit(*ventana, "qvDBEdit_Reg_Esp")->text(), QString());
    for (const char *control : {"qvDBEdit_NGrupo", "qvDBEdit_Dominante", "qvDBEdit_Dependiente", "qvDBEdit_Tipo_Esp_SI",
                                "qvDBEdit_Tipo_Esp_NO", "qvDBEdit_Liq_Ult_Per_SI", "qvDBEdit_Liq_Ult_Per_NO",
                                "qvDBEdit_Nif_Dominante"}) {
        QLineEdit *e = edit(*ventana, control);
        EXPECT_FALSE(e->isEnabled()) << control;
        QTest::keyClicks(e, QStringLiteral("55"));
        clic(*ventana, control);
        EXPECT_EQ(e->text(), QString()) << control;
    }
    anterior390::confirmar(i, c, *ventana);
    copia = empresa390::leerFichero(i.copia());
    EXPECT_FALSE(copia.contains("RegGrupoEntidades")) << copia.toStdString();
}

// A dependent entity files its dominant entity's tax id in both layouts:
// a box the document carries by its control is no box it leaves out.
TEST(CasillasPresentadasAnterior, ADependentEntityFilesItsDominantEntitysTaxId)
{
    for (const Capa &c : {anterior390::capa2012(), anterior390::capa2011()}) {
        SCOPED_TRACE(c.ejercicio);
        Instalacion i(c);
        std::unique_ptr<TFormModelo390Anterior> ventana = nuevaDeclaracion(i, c);
        clic(*ventana, "qvDBEdit_Reg_Esp");
        teclear(*ventana, "qvDBEdit_NGrupo", QStringLiteral("1234567"));
        clic(*ventana, "qvDBEdit_Dependiente");
        teclear(*ventana, "qvDBEdit_Nif_Dominante", QStringLiteral("A58818501"));
        anterior390::confirmar(i, c, *ventana);
        const QByteArray copia = empresa390::leerFichero(i.copia());
        EXPECT_EQ(elemento(copia, "<RegGrupoEntidades>", "NIFEntidadDominante"), QStringLiteral("A58818501"))
            << copia.toStdString();
    }
}

} // namespace
