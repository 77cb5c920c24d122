/*
 * Builds the links to the tax agency's web services for the 2012 model 390. The Servicios table
 * gives each service its link mode, the setting that names its host and a default host.
 * ServidorServicioWebModelo390_2012 reads and checks the configured host.
 * EnlaceCopiaAgenciaModelo390_2012 joins that host with the agency copy's path from
 * DestinosXmlModelo390 into a strictly parsed QUrl.
 */
#include "modelo390/engine/ServicioWebModelo390_2012.h"

#include "app/Varios.h"
#include "modelo390/engine/ErrorModelo390.h"
#include "modelo390/engine/FicheroXmlModelo390.h"

#include <QUrl>

namespace {

struct Servicio {
    ServicioWebModelo390_2012 servicio;
    const char *modo;
    const char *clave;   // of the installation's settings
    const char *defecto; // the agency's own host
};

// Presentar and Borrador share the filing host's setting and default; only their modes differ.
constexpr Servicio Servicios[] = {
    {ServicioWebModelo390_2012::Validar, "IMP", "ServidorValidacionAEAT", "https://www2.agenciatributaria.gob.es"},
    {ServicioWebModelo390_2012::Presentar, "PIR", "ServidorPresentacionAEAT", "https://www1.agenciatributaria.gob.es"},
    {ServicioWebModelo390_2012::Borrador, "ICI", "ServidorPresentacionAEAT", "https://www1.agenciatributaria.gob.es"},
};

// All three enumerators have rows, so only a value outside the enum reaches the throw.
const Servicio &servicio(ServicioWebModelo390_2012 S)
{
    for (const Servicio &s : Servicios) {
        if (s.servicio == S)
            return s;
    }
    throw ErrorModelo390("Servicio web de la agencia desconocido");
}

} // namespace

// Servidor is used as given, without a separator, which fits the host
// ServidorServicioWebModelo390_2012 returns with no trailing slash.
QString EnlaceServicioWebModelo390_2012(ServicioWebModelo390_2012 Servicio, const QString &Servidor,
                                        const QString &Ejercicio, const QString &RutaCopia)
{
    return Servidor + QStringLiteral("/es13/h/servurlp.html?WEB=INTERNET&PRG=390&EJE=") + Ejercicio
           + QStringLiteral("&VER=1.00&URL=") + QLatin1String(servicio(Servicio).modo)
           + QStringLiteral("&IDI=E&EXT=?FIC=") + QString::fromLatin1(QUrl::toPercentEncoding(RutaCopia));
}

QString ServidorServicioWebModelo390_2012(ServicioWebModelo390_2012 Servicio)
{
    const ::Servicio &s = servicio(Servicio);
    const QString clave = QLatin1String(s.clave);
    const QVariant ajuste = LeerClaveRegistroWindows(ClaveRegistroPrograma, clave);
    // A setting that is absent, null or only spaces falls back to the default host.
    const QString valor = ajuste.isNull() ? QString() : ajuste.toString().trimmed();
    if (valor.isEmpty())
        return QLatin1String(s.defecto);
    // A host and nothing else, over the secure scheme: the path and the
    // query are the link's own.
    const QUrl url(valor, QUrl::StrictMode);
    const bool soloServidor = url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty()
                              && url.userInfo().isEmpty() && (url.path().isEmpty() || url.path() == QLatin1String("/"))
                              && !url.hasQuery() && !url.hasFragment();
    if (!soloServidor)
        throw ErrorModelo390(QStringLiteral("El valor \"%1\" de %2 debe ser la dirección segura (https://) de un "
                                            "servidor de la Agencia Tributaria, sin más: \"%3\"")
                                 .arg(clave, UbicacionClaveRegistro(ClaveRegistroPrograma), valor)
                                 .toStdString());
    return QStringLiteral("https://") + url.authority(QUrl::FullyEncoded);
}

QUrl EnlaceCopiaAgenciaModelo390_2012(ServicioWebModelo390_2012 Servicio, const QString &Nif,
                                      const QString &Ejercicio)
{
    const QString servidor = ServidorServicioWebModelo390_2012(Servicio);
    const QString copia = DestinosXmlModelo390(Nif, Ejercicio).Copia;
    // The whole link is converted to Latin-1 and parsed again in strict mode.
    return QUrl::fromEncoded(EnlaceServicioWebModelo390_2012(Servicio, servidor, Ejercicio, copia).toLatin1(),
                             QUrl::StrictMode);
}
