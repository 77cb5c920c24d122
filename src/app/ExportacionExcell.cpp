/*
 * Builds the column-choice dialog of the spreadsheet export and runs the export itself.
 * Exportar_a_Excell creates the dialog, and Inicializar reads the source's columns and record
 * count into m_columnas and m_registros. The user then orders the titles in the paired lists. Only
 * an Accepted result that did not come through the default-values button leads to Exportar.
 * Exportar asks for the file, hands the dataset, columns and chosen titles to
 * TJvDBGridExcelExport, and shows progress over m_registros. A failed export shows at most ten of
 * its errors, and a finished file is opened on the desktop.
 */
#include "app/ExportacionExcell.h"

#include "app/DialogoAviso.h"
#include "app/DialogoAvisoError.h"
#include "app/DialogoConfirmarProceso.h"
#include "app/PanelListasEmparejadas.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/DataSource.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/DialogSeam.h"
#include "platform/ui/FileDialog.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressDialog>
#include <QVBoxLayout>

namespace {

// The grey title band with white bold text, placed above the paired lists; its font is 1.3 times
// the label's default point size.
QLabel *cabecera(QWidget *parent)
{
    auto *titulo = new QLabel(QStringLiteral("Seleccionar Columnas a Exportar"), parent);
    titulo->setAlignment(Qt::AlignCenter);
    titulo->setAutoFillBackground(true);
    titulo->setMinimumHeight(36);
    QPalette paleta = titulo->palette();
    paleta.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    paleta.setColor(QPalette::WindowText, Qt::white);
    titulo->setPalette(paleta);
    QFont letra = titulo->font();
    letra.setBold(true);
    letra.setPointSizeF(letra.pointSizeF() * 1.3);
    titulo->setFont(letra);
    return titulo;
}

} // namespace

TFormExportacionExcell::TFormExportacionExcell(QWidget *parent) : TFormSeleccionColumnas(parent)
{
    setObjectName(QStringLiteral("FormExportacionExcell"));
    setWindowTitle(QStringLiteral("   Selecci\u00F3n de Columnas"));
    // Index 0 puts the band above the paired lists, which the base dialog's layout already holds.
    m_layout->insertWidget(0, cabecera(this));
    Listas->setTituloElegidas(QStringLiteral("Columnas a Visualizar"));
}

void TFormExportacionExcell::Inicializar(ds::DataSource *DSource)
{
    m_source = DSource;
    m_columnas.clear();
    m_registros = 0;
    ds::DataSet *datos = DSource ? DSource->dataSet() : nullptr;
    // A missing or closed dataset leaves no columns and a count of 0, so the lists load empty.
    if (datos && datos->active()) {
        // Moving to the last record and back makes the dataset hold every row before recordCount
        // is read; controls stay disabled so widgets bound to the set do not follow each move.
        ds::withControlsDisabled(datos, [&]() {
            datos->last();
            datos->first();
            m_registros = datos->recordCount();
        });
        m_columnas = TJvDBGridExcelExport::ColumnasDe(*datos);
    }
    QList<ListasEmparejadas::Entrada> entradas;
    // Each entry uses the title as both its shown text and its value, so the chosen values later
    // handed to ColumnasVisualizar are titles.
    for (const TJvDBGridExcelExport::Columna &columna : m_columnas)
        entradas.append({columna.titulo, columna.titulo});
    Listas->cargar(entradas);
}

void TFormExportacionExcell::Exportar()
{
    const QString fichero = ui::getSaveFileName(QStringLiteral("Exportar a Excel"),
                                                QStringLiteral("Ficheros Excel (*.xlsx)"), QStringLiteral("xlsx"),
                                                QDir::currentPath());
    // An empty name ends the export with nothing written.
    if (fichero.isEmpty())
        return;
    // An existing file is replaced only when the user confirms.
    if (QFileInfo::exists(fichero)
        && !ConfirmarProceso(QStringLiteral("Exportar a Excel"),
                             QStringLiteral("El fichero \"%1\" ya existe.\r\n\u00BF Desea reemplazarlo ?")
                                 .arg(QDir::toNativeSeparators(fichero))))
        return;

    TJvDBGridExcelExport exportar;
    // m_source is a QPointer, so a source destroyed since Inicializar gives a null dataset here.
    exportar.DataSet = m_source ? m_source->dataSet() : nullptr;
    exportar.Columnas = m_columnas;
    exportar.FileName = fichero;
    exportar.ColumnasVisualizar = Listas->listas().valoresElegidos();
    // The empty cancel text leaves the dialog without a cancel button; its range runs from 0 to
    // the count read by Inicializar.
    QProgressDialog progreso(QStringLiteral("Exportando a MS Excel..."), QString(), 0, m_registros,
                             parentWidget());
    progreso.setWindowModality(Qt::ApplicationModal);
    progreso.setMinimumDuration(0);
    progreso.setAutoClose(false);
    progreso.setValue(0);
    // Takes the rows written so far and processes events so the dialog repaints. The value is
    // capped at m_registros, so 120 written of 100 counted shows 100.
    exportar.OnProgress = [&](int registros) {
        QCoreApplication::processEvents();
        progreso.setValue(std::min(registros, m_registros));
    };
    const bool exportado = exportar.ExportGrid();
    // Its timer stopped first: it would show the dialog again over the
    // notice that follows (an empty list ends before it fires).
    progreso.reset();
    progreso.hide();

    // Only the first ten error lines reach the notice, joined by CR LF.
    if (!exportado) {
        AvisoError(QStringLiteral("No se ha podido exportar la lista a Excel."),
                   exportar.Errores().mid(0, 10).join(QStringLiteral("\r\n")), false);
        return;
    }
    // The file stays written even when no application opens it; the notice then tells the user
    // where it is.
    if (!desktop::openDocument(fichero))
        Aviso(QStringLiteral("Aviso"),
              QStringLiteral("La lista se ha exportado al fichero \"%1\", pero no hay ninguna aplicaci\u00F3n que lo "
                             "abra.")
                  .arg(QDir::toNativeSeparators(fichero)));
}

void Exportar_a_Excell(ds::DataSource *DatSource)
{
    TFormExportacionExcell dialogo(QApplication::activeWindow());
    dialogo.Inicializar(DatSource);
    // The dialog runs through ui::showDialog, where kind and caption name it and run performs the
    // modal exec.
    ui::DialogRequest request;
    request.kind = QStringLiteral("TFormExportacionExcell");
    request.caption = dialogo.windowTitle();
    request.dialog = &dialogo;
    request.run = [&]() { return dialogo.exec(); };
    // The default-values button sets ValoresVisualizar, so that ending exports nothing, and
    // neither does a cancel.
    if (ui::showDialog(request) == ListasEmparejadas::Aceptado && !dialogo.ValoresVisualizar)
        dialogo.Exportar();
}
