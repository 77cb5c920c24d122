/*
 * Runs the column chooser and the sort chooser over a grid's Tab-separated column entries. Both
 * share elegir, which fills the paired lists with each entry's title and a value chosen per
 * routine: the whole entry, or only its field name. elegir then shows the dialog and reports the
 * defaults button as ValoresPorDefecto. ColumnasResultantes and OrdenResultante hold the decisions
 * apart from the dialog, so each routine only applies their result to the grid.
 */
#include "app/SeleccionColumnas.h"

#include "app/FormSeleccionColumnas.h"
#include "app/PanelListasEmparejadas.h"
#include "components/qvDBGrid.h"
#include "platform/ui/DialogSeam.h"

namespace {

QString tituloDe(const QString &entrada)
{
    // Takes the third Tab-separated part: for NOMBRE, Tab, 80, Tab, Nombre it gives Nombre.
    return entrada.section(QLatin1Char('\t'), 2, 2);
}

QString campoDe(const QString &entrada)
{
    return entrada.section(QLatin1Char('\t'), 0, 0);
}

QStringList listaInicial(const TqvDBGrid *Grid, const QStringList &ColumnasDefecto)
{
    // A grid with no initial list of its own falls back on the default columns.
    const QStringList *inicial = Grid->ListaInicialColumnas();
    return inicial ? *inicial : ColumnasDefecto;
}

// Shows the chooser over the entries of ColumnasDefecto, whose values
// Valor gives; returns how it closed and the chosen values.
template <typename Valor>
int elegir(const QString &Caption, const QString &TituloElegidas, const QStringList &ColumnasDefecto, TqvDBGrid *Grid,
           Valor valor, QStringList &Elegidas)
{
    TFormSeleccionColumnas dialogo(Grid ? Grid->window() : nullptr);
    dialogo.setWindowTitle(Caption);
    dialogo.Listas->setTituloElegidas(TituloElegidas);
    QList<ListasEmparejadas::Entrada> entradas;
    for (const QString &entrada : ColumnasDefecto)
        entradas.append({tituloDe(entrada), valor(entrada)});
    dialogo.Listas->cargar(entradas);

    ui::DialogRequest request;
    request.kind = QStringLiteral("TFormSeleccionColumnas");
    request.caption = Caption;
    request.dialog = &dialogo;
    // The modal loop runs through showDialog. The chosen values are read afterwards, whatever the
    // result.
    request.run = [&]() { return dialogo.exec(); };
    const int resultado = ui::showDialog(request);
    Elegidas = dialogo.Listas->listas().valoresElegidos();
    // The defaults button overrides the dialog's own result code.
    return dialogo.ValoresVisualizar ? int(ListasEmparejadas::ValoresPorDefecto) : resultado;
}

} // namespace

std::optional<QStringList> ColumnasResultantes(int Resultado, const QStringList &Elegidas,
                                               const QStringList &ColumnasDefecto, const QStringList &ListaInicial)
{
    switch (Resultado) {
    case ListasEmparejadas::Aceptado:
        // OK with nothing chosen shows all the default columns rather than none.
        return Elegidas.isEmpty() ? ColumnasDefecto : Elegidas;
    case ListasEmparejadas::ValoresPorDefecto:
        return ListaInicial;
    default:
        return std::nullopt;
    }
}

QStringList OrdenResultante(int Resultado, const QStringList &Elegidas, const QStringList &OrdenAnterior)
{
    // Only OK with at least one field replaces the order; Cancel, the defaults button or an empty
    // choice keep OrdenAnterior.
    return Resultado == ListasEmparejadas::Aceptado && !Elegidas.isEmpty() ? Elegidas : OrdenAnterior;
}

void SeleccionColumnas(const QStringList &ColumnasDefecto, TqvDBGrid *Grid)
{
    QStringList elegidas;
    const int resultado = elegir(QStringLiteral("Seleccione Columnas de Visualizaci\u00F3n"),
                                 QStringLiteral("Columnas a Visualizar"), ColumnasDefecto, Grid,
                                 [](const QString &entrada) { return entrada; }, elegidas);
    const std::optional<QStringList> columnas =
        ColumnasResultantes(resultado, elegidas, ColumnasDefecto, listaInicial(Grid, ColumnasDefecto));
    if (!columnas)
        return;
    Grid->setSelected(*columnas);
    Grid->GuardarListaColumnas();
}

void SeleccionOrdenColumnas(const QStringList &ColumnasDefecto, QStringList &OrdenColumnasDefecto, TqvDBGrid *Grid)
{
    QStringList elegidas;
    const int resultado = elegir(QStringLiteral("Seleccione Orden de Columnas"), QStringLiteral("Ordenado por"),
                                 ColumnasDefecto, Grid, campoDe, elegidas);
    OrdenColumnasDefecto = OrdenResultante(resultado, elegidas, OrdenColumnasDefecto);
    // The defaults button also puts back the grid's initial visible columns, not only the sort.
    if (resultado == ListasEmparejadas::ValoresPorDefecto) {
        Grid->setSelected(listaInicial(Grid, ColumnasDefecto));
        Grid->GuardarListaColumnas();
    }
}
