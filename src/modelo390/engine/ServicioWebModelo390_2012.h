#pragma once

#include <QString>

class QUrl;

// The agency's web service that takes the 2012 filing document: the link
// that validates the agency copy (on the validation host), files it or
// prints its draft (on the filing host).
enum class ServicioWebModelo390_2012 { Validar, Presentar, Borrador };

// Servidor + "/es13/h/servurlp.html?WEB=INTERNET&PRG=390&EJE=" + Ejercicio +
// "&VER=1.00&URL=" + the service's mode ("IMP", "PIR", "ICI") +
// "&IDI=E&EXT=?FIC=" + RutaCopia percent-encoded, so no character of the
// path can change what the link asks.
QString EnlaceServicioWebModelo390_2012(ServicioWebModelo390_2012 Servicio, const QString &Servidor,
                                        const QString &Ejercicio, const QString &RutaCopia);

// The host of the service as the installation sets it ("ServidorValidacionAEAT"
// or "ServidorPresentacionAEAT" of the program's key; the agency's own when
// not set), as "https://" + host. ErrorModelo390 naming the setting when it
// is not a secure address of a host alone.
QString ServidorServicioWebModelo390_2012(ServicioWebModelo390_2012 Servicio);

// The link of the company's agency copy ("MOD390_" + tax id + "_" + year +
// ".xml" in the agency folder) on the installation's host. ErrorModelo390 or
// PlaceError when the host or the file's name does not serve.
QUrl EnlaceCopiaAgenciaModelo390_2012(ServicioWebModelo390_2012 Servicio, const QString &Nif,
                                      const QString &Ejercicio);
