// What a box admits is what its field of the filing file can write: a box
// written without sign refuses a negative amount where it is typed and at
// the confirmation, a text box takes no more characters than its field (or
// its column) holds and files what it shows, the 2012 and 2011 boxes refuse
// an amount beyond 14 digits with 4 decimals, and a new return shows the
// insolvency answer it files.
#include "capas_anterior.h"
#include "empresa_modelo390.h"
#include "instalacion_xml_modelo390.h"
#include "teclear_casilla.h"

#include "app/GuardaEventos.h"
#include "components/qvBoton.h"
#include "components/qvDBEdit.h"
#include "modelo390/Modelo390.h"
#include "modelo390/Modelo390_2011.h"
#include "modelo390/Modelo390_2012.h"
#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/CatalogoModelo390_2011.h"
#include "modelo390/engine/CatalogoModelo390_2012.h"
#include "modelo390/engine/DisenoFicheroModelo390.h"
#include "modelo390/engine/DisenoModelo390.h"
#include "modelo390/engine/DisenoModelo390Actual.h"
#include "modelo390/engine/OtrosXmlModelo390_2012.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"
#include "platform/system/Places.h"
#include "platform/ui/EventGuard.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

namespace {

using empresa390::EmpresaModelo390;

fixtures::DemoCompanyOptions opciones(bool PersonaFisica = false, int Ejercicio = 2016)
{
    fixtures::DemoCompanyOptions o;
    o.seed = 4242;
    o.vatBookEntries = 60;
    o.fiscalYear = Ejercicio;
    o.naturalPerson = PersonaFisica;
    return o;
}

// The notices that name a written file.
int avisos(const ScriptedDialogs &d)
{
    return int(d.kinds().count(QStringLiteral("Aviso")));
}

QString columna(const ClaveCasilla &c)
{
    return DisenoModelo390Actual().catalogo.casilla(c).columna;
}

int pagina(const QString &Columna)
{
    return Columna.mid(1, 1).toInt();
}

// Where a record starts in the file: the opening tag, the auxiliary record
// and the records before it.
int inicioRegistro(int Pagina)
{
    int inicio = 17 + 311;
    for (const RegistroFichero &r : DisenoFicheroModelo390()) {
        if (r.Pagina == Pagina)
            return inicio;
        inicio += r.Campos.back().Posicion + r.Campos.back().Ancho - 1;
    }
    return -1;
}

// The company's window over a stored return of B00000000 for 2016 (box 01
// at 1000), a new return on screen, the AEAT folder a folder of the test.
struct Ventana {
    // Antes: the company's own statements, before the window opens.
    explicit Ventana(bool PersonaFisica = false, int Ejercicio = 2016, const QStringList &Antes = {})
        : empresa(opciones(PersonaFisica, Ejercicio)), ventana(empresa.datos)
    {
        for (const QString &sql : Antes)
            empresa.ejecutar(sql);
        if (!Antes.isEmpty()) {
            empresa.empresa.close();
            empresa.empresa.open();
        }
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, ajustes.path());
        GuardarClaveRegistro(ClaveRegistroPrograma, QStringLiteral("NifDesarrollador"), QStringLiteral("A1234567B"),
                             rdString);
        places::setAeatFolder(aeat.path());
        empresa.ejecutar(QStringLiteral("INSERT INTO MODELO390_P1 (P1_1_NIF_390, P1_2_EJERCICIO_390, "
                                        "P1_1_DECLCONCURSOACREEDORES_390) VALUES ('B00000000', 2016, 'X')"));
        empresa.ejecutar(QStringLiteral("INSERT INTO MODELO390_P2 (P2_01_390) VALUES (1000)"));
        ventana.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&ventana));
    }
    ~Ventana() { places::setAeatFolder(QString()); }

    void pulsar(const char *Boton)
    {
        QTest::mouseClick(ventana.findChild<TqvBoton *>(QString::fromLatin1(Boton)), Qt::LeftButton);
    }
    void nueva()
    {
        pulsar("qvBotonNuevaLiquidacion");
        empresa.dialogos.clear();
    }
    ds::Field &campo(const QString &Columna)
    {
        return empresa.datos.PaginaModelo390(pagina(Columna)).fieldByName(Columna);
    }
    fb::Row guardada() const
    {
        return empresa.filas(QStringLiteral("SELECT MAX(P1_1_NIF_390), MAX(P2_01_390), COUNT(*) FROM MODELO390_P1, "
                                            "MODELO390_P2"))
            .value(0);
    }
    QByteArray fichero() const
    {
        const QStringList f = QDir(aeat.path()).entryList(QDir::Files);
        if (f.size() != 1)
            return {};
        QFile file(aeat.filePath(f.front()));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir ajustes;
    QTemporaryDir aeat;
    EmpresaModelo390 empresa;
    TFormModelo390 ventana;
};

// Every box that a field of the file writes without sign, whatever the
// field's condition.
std::vector<ClaveCasilla> casillasSinSigno()
{
    std::vector<ClaveCasilla> casillas;
    std::set<ClaveCasilla> vistas;
    for (const RegistroFichero &r : DisenoFicheroModelo390())
        for (const CampoFichero &c : r.Campos)
            if (c.Regla == ReglaCampo::SinSigno && vistas.insert(c.Casilla).second)
                casillas.push_back(c.Casilla);
    return casillas;
}

