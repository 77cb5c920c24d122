/*
 * Builds the fixed-width text file of a Modelo 349 return from its stored data and lists the
 * incidences found on the way. LeerDeclaracion349 copies the return's header and its two line
 * tables into a DeclaracionFichero349. GenerarFichero349 turns that into one declarant record,
 * then one record per rectification and then one per operator, each walked from a static table of
 * fields with position, width and fill kind, and numbers every incidence by its record. The checks
 * never stop a record from being written: they only add incidences and count the amounts that do
 * not fit. TextoFichero349 joins the records into ISO-8859-1 text with CRLF ends, and
 * NombreFichero349 forms the file name or throws.
 */
#include "modelo349/FicheroModelo349.h"

#include "app/ColumnasModelo349.h"
#include "app/FiltrarCampos.h"
#include "app/ModuloDatosModelo349.h"
#include "app/Varios.h"
#include "modelo349/PeriodosModelo349.h"
#include "modelo349/TablasModelo349.h"
#include "platform/dataset/Field.h"
#include "platform/system/PlaceError.h"

#include <QRegularExpression>
#include <QSet>

#include <cmath>
#include <functional>

namespace {

// Letters and digits only: the tax ids and periods of the file and its name.
QString alfanumerico(const QString &texto)
{
    // Only ASCII letters and digits pass; accented letters, spaces, dots and hyphens are dropped,
    // so "B-12.345" gives "B12345" and an all-symbol text gives an empty string.
    QString r;
    for (const QChar c : texto)
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
            (c >= QLatin1Char('a') && c <= QLatin1Char('z')))
            r += c;
    return r;
}

// Rounded as the company rounds; an amount too large to round (no field of
// the file holds it, and the file is then refused) as it is.
double redondeado(double valor, int decimales)
{
    // Infinite, NaN and huge values skip Redondear and come back unchanged, so the fit check
    // further on can still see and report them.
    if (!std::isfinite(valor) || std::fabs(valor) >= 1e15)
        return valor;
    return Redondear(valor, decimales);
}

// The amount as text with two decimals, its sign taken from the value
// rounded to cents.
QString textoImporte(double valor)
{
    const double centimos = redondeado(valor, 2);
    // A value that rounds to zero, including a negative zero, is printed with no sign as "0.00".
    return QString::number(centimos == 0 ? 0.0 : centimos, 'f', 2);
}

// How a field is filled: Literal is padded with blanks and cut to its width, B is all blanks, and
// Z, L, R and A go through FiltrarCampos with the filter named in registro.
enum class Tipo { Literal, Z, L, R, A, B };

// What a field's source may read; it holds references, so it must not outlive the values passed to
// registro. Linea is null for the declarant record, whose sources never read it.
struct Contexto {
    const DeclaracionFichero349 &d;
    const LineaFichero349 *linea;
    const QString &nifDeclarante; // the 9 bytes of positions 9-17
    const QString &tipoDeclaracion;
    bool telematica;
};

using Fuente = std::function<QString(const Contexto &)>;

// One field of a record design; posicion is 1-based and must equal one plus the sum of the widths
// before it. A field with neither source nor literal writes an empty value.
struct Campo {
    int posicion;
    int ancho;
    Tipo tipo;
    Fuente fuente = {};
    const char *literal = "";
};

QString nifOperador(const LineaFichero349 &l)
{
    return ValidarNombre(l.Nif.toUpper());
}

// Positions 76-92: the country code in front unless the id starts with it.
QString idOperador(const LineaFichero349 &l)
{
    const QString pais = l.Pais.toUpper();
    const QString id = nifOperador(l);
    // The comparison is case-sensitive on the uppercased country. Example: Pais "fr" with Nif
    // "12345" gives "FR" + "12345" padded to 15; Nif "fr12345" already starts with "FR" and is
    // padded to 17 alone.
    if (pais != id.left(2))
        return pais.leftJustified(2, QLatin1Char(' '), true) + id.leftJustified(15, QLatin1Char(' '), true);
    return id.leftJustified(17, QLatin1Char(' '), true);
}

