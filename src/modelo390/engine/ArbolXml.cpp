/*
 * Walks a tree of XML nodes against a source of box values for three jobs: writing the filing
 * document, finding the first figure that a failed condition keeps out of it, and telling why one
 * named box is not written. evaluar splits a node's condition into context terms, which drop the
 * node silently, and terms on boxes the user fills or marks. In complete-group mode, abreCompleto
 * may open a node anyway when only amounts are missing and the node holds a figure. Writing passes
 * down the nesting level, extra blanks and the amount boxes to write as zero; the two searches
 * pass down the failing term instead.
 */
#include "modelo390/engine/ArbolXml.h"

#include "modelo390/engine/DocumentoXml.h"

#include <algorithm>

namespace {

// The source reports the value's form along with its text, and TieneValorXml judges the pair.
bool tieneValor(const FuenteXml &Fuente, const ClaveCasilla &Campo)
{
    FormaValorXml forma = FormaValorXml::Texto;
    const QString texto = Fuente.Valor(Campo, &forma);
    return TieneValorXml(texto, forma);
}

QString texto(const FuenteXml &Fuente, const ClaveCasilla &Campo)
{
    FormaValorXml forma = FormaValorXml::Texto;
    return Fuente.Valor(Campo, &forma);
}

bool cumple(const TerminoXml &t, const FuenteXml &Fuente)
{
    // Each box test passes when any of the term's boxes passes. With no boxes these tests fail,
    // except NingunoIgual, which then passes. AlgunoIgual and Marcada compare alike and differ
    // only in how evaluar files their failure. Desde orders texts by character codes, not as
    // numbers.
    const auto alguno = [&](auto prueba) { return std::any_of(t.campos.begin(), t.campos.end(), prueba); };
    switch (t.prueba) {
    case PruebaXml::ConValor:
        return alguno([&](const ClaveCasilla &c) { return tieneValor(Fuente, c); });
    case PruebaXml::AlgunoIgual:
    case PruebaXml::Marcada:
        return alguno([&](const ClaveCasilla &c) { return texto(Fuente, c) == t.literal; });
    case PruebaXml::NingunoIgual:
        return !alguno([&](const ClaveCasilla &c) { return texto(Fuente, c) == t.literal; });
    case PruebaXml::Desde:
        return alguno([&](const ClaveCasilla &c) { return QString::compare(texto(Fuente, c), t.literal) >= 0; });
    case PruebaXml::Entidad:
        return Fuente.Entidad();
    case PruebaXml::Persona:
        return !Fuente.Entidad();
    }
    // Reached only for a value outside the listed tests.
    return false;
}

// A node's condition read apart: the terms on what the return's context
// says (the company's kind, the year, a mark that must be absent) and the
// terms on boxes the user fills or marks, of which the ones that fail.
struct Apertura {
    bool contexto = true;
    std::vector<const TerminoXml *> fallan;
};

Apertura evaluar(const NodoXml &Nodo, const FuenteXml &Fuente)
{
    Apertura a;
    for (const TerminoXml &t : Nodo.condicion) {
        if (cumple(t, Fuente))
            continue;
        // Only ConValor and Marcada failures count as the user's boxes; any other failing test
        // closes the context. Example: a Persona term on a company plus an unfilled ConValor box
        // give contexto false and one entry in fallan.
        if (t.prueba == PruebaXml::ConValor || t.prueba == PruebaXml::Marcada)
            a.fallan.push_back(&t);
        else
            a.contexto = false;
    }
    return a;
}

bool esImporte(const FuenteXml &Fuente, const ClaveCasilla &Campo)
{
    FormaValorXml forma = FormaValorXml::Texto;
    // Only the form is wanted here; the text is dropped.
    Fuente.Valor(Campo, &forma);
    return forma == FormaValorXml::Importe;
}

// The first figure the node holds where its context applies: a box of a
// leaf with a value, not a copy of one filed elsewhere.
std::optional<ClaveCasilla> figura(const NodoXml &Nodo, const FuenteXml &Fuente)
{
    // Copies and context-closed nodes give no figure. The user's failed terms are not checked, so
    // a figure can be found under a node that its own boxes keep closed, which is what
    // abreCompleto needs. The search is depth-first, and the first valued leaf wins.
    if (Nodo.copia || !evaluar(Nodo, Fuente).contexto)
        return std::nullopt;
    if (Nodo.hijos.empty())
        return Nodo.tieneCampo() && tieneValor(Fuente, Nodo.campo) ? std::optional(Nodo.campo) : std::nullopt;
    for (const NodoXml &hijo : Nodo.hijos)
        if (const auto f = figura(hijo, Fuente))
            return f;
    return std::nullopt;
}

// Whether a node its condition keeps closed opens whole: only amounts are
// missing and it holds a figure.
bool abreCompleto(const NodoXml &Nodo, const Apertura &Condicion, const FuenteXml &Fuente)
{
    const auto importe = [&](const ClaveCasilla &c) { return esImporte(Fuente, c); };
    // A Marcada failure, or a ConValor term over any non-amount box, keeps the node closed
    // whatever it holds. Example: a group that needs amount box A filled and holds a figure in box
    // B opens, and A is then written as zero.
    for (const TerminoXml *t : Condicion.fallan)
        if (t->prueba != PruebaXml::ConValor || !std::all_of(t->campos.begin(), t->campos.end(), importe))
            return false;
    return figura(Nodo, Fuente).has_value();
}

// What stays fixed through the recursion: output document, source and mode. Nivel, Extra and Ceros
// travel by value instead, so one branch's additions never reach a sibling.
struct Escritura {
    DocumentoXml &documento;
    const FuenteXml &fuente;
    GruposXml grupos;
};

void escribir(const Escritura &E, const NodoXml &Nodo, int Nivel, int Extra, std::vector<ClaveCasilla> Ceros)
{
    const FuenteXml &Fuente = E.fuente;
    const Apertura apertura = evaluar(Nodo, Fuente);
    if (!apertura.contexto)
        return;
    // In complete mode a node whose missing boxes are all amounts opens whole. Each failed term
    // with a single box sends that box down to be written as zero; the boxes of a term with
    // several are not added.
    if (!apertura.fallan.empty()) {
        if (E.grupos != GruposXml::Completos || !abreCompleto(Nodo, apertura, Fuente))
            return;
        for (const TerminoXml *t : apertura.fallan)
            if (t->campos.size() == 1)
                Ceros.push_back(t->campos.front());
    }
    const int extra = Extra + Nodo.blancosExtra;
    // A node with no element only groups: its children are written at the same level, and its
    // extra blanks carry over to them.
    if (Nodo.elemento.isEmpty()) {
        for (const NodoXml &hijo : Nodo.hijos)
            escribir(E, hijo, Nivel, extra, Ceros);
        return;
    }
    // Two blanks per level plus the extra; a top node with no extra gets 2.
    const int blancos = 2 * Nivel + extra;
    // A container or a parent writes its open and close tags even when no child writes anything.
    if (Nodo.contenedor || !Nodo.hijos.empty()) {
        E.documento.Abrir(Nodo.elemento, blancos);
        for (const NodoXml &hijo : Nodo.hijos)
            escribir(E, hijo, Nivel + 1, extra, Ceros);
        E.documento.Cerrar(Nodo.elemento, blancos);
        return;
    }
    // A leaf without a box writes its constant, or an empty element when it has none.
    if (!Nodo.tieneCampo()) {
        if (Nodo.constante.isEmpty())
            E.documento.Vacio(Nodo.elemento, blancos);
        else
            E.documento.Hoja(Nodo.elemento, Nodo.constante, blancos, Nodo.elemento);
        return;
    }
    FormaValorXml forma = FormaValorXml::Texto;
    QString valor = Fuente.Valor(Nodo.campo, &forma);
    // A zero is due only in complete mode and for amounts, when the leaf is always written or its
    // box is among Ceros.
    const bool cero = E.grupos == GruposXml::Completos && forma == FormaValorXml::Importe
                      && (Nodo.siempre || std::find(Ceros.begin(), Ceros.end(), Nodo.campo) != Ceros.end());
    // A leaf that is not always written, has no value and no zero due, is left out.
    if (!Nodo.siempre && !cero && !TieneValorXml(valor, forma))
        return;
    // Only an empty value becomes zero; a value already present is kept.
    if (cero && valor.isEmpty())
        valor = ImporteXml(0);
    if (Nodo.absoluto && valor.startsWith(QLatin1Char('-')))
        valor.remove(0, 1);
    // Cut first, escape after: an entity is never split.
    if (Nodo.ancho > 0)
        valor.truncate(Nodo.ancho);
    E.documento.Hoja(Nodo.elemento, valor, blancos,
                     Nodo.elemento + QStringLiteral(" (") + Fuente.Nombre(Nodo.campo) + QLatin1Char(')'));
}

// Fallida: the innermost condition that keeps a node above closed.
std::optional<FaltaXml> falta(const NodoXml &Nodo, const FuenteXml &Fuente, const TerminoXml *Fallida)
{
    // Context-closed nodes are searched no further. When this node's own boxes keep it closed, its
    // first failed term replaces the one from above; a node that abreCompleto opens keeps the
    // inherited term.
    const Apertura apertura = evaluar(Nodo, Fuente);
    if (!apertura.contexto)
        return std::nullopt;
    if (!apertura.fallan.empty() && !abreCompleto(Nodo, apertura, Fuente))
        Fallida = apertura.fallan.front();
    // At a leaf under a closed group, the leaf must hold a figure, and the missing box is the
    // first empty one of the failed term. When every box of that term has a value, as with a mark
    // set to another value, nothing is reported.
    if (Fallida && Nodo.hijos.empty()) {
        const auto f = figura(Nodo, Fuente);
        if (!f)
            return std::nullopt;
        // Every box of a failed term is empty, or only some of a term that
        // needs them all: the first empty one.
        for (const ClaveCasilla &c : Fallida->campos)
            if (!tieneValor(Fuente, c))
                return FaltaXml{*f, c};
        return std::nullopt;
    }
    if (!Fallida) {
        // A written group: none of its texts written even when empty is.
        for (const NodoXml &hijo : Nodo.hijos) {
            FormaValorXml forma = FormaValorXml::Texto;
            // Only always-written text children whose context holds are checked. The finding is
            // reported only when the group holds a figure, and the first such child wins.
            if (hijo.siempre && hijo.tieneCampo() && evaluar(hijo, Fuente).contexto
                && Fuente.Valor(hijo.campo, &forma).isEmpty() && forma != FormaValorXml::Importe)
                if (const auto f = figura(Nodo, Fuente))
                    return FaltaXml{*f, hijo.campo};
        }
    }
    // Depth-first: the first finding in document order wins.
    for (const NodoXml &hijo : Nodo.hijos)
        if (const auto f = falta(hijo, Fuente, Fallida))
            return f;
    return std::nullopt;
}

} // namespace

