/*
 * Keeps the 2012 return's extra answers, the ones its XML record does not hold, in sections of an
 * ini file in the program folder, together with a SHA-256 fingerprint of the stored document. It
 * also converts record field values to and from the ini's texts. ClavesOtrosXml fixes the keys
 * saved and read for the 2012 layout; the 2011 layout keeps only three power-of-attorney blocks,
 * under its own section prefix. Saving, checking and reading all go through the same three
 * helpers, so every key of a list is written or read each time, whether or not Valores holds it.
 */
#include "modelo390/engine/OtrosXmlModelo390_2012.h"

#include "modelo390/engine/RegistroModelo390_2012.h"
#include "platform/system/IniFile.h"
#include "platform/system/Places.h"
#include "platform/xmldataset/XmlRecordLayout.h"

#include <QCryptographicHash>

const QStringList &ClavesOtrosXml()
{
    static const QStringList claves = [] {
        // These are fourteen page-1 answers, of which only FechaPoder_1 belongs to the first power
        // block; blocks 2 and 3 follow whole.
        QStringList c = {"DecSustitutiva", "JustDecAnterior",     "RegDevMensual",    "GrupoEntidades",
                         "NumGrupo",       "Dominante",           "Dependiente",      "Art.6.5_SI",
                         "Art.6.5_NO",     "NIFEntidadDominante", "UltAutoliquid_SI", "UltAutoliquid_NO",
                         "OpTercerasPax",  "FechaPoder_1"};
        for (int i = 2; i <= 3; ++i) {
            for (const char *k : {"Nombre_", "Nif_", "FechaPoder_", "Notaria_"})
                c << QString::fromLatin1(k) + QString::number(i);
        }
        for (int i = 1; i <= 4; ++i) {
            for (const char *k : {"OtrasDescripcion_", "OtrasClave_", "OtrasEpigrafe_"})
                c << QString::fromLatin1(k) + QString::number(i);
        }
        c << "ConcursoAcreedores_1" << "ConcursoAcreedores_2";
        // Activities 2 to 5 each get five pro-rata keys, and Pro_Actividad_ starts at 3, which
        // makes 23 keys here.
        for (int i = 2; i <= 5; ++i) {
            if (i > 2)
                c << QStringLiteral("Pro_Actividad_%1").arg(i);
            for (const char *k : {"CNAE_", "Pro_ImporteTotal_", "Pro_ImporteDeucc_", "Pro_Tipo_", "Pro_PocProrrata_"})
                c << QString::fromLatin1(k) + QString::number(i);
        }
        // The record's path-less fields come last; CamposSinElementoOtrosXml has its own static,
        // built on first use.
        return c + CamposSinElementoOtrosXml();
    }();
    return claves;
}

const QStringList &CamposSinElementoOtrosXml()
{
    static const QStringList campos = [] {
        QStringList c;
        for (const xmlds::XmlRecordField &f : RegistroModelo390_2012().fields()) {
            // Record fields with an empty path are kept in the ini instead of in the document.
            if (f.path.isEmpty())
                c << f.name;
        }
        return c;
    }();
    return campos;
}

QString TextoCampoOtrosXml(const xmlds::XmlRecordField &Campo, const QVariant &Valor)
{
    // Amounts go through the numeric text conversion; other values are written as their text, and
    // null as empty.
    if (Campo.kind == xmlds::XmlValueKind::Amount)
        return TextoImporteOtrosXml(Valor);
    return Valor.isNull() ? QString() : Valor.toString();
}

QVariant ValorCampoOtrosXml(const xmlds::XmlRecordField &Campo, const QString &Texto)
{
    if (Campo.kind == xmlds::XmlValueKind::Amount)
        return ImporteOtrosXml(Texto);
    // An empty text reads back as a null value, so an empty field and an absent one look the same.
    return Texto.isEmpty() ? QVariant() : QVariant(Texto);
}

QString TextoImporteOtrosXml(const QVariant &Valor)
{
    if (!Valor.isValid() || Valor.isNull())
        return QString();
    // Uses fifteen significant digits: 0.30000000000000004 is written "0.3", and 1e16 is written
    // "1e+16".
    return QString::number(Valor.toDouble(), 'g', 15);
}

QVariant ImporteOtrosXml(const QString &Texto)
{
    bool leido = false;
    // Blanks around the number are allowed; an empty or unreadable text gives an invalid QVariant,
    // not 0.
    const double valor = Texto.trimmed().toDouble(&leido);
    return leido ? QVariant(valor) : QVariant();
}

