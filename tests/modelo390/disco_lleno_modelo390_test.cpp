// The files of every layout's confirmation onto a real full disk (a small
// tmpfs) that holds the files of an earlier confirmation: the one notice
// gives the system's reason, nothing tells of success, nothing is handed to
// the agency, and every earlier file (filing files, stored returns, the 2012
// additional data) is byte for byte as it was, with nothing left beside it.
#include "capas_anterior.h"
#include "empresa_modelo390.h"

#include "components/qvBoton.h"
#include "modelo390/Modelo390.h"
#include "modelo390/engine/OtrosXmlModelo390_2012.h"
#include "platform/dataset/Field.h"
#include "platform/system/Places.h"
#include "support/DiscoLleno.h"

#include <QDirIterator>
#include <QSettings>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <map>

namespace {

// Every file of the disk and its bytes, less what filled it.
std::map<QString, QByteArray> ficheros(const DiscoLleno &Disco)
{
    std::map<QString, QByteArray> todos;
    QDirIterator it(Disco.ruta(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = it.next();
        const QString nombre = it.fileName();
        if (nombre != QStringLiteral(".relleno") && !nombre.startsWith(QStringLiteral(".vacio")))
            todos[ruta.mid(Disco.ruta().size())] = LeerFichero(ruta);
    }
    return todos;
}

void pulsar(QWidget &Ventana, const char *Boton)
{
    TqvBoton *boton = Ventana.findChild<TqvBoton *>(QString::fromLatin1(Boton));
    ASSERT_NE(boton, nullptr) << Boton;
    QTest::mouseClick(boton, Qt::LeftButton);
    QApplication::processEvents();
}

// One layout: its company installed with the program folder ("programa/")
// and the agency folder ("AEAT/") on the disk, a first return confirmed
// there, then Llenar called (the earlier files taken, the disk filled) and
// a changed return confirmed again. The dialogs of that second confirmation.
using Confirmaciones = std::function<std::vector<ui::DialogRequest>(DiscoLleno &Disco,
                                                                    const std::function<void()> &Llenar)>;

// The current layout's window of that year.
Confirmaciones actual(int Ejercicio)
{
    return [Ejercicio](DiscoLleno &Disco, const std::function<void()> &Llenar) {
        QTemporaryDir ajustes;
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, ajustes.path());
        GuardarClaveRegistro(ClaveRegistroPrograma, QStringLiteral("NifDesarrollador"), QStringLiteral("A1234567B"),
                             rdString);
        fixtures::DemoCompanyOptions o;
        o.seed = 3907;
        o.vatBookEntries = 60;
        o.fiscalYear = Ejercicio;
        empresa390::EmpresaModelo390 empresa(o);
        QDir().mkpath(Disco.ruta() + QStringLiteral("programa/Mod_Oficiales/Modelo390"));
        QDir().mkpath(Disco.ruta() + QStringLiteral("AEAT"));
        places::setProgramFolder(Disco.ruta() + QStringLiteral("programa/"));
        places::setAeatFolder(Disco.ruta() + QStringLiteral("AEAT/"));
        std::vector<ui::DialogRequest> avisos;
        {
            TFormModelo390 ventana(empresa.datos);
            ventana.show();
            pulsar(ventana, "qvBotonNuevaLiquidacion");
            pulsar(ventana, "qvBotonConfirmarDeclaracion");
            EXPECT_EQ(empresa.dialogos.kinds(), QStringList{QStringLiteral("Aviso")});
            empresa.dialogos.clear();
            pulsar(ventana, "qvBotonNuevaLiquidacion");
            empresa.datos.tModelo390_P2.fieldByName(QStringLiteral("P2_01_390")).setAsFloat(77.0);
            // Its totals added up as leaving the box would.
            ventana.CalcularTotales();
            Llenar();
            pulsar(ventana, "qvBotonConfirmarDeclaracion");
            avisos = empresa.dialogos.shown();
            ventana.close();
        }
        places::setAeatFolder(QString());
        return avisos;
    };
}

// The 2012 or 2011 window, its stand-in validator or browser, and its
// program folder moved onto the disk.
Confirmaciones anterior(const anterior390::Capa &Capa)
{
    return [Capa](DiscoLleno &Disco, const std::function<void()> &Llenar) {
        anterior390::Instalacion i(Capa);
        const QDir original(places::programFolder());
        QDirIterator it(original.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString ruta = it.next();
            Disco.escribir(QStringLiteral("programa/") + original.relativeFilePath(ruta), LeerFichero(ruta));
        }
        QDir().mkpath(Disco.ruta() + QStringLiteral("AEAT"));
        places::setProgramFolder(Disco.ruta() + QStringLiteral("programa/"));
        places::setAeatFolder(Disco.ruta() + QStringLiteral("AEAT/"));
        std::vector<ui::DialogRequest> avisos;
        {
            std::unique_ptr<TFormModelo390Anterior> ventana = Capa.ventana(i.empresa.datos);
            ventana->show();
            pulsar(*ventana, "qvBotonNuevaLiquidacion");
            pulsar(*ventana, "qvBotonConfirmarDeclaracion");
            EXPECT_EQ(i.empresa.dialogos.kinds().value(0), QStringLiteral("Aviso"));
            pulsar(*ventana, "qvBotonNuevaLiquidacion");
            i.empresa.dialogos.clear();
            i.navegador.clear();
            Llenar();
            pulsar(*ventana, "qvBotonConfirmarDeclaracion");
            avisos = i.empresa.dialogos.shown();
            EXPECT_TRUE(i.navegador.opened().isEmpty());
            ventana->close();
        }
        places::setAeatFolder(QString());
        return avisos;
    };
}

TEST(DiscoLlenoModelo390, EveryLayoutsConfirmationOntoAFullDiskKeepsTheEarlierFiles)
{
    struct Caso {
        const char *caso;
        Confirmaciones confirmar;
        QStringList anteriores; // earlier files that must be there, below the disk
        QString conservados;    // what the notice says was kept, besides the system's reason
    };
    const QString conservados2012 =
        QStringLiteral("\r\n\r\nNo se ha guardado nada: la declaración guardada, sus datos adicionales "
                       "(\"OtrosXML.ini\") y el fichero para la Agencia Tributaria\r\n%1AEAT/MOD390_B12345678_2012.xml"
                       "\r\nsiguen como estaban.");
    const Caso casos[] = {
        {"fixed-width file, 2016", actual(2016), {QStringLiteral("AEAT/")}},
        {"XML file before 2015", actual(2014),
         {QStringLiteral("AEAT/MOD390_"), QStringLiteral("programa/Mod_Oficiales/Modelo390/MOD390_")}},
        {"2012 layout", anterior(anterior390::capa2012()),
         {QStringLiteral("AEAT/MOD390_"), QStringLiteral("programa/Mod_Oficiales/Modelo390/MOD390_B"),
          QStringLiteral("programa/OtrosXML.ini")},
         conservados2012},
        {"2011 layout", anterior(anterior390::capa2011()),
         {QStringLiteral("AEAT/MOD390_"), QStringLiteral("programa/Mod_Oficiales/Modelo390/MOD390_B")}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.caso);
        DiscoLleno disco(2048);
        if (!disco.montado())
            GTEST_SKIP() << disco.motivo().toStdString();
        std::map<QString, QByteArray> antes;
        const std::vector<ui::DialogRequest> avisos = c.confirmar(disco, [&] {
            antes = ficheros(disco);
            disco.llenar();
        });
        for (const QString &anterior : c.anteriores) {
            EXPECT_TRUE(std::any_of(antes.begin(), antes.end(), [&](const auto &f) { return f.first.startsWith(anterior); }))
                << "no earlier " << anterior.toStdString();
        }
        ASSERT_EQ(avisos.size(), 1u);
        const QString texto = avisos[0].text + avisos[0].details;
        EXPECT_TRUE(texto.contains(QStringLiteral("Error %1 al grabar el fichero %2").arg(ENOSPC).arg(disco.ruta()))
                    && texto.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))))
            << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("finalizado"))) << texto.toStdString();
        if (!c.conservados.isEmpty())
            EXPECT_TRUE(texto.endsWith(c.conservados.arg(disco.ruta()))) << texto.toStdString();
        const std::map<QString, QByteArray> despues = ficheros(disco);
        EXPECT_EQ(despues.size(), antes.size());
        for (const auto &[ruta, bytes] : antes) {
            const auto queda = despues.find(ruta);
            EXPECT_TRUE(queda != despues.end() && queda->second == bytes) << ruta.toStdString();
        }
    }
}

} // namespace
