/*
 * Produces the non-amount field lists of a new 2012 or 2011 return as ordered name and value
 * pairs, built from a column accessor over the company record, the fiscal year and today's date.
 * The 2011 variants reuse the 2012 builders and patch their results: the header's seal is swapped
 * and a year appended, and identificacion is called with OmitirRepresentantePropio set. Phone
 * fields that could not be copied are reported to the caller through NoCopiados. The month names
 * of the signature date and the lists of texts to clean live here too.
 */
#include "modelo390/engine/NuevaLiquidacionModelo390_2012.h"

#include "app/Mayusculas.h"
#include "app/Telefonos.h"

const QString SelloModelo390_2012 = QStringLiteral("3902012001");
const QString SelloModelo390_2011 = QStringLiteral("3902011001");

const QStringList &MesesFirmaModelo390()
{
    static const QStringList meses = {"ENERO", "FEBRERO", "MARZO",      "ABRIL",   "MAYO",      "JUNIO",
                                      "JULIO", "AGOSTO",  "SEPTIEMBRE", "OCTUBRE", "NOVIEMBRE", "DICIEMBRE"};
    return meses;
}

QString MesFirmaModelo390(const QString &Texto)
{
    QString sinAcentos;
    // NFD splits an accented letter into its base letter and a non-spacing mark, so dropping the
    // marks strips the accents: " Júnio " trims to "Júnio", becomes "Junio" and matches "JUNIO".
    for (const QChar c : Texto.trimmed().normalized(QString::NormalizationForm_D)) {
        if (c.category() != QChar::Mark_NonSpacing)
            sinAcentos += c;
    }
    for (const QString &mes : MesesFirmaModelo390()) {
        if (sinAcentos.compare(mes, Qt::CaseInsensitive) == 0)
            return mes;
    }
    return {};
}

const QStringList &CamposBlancoModelo390Anterior()
{
    static const QStringList campos = {"IdentPersJuridica_NIF", "RazonSocial1", "Ident_NIF1", "Nombre1",   "Ident_NIF2",
                                       "Nombre2",               "SG",           "ViaPublica", "Num",       "Esc",
                                       "Piso",                  "Puerta",       "Telefono2",  "Municipio", "CodProv",
                                       "CPostal",               "Localidad"};
    return campos;
}

CamposModelo390_2012 CabeceraNuevaLiquidacion2012()
{
    CamposModelo390_2012 c = {{"CodModelo", QStringLiteral("390")}, {"VER", QStringLiteral("1.2")},
                              {"SO", QStringLiteral("WINDOWS 7")}};
    // Six header texts are set empty, between the three fixed ones and the seal, which stays last.
    for (const char *vacio : {"Justif", "IdentClienteEEDD", "FechaHora", "NumExp", "CodElec", "RefAEAT"})
        c.append({QString::fromLatin1(vacio), QString()});
    c.append({QStringLiteral("Sello"), SelloModelo390_2012});
    return c;
}

