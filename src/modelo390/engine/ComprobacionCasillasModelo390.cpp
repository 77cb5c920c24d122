/*
 * Checks the stored boxes that are not amounts against what the filing file admits, throwing
 * ErrorModelo390 with a notice at the first box that fails. Notices name a box by the label page 1
 * prints beside it when rotuloPagina1 knows one, else by page and number.
 * ComprobarCasillasModelo390 walks the catalogue, skipping page 5. It checks whole numbers against
 * the largest value their fixed-width fields write and texts against their class rule and the
 * caller's length limit. Then come the signer's surname and name against their shared field, and
 * last the territory percentages together. The tax-id, whole-number and percentage helpers can
 * also be called alone to refuse one box.
 */
#include "modelo390/engine/ComprobacionCasillasModelo390.h"

#include "app/AvisosImporte.h"
#include "app/FormatoNumerico.h"
#include "app/Varios.h"
#include "modelo390/engine/CampoFichero.h"
#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/engine/DatosFicheroModelo390.h"
#include "modelo390/engine/DisenoFicheroModelo390.h"
#include "modelo390/engine/DisenoModelo390.h"
#include "modelo390/engine/ErrorModelo390.h"
#include "modelo390/engine/FicheroModelo390.h"
#include "modelo390/engine/ReglasClaseCasilla.h"

#include <QHash>
#include <QStringList>

#include <cmath>