const QList<Campo> &disenoDeclarante()
{
    // Built once on first use. Its widths add up to 500, so every declarant record is 500
    // characters.
    static const QList<Campo> campos = {
        {1, 4, Tipo::Literal, {}, "1349"},
        {5, 4, Tipo::L, [](const Contexto &c) { return c.d.Ejercicio; }},
        {9, 9, Tipo::Literal, [](const Contexto &c) { return c.nifDeclarante; }},
        {18, 40, Tipo::L, [](const Contexto &c) { return ValidarNombre(c.d.Nombre.toUpper()); }},
        {58, 1, Tipo::L, [](const Contexto &c) { return c.telematica ? QStringLiteral("T") : QStringLiteral("C"); }},
        {59, 9, Tipo::Z, [](const Contexto &c) { return Digitos349(c.d.Telefono); }},
        {68, 40, Tipo::L, [](const Contexto &c) { return ValidarNombre(c.d.Persona.toUpper()); }},
        {108, 13, Tipo::Literal, {}, "3490000000000"},
        {121, 2, Tipo::Literal, [](const Contexto &c) { return c.tipoDeclaracion; }},
        {123, 13, Tipo::Z,
         [](const Contexto &c) {
             // The earlier return's number is written only when the return is complementary or
             // substitutive; otherwise an empty value goes to the zero filter.
             return c.tipoDeclaracion.trimmed().isEmpty() ? QString() : Digitos349(c.d.DeclaracionAnterior);
         }},
        {136, 2, Tipo::L, [](const Contexto &c) { return c.d.Periodo; }},
        {138, 9, Tipo::Z, [](const Contexto &c) { return QString::number(c.d.NumeroOperadores); }},
        {147, 15, Tipo::A, [](const Contexto &c) { return textoImporte(c.d.ImporteOperadores); }},
        {162, 9, Tipo::Z, [](const Contexto &c) { return QString::number(c.d.NumeroRectificaciones); }},
        {171, 15, Tipo::A, [](const Contexto &c) { return textoImporte(c.d.ImporteRectificaciones); }},
        {186, 1, Tipo::L,
         [](const Contexto &c) {
             // Only an exact "X" is written; any other value, lowercase included, leaves the
             // position empty.
             return c.d.CambioPeriodicidad == QLatin1String("X") ? QStringLiteral("X") : QString();
         }},
        {187, 204, Tipo::B},
        {391, 9, Tipo::B},
        {400, 101, Tipo::B},
    };
    return campos;
}

// Positions 1-133, the same in both kinds of type-2 record.
QList<Campo> comienzoLinea()
{
    // Returned as a fresh list each call; only the two static designs below concatenate it, once
    // each.
    return {
        {1, 4, Tipo::Literal, {}, "2349"},
        {5, 4, Tipo::L, [](const Contexto &c) { return c.d.Ejercicio; }},
        {9, 9, Tipo::Literal, [](const Contexto &c) { return c.nifDeclarante; }},
        {18, 58, Tipo::B},
        {76, 17, Tipo::Literal, [](const Contexto &c) { return idOperador(*c.linea); }},
        {93, 40, Tipo::L, [](const Contexto &c) { return ValidarNombre(c.linea->Nombre.toUpper()); }},
        {133, 1, Tipo::L, [](const Contexto &c) { return c.linea->Clave.toUpper(); }},
    };
}

const QList<Campo> &disenoRectificacion()
{
    // Rectification design: the shared start plus the corrected year, period and both bases, then
    // blanks up to position 500.
    static const QList<Campo> campos = comienzoLinea() + QList<Campo>{
        {134, 13, Tipo::B},
        {147, 4, Tipo::L, [](const Contexto &c) { return c.linea->RectEjercicio; }},
        {151, 2, Tipo::L, [](const Contexto &c) { return c.linea->RectPeriodo; }},
        {153, 13, Tipo::A, [](const Contexto &c) { return textoImporte(c.linea->RectBase); }},
        {166, 13, Tipo::A, [](const Contexto &c) { return textoImporte(c.linea->RectAnterior); }},
        {179, 17, Tipo::B},
        {196, 40, Tipo::B},
        {236, 265, Tipo::B},
    };
    return campos;
}