// A negative amount in a box its file writes without sign (box 95 was filed
// as the opposite amount to pay, a pro-rata amount of -100 as
// "N0000000000010000"), or a pro-rata percentage above 100: typed, it is
// refused on leaving the box, which keeps its value; held by the return (as
// a stored or loaded one holds it), the confirmation refuses it naming the
// box, and nothing is stored or written.
TEST(LimitesCasillas, ABoxWrittenWithoutSignRefusesANegativeWhereTypedAndAtTheConfirmation)
{
    Ventana w;
    w.nueva();
    struct Rechazo {
        ClaveCasilla casilla;
        QString tecleado;  // refused where typed...
        QString aviso;     // ...with this notice after the box's name
        double guardado;   // refused at the confirmation...
        QString avisoGuardado;
    };
    std::vector<Rechazo> casos;
    for (const ClaveCasilla &c : casillasSinSigno())
        casos.push_back({c, QStringLiteral("-100"), QStringLiteral("-100: debe estar entre 0,00 y "), -0.01,
                         QStringLiteral("-0,01")});
    // The pro-rata percentages go to 100 at most.
    for (const char *c : {"118", "123", "128", "133", "138"})
        casos.push_back({{7, QString::fromLatin1(c)}, QStringLiteral("150"),
                         QStringLiteral("150: debe estar entre 0,00 y 100,00."), 100.01,
                         QStringLiteral("100,01: debe estar entre 0,00 y 100,00.")});
    // The amounts of the five pro-rata rows are among the boxes without sign.
    std::set<QString> sinSigno;
    for (const ClaveCasilla &c : casillasSinSigno())
        if (c.pagina == 7)
            sinSigno.insert(c.casilla);
    for (const char *c : {"115", "116", "120", "121", "125", "126", "130", "131", "135", "136"})
        EXPECT_TRUE(sinSigno.count(QString::fromLatin1(c))) << c;
    ASSERT_GE(casos.size(), 35u);
    int tecleadas = 0;
    for (const Rechazo &r : casos) {
        const ClaveCasilla &c = r.casilla;
        const QString col = columna(c);
        const QString nombre = QStringLiteral("La casilla %1 de la página %2 no admite el importe ").arg(c.casilla).arg(c.pagina);
        SCOPED_TRACE(col.toStdString() + " " + r.tecleado.toStdString());
        TqvDBEdit *edit = w.ventana.EditCasilla(col);
        ASSERT_NE(edit, nullptr);
        // Box 93 takes digits only, and the read-only boxes nothing.
        if (!edit->isReadOnly() && edit->isEnabled() && c.casilla != QLatin1String("93")) {
            ++tecleadas;
            TeclearCasilla(w.ventana, col, QStringLiteral("12"));
            EXPECT_EQ(w.campo(col).asFloat(), 12.0);
            TeclearCasilla(w.ventana, col, r.tecleado);
            const std::vector<ui::DialogRequest> &vistos = w.empresa.dialogos.shown();
            ASSERT_EQ(vistos.size(), 1u);
            EXPECT_TRUE(vistos[0].text.startsWith(nombre + r.aviso)) << vistos[0].text.toStdString();
            EXPECT_EQ(w.campo(col).asFloat(), 12.0);
            EXPECT_EQ(edit->text(), QStringLiteral("12,00"));
            w.empresa.dialogos.clear();
        }

        const QVariant antes = w.campo(col).value();
        w.campo(col).setAsFloat(r.guardado);
        w.pulsar("qvBotonConfirmarDeclaracion");
        EXPECT_EQ(avisos(w.empresa.dialogos), 0);
        const std::vector<ui::DialogRequest> &errores = w.empresa.dialogos.shown();
        ASSERT_EQ(errores.size(), 1u);
        EXPECT_TRUE(errores[0].text.startsWith(nombre + r.avisoGuardado)) << errores[0].text.toStdString();
        EXPECT_EQ(w.guardada(), (fb::Row{QStringLiteral("B00000000"), 1000.0, 1}));
        EXPECT_TRUE(QDir(w.aeat.path()).isEmpty());
        w.campo(col).setValue(antes);
        w.empresa.dialogos.clear();
    }
    // 85, the five territory percentages, 95 to 98, 662, the pro-rata
    // amounts and percentages, and the percentages again above 100.
    EXPECT_GE(tecleadas, 30);

    // Zero, 100 % and the boxes as loaded are filed.
    TeclearCasilla(w.ventana, columna({7, QStringLiteral("118")}), QStringLiteral("100"));
    EXPECT_TRUE(w.empresa.dialogos.kinds().isEmpty()) << w.empresa.dialogos.kinds().join(' ').toStdString();
    w.pulsar("qvBotonConfirmarDeclaracion");
    EXPECT_EQ(avisos(w.empresa.dialogos), 1) << w.empresa.dialogos.kinds().join(' ').toStdString();
    EXPECT_EQ(w.fichero().mid(inicioRegistro(7) + 278 - 1, 5), QByteArray("10000"));
}

// A text box takes no more characters than its field of the file writes,
// or its column keeps when that is less (the activity code 114 "4639" was
// filed "463", a description of 50 characters at 40, a group number of 8 at
// 7); what the box shows after typing too much is what the file holds.
TEST(LimitesCasillas, ATextBoxTakesNoMoreThanItsFileFieldAndFilesWhatItShows)
{
    Ventana w;
    w.nueva();
    // The group's boxes open with the group regime.
    w.ventana.PageControl1()->setCurrentIndex(0);
    QTest::mouseClick(w.ventana.findChild<TqvDBEdit *>(QStringLiteral("qvDBEdit_Reg_Esp")), Qt::LeftButton);
    ASSERT_EQ(w.campo(QStringLiteral("P1_1_REG_ESP_ENTIDADES_390")).asString(), QStringLiteral("X"));
    // The dominant entity's tax id, for a dependent one.
    QTest::mouseClick(w.ventana.findChild<TqvDBEdit *>(QStringLiteral("qvDBEdit_Dependiente")), Qt::LeftButton);

    const QString largo = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyz0123456789");
    // A tax id's box takes its letters and digits only.
    const QString nif = QStringLiteral("B-46912341-0123");
    const struct {
        const char *columna;
        int admitidos;
        const QString *texto = nullptr; // typed instead of largo
        QString tomado = {};            // what the box takes of it, when not its first characters
    } casos[] = {
        {"P7_114_390", 3},                  // column 6, field 3
        {"P7_119_390", 3},
        {"P7_117_390", 1, &largo, QStringLiteral("E")}, // a pro-rata type: "G", "E" or nothing
        {"P7_ACTIVIDAD_1_390", 40},         // column 50, field 40
        {"P7_ACTIVIDAD_5_390", 40},
        {"P1_1_NUMERO_GRUPO_390", 7},       // column 8, field 7
        {"P1_1_NIF_ENT_DOMINANTE_390", 9, &nif, QStringLiteral("B46912341")}, // column 20, field 9
        {"P1_3_A_DESCRIPCION_1_390", 40},
        {"P1_3_C_EPIGRAFE_2_390", 4},       // column 6, field 4
        {"P1_2_NUM_JUSTIFI_ANTER_390", 13}, // both 13
        {"P1_3_RAZON_SOC_SUJ_PAS_390", 37}, // column 50, field 37
        {"P1_4_PF_REPRE_VIAPUBLICA_390", 17},
        {"P1_4_PF_REPRE_TELEFONO_390", 9, &largo, QStringLiteral("012345678")}, // its digits: column 15, field 9
        {"P1_4_PF_REPRE_CP_190", 5},        // column 10, field 5
        {"P1_4_PJ_NOTARIA_1_390", 12},      // column 35, field 12
        {"P1_4_PJ_PP_NOMBRE_1_390", 12},    // its own limit: field 80
        {"P1_1_NOMBRE_RAZONSOCIAL_390", 50}, // an entity: column 50, field 60
        {"P1_1_NIF_390", 9, &nif, QStringLiteral("B46912341")},
    };
    const auto tomado = [&](const auto &c) { return c.texto ? c.tomado : largo.left(c.admitidos); };
    // The substitute return's number opens with its mark.
    QTest::mouseClick(w.ventana.findChild<TqvDBEdit *>(QStringLiteral("qvDBEdit_Decl_Sust")), Qt::LeftButton);
    for (const auto &c : casos) {
        const QString col = QString::fromLatin1(c.columna);
        SCOPED_TRACE(col.toStdString());
        TqvDBEdit *edit = w.ventana.EditCasilla(col);
        ASSERT_NE(edit, nullptr);
        ASSERT_TRUE(edit->isEnabled() && !edit->isReadOnly());
        TeclearCasilla(w.ventana, col, c.texto ? *c.texto : largo);
        EXPECT_EQ(edit->text(), tomado(c));
        EXPECT_EQ(w.campo(col).asString(), tomado(c));
    }
    EXPECT_TRUE(w.empresa.dialogos.kinds().isEmpty()) << w.empresa.dialogos.kinds().join(' ').toStdString();

    w.pulsar("qvBotonConfirmarDeclaracion");
    ASSERT_EQ(avisos(w.empresa.dialogos), 1) << w.empresa.dialogos.kinds().join(' ').toStdString();
    const QString fichero = QString::fromLatin1(w.fichero());
    ASSERT_EQ(fichero.size(), 6061);
    // Each typed text stands whole in its field, upper-cased as the file
    // writes every text.
    for (const auto &c : casos) {
        const QString col = QString::fromLatin1(c.columna);
        const Casilla *casilla = DisenoModelo390Actual().catalogo.buscarColumna(col);
        ASSERT_NE(casilla, nullptr);
        bool visto = false;
        for (const RegistroFichero &r : DisenoFicheroModelo390())
            for (const CampoFichero &f : r.Campos) {
                if (!(f.Casilla == casilla->clave) || f.Condicion == CondicionCampo::Persona
                    || f.Regla == ReglaCampo::NifDeclarante)
                    continue;
                visto = true;
                const QString escrito = fichero.mid(inicioRegistro(r.Pagina) + f.Posicion - 1, f.Ancho);
                EXPECT_EQ(escrito.trimmed(), tomado(c).toUpper()) << c.columna;
            }
        EXPECT_TRUE(visto || col == QLatin1String("P1_1_NIF_390")) << c.columna;
    }
}

