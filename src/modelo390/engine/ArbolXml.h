#pragma once

#include "modelo390/engine/ClaveCasilla.h"
#include "modelo390/engine/ValorXml.h"

#include <QString>

#include <optional>
#include <vector>

class DocumentoXml;

// The element tree of an XML filing file as data: each layout brings its
// own tree, one walker writes them all into the shared frame (DocumentoXml).

// One test of a presence rule.
enum class PruebaXml {
    ConValor,     // one of the fields has a value (text not empty, amount not zero)
    AlgunoIgual,  // one of the fields holds the literal
    Marcada,      // one of the fields, a box the user marks, holds the literal
    NingunoIgual, // none of the fields holds it
    Desde,        // the field's text sorts at or after the literal (ordinal)
    Entidad,      // the company is a legal entity
    Persona,      // it is not
};

struct TerminoXml {
    PruebaXml prueba;
    std::vector<ClaveCasilla> campos;
    QString literal;
};

// An element. A node with children (or marked as container) is written as a
// start tag, its children and an end tag, each on its own line; a node with a
// field or a constant as one line with its value; any other as an empty
// element. A node without a name writes only its children, at its own level.
struct NodoXml {
    QString elemento;
    ClaveCasilla campo;        // the value's field (page 0 and no name: none)
    QString constante;         // the value when there is no field
    int ancho = 0;             // only that many characters of a text (0: all)
    bool absoluto = false;     // an amount without its sign
    bool siempre = false;      // a value written even when empty
    bool copia = false;        // a figure filed elsewhere too: it opens no group
    std::vector<TerminoXml> condicion; // every term must hold (none: always)
    std::vector<NodoXml> hijos;
    bool contenedor = false;
    int blancosExtra = 0;      // added to the indentation of this node and all inside it

    bool tieneCampo() const { return campo.pagina != 0 || !campo.casilla.isEmpty(); }
};

// Where a layout's values come from.
class FuenteXml {
public:
    virtual ~FuenteXml() = default;
    // The field's value as the document writes it, and its kind.
    virtual QString Valor(const ClaveCasilla &Campo, FormaValorXml *Forma) const = 0;
    // How an error names the field.
    virtual QString Nombre(const ClaveCasilla &Campo) const = 0;
    virtual bool Entidad() const = 0;
};

// How a tree's groups are written.
enum class GruposXml {
    // A group is written when its condition holds.
    PorCondicion,
    // A group holding a figure is written whole: when what its condition
    // lacks are amounts it opens by any figure inside, the one amount its
    // condition names (a rate's base) then written as 0; an amount written
    // even when empty is written as 0. A group its condition keeps closed
    // for lack of a text or a mark is what FaltaArbolXml finds.
    Completos,
};

// Writes the nodes, children of the root (two blanks, two more per level).
void EscribirArbolXml(DocumentoXml &Documento, const std::vector<NodoXml> &Nodos, const FuenteXml &Fuente,
                      GruposXml Grupos = GruposXml::PorCondicion);

// A figure shown that a Completos tree leaves out, with the empty box that
// keeps its group closed; or a text written even when empty that is, with
// a figure of its group.
struct FaltaXml {
    ClaveCasilla figura;
    ClaveCasilla falta;
};

// The first in the document's order; none when every figure is filed and
// no element is empty.
std::optional<FaltaXml> FaltaArbolXml(const std::vector<NodoXml> &Nodos, const FuenteXml &Fuente);

// Why a box that holds a value is not in the document the tree writes. A
// box is carried by a leaf that takes its value (Campo.casilla is the box's
// key) or by a node whose condition reads it (a mark); it is filed when one
// of those nodes is written. Else `falta` is the box the first of them
// needs, from its outermost condition that fails (an empty box, or a box
// that does not hold `literal`), and `sinElemento` says no node of the
// tree carries the box at all.
struct FaltaCasillaXml {
    bool sinElemento = false;
    ClaveCasilla falta;
    QString literal;
};

// None when the box is filed, or when its leaf reads no value from Fuente
// (an amount of 0, a text of blanks).
std::optional<FaltaCasillaXml> FaltaCasillaArbolXml(const std::vector<NodoXml> &Nodos, const FuenteXml &Fuente,
                                                    const QString &Casilla);
