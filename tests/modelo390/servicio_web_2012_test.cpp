// The links that hand the 2012 agency copy to the agency's web service: the
// query as the service reads it with the path percent-encoded, the two
// hosts from the installation's settings (the agency's own when not set),
// and a setting that is not a secure address of a host refused by name.
#include "app/Varios.h"
#include "modelo390/engine/ErrorModelo390.h"
#include "modelo390/engine/ServicioWebModelo390_2012.h"
#include "platform/system/Places.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using S = ServicioWebModelo390_2012;

// The installation's settings in a folder of the test; the agency folder
// where the test says.
class Instalacion {
public:
    explicit Instalacion(const QString &CarpetaAeat = {})
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, ajustes.path());
        places::setAeatFolder(CarpetaAeat);
    }
    ~Instalacion() { places::setAeatFolder(QString()); }

    void poner(const char *Clave, const QString &Valor)
    {
        GuardarClaveRegistro(ClaveRegistroPrograma, QString::fromLatin1(Clave), Valor, rdString);
    }

    QTemporaryDir ajustes;
};

TEST(ServicioWebModelo390_2012, TheLinkOfEachButtonForASampleCompany)
{
    const QString ruta = QStringLiteral("C:\\AEAT\\MOD390_B12345678_2012.xml");
    const QString consulta = QStringLiteral("/es13/h/servurlp.html?WEB=INTERNET&PRG=390&EJE=2012&VER=1.00&URL=%1"
                                            "&IDI=E&EXT=?FIC=C%3A%5CAEAT%5CMOD390_B12345678_2012.xml");
    const struct {
        S servicio;
        const char *modo;
    } casos[] = {{S::Validar, "IMP"}, {S::Presentar, "PIR"}, {S::Borrador, "ICI"}};
    for (const auto &c : casos) {
        EXPECT_EQ(EnlaceServicioWebModelo390_2012(c.servicio, QStringLiteral("https://servidor.example"),
                                                  QStringLiteral("2012"), ruta),
                  QStringLiteral("https://servidor.example") + consulta.arg(QLatin1String(c.modo)))
            << c.modo;
    }
    // Nothing of a path can add a key or end the value early.
    EXPECT_TRUE(EnlaceServicioWebModelo390_2012(S::Validar, QStringLiteral("https://h"), QStringLiteral("2012"),
                                                QStringLiteral("/home/a b/&URL=PIR#x?%.xml"))
                    .endsWith(QStringLiteral("&EXT=?FIC=%2Fhome%2Fa%20b%2F%26URL%3DPIR%23x%3F%25.xml")));
}

TEST(ServicioWebModelo390_2012, TheHostsComeFromTheInstallationOrAreTheAgencys)
{
    Instalacion instalacion;
    EXPECT_EQ(ServidorServicioWebModelo390_2012(S::Validar), QStringLiteral("https://www2.agenciatributaria.gob.es"));
    EXPECT_EQ(ServidorServicioWebModelo390_2012(S::Presentar), QStringLiteral("https://www1.agenciatributaria.gob.es"));
    EXPECT_EQ(ServidorServicioWebModelo390_2012(S::Borrador), QStringLiteral("https://www1.agenciatributaria.gob.es"));

    instalacion.poner("ServidorValidacionAEAT", QStringLiteral("https://validacion.example:8443/"));
    instalacion.poner("ServidorPresentacionAEAT", QStringLiteral("HTTPS://Presentacion.Example"));
    EXPECT_EQ(ServidorServicioWebModelo390_2012(S::Validar), QStringLiteral("https://validacion.example:8443"));
    EXPECT_EQ(ServidorServicioWebModelo390_2012(S::Presentar), QStringLiteral("https://presentacion.example"));
    EXPECT_EQ(ServidorServicioWebModelo390_2012(S::Borrador), QStringLiteral("https://presentacion.example"));
}

TEST(ServicioWebModelo390_2012, ASettingThatIsNotASecureHostIsRefusedByName)
{
    Instalacion instalacion;
    for (const char *valor : {"http://www2.agenciatributaria.gob.es", "file:///etc/passwd", "www2.agenciatributaria.gob.es",
                              "https://", "https://h/otra/ruta", "https://h?WEB=X", "https://usuario@h",
                              "javascript:alert(1)"}) {
        instalacion.poner("ServidorValidacionAEAT", QString::fromLatin1(valor));
        try {
            ServidorServicioWebModelo390_2012(S::Validar);
            ADD_FAILURE() << "accepted " << valor;
        } catch (const ErrorModelo390 &e) {
            const std::string texto = e.what();
            EXPECT_NE(texto.find("\"ServidorValidacionAEAT\""), std::string::npos) << texto;
            EXPECT_NE(texto.find(valor), std::string::npos) << texto;
        }
        // The other host is not touched by it.
        EXPECT_NO_THROW(ServidorServicioWebModelo390_2012(S::Presentar)) << valor;
    }
}

TEST(ServicioWebModelo390_2012, TheLinkOfTheCompanysAgencyCopyAsTheBrowserGetsIt)
{
    QTemporaryDir aeat;
    Instalacion instalacion(aeat.path() + QStringLiteral("/AEAT"));
    instalacion.poner("ServidorPresentacionAEAT", QStringLiteral("https://presentacion.example"));
    const QUrl url = EnlaceCopiaAgenciaModelo390_2012(S::Presentar, QStringLiteral("B12345678"), QStringLiteral("2012"));
    const QString copia = aeat.path() + QStringLiteral("/AEAT/MOD390_B12345678_2012.xml");
    EXPECT_EQ(QString::fromLatin1(url.toEncoded()),
              QStringLiteral("https://presentacion.example/es13/h/servurlp.html?WEB=INTERNET&PRG=390&EJE=2012&VER=1.00"
                             "&URL=PIR&IDI=E&EXT=?FIC=")
                  + QString::fromLatin1(QUrl::toPercentEncoding(copia)));
    EXPECT_EQ(url.scheme(), QStringLiteral("https"));

    // A tax id that cannot name the file gives no link.
    EXPECT_THROW(EnlaceCopiaAgenciaModelo390_2012(S::Presentar, QStringLiteral("B1/../x"), QStringLiteral("2012")),
                 ErrorModelo390);
}

} // namespace