const QList<Campo> &disenoOperador()
{
    // Operator design: the shared start plus the 13-position base, then blanks up to position 500.
    static const QList<Campo> campos = comienzoLinea() + QList<Campo>{
        {134, 13, Tipo::A, [](const Contexto &c) { return textoImporte(c.linea->Base); }},
        {147, 32, Tipo::B},
        {179, 17, Tipo::B},
        {196, 40, Tipo::B},
        {236, 265, Tipo::B},
    };
    return campos;
}

// One record walked from its design with the fixed-width field writer.
QString registro(const QList<Campo> &diseno, const Contexto &c)
{
    QString r;
    for (const Campo &campo : diseno) {
        // Catches a design whose positions and widths do not chain, or a filter that appends other
        // than its width; it is checked in debug builds only.
        Q_ASSERT(r.size() == campo.posicion - 1);
        // The source wins over the literal; blank fields have neither and ignore the empty value.
        const QString valor = campo.fuente ? campo.fuente(c) : QString::fromLatin1(campo.literal);
        switch (campo.tipo) {
        case Tipo::Literal:
            r += valor.leftJustified(campo.ancho, QLatin1Char(' '), true);
            break;
        case Tipo::Z:
            FiltrarCampos(r, valor, campo.ancho, FiltroCerosIzquierda);
            break;
        case Tipo::L:
            FiltrarCampos(r, valor, campo.ancho, FiltroBlancosDerecha);
            break;
        case Tipo::R:
            FiltrarCampos(r, valor, campo.ancho, FiltroBlancosIzquierda);
            break;
        case Tipo::A:
            FiltrarCampos(r, valor, campo.ancho, FiltroImporte);
            break;
        case Tipo::B:
            // Blank fields take no value at all.
            r += QString(campo.ancho, QLatin1Char(' '));
            break;
        }
    }
    return r;
}

bool periodoValido(const QString &p)
{
    // Monthly periods 01 to 12 or quarters 1T to 4T, exactly two characters; "1t" or " 1T" fail.
    static const QRegularExpression valido(QStringLiteral("^(0[1-9]|1[0-2]|[1-4]T)$"));
    return valido.match(p).hasMatch();
}

// The incidences of a line that both kinds share: name and id. The file
// takes only the letters and digits of the id; any other character typed in
// it is told, not dropped unseen.
void comprobarOperador(const LineaFichero349 &l, QStringList &textos)
{
    // The id as idOperador writes it, trimmed, so the message shows the country code and id
    // together.
    const QString id = idOperador(l).trimmed();
    if (ValidarNombre(l.Nombre.toUpper()).trimmed().isEmpty())
        textos << (id.isEmpty()
                       ? QStringLiteral(" -  Existe un Registro en Blanco, le falta el Nombre y NIF/CIF de la Empresa.")
                       : QStringLiteral(" -  Al NIF/CIF: %1 le falta el Nombre de la Empresa.").arg(id));
    const QString escrito = l.Nif.trimmed();
    // The test is on the trimmed text, so only spaces around the id are accepted; any inner
    // character that is not an ASCII letter or digit is reported.
    if (alfanumerico(escrito) != escrito)
        textos << QStringLiteral(" -  El NIF Comunitario %1 tiene caracteres que no son letras ni cifras.").arg(escrito);
    // Positions 76-92 keep the country code and 15 characters of the id,
    // or 17 of an id that begins with the code: a longer one would be cut.
    const QString nif = nifOperador(l).trimmed();
    // Example: Pais "FR" with a 16-character id that does not begin with "FR" exceeds 15 and is
    // reported; one that begins with "FR" may reach 17.
    if (nif.size() > (l.Pais.toUpper() == nif.left(2) ? 17 : 15))
        textos << QStringLiteral(" -  El NIF Comunitario %1 no cabe en las posiciones de su campo.").arg(escrito);
    // Operators and rectifications alike file the country before the id.
    if (l.Pais.trimmed().isEmpty())
        textos << QStringLiteral(" -  Falta el Código de País del operador %1.").arg(nifOperador(l));
}

