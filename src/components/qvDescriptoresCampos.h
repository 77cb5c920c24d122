#pragma once

#include "components/qvListaCampos.h"

#include <QString>

#include <memory>

class TListaAccesoCampos;
class TqvCampo;

namespace ds {
class DataSet;
class Field;
}

// The display descriptors of a dataset's fields, as every library dataset
// (TqvIBQuery, TqvIBDataSet, the memory tables) keeps them: built on the
// first open, before the dataset's own before-open step, and never again.
class TqvDescriptoresCampos {
public:
    // On the first call only: takes the current global access list, gives
    // every field of the dataset a descriptor in field order (its level from
    // the access list under the upper-cased component name followed by the
    // field name) and reopens the closed lookup datasets of lookup fields.
    // Fields that do not exist yet (automatic fields, fields added later) get
    // no descriptor.
    void Construir(ds::DataSet &DataSet);
    bool PrimeraVez() const { return m_primeraVez; }

    // The descriptor of a field; nullptr when it has none.
    TqvCampo *GetqvCampo(const ds::Field *Campo) const;
    // Configures a field's descriptor (nothing when it has none). An
    // AccesoVisualizacion of qvNoCambiarNivelAcceso keeps the level. Kinds
    // amount, quantity and percentage get their mask rebuilt from the
    // decimals and the thousands separator.
    void SetqvCampo(ds::Field *Campo, int Tipo, int AccesoVisualizacion, const QString &TextoNoAccesoVisualizacion,
                    double CambioMoneda, int Decimales, bool SeparadorMiles, const QString &TextoFijoAnterior,
                    const QString &TextoFijoPosterior, bool GetText);

    // nullptr before the first open.
    const TqvListaCampos *ListaCampos() const { return m_listaCampos.get(); }
    const TListaAccesoCampos *ListaAccesos() const { return m_listaAccesos; }

private:
    bool m_primeraVez = true;
    std::unique_ptr<TqvListaCampos> m_listaCampos;
    TListaAccesoCampos *m_listaAccesos = nullptr;
};
