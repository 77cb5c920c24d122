#include "components/qvIBQuery.h"

#include "platform/dataset/Field.h"
#include "platform/firebird/Transaction.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ScreenCursor.h"

#include <exception>

TqvIBQuery::TqvIBQuery(QObject *parent) : ds::SqlDataSet(parent) {}

void TqvIBQuery::PrepararQuery()
{
    if (!prepared())
        prepare();
}

TqvCampo *TqvIBQuery::GetqvCampo(const ds::Field *Campo) const
{
    return m_descriptores.GetqvCampo(Campo);
}

void TqvIBQuery::SetqvCampo(ds::Field *Campo, int Tipo, int AccesoVisualizacion,
                            const QString &TextoNoAccesoVisualizacion, double CambioMoneda, int Decimales,
                            bool SeparadorMiles, const QString &TextoFijoAnterior,
                            const QString &TextoFijoPosterior, bool GetText)
{
    m_descriptores.SetqvCampo(Campo, Tipo, AccesoVisualizacion, TextoNoAccesoVisualizacion, CambioMoneda,
                              Decimales, SeparadorMiles, TextoFijoAnterior, TextoFijoPosterior, GetText);
}

bool TqvIBQuery::EsCampoValido(const QString &NombreCampo) const
{
    return findField(NombreCampo) != nullptr;
}

bool TqvIBQuery::EsParametroValido(const QString &NombreParametro) const
{
    return params().findParam(NombreParametro) != nullptr;
}

void TqvIBQuery::doBeforeOpen()
{
    ui::setScreenCursor(Qt::WaitCursor);
    // Declared fields get their descriptors now; fields made from the
    // statement's columns get theirs once they exist (after the open).
    if (m_descriptores.PrimeraVez() && fieldCount() > 0)
        m_descriptores.Construir(*this);
    try {
        // Commits what the other datasets of the transaction left pending,
        // so this open sees it.
        if (transaction() && transaction()->active())
            transaction()->commitRetaining();
        PrepararQuery();
        ds::SqlDataSet::doBeforeOpen();
    } catch (const std::exception &e) {
        // Shown here; the open goes on, and an error of the statement
        // usually comes back from the open itself.
        // The engine's text last, after what it means for the user.
        ui::showMessage(QStringLiteral("No se han podido leer los datos de la lista.\r\n\r\n")
                        + QString::fromUtf8(e.what()));
    }
}

void TqvIBQuery::doAfterOpen()
{
    ui::resetScreenCursor();
    if (m_descriptores.PrimeraVez())
        m_descriptores.Construir(*this);
    ds::SqlDataSet::doAfterOpen();
}

void TqvIBQuery::doAfterClose()
{
    unprepare();
    ds::SqlDataSet::doAfterClose();
}
