#pragma once

#include "components/qvDescriptoresCampos.h"
#include "platform/dataset/MemoryDataSet.h"

class TqvCampo;

// The library's memory dataset, for selections and lookup results: the
// fields its code declares, display descriptors built on the first open,
// numeric fields that start at 0 on a new record, and a delete that never
// reaches the before-delete handler of an empty dataset.
class TqvRxMemoryData : public ds::MemoryDataSet {
    Q_OBJECT
public:
    // What the last post did.
    enum { EstadoNinguno = 0, EstadoInsertar = 1, EstadoEditar = 2 };

    explicit TqvRxMemoryData(QObject *parent = nullptr);

    // nullptr for no field, and for a field without a descriptor.
    TqvCampo *GetqvCampo(const ds::Field *Campo) const;
    // As every library dataset; a date also gets the mask "dd/mm/yyyy".
    // Never fails.
    void SetqvCampo(ds::Field *Campo, int Tipo, int AccesoVisualizacion, const QString &TextoNoAccesoVisualizacion,
                    double CambioMoneda, int Decimales, bool SeparadorMiles, const QString &TextoFijoAnterior,
                    const QString &TextoFijoPosterior, bool GetText);

    // Whether a field of that name exists (any case).
    bool EsCampoValido(const QString &NombreCampo) const;

    // Sorts the records on the fields (names separated by ";"), NULL first;
    // texts compare ignoring case when asked. The position stays by number.
    void SortOnFields(const QString &NombresCampos, bool IgnorarMayusculas = true, bool Descendente = false);

    int EstadoAnterior() const { return m_estadoAnterior; }

protected:
    void doBeforeOpen() override;
    void doOnNewRecord() override;
    void doBeforeDelete() override;
    void doBeforePost() override;
    void doAfterInsert() override;
    void doAfterEdit() override;

private:
    TqvDescriptoresCampos m_descriptores;
    int m_estadoAnterior = EstadoNinguno;
};