namespace {

// The boxes of page 1 (and the activities of page 7) by what the form
// prints beside them.
QString rotuloPagina1(const QString &Casilla)
{
    // Built once, on the first call, by a lambda; where a key is listed twice the hash keeps the
    // later label, so "1_REG_ESP_ENTIDADES" reads "... en algún periodo del ejercicio".
    static const QHash<QString, QString> rotulos = [] {
        QHash<QString, QString> r = {
            {QStringLiteral("1_NIF"), QStringLiteral("NIF del sujeto pasivo")},
            {QStringLiteral("1_APELLIDO1"), QStringLiteral("Apellidos del sujeto pasivo")},
            {QStringLiteral("1_APELLIDO2"), QStringLiteral("Segundo apellido del sujeto pasivo")},
            {QStringLiteral("1_NOMBRE_RAZONSOCIAL"), QStringLiteral("Nombre o razón social del sujeto pasivo")},
            {QStringLiteral("1_TELEFONO"), QStringLiteral("Teléfono del sujeto pasivo")},
            {QStringLiteral("1_REG_ESP_ENTIDADES"), QStringLiteral("Régimen especial del grupo de entidades")},
            {QStringLiteral("1_NUMERO_GRUPO"), QStringLiteral("Número de grupo")},
            {QStringLiteral("1_REG_ESPECIAL_SI"), QStringLiteral("Aplicación del tipo especial: Sí")},
            {QStringLiteral("1_REG_ESPECIAL_NO"), QStringLiteral("Aplicación del tipo especial: No")},
            {QStringLiteral("1_DOMINANTE"), QStringLiteral("Entidad dominante")},
            {QStringLiteral("1_DEPENDIENTE"), QStringLiteral("Entidad dependiente")},
            {QStringLiteral("1_ULTPERI_REGESP_SI"), QStringLiteral("Autoliquidación del último periodo: Sí")},
            {QStringLiteral("1_ULTPERI_REGESP_NO"), QStringLiteral("Autoliquidación del último periodo: No")},
            {QStringLiteral("1_NIF_ENT_DOMINANTE"), QStringLiteral("NIF de la entidad dominante")},
            {QStringLiteral("2_DECLA_SUSTITUTIVA"), QStringLiteral("Declaración sustitutiva")},
            {QStringLiteral("2_DECLA_SUSTITUTIVA_RECT"),
             QStringLiteral("Declaración sustitutiva por rectificación de cuotas")},
            {QStringLiteral("2_NUM_JUSTIFI_ANTER"), QStringLiteral("Nº identificativo de la declaración anterior")},
            {QStringLiteral("3_NIF_SUJ_PAS"), QStringLiteral("NIF de la declaración conjunta")},
            {QStringLiteral("3_RAZON_SOC_SUJ_PAS"), QStringLiteral("Razón social de la declaración conjunta")},
            {QStringLiteral("4_PF_REPRE_NIF"), QStringLiteral("NIF del firmante")},
            {QStringLiteral("4_PF_REPRE_NOMBRE"), QStringLiteral("Nombre del firmante")},
            {QStringLiteral("4_PF_REPRE_APELLIDO1"), QStringLiteral("Apellidos del firmante")},
            {QStringLiteral("4_PF_REPRE_APELLIDO2"), QStringLiteral("Segundo apellido del firmante")},
            {QStringLiteral("4_PF_REPRE_SG"), QStringLiteral("Sigla del firmante")},
            {QStringLiteral("4_PF_REPRE_VIAPUBLICA"), QStringLiteral("Vía pública del firmante")},
            {QStringLiteral("4_PF_REPRE_NUMERO"), QStringLiteral("Número del firmante")},
            {QStringLiteral("4_PF_REPRE_ESCALERA"), QStringLiteral("Escalera del firmante")},
            {QStringLiteral("4_PF_REPRE_PISO"), QStringLiteral("Piso del firmante")},
            {QStringLiteral("4_PF_REPRE_PUERTA"), QStringLiteral("Puerta del firmante")},
            {QStringLiteral("4_PF_REPRE_TELEFONO"), QStringLiteral("Teléfono del firmante")},
            {QStringLiteral("4_PF_REPRE_MUNICIPIO"), QStringLiteral("Municipio del firmante")},
            {QStringLiteral("4_PF_REPRE_PROVINCIA"), QStringLiteral("Provincia del firmante")},
            {QStringLiteral("4_PF_REPRE_CP"), QStringLiteral("Código postal del firmante")},
            {QStringLiteral("4_PJ_PROVINCIA"), QStringLiteral("Lugar de la firma")},
            {QStringLiteral("4_PJ_FECHA"), QStringLiteral("Fecha de la firma")},
            {QStringLiteral("1_DEVOLUCIONMENSUAL"), QStringLiteral("Inscrito en el registro de devolución mensual")},
            {QStringLiteral("1_REG_ESP_ENTIDADES"),
             QStringLiteral("Régimen especial del grupo de entidades en algún periodo del ejercicio")},
            {QStringLiteral("1_REG_ESPECIAL_SI"),
             QStringLiteral("Aplicación del tipo especial del artículo 163 sexies.cinco: Sí")},
            {QStringLiteral("1_REG_ESPECIAL_NO"),
             QStringLiteral("Aplicación del tipo especial del artículo 163 sexies.cinco: No")},
            {QStringLiteral("1_DOMINANTE"), QStringLiteral("Entidad dominante")},
            {QStringLiteral("1_DEPENDIENTE"), QStringLiteral("Entidad dependiente")},
            {QStringLiteral("1_ULTPERI_REGESP_SI"),
             QStringLiteral("Autoliquidación del último periodo en régimen del grupo de entidades: Sí")},
            {QStringLiteral("1_ULTPERI_REGESP_NO"),
             QStringLiteral("Autoliquidación del último periodo en régimen del grupo de entidades: No")},
            {QStringLiteral("1_DECLCONCURSOACREEDORES"),
             QStringLiteral("Declarado en concurso de acreedores en el ejercicio")},
            {QStringLiteral("1_REG_ESP_CRITERIOCAJA"),
             QStringLiteral("Opción por el régimen especial del criterio de caja")},
            {QStringLiteral("1_DESTIN_CRITERIOCAJA"),
             QStringLiteral("Destinatario de operaciones a las que se aplica el régimen especial del criterio de "
                            "caja")},
            {QStringLiteral("2_EJERCICIO"), QStringLiteral("Ejercicio")},
            {QStringLiteral("2_DECLA_SUSTITUTIVA"), QStringLiteral("Declaración sustitutiva")},
            {QStringLiteral("2_DECLA_SUSTITUTIVA_RECT"),
             QStringLiteral("Declaración sustitutiva por rectificación de cuotas")},
            {QStringLiteral("3_D_OPE_TERC_PER"),
             QStringLiteral("Obligado a presentar la declaración anual de operaciones con terceras personas")},
        };
        // Rows 1 to 6 of the activities, each with description, key and IAE heading, e.g.
        // "3_B_CLAVE_2" labelled "Clave de la actividad 2".
        for (int n = 1; n <= 6; ++n) {
            r.insert(QStringLiteral("3_A_DESCRIPCION_%1").arg(n), QStringLiteral("Descripción de la actividad %1").arg(n));
            r.insert(QStringLiteral("3_B_CLAVE_%1").arg(n), QStringLiteral("Clave de la actividad %1").arg(n));
            r.insert(QStringLiteral("3_C_EPIGRAFE_%1").arg(n), QStringLiteral("Epígrafe IAE de la actividad %1").arg(n));
        }
        // The three "Por poder" representatives, four keys each.
        for (int n = 1; n <= 3; ++n) {
            r.insert(QStringLiteral("4_PJ_PP_NOMBRE_%1").arg(n), QStringLiteral("Representante %1").arg(n));
            r.insert(QStringLiteral("4_PJ_PP_NIF_%1").arg(n), QStringLiteral("NIF del representante %1").arg(n));
            r.insert(QStringLiteral("4_PJ_NOTARIA_%1").arg(n), QStringLiteral("Notaría del representante %1").arg(n));
            r.insert(QStringLiteral("4_PJ_FECHAPODER_%1").arg(n),
                     QStringLiteral("Fecha del poder del representante %1").arg(n));
        }
        for (int n = 1; n <= 5; ++n)
            r.insert(QStringLiteral("ACTIVIDAD_%1").arg(n), QStringLiteral("Actividad de la prorrata %1").arg(n));
        return r;
    }();
    // An unknown key gives an empty string, which NombreCasillaModelo390 takes as "no label".
    return rotulos.value(Casilla);
}

// Every field of the file that carries the box.
template <typename Accion>
void camposDe(const DisenoModelo390 &Diseno, const ClaveCasilla &Clave, Accion &&Hacer)
{
    // Scans every field of every record; the action runs once per matching field, so it may run
    // several times or not at all.
    for (const RegistroFichero &r : Diseno.registrosFichero)
        for (const CampoFichero &c : r.Campos)
            if (c.Casilla == Clave)
                Hacer(c);
}

// Throwing ends the whole check, so only the first failing box is reported.
[[noreturn]] void rechazar(const QString &Mensaje)
{
    throw ErrorModelo390(Mensaje.toStdString());
}

// The padded-text rules; MaximoEntero lets only fields under these limit a whole number and skips
// the rest.
bool textual(ReglaCampo Regla)
{
    return Regla == ReglaCampo::CerosIzquierda || Regla == ReglaCampo::BlancosDerecha
           || Regla == ReglaCampo::BlancosIzquierda;
}

// Formats a percentage or a sum of them for the notices, with the pattern's two decimals.
QString porcentaje(double Valor)
{
    return FormatearNumero(QStringLiteral("#,##0.00"), Valor);
}

} // namespace

