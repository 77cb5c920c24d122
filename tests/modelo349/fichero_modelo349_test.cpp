// The Modelo 349 filing file: whole 500-character records against the
// agency's record design, the padding and cleaning of its fields, every
// incidence of the checks, the file name, and the file of a generated
// company written into the build folder.
#include "empresa_modelo349.h"

#include "modelo349/CargaModelo349.h"
#include "modelo349/ExportacionModelo349.h"
#include "modelo349/FicheroModelo349.h"
#include "platform/system/PlaceError.h"
#include "platform/system/ReplacementFile.h"
#include "platform/ui/Desktop.h"
#include "support/DiscoLleno.h"
#include "support/SoloLectura.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <utility>

#include <iostream>

namespace {

QString a(const QString &texto, int ancho)
{
    return texto.leftJustified(ancho, QLatin1Char(' '), true);
}

QString blancos(int n)
{
    return QString(n, QLatin1Char(' '));
}

LineaFichero349 operador(const char *pais, const char *nif, const char *nombre, const char *clave, double base)
{
    LineaFichero349 l;
    l.Pais = QString::fromLatin1(pais);
    l.Nif = QString::fromLatin1(nif);
    l.Nombre = QString::fromUtf8(nombre);
    l.Clave = QString::fromLatin1(clave);
    l.Base = base;
    return l;
}

// Adds a rectification of the year and period before to the return, with
// the header's totals, and gives it.
LineaFichero349 &rectificar(DeclaracionFichero349 &d, double base, double anterior)
{
    LineaFichero349 r = operador("DE", "DE123456789", "BETA GMBH", "E", 0);
    r.RectEjercicio = QString::number(d.Ejercicio.toInt() - 1);
    r.RectPeriodo = QStringLiteral("4T");
    r.RectBase = base;
    r.RectAnterior = anterior;
    d.Rectificaciones << r;
    d.NumeroRectificaciones = 1;
    d.ImporteRectificaciones = base;
    return d.Rectificaciones.last();
}

// The agency's own example: one operator of Portugal, key A, 4T of 2009.
DeclaracionFichero349 ejemploAgencia()
{
    DeclaracionFichero349 d;
    d.Ejercicio = QStringLiteral("2009");
    d.Nif = QStringLiteral("B22222222");
    d.Nombre = QStringLiteral("EMPRESA DECLARANTE SL");
    d.Telefono = QStringLiteral("913334455");
    d.Persona = QStringLiteral("PEREZ GOMEZ ANA");
    d.Periodo = QStringLiteral("4T");
    d.NumeroOperadores = 1;
    d.ImporteOperadores = 1500.25;
    d.Operadores << operador("PT", "PT123456789", "OPERADOR PORTUGUES", "A", 1500.25);
    return d;
}

// The same with a tax id whose control character is right.
DeclaracionFichero349 valida()
{
    DeclaracionFichero349 d = ejemploAgencia();
    d.Nif = QStringLiteral("B22222228");
    return d;
}

TEST(FicheroModelo349, TheAgencysExampleRecordByRecord)
{
    const FicheroModelo349 f = GenerarFichero349(ejemploAgencia(), true, 2);
    ASSERT_EQ(f.Registros.size(), 2);
    const QString declarante = QStringLiteral("1349") + QStringLiteral("2009") + QStringLiteral("B22222222") +
                               a(QStringLiteral("EMPRESA DECLARANTE SL"), 40) + QStringLiteral("T") +
                               QStringLiteral("913334455") + a(QStringLiteral("PEREZ GOMEZ ANA"), 40) +
                               QStringLiteral("3490000000000") + QStringLiteral("  ") + QStringLiteral("0000000000000") +
                               QStringLiteral("4T") + QStringLiteral("000000001") + QStringLiteral("000000000150025") +
                               QStringLiteral("000000000") + QStringLiteral("000000000000000") + blancos(1) +
                               blancos(204) + blancos(9) + blancos(101);
    EXPECT_EQ(f.Registros[0], declarante);
    const QString op = QStringLiteral("2349") + QStringLiteral("2009") + QStringLiteral("B22222222") + blancos(58) +
                       a(QStringLiteral("PT123456789"), 17) + a(QStringLiteral("OPERADOR PORTUGUES"), 40) +
                       QStringLiteral("A") + QStringLiteral("0000000150025") + blancos(32) + blancos(17) +
                       blancos(40) + blancos(265);
    EXPECT_EQ(f.Registros[1], op);
    for (const QString &r : f.Registros)
        EXPECT_EQ(r.size(), 500);
    // The example's tax id is not a real one, and the check says so.
    EXPECT_EQ(f.Incidencias,
              QStringList{QStringLiteral("Nº Reg:  1 -  El NIf del Declarante: B22222222 es incorrecto.")});
}

TEST(FicheroModelo349, EveryKeyARectificationAndAChangeOfPeriodicity)
{
    DeclaracionFichero349 d = valida();
    d.Ejercicio = QStringLiteral("2016");
    d.Periodo = QStringLiteral("05");
    d.CambioPeriodicidad = QStringLiteral("X");
    d.Complementaria = QStringLiteral("X");
    d.DeclaracionAnterior = QStringLiteral("3491234567890");
    d.Operadores.clear();
    const char *const claves[] = {"E", "T", "A", "S", "I"};
    double suma = 0;
    for (int i = 0; i < 5; ++i) {
        d.Operadores << operador("FR", "12345678901", "ALPHA SARL", claves[i], 100.0 * (i + 1));
        suma += 100.0 * (i + 1);
    }
    d.NumeroOperadores = 5;
    d.ImporteOperadores = suma;
    rectificar(d, 250, 1000);

    const FicheroModelo349 f = GenerarFichero349(d, false, 2);
    ASSERT_EQ(f.Registros.size(), 7);
    EXPECT_TRUE(f.Incidencias.isEmpty()) << f.Incidencias.join('\n').toStdString();
    const QString &decl = f.Registros[0];
    EXPECT_EQ(decl.mid(57, 1), QStringLiteral("C"));
    EXPECT_EQ(decl.mid(120, 2), QStringLiteral("C "));
    EXPECT_EQ(decl.mid(122, 13), QStringLiteral("3491234567890"));
    EXPECT_EQ(decl.mid(135, 2), QStringLiteral("05"));
    EXPECT_EQ(decl.mid(137, 9), QStringLiteral("000000005"));
    EXPECT_EQ(decl.mid(146, 15), QStringLiteral("000000000150000"));
    EXPECT_EQ(decl.mid(161, 9), QStringLiteral("000000001"));
    EXPECT_EQ(decl.mid(170, 15), QStringLiteral("000000000025000"));
    EXPECT_EQ(decl.mid(185, 1), QStringLiteral("X"));
    EXPECT_EQ(decl.mid(186), blancos(314));

    const QString rect = QStringLiteral("2349") + QStringLiteral("2016") + QStringLiteral("B22222228") + blancos(58) +
                         a(QStringLiteral("DE123456789"), 17) + a(QStringLiteral("BETA GMBH"), 40) +
                         QStringLiteral("E") + blancos(13) + QStringLiteral("2015") + QStringLiteral("4T") +
                         QStringLiteral("0000000025000") + QStringLiteral("0000000100000") + blancos(17) +
                         blancos(40) + blancos(265);
    EXPECT_EQ(f.Registros[1], rect);
    for (int i = 0; i < 5; ++i) {
        const QString &op = f.Registros[2 + i];
        // The country code goes in front of an id that does not start with it.
        EXPECT_EQ(op.mid(75, 17), QStringLiteral("FR12345678901    "));
        EXPECT_EQ(op.mid(132, 1), QString::fromLatin1(claves[i]));
        EXPECT_EQ(op.mid(133, 13), QStringLiteral("%1").arg((i + 1) * 10000, 13, 10, QLatin1Char('0')));
    }
    // The declarant's 9 bytes in every record.
    for (const QString &registro : f.Registros) {
        EXPECT_EQ(registro.size(), 500);
        EXPECT_EQ(registro.mid(8, 9), QStringLiteral("B22222228"));
    }
    // A substitutive return that is also complementary is written " S".
    d.Sustitutiva = QStringLiteral("X");
    EXPECT_EQ(GenerarFichero349(d, false, 2).Registros[0].mid(120, 2), QStringLiteral(" S"));
}

TEST(FicheroModelo349, TheProgressAdvancesAfterEachOperatorRecord)
{
    DeclaracionFichero349 d = valida();
    d.Operadores << d.Operadores.first() << d.Operadores.first();
    QList<QPair<int, int>> avance;
    const FicheroModelo349 f =
        GenerarFichero349(d, true, 2, [&avance](int hechos, int total) { avance.append({hechos, total}); });
    const int n = int(d.Operadores.size());
    ASSERT_EQ(avance.size(), n);
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(avance[i], qMakePair(i + 1, n + 1));
    EXPECT_EQ(f.Registros.size(), 1 + d.Rectificaciones.size() + n);
}

TEST(FicheroModelo349, PaddingAndCleaning)
{
    const struct {
        const char *nif;
        const char *escrito;
    } nifs[] = {{"12345678Z", "12345678Z"}, {"2345678Z", "02345678Z"}, {"345678Z", "00345678Z"},
                {"B-2222222.2", "B22222222"}, {"b22222222", "B22222222"}};
    for (const auto &c : nifs) {
        DeclaracionFichero349 d = ejemploAgencia();
        d.Nif = QString::fromLatin1(c.nif);
        const FicheroModelo349 f = GenerarFichero349(d, true, 2);
        for (const QString &r : f.Registros)
            EXPECT_EQ(r.mid(8, 9), QString::fromLatin1(c.escrito)) << c.nif;
    }
    const struct {
        const char *pais;
        const char *nif;
        const char *escrito;
    } ids[] = {{"PT", "PT123456789", "PT123456789      "},
               {"PT", "123456789", "PT123456789      "},
               {"", "123456789", "  123456789      "},
               {"fr", "fr-12345678901", "FR12345678901    "}};
    for (const auto &c : ids) {
        DeclaracionFichero349 d = ejemploAgencia();
        d.Operadores[0].Pais = QString::fromLatin1(c.pais);
        d.Operadores[0].Nif = QString::fromLatin1(c.nif);
        EXPECT_EQ(GenerarFichero349(d, true, 2).Registros[1].mid(75, 17), QString::fromLatin1(c.escrito)) << c.nif;
    }
    const struct {
        double importe;
        const char *quince;
        const char *trece;
    } importes[] = {{5, "000000000000500", "0000000000500"},
                    {0, "000000000000000", "0000000000000"},
                    {-5, "N00000000000500", "N000000000500"},
                    {-0.000001, "000000000000000", "0000000000000"},
                    {1234.5, "000000000123450", "0000000123450"}};
    for (const auto &c : importes) {
        DeclaracionFichero349 d = ejemploAgencia();
        d.ImporteOperadores = c.importe;
        d.Operadores[0].Base = c.importe;
        const FicheroModelo349 f = GenerarFichero349(d, true, 2);
        EXPECT_EQ(f.Registros[0].mid(146, 15), QString::fromLatin1(c.quince)) << c.importe;
        EXPECT_EQ(f.Registros[1].mid(133, 13), QString::fromLatin1(c.trece)) << c.importe;
    }
    DeclaracionFichero349 d = ejemploAgencia();
    d.Persona = QStringLiteral("Muñoz Pérez, José (gerente)");
    d.Nombre = QStringLiteral("Cañas & Núñez, S.L.");
    d.Telefono = QStringLiteral("609 12 34 56");
    const QString r = GenerarFichero349(d, true, 2).Registros[0];
    EXPECT_EQ(r.mid(58, 9), QStringLiteral("609123456"));
    EXPECT_EQ(r.mid(67, 40), a(QStringLiteral("MUÑOZ PEREZ, JOSE GERENTE"), 40));
    EXPECT_EQ(r.mid(17, 40), a(QStringLiteral("CAÑAS NUÑEZ, S.L."), 40));
    EXPECT_EQ(r.mid(185, 1), QStringLiteral(" "));
}

TEST(FicheroModelo349, EachCheckNamesItsRecord)
{
    struct Caso {
        const char *nombre;
        std::function<void(DeclaracionFichero349 &)> cambio;
        const char *incidencia;
    };
    const auto rect = [](DeclaracionFichero349 &d) -> LineaFichero349 & { return rectificar(d, 10, 100); };
    const Caso casos[] = {
        {"sin nombre", [](auto &d) { d.Nombre.clear(); }, "Nº Reg:  1 -  Al NIF/CIF: B22222228 le falta el Nombre de la Empresa."},
        {"en blanco", [](auto &d) { d.Nombre = QStringLiteral("()"); d.Nif.clear(); },
         "Nº Reg:  1 -  Existe un Registro en Blanco, le falta el Nombre y NIF/CIF de la Empresa."},
        {"nif", [](auto &d) { d.Nif = QStringLiteral("B22222223"); }, "Nº Reg:  1 -  El NIf del Declarante: B22222223 es incorrecto."},
        {"telefono", [](auto &d) { d.Telefono.clear(); }, "Nº Reg:  1 -  Falta el Teléfono de contacto de la Empresa."},
        {"complementaria sin anterior", [](auto &d) { d.Complementaria = QStringLiteral("X"); d.DeclaracionAnterior.clear(); },
         "Nº Reg:  1 -  Falta el Número identificativo de la declaración anterior."},
        {"anterior sin marca", [](auto &d) { d.DeclaracionAnterior = QStringLiteral("3490000000123"); },
         "Nº Reg:  1 -  El Número identificativo de la declaración anterior 3490000000123 solo se presenta en una "
         "declaración complementaria o sustitutiva."},
        {"nif largo", [](auto &d) { d.Operadores[0].Nif = QStringLiteral("PT1234567890123456"); },
         "Nº Reg:  2 -  El NIF Comunitario PT1234567890123456 no cabe en las posiciones de su campo."},
        // The file keeps nine digits: a prefix would file another number.
        {"telefono largo", [](auto &d) { d.Telefono = QStringLiteral("+34 912-345-678"); },
         "Nº Reg:  1 -  El Teléfono de contacto +34 912-345-678 no es un número de nueve cifras."},
        {"persona", [](auto &d) { d.Persona.clear(); }, "Nº Reg:  1 -  Falta el Nombre del Representante de la Empresa."},
        {"numero", [](auto &d) { d.NumeroOperadores = 2; },
         "Nº Reg:  1 -  No coincide el Número total de personas y entidades relacionadas en las hojas interiores o soporte."},
        {"importe", [](auto &d) { d.ImporteOperadores = 1500.26; },
         "Nº Reg:  1 -  No coincide el Importe total de las operaciones realizadas en las hojas interiores o soporte."},
        {"numero rect", [](auto &d) { d.NumeroRectificaciones = 1; d.ImporteRectificaciones = 0; },
         "Nº Reg:  1 -  No coincide el Número total de rectificaciones con los registros de rectificación."},
        {"importe rect", [](auto &d) { d.ImporteRectificaciones = 7; },
         "Nº Reg:  1 -  No coincide el Importe total de las rectificaciones con los registros de rectificación."},
        {"negativo", [](auto &d) { d.Operadores[0].Base = -1; d.ImporteOperadores = -1; },
         "Nº Reg:  2 -  El importe de la Base Imponible es negativo."},
        {"pais", [](auto &d) { d.Operadores[0].Pais.clear(); }, "Nº Reg:  2 -  Falta el Código de País del operador PT123456789."},
        {"pais rect", [rect](auto &d) { rect(d).Pais.clear(); },
         "Nº Reg:  2 -  Falta el Código de País del operador DE123456789."},
        {"clave", [](auto &d) { d.Operadores[0].Clave = QStringLiteral("Z"); }, "Nº Reg:  2 -  La Clave de Operación \"Z\" no es válida."},
        {"operador sin nombre", [](auto &d) { d.Operadores[0].Nombre.clear(); },
         "Nº Reg:  2 -  Al NIF/CIF: PT123456789 le falta el Nombre de la Empresa."},
        {"repetido", [](auto &d) { d.Operadores << d.Operadores[0]; d.NumeroOperadores = 2; d.ImporteOperadores *= 2; },
         "Nº Reg:  3 -  El operador PT123456789 con la Clave A está repetido."},
        {"rect ejercicio", [rect](auto &d) { rect(d).RectEjercicio.clear(); }, "Nº Reg:  2 -  Falta el Ejercicio de Rectificación."},
        {"rect periodo", [rect](auto &d) { rect(d).RectPeriodo.clear(); }, "Nº Reg:  2 -  Falta el Período de Rectificación."},
        {"rect periodo malo", [rect](auto &d) { rect(d).RectPeriodo = QStringLiteral("13"); },
         "Nº Reg:  2 -  El Período de Rectificación 13 no es válido."},
        {"rect anterior", [rect](auto &d) { rect(d).RectAnterior = 0; }, "Nº Reg:  2 -  Falta la Base Imponible declarada anteriormente."},
        {"periodo", [](auto &d) { d.Periodo = QStringLiteral("13"); },
         "Nº Reg:  1 -  El Período de la declaración 13 no es válido."},
        {"periodo provisional", [](auto &d) { d.Periodo = QStringLiteral("01M"); },
         "Nº Reg:  1 -  El Período de la declaración 01M no es válido."},
        {"nif operador", [](auto &d) { d.Operadores[0].Nif = QStringLiteral("DE-108.947/99'6"); },
         "Nº Reg:  2 -  El NIF Comunitario DE-108.947/99'6 tiene caracteres que no son letras ni cifras."},
        {"nif rect", [rect](auto &d) { rect(d).Nif = QStringLiteral("DE 123456789"); },
         "Nº Reg:  2 -  El NIF Comunitario DE 123456789 tiene caracteres que no son letras ni cifras."},
    };
    for (const Caso &c : casos) {
        DeclaracionFichero349 d = valida();
        c.cambio(d);
        const FicheroModelo349 f = GenerarFichero349(d, true, 2);
        EXPECT_TRUE(f.Incidencias.contains(QString::fromUtf8(c.incidencia)))
            << c.nombre << ":\n" << f.Incidencias.join('\n').toStdString();
    }
    // With 9 operators the record numbers take two digits.
    DeclaracionFichero349 d = valida();
    d.Telefono.clear();
    for (int i = 0; i < 8; ++i)
        d.Operadores << operador("IT", "IT0000000000", "GAMMA", "E", 0);
    d.NumeroOperadores = 9;
    EXPECT_EQ(GenerarFichero349(d, true, 2).Incidencias.value(0),
              QStringLiteral("Nº Reg:  01 -  Falta el Teléfono de contacto de la Empresa."));
}

// The declarant's tax id is checked by the program's one routine: every form
// of Spanish tax id passes, the permanent establishment's W and the foreign
// entity's N with the entity control letter, M with the personal-id letter.
TEST(FicheroModelo349, DeclarantsWithEveryFormOfTaxIdHaveNoIncidence)
{
    const struct {
        const char *nif;
        bool valido;
    } casos[] = {{"W1234567D", true}, {"N1234567D", true}, {"M1234567L", true}, {"R1234567D", true},
                 {"X1234567L", true}, {"12345678Z", true}, {"W1234567E", false}, {"M1234567D", false}};
    for (const auto &c : casos) {
        DeclaracionFichero349 d = valida();
        d.Nif = QString::fromLatin1(c.nif);
        const FicheroModelo349 f = GenerarFichero349(d, true, 2);
        const QStringList esperadas =
            c.valido ? QStringList{}
                     : QStringList{QStringLiteral("Nº Reg:  1 -  El NIf del Declarante: %1 es incorrecto.").arg(d.Nif)};
        EXPECT_EQ(f.Incidencias, esperadas) << c.nif;
    }
}

TEST(FicheroModelo349, NamesAndCharacterSet)
{
    EXPECT_EQ(NombreFichero349(QStringLiteral("2016"), QStringLiteral("B-22.222.222"), QStringLiteral("1T")),
              QStringLiteral("OPE2016.B22222222.349.1T"));
    EXPECT_THROW(NombreFichero349(QStringLiteral("16"), QStringLiteral("B22222222"), QStringLiteral("1T")), PlaceError);
    EXPECT_THROW(NombreFichero349(QStringLiteral("2016"), QStringLiteral("../.."), QStringLiteral("1T")), PlaceError);
    EXPECT_THROW(NombreFichero349(QStringLiteral("2016"), QStringLiteral("B22222222"), QStringLiteral("/")), PlaceError);

    QStringList incidencias;
    const QString texto = TextoFichero349({QStringLiteral("AÑ€B"), QStringLiteral("C\u0085")}, incidencias);
    EXPECT_EQ(texto, QStringLiteral("AÑ?B\r\nC?\r\n"));
    EXPECT_EQ(incidencias,
              (QStringList{QStringLiteral("Nº Reg:  1 -  El carácter U+20ac no existe en ISO-8859-1: se graba \"?\"."),
                           QStringLiteral("Nº Reg:  2 -  El carácter U+0085 no existe en ISO-8859-1: se graba \"?\".")}));
}

TEST(FicheroModelo349, AGeneratedCompanysFileInTheBuildFolder)
{
    fixtures::DemoCompanyOptions opciones;
    opciones.vatBookEntries = 600;
    empresa349::EmpresaModelo349 e(opciones);
    places::setAeatFolder(QStringLiteral(NUBRA_BINARY_DIR "/aeat"));
    CargaModelo349 carga(e.datos);
    e.datos.AbrirDsModulo349Query();
    carga.NuevaDeclaracion(e.opciones.ejercicio);
    carga.CargarFechas(QStringLiteral("T"), 4);
    carga.Aceptar();
    const ResultadoExportacion349 r = ExportarModelo349(e.datos, true);
    places::setAeatFolder(QString());
    std::cout << "Modelo 349 file of a generated company: " << r.Ruta.toStdString() << std::endl;

    QFile fichero(r.Ruta);
    ASSERT_TRUE(fichero.open(QIODevice::ReadOnly));
    const QList<QByteArray> lineas = fichero.readAll().split('\n');
    const int registros = 1 + e.datos.tOpeIntracomunitarias349.recordCount() +
                          e.datos.tRectificacionesAnteriores349.recordCount();
    ASSERT_EQ(lineas.size(), registros + 1);
    EXPECT_GT(e.datos.tOpeIntracomunitarias349.recordCount(), 0);
    for (int i = 0; i < registros; ++i) {
        EXPECT_EQ(lineas[i].size(), 501);
        EXPECT_TRUE(lineas[i].endsWith('\r'));
        EXPECT_EQ(lineas[i].mid(8, 9), lineas[0].mid(8, 9));
    }
}

} // namespace