QString SeccionOtrosXml(const QString &Nif, const QString &Ejercicio)
{
    // For example, Nif "X" and Ejercicio "2012" give "OTROS_X_2012".
    return QStringLiteral("OTROS_%1_%2").arg(Nif, Ejercicio);
}

QString RutaOtrosXml()
{
    return places::programFolder() + QStringLiteral("OtrosXML.ini");
}

const QString ClaveHuellaOtrosXml = QStringLiteral("HuellaXML");

QString HuellaOtrosXml(const QByteArray &Documento)
{
    // The result is the lower-case hex of the SHA-256 of the bytes, 64 characters long.
    return QString::fromLatin1(QCryptographicHash::hash(Documento, QCryptographicHash::Sha256).toHex());
}

namespace {

void guardarClaves(const QStringList &Claves, const QString &Ruta, const QString &Seccion,
                   const QHash<QString, QString> &Valores, const QString &Huella)
{
    IniFile::update(Ruta, [&](IniFile &ini) {
        for (const QString &clave : Claves)
            ini.writeString(Seccion, clave, Valores.value(clave));
        // An empty Huella writes no fingerprint key.
        if (!Huella.isEmpty())
            ini.writeString(Seccion, ClaveHuellaOtrosXml, Huella);
    });
}

void comprobarClaves(const QStringList &Claves, const QString &Ruta, const QString &Seccion,
                     const QHash<QString, QString> &Valores)
{
    IniFile ini(Ruta);
    for (const QString &clave : Claves)
        ini.writeString(Seccion, clave, Valores.value(clave));
}

QHash<QString, QString> leerClaves(const QStringList &Claves, const QString &Ruta, const QString &Seccion)
{
    const IniFile ini(Ruta);
    QHash<QString, QString> valores;
    // Every key appears in the result, whether or not the file holds it.
    for (const QString &clave : Claves)
        valores.insert(clave, ini.readString(Seccion, clave));
    return valores;
}

} // namespace

void GuardarOtrosXml(const QString &Ruta, const QString &Seccion, const QHash<QString, QString> &Valores,
                     const QString &Huella)
{
    guardarClaves(ClavesOtrosXml(), Ruta, Seccion, Valores, Huella);
}

QString LeerHuellaOtrosXml(const QString &Ruta, const QString &Seccion)
{
    return IniFile(Ruta).readString(Seccion, ClaveHuellaOtrosXml);
}

void ComprobarOtrosXml(const QString &Ruta, const QString &Seccion, const QHash<QString, QString> &Valores)
{
    comprobarClaves(ClavesOtrosXml(), Ruta, Seccion, Valores);
}

QHash<QString, QString> LeerOtrosXml(const QString &Ruta, const QString &Seccion)
{
    return leerClaves(ClavesOtrosXml(), Ruta, Seccion);
}

const QStringList &ClavesPoderesOtrosXml2011()
{
    static const QStringList claves = [] {
        QStringList c;
        // Blocks 1 to 3 with four keys each make twelve keys, block 1 first.
        for (int i = 1; i <= 3; ++i) {
            for (const char *k : {"Nombre_", "Nif_", "FechaPoder_", "Notaria_"})
                c << QString::fromLatin1(k) + QString::number(i);
        }
        return c;
    }();
    return claves;
}

QString SeccionPoderesOtrosXml2011(const QString &Nif, const QString &Ejercicio)
{
    return QStringLiteral("OTROS2011_%1_%2").arg(Nif, Ejercicio);
}

void GuardarPoderesOtrosXml2011(const QString &Ruta, const QString &Seccion, const QHash<QString, QString> &Valores,
                                const QString &Huella)
{
    guardarClaves(ClavesPoderesOtrosXml2011(), Ruta, Seccion, Valores, Huella);
}

void ComprobarPoderesOtrosXml2011(const QString &Ruta, const QString &Seccion, const QHash<QString, QString> &Valores)
{
    comprobarClaves(ClavesPoderesOtrosXml2011(), Ruta, Seccion, Valores);
}

QHash<QString, QString> LeerPoderesOtrosXml2011(const QString &Ruta, const QString &Seccion)
{
    return leerClaves(ClavesPoderesOtrosXml2011(), Ruta, Seccion);
}
