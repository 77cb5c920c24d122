// The texts of page 1 of the 2012 and 2011 windows never exceed the element
// of the filing file that takes them: what a new return copies from the
// company (its name, the representative's address, the phones as their
// nine digits or not at all, the tax office's delegation in the first "Por poder," row), what
// the activity picker places and what the user types beyond the width each
// box shows exactly as the confirmed file carries it.
#include "capas_anterior.h"
#include "teclear_casilla.h"

#include "components/qvDBEdit.h"
#include "platform/dataset/Field.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using anterior390::Capa;
using anterior390::elemento;
using anterior390::Instalacion;

// A box of page 1, the element that files it, and the text both hold.
struct Texto {
    const char *control;
    const char *desde;
    const char *elemento;
    QString esperado;
};

// A company whose texts are longer than the elements that take them.
struct Empresa {
    const char *tipo;
    QString sql;
    std::vector<Texto> textos;
};

const QString Nombre50 = QStringLiteral("CONSTRUCCIONES Y REFORMAS DEL MEDITERRANEO ORIENTA");
const QString Via50 = QStringLiteral("AVENIDA DEL PUERTO DE LA CIUDAD DE VALENCIA NUMERO");

std::vector<Empresa> empresas(int Ejercicio)
{
    // The first "Por poder," row goes to the file as the legal
    // representative, which the 2011 file writes only when there is no
    // representative of a natural person.
    const Texto notaria{"qvDBEditNotaria_1", "<RepresentanteJuridica>", "Notaria", QStringLiteral("DELEGACION E")};
    const Texto poder{"qvDBEditNombre_1", "<RepresentanteJuridica>", "Nombre", QStringLiteral("MARIA DE LOS AN")};
    std::vector<Empresa> e = {
        {"J",
         QStringLiteral("TIPOEMPRESA_EMP = 'J', TELEFONO1_EMP = '+34 96-555 1234'"),
         {{"qvDBEdit_Nombre", "<IdentPersJuridica>", "RazonSocial", Nombre50.left(37)}, notaria, poder}},
        {"F",
         QStringLiteral("TIPOEMPRESA_EMP = 'F', REPRESENTANTE_NIF_EMP = '00000001R', "
                        "REPRESENTANTE_TELEFONO1_EMP = '(+34)935551234', REPRESENTANTE_VIAPUBLICA_EMP = '%1'")
             .arg(Via50),
         {{"qvDBEdit_Nombre", "<PersFisica>", "Nombre", Nombre50.left(15)},
          {"qvDBEdit_Telefono2", "<Domicilio>", "Telefono", QStringLiteral("935551234")},
          // The taxpayer's phone, which has no box, is the representative's.
          {"qvDBEdit_Telefono2", "<DatIdent>", "Telefono", QStringLiteral("935551234")},
          {"qvDBEdit_ViaPublica", "<Domicilio>", "ViaPublica", Via50.left(17)}}},
    };
    if (Ejercicio == 2012)
        e.back().textos.push_back(notaria);
    return e;
}

// Typed into an unbound edit of page 1 and left with Tab.
void teclearLibre(TFormModelo390Anterior &Ventana, QLineEdit *Edit, const QString &Texto)
{
    MostrarPaginaDe(Ventana.PageControl1(), Edit);
    QTest::mouseClick(Edit, Qt::LeftButton, {}, Edit->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Edit->hasFocus(); })) << Edit->objectName().toStdString();
    QTest::keyClicks(Edit, Texto);
    QTest::keyClick(Edit, Qt::Key_Tab);
}