namespace {

// The export dialog of a first quarter without lines, its file written into
// a folder of the test's own.
class ExportacionPrimerTrimestre : public testing::Test {
protected:
    ExportacionPrimerTrimestre()
    {
        places::setAeatFolder(aeat.path());
        // Where a log goes that the program's folder does not take.
        places::setUserDataFolder(datosUsuario.path());
        CargaModelo349 carga(e.datos);
        e.datos.AbrirDsModulo349Query();
        carga.NuevaDeclaracion(2016);
        carga.CargarFechas(QStringLiteral("T"), 1);
        carga.Aceptar();
    }
    ~ExportacionPrimerTrimestre() override
    {
        places::setAeatFolder(QString());
        places::setUserDataFolder(QString());
    }

    // "&Aceptar" of the export dialog, the desktop opening the log with
    // Abrir: the one notice it ends with.
    QString exportar(const std::function<bool(const QUrl &)> &Abrir)
    {
        desktop::setUrlOpener(Abrir);
        e.dialogos.clear();
        TFormExportacionModelo349 dialogo(e.datos);
        dialogo.BitBtnAceptarClick();
        desktop::setUrlOpener({});
        EXPECT_EQ(e.dialogos.kinds(), QStringList{QStringLiteral("Aviso")});
        return e.dialogos.shown().empty() ? QString() : e.dialogos.shown().front().text;
    }