void EscribirArbolXml(DocumentoXml &Documento, const std::vector<NodoXml> &Nodos, const FuenteXml &Fuente,
                      GruposXml Grupos)
{
    // Every top node starts at level 1, with no extra blanks and no zero boxes.
    const Escritura e{Documento, Fuente, Grupos};
    for (const NodoXml &nodo : Nodos)
        escribir(e, nodo, 1, 0, {});
}

std::optional<FaltaXml> FaltaArbolXml(const std::vector<NodoXml> &Nodos, const FuenteXml &Fuente)
{
    // The first top node that gives a finding ends the search.
    for (const NodoXml &nodo : Nodos)
        if (const auto f = falta(nodo, Fuente, nullptr))
            return f;
    return std::nullopt;
}

namespace {

// A node that carries the box: its leaf, or a condition that reads it.
bool lleva(const NodoXml &Nodo, const QString &Casilla)
{
    // A leaf matches on the box name alone. A condition that reads the box counts on any node,
    // leaf or group.
    if (Nodo.hijos.empty() && Nodo.tieneCampo() && Nodo.campo.casilla == Casilla)
        return true;
    for (const TerminoXml &t : Nodo.condicion)
        for (const ClaveCasilla &c : t.campos)
            if (c.casilla == Casilla)
                return true;
    return false;
}

// Results gathered across the whole tree. llevada: a node carries the box and it would be written.
// escrita: that happened on an open path, which ends the search. sinValor: an optional leaf was
// met empty. primera: the first term that blocks it.
struct BusquedaCasilla {
    const FuenteXml &fuente;
    const QString &casilla;
    bool llevada = false;
    bool escrita = false;
    bool sinValor = false;
    std::optional<FaltaCasillaXml> primera;
};

// Fallida: the outermost term that keeps a node above closed.
void buscarCasilla(BusquedaCasilla &B, const NodoXml &Nodo, const TerminoXml *Fallida)
{
    // Once the box is known to be written, nothing else matters.
    if (B.escrita)
        return;
    // Unlike falta, the outermost term is kept: this node's first failing term, of any test kind,
    // is taken only when none came from above.
    if (!Fallida)
        for (const TerminoXml &t : Nodo.condicion)
            if (!cumple(t, B.fuente)) {
                Fallida = &t;
                break;
            }
    if (lleva(Nodo, B.casilla)) {
        const bool hoja = Nodo.hijos.empty() && Nodo.tieneCampo() && Nodo.campo.casilla == B.casilla;
        // An optional leaf with no value is simply not written; this is noted apart from a block.
        if (hoja && !Nodo.siempre && !tieneValor(B.fuente, Nodo.campo)) {
            B.sinValor = true;
        } else {
            B.llevada = true;
            if (!Fallida) {
                B.escrita = true;
                return;
            }
            if (!B.primera) {
                FaltaCasillaXml f;
                if (Fallida->campos.empty()) {
                    // The company's kind: no place for this box in its return.
                    f.sinElemento = true;
                    f.falta.casilla = B.casilla;
                } else {
                    f.falta = Fallida->campos.front();
                }
                // For a ConValor term, the first empty box replaces the term's first box. Other
                // tests with boxes keep the first box and carry the literal it was compared with.
                if (Fallida->campos.empty()) {
                } else if (Fallida->prueba == PruebaXml::ConValor) {
                    for (const ClaveCasilla &c : Fallida->campos)
                        if (!tieneValor(B.fuente, c)) {
                            f.falta = c;
                            break;
                        }
                } else {
                    f.literal = Fallida->literal;
                }
                B.primera = f;
            }
        }
    }
    // Children are still searched after a block is found, since a later open path may write the
    // box.
    for (const NodoXml &hijo : Nodo.hijos)
        buscarCasilla(B, hijo, Fallida);
}

} // namespace

std::optional<FaltaCasillaXml> FaltaCasillaArbolXml(const std::vector<NodoXml> &Nodos, const FuenteXml &Fuente,
                                                    const QString &Casilla)
{
    BusquedaCasilla b{Fuente, Casilla};
    for (const NodoXml &nodo : Nodos)
        buscarCasilla(b, nodo, nullptr);
    if (b.escrita)
        return std::nullopt;
    if (b.primera)
        return b.primera;
    // Only empty optional leaves carried it: nothing blocks it, it just has no value.
    if (b.llevada || b.sinValor)
        return std::nullopt;
    // No node writes or reads the box, so the document has no place for it.
    FaltaCasillaXml f;
    f.sinElemento = true;
    f.falta.casilla = Casilla;
    return f;
}