// A text the window puts into a box (an activity picked from the list, a
// new return's copy of the company) is what the file holds: the
// description cut to its 40 characters, the telephones as their nine
// digits without the country prefix; the heading stays whole, and a
// heading the file cannot hold is told at the confirmation, which stores
// nothing until it is typed short.
TEST(LimitesCasillas, ATextTheWindowPlacesIsWhatTheFileHolds)
{
    Ventana w(true, 2016,
              {QStringLiteral("UPDATE EMPRESAS SET REPRESENTANTE_TELEFONO1_EMP = '+34 963456789', "
                              "TELEFONO1_EMP = '0034 961234567'"),
               QStringLiteral("INSERT INTO ACTIVIDADESEMPRESA (IDACTIVIDAD_ACT, CLAVEACTIVIDAD_ACT, ACTIVIDAD_ACT, "
                              "EPIGRAFE_IAE_ACT) VALUES (900001, '1', 'comercio al por menor de productos "
                              "alimenticios', '647.1')")});
    w.nueva();
    const QString telefono = QStringLiteral("P1_4_PF_REPRE_TELEFONO_390");
    EXPECT_EQ(w.campo(telefono).asString(), QStringLiteral("963456789"));
    EXPECT_EQ(w.ventana.EditCasilla(telefono)->text(), QStringLiteral("963456789"));
    EXPECT_EQ(w.campo(QStringLiteral("P1_1_TELEFONO_390")).asString(), QStringLiteral("961234567"));

    // The activity picked from the first list with the mouse.
    w.ventana.PageControl1()->setCurrentIndex(0);
    auto *lista = w.ventana.findChild<QComboBox *>(QStringLiteral("qvDBComboBoxActividad_1"));
    ASSERT_NE(lista, nullptr);
    const int fila = lista->findText(QStringLiteral("COMERCIO AL POR MENOR DE PRODUCTOS ALIMENTICIOS"));
    ASSERT_GE(fila, 0);
    QTest::mouseClick(lista, Qt::LeftButton);
    QAbstractItemView *vista = lista->view();
    ASSERT_TRUE(QTest::qWaitFor([&] { return vista->isVisible(); }));
    vista->scrollTo(lista->model()->index(fila, 0));
    // The list takes no click before a double click's time has passed.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, vista->visualRect(lista->model()->index(fila, 0)).center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vista->isVisible(); }));
    const QString descripcion = QStringLiteral("COMERCIO AL POR MENOR DE PRODUCTOS ALIME");
    const QString columnaDescripcion = QStringLiteral("P1_3_A_DESCRIPCION_1_390");
    const QString columnaEpigrafe = QStringLiteral("P1_3_C_EPIGRAFE_1_390");
    EXPECT_EQ(w.campo(columnaDescripcion).asString(), descripcion);
    EXPECT_EQ(w.ventana.EditCasilla(columnaDescripcion)->text(), descripcion);
    EXPECT_EQ(w.campo(columnaEpigrafe).asString(), QStringLiteral("647.1"));

    // The heading does not fit the file's four characters.
    w.empresa.dialogos.clear();
    w.pulsar("qvBotonConfirmarDeclaracion");
    ASSERT_EQ(w.empresa.dialogos.shown().size(), 1u) << w.empresa.dialogos.kinds().join(' ').toStdString();
    EXPECT_EQ(w.empresa.dialogos.shown()[0].text,
              QStringLiteral("La casilla \"Epígrafe IAE de la actividad 1\" de la página 1 no admite \"647.1\": el "
                             "fichero de la Agencia Tributaria solo admite 4 caracteres en ella; escríbalo con 4 "
                             "caracteres como mucho."));
    EXPECT_EQ(w.guardada(), (fb::Row{QStringLiteral("B00000000"), 1000.0, 1}));
    EXPECT_TRUE(QDir(w.aeat.path()).isEmpty());

    w.empresa.dialogos.clear();
    TeclearCasilla(w.ventana, columnaEpigrafe, QStringLiteral("6471"));
    w.pulsar("qvBotonConfirmarDeclaracion");
    ASSERT_EQ(avisos(w.empresa.dialogos), 1) << w.empresa.dialogos.kinds().join(' ').toStdString();
    const QByteArray fichero = w.fichero();
    const int inicio = inicioRegistro(1);
    EXPECT_EQ(fichero.mid(inicio + 148 - 1, 40), descripcion.toLatin1());
    EXPECT_EQ(fichero.mid(inicio + 189 - 1, 4), QByteArray("6471"));
    EXPECT_EQ(fichero.mid(inicio + 584 - 1, 9), QByteArray("963456789"));
}

