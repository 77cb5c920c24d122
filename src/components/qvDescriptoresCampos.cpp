/*
 * Builds the display descriptors of a dataset's fields once, guarded by m_primeraVez, and lets
 * SetqvCampo configure each field's descriptor afterwards. Descriptors are found by field pointer,
 * so a field created after Construir stays without one and SetqvCampo skips it.
 */
#include "components/qvDescriptoresCampos.h"

#include "components/qvCampo.h"
#include "components/qvListaAccesoCampos.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"

void TqvDescriptoresCampos::Construir(ds::DataSet &DataSet)
{
    if (!m_primeraVez)
        return;
    // The global list is captured here only; later changes to ListaAccesoCampos reach no
    // descriptor built now.
    m_listaAccesos = ListaAccesoCampos;
    m_listaCampos = std::make_unique<TqvListaCampos>();
    for (ds::Field *field : DataSet.fields()) {
        auto campo = std::make_unique<TqvCampo>(field);
        if (m_listaAccesos)
            campo->SetNivelAcceso(*m_listaAccesos, (DataSet.objectName() + field->fieldName()).toUpper());
        m_listaCampos->Add(std::move(campo));
        ds::DataSet *lookup = field->lookupDataSet();
        // Only lookup datasets that are not active are reopened; open ones are left as they are.
        if (field->fieldKind() == ds::FieldKind::Lookup && lookup && !lookup->active()) {
            lookup->close();
            lookup->open();
        }
    }
    m_primeraVez = false;
}

TqvCampo *TqvDescriptoresCampos::GetqvCampo(const ds::Field *Campo) const
{
    return m_listaCampos ? m_listaCampos->Buscar(Campo) : nullptr;
}

void TqvDescriptoresCampos::SetqvCampo(ds::Field *Campo, int Tipo, int AccesoVisualizacion,
                                       const QString &TextoNoAccesoVisualizacion, double CambioMoneda,
                                       int Decimales, bool SeparadorMiles, const QString &TextoFijoAnterior,
                                       const QString &TextoFijoPosterior, bool GetText)
{
    TqvCampo *campo = GetqvCampo(Campo);
    if (!campo)
        return;
    campo->Tipo = Tipo;
    if (AccesoVisualizacion != qvNoCambiarNivelAcceso)
        campo->AccesoVisualizacion = AccesoVisualizacion;
    campo->TextoNoAccesoVisualizacion = TextoNoAccesoVisualizacion;
    campo->CambioMoneda = CambioMoneda;
    campo->Decimales = Decimales;
    campo->SeparadorMiles = SeparadorMiles;
    campo->TextoFijoAnterior = TextoFijoAnterior;
    campo->TextoFijoPosterior = TextoFijoPosterior;
    campo->GetText = GetText;

    // Example: 2 decimals with the thousands separator gives "#,##0.00"; 0 decimals without it
    // gives "#0". Other kinds keep their mask.
    if (Tipo == qvTipoImporte || Tipo == qvTipoCantidad || Tipo == qvTipoPorcentaje) {
        QString mascara = SeparadorMiles ? QStringLiteral("#,##0") : QStringLiteral("#0");
        if (Decimales > 0)
            mascara += QLatin1Char('.') + QString(Decimales, QLatin1Char('0'));
        campo->MascaraVisualizacion = mascara;
    }
}
