#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <utility>
#include <vector>

// What a new return of the 2012 layout puts into its record besides the
// amounts: the document header, the company's identification and the date
// of signature. Each list holds field names and values in the order set.
// The 2011 layout takes the same with the differences its functions name.
using CamposModelo390_2012 = QList<QPair<QString, QVariant>>;

// The layouts' seals, ten decimal digits.
extern const QString SelloModelo390_2012;
extern const QString SelloModelo390_2011;

// The month names of the signature date, "ENERO" to "DICIEMBRE": the new
// return's month from the clock and the items of the month's picker.
const QStringList &MesesFirmaModelo390();
// The month name a text stands for, compared without regard to case,
// accents or the blanks around it ("Marzo", "marzo", " MARZO" give
// "MARZO"); empty when it names no month.
QString MesFirmaModelo390(const QString &Texto);

// CodModelo "390", VER "1.2", SO "WINDOWS 7", the other header texts empty
// and the seal.
CamposModelo390_2012 CabeceraNuevaLiquidacion2012();
// The same with the 2011 seal, and the document's year (a text) the fiscal
// year.
CamposModelo390_2012 CabeceraNuevaLiquidacion2011(const QString &Ejercicio);

// The phone fields a new return left empty, each with the company's text
// that was no telephone of nine digits.
using TelefonosNoCopiados = std::vector<std::pair<QString, QString>>;

// The company's identification from its record (Empresa gives a column's
// text), the fiscal year and the signature date: the taxpayer by the
// company type ("J" an entity), the representative of a natural person,
// the tax office's place; what the company gives nothing for stays empty. A
// phone is as TelefonoNacional gives it, empty and added to NoCopiados (when
// given) when it is no such number; the window cuts every other text to
// its field.
CamposModelo390_2012 IdentificacionNuevaLiquidacion2012(const std::function<QString(const char *)> &Empresa,
                                                        const QString &Ejercicio, const QDate &Hoy,
                                                        TelefonosNoCopiados *NoCopiados = nullptr);
// The same, except that a natural person whose representative's tax id is
// his own (compared in capitals) gets no representative's data: those
// fields keep what they held, and the phone stays the company's.
CamposModelo390_2012 IdentificacionNuevaLiquidacion2011(const std::function<QString(const char *)> &Empresa,
                                                        const QString &Ejercicio, const QDate &Hoy,
                                                        TelefonosNoCopiados *NoCopiados = nullptr);

// The seventeen page-1 texts in which returns made before kept a single
// blank when the company gave them nothing: a text of blanks only in them
// reads back empty, so that the user never types after a blank. The filing
// documents write such a text as an empty one either way.
const QStringList &CamposBlancoModelo390Anterior();

// The first "Por poder," block of the signature: name (first 15), NIF and
// notary, as the company record holds them.
struct PoderModelo390_2012 {
    QString Nombre;
    QString Nif;
    QString Notaria;
};
PoderModelo390_2012 PrimerPoderModelo390_2012(const std::function<QString(const char *)> &Empresa);

// The page-1 texts a new return cleans, in order, and the cleaning: the
// letters a to z in capitals and every "Ñ" or "ñ" made "N".
const QStringList &CamposFiltrarCartateres();
// The twelve of the 2011 layout, whose main activity is "Descripcion".
const QStringList &CamposFiltrarCartateres2011();
QString FiltrarCartateres(const QString &Texto);