// The company's telephones as a new return copies them: the country prefix
// goes, and a number that is then no nine digits is copied as no other
// number: the box stays empty and the new return says so, naming it.
TEST(LimitesCasillas, ACompanyTelephoneIsCopiedAsItsNineDigitsOrNotAtAll)
{
    const struct {
        const char *telefono;
        const char *copiado;
    } casos[] = {{"963 45 67 89", "963456789"},
                 {"+34 963456789", "963456789"},
                 {"0034963456789", "963456789"},
                 {"96345", ""}};
    Ventana w(true);
    const QString firmante = QStringLiteral("P1_4_PF_REPRE_TELEFONO_390");
    for (const auto &c : casos) {
        SCOPED_TRACE(c.telefono);
        w.empresa.ejecutar(
            QStringLiteral("UPDATE EMPRESAS SET TELEFONO1_EMP = '%1', REPRESENTANTE_TELEFONO1_EMP = '%1'")
                .arg(QString::fromLatin1(c.telefono)));
        w.empresa.empresa.close();
        w.empresa.empresa.open();
        w.empresa.dialogos.clear();
        // The return made before, never confirmed, is dropped knowingly.
        w.empresa.dialogos.queueAnswer(QDialog::Accepted);
        w.pulsar("qvBotonNuevaLiquidacion");
        EXPECT_EQ(w.ventana.EditCasilla(firmante)->text(), QString::fromLatin1(c.copiado));
        EXPECT_EQ(w.campo(firmante).asString(), QString::fromLatin1(c.copiado));
        EXPECT_EQ(w.campo(QStringLiteral("P1_1_TELEFONO_390")).asString(), QString::fromLatin1(c.copiado));
        QStringList avisos, esperados;
        for (const ui::DialogRequest &r : w.empresa.dialogos.shown())
            if (r.kind != QLatin1String("ConfirmarProceso"))
                avisos << r.text;
        if (!*c.copiado)
            for (const char *casilla : {"Teléfono del sujeto pasivo", "Teléfono del firmante"})
                esperados << QStringLiteral("El teléfono \"96345\" de la ficha de la empresa no es un número de "
                                            "nueve cifras: la casilla \"%1\" de la página 1 queda vacía.")
                                 .arg(QString::fromUtf8(casilla));
        EXPECT_EQ(avisos, esperados);
    }
}

// A natural person's name goes to the file's field of 20.
TEST(LimitesCasillas, ANaturalPersonsNameTakesTwentyCharacters)
{
    Ventana w(true);
    w.nueva();
    TeclearCasilla(w.ventana, QStringLiteral("P1_1_NOMBRE_RAZONSOCIAL_390"), QString(30, QLatin1Char('N')));
    EXPECT_EQ(w.campo(QStringLiteral("P1_1_NOMBRE_RAZONSOCIAL_390")).asString(), QString(20, QLatin1Char('N')));
    // The surnames' field of 60 is wider than their column of 50.
    TeclearCasilla(w.ventana, QStringLiteral("P1_1_APELLIDO1_390"), QString(70, QLatin1Char('A')));
    EXPECT_EQ(w.campo(QStringLiteral("P1_1_APELLIDO1_390")).asString(), QString(50, QLatin1Char('A')));
}

// Before 2015 the XML file is filed: its elements set the limits (the
// activity code goes whole, the column's 6 characters).
TEST(LimitesCasillas, BeforeTwoThousandFifteenTheXmlFileSetsTheLimits)
{
    Ventana w(false, 2014);
    w.nueva();
    const struct {
        const char *columna;
        int admitidos;
    } casos[] = {
        {"P7_114_390", 6},
        {"P7_ACTIVIDAD_1_390", 50},
        {"P1_3_A_DESCRIPCION_1_390", 40},
        {"P1_4_PJ_NOTARIA_1_390", 12},
        {"P1_1_NUMERO_GRUPO_390", 8},
    };
    w.ventana.PageControl1()->setCurrentIndex(0);
    QTest::mouseClick(w.ventana.findChild<TqvDBEdit *>(QStringLiteral("qvDBEdit_Reg_Esp")), Qt::LeftButton);
    for (const auto &c : casos) {
        const QString col = QString::fromLatin1(c.columna);
        TeclearCasilla(w.ventana, col, QString(60, QLatin1Char('7')));
        EXPECT_EQ(w.campo(col).asString(), QString(c.admitidos, QLatin1Char('7'))) << c.columna;
    }
}

// A stored return that answers yes to the insolvency question: a new return
// (whose row answers no) shows no in the pair and files "2", as it does for
// every pair.
TEST(LimitesCasillas, ANewReturnShowsAndFilesItsOwnInsolvencyAnswer)
{
    Ventana w;
    auto *si = w.ventana.findChild<QLineEdit *>(QStringLiteral("qvDBEdit_Consurso_Acreedores_SI"));
    auto *no = w.ventana.findChild<QLineEdit *>(QStringLiteral("qvDBEdit_Consurso_Acreedores_NO"));
    ASSERT_TRUE(si && no);
    EXPECT_EQ(si->text(), QStringLiteral("X"));
    EXPECT_EQ(no->text(), QString());

    w.nueva();
    EXPECT_EQ(si->text(), QString());
    EXPECT_EQ(no->text(), QStringLiteral("X"));
    EXPECT_TRUE(w.campo(QStringLiteral("P1_1_DECLCONCURSOACREEDORES_390")).isNull());
    w.pulsar("qvBotonConfirmarDeclaracion");
    ASSERT_EQ(avisos(w.empresa.dialogos), 1);
    EXPECT_EQ(w.fichero().mid(inicioRegistro(1) + 130 - 1, 1), QByteArray("2"));

    // Answered yes again by a click, it is filed "1".
    w.ventana.PageControl1()->setCurrentIndex(0);
    QTest::mouseClick(no, Qt::LeftButton);
    EXPECT_EQ(si->text(), QStringLiteral("X"));
    w.empresa.dialogos.clear();
    w.pulsar("qvBotonConfirmarDeclaracion");
    ASSERT_EQ(avisos(w.empresa.dialogos), 1);
    EXPECT_EQ(w.fichero().mid(inicioRegistro(1) + 130 - 1, 1), QByteArray("1"));
}

// The 2012 and 2011 windows: an amount beyond 14 digits with 4 decimals
// (9.999.999.999,9999) is refused on leaving its box, which keeps what it
// held and runs no rule; held by the return, the confirmation refuses it
// naming the box and writes nothing.
xmlds::XmlRecordDataSet &registro(TFormModelo390_2012 &Ventana)
{
    return Ventana.tcModelo390_2012();
}

xmlds::XmlRecordDataSet &registro(TFormModelo390_2011 &Ventana)
{
    return Ventana.tcModelo390();
}