void comprobarNegativo(double importe, const QString &que, QStringList &textos)
{
    // Rounded to cents first, so -0.004 does not count as negative.
    if (redondeado(importe, 2) < 0)
        textos << QStringLiteral(" -  El importe de %1 es negativo.").arg(que);
}

// An amount that its field of Posiciones cannot hold: written cut short it
// would declare another amount, so it is told and the file is not made.
void comprobarCabe(double importe, int posiciones, const QString &que, QStringList &textos, int &noCaben)
{
    // Declarant totals are checked against 15 positions and line amounts against 13, the widths of
    // their fields.
    if (ImporteCabe349(importe, posiciones))
        return;
    ++noCaben;
    textos << QStringLiteral(" -  El importe de %1 (%2) no cabe en las %3 posiciones de su campo: no se genera el "
                             "fichero.")
                  .arg(que, QString::number(importe, 'f', 2))
                  .arg(posiciones);
}

} // namespace

FicheroModelo349 GenerarFichero349(const DeclaracionFichero349 &d, bool Telematica, int Decimales,
                                   const AvanceFichero349 &Avance)
{
    FicheroModelo349 f;
    // Substitutive is tested first, so a return marked as both is written as substitutive, " S".
    if (d.Sustitutiva == QLatin1String("X"))
        f.TipoDeclaracion = QStringLiteral(" S");
    else if (d.Complementaria == QLatin1String("X"))
        f.TipoDeclaracion = QStringLiteral("C ");
    else
        f.TipoDeclaracion = QStringLiteral("  ");
    QString nif;
    // The declarant id keeps only letters and digits and goes through the left-zeros filter into 9
    // positions; the same text fills positions 9-17 of every record and the incidences.
    FiltrarCampos(nif, alfanumerico(d.Nif), 9, FiltroCerosIzquierda);

    // Width of the record number in incidences: 9 operators give "10", two digits, so record 1
    // shows as "01".
    const int cifras = QString::number(d.Operadores.size() + 1).size();
    int numero = 0;
    const auto anotar = [&](const QStringList &textos) {
        for (const QString &t : textos)
            f.Incidencias << QStringLiteral("Nº Reg:  %1%2").arg(numero, cifras, 10, QLatin1Char('0')).arg(t);
    };

    // The declarant.
    ++numero;
    // The declarant record is always record 1 and is written before any of its checks run.
    f.Registros << registro(disenoDeclarante(), {d, nullptr, nif, f.TipoDeclaracion, Telematica});
    QStringList textos;
    // A blank name is reported as a blank record when the id has no letters or digits either.
    if (ValidarNombre(d.Nombre.toUpper()).trimmed().isEmpty())
        textos << (alfanumerico(d.Nif).isEmpty()
                       ? QStringLiteral(" -  Existe un Registro en Blanco, le falta el Nombre y NIF/CIF de la Empresa.")
                       : QStringLiteral(" -  Al NIF/CIF: %1 le falta el Nombre de la Empresa.").arg(nif));
    if (!EsCif(nif))
        textos << QStringLiteral(" -  El NIf del Declarante: %1 es incorrecto.").arg(nif);
    if (d.Telefono.trimmed().isEmpty())
        textos << QStringLiteral(" -  Falta el Teléfono de contacto de la Empresa.");
    else if (Digitos349(d.Telefono).size() != 9)
        textos << QStringLiteral(" -  El Teléfono de contacto %1 no es un número de nueve cifras.").arg(d.Telefono.trimmed());
    if (d.Persona.trimmed().isEmpty())
        textos << QStringLiteral(" -  Falta el Nombre del Representante de la Empresa.");
    // The earlier return's number goes with a complementary or substitutive
    // return, and only with one.
    const bool anterior = !Digitos349(d.DeclaracionAnterior).isEmpty();
    // A typed number is kept only if Digitos349 leaves something of it; a number on an ordinary
    // return is reported as well as a missing one on a complementary or substitutive return.
    if (!f.TipoDeclaracion.trimmed().isEmpty() && !anterior)
        textos << QStringLiteral(" -  Falta el Número identificativo de la declaración anterior.");
    else if (f.TipoDeclaracion.trimmed().isEmpty() && anterior)
        textos << QStringLiteral(" -  El Número identificativo de la declaración anterior %1 solo se presenta en una "
                                 "declaración complementaria o sustitutiva.")
                      .arg(d.DeclaracionAnterior.trimmed());
    if (!periodoValido(d.Periodo))
        textos << QStringLiteral(" -  El Período de la declaración %1 no es válido.").arg(d.Periodo);
    double sumaOperadores = 0, sumaRectificaciones = 0;
    for (const LineaFichero349 &l : d.Operadores)
        sumaOperadores += l.Base;
    for (const LineaFichero349 &l : d.Rectificaciones)
        sumaRectificaciones += l.RectBase;
    // The stored counts and totals are compared with the lines read; totals are rounded to
    // Decimales on both sides before comparing.
    if (d.NumeroOperadores != d.Operadores.size())
        textos << QStringLiteral(" -  No coincide el Número total de personas y entidades relacionadas en las hojas "
                                 "interiores o soporte.");
    if (redondeado(d.ImporteOperadores, Decimales) != redondeado(sumaOperadores, Decimales))
        textos << QStringLiteral(" -  No coincide el Importe total de las operaciones realizadas en las hojas "
                                 "interiores o soporte.");
    if (d.NumeroRectificaciones != d.Rectificaciones.size())
        textos << QStringLiteral(" -  No coincide el Número total de rectificaciones con los registros de "
                                 "rectificación.");
    if (redondeado(d.ImporteRectificaciones, Decimales) != redondeado(sumaRectificaciones, Decimales))
        textos << QStringLiteral(" -  No coincide el Importe total de las rectificaciones con los registros de "
                                 "rectificación.");
    comprobarNegativo(d.ImporteOperadores, QStringLiteral("las operaciones"), textos);
    comprobarNegativo(d.ImporteRectificaciones, QStringLiteral("las rectificaciones"), textos);
    comprobarCabe(d.ImporteOperadores, 15, QStringLiteral("las operaciones"), textos, f.ImportesQueNoCaben);
    comprobarCabe(d.ImporteRectificaciones, 15, QStringLiteral("las rectificaciones"), textos, f.ImportesQueNoCaben);
    anotar(textos);

    // Rectifications take record numbers right after the declarant, before any operator.
    for (const LineaFichero349 &l : d.Rectificaciones) {
        ++numero;
        f.Registros << registro(disenoRectificacion(), {d, &l, nif, f.TipoDeclaracion, Telematica});
        textos.clear();
        comprobarOperador(l, textos);
        if (l.RectEjercicio.trimmed().isEmpty())
            textos << QStringLiteral(" -  Falta el Ejercicio de Rectificación.");
        if (l.RectPeriodo.trimmed().isEmpty())
            textos << QStringLiteral(" -  Falta el Período de Rectificación.");
        else if (!periodoValido(l.RectPeriodo))
            textos << QStringLiteral(" -  El Período de Rectificación %1 no es válido.").arg(l.RectPeriodo);
        // A previous base that rounds to zero counts as missing.
        if (redondeado(l.RectAnterior, 2) == 0)
            textos << QStringLiteral(" -  Falta la Base Imponible declarada anteriormente.");
        comprobarNegativo(l.RectBase, QStringLiteral("la Base Imponible Rectificada"), textos);
        comprobarNegativo(l.RectAnterior, QStringLiteral("la Base Imponible declarada anteriormente"), textos);
        comprobarCabe(l.RectBase, 13, QStringLiteral("la Base Imponible Rectificada"), textos, f.ImportesQueNoCaben);
        comprobarCabe(l.RectAnterior, 13, QStringLiteral("la Base Imponible declarada anteriormente"), textos,
                      f.ImportesQueNoCaben);
        anotar(textos);
    }

    QSet<QString> vistos;
    int hechos = 0;
    for (const LineaFichero349 &l : d.Operadores) {
        ++numero;
        f.Registros << registro(disenoOperador(), {d, &l, nif, f.TipoDeclaracion, Telematica});
        textos.clear();
        comprobarOperador(l, textos);
        bool claveValida = false;
        // The key is valid when any entry of ClavesOperacion349 equals it uppercased.
        for (const EntradaTabla349 &e : ClavesOperacion349())
            claveValida = claveValida || e.Codigo == l.Clave.toUpper();
        if (!claveValida)
            textos << QStringLiteral(" -  La Clave de Operación \"%1\" no es válida.").arg(l.Clave);
        comprobarNegativo(l.Base, QStringLiteral("la Base Imponible"), textos);
        comprobarCabe(l.Base, 13, QStringLiteral("la Base Imponible"), textos, f.ImportesQueNoCaben);
        // Country, id and key joined with "|" and uppercased. Example: two lines FR, 12345, "e"
        // and "E" share one key, so the second is reported as repeated and the first is not.
        const QString clave = l.Pais.toUpper() + QLatin1Char('|') + nifOperador(l) + QLatin1Char('|') + l.Clave.toUpper();
        if (vistos.contains(clave))
            textos << QStringLiteral(" -  El operador %1 con la Clave %2 está repetido.").arg(nifOperador(l), l.Clave);
        vistos.insert(clave);
        anotar(textos);
        // Progress is optional; it reports operators done out of the operator count plus one.
        if (Avance)
            Avance(++hechos, int(d.Operadores.size()) + 1);
    }
    return f;
}

