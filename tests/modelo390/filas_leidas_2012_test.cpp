// A stored 2012 return read back row by row: the document files the other
// activity and pro-rata row 1 of the record and the rows kept in
// "OtrosXML.ini" alike, and the record must take back only what its own
// rows filed, so that the same return confirmed again files the same
// document, each row once.
#include "modelo390/engine/FicheroXmlModelo390_2012.h"
#include "modelo390/engine/FilasLeidasModelo390_2012.h"
#include "modelo390/engine/RegistroModelo390_2012.h"
#include "platform/xmldataset/XmlRecordLayout.h"
#include "platform/xmldataset/XmlRecordReader.h"

#include "ficheros_xml_prueba.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Registro = RegistroPrueba<RegistroModelo390_2012>;
using Textos = QHash<QString, QString>;

// One return: its record, and its rows kept apart by the section key they
// are kept under (the window's edit is "qvDBEdit_" + the key, "Pro_" before
// a pro-rata CNAE).
struct Caso {
    // Passed to SCOPED_TRACE, so each failing expectation names the case it came from.
    const char *nombre;
    // Gets a record that already holds the stamp and main activity, and empty rows; it adds the
    // case's own record fields and rows under their plain section keys.
    std::function<void(Registro &, Textos &)> preparar;
    int otras;                 // "<Otras>" groups filed
    QStringList cnaes;         // "<CNAE>" elements filed, in order
    QVariant otraDescripcion;  // the record's other activity once read
    QVariant cnae;             // pro-rata row 1 once read
    QVariant porcentaje;       // box 118 once read
};

// Only keys starting with "CNAE_" get the extra "Pro_": "CNAE_2" becomes "qvDBEdit_Pro_CNAE_2",
// while "Pro_ImporteTotal_2" becomes "qvDBEdit_Pro_ImporteTotal_2", since it already carries it.
QString control(const QString &Clave)
{
    return (Clave.startsWith(QLatin1String("CNAE_")) ? QStringLiteral("qvDBEdit_Pro_") : QStringLiteral("qvDBEdit_"))
           + Clave;
}

// Values are kept and only keys renamed: the generator is given the rows by edit name, while
// FilasLeidasModelo390_2012 is given the same rows by plain key.
Textos controles(const Textos &Adicionales)
{
    Textos c;
    for (auto it = Adicionales.begin(); it != Adicionales.end(); ++it)
        c.insert(control(it.key()), it.value());
    return c;
}

// A complete other-activity row with key "1" and epigraph "6521"; a case that wants a row without
// key clears it afterwards.
void otra(Textos &t, int Fila, const QString &Descripcion)
{
    t.insert(QStringLiteral("OtrasDescripcion_%1").arg(Fila), Descripcion);
    t.insert(QStringLiteral("OtrasClave_%1").arg(Fila), QStringLiteral("1"));
    t.insert(QStringLiteral("OtrasEpigrafe_%1").arg(Fila), QStringLiteral("6521"));
}

// Porcentaje defaults to empty, giving a pro-rata row with no percentage.
void prorrata(Textos &t, int Fila, const QString &Cnae, const QString &Total, const QString &Porcentaje = {})
{
    t.insert(QStringLiteral("CNAE_%1").arg(Fila), Cnae);
    t.insert(QStringLiteral("Pro_ImporteTotal_%1").arg(Fila), Total);
    t.insert(QStringLiteral("Pro_PocProrrata_%1").arg(Fila), Porcentaje);
}