template <class Ventana>
void amountsBeyondTheFieldsPrecision(int Ejercicio, const QString &Nif, const CatalogoCasillas &Catalogo,
                                     const ClaveCasilla &Casilla, const ClaveCasilla &DeCuota,
                                     const QVariant &Guardado)
{
    empresa390::InstalacionXmlModelo390 i(Ejercicio, Nif);
    Ventana ventana(i.empresa.datos);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    QTest::mouseClick(ventana.template control<TqvBoton>(QStringLiteral("qvBotonNuevaLiquidacion")), Qt::LeftButton);
    const QString base = Catalogo.casilla(Casilla).columna;
    const QString cuota = Catalogo.casilla(DeCuota).columna;
    TeclearCasilla(ventana, base, QStringLiteral("1000"));
    const QString cuotaAntes = registro(ventana).fieldByName(cuota).asString();
    ASSERT_FALSE(cuotaAntes.isEmpty());
    const QByteArray guardada = empresa390::leerFichero(i.guardada());
    i.empresa.dialogos.clear();

    const QString mensaje =
        QStringLiteral("La casilla %1 de la página %2 no admite el importe ").arg(Casilla.casilla).arg(Casilla.pagina);
    for (const QString &demasiado : {QStringLiteral("99999999999999999999"), QStringLiteral("99999999999999999"),
                                     QStringLiteral("10000000000")}) {
        SCOPED_TRACE(demasiado.toStdString());
        TeclearCasilla(ventana, base, demasiado);
        ASSERT_EQ(i.empresa.dialogos.shown().size(), 1u);
        const QString visto = i.empresa.dialogos.shown().front().text;
        EXPECT_TRUE(visto.startsWith(mensaje)) << visto.toStdString();
        EXPECT_TRUE(visto.contains(QStringLiteral("entre -9.999.999.999,9999 y 9.999.999.999,9999")))
            << visto.toStdString();
        EXPECT_EQ(ventana.template control<TqvDBEdit>(QStringLiteral("qvDBEdit_") + base)->text(),
                  QStringLiteral("1.000,00"));
        EXPECT_EQ(registro(ventana).fieldByName(cuota).asString(), cuotaAntes);
        i.empresa.dialogos.clear();
    }
    // The largest amount the box holds takes the totals that add it beyond
    // what they hold: refused naming the box and the total, nothing changed.
    TeclearCasilla(ventana, base, QStringLiteral("9999999999"));
    ASSERT_EQ(i.empresa.dialogos.shown().size(), 1u) << i.empresa.dialogos.kinds().join(' ').toStdString();
    EXPECT_TRUE(i.empresa.dialogos.shown().front().text.startsWith(
        QStringLiteral("La casilla %1 de la página %2 no admite ese importe: con él, la casilla ")
            .arg(Casilla.casilla)
            .arg(Casilla.pagina)))
        << i.empresa.dialogos.shown().front().text.toStdString();
    EXPECT_EQ(ventana.template control<TqvDBEdit>(QStringLiteral("qvDBEdit_") + base)->text(), QStringLiteral("1.000,00"));
    EXPECT_EQ(registro(ventana).fieldByName(cuota).asString(), cuotaAntes);
    i.empresa.dialogos.clear();

    // Held by the return as a stored one may hold it.
    registro(ventana).fieldByName(base).setValue(Guardado);
    QTest::mouseClick(ventana.template control<TqvBoton>(QStringLiteral("qvBotonConfirmarDeclaracion")),
                      Qt::LeftButton);
    ASSERT_EQ(i.empresa.dialogos.shown().size(), 1u);
    EXPECT_FALSE(i.empresa.dialogos.shown().front().text.contains(QStringLiteral("finalizado")));
    EXPECT_TRUE(i.empresa.dialogos.shown().front().text.startsWith(mensaje))
        << i.empresa.dialogos.shown().front().text.toStdString();
    EXPECT_EQ(empresa390::leerFichero(i.guardada()), guardada);
    EXPECT_TRUE(QDir(i.aeat.path()).entryList(QDir::Files).isEmpty());
}

TEST(LimitesCasillas, The2012WindowRefusesAnAmountBeyondTheFieldsPrecision)
{
    amountsBeyondTheFieldsPrecision<TFormModelo390_2012>(2012, QStringLiteral("B12345678"), CatalogoModelo390_2012(),
                                                         {3, QStringLiteral("190")}, {3, QStringLiteral("191")},
                                                         99999999999999999.0);
}

TEST(LimitesCasillas, The2011WindowRefusesAnAmountBeyondTheFieldsPrecision)
{
    amountsBeyondTheFieldsPrecision<TFormModelo390_2011>(2011, QStringLiteral("B12345674"), CatalogoModelo390_2011(),
                                                         {2, QStringLiteral("07")}, {2, QStringLiteral("08")},
                                                         QStringLiteral("1E20"));
}

// A refusal quotes the amount as it was typed (not "1e+20", nor the ","
// that a letter becomes in an amount box), names the box by its number and
// page in every layout, and is the notice's whole text, as the program
// shows it.
TEST(LimitesCasillas, ARefusalQuotesWhatWasTypedAndNamesTheBox)
{
    InstalarGuardaEventos();
    const auto sinGuarda = qScopeGuard([] { ui::setExceptionReporter({}); });
    enum Diseno { Actual, De2012, De2011 };
    const struct {
        Diseno diseno;
        const char *columna;
        const char *tecleado;
        const char *aviso;
    } casos[] = {
        {Actual, "P2_01_390", "99999999999999999999",
         "La casilla 01 de la página 2 no admite el importe 99999999999999999999: debe estar entre "
         "-9.999.999.999.999,99 y 9.999.999.999.999,99."},
        {Actual, "P7_115_390", "abc", "La casilla 115 de la página 7 no admite \"abc\": no es un importe válido."},
        {Actual, "P6_95_390", "-1,5", "La casilla 95 de la página 6 no admite el importe -1,5: debe estar entre 0,00 "
                                      "y 9.999.999.999.999,99."},
        {Actual, "P7_118_390", "100,5", "La casilla 118 de la página 7 no admite el importe 100,5: debe estar entre "
                                        "0,00 y 100,00."},
        {De2012, "ImportacionesExentas", "99999999999999999999",
         "La casilla 231 de la página 7 no admite el importe 99999999999999999999: debe estar entre "
         "-9.999.999.999,9999 y 9.999.999.999,9999."},
        {De2012, "ImportacionesExentas", "abc",
         "La casilla 231 de la página 7 no admite \"abc\": no es un importe válido."},
        // More decimals than the company's are refused before the 14
        // characters the return keeps could be.
        {De2011, "ImportacionesExentas", "1234567890,12345",
         "La casilla 231 de la página 7 no admite \"1234567890,12345\": los importes de la empresa llevan como mucho 2 "
         "decimales."},
        {De2011, "ImportacionesExentas", "99999999999999999999",
         "La casilla 231 de la página 7 no admite el importe 99999999999999999999: debe estar entre "
         "-9.999.999.999,9999 y 9.999.999.999,9999."},
        {De2011, "ImportacionesExentas", "x1", "La casilla 231 de la página 7 no admite \"x1\": no es un importe válido."},
    };
    const auto comprobar = [&](Diseno diseno, ScriptedDialogs &dialogos, const auto &teclear) {
        for (const auto &c : casos) {
            if (c.diseno != diseno)
                continue;
            SCOPED_TRACE(std::string(c.columna) + " " + c.tecleado);
            dialogos.clear();
            teclear(QString::fromLatin1(c.columna), QString::fromLatin1(c.tecleado));
            ASSERT_EQ(dialogos.shown().size(), 1u) << dialogos.kinds().join(' ').toStdString();
            EXPECT_EQ(dialogos.shown()[0].caption, QStringLiteral("Aviso"));
            EXPECT_EQ(dialogos.shown()[0].text, QString::fromUtf8(c.aviso));
        }
    };
    {
        Ventana w;
        w.nueva();
        comprobar(Actual, w.empresa.dialogos,
                  [&](const QString &columna, const QString &texto) { TeclearCasilla(w.ventana, columna, texto); });
    }
    // The older layouts' windows over a new return of their year.
    for (const auto &[capa, diseno] :
         {std::pair{anterior390::capa2012(), De2012}, std::pair{anterior390::capa2011(), De2011}}) {
        SCOPED_TRACE(capa.ejercicio);
        anterior390::Instalacion i(capa);
        std::unique_ptr<TFormModelo390Anterior> ventana = capa.ventana(i.empresa.datos);
        ventana->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana.get()));
        QTest::mouseClick(ventana->control<TqvBoton>(QStringLiteral("qvBotonNuevaLiquidacion")), Qt::LeftButton);
        comprobar(diseno, i.empresa.dialogos,
                  [&](const QString &columna, const QString &texto) { TeclearCasilla(*ventana, columna, texto); });
    }
}

} // namespace

