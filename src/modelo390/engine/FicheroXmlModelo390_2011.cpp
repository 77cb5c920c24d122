/*
 * Produces the 2011 layout's two XML files and explains why a field is missing from the agency's
 * copy. PrepararFicherosXmlModelo390_2011 converts the record's amounts on a copy, dumps the full
 * document, splits it into lines and hands them to the line filter, which yields the full bytes
 * and the filtered bytes. GenerarficheroXMLModelo390_2011 checks the name, picks the two
 * destinations and writes both files. FaltaCasillaModelo390_2011 finds the field's element paths
 * in the layout tree and looks for a matching path in the filtered copy. When there is none, it
 * names the group that was left out, or reports that the element has no place.
 */
#include "modelo390/engine/FicheroXmlModelo390_2011.h"

#include "modelo390/engine/DocumentoModelo390_2011.h"
#include "modelo390/engine/DocumentoXml.h"
#include "modelo390/engine/FicheroModelo390.h"
#include "modelo390/engine/ImportesModelo390_2011.h"
#include "modelo390/engine/VolcadoXmlModelo390_2011.h"

#include <QXmlStreamReader>

namespace {

// The layout's fixed year. It is used both in the file name and in the name check.
const QString Ejercicio = QStringLiteral("2011");
const QString FinLinea = QStringLiteral("\r\n");

} // namespace

ContenidoXmlModelo390_2011 PrepararFicherosXmlModelo390_2011(const ds::RecordValues &Registro, const QString &TipoEmpresa,
                                                       const PoderesModelo390_2011 &Poderes)
{
    // The amounts are converted into a new record, so Registro itself is left unchanged.
    const ds::RecordValues fichero = ImportesFicheroModelo390_2011(Registro);
    const QByteArray completo = VolcadoXmlModelo390_2011(fichero);
    // Every line ends with CR LF, so the last of the list is empty, as the
    // filter expects.
    const QStringList lineas = QString::fromLatin1(completo).split(FinLinea);
    const QStringList filtradas = FiltrarXmlModelo390_2011(lineas, fichero, TipoEmpresa, Poderes);
    // Principal keeps the unfiltered bytes as dumped. Only the joined filtered lines are
    // re-encoded through TextoIso88591, which is given a label for its message.
    return {completo, TextoIso88591(filtradas.join(FinLinea), QStringLiteral("El fichero de la declaración"))};
}

DestinosFicheroXml GenerarficheroXMLModelo390_2011(const ds::RecordValues &Registro, const QString &TipoEmpresa,
                                                   const PoderesModelo390_2011 &Poderes, const QString &Nif)
{
    // The name is checked before anything is built or written.
    ComprobarNombreFicheroModelo390(Nif, Ejercicio);
    const DestinosFicheroXml destinos =
        DestinosXml(QStringLiteral("Mod_Oficiales/Modelo390"),
                    QStringLiteral("MOD390_") + Nif + QLatin1Char('_') + Ejercicio + QStringLiteral(".xml"));
    const ContenidoXmlModelo390_2011 contenido = PrepararFicherosXmlModelo390_2011(Registro, TipoEmpresa, Poderes);
    // Both files are written in one call, from the full and the filtered contents.
    EscribirFicherosXml(destinos, contenido.Principal, contenido.Copia);
    return destinos;
}

namespace {

// The paths of the tree's elements that carry the field.
void rutas(const std::vector<NodoModelo390_2011> &Nodos, const QString &Campo, QStringList Prefijo,
           std::vector<QStringList> &Rutas)
{
    // Depth-first walk. Each node's path is its parent's path plus its element. A leaf (neither a
    // group nor a fragment) bound to Campo is collected, and the children are always searched too,
    // so nested matches are found.
    for (const NodoModelo390_2011 &n : Nodos) {
        QStringList ruta = Prefijo;
        ruta << n.elemento;
        if (!n.esGrupo() && !n.fragmento && n.campo == Campo)
            Rutas.push_back(ruta);
        rutas(n.hijos, Campo, ruta, Rutas);
    }
}

// The copy's element paths below its root. Its long names begin with the
// short ones the tree keeps.
std::vector<QStringList> elementos(const QByteArray &Copia)
{
    std::vector<QStringList> todos;
    // Keeps a stack of the open elements. Each start tag records the path to it with the root
    // dropped (mid(1)), so the paths compare with the tree's paths, which begin below the root.
    QXmlStreamReader x(Copia);
    QStringList ruta;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            ruta << x.name().toString();
            if (ruta.size() > 1)
                todos.push_back(ruta.mid(1));
        } else if (x.isEndElement()) {
            ruta.removeLast();
        }
    }
    return todos;
}

// A match needs the same depth, and at each level the copy's name must begin with the tree's name.
// For example, a tree step "Ident" matches a copy element "IdentPersJuridica".
bool coincide(const QStringList &Elemento, const QStringList &Ruta)
{
    if (Elemento.size() != Ruta.size())
        return false;
    for (qsizetype k = 0; k < Ruta.size(); ++k)
        if (!Elemento[k].startsWith(Ruta[k]))
            return false;
    return true;
}

} // namespace

std::optional<FaltaCasillaXml> FaltaCasillaModelo390_2011(const QByteArray &Copia, const QString &Campo)
{
    std::vector<QStringList> suyas;
    rutas(DocumentoModelo390_2011(), Campo, {}, suyas);
    // A name with no element in the tree is no field of the document, so there is nothing to
    // report.
    if (suyas.empty())
        return std::nullopt;
    // It is enough that any element of the copy matches any one of the field's paths.
    for (const QStringList &e : elementos(Copia))
        for (const QStringList &r : suyas)
            if (coincide(e, r))
                return std::nullopt;
    FaltaCasillaXml falta;
    // The groups the agency's filter leaves out whole, and the box that
    // opens each.
    const struct {
        const char *grupo;
        const char *abre;
        const char *literal;
    } grupos[] = {
        {"RegGrupoEntidades", "GrupoEntidades", "X"},
        {"DatEstadisticos", "Descripcion", ""},
        {"RepresentanteFisica", "Ident_NIF2", ""},
    };
    for (const auto &g : grupos) {
        // Only the field's first path is tested for the group. The box that opens a group skips
        // its own entry, so an opener that is missing falls through to "no element".
        if (!suyas.front().contains(QLatin1String(g.grupo)) || Campo == QLatin1String(g.abre))
            continue;
        falta.falta.casilla = QString::fromLatin1(g.abre);
        falta.literal = QString::fromLatin1(g.literal);
        return falta;
    }
    // The field lies in none of the listed groups, or it is the box that opens one: its element
    // has no place in the copy.
    falta.sinElemento = true;
    falta.falta.casilla = Campo;
    return falta;
}
