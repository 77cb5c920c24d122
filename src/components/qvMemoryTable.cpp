/*
 * Wraps the platform memory dataset with display descriptors that are built in the before-open
 * hook. It shares the new-record and delete steps with TqvRxMemoryData through the qvMemoria_p
 * helpers. Nothing here catches an exception, so a failure while building the descriptors or
 * opening reaches the caller.
 */
#include "components/qvMemoryTable.h"

#include "components/qvMemoria_p.h"
#include "platform/dataset/Field.h"

TqvMemoryTable::TqvMemoryTable(QObject *parent) : ds::MemoryDataSet(parent) {}

TqvCampo *TqvMemoryTable::GetqvCampo(const ds::Field *Campo) const
{
    return Campo ? m_descriptores.GetqvCampo(Campo) : nullptr;
}

void TqvMemoryTable::SetqvCampo(ds::Field *Campo, int Tipo, int AccesoVisualizacion,
                                const QString &TextoNoAccesoVisualizacion, double CambioMoneda, int Decimales,
                                bool SeparadorMiles, const QString &TextoFijoAnterior,
                                const QString &TextoFijoPosterior, bool GetText)
{
    m_descriptores.SetqvCampo(Campo, Tipo, AccesoVisualizacion, TextoNoAccesoVisualizacion, CambioMoneda,
                              Decimales, SeparadorMiles, TextoFijoAnterior, TextoFijoPosterior, GetText);
}

bool TqvMemoryTable::EsCampoValido(const QString &NombreCampo) const
{
    return findField(NombreCampo) != nullptr;
}

void TqvMemoryTable::doBeforeOpen()
{
    // The descriptors are built before the base before-open runs, from the fields the dataset
    // declares at that moment.
    m_descriptores.Construir(*this);
    ds::MemoryDataSet::doBeforeOpen();
}

void TqvMemoryTable::doOnNewRecord()
{
    // The base handler runs first, so the zeroing overrides whatever it wrote.
    ds::MemoryDataSet::doOnNewRecord();
    PonerCamposNumericosACero(*this);
}

void TqvMemoryTable::doBeforeDelete()
{
    // The pending edit is cancelled before the base handler runs, so that handler already sees the
    // stored record.
    CancelarEdicionAntesDeBorrar(*this);
    ds::MemoryDataSet::doBeforeDelete();
}