namespace {

// The fixed-width file's name in the test's agency folder; empty when there
// is not exactly one file.
QString nombreFichero(const QTemporaryDir &Aeat)
{
    const QStringList f = QDir(Aeat.path()).entryList(QDir::Files);
    return f.size() == 1 ? f.front() : QString();
}

// Values the file cannot hold or the agency's design refuses, typed with
// real keys into a natural person's new return: each is refused as the box
// is left, with one notice naming the box (the box keeping what it held),
// or taken as the file holds it, which the file then holds exactly (a tax
// id typed with separators was filed cut and cleaned apart from the file's
// name, the number -32768 as "-3276", 99999 refused twice, in English, the
// pro-rata type "X" filed, a territory percentage of 150 as "15000").
TEST(LimitesCasillas, WhatTheFileCannotHoldIsRefusedWhereTypedOrFiledAsShown)
{
    Ventana w(true);
    w.nueva();
    const QString numero = QStringLiteral("La casilla \"Número del firmante\" de la página 1 no admite el número ");
    const struct {
        const char *columna;
        const char *tecleado;
        QString muestra; // what the box shows once taken...
        QString aviso;   // ...or the notice refusing it
    } casos[] = {
        {"P1_1_NIF_390", "b-46912341", QStringLiteral("B46912341"), {}},
        {"P1_3_NIF_SUJ_PAS_390", "B.469.123-41", QStringLiteral("B46912341"), {}},
        {"P1_4_PF_REPRE_NIF_390", "12.345.678-z", QStringLiteral("12345678Z"), {}},
        // A sign is no part of a whole number: refused where it is typed.
        {"P1_4_PF_REPRE_PISO_390", "-", {},
         QStringLiteral("La casilla \"Piso del firmante\" de la página 1 solo admite un número entero: no admite "
                        "\"-\".")},
        {"P1_4_PF_REPRE_PISO_390", "123", QStringLiteral("12"), {}},
        {"P1_4_PF_REPRE_NUMERO_390", "32768", {}, numero + QStringLiteral("32768: debe estar entre 0 y 32767.")},
        {"P1_4_PF_REPRE_NUMERO_390", "99999", {}, numero + QStringLiteral("99999: debe estar entre 0 y 32767.")},
        {"P1_4_PF_REPRE_NUMERO_390", "32767", QStringLiteral("32767"), {}},
        {"P7_117_390", "X", QString(), {}},
        {"P7_117_390", "e", QStringLiteral("E"), {}},
        {"P7_122_390", "gX", QStringLiteral("G"), {}},
        {"P6_87_390", "150", {},
         QStringLiteral("La casilla 87 de la página 6 no admite el importe 150: debe estar entre 0,00 y 100,00.")},
        {"P6_87_390", "60", QStringLiteral("60,00"), {}},
        {"P6_88_390", "50", {},
         QStringLiteral("La casilla 88 de la página 6 no admite el porcentaje 50: las casillas 87 a 91 sumarían "
                        "110,00, y entre todas no pueden pasar de 100,00.")},
        {"P6_88_390", "40", QStringLiteral("40,00"), {}},
    };
    for (const auto &c : casos) {
        const QString col = QString::fromLatin1(c.columna);
        SCOPED_TRACE(col.toStdString() + " " + c.tecleado);
        const QVariant antes = w.campo(col).value();
        w.empresa.dialogos.clear();
        TeclearCasilla(w.ventana, col, QString::fromLatin1(c.tecleado));
        const std::vector<ui::DialogRequest> &vistos = w.empresa.dialogos.shown();
        if (c.aviso.isEmpty()) {
            EXPECT_TRUE(vistos.empty()) << w.empresa.dialogos.kinds().join(' ').toStdString();
            EXPECT_EQ(w.ventana.EditCasilla(col)->text(), c.muestra);
            continue;
        }
        ASSERT_EQ(vistos.size(), 1u) << w.empresa.dialogos.kinds().join(' ').toStdString();
        EXPECT_EQ(vistos[0].text, c.aviso);
        EXPECT_EQ(w.campo(col).value(), antes);
    }

    // Pasted, a tax id keeps its letters and digits too.
    {
        TqvDBEdit *conjunta = w.ventana.EditCasilla(QStringLiteral("P1_3_NIF_SUJ_PAS_390"));
        MostrarPaginaDe(w.ventana.PageControl1(), conjunta);
        conjunta->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return conjunta->hasFocus(); }));
        conjunta->selectAll();
        QApplication::clipboard()->setText(QStringLiteral(" b-4691 2341 "));
        QTest::keyClick(conjunta, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(conjunta->text(), QStringLiteral("B46912341"));
        QTest::keyClick(conjunta, Qt::Key_Return);
    }
    w.empresa.dialogos.clear();
    w.pulsar("qvBotonConfirmarDeclaracion");
    ASSERT_EQ(avisos(w.empresa.dialogos), 1) << w.empresa.dialogos.kinds().join(' ').toStdString();
    // The file is named by the tax id shown, and holds every value as shown.
    EXPECT_EQ(nombreFichero(w.aeat), QStringLiteral("OPE.B46912341.390.2016"));
    const QByteArray fichero = w.fichero();
    const struct {
        int pagina;
        int posicion;
        QByteArray escrito;
    } escritos[] = {
        {1, 14, "B46912341"}, {1, 419, "B46912341"}, {1, 465, "12345678Z"}, {1, 573, "32767"}, {1, 580, "12"},
        {7, 277, "E"},        {7, 360, "G"},         {7, 443, " "},         {6, 98, "06000"},  {6, 103, "04000"},
    };
    for (const auto &e : escritos)
        EXPECT_EQ(fichero.mid(inicioRegistro(e.pagina) + e.posicion - 1, e.escrito.size()), e.escrito)
            << e.pagina << " " << e.posicion;
}

