/*
 * Drives a grid's title popup: a freshly built menu for each column offers sorting, typed filters,
 * grouping, and showing, adding or hiding columns. Filters live in m_filtros, at most one per
 * field. Each change reapplies them through Aplicar, which hides grid rows whose dataset record
 * fails any filter, and then writes the list to IniFilters.ini beside the program under the grid's
 * section. The grid's columns are the tab-separated entries of Selected(), with the field name
 * first. A hidden column's entry is kept in m_ocultas and the column list from before grouping in
 * m_antesDeAgrupar, so both can be restored.
 */
#include "components/wwgridfilter.h"

#include "components/qvDBGrid.h"
#include "components/qvIBQuery.h"
#include "components/qvRxMemoryData.h"
#include "components/qvScanSql.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"
#include "platform/system/IniBesideProgram.h"
#include "platform/system/IniFile.h"
#include "platform/ui/DialogSeam.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/MessageBox.h"

#include <QAbstractItemModel>
#include <QInputDialog>
#include <QMenu>

#include <span>

namespace {

// Shared by every grid; each grid keeps its filters in its own sections, named by Seccion().
const QString kFichero = QStringLiteral("IniFilters.ini");

// A menu entry: a caption with '&' before its accelerator letter, and the tag that
// wwFiltroDeEtiqueta turns into a filter.
struct Item {
    const char *caption;
    int tag;
};

// Each column kind gets its own list. The tags, not the captions, decide the filter, so the same
// tag can appear with different wording in each list.
const Item kNumero[] = {{"&Igual...", 1},    {"&No es Igual...", 2}, {"&Menos Que...", 3},  {"M&as Grande Que...", 4},
                        {"En&tre...", 5},    {"Es Nulo", 301},       {"No Es Nulo", 302}};
const Item kFecha[] = {{"&Igual...", 1},          {"Es Nulo", 301},          {"No es Nulo", 302},
                       {"&Antes", 3},             {"&Después", 4},           {"En&tre", 5},
                       {"Mañana", 111},           {"Hoy", 112},              {"Ayer", 113},
                       {"La Próxima Semana", 114}, {"Esta Semana", 115},      {"La Semana Pasada", 116},
                       {"Próximo mes", 117},      {"Este Mes", 118},         {"El Mes Pasado", 119},
                       {"Siguiente Quincena", 120}, {"Esta Quincena", 121},  {"La Pasada Quincena", 122},
                       {"Siguiente Año", 123},    {"Este Año", 124},         {"El Pasado Año", 125}};
const Item kTexto[] = {{"&Igual...", 11},          {"&Distinto...", 12},     {"&Comienza con...", 13},
                       {"&No Comienza con...", 14}, {"Con&tiene...", 15},     {"N&o Contiene...", 16},
                       {"T&ermina con...", 17},     {"No Te&rmina con...", 18}, {"Es Nulo", 301},
                       {"No Es Nulo", 302}};

QString sinAmpersand(const QString &caption)
{
    return QString(caption).remove(QLatin1Char('&'));
}

// The prompt of a filter item: its caption without "&", lower-cased and
// without a trailing ".".
QString promptDe(const QString &caption)
{
    // Used as the input dialog's prompt: "&Igual..." becomes "igual".
    QString p = sinAmpersand(caption).toLower();
    while (p.endsWith(QLatin1Char('.')))
        p.chop(1);
    return p;
}

bool pedirTexto(const QString &titulo, const QString &prompt, QString &valor)
{
    ui::DialogRequest request;
    request.kind = QStringLiteral("InputBox");
    request.caption = titulo;
    request.text = prompt;
    request.details = valor;
    // valor is prefilled as the dialog's default and is overwritten only when the user accepts; a
    // cancel leaves it unchanged and returns false.
    request.run = [&]() {
        bool ok = false;
        const QString texto = QInputDialog::getText(nullptr, titulo, prompt, QLineEdit::Normal, valor, &ok);
        if (ok)
            valor = texto;
        return ok ? 1 : 0;
    };
    return ui::showDialog(request) != 0;
}

} // namespace