QString NombreFichero349(const QString &Ejercicio, const QString &Nif, const QString &Periodo)
{
    // The year must be exactly four ASCII digits as typed; the id and period are reduced to
    // letters and digits first.
    static const QRegularExpression anio(QStringLiteral("^[0-9]{4}$"));
    const QString nif = alfanumerico(Nif);
    const QString periodo = alfanumerico(Periodo);
    QStringList motivos;
    // Every failing part is collected, so one error names all three problems at once.
    if (!anio.match(Ejercicio).hasMatch())
        motivos << QStringLiteral("el ejercicio \"%1\" no es un año de cuatro cifras").arg(Ejercicio);
    if (nif.isEmpty())
        motivos << QStringLiteral("el NIF \"%1\" de la declaración no tiene letras ni cifras").arg(Nif);
    if (periodo.isEmpty())
        motivos << QStringLiteral("el período \"%1\" no tiene letras ni cifras").arg(Periodo);
    // Throws instead of returning a name built from empty parts.
    if (!motivos.isEmpty())
        throw PlaceError(QStringLiteral("No se puede formar el nombre del fichero: ") + motivos.join(QStringLiteral("; "))
                         + QLatin1Char('.'));
    // Example: year "2000", id "B12345", period "1T" give "OPE2000.B12345.349.1T".
    return QStringLiteral("OPE%1.%2.349.%3").arg(Ejercicio, nif, periodo);
}

