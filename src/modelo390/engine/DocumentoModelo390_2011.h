#pragma once

#include <QString>

#include <vector>

// The 2011 layout's XML document as data: what the stored return holds, in
// the line layout that the agency's filter reads (one element per line, the
// groups at fixed sizes). The stored record's fields and the full document
// both walk this tree, so the two cannot drift apart.
struct NodoModelo390_2011 {
    QString elemento;  // the element's name, short as the stored record keeps it
    QString campo;     // the record's field it carries; empty for a group
    int tamano = 0;    // characters of the field's text (amounts: 14)
    bool fragmento = false; // a nested dataset: every element of that name, kept as read
    std::vector<NodoModelo390_2011> hijos;

    bool esGrupo() const { return campo.isEmpty(); }
};

// The children of the root "AEATIVA2011", in document order. The plain
// fields come in the stored record's order; the five nested datasets
// ("Otras", "RepresentanteJuridica", "Actividad", "ActAgricGanadForest",
// "Pro") close the record in the order they appear here.
const std::vector<NodoModelo390_2011> &DocumentoModelo390_2011();

// Characters of an amount's text in the stored record.
inline constexpr int AnchoImporteModelo390_2011 = 14;