void textosDeLaEmpresa(const Capa &c)
{
    for (const Empresa &empresa : empresas(c.ejercicio)) {
        SCOPED_TRACE(empresa.tipo);
        Instalacion i(c);
        i.empresa.ejecutar(QStringLiteral("UPDATE EMPRESAS SET NOMBREFISCAL_EMP = '%1', "
                                          "REPRESENTANTE_NOMBREFISCAL_EMP = 'MARIA DE LOS ANGELES GIL', "
                                          "HACIENDA_DELEGACION_EMP = 'DELEGACION ESPECIAL VALEN', %2")
                               .arg(Nombre50, empresa.sql));
        i.empresa.empresa.close();
        i.empresa.empresa.open();
        std::unique_ptr<TFormModelo390Anterior> ventana = c.ventana(i.empresa.datos);
        empresa390::mostrarActiva(*ventana);
        QTest::mouseClick(ventana->control<TqvBoton>(QStringLiteral("qvBotonNuevaLiquidacion")), Qt::LeftButton);
        for (const Texto &t : empresa.textos)
            EXPECT_EQ(ventana->control<QLineEdit>(QString::fromLatin1(t.control))->text(), t.esperado) << t.control;

        // Typing beyond the width is held: a box bound to the record and an
        // unbound one.
        auto *localidad = ventana->control<TqvDBEdit>(QStringLiteral("qvDBEdit_Localidad"));
        TeclearEdit(ventana->PageControl1(), localidad, QString(40, QLatin1Char('L')));
        EXPECT_EQ(localidad->text(), QString(26, QLatin1Char('L')));
        auto *notaria2 = ventana->control<QLineEdit>(QStringLiteral("qvDBEditNotaria_2"));
        teclearLibre(*ventana, notaria2, QString(20, QLatin1Char('N')));
        EXPECT_EQ(notaria2->text(), QString(12, QLatin1Char('N')));

        anterior390::confirmar(i, c, *ventana);
        const QByteArray fichero = empresa390::leerFichero(i.copia());
        for (const Texto &t : empresa.textos) {
            EXPECT_EQ(elemento(fichero, t.desde, t.elemento), t.esperado) << t.control << " " << t.elemento;
            EXPECT_EQ(ventana->control<QLineEdit>(QString::fromLatin1(t.control))->text(), t.esperado) << t.control;
        }
        EXPECT_EQ(elemento(fichero, "<FechaDecla>", "Localidad"), localidad->text());
        if (empresa.textos.back().control == std::string("qvDBEditNotaria_1")) {
            EXPECT_TRUE(fichero.contains("<Notaria>" + QByteArray(12, 'N') + "</Notaria>")) << fichero.toStdString();
        }
    }
}

TEST(TextosAnterior, The2012ReturnShowsAndFilesTheCompanysTextsWithinTheirElements)
{
    textosDeLaEmpresa(anterior390::capa2012());
}

TEST(TextosAnterior, The2011ReturnShowsAndFilesTheCompanysTextsWithinTheirElements)
{
    textosDeLaEmpresa(anterior390::capa2011());
}

// The company's telephones as a new return copies them: the country prefix
// goes, and a number that is then no nine digits is copied as no other
// number: the box stays empty and the new return says so, naming it. The
// representative's phone is the taxpayer's too, filed in DatIdent.
QStringList textosMostrados(const ScriptedDialogs &Dialogos)
{
    QStringList t;
    for (const ui::DialogRequest &r : Dialogos.shown())
        t << r.text;
    return t;
}

void telefonosDeLaEmpresa(const Capa &c)
{
    const struct {
        const char *telefono;
        const char *copiado;
    } casos[] = {{"963 45 67 89", "963456789"},
                 {"+34 963456789", "963456789"},
                 {"0034963456789", "963456789"},
                 {"96345", ""}};
    Instalacion i(c);
    std::unique_ptr<TFormModelo390Anterior> ventana = c.ventana(i.empresa.datos);
    empresa390::mostrarActiva(*ventana);
    auto *telefono = ventana->control<QLineEdit>(QStringLiteral("qvDBEdit_Telefono2"));
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.telefono);
        i.empresa.ejecutar(QStringLiteral("UPDATE EMPRESAS SET TIPOEMPRESA_EMP = 'F', REPRESENTANTE_NIF_EMP = "
                                          "'00000001R', TELEFONO1_EMP = '961234567', REPRESENTANTE_TELEFONO1_EMP = "
                                          "'%1'")
                               .arg(QString::fromLatin1(caso.telefono)));
        i.empresa.empresa.close();
        i.empresa.empresa.open();
        i.empresa.dialogos.clear();
        // The return made before, never confirmed, is dropped knowingly.
        i.empresa.dialogos.queueAnswer(QDialog::Accepted);
        QTest::mouseClick(ventana->control<TqvBoton>(QStringLiteral("qvBotonNuevaLiquidacion")), Qt::LeftButton);
        EXPECT_EQ(telefono->text(), QString::fromLatin1(caso.copiado));
        QStringList esperados;
        if (!*caso.copiado)
            esperados << QStringLiteral("El teléfono \"96345\" de la ficha de la empresa no es un número de nueve "
                                        "cifras: la casilla \"Teléfono\" (Representante de persona física) de la "
                                        "página 1 queda vacía.");
        QStringList avisos;
        for (const ui::DialogRequest &r : i.empresa.dialogos.shown())
            if (r.kind != QLatin1String("ConfirmarProceso"))
                avisos << r.text;
        EXPECT_EQ(avisos.join(QLatin1Char('|')).toStdString(), esperados.join(QLatin1Char('|')).toStdString());
    }

    // An entity's own telephone, with its prefix, filed as its nine digits.
    i.empresa.ejecutar(QStringLiteral("UPDATE EMPRESAS SET TIPOEMPRESA_EMP = 'J', TELEFONO1_EMP = '+34 961234567'"));
    i.empresa.empresa.close();
    i.empresa.empresa.open();
    i.empresa.dialogos.clear();
    i.empresa.dialogos.queueAnswer(QDialog::Accepted);
    QTest::mouseClick(ventana->control<TqvBoton>(QStringLiteral("qvBotonNuevaLiquidacion")), Qt::LeftButton);
    EXPECT_EQ(i.empresa.dialogos.kinds(), QStringList{QStringLiteral("ConfirmarProceso")})
        << textosMostrados(i.empresa.dialogos).join(' ').toStdString();
    anterior390::confirmar(i, c, *ventana);
    EXPECT_EQ(elemento(empresa390::leerFichero(i.copia()), "<DatIdent>", "Telefono"), QStringLiteral("961234567"));
}

