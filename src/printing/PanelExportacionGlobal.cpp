/*
 * A panel that covers its parent and lists exportable templates with a check box per row, then
 * exports them to a directory. Abrir sorts the templates it is given, fills the grid and shows the
 * panel. Checking a row paints its type and name blue. Aceptar passes every template, each flagged
 * with its check state, to ExportarPlantillas. Salir hides the panel and empties it. Row i of the
 * grid always matches m_plantillas[i], because rows are filled in list order and the grid never
 * sorts. Seleccion depends on that match.
 */
#include "printing/PanelExportacionGlobal.h"

#include "app/DialogoAviso.h"
#include "app/DialogoAvisoError.h"
#include "platform/ui/EventGuard.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The text colour of checked rows.
const QColor kAzul(0x00, 0x00, 0xFF);

} // namespace

TPanelExportacionGlobal::TPanelExportacionGlobal(bool EsFormulario, QWidget *parent)
    : QFrame(parent), m_esFormulario(EsFormulario)
{
    setObjectName(QStringLiteral("PanelExportacionGlobal"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);

    LabelCaption = new QLabel(EsFormulario ? QStringLiteral("Seleccione los Formularios a Exportar")
                                           : QStringLiteral("Seleccione los Listados a Exportar"),
                              this);
    QFont negrita = LabelCaption->font();
    negrita.setBold(true);
    LabelCaption->setFont(negrita);
    Rejilla = new QTableWidget(0, 3, this);
    Rejilla->setObjectName(QStringLiteral("RejillaExportacion"));
    Rejilla->setHorizontalHeaderLabels({QStringLiteral("Seleccion"),
                                        EsFormulario ? QStringLiteral("Tipo Formulario") : QStringLiteral("Tipo Listado"),
                                        EsFormulario ? QStringLiteral("Formulario") : QStringLiteral("Listado")});
    // Only the check box changes; typed keys go nowhere.
    Rejilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Rejilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    Rejilla->setSelectionMode(QAbstractItemView::SingleSelection);
    Rejilla->horizontalHeader()->setStretchLastSection(true);
    Rejilla->setColumnWidth(1, 180);
    Rejilla->verticalHeader()->setDefaultSectionSize(Rejilla->fontMetrics().height() + 6);
    // pintarFila's colour changes on columns 1 and 2 also emit itemChanged; the column filter
    // drops them, so only check-box changes repaint a row.
    connect(Rejilla, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (item->column() == 0)
            pintarFila(item->row());
    });

    auto boton = [this](const QString &nombre, const QString &texto) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(nombre);
        b->setAutoDefault(false);
        return b;
    };
    BotonSeleccionarTodos = boton(QStringLiteral("BotonSeleccionarTodos"), QStringLiteral("Seleccionar Todos"));
    BotonDesmarcar = boton(QStringLiteral("BotonDesmarcar"), QStringLiteral("Desmarcar"));
    BotonAceptar = boton(QStringLiteral("BotonAceptar"), QStringLiteral("Aceptar"));
    BotonSalir = boton(QStringLiteral("BotonSalir"), QStringLiteral("Salir"));
    connect(BotonSeleccionarTodos, &QPushButton::clicked, this, ui::guarded([this](bool) { SeleccionarTodos(true); }));
    connect(BotonDesmarcar, &QPushButton::clicked, this, ui::guarded([this](bool) { SeleccionarTodos(false); }));
    connect(BotonAceptar, &QPushButton::clicked, this, ui::guarded([this](bool) { Aceptar(); }));
    connect(BotonSalir, &QPushButton::clicked, this, ui::guarded([this](bool) { Salir(); }));

    auto *botones = new QHBoxLayout;
    botones->addWidget(BotonSeleccionarTodos);
    botones->addWidget(BotonDesmarcar);
    botones->addStretch();
    botones->addWidget(BotonAceptar);
    botones->addWidget(BotonSalir);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LabelCaption);
    layout->addWidget(Rejilla, 1);
    layout->addLayout(botones);
    // The panel stays hidden until Abrir fills it.
    hide();
}

