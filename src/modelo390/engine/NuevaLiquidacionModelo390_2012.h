#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

// What a new return of the 2012 layout puts into its record besides the
// amounts: the document header, the company's identification and the date
// of signature. Each list holds field names and values in the order set.
using CamposModelo390_2012 = QList<QPair<QString, QVariant>>;

// The layout's seal, ten decimal digits.
extern const QString SelloModelo390_2012;

// CodModelo "390", VER "1.2", SO "WINDOWS 7", the other header texts empty
// and the seal.
CamposModelo390_2012 CabeceraNuevaLiquidacion2012();

// The company's identification from its record (Empresa gives a column's
// text), the fiscal year and the signature date: the taxpayer by the
// company type ("J" an entity), the representative of a natural person,
// the tax office's place; the fields that must never be absent from the
// document hold a single blank when the company gives them nothing.
CamposModelo390_2012 IdentificacionNuevaLiquidacion2012(const std::function<QString(const char *)> &Empresa,
                                                        const QString &Ejercicio, const QDate &Hoy);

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
QString FiltrarCartateres(const QString &Texto);