// A return holding what the file cannot hold, as one stored before the
// boxes refused it may hold it: the confirmation refuses it with one notice
// naming the box, and nothing is stored or written (the telephone
// "963 45 67 89 10" was filed "963 45 67", a surname and name of 91
// characters at 80, three percentages adding up past 100).
TEST(LimitesCasillas, AStoredValueTheFileCannotHoldIsRefusedAtTheConfirmation)
{
    Ventana w(true);
    w.nueva();
    const QString largo45 = QStringLiteral("COMERCIO AL POR MENOR DE PRODUCTOS ALIMENTICI");
    const QString apellidos(50, QLatin1Char('A'));
    const QString nombre(40, QLatin1Char('N'));
    const QString fichero = QStringLiteral(": el fichero de la Agencia Tributaria solo admite %1 caracteres en ella; "
                                           "escríbalo con %1 caracteres como mucho.");
    using Valores = std::vector<std::pair<const char *, QVariant>>;
    const struct {
        Valores valores;
        QString aviso;
    } casos[] = {
        {{{"P1_4_PF_REPRE_TELEFONO_390", QStringLiteral("963 45 67 89 10")}},
         QStringLiteral("La casilla \"Teléfono del firmante\" de la página 1 no admite \"963 45 67 89 10\"")
             + fichero.arg(9)},
        {{{"P1_3_A_DESCRIPCION_1_390", largo45}},
         QStringLiteral("La casilla \"Descripción de la actividad 1\" de la página 1 no admite \"%1\"").arg(largo45)
             + fichero.arg(40)},
        {{{"P1_3_RAZON_SOC_SUJ_PAS_390", largo45}},
         QStringLiteral("La casilla \"Razón social de la declaración conjunta\" de la página 1 no admite \"%1\"")
                 .arg(largo45)
             + fichero.arg(37)},
        {{{"P1_4_PF_REPRE_VIAPUBLICA_390", QStringLiteral("AVENIDA DEL PUERTO DE VALENCIA")}},
         QStringLiteral("La casilla \"Vía pública del firmante\" de la página 1 no admite \"AVENIDA DEL PUERTO DE "
                        "VALENCIA\"")
             + fichero.arg(17)},
        {{{"P7_ACTIVIDAD_1_390", largo45}},
         QStringLiteral("La casilla \"Actividad de la prorrata 1\" de la página 7 no admite \"%1\"").arg(largo45)
             + fichero.arg(40)},
        {{{"P1_1_NIF_390", QStringLiteral("B-46912341")}},
         QStringLiteral("La casilla \"NIF del sujeto pasivo\" de la página 1 no admite el NIF \"B-46912341\": "
                        "escríbalo con sus nueve letras y cifras, sin separadores: B46912341.")},
        // The file writes "01234567L".
        {{{"P1_3_NIF_SUJ_PAS_390", QStringLiteral("1234567L")}},
         QStringLiteral("La casilla \"NIF de la declaración conjunta\" de la página 1 no admite el NIF \"1234567L\": "
                        "escríbalo con sus nueve letras y cifras, sin separadores: 01234567L.")},
        {{{"P1_4_PF_REPRE_NIF_390", QStringLiteral("B4691234")}},
         QStringLiteral("La casilla \"NIF del firmante\" de la página 1 no admite el NIF \"B4691234\": no es un NIF "
                        "válido.")},
        {{{"P1_4_PF_REPRE_PISO_390", 123}},
         QStringLiteral("La casilla \"Piso del firmante\" de la página 1 no admite el número 123: debe estar entre "
                        "0 y 99.")},
        {{{"P1_4_PF_REPRE_NUMERO_390", -32768}},
         QStringLiteral("La casilla \"Número del firmante\" de la página 1 no admite el número -32768: debe estar "
                        "entre 0 y 99999.")},
        {{{"P7_117_390", QStringLiteral("X")}},
         QStringLiteral("La casilla 117 de la página 7 no admite \"X\": solo admite \"G\", \"E\" o nada.")},
        {{{"P6_87_390", 150.0}},
         QStringLiteral("La casilla 87 de la página 6 no admite el importe 150,00: debe estar entre 0,00 y 100,00.")},
        {{{"P6_87_390", 60.0}, {"P6_88_390", 30.0}, {"P6_89_390", 20.5}},
         QStringLiteral("Las casillas 87 a 91 de la página 6 suman 110,50, y entre todas no pueden pasar de "
                        "100,00.")},
        {{{"P1_4_PF_REPRE_APELLIDO1_390", apellidos}, {"P1_4_PF_REPRE_NOMBRE_390", nombre}},
         QStringLiteral("Los apellidos y el nombre del firmante de la página 1 (\"%1\" y \"%2\") tienen 91 "
                        "caracteres juntos, y el fichero de la Agencia Tributaria solo admite 80: acórtelos.")
             .arg(apellidos, nombre)},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.aviso.toStdString());
        std::vector<std::pair<QString, QVariant>> antes;
        for (const auto &[columna, valor] : c.valores) {
            const QString col = QString::fromLatin1(columna);
            antes.emplace_back(col, w.campo(col).value());
            ds::DataSet *pagina = w.campo(col).dataSet();
            if (!ds::isEditState(pagina->state()))
                pagina->edit();
            w.campo(col).setValue(valor);
        }
        w.empresa.dialogos.clear();
        w.pulsar("qvBotonConfirmarDeclaracion");
        EXPECT_EQ(avisos(w.empresa.dialogos), 0);
        const std::vector<ui::DialogRequest> &errores = w.empresa.dialogos.shown();
        ASSERT_EQ(errores.size(), 1u) << w.empresa.dialogos.kinds().join(' ').toStdString();
        EXPECT_EQ(errores[0].text, c.aviso);
        EXPECT_EQ(w.guardada(), (fb::Row{QStringLiteral("B00000000"), 1000.0, 1}));
        EXPECT_TRUE(QDir(w.aeat.path()).isEmpty());
        for (const auto &[col, valor] : antes)
            w.campo(col).setValue(valor);
    }
    // Put right, the return is filed.
    w.empresa.dialogos.clear();
    w.pulsar("qvBotonConfirmarDeclaracion");
    EXPECT_EQ(avisos(w.empresa.dialogos), 1) << w.empresa.dialogos.kinds().join(' ').toStdString();
}