    // The same with the dialog on screen and "&Aceptar" clicked, the log
    // opening.
    QString pulsarAceptar()
    {
        e.dialogos.clear();
        desktop::setUrlOpener([](const QUrl &) { return true; });
        TFormExportacionModelo349 dialogo(e.datos);
        dialogo.show();
        QTest::mouseClick(dialogo.BitBtnAceptar, Qt::LeftButton);
        desktop::setUrlOpener({});
        EXPECT_EQ(e.dialogos.kinds(), QStringList{QStringLiteral("Aviso")});
        return e.dialogos.shown().empty() ? QString() : e.dialogos.shown().front().text;
    }

    // What a notice says of the file of an earlier export at Ruta.
    static QString avisoAnterior(const QString &Ruta)
    {
        return QStringLiteral("\n\nAtención: sigue en su carpeta el fichero de una exportación anterior de este "
                              "período:\n%1\nNo contiene la declaración tal como está ahora: no lo presente.")
            .arg(QDir::toNativeSeparators(Ruta));
    }

    empresa349::EmpresaModelo349 e{std::vector<empresa349::Factura>{}};
    QTemporaryDir aeat;
    QTemporaryDir datosUsuario;
};

// The final notice after incidences tells how many there are and where the
// log is, and that the log could not be opened when the desktop refuses it.
TEST_F(ExportacionPrimerTrimestre, TheFinalNoticeTellsTheIncidencesAndALogThatDidNotOpen)
{
    // The fixture's declarant tax id is not a valid one; no contact either.
    e.datos.tModelo349.edit();
    e.datos.tModelo349.fieldByName(QStringLiteral("PERSONA_CONTACTO_349")).clear();
    e.datos.tModelo349.post();
    const QString log = QDir::toNativeSeparators(places::programFolder() + QStringLiteral("Incidencias_Chequeo_349.txt"));

    QStringList abiertos;
    for (const bool abre : {true, false}) {
        const QString aviso = exportar([&abiertos, abre](const QUrl &url) {
            abiertos << url.toLocalFile();
            return abre;
        });
        EXPECT_TRUE(aviso.contains(QStringLiteral("¡ Proceso de Exportación finalizado !"))) << aviso.toStdString();
        EXPECT_TRUE(aviso.contains(QStringLiteral("Se han encontrado 2 incidencias, anotadas en: ") + log))
            << aviso.toStdString();
        EXPECT_EQ(aviso.contains(QStringLiteral("No se ha podido abrir ese fichero")), !abre) << aviso.toStdString();
    }
    EXPECT_EQ(abiertos.size(), 2);
    EXPECT_EQ(QDir::toNativeSeparators(abiertos.value(0)), log);
}

// Many incidences: the notice lists the first ten, in the log's order,
// and says how many more the log holds.
TEST_F(ExportacionPrimerTrimestre, TheFinalNoticeListsTheFirstTenIncidencesAndCountsTheRest)
{
    const int id = e.datos.tModelo349.fieldByName(QStringLiteral("IDMODELO_349")).asInteger();
    for (int i = 1; i <= 12; ++i)
        e.ejecutar(QStringLiteral("INSERT INTO OPE_INTRACOMUNITARIAS_MOD_349 (IDOPE_INTRACOMUNITARIAS_MOD_349, "
                                  "ID_MODELO_349, NIF_OPE_INTRACOMUNITARTIO_349, NOMBRE_RAZONSOC_OPE_INTRA_349, "
                                  "CLAVE_OPERACION_349, BASE_IMPONIBLE_349, CODIGO_PAIS_349, FECHAALTA_349, "
                                  "USUARIOALTA_349) VALUES (%1, %2, 'FR%3', '', 'A', 10, 'FR', '2016-04-01', 1)")
                       .arg(i)
                       .arg(id)
                       .arg(11111111100 + i));
    e.datos.tModelo349.close();
    e.datos.tModelo349.open();
    ASSERT_TRUE(e.datos.tModelo349.locate(QStringLiteral("IDMODELO_349"), id));
    e.datos.AbrirLineasModelo349();

    const QString aviso = exportar([](const QUrl &) { return true; });
    const QStringList incidencias =
        QString::fromLatin1(LeerFichero(places::programFolder() + QStringLiteral("Incidencias_Chequeo_349.txt")))
            .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_GT(incidencias.size(), 12);
    EXPECT_TRUE(aviso.endsWith(QStringLiteral("\n\nIncidencias:\n") + incidencias.mid(0, 10).join(QLatin1Char('\n'))
                               + QStringLiteral("\n... y %1 más, en el fichero de incidencias.")
                                     .arg(incidencias.size() - 10)))
        << aviso.toStdString();
}

// The window's dialog on a return whose file cannot take its name: one
// message, no notice of success, nothing left under the name.
TEST_F(ExportacionPrimerTrimestre, AFileThatCannotBeWrittenStopsWithOneMessage)
{
    const QString ruta = RutaFichero349(e.datos);
    // A folder in the file's place: the finished file cannot be renamed onto it.
    ASSERT_TRUE(QDir().mkpath(ruta));
    e.dialogos.clear();
    TFormExportacionModelo349 dialogo(e.datos);
    dialogo.BitBtnAceptarClick();
    ASSERT_EQ(e.dialogos.kinds(), QStringList{QStringLiteral("Aviso")});
    EXPECT_TRUE(e.dialogos.shown().front().text.startsWith(QStringLiteral("Error "))) << e.dialogos.shown().front().text.toStdString();
    EXPECT_FALSE(e.dialogos.shown().front().text.contains(QStringLiteral("finalizado")));
    EXPECT_TRUE(QFileInfo(ruta).isDir());
    EXPECT_EQ(QDir(aeat.path()).entryList(QDir::Files), QStringList{});

    // Without a tax id there is no name: said so, before anything is
    // written, and not blamed on the disk.
    e.datos.tModelo349.edit();
    e.datos.tModelo349.fieldByName(QStringLiteral("NIF_349")).setAsString(QStringLiteral("--"));
    e.datos.tModelo349.post();
    e.dialogos.clear();
    dialogo.BitBtnAceptar->click();
    ASSERT_EQ(e.dialogos.kinds(), QStringList{QStringLiteral("Aviso")});
    EXPECT_EQ(e.dialogos.shown().front().text,
              QStringLiteral("No se puede formar el nombre del fichero: el NIF \"--\" de la declaración no tiene "
                             "letras ni cifras."));
    EXPECT_EQ(QDir(aeat.path()).entryList(QDir::Files), QStringList{});
}

// The agency's folder cannot be made (a file stands where a folder of its
// path should be): the folder's text naming where it was to be made, and
// no file, log or notice of success.
TEST_F(ExportacionPrimerTrimestre, AFolderThatCannotBeMadeIsToldWithTheDriveAndNothingIsWritten)
{
    QFile estorbo(aeat.filePath(QStringLiteral("fichero")));
    ASSERT_TRUE(estorbo.open(QIODevice::WriteOnly));
    estorbo.close();
    places::setAeatFolder(aeat.filePath(QStringLiteral("fichero/AEAT")));
    e.dialogos.clear();
    TFormExportacionModelo349 dialogo(e.datos);
    dialogo.BitBtnAceptar->click();
    ASSERT_EQ(e.dialogos.kinds(), QStringList{QStringLiteral("Aviso")});
    EXPECT_EQ(e.dialogos.shown().front().text,
              QStringLiteral("Error: Se ha producido un error al intentar crear un directorio en la unidad: ")
                  + QDir::toNativeSeparators(aeat.filePath(QStringLiteral("fichero")))
                  + QStringLiteral("  compruebe que tiene espacio y derechos suficientes"));
    EXPECT_EQ(QDir(aeat.path()).entryList(QDir::Files), QStringList{QStringLiteral("fichero")});
    EXPECT_FALSE(QFileInfo::exists(places::programFolder() + QStringLiteral("Incidencias_Chequeo_349.txt")));
}

// A stored amount that its field of the file cannot hold (stored by other
// means, or before the refusal at typing) is not filed cut short: the
// export tells it as an incidence and writes no file.
TEST_F(ExportacionPrimerTrimestre, AStoredAmountTooLongForItsFieldWritesNoFile)
{
    const int id = e.datos.tModelo349.fieldByName(QStringLiteral("IDMODELO_349")).asInteger();
    struct Caso {
        const char *sql;
        const char *incidencia;
    };
    const Caso casos[] = {
        {"INSERT INTO OPE_INTRACOMUNITARIAS_MOD_349 (IDOPE_INTRACOMUNITARIAS_MOD_349, ID_MODELO_349, "
         "NIF_OPE_INTRACOMUNITARTIO_349, NOMBRE_RAZONSOC_OPE_INTRA_349, CLAVE_OPERACION_349, BASE_IMPONIBLE_349, "
         "CODIGO_PAIS_349, FECHAALTA_349, USUARIOALTA_349) VALUES (1, %1, 'FR11111111111', 'ALPHA SARL', 'A', "
         "999999999999, 'FR', '2016-04-01', 1)",
         "El importe de la Base Imponible (999999999999.00) no cabe en las 13 posiciones de su campo"},
        {"INSERT INTO RECTIFICA_PERI_ANTE_MOD_349 (IDRECTIFICA_PERI_ANTE_MOD_349, ID_MODELO_349, "
         "NIF_OPE_INTRACOMUNITARTIO_349, NOMBRE_RAZONSOC_OPE_INTRA_349, CLAVE_OPERACION_349, CODIGO_PAIS_349, "
         "RECT_EJERCICIO_349, RECT_PERIODO_349, RECT_BASEIMPONIBLE_RECTIFIC_349, RECT_BASEIMPONIBLE_ANTERIOR_349, "
         "FECHAALTA_349, USUARIOALTA_349) VALUES (1, %1, 'FR11111111111', 'ALPHA SARL', 'A', 'FR', '2015', '4T', 10, "
         "1e20, '2016-04-01', 1)",
         "El importe de la Base Imponible declarada anteriormente (100000000000000000000.00) no cabe en las 13 "
         "posiciones de su campo"},
        {"UPDATE MODELO_349 SET IMPORTE_OPER_INTRA_349 = 10000000000000 WHERE IDMODELO_349 = %1",
         "El importe de las operaciones (10000000000000.00) no cabe en las 15 posiciones de su campo"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.incidencia);
        e.ejecutar(QStringLiteral("DELETE FROM OPE_INTRACOMUNITARIAS_MOD_349"));
        e.ejecutar(QStringLiteral("DELETE FROM RECTIFICA_PERI_ANTE_MOD_349"));
        e.ejecutar(QStringLiteral("UPDATE MODELO_349 SET IMPORTE_OPER_INTRA_349 = 0"));
        e.ejecutar(QString::fromLatin1(c.sql).arg(id));
        e.datos.tModelo349.close();
        e.datos.tModelo349.open();
        ASSERT_TRUE(e.datos.tModelo349.locate(QStringLiteral("IDMODELO_349"), id));
        e.datos.AbrirLineasModelo349();

        const QString aviso = exportar([](const QUrl &) { return true; });
        EXPECT_TRUE(aviso.contains(QStringLiteral("No se ha generado el fichero"))) << aviso.toStdString();
        EXPECT_FALSE(aviso.contains(QStringLiteral("finalizado"))) << aviso.toStdString();
        EXPECT_EQ(QDir(aeat.path()).entryList(QDir::Files), QStringList{});
        QFile log(places::programFolder() + QStringLiteral("Incidencias_Chequeo_349.txt"));
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        EXPECT_TRUE(QString::fromLatin1(log.readAll()).contains(QString::fromLatin1(c.incidencia)));
    }
}

} // namespace

