#pragma once

#include "components/qvDescriptoresCampos.h"
#include "platform/sqldataset/SqlDataSet.h"

class TqvCampo;

// The read-only query of every list, lookup and scratch query: each open
// commits (retaining) what the shared transaction holds and prepares the
// statement, so it sees the latest committed data; each close unprepares it,
// so a changed text takes effect. Every field has a display descriptor.
class TqvIBQuery : public ds::SqlDataSet {
    Q_OBJECT
public:
    explicit TqvIBQuery(QObject *parent = nullptr);

    // Prepares the statement when it is not prepared yet.
    void PrepararQuery();

    TqvCampo *GetqvCampo(const ds::Field *Campo) const;
    void SetqvCampo(ds::Field *Campo, int Tipo, int AccesoVisualizacion, const QString &TextoNoAccesoVisualizacion,
                    double CambioMoneda, int Decimales, bool SeparadorMiles, const QString &TextoFijoAnterior,
                    const QString &TextoFijoPosterior, bool GetText);

    // Whether a field, or a parameter, of that name exists (any case).
    bool EsCampoValido(const QString &NombreCampo) const;
    bool EsParametroValido(const QString &NombreParametro) const;

protected:
    void doBeforeOpen() override;
    void doAfterOpen() override;
    void doAfterClose() override;

private:
    TqvDescriptoresCampos m_descriptores;
};
