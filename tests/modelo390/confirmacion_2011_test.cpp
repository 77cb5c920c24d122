// The 2011 window's confirmation over a generated company, with a stand-in
// validator: the working values reach the record, the stored return and the
// agency's filtered copy are written from the current (last) record with a
// decimal point while the record keeps its commas, the validator gets the
// copy and the PDF is offered; a copy that cannot be written shows only its
// error and leaves the stored return as it was; a record not being edited
// confirms nothing.
#include "empresa_modelo390.h"

#include "app/Varios.h"
#include "modelo390/Modelo390_2011.h"
#include "modelo390/engine/RegistroModelo390_2011.h"
#include "platform/xmldataset/XmlRecordFile.h"
#include "platform/xmldataset/XmlRecordLayout.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using empresa390::EmpresaModelo390;

const QString Nif = QStringLiteral("B12345674");

fixtures::DemoCompanyOptions opciones()
{
    fixtures::DemoCompanyOptions o;
    o.seed = 2011;
    o.fiscalYear = 2011;
    o.vatBookEntries = 60;
    return o;
}

QByteArray leer(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no existe)");
}

// A company of tax id B12345674 with our template in its program folder,
// the settings and the agency folder in folders of the test, and a
// validator that records what it was given and writes the provisional PDF.
struct Instalacion {
    Instalacion() : empresa(opciones())
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, ajustes.path());
        places::setAeatFolder(aeat.path());
        empresa.ejecutar(QStringLiteral("UPDATE EMPRESAS SET DNI_EMP = '%1'").arg(Nif));
        empresa.empresa.close();
        empresa.empresa.open();
        carpeta = empresa.carpeta.path() + QStringLiteral("/Mod_Oficiales/Modelo390/");
        QDir().mkpath(carpeta);
        QFile::copy(QStringLiteral(NUBRA_BINARY_DIR "/bin/Mod_Oficiales/Modelo390/MOD390_2011.xml"),
                    carpeta + QStringLiteral("MOD390_2011.xml"));
        const QString validador = QDir::toNativeSeparators(carpetaValidador.filePath(QStringLiteral("validador.sh")));
        QFile f(validador);
        f.open(QIODevice::WriteOnly);
        f.write("#!/bin/sh\nprintf '%s' \"$1\" > recibido.txt\nprintf '%%PDF' > '" + pdf().toUtf8() + "'\n");
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        GuardarClaveRegistro(ClaveRegistroPrograma, QStringLiteral("ValidadorModelo390"), validador, rdString);
        // The question that offers the PDF is answered Cancel.
        empresa.dialogos.setDefaultAnswer(0);
    }
    ~Instalacion() { places::setAeatFolder(QString()); }

    QString guardada() const { return carpeta + QStringLiteral("MOD390_B12345674_2011.xml"); }
    QString copia() const { return QDir::toNativeSeparators(aeat.path() + QStringLiteral("/MOD390_B12345674_2011.xml")); }
    QString pdf() const { return QDir::toNativeSeparators(aeat.path() + QStringLiteral("/MOD390_B12345674_2011Borrador.pdf")); }
    QString recibido() const { return QString::fromUtf8(leer(carpetaValidador.filePath(QStringLiteral("recibido.txt")))); }

    QTemporaryDir ajustes;
    QTemporaryDir aeat;
    QTemporaryDir carpetaValidador;
    EmpresaModelo390 empresa;
    QString carpeta;
};

void abrir(TFormModelo390_2011 &ventana)
{
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
}

QString texto(TFormModelo390_2011 &ventana, const char *campo)
{
    return ventana.tcModelo390().fieldByName(QString::fromLatin1(campo)).asString();
}

TEST(Confirmacion2011, TheLastReturnIsFiledWithAPointAndTheRecordKeepsItsCommas)
{
    Instalacion i;
    TFormModelo390_2011 ventana(i.empresa.datos);
    abrir(ventana);
    ventana.qvBotonNuevaLiquidacionClick();
    ventana.tcModelo390().fieldByName(QStringLiteral("NumGrupo")).setAsString(QStringLiteral("VIEJA"));
    ventana.qvBotonNuevaLiquidacionClick();
    ventana.tcModelo390().fieldByName(QStringLiteral("Tipo16_BI1")).setAsString(QStringLiteral("1234,5"));
    ventana.EntregasIntracomunitariasExentas = 10.25;
    ventana.qvBotonConfirmarDeclaracionClick();

    EXPECT_EQ(ventana.tcModelo390().state(), ds::DataSetState::Browse);
    EXPECT_EQ(texto(ventana, "Tipo16_BI1"), QStringLiteral("1234,5"));
    EXPECT_EQ(texto(ventana, "EntregasIntracomunitariasExenta"), QStringLiteral("10,25"));
    const QByteArray guardada = leer(i.guardada());
    EXPECT_TRUE(guardada.contains("<BI>1234.5</BI>")) << guardada.left(400).toStdString();
    EXPECT_TRUE(guardada.contains("<EntregasIntracomunitariasExentas>10.25</EntregasIntracomunitariasExentas>"));
    EXPECT_FALSE(guardada.contains("VIEJA")) << "an older return is never filed";
    EXPECT_TRUE(leer(i.copia()).contains("1234.5")) << leer(i.copia()).toStdString();
    // The stored return reads back as the record confirmed.
    const ds::RecordValues leidos = xmlds::readXmlRecordFile(RegistroModelo390_2011(), i.guardada());
    EXPECT_EQ(leidos[RegistroModelo390_2011().indexOf(QStringLiteral("Tipo16_BI1"))].toString(), QStringLiteral("1234.5"));

    // The validator got the agency's copy; the PDF was offered and declined.
    EXPECT_EQ(i.recibido(), QStringLiteral("/E:") + i.copia());
    EXPECT_EQ(i.empresa.dialogos.kinds(), (QStringList{QStringLiteral("Aviso"), QStringLiteral("AvisoNew")}));
    EXPECT_TRUE(i.empresa.dialogos.shown().front().text.contains(i.copia()));

    // Posted: a second click does nothing.
    i.empresa.dialogos.clear();
    ventana.qvBotonConfirmarDeclaracionClick();
    EXPECT_TRUE(i.empresa.dialogos.kinds().isEmpty());
}

TEST(Confirmacion2011, ACopyThatCannotBeWrittenShowsOnlyItsErrorAndKeepsTheStoredReturn)
{
    Instalacion i;
    TFormModelo390_2011 ventana(i.empresa.datos);
    abrir(ventana);
    ventana.qvBotonNuevaLiquidacionClick();
    const QByteArray antes = leer(i.guardada());
    // The agency copy cannot take its name.
    ASSERT_TRUE(QDir().mkpath(i.copia() + QStringLiteral("/ocupado")));
    ventana.qvBotonConfirmarDeclaracionClick();

    ASSERT_EQ(i.empresa.dialogos.kinds(), QStringList{QStringLiteral("ShowMessage")});
    EXPECT_EQ(leer(i.guardada()), antes);
    EXPECT_FALSE(QFile::exists(i.carpetaValidador.filePath(QStringLiteral("recibido.txt")))) << "no validator runs";
    EXPECT_FALSE(texto(ventana, "CodModelo").isEmpty());
}

} // namespace