void TPanelExportacionGlobal::Abrir(QList<PlantillaExportable> Plantillas, const QString &Directorio)
{
    m_directorio = Directorio;
    m_plantillas = std::move(Plantillas);
    // Sorts by type name, descending, ignoring case. Because the sort is stable, templates of the
    // same type keep the order the caller gave.
    std::stable_sort(m_plantillas.begin(), m_plantillas.end(), [](const auto &a, const auto &b) {
        return a.NombreTipo.compare(b.NombreTipo, Qt::CaseInsensitive) > 0;
    });
    // Signals are blocked while the grid fills so that building the items does not reach the
    // itemChanged handler; each row is painted explicitly instead.
    const QSignalBlocker bloqueo(Rejilla);
    Rejilla->setRowCount(int(m_plantillas.size()));
    for (int fila = 0; fila < m_plantillas.size(); ++fila) {
        auto *marca = new QTableWidgetItem;
        marca->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        marca->setCheckState(Qt::Unchecked);
        Rejilla->setItem(fila, 0, marca);
        Rejilla->setItem(fila, 1, new QTableWidgetItem(m_plantillas[fila].NombreTipo));
        Rejilla->setItem(fila, 2, new QTableWidgetItem(m_plantillas[fila].Nombre));
        for (int columna = 1; columna < 3; ++columna)
            Rejilla->item(fila, columna)->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        pintarFila(fila);
    }
    // An empty list leaves no current cell.
    if (Rejilla->rowCount() > 0)
        Rejilla->setCurrentCell(0, 0);
    // Taking the parent's rect makes the panel cover the whole parent.
    if (parentWidget())
        setGeometry(parentWidget()->rect());
    show();
    raise();
}

void TPanelExportacionGlobal::pintarFila(int fila)
{
    const bool marcada = Rejilla->item(fila, 0)->checkState() == Qt::Checked;
    for (int columna = 1; columna < 3; ++columna)
        if (QTableWidgetItem *item = Rejilla->item(fila, columna))
            item->setForeground(marcada ? QBrush(kAzul) : QBrush());
}

void TPanelExportacionGlobal::SeleccionarTodos(bool Seleccion)
{
    // Each setCheckState emits itemChanged, which repaints that row; updates stay off until the
    // loop ends so the grid redraws once.
    Rejilla->setUpdatesEnabled(false);
    for (int fila = 0; fila < Rejilla->rowCount(); ++fila)
        Rejilla->item(fila, 0)->setCheckState(Seleccion ? Qt::Checked : Qt::Unchecked);
    Rejilla->setUpdatesEnabled(true);
    if (Rejilla->rowCount() > 0)
        Rejilla->setCurrentCell(0, 0);
}

QList<PlantillaExportable> TPanelExportacionGlobal::Seleccion() const
{
    // Every template is returned, checked or not; only its Seleccion flag records the mark.
    QList<PlantillaExportable> plantillas = m_plantillas;
    for (int fila = 0; fila < plantillas.size(); ++fila)
        plantillas[fila].Seleccion = Rejilla->item(fila, 0)->checkState() == Qt::Checked;
    return plantillas;
}

void TPanelExportacionGlobal::Aceptar()
{
    // With no directory chosen, nothing is exported and the panel stays open with its marks.
    if (m_directorio.isEmpty()) {
        Aviso(m_esFormulario ? QStringLiteral("Debe de seleccionar un directorio para Exportar los Formularios")
                             : QStringLiteral("Debe de seleccionar un directorio para Exportar los Listados"));
        return;
    }
    try {
        ExportarPlantillas(Seleccion(), m_directorio, m_esFormulario);
    } catch (const std::exception &e) {
        // The index is only replaced by a complete one: nothing to announce.
        AvisoError(QStringLiteral("No se ha podido realizar la exportación."), QString::fromUtf8(e.what()), false);
        // After a failed export the panel stays open, so the user can retry with the same marks.
        return;
    }
    Aviso(QStringLiteral("El Proceso de Exportación se ha realizado correctamente"));
    Salir();
}

void TPanelExportacionGlobal::Salir()
{
    hide();
    m_plantillas.clear();
    // Clearing the rows means the next Abrir starts from an empty grid.
    Rejilla->setRowCount(0);
}