// The 2012 and 2011 returns stored with a text longer than its element of
// the filing document (the place of signing, 26 characters):
// the window shows it whole and the confirmation refuses it naming the box;
// the stored return and the agency's folder stay as they were. It was read
// cut and filed cut under the success notice.
TEST(LimitesCasillas, The2012And2011ConfirmationsRefuseAStoredTextLongerThanItsElement)
{
    const QString lugar = QStringLiteral("SANTA CRUZ DE LA ZARZA (TOLEDO)");
    for (const anterior390::Capa &capa : {anterior390::capa2012(), anterior390::capa2011()}) {
        SCOPED_TRACE(capa.ejercicio);
        anterior390::Instalacion i(capa);
        {
            const bool de2012 = capa.ejercicio == 2012;
            const xmlds::XmlRecordLayout &r = de2012 ? RegistroModelo390_2012() : RegistroModelo390_2011();
            ds::RecordValues v(int(r.fields().size()));
            v[r.indexOf(QStringLiteral("Localidad"))] = lugar;
            QFile f(i.guardada());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(de2012 ? ContenidoXmlModelo390_2012(v, {}, QStringLiteral("2012")) : VolcadoXmlModelo390_2011(v));
        }
        const QByteArray guardada = empresa390::leerFichero(i.guardada());
        std::unique_ptr<TFormModelo390Anterior> ventana = capa.ventana(i.empresa.datos);
        empresa390::mostrarActiva(*ventana);
        EXPECT_EQ(ventana->control<TqvDBEdit>(QStringLiteral("qvDBEdit_Localidad"))->text(), lugar);
        i.empresa.dialogos.clear();
        QTest::mouseClick(ventana->control<TqvBoton>(QStringLiteral("qvBotonConfirmarDeclaracion")), Qt::LeftButton);
        ASSERT_EQ(i.empresa.dialogos.shown().size(), 1u) << i.empresa.dialogos.kinds().join(' ').toStdString();
        const QString aviso = i.empresa.dialogos.shown()[0].text;
        EXPECT_EQ(aviso, QStringLiteral("La casilla \"Lugar\" (Firma) de la página 1 no admite \"%1\": el "
                                        "fichero de la Agencia Tributaria solo admite 26 caracteres en ella; "
                                        "escríbalo con 26 caracteres como mucho.")
                             .arg(lugar));
        EXPECT_EQ(empresa390::leerFichero(i.guardada()), guardada);
        EXPECT_TRUE(QDir(i.aeat.path()).entryList(QDir::Files).isEmpty());
    }
}

// A text of "OtrosXML.ini" longer than its element (a "Por poder" notary
// kept before the boxes had their widths) shows whole, not cut by its box,
// and the confirmation refuses it naming the box; shortened, it is filed.
TEST(LimitesCasillas, The2012ConfirmationRefusesAKeptAdditionalTextLongerThanItsElement)
{
    const anterior390::Capa capa = anterior390::capa2012();
    anterior390::Instalacion i(capa);
    {
        QFile f(i.guardada());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(capa.guardada({}));
    }
    const QString notaria = QStringLiteral("NOTARIA DE VALENCIA");
    GuardarOtrosXml(RutaOtrosXml(), SeccionOtrosXml(QStringLiteral("B12345678"), QStringLiteral("2012")),
                    {{QStringLiteral("Notaria_2"), notaria}});
    const QByteArray guardada = empresa390::leerFichero(i.guardada());
    std::unique_ptr<TFormModelo390Anterior> ventana = capa.ventana(i.empresa.datos);
    empresa390::mostrarActiva(*ventana);
    auto *caja = ventana->control<QLineEdit>(QStringLiteral("qvDBEditNotaria_2"));
    ASSERT_EQ(caja->text(), notaria);

    i.empresa.dialogos.clear();
    QTest::mouseClick(ventana->control<TqvBoton>(QStringLiteral("qvBotonConfirmarDeclaracion")), Qt::LeftButton);
    ASSERT_EQ(i.empresa.dialogos.shown().size(), 1u) << i.empresa.dialogos.kinds().join(' ').toStdString();
    EXPECT_EQ(i.empresa.dialogos.shown()[0].text,
              QStringLiteral("La casilla \"Notaría\" de la fila 2 de \"Por poder,\" (Firma) de la página 1 no admite "
                             "\"%1\": el fichero de la Agencia Tributaria solo admite 12 caracteres en ella; escríbalo "
                             "con 12 caracteres como mucho.")
                  .arg(notaria));
    EXPECT_EQ(empresa390::leerFichero(i.guardada()), guardada);
    EXPECT_TRUE(QDir(i.aeat.path()).entryList(QDir::Files).isEmpty());

    // Shortened with real keys, it is kept and filed as shown.
    caja->setFocus();
    caja->selectAll();
    QTest::keyClicks(caja, QStringLiteral("NOT VALENCIA"));
    EXPECT_EQ(caja->text(), QStringLiteral("NOT VALENCIA"));
    i.empresa.dialogos.clear();
    QTest::mouseClick(ventana->control<TqvBoton>(QStringLiteral("qvBotonConfirmarDeclaracion")), Qt::LeftButton);
    EXPECT_EQ(i.empresa.dialogos.kinds(), capa.avisos);
    EXPECT_EQ(LeerOtrosXml(RutaOtrosXml(), SeccionOtrosXml(QStringLiteral("B12345678"), QStringLiteral("2012")))
                  .value(QStringLiteral("Notaria_2")),
              QStringLiteral("NOT VALENCIA"));
}

} // namespace

namespace {

// Before 2015 the XML file's elements do not limit the whole numbers: the
// signer's floor takes 123 (a sign is refused where it is typed, naming
// the box), and the street number what its column keeps, a larger one
// refused in one notice naming the box (it was refused twice, the second
// time in English with the column's name).
TEST(LimitesCasillas, BeforeTwoThousandFifteenAWholeNumberIsLimitedByItsColumn)
{
    Ventana w(true, 2014);
    w.nueva();
    TeclearCasilla(w.ventana, QStringLiteral("P1_4_PF_REPRE_PISO_390"), QStringLiteral("-"));
    ASSERT_EQ(w.empresa.dialogos.shown().size(), 1u) << w.empresa.dialogos.kinds().join(' ').toStdString();
    EXPECT_EQ(w.empresa.dialogos.shown()[0].text,
              QStringLiteral("La casilla \"Piso del firmante\" de la página 1 solo admite un número entero: no "
                             "admite \"-\"."));
    w.empresa.dialogos.clear();
    TeclearCasilla(w.ventana, QStringLiteral("P1_4_PF_REPRE_PISO_390"), QStringLiteral("123"));
    EXPECT_EQ(w.campo(QStringLiteral("P1_4_PF_REPRE_PISO_390")).asInteger(), 123);
    EXPECT_TRUE(w.empresa.dialogos.kinds().isEmpty()) << w.empresa.dialogos.kinds().join(' ').toStdString();
    TeclearCasilla(w.ventana, QStringLiteral("P1_4_PF_REPRE_NUMERO_390"), QStringLiteral("99999"));
    ASSERT_EQ(w.empresa.dialogos.shown().size(), 1u) << w.empresa.dialogos.kinds().join(' ').toStdString();
    EXPECT_EQ(w.empresa.dialogos.shown()[0].text,
              QStringLiteral("La casilla \"Número del firmante\" de la página 1 no admite el número 99999: debe estar "
                             "entre 0 y 32767."));
}

} // namespace