TEST(TextosAnterior, The2012ReturnCopiesACompanyTelephoneAsItsNineDigitsOrNotAtAll)
{
    telefonosDeLaEmpresa(anterior390::capa2012());
}

TEST(TextosAnterior, The2011ReturnCopiesACompanyTelephoneAsItsNineDigitsOrNotAtAll)
{
    telefonosDeLaEmpresa(anterior390::capa2011());
}

// The activity picker of an other-activity row places the activity's name
// in an unbound box of 40 characters: shown and filed alike.
TEST(TextosAnterior, AnActivityPickedForAnOtherActivityRowIsShownAsFiled)
{
    const Capa c = anterior390::capa2012();
    Instalacion i(c);
    const QString actividad = QStringLiteral("FABRICACION DE ESTRUCTURAS METALICAS Y SUS COMPONE");
    i.empresa.ejecutar(QStringLiteral("UPDATE ACTIVIDADESEMPRESA SET ACTIVIDAD_ACT = '%1'").arg(actividad));
    std::unique_ptr<TFormModelo390Anterior> ventana = c.ventana(i.empresa.datos);
    empresa390::mostrarActiva(*ventana);
    QTest::mouseClick(ventana->control<TqvBoton>(QStringLiteral("qvBotonNuevaLiquidacion")), Qt::LeftButton);
    // The third row (the first kept apart from the record): activity and
    // key chosen with the keys.
    for (const char *nombre : {"qvDBComboBoxActividad_33", "qvDBComboBox4"}) {
        auto *lista = ventana->control<QComboBox>(QString::fromLatin1(nombre));
        ASSERT_NE(lista, nullptr) << nombre;
        MostrarPaginaDe(ventana->PageControl1(), lista);
        lista->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return lista->hasFocus(); })) << nombre;
        QTest::keyClick(lista, Qt::Key_Down);
    }
    auto *descripcion = ventana->control<QLineEdit>(QStringLiteral("qvDBEdit_OtrasDescripcion_1"));
    EXPECT_EQ(descripcion->text(), actividad.left(40));
    ASSERT_FALSE(ventana->control<QLineEdit>(QStringLiteral("qvDBEdit_OtrasClave_1"))->text().isEmpty());
    ASSERT_FALSE(ventana->control<QLineEdit>(QStringLiteral("qvDBEdit_OtrasEpigrafe_1"))->text().isEmpty());

    anterior390::confirmar(i, c, *ventana);
    const QByteArray fichero = empresa390::leerFichero(i.copia());
    const QRegularExpression otras(QStringLiteral("<Otras>\\s*<Descripcion>([^<]*)</Descripcion>"));
    QStringList filas;
    for (const QRegularExpressionMatch &m : otras.globalMatch(QString::fromLatin1(fichero)))
        filas << m.captured(1);
    EXPECT_TRUE(filas.contains(actividad.left(40))) << fichero.toStdString();
    EXPECT_EQ(descripcion->text(), actividad.left(40));
}

} // namespace