namespace {

// OmitirRepresentantePropio: a natural person who is his own representative
// gets no representative's block (the 2011 layout).
CamposModelo390_2012 identificacion(const std::function<QString(const char *)> &Empresa, const QString &Ejercicio,
                                    const QDate &Hoy, bool OmitirRepresentantePropio, TelefonosNoCopiados *NoCopiados)
{
    const auto mayus = [&](const char *columna) { return MayusculasAZ(Empresa(columna)); };
    CamposModelo390_2012 c;
    // A field set again forgets the number the one before could not copy.
    const auto telefono = [&](const char *campo, const char *origen) {
        const QString nombre = QString::fromLatin1(campo);
        const std::optional<QString> digitos = TelefonoNacional(Empresa(origen));
        // The field is appended even when no number was found, so it is set empty rather than left
        // out.
        c.append({nombre, digitos.value_or(QString())});
        if (!NoCopiados)
            return;
        // Only the later attempt at a field counts. Telefono1 is tried first from the company and
        // then, when there is a representative, from the representative's phone, so NoCopiados
        // keeps at most one entry per field.
        std::erase_if(*NoCopiados, [&](const auto &n) { return n.first == nombre; });
        if (!digitos)
            NoCopiados->emplace_back(nombre, Empresa(origen));
    };
    const bool juridica = Empresa("TIPOEMPRESA_EMP") == QLatin1String("J");
    // With OmitirRepresentantePropio false (2012), every natural person gets the representative's
    // block; an entity never does.
    const bool representante =
        !juridica && !(OmitirRepresentantePropio && mayus("REPRESENTANTE_NIF_EMP") == mayus("DNI_EMP"));
    if (juridica) {
        c.append({"IdentPersJuridica_NIF", mayus("DNI_EMP")});
        c.append({"RazonSocial1", mayus("NOMBREFISCAL_EMP")});
    } else {
        c.append({"Ident_NIF1", mayus("DNI_EMP")});
        // A natural person's name is cut to 15 characters; an entity's name is kept whole.
        c.append({"Nombre1", mayus("NOMBREFISCAL_EMP").left(15)});
    }
    telefono("Telefono1", "TELEFONO1_EMP");
    // The year is stored as a number: "2012" gives 2012, and a text that is no number gives 0.
    c.append({"Devengo_Ejercicio", Ejercicio.toInt()});
    if (representante) {
        // The same cut name fills Nombre2, Ape12 and Ape22.
        const QString nombre = mayus("REPRESENTANTE_NOMBREFISCAL_EMP").left(15);
        c.append({"Ident_NIF2", mayus("REPRESENTANTE_NIF_EMP")});
        c.append({"Nombre2", nombre});
        c.append({"Ape12", nombre});
        c.append({"Ape22", nombre});
        c.append({"SG", mayus("REPRESENTANTE_SG_EMP")});
        c.append({"ViaPublica", mayus("REPRESENTANTE_VIAPUBLICA_EMP")});
        c.append({"Num", mayus("REPRESENTANTE_NUMERO_EMP")});
        c.append({"Esc", mayus("REPRESENTANTE_ESCALERA_EMP")});
        c.append({"Piso", mayus("REPRESENTANTE_PISO_EMP")});
        c.append({"Puerta", mayus("REPRESENTANTE_PUERTA_EMP")});
        telefono("Telefono1", "REPRESENTANTE_TELEFONO1_EMP");
        telefono("Telefono2", "REPRESENTANTE_TELEFONO1_EMP");
        c.append({"Municipio", mayus("REPRESENTANTE_MUNICIPIO_EMP").left(20)});
        // The province code is the first two characters of the postal code, so "28001" gives "28".
        c.append({"CodProv", Empresa("REPRESENTANTE_CODIGOPOSTAL_EMP").left(2)});
        c.append({"CPostal", Empresa("REPRESENTANTE_CODIGOPOSTAL_EMP")});
    }
    c.append({"Localidad", mayus("HACIENDA_ADMINISTRACION_EMP")});
    c.append({"Ident_NIF1", mayus("DNI_EMP")});

    c.append({"Dia", Hoy.day()});
    // Months count from 1 and the list from 0, so March (3) gives index 2, "MARZO".
    c.append({"Mes", MesesFirmaModelo390().value(Hoy.month() - 1)});
    c.append({"Anno", Hoy.year()});
    return c;
}

} // namespace

CamposModelo390_2012 IdentificacionNuevaLiquidacion2012(const std::function<QString(const char *)> &Empresa,
                                                        const QString &Ejercicio, const QDate &Hoy,
                                                        TelefonosNoCopiados *NoCopiados)
{
    return identificacion(Empresa, Ejercicio, Hoy, false, NoCopiados);
}

CamposModelo390_2012 IdentificacionNuevaLiquidacion2011(const std::function<QString(const char *)> &Empresa,
                                                        const QString &Ejercicio, const QDate &Hoy,
                                                        TelefonosNoCopiados *NoCopiados)
{
    return identificacion(Empresa, Ejercicio, Hoy, true, NoCopiados);
}

CamposModelo390_2012 CabeceraNuevaLiquidacion2011(const QString &Ejercicio)
{
    CamposModelo390_2012 c = CabeceraNuevaLiquidacion2012();
    // The seal is replaced where it stands, so the header keeps its order; the year is appended as
    // text after it.
    for (auto &[campo, valor] : c) {
        if (campo == QLatin1String("Sello"))
            valor = SelloModelo390_2011;
    }
    c.append({QStringLiteral("IdDoc_Ejercicio"), Ejercicio});
    return c;
}

PoderModelo390_2012 PrimerPoderModelo390_2012(const std::function<QString(const char *)> &Empresa)
{
    // Unlike the texts from identificacion, these are not put in capitals.
    return {Empresa("REPRESENTANTE_NOMBREFISCAL_EMP").left(15), Empresa("REPRESENTANTE_NIF_EMP"),
            Empresa("HACIENDA_DELEGACION_EMP")};
}

const QStringList &CamposFiltrarCartateres()
{
    static const QStringList campos = {"RazonSocial1", "Nombre1",   "Nombre2",   "Ape12",    "Ape22",
                                       "ViaPublica",   "Esc",       "Puerta",    "Municipio", "CodProv",
                                       "Localidad",    "Pral_Descripcion", "Otras_Descripcion"};
    return campos;
}

const QStringList &CamposFiltrarCartateres2011()
{
    static const QStringList campos = {"RazonSocial1", "Nombre1", "Nombre2",   "Ape12",   "Ape22",     "ViaPublica",
                                       "Esc",          "Puerta",  "Municipio", "CodProv", "Localidad", "Descripcion"};
    return campos;
}

QString FiltrarCartateres(const QString &Texto)
{
    // Both Ñ and ñ are replaced, so the result holds no Ñ in whichever case MayusculasAZ leaves
    // it.
    QString t = MayusculasAZ(Texto);
    t.replace(QChar(0x00D1), QLatin1Char('N'));
    t.replace(QChar(0x00F1), QLatin1Char('N'));
    return t;
}