const std::vector<Caso> &casos()
{
    static const std::vector<Caso> c = {
        {"the other activity in an unbound row only",
         [](Registro &, Textos &t) { otra(t, 1, QStringLiteral("COMERCIO")); }, 1, {}, QVariant(), QVariant(), QVariant()},
        {"the same activity in the record's row and an unbound one",
         [](Registro &r, Textos &t) {
             r.poner("Otras_Descripcion", QStringLiteral("COMERCIO")).poner("Otras_Clave", QStringLiteral("1"));
             r.poner("Otras_Epigrafe", QStringLiteral("6521"));
             otra(t, 2, QStringLiteral("COMERCIO"));
         },
         2, {}, QStringLiteral("COMERCIO"), QVariant(), QVariant()},
        {"an unbound row without key is kept but not filed",
         [](Registro &r, Textos &t) {
             r.poner("Otras_Descripcion", QStringLiteral("HOSTELERIA"));
             otra(t, 1, QStringLiteral("COMERCIO"));
             // The row stays among the kept rows, with its key now empty.
             t[QStringLiteral("OtrasClave_1")] = QString();
         },
         1, {}, QStringLiteral("HOSTELERIA"), QVariant(), QVariant()},
        {"pro rata of a later row only",
         [](Registro &, Textos &t) { prorrata(t, 2, QStringLiteral("4711"), QStringLiteral("200")); }, 0,
         {QStringLiteral("4711")}, QVariant(), QVariant(), QVariant()},
        {"row 1 without percentage before a row with one",
         [](Registro &r, Textos &t) {
             r.poner("CNAE", QStringLiteral("4631")).poner("ImpOper", 300.0);
             // Row 1 comes from the record and row 3 from the kept rows; once read, the record
             // must keep "4631" and a NULL Porc, so the 40 of row 3 is not taken back as its own.
             prorrata(t, 3, QStringLiteral("4711"), QStringLiteral("200"), QStringLiteral("40"));
         },
         0, {QStringLiteral("4631"), QStringLiteral("4711")}, QVariant(), QStringLiteral("4631"), QVariant()},
        {"row 1 and row 2 alike",
         [](Registro &r, Textos &t) {
             // Two identical rows file two "<CNAE>" elements; reading back must leave the record's
             // row 1 with its 50 and still file both.
             r.poner("CNAE", QStringLiteral("4711")).poner("ImpOper", 200.0).poner("Porc", 50.0);
             prorrata(t, 2, QStringLiteral("4711"), QStringLiteral("200"), QStringLiteral("50"));
         },
         0, {QStringLiteral("4711"), QStringLiteral("4711")}, QVariant(), QStringLiteral("4711"), QVariant(50.0)},
    };
    return c;
}

TEST(FilasLeidasModelo390_2012, EachRowComesBackToTheRowThatFiledItAndIsFiledOnceAgain)
{
    // The layout is used to find the read fields by name.
    const xmlds::XmlRecordLayout &registro = RegistroModelo390_2012();
    const auto indice = [&](const char *Campo) { return registro.indexOf(QString::fromLatin1(Campo)); };
    for (const Caso &c : casos()) {
        SCOPED_TRACE(c.nombre);
        Registro r;
        // Every case starts from this stamp and main activity before its own rows are added.
        r.poner("Sello", QStringLiteral("3902012001")).poner("Pral_Epigrafe", QStringLiteral("6521"));
        r.poner("Pral_Descripcion", QStringLiteral("COMERCIO AL POR MENOR"));
        Textos adicionales;
        c.preparar(r, adicionales);
        // The first filing, from the record and the rows under their edit names.
        const QByteArray primero = ContenidoXmlModelo390_2012(r.valores(), controles(adicionales), QStringLiteral("2012"));
        const QString texto = QString::fromLatin1(primero);
        EXPECT_EQ(texto.count(QStringLiteral("<Otras>")), c.otras);
        QStringList cnaes;
        // Lines are split on CR LF; mid(6) skips "<CNAE>" and the section before '<' drops the
        // closing tag, so "<CNAE>4711</CNAE>" gives "4711".
        for (const QString &linea : texto.split(QStringLiteral("\r\n"))) {
            if (linea.trimmed().startsWith(QLatin1String("<CNAE>")))
                cnaes << linea.trimmed().mid(6).section(QLatin1Char('<'), 0, 0);
        }
        EXPECT_EQ(cnaes, c.cnaes);

        // The record is read from the filed document, which is first turned to the layout's short
        // names.
        ds::RecordValues leidos = xmlds::readXmlRecord(registro, registro.toShortNames(texto), QStringLiteral("prueba"));
        // Changes leidos in place, using the filed bytes and the kept rows, so the record holds
        // only its own rows before the expectations below.
        FilasLeidasModelo390_2012(primero, adicionales, leidos);
        EXPECT_EQ(leidos.value(indice("Otras_Descripcion")), c.otraDescripcion);
        EXPECT_EQ(leidos.value(indice("CNAE")), c.cnae);
        EXPECT_EQ(leidos.value(indice("Porc")), c.porcentaje);
        // Filing the read record again must give the first document exactly; comparing std::string
        // values prints both texts when they differ.
        EXPECT_EQ(QString::fromLatin1(ContenidoXmlModelo390_2012(leidos, controles(adicionales), QStringLiteral("2012"))).toStdString(), texto.toStdString());
    }
}

} // namespace