// The label, when there is one, goes in quotes in place of the number: box "1_TELEFONO" of page 1
// is passed to NombreCasilla as "\"Teléfono del sujeto pasivo\"". A box with no label keeps its
// own key.
QString NombreCasillaModelo390(const ClaveCasilla &Clave)
{
    const QString rotulo = rotuloPagina1(Clave.casilla);
    if (rotulo.isEmpty())
        return NombreCasilla(Clave.pagina, Clave.casilla);
    return NombreCasilla(Clave.pagina, QStringLiteral("\"%1\"").arg(rotulo));
}

// Only ASCII letters and digits survive: a-z are upper-cased, and anything else, accented letters
// included, is dropped; "b-1234.5678" gives "B12345678".
QString LetrasYCifrasNif(const QString &Texto)
{
    QString limpio;
    for (QChar c : Texto) {
        const QChar mayuscula = c >= QLatin1Char('a') && c <= QLatin1Char('z') ? c.toUpper() : c;
        if ((mayuscula >= QLatin1Char('A') && mayuscula <= QLatin1Char('Z'))
            || (mayuscula >= QLatin1Char('0') && mayuscula <= QLatin1Char('9')))
            limpio += mayuscula;
    }
    return limpio;
}

// Names the box as the notices do and defers to the overload below.
std::optional<QString> RechazoNif(const ClaveCasilla &Clave, const QString &Texto)
{
    return RechazoNif(NombreCasillaModelo390(Clave), Texto);
}

