#pragma once

#include "components/qvDescriptoresCampos.h"
#include "platform/dataset/MemoryDataSet.h"

class TqvCampo;

// The table-style memory dataset of the library: display descriptors, numeric
// fields at 0 on a new record and the guarded delete, as TqvRxMemoryData, but
// an error while it opens goes to the caller.
class TqvMemoryTable : public ds::MemoryDataSet {
    Q_OBJECT
public:
    explicit TqvMemoryTable(QObject *parent = nullptr);

    TqvCampo *GetqvCampo(const ds::Field *Campo) const;
    void SetqvCampo(ds::Field *Campo, int Tipo, int AccesoVisualizacion, const QString &TextoNoAccesoVisualizacion,
                    double CambioMoneda, int Decimales, bool SeparadorMiles, const QString &TextoFijoAnterior,
                    const QString &TextoFijoPosterior, bool GetText);
    bool EsCampoValido(const QString &NombreCampo) const;

protected:
    void doBeforeOpen() override;
    void doOnNewRecord() override;
    void doBeforeDelete() override;

private:
    TqvDescriptoresCampos m_descriptores;
};