namespace {

// A refused export with the file of an earlier export of the same period in
// the folder: the notice names that file with its full path and says it
// does not hold the return as it stands now; the file is left as it was.
// Without an earlier file the notice is the plain refusal.
TEST_F(ExportacionPrimerTrimestre, ARefusedExportNamesTheEarlierFileOfThePeriodThatStays)
{
    const int id = e.datos.tModelo349.fieldByName(QStringLiteral("IDMODELO_349")).asInteger();
    const QString ruta = RutaFichero349(e.datos);
    const QString nombre = QFileInfo(ruta).fileName();
    ASSERT_TRUE(nombre.startsWith(QStringLiteral("OPE2016.")) && nombre.endsWith(QStringLiteral(".349.1T")))
        << nombre.toStdString();
    const QString rechazo = QStringLiteral("\n\nNo se ha generado el fichero: hay importes que no caben en sus campos "
                                           "del fichero de la Agencia Tributaria.");
    const QString anterior = avisoAnterior(ruta);
    const QString log = QDir::toNativeSeparators(places::programFolder() + QStringLiteral("Incidencias_Chequeo_349.txt"));

    // The return as it was: filed whole.
    EXPECT_TRUE(pulsarAceptar().contains(QStringLiteral("finalizado")));
    QFile escrito(ruta);
    ASSERT_TRUE(escrito.open(QIODevice::ReadOnly));
    const QByteArray antes = escrito.readAll();
    escrito.close();

    // Then an amount the file cannot hold.
    e.ejecutar(QStringLiteral(
                   "INSERT INTO OPE_INTRACOMUNITARIAS_MOD_349 (IDOPE_INTRACOMUNITARIAS_MOD_349, ID_MODELO_349, "
                   "NIF_OPE_INTRACOMUNITARTIO_349, NOMBRE_RAZONSOC_OPE_INTRA_349, CLAVE_OPERACION_349, "
                   "BASE_IMPONIBLE_349, CODIGO_PAIS_349, FECHAALTA_349, USUARIOALTA_349) VALUES (1, %1, "
                   "'FR11111111111', 'ALPHA SARL', 'A', 999999999999, 'FR', '2016-04-01', 1)")
                   .arg(id));
    e.datos.tModelo349.close();
    e.datos.tModelo349.open();
    ASSERT_TRUE(e.datos.tModelo349.locate(QStringLiteral("IDMODELO_349"), id));
    e.datos.AbrirLineasModelo349();

    // With the earlier file, then without it.
    const QString conAnterior = pulsarAceptar();
    QFile queda(ruta);
    ASSERT_TRUE(queda.open(QIODevice::ReadOnly));
    EXPECT_EQ(queda.readAll(), antes);
    queda.close();
    EXPECT_EQ(QDir(aeat.path()).entryList(QDir::Files), QStringList{nombre});
    ASSERT_TRUE(QFile::remove(ruta));
    const QString sinAnterior = pulsarAceptar();
    EXPECT_TRUE(sinAnterior.startsWith(rechazo + QStringLiteral("\n\nSe ha"))) << sinAnterior.toStdString();
    EXPECT_TRUE(sinAnterior.contains(log + QStringLiteral("\n\nIncidencias:\n"))) << sinAnterior.toStdString();
    // Told right after the refusal, before the incidences.
    EXPECT_EQ(conAnterior, rechazo + anterior + sinAnterior.mid(rechazo.size()));
    EXPECT_EQ(QDir(aeat.path()).entryList(QDir::Files), QStringList{});
}

// "&Aceptar" onto a disk that takes no more, with the file of an earlier
// export of the period in the folder and without one: the one message says
// why, names that file as one that does not hold the return as it stands
// now and leaves it as it was; no notice of success.
TEST_F(ExportacionPrimerTrimestre, AnExportToAFullDiskNamesTheEarlierFileOfThePeriodThatStays)
{
    const QString ruta = RutaFichero349(e.datos);
    const QString motivo = QString::fromLocal8Bit(std::strerror(ENOSPC));
    const QByteArray ayer("la exportación de ayer");
    for (const bool conAnterior : {true, false}) {
        SCOPED_TRACE(conAnterior ? "with an earlier file" : "without one");
        QFile::remove(ruta);
        if (conAnterior) {
            QFile fichero(ruta);
            ASSERT_TRUE(fichero.open(QIODevice::WriteOnly));
            fichero.write(ayer);
        }
        ReplacementFile::setWriteFailureForTests(ENOSPC);
        const QString aviso = pulsarAceptar();
        ReplacementFile::setWriteFailureForTests(0);

        EXPECT_TRUE(aviso.contains(motivo)) << aviso.toStdString();
        EXPECT_FALSE(aviso.contains(QStringLiteral("finalizado"))) << aviso.toStdString();
        // The incidences, noted nowhere, are listed after it.
        EXPECT_EQ(aviso.contains(avisoAnterior(ruta) + QStringLiteral("\n\nIncidencias:\n")), conAnterior)
            << aviso.toStdString();
        EXPECT_EQ(aviso.contains(QStringLiteral("exportación anterior")), conAnterior) << aviso.toStdString();
        if (conAnterior) {
            EXPECT_EQ(QDir(aeat.path()).entryList(QDir::Files), QStringList{QFileInfo(ruta).fileName()});
            QFile queda(ruta);
            ASSERT_TRUE(queda.open(QIODevice::ReadOnly));
            EXPECT_EQ(queda.readAll(), ayer);
        } else {
            EXPECT_EQ(QDir(aeat.path()).entryList(QDir::Files), QStringList{});
        }
    }
}

// A refused export says of the earlier file of the period that stays only
// what is true: that it holds the return as it stands now when it is the
// very file this export was to write, that it does not when it differs,
// and that it could not be compared when it cannot be read.
TEST_F(ExportacionPrimerTrimestre, TheEarlierFileIsToldAsCurrentOnlyWhenItIs)
{
    const QString ruta = RutaFichero349(e.datos);
    const QString anterior = QStringLiteral("\n\nAtención: sigue en su carpeta el fichero de una exportación anterior "
                                            "de este período:\n%1\n")
                                 .arg(QDir::toNativeSeparators(ruta));
    EXPECT_TRUE(pulsarAceptar().contains(QStringLiteral("finalizado")));
    const QByteArray actual = LeerFichero(ruta);
    ASSERT_FALSE(actual.isEmpty());
    struct Caso {
        const char *nombre;
        std::function<bool()> preparar; // false: the case cannot be made here
        const char *dice;
    };
    const auto escribir = [&ruta](const QByteArray &bytes) {
        QFile f(ruta);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
    };
    const Caso casos[] = {
        {"the same file", [&] { return escribir(actual); }, "Contiene la declaración tal como está ahora."},
        {"a file of the return as it was", [&] { return escribir(QByteArray(actual).replace("EMPRESA", "EMPRESO")); },
         "No contiene la declaración tal como está ahora: no lo presente."},
        {"a file that cannot be read",
         [&] {
             QFile::setPermissions(ruta, QFileDevice::WriteOwner);
             QFile prueba(ruta);
             return !prueba.open(QIODevice::ReadOnly); // not as the administrator
         },
         "No se ha podido leer para compararlo con la declaración tal como está ahora: revíselo antes de presentarlo."},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        QFile::setPermissions(ruta, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (!c.preparar())
            continue;
        const QByteArray antes = LeerFichero(ruta);
        ReplacementFile::setWriteFailureForTests(ENOSPC);
        const QString aviso = pulsarAceptar();
        ReplacementFile::setWriteFailureForTests(0);
        EXPECT_TRUE(aviso.contains(anterior + QString::fromUtf8(c.dice) + QStringLiteral("\n\nIncidencias:\n")))
            << aviso.toStdString();
        EXPECT_FALSE(aviso.contains(QStringLiteral("finalizado"))) << aviso.toStdString();
        QFile::setPermissions(ruta, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (!antes.isEmpty())
            EXPECT_EQ(LeerFichero(ruta), antes);
    }
}

// "&Aceptar" of a return with incidences when either folder is on a real
// full disk holding the earlier filing file and log: the notice gives the
// system's reason and says which file was not made; no success notice; the
// earlier files stay byte for byte. A filing file whose incidences cannot
// be listed is not kept.
TEST_F(ExportacionPrimerTrimestre, AnExportOntoARealFullDiskKeepsTheEarlierFileAndLog)
{
    struct Caso {
        const char *caso;
        bool aeatLlena; // else the program folder is full
    };
    const Caso casos[] = {{"the agency folder full", true}, {"the program folder full", false}};
    // Two incidences: the declarant's tax id and the contact person.
    e.datos.tModelo349.edit();
    e.datos.tModelo349.fieldByName(QStringLiteral("PERSONA_CONTACTO_349")).clear();
    e.datos.tModelo349.post();
    const QString programa = places::programFolder();
    const QString nombre = QFileInfo(RutaFichero349(e.datos)).fileName();
    const QByteArray ficheroAyer(5000, 'f'), logAyer(5000, 'l');
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.caso);
        DiscoLleno disco;
        if (!disco.montado())
            GTEST_SKIP() << disco.motivo().toStdString();
        QTemporaryDir conSitio;
        const QString aeatCaso = (c.aeatLlena ? disco.ruta() : conSitio.path() + QLatin1Char('/')) + QStringLiteral("AEAT/");
        const QString programaCaso =
            (c.aeatLlena ? conSitio.path() + QLatin1Char('/') : disco.ruta()) + QStringLiteral("programa/");
        ASSERT_TRUE(QDir().mkpath(aeatCaso) && QDir().mkpath(programaCaso));
        places::setAeatFolder(aeatCaso);
        places::setProgramFolder(programaCaso);
        // The log's other place, the user's data folder, on the same disk.
        places::setUserDataFolder(disco.ruta() + QStringLiteral("datos/"));
        const QString fichero = aeatCaso + nombre;
        const QString log = programaCaso + QStringLiteral("Incidencias_Chequeo_349.txt");
        for (const auto &[ruta, bytes] : {std::pair{fichero, ficheroAyer}, std::pair{log, logAyer}}) {
            QFile f(ruta);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        disco.llenar();

        const QString aviso = pulsarAceptar();
        places::setProgramFolder(programa);
        places::setAeatFolder(aeat.path());
        places::setUserDataFolder(datosUsuario.path());

        const QString lleno = c.aeatLlena ? fichero : log;
        EXPECT_TRUE(aviso.startsWith(QStringLiteral("Error %1 al grabar el fichero %2: %3")
                                         .arg(ENOSPC)
                                         .arg(QDir::toNativeSeparators(lleno),
                                              QString::fromLocal8Bit(std::strerror(ENOSPC)))))
            << aviso.toStdString();
        EXPECT_EQ(aviso.contains(QStringLiteral("No se ha generado el fichero %1: tiene 2 incidencias que no se han "
                                                "podido anotar.")
                                     .arg(QDir::toNativeSeparators(fichero))),
                  !c.aeatLlena)
            << aviso.toStdString();
        // Incidences not noted anywhere are listed in the notice, after the
        // earlier file.
        const QString lista = c.aeatLlena ? QString() : QStringLiteral("\n\nIncidencias:\n");
        EXPECT_TRUE(aviso.contains(avisoAnterior(fichero) + lista)) << aviso.toStdString();
        EXPECT_FALSE(aviso.contains(QStringLiteral("finalizado"))) << aviso.toStdString();
        EXPECT_EQ(LeerFichero(fichero), ficheroAyer);
        EXPECT_EQ(LeerFichero(log), logAyer);
        EXPECT_EQ(QDir(aeatCaso).entryList(QDir::Files | QDir::Hidden), QStringList{nombre});
        EXPECT_EQ(QDir(programaCaso).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("Incidencias_Chequeo_349.txt")});
    }
}

// A program installed read-only for every user: a return with incidences
// is filed all the same, its log kept in the user's data folder, which the
// notice names, with the incidences themselves; the desktop opens that log.
// Where no folder takes the log, no filing file is written and the notice
// gives every folder's reason and every incidence.
TEST_F(ExportacionPrimerTrimestre, WithAReadOnlyProgramFolderAReturnWithIncidencesIsFiledAndItsLogIsWhereTheNoticeSays)
{
    // Two incidences: the declarant's tax id and the contact person.
    e.datos.tModelo349.edit();
    e.datos.tModelo349.fieldByName(QStringLiteral("PERSONA_CONTACTO_349")).clear();
    e.datos.tModelo349.post();
    const QString programaAntes = places::programFolder();
    QTemporaryDir base;
    const QString programa = base.filePath(QStringLiteral("programa"));
    const SoloLectura programaSoloLectura(programa);
    if (!programaSoloLectura.montada())
        GTEST_SKIP() << "no read-only file system can be mounted here: " << programaSoloLectura.error();
    places::setProgramFolder(programa + QLatin1Char('/'));
    // The program makes the data folder when it first needs it.
    const QString datos = base.filePath(QStringLiteral("datos"));
    places::setUserDataFolder(datos);
    const QString fichero = RutaFichero349(e.datos);
    const QString log = QDir(datos).filePath(QStringLiteral("Incidencias_Chequeo_349.txt"));
    const QString logPrograma = QDir(programa).filePath(QStringLiteral("Incidencias_Chequeo_349.txt"));

    QStringList abiertos;
    const QString aviso = exportar([&abiertos](const QUrl &url) {
        abiertos << url.toLocalFile();
        return true;
    });
    EXPECT_TRUE(aviso.contains(QStringLiteral("¡ Proceso de Exportación finalizado !"))) << aviso.toStdString();
    EXPECT_TRUE(aviso.contains(QStringLiteral("Se han encontrado 2 incidencias, anotadas en: ")
                               + QDir::toNativeSeparators(log) + QStringLiteral("\n")))
        << aviso.toStdString();
    const QStringList incidencias =
        QString::fromLatin1(LeerFichero(log)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(incidencias.size(), 2);
    EXPECT_TRUE(aviso.endsWith(QStringLiteral("\n\nIncidencias:\n") + incidencias.join(QLatin1Char('\n'))))
        << aviso.toStdString();
    EXPECT_EQ(abiertos, QStringList{log});
    EXPECT_TRUE(QFileInfo(fichero).isFile());
    EXPECT_FALSE(QFileInfo::exists(logPrograma));

    // The data folder read-only too.
    ASSERT_TRUE(QFile::remove(fichero));
    const SoloLectura datosSoloLectura(datos);
    ASSERT_TRUE(datosSoloLectura.montada()) << datosSoloLectura.error();
    const QString rechazo = exportar([](const QUrl &) { return true; });
    places::setProgramFolder(programaAntes);
    places::setUserDataFolder(datosUsuario.path());
    EXPECT_TRUE(rechazo.startsWith(SoloLectura::AvisoGrabar(logPrograma) + QStringLiteral("\n")
                                   + SoloLectura::AvisoGrabar(log)))
        << rechazo.toStdString();
    EXPECT_TRUE(rechazo.contains(QStringLiteral("No se ha generado el fichero %1: tiene 2 incidencias que no se han "
                                                "podido anotar.")
                                     .arg(QDir::toNativeSeparators(fichero))))
        << rechazo.toStdString();
    EXPECT_TRUE(rechazo.endsWith(QStringLiteral("\n\nIncidencias:\n") + incidencias.join(QLatin1Char('\n'))))
        << rechazo.toStdString();
    EXPECT_FALSE(rechazo.contains(QStringLiteral("finalizado"))) << rechazo.toStdString();
    EXPECT_FALSE(QFileInfo::exists(fichero));
}

} // namespace