std::optional<QString> RechazoNif(const QString &Nombre, const QString &Texto)
{
    // An empty box is left to other rules and never refused here.
    if (Texto.isEmpty())
        return std::nullopt;
    // Of eight characters, the file writes the id with a "0" in front: the
    // box is to show it so.
    QString nueve = LetrasYCifrasNif(Texto);
    if (nueve.size() == 8)
        nueve.prepend(QLatin1Char('0'));
    // After padding only a nine-character result can pass, and only if EsCif accepts it; seven or
    // ten letters and digits are refused here.
    if (nueve.size() != 9 || !EsCif(nueve))
        return QStringLiteral("%1 no admite el NIF \"%2\": no es un NIF válido.").arg(Nombre, Texto);
    // A valid id typed with separators, in lower case or with eight characters is refused too, and
    // the notice gives the nine to type: "12.345.678-z" proposes "12345678Z" if EsCif accepts it.
    if (nueve != Texto)
        return QStringLiteral("%1 no admite el NIF \"%2\": escríbalo con sus nueve letras y cifras, sin separadores: "
                              "%3.")
            .arg(Nombre, Texto, nueve);
    return std::nullopt;
}

// Boxes not in the catalogue, or not whole numbers, get 0, which ComprobarCasillasModelo390 reads
// as no limit.
int MaximoEntero(const DisenoModelo390 &Diseno, const ClaveCasilla &Clave)
{
    const Casilla *casilla = Diseno.catalogo.buscar(Clave);
    if (!casilla || casilla->tipo != TipoCasilla::Entero)
        return 0;
    int maximo = 0;
    camposDe(Diseno, Clave, [&](const CampoFichero &c) {
        if (!textual(c.Regla))
            return;
        // The width is capped at 9 digits so that 999,999,999 still fits an int; a field 3 wide
        // allows 999.
        const int delCampo = int(std::pow(10.0, std::min(c.Ancho, 9))) - 1;
        // The narrowest field decides, with 0 meaning none seen yet: widths 2 and 3 give min(99,
        // 999) = 99.
        maximo = maximo > 0 ? std::min(maximo, delCampo) : delCampo;
    });
    return maximo;
}

QString MensajeEntero(const ClaveCasilla &Clave, const QString &Texto, int Maximo)
{
    // The first arg fills %1 and %2 with the name and the trimmed text, and the second fills %3
    // with the maximum.
    return QStringLiteral("%1 no admite el número %2: debe estar entre 0 y %3.")
        .arg(NombreCasillaModelo390(Clave), Texto.trimmed())
        .arg(Maximo);
}

std::optional<QString> RechazoSumaTerritorios(const DisenoModelo390 &Diseno,
                                              const std::function<double(const ClaveCasilla &)> &Importe,
                                              const std::optional<ClaveCasilla> &Casilla)
{
    const CasillasLiquidacion &l = Diseno.liquidacion;
    // A layout with no territory percentages has nothing to check.
    if (l.porcentajes.empty())
        return std::nullopt;
    long long centimos = 0;
    // Each box is rounded to whole cents before adding, so the total is exact: 60.00 and 40.01
    // give 6000 + 4001 = 10001.
    for (const QString &p : l.porcentajes)
        centimos += std::llround(Importe(l.clave(p)) * 100.0);
    // Up to 10000 cents, that is 100.00, is admitted; 10001 is refused.
    if (centimos <= 10000)
        return std::nullopt;
    // The range is named by the first and last box of the layout's list.
    const QString casillas = QStringLiteral("%1 a %2").arg(l.porcentajes.front(), l.porcentajes.back());
    const QString suma = porcentaje(double(centimos) / 100.0);
    // With a box given, the notice names it and the value just typed; without one, it names the
    // page.
    if (Casilla)
        return QStringLiteral("%1 no admite el porcentaje %2: las casillas %3 sumarían %4, y entre todas no pueden "
                              "pasar de 100,00.")
            .arg(NombreCasilla(Casilla->pagina, Casilla->casilla),
                 ImporteRechazado(Importe(*Casilla), porcentaje(Importe(*Casilla))), casillas, suma);
    return QStringLiteral("Las casillas %1 de la página %2 suman %3, y entre todas no pueden pasar de 100,00.")
        .arg(casillas)
        .arg(l.pagina)
        .arg(suma);
}