QString TextoFichero349(const QStringList &Registros, QStringList &Incidencias)
{
    QString texto;
    // Record numbers here are padded to the digits of the record count and start at 1 for the
    // declarant, as in GenerarFichero349.
    const int cifras = QString::number(Registros.size()).size();
    for (int n = 0; n < Registros.size(); ++n) {
        for (const QChar c : Registros[n]) {
            const char16_t u = c.unicode();
            // Printable ASCII and the Latin-1 range from 0xA0 are kept; control characters and
            // anything above 0xFF become "?".
            if ((u >= 0x20 && u < 0x7F) || (u >= 0xA0 && u <= 0xFF)) {
                texto += c;
                continue;
            }
            texto += QLatin1Char('?');
            Incidencias << QStringLiteral("Nº Reg:  %1 -  El carácter U+%2 no existe en ISO-8859-1: se graba \"?\".")
                               .arg(n + 1, cifras, 10, QLatin1Char('0'))
                               .arg(int(u), 4, 16, QLatin1Char('0'));
        }
        // Every record, the last included, ends with CRLF.
        texto += QStringLiteral("\r\n");
    }
    return texto;
}

DeclaracionFichero349 LeerDeclaracion349(TDatosModelo349 &Datos)
{
    // The header values come from the dataset's current row.
    const ds::DataSet &t = Datos.tModelo349;
    const auto texto = [](const ds::DataSet &d, const char *n) { return d.fieldByName(QString::fromLatin1(n)).asString(); };
    const auto importe = [](const ds::DataSet &d, const char *n) { return d.fieldByName(QString::fromLatin1(n)).asFloat(); };
    DeclaracionFichero349 d;
    d.Ejercicio = texto(t, "EJERCICIO_349");
    d.Nif = texto(t, "NIF_349");
    d.Nombre = texto(t, "NOMBRE_RAZONSOCIAL_349");
    d.Telefono = texto(t, "TELEFONO_CONTACTO_349");
    d.Persona = texto(t, "PERSONA_CONTACTO_349");
    d.Complementaria = texto(t, "DECLARACION_COMPLEMENTARIA_349");
    d.Sustitutiva = texto(t, "DECLARACION_SUSTITUTIVA_349");
    d.DeclaracionAnterior = texto(t, "DECL_ANT_NUMIDENTIFICATIVO_349");
    d.Periodo = texto(t, "PERIODO_349");
    d.CambioPeriodicidad = texto(t, "CAMBIO_PERIODICIDAD_349");
    d.NumeroOperadores = t.fieldByName(QStringLiteral("NUM_TOTAL_OPER_INTRA_349")).asInteger();
    d.ImporteOperadores = importe(t, "IMPORTE_OPER_INTRA_349");
    d.NumeroRectificaciones = t.fieldByName(QStringLiteral("NUM_TOTAL_OPER_INTRA_RECT_349")).asInteger();
    d.ImporteRectificaciones = importe(t, "IMPORTE_RECTIFICACIONES_349");

    // Reads every row of a line table in its current order; rectification rows fill only the
    // rectification fields and operator rows only Base.
    const auto leer = [&](ds::DataSet &lineas, bool rectificacion, QList<LineaFichero349> &destino) {
        // Controls stay disabled during the walk so bound views do not follow each move.
        ds::withControlsDisabled(&lineas, [&] {
            for (lineas.first(); !lineas.eof(); lineas.next()) {
                LineaFichero349 l;
                l.Pais = texto(lineas, "CODIGO_PAIS_349");
                l.Nif = texto(lineas, "NIF_OPE_INTRACOMUNITARTIO_349");
                l.Nombre = texto(lineas, "NOMBRE_RAZONSOC_OPE_INTRA_349");
                l.Clave = texto(lineas, "CLAVE_OPERACION_349");
                if (rectificacion) {
                    l.RectEjercicio = texto(lineas, "RECT_EJERCICIO_349");
                    l.RectPeriodo = texto(lineas, "RECT_PERIODO_349");
                    l.RectBase = importe(lineas, "RECT_BASEIMPONIBLE_RECTIFIC_349");
                    l.RectAnterior = importe(lineas, "RECT_BASEIMPONIBLE_ANTERIOR_349");
                } else {
                    l.Base = importe(lineas, "BASE_IMPONIBLE_349");
                }
                destino << l;
            }
            // The table is left on its first row, not on the row it was on before.
            lineas.first();
        });
    };
    // Rectifications are read before operators; GenerarFichero349 writes them in that same order.
    leer(Datos.tRectificacionesAnteriores349, true, d.Rectificaciones);
    leer(Datos.tOpeIntracomunitarias349, false, d.Operadores);
    return d;
}
