#pragma once

#include "platform/dataset/DataSet.h"

#include <QString>
#include <QStringList>

#include <array>

// One "Por poder," block of page 1 of the 2011 window: a legal
// representative that the record does not keep.
struct PoderModelo390_2011 {
    QString Nombre;
    QString Nif;
    QString FechaPoder;
    QString Notaria;

    // Blanks only count as nothing typed.
    bool vacio() const
    {
        return Nombre.trimmed().isEmpty() && Nif.trimmed().isEmpty() && FechaPoder.trimmed().isEmpty()
               && Notaria.trimmed().isEmpty();
    }
};

using PoderesModelo390_2011 = std::array<PoderModelo390_2011, 3>;

// The agency's filter of the 2011 filing document, line by line: Lineas is
// the full document (VolcadoXmlModelo390_2011 split at its line breaks, the
// last line empty); Registro the record it was made from, amounts as filed;
// TipoEmpresa the company's TIPOEMPRESA_EMP ("F" a natural person). A text
// of blanks only counts as empty wherever the filter asks for a value. It
// keeps the identification and every group that carries data, drops empty
// elements and groups whose amounts are all "0" ("0.00" is no zero), turns
// the yes/no marks into empty elements, writes the legal representatives
// (values escaped) when there is no natural-person representative, and
// drops the intra-group operations, the simplified regime and whatever
// follows the specific operations but the pro-rata rows with their CNAE
// (LineasAgenciaProrratasModelo390_2011) and the seal. The lines of the filing
// file, the XML declaration first. ErrorModelo390 for a representative's
// value that ISO-8859-1 cannot hold.
QStringList FiltrarXmlModelo390_2011(const QStringList &Lineas, const ds::RecordValues &Registro,
                                     const QString &TipoEmpresa, const PoderesModelo390_2011 &Poderes);