void ComprobarCasillasModelo390(const DisenoModelo390 &Diseno, const DatosFicheroModelo390 &Datos,
                                const std::function<int(const ClaveCasilla &)> &LimiteTexto, bool AnchoFijo)
{
    const CatalogoCasillas &catalogo = Diseno.catalogo;
    for (const Casilla &c : catalogo.casillas()) {
        if (c.clave.pagina == 5)
            continue;
        if (c.tipo == TipoCasilla::Entero) {
            // Outside fixed-width years, or with no textual field writing the box, the maximum is
            // 0 and no range check is made.
            const int maximo = AnchoFijo ? MaximoEntero(Diseno, c.clave) : 0;
            const QVariant valor = Datos.Valor(catalogo, c.clave);
            // An empty value passes; a negative one is refused, as is one above the field's width,
            // e.g. 123 where the maximum is 99.
            if (maximo > 0 && !valor.isNull() && (valor.toLongLong() < 0 || valor.toLongLong() > maximo))
                rechazar(MensajeEntero(c.clave, valor.toString(), maximo));
            continue;
        }
        // Only whole numbers and texts are checked by this loop.
        if (c.tipo != TipoCasilla::Texto)
            continue;
        const QString texto = Datos.Texto(catalogo, c.clave);
        // The class rule runs before the length, so a text that breaks both is reported for its
        // class.
        if (const std::optional<QString> rechazo = RechazoClase(c.clase, NombreCasillaModelo390(c.clave), texto))
            rechazar(*rechazo);
        const int limite = LimiteTexto(c.clave);
        // A limit of 0 or less means none; the length counts QString characters.
        if (limite > 0 && texto.size() > limite)
            rechazar(QStringLiteral("%1 no admite \"%2\": el fichero de la Agencia Tributaria solo admite %3 "
                                    "caracteres en ella; escríbalo con %3 caracteres como mucho.")
                         .arg(NombreCasillaModelo390(c.clave), texto)
                         .arg(limite));
    }
    // The signer's surname and name share one field of the file.
    for (const RegistroFichero &r : Diseno.registrosFichero) {
        for (const CampoFichero &f : r.Campos) {
            // Only in fixed-width years, only for fields under the signer's name rule, and only
            // when CampoEscritoModelo390 reports the field written.
            if (!AnchoFijo || f.Regla != ReglaCampo::NombreRepresentante || !CampoEscritoModelo390(Diseno, f, Datos))
                continue;
            const QString apellidos = Datos.Texto(catalogo, f.Casilla);
            const QString nombre = Datos.Texto(catalogo, f.Casilla2);
            // Joined as surname, one space and name, or the name alone with no surname: "García
            // López" and "Ana" take 12 + 1 + 3 = 16 characters, refused by a field 15 wide.
            const int largo = int(apellidos.isEmpty() ? nombre.size() : apellidos.size() + 1 + nombre.size());
            if (largo > f.Ancho)
                rechazar(QStringLiteral("Los apellidos y el nombre del firmante de la página %1 (\"%2\" y \"%3\") "
                                        "tienen %4 caracteres juntos, y el fichero de la Agencia Tributaria solo "
                                        "admite %5: acórtelos.")
                             .arg(f.Casilla.pagina)
                             .arg(apellidos, nombre)
                             .arg(largo)
                             .arg(f.Ancho));
        }
    }
    // Run last, with no box named, so the notice names the page instead.
    if (const std::optional<QString> rechazo =
            RechazoSumaTerritorios(Diseno, [&](const ClaveCasilla &c) { return Datos.Importe(catalogo, c); }))
        rechazar(*rechazo);
}
