#pragma once

#include "modelo390/engine/Casilla.h"
#include "modelo390/engine/SumaCasillas.h"

#include <QHash>
#include <QString>

#include <map>
#include <vector>

// The boxes of one layout of the form and the sums between them. The current
// layout and the older ones each bring a catalogue of their own; pages,
// editing rules, totals and filing files walk it.
class CatalogoCasillas {
public:
    // Textos declares the kind of every text box (a text box left out has
    // none, which the tests refuse); every other box takes the kind of its
    // type. Throws ErrorModelo390 when two boxes share a key or a column,
    // when a sum names a box the catalogue lacks, or when Textos names one
    // that is no text box of it.
    CatalogoCasillas(std::vector<Casilla> casillas, std::vector<SumaCasillas> sumas,
                     const std::map<ClaveCasilla, ClaseCasilla> &Textos = {});

    // Every box, page by page in the order of the form.
    const std::vector<Casilla> &casillas() const { return m_casillas; }
    std::vector<const Casilla *> pagina(int pagina) const;
    const std::vector<SumaCasillas> &sumas() const { return m_sumas; }

    // Null when the layout has no such box or column.
    const Casilla *buscar(const ClaveCasilla &clave) const;
    const Casilla *buscar(int pagina, const QString &casilla) const { return buscar(ClaveCasilla{pagina, casilla}); }
    const Casilla *buscarColumna(const QString &columna) const;
    // Throws ErrorModelo390 when the layout has no such box.
    const Casilla &casilla(const ClaveCasilla &clave) const;
    // The sum that computes that box; throws ErrorModelo390 when none does.
    const SumaCasillas &suma(const ClaveCasilla &destino) const;

private:
    std::vector<Casilla> m_casillas;
    std::vector<SumaCasillas> m_sumas;
    std::map<ClaveCasilla, int> m_porClave;
    QHash<QString, int> m_porColumna;
};
