/*
 * Extends the platform memory dataset with display descriptors, a multi-field in-memory sort, and
 * a record of whether the current or last change was an insert or an edit. Errors while opening
 * are shown and swallowed, and SetqvCampo swallows std::exception. SortOnFields copies the stored
 * rows, stable-sorts the copy, and puts it back with replaceRows.
 */
#include "components/qvRxMemoryData.h"

#include "components/qvCampo.h"
#include "components/qvMemoria_p.h"
#include "platform/dataset/Field.h"
#include "platform/ui/MessageBox.h"

#include <QDateTime>

#include <algorithm>
#include <exception>

namespace {

// Orders two values of one column: NULL before anything, then by kind.
int compararValores(const QVariant &a, const QVariant &b, Qt::CaseSensitivity mayusculas)
{
    // A null value sorts before a non-null one. For example, a null a against a valid b gives 0 -
    // 1 = -1, and two nulls give 0.
    if (!a.isValid() || !b.isValid())
        return int(a.isValid()) - int(b.isValid());
    // The comparison kind is chosen by a's type alone, and any type not listed is compared as a
    // double.
    switch (a.typeId()) {
    case QMetaType::QString:
        return QString::compare(a.toString(), b.toString(), mayusculas);
    case QMetaType::QDateTime:
        // The three-way result is built from operator< alone.
        return a.toDateTime() < b.toDateTime() ? -1 : (b.toDateTime() < a.toDateTime() ? 1 : 0);
    case QMetaType::QDate:
        return a.toDate() < b.toDate() ? -1 : (b.toDate() < a.toDate() ? 1 : 0);
    case QMetaType::QTime:
        return a.toTime() < b.toTime() ? -1 : (b.toTime() < a.toTime() ? 1 : 0);
    case QMetaType::QByteArray:
        return a.toByteArray().compare(b.toByteArray());
    default: {
        const double x = a.toDouble();
        const double y = b.toDouble();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    }
}

} // namespace

TqvRxMemoryData::TqvRxMemoryData(QObject *parent) : ds::MemoryDataSet(parent) {}

TqvCampo *TqvRxMemoryData::GetqvCampo(const ds::Field *Campo) const
{
    return Campo ? m_descriptores.GetqvCampo(Campo) : nullptr;
}

void TqvRxMemoryData::SetqvCampo(ds::Field *Campo, int Tipo, int AccesoVisualizacion,
                                 const QString &TextoNoAccesoVisualizacion, double CambioMoneda, int Decimales,
                                 bool SeparadorMiles, const QString &TextoFijoAnterior,
                                 const QString &TextoFijoPosterior, bool GetText)
{
    try {
        m_descriptores.SetqvCampo(Campo, Tipo, AccesoVisualizacion, TextoNoAccesoVisualizacion, CambioMoneda,
                                  Decimales, SeparadorMiles, TextoFijoAnterior, TextoFijoPosterior, GetText);
        // The mask is set only after the descriptor has been configured, and only if one exists
        // for the field.
        if (Tipo == qvTipoFecha)
            if (TqvCampo *campo = GetqvCampo(Campo))
                campo->MascaraVisualizacion = QStringLiteral("dd/mm/yyyy");
    } catch (const std::exception &) {
        // A descriptor that cannot be configured keeps what it had.
    }
}

bool TqvRxMemoryData::EsCampoValido(const QString &NombreCampo) const
{
    return findField(NombreCampo) != nullptr;
}

void TqvRxMemoryData::SortOnFields(const QString &NombresCampos, bool IgnorarMayusculas, bool Descendente)
{
    if (!active())
        return;
    checkBrowseMode();

    // Columns of the stored records, by the names given.
    QList<int> columnas;
    for (const QString &nombre : NombresCampos.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // The name is first resolved to the field's own spelling, then matched against the stored
        // field definitions ignoring case. For example, "NOMBRE; codigo" yields the NOMBRE column,
        // then the CODIGO column, in that order.
        const QString buscado = fieldByName(nombre.trimmed()).fieldName();
        for (int i = 0; i < fieldDefs().size(); ++i)
            if (fieldDefs()[i].name.compare(buscado, Qt::CaseInsensitive) == 0)
                columnas << i;
    }
    // If no name matches a column, the records are left untouched.
    if (columnas.isEmpty())
        return;

    std::vector<ds::RecordValues> filas;
    filas.reserve(size_t(recordCount()));
    for (int i = 0; i < recordCount(); ++i)
        filas.push_back(storedValues(i));
    const Qt::CaseSensitivity mayusculas = IgnorarMayusculas ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // The stable sort keeps records with equal keys in their previous order. Descendente flips
    // every comparison, so nulls come last in a descending sort. A later column decides only when
    // every earlier column compares equal.
    std::stable_sort(filas.begin(), filas.end(), [&](const ds::RecordValues &a, const ds::RecordValues &b) {
        for (int columna : columnas) {
            const int orden = compararValores(a[columna], b[columna], mayusculas);
            if (orden != 0)
                return Descendente ? orden > 0 : orden < 0;
        }
        return false;
    });
    replaceRows(std::move(filas));
}

void TqvRxMemoryData::doBeforeOpen()
{
    try {
        // The descriptors are built before the base before-open runs. An exception from either
        // step ends up in the message below.
        m_descriptores.Construir(*this);
        ds::MemoryDataSet::doBeforeOpen();
    } catch (const std::exception &e) {
        // Shown, and the open goes on.
        ui::showMessage(QStringLiteral("Error en DoBeforeOpen: ") + QString::fromUtf8(e.what()));
    }
}

// The base handler runs first, so the zeroing overrides whatever it set.
void TqvRxMemoryData::doOnNewRecord()
{
    ds::MemoryDataSet::doOnNewRecord();
    PonerCamposNumericosACero(*this);
}

void TqvRxMemoryData::doBeforeDelete()
{
    CancelarEdicionAntesDeBorrar(*this);
    ds::MemoryDataSet::doBeforeDelete();
}

void TqvRxMemoryData::doBeforePost()
{
    // Records the kind of post from the state at post time. Any state other than insert or edit
    // records EstadoNinguno.
    switch (state()) {
    case ds::DataSetState::Insert:
        m_estadoAnterior = EstadoInsertar;
        break;
    case ds::DataSetState::Edit:
        m_estadoAnterior = EstadoEditar;
        break;
    default:
        m_estadoAnterior = EstadoNinguno;
        break;
    }
    ds::MemoryDataSet::doBeforePost();
}

void TqvRxMemoryData::doAfterInsert()
{
    // Set as soon as the insert starts, so EstadoAnterior already reports it before the post.
    m_estadoAnterior = EstadoInsertar;
    ds::MemoryDataSet::doAfterInsert();
}

void TqvRxMemoryData::doAfterEdit()
{
    m_estadoAnterior = EstadoEditar;
    ds::MemoryDataSet::doAfterEdit();
}