TwwFormGridFilterTypes::TwwFormGridFilterTypes(TqvDBGrid *grid)
    : QObject(grid), m_grid(grid)
{
    // Rows are hidden by index, so the filters are applied again after each model reset to the
    // rows the model then holds.
    connect(grid->model(), &QAbstractItemModel::modelReset, this, [this]() { Aplicar(); });
}

TwwFormGridFilterTypes::~TwwFormGridFilterTypes()
{
    // The menu is kept between popups; Menu() deletes and replaces it on each call.
    delete m_menu;
}

QString TwwFormGridFilterTypes::campoColumna(int columna) const
{
    const QStringList columnas = m_grid->Selected();
    if (columna < 0 || columna >= columnas.size())
        return {};
    // An entry holds the field name, width and title separated by tabs, and the field name is its
    // first part. An index outside the list gives an empty name.
    return columnas.at(columna).section(QLatin1Char('\t'), 0, 0).trimmed();
}

int TwwFormGridFilterTypes::filtroDe(const QString &campo) const
{
    // Field names match regardless of case. The first filter found is the field's only one,
    // because ElegirFiltro and AplicarIniFiltros remove any earlier filter before appending.
    for (int i = 0; i < m_filtros.size(); ++i)
        if (m_filtros.at(i).FieldName.compare(campo, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString TwwFormGridFilterTypes::Seccion() const
{
    // A non-empty tooltip names the ini section in place of the grid's own section name.
    return m_grid->toolTip().isEmpty() ? m_grid->SeccionRejillas() : m_grid->toolTip();
}

QMenu *TwwFormGridFilterTypes::Menu(int Columna)
{
    // The previous menu and its actions are deleted before a new menu is built, so each popup
    // reflects the current filters and columns.
    delete m_menu;
    m_menu = new QMenu(m_grid);
    const QString campo = campoColumna(Columna);
    ds::DataSet *set = m_grid->DataSet();
    ds::Field *field = set ? set->findField(campo) : nullptr;
    const ds::FieldType tipo = field ? field->dataType() : ds::FieldType::Unknown;
    // Blob columns cannot be sorted or grouped, but they still get the text filters.
    const bool blob = tipo == ds::FieldType::Blob;
    const int activo = filtroDe(campo);
    // The active filter's tag checks the matching item in the filter submenu; with no active
    // filter, 0 matches no item.
    const int tagActivo = activo >= 0 ? m_filtros.at(activo).Tag : 0;

    const auto accion = [&](QMenu *menu, const QString &caption, auto hacer) {
        QAction *a = menu->addAction(caption);
        // Each handler runs through ui::guardEvent. The handler is copied into the connection, so
        // it outlives this function's locals.
        connect(a, &QAction::triggered, this, [hacer]() { ui::guardEvent(hacer); });
        return a;
    };
    accion(m_menu, QStringLiteral("&Ordenar de menor a mayor"), [this, Columna]() { Ordenar(Columna, true); })
        ->setEnabled(!blob);
    accion(m_menu, QStringLiteral("O&rdenar de mayor a menor"), [this, Columna]() { Ordenar(Columna, false); })
        ->setEnabled(!blob);
    accion(m_menu, QStringLiteral("&Eliminar Filtro"), [this, Columna]() { EliminarFiltro(Columna); })
        ->setEnabled(activo >= 0);

    const auto submenu = [&](const QString &titulo, std::span<const Item> items) {
        QMenu *sub = m_menu->addMenu(titulo);
        for (const Item &item : items) {
            const QString caption = QString::fromUtf8(item.caption);
            const int tag = item.tag;
            QAction *a = accion(sub, caption, [this, Columna, tag, caption]() { ElegirFiltro(Columna, tag, caption); });
            a->setCheckable(true);
            a->setChecked(tag == tagActivo);
        }
    };
    // Only one filter submenu is added, chosen by the field's type; a field of no listed type, or
    // a column with no field, gets none.
    if (ds::isTextType(tipo) || blob)
        submenu(QStringLiteral("&Filtros de texto"), kTexto);
    else if (ds::isDateTimeType(tipo))
        submenu(QStringLiteral("F&iltros de Fecha"), kFecha);
    else if (ds::isNumericType(tipo))
        submenu(QStringLiteral("Número &Filtros"), kNumero);

    m_menu->addSeparator();
    // Enabled only while a grouping is in effect, that is, while the column list from before
    // grouping is remembered.
    accion(m_menu, QStringLiteral("Limpiar Grupo Por"), [this]() { LimpiarGrupoPor(); })
        ->setEnabled(!m_antesDeAgrupar.isEmpty());
    accion(m_menu, QStringLiteral("&Grupo Por"), [this, Columna]() { AgruparPor(Columna); })->setEnabled(!blob);
    QMenu *columnas = m_menu->addMenu(QStringLiteral("&Columnas"));
    for (ds::Field *f : camposVisibles()) {
        const QString nombre = f->fieldName();
        // The check state is captured when the menu is built, so choosing the item asks for the
        // opposite: hide a shown column, show a hidden one.
        const bool mostrada = columnaDe(nombre) >= 0;
        QAction *a = accion(columnas, f->displayLabel(), [this, nombre, mostrada]() { MostrarColumna(nombre, !mostrada); });
        a->setCheckable(true);
        a->setChecked(mostrada);
    }
    const QList<ds::Field *> ocultos = camposSinColumna();
    // Two submenus offer the same fields, inserting after or before the clicked column. Both are
    // disabled when every visible field already has a column.
    for (const bool antes : {false, true}) {
        QMenu *anadir = m_menu->addMenu(antes ? QStringLiteral("Añadir Columnas Antes") : QStringLiteral("Añadir Columnas"));
        anadir->setEnabled(!ocultos.isEmpty());
        for (ds::Field *f : ocultos) {
            const QString nombre = f->fieldName();
            accion(anadir, f->displayLabel(), [this, Columna, nombre, antes]() { AnadirColumna(Columna, nombre, antes); });
        }
    }
    accion(m_menu, QStringLiteral("Ocultar Columna"), [this, Columna]() { OcultarColumna(Columna); });
    return m_menu;
}

void TwwFormGridFilterTypes::Mostrar(int Columna, const QPoint &Posicion)
{
    Menu(Columna)->popup(Posicion);
}

bool TwwFormGridFilterTypes::pedir(int tag, const QString &prompt, QString &valor, QString &valor2)
{
    // A caller's OnPedirValores replaces the dialogs entirely.
    if (OnPedirValores)
        return OnPedirValores(tag, prompt, valor, valor2);
    const QString titulo = QStringLiteral("Filtro");
    // Tag 5 asks for both bounds; cancelling the first skips the second.
    if (tag == 5)
        return pedirTexto(titulo, QStringLiteral("Desde"), valor) && pedirTexto(titulo, QStringLiteral("Hasta"), valor2);
    return pedirTexto(titulo, prompt, valor);
}

void TwwFormGridFilterTypes::ElegirFiltro(int Columna, int Tag, const QString &Caption)
{
    const QString campo = campoColumna(Columna);
    if (campo.isEmpty())
        return;
    FiltrandoSN = true;
    QString valor, valor2;
    const int anterior = filtroDe(campo);
    // Choosing the same item again prefills the dialog with the current values: the upper bound
    // for tag 3, the lower bound for tags 4 and 5, and otherwise the filter value.
    if (anterior >= 0 && m_filtros.at(anterior).Tag == Tag) {
        const TwwFieldInfo &f = m_filtros.at(anterior);
        valor = Tag == 5 ? f.MinValue : (Tag == 3 ? f.MaxValue : (Tag == 4 ? f.MinValue : f.FilterValue));
        valor2 = f.MaxValue;
    }
    // Date items and the empty tests need no value; for the other tags, a cancelled dialog leaves
    // the filters unchanged.
    const bool sinValor = (Tag >= 111 && Tag <= 125) || Tag == 301 || Tag == 302;
    if (!sinValor && !pedir(Tag, promptDe(Caption), valor, valor2))
        return;
    // Hoy() supplies today's date, from which the date items' ranges are computed.
    TwwFieldInfo filtro = wwFiltroDeEtiqueta(Tag, valor, valor2, Hoy());
    filtro.FieldName = campo;
    if (ds::DataSet *set = m_grid->DataSet())
        if (ds::Field *f = set->findField(campo))
            filtro.DisplayLabel = f->displayLabel();
    filtro.TagString = sinAmpersand(Caption);
    // The field's old filter is removed and the new one appended, which keeps one filter per
    // field.
    if (anterior >= 0)
        m_filtros.removeAt(anterior);
    m_filtros << filtro;
    // Rows are filtered first; then the whole list is written to the ini file.
    Aplicar();
    CargarIniFiltros();
}

void TwwFormGridFilterTypes::EliminarFiltro(int Columna)
{
    const int i = filtroDe(campoColumna(Columna));
    if (i < 0)
        return;
    EliminandoFiltroSN = true;
    m_filtros.removeAt(i);
    Aplicar();
    CargarIniFiltros();
}

void TwwFormGridFilterTypes::Aplicar()
{
    ds::DataSet *set = m_grid->DataSet();
    // Record i of the dataset is taken as the data of grid row i.
    const int filas = m_grid->model()->rowCount();
    QList<ds::Field *> campos;
    // Each filter's field is looked up once. A filter whose field is missing, or every filter
    // while the dataset is closed, gets a null entry and is skipped.
    for (const TwwFieldInfo &f : std::as_const(m_filtros))
        campos << (set && set->active() ? set->findField(f.FieldName) : nullptr);
    for (int fila = 0; fila < filas; ++fila) {
        bool pasa = true;
        // Rows with no matching record, and every row when there is no open dataset, stay visible.
        // Otherwise a row must pass every filter, and the check stops at the first one that fails.
        if (set && set->active() && fila < set->recordCount())
            for (int i = 0; i < m_filtros.size() && pasa; ++i)
                if (campos.at(i))
                    pasa = wwCumpleFiltro(m_filtros.at(i), set->valueAt(fila, *campos.at(i)));
        m_grid->setRowHidden(fila, !pasa);
    }
}

void TwwFormGridFilterTypes::CargarIniFiltros()
{
    // Despite its name, this writes. The whole file is read so other grids' sections survive, this
    // grid's sections are rewritten from m_filtros, and the file is saved beside the program.
    IniFile ini = places::readIniBesideProgram(kFichero);
    wwGuardarFiltros(ini, Seccion(), m_filtros);
    places::saveIniBesideProgram(ini, kFichero, places::Refusal::OncePerRun);
}

void TwwFormGridFilterTypes::AplicarIniFiltros(const QString &Seccion)
{
    const IniFile ini = places::readIniBesideProgram(kFichero);
    const QList<TwwFieldInfo> leidos = wwLeerFiltros(ini, Seccion);
    // With nothing stored, the current filters are kept and not reapplied.
    if (leidos.isEmpty())
        return;
    for (const TwwFieldInfo &f : leidos) {
        // A stored filter replaces any filter already on the same field.
        const int anterior = filtroDe(f.FieldName);
        if (anterior >= 0)
            m_filtros.removeAt(anterior);
        m_filtros << f;
    }
    Aplicar();
}

void TwwFormGridFilterTypes::Ordenar(int Columna, bool Ascendente)
{
    const QString campo = campoColumna(Columna);
    ds::DataSet *set = m_grid->DataSet();
    ds::Field *field = set ? set->findField(campo) : nullptr;
    if (!field)
        return;
    // A memory dataset sorts itself in place by the field.
    if (auto *memoria = qobject_cast<TqvRxMemoryData *>(set)) {
        memoria->SortOnFields(field->fieldName(), true, !Ascendente);
        return;
    }
    auto *query = qobject_cast<TqvIBQuery *>(set);
    if (!query)
        return;
    // Only the name of one of the result's own columns reaches the sort line.
    const QStringList lineas = LineasOrdenadas(query->sql(), field->fieldName(), Ascendente);
    // LineasOrdenadas returns the lines unchanged when no line holds ORDER; in that case the query
    // is left open as it is.
    if (lineas == query->sql())
        return;
    // The query is closed, given the new statement and reopened while its controls are disabled.
    // Datasets of any other kind are not sorted.
    ds::withControlsDisabled(query, [&]() {
        query->close();
        query->setSql(lineas);
        query->open();
    });
}

void TwwFormGridFilterTypes::AgruparPor(int Columna)
{
    QStringList columnas = m_grid->Selected();
    if (Columna < 0 || Columna >= columnas.size())
        return;
    // Only the first grouping saves the list, so after several groupings Limpiar Grupo Por still
    // restores the columns from before the first one.
    if (m_antesDeAgrupar.isEmpty())
        m_antesDeAgrupar = columnas;
    // The chosen column moves to the front and the rows are sorted ascending by it, which places
    // equal values together.
    columnas.move(Columna, 0);
    m_grid->setSelected(columnas);
    Ordenar(0, true);
}

void TwwFormGridFilterTypes::LimpiarGrupoPor()
{
    if (m_antesDeAgrupar.isEmpty())
        return;
    // Restores the saved list and forgets it, which disables the menu item until the next
    // grouping.
    m_grid->setSelected(m_antesDeAgrupar);
    m_antesDeAgrupar.clear();
}

QList<ds::Field *> TwwFormGridFilterTypes::camposVisibles() const
{
    QList<ds::Field *> campos;
    if (ds::DataSet *set = m_grid->DataSet())
        for (ds::Field *f : set->fields())
            if (f->visible())
                campos << f;
    return campos;
}

QList<ds::Field *> TwwFormGridFilterTypes::camposSinColumna() const
{
    QList<ds::Field *> campos;
    for (ds::Field *f : camposVisibles())
        if (columnaDe(f->fieldName()) < 0)
            campos << f;
    return campos;
}

int TwwFormGridFilterTypes::columnaDe(const QString &campo) const
{
    const QStringList columnas = m_grid->Selected();
    for (int i = 0; i < columnas.size(); ++i)
        if (campoColumna(i).compare(campo, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TwwFormGridFilterTypes::MostrarColumna(const QString &Campo, bool Mostrar)
{
    const int columna = columnaDe(Campo);
    if (!Mostrar) {
        // Hiding a field that has no column does nothing, because OcultarColumna ignores -1.
        OcultarColumna(columna);
        return;
    }
    if (columna < 0)
        AnadirColumna(int(m_grid->Selected().size()) - 1, Campo, false);
}

void TwwFormGridFilterTypes::AnadirColumna(int Columna, const QString &Campo, bool Antes)
{
    ds::DataSet *set = m_grid->DataSet();
    ds::Field *f = set ? set->findField(Campo) : nullptr;
    QStringList columnas = m_grid->Selected();
    // Columna -1 is allowed for an empty grid. A missing field, a field already shown, or an index
    // past the end of the list does nothing.
    if (!f || columnaDe(Campo) >= 0 || Columna < -1 || Columna >= columnas.size())
        return;
    // Inserting after column 2 uses position 3 and inserting before it uses 2; "before column -1"
    // is clamped to 0.
    columnas.insert(Antes ? qMax(Columna, 0) : Columna + 1, entradaDe(*f));
    m_grid->setSelected(columnas);
}

QString TwwFormGridFilterTypes::entradaDe(const ds::Field &campo) const
{
    const QString nombre = campo.fieldName().toUpper();
    // A column hidden earlier comes back with its former entry; failing that, the grid's initial
    // entry for the field is used, and only when both are missing is a new entry built.
    if (m_ocultas.contains(nombre))
        return m_ocultas.value(nombre);
    if (const QStringList *inicial = m_grid->ListaInicialColumnas())
        for (const QString &entrada : *inicial)
            if (entrada.section(QLatin1Char('\t'), 0, 0).trimmed().toUpper() == nombre)
                return entrada;
    // Built from the field name, display width and label, separated by tabs and ending with F.
    return QStringLiteral("%1\t%2\t%3\tF").arg(campo.fieldName()).arg(campo.displayWidth()).arg(campo.displayLabel());
}

void TwwFormGridFilterTypes::OcultarColumna(int Columna)
{
    QStringList columnas = m_grid->Selected();
    // The last remaining column cannot be hidden.
    if (Columna < 0 || Columna >= columnas.size() || columnas.size() == 1)
        return;
    // The entry is kept under the upper-cased field name, so entradaDe can restore it with its
    // width and title.
    m_ocultas.insert(campoColumna(Columna).toUpper(), columnas.takeAt(Columna));
    m_grid->setSelected(columnas);
}
