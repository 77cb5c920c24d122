/*
 * Builds one page of box edits from the catalogue and later repaints them as the engine answers.
 * ConstruirPaginaCasillas groups the page's visible boxes into rows that each begin at a captioned
 * box, lays them out in a grid, and returns the edits keyed by column name. MostrarAspectoCasillas
 * and CasillaAbiertaEnVentana find an edit again by looking its key up in the catalogue and then
 * its column in that returned map, so both need the map the builder gave. An edit is first
 * coloured by the catalogue's own rule for the filing file; later answers repaint it, still closed
 * where the file has no place for it.
 */
#include "modelo390/PaginaCasillas.h"

#include "components/qvDBEdit.h"
#include "modelo390/engine/AspectoCasillas.h"
#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/ColoresModelo390.h"
#include "modelo390/engine/RotulosModelo390.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>

#include <vector>

namespace {

// Width of a box's edit by its kind: 190 for a text box whose name starts with "ACTIVIDAD", 60 for
// any other text box, 70 for a percentage and 110 for every other kind.
int anchoCasilla(const Casilla &c)
{
    switch (c.tipo) {
    case TipoCasilla::Texto:
        // Activity names are long; codes and pro-rata types are short.
        return c.clave.casilla.startsWith(QLatin1String("ACTIVIDAD")) ? 190 : 60;
    case TipoCasilla::Porcentaje:
        return 70;
    default:
        return 110;
    }
}

// The most boxes a row lays out in the columns the captions share.
constexpr std::size_t MaxCasillasEnColumnas = 2;

} // namespace

QHash<QString, TqvDBEdit *> ConstruirPaginaCasillas(QWidget *Contenedor, const CatalogoCasillas &Catalogo,
                                                    int Pagina, const std::vector<RotuloFila> &Rotulos,
                                                    ds::DataSource *Fuente, FicheroCasilla Fichero)
{
    // Maps each box that opens a captioned row on this page to its caption; a second caption for
    // the same box replaces the first. The pointers point into Rotulos and are used only within
    // this call.
    QHash<QString, const RotuloFila *> inicios;
    for (const RotuloFila &r : Rotulos) {
        if (r.pagina == Pagina)
            inicios.insert(r.casilla, &r);
    }
    // A row: its caption, null for boxes ahead of the first captioned one, and its boxes in
    // catalogue order.
    struct Fila {
        const RotuloFila *rotulo = nullptr;
        std::vector<const Casilla *> casillas;
    };
    std::vector<Fila> filas;
    for (const Casilla *c : Catalogo.pagina(Pagina)) {
        if (!c->visible)
            continue;
        // A row opens at a box that has a caption, or at the first visible box when no row exists
        // yet; any other box joins the last row. Example: visible boxes 01, 02, 03 with a caption
        // at 02 give the rows [01] and [02, 03].
        if (const RotuloFila *r = inicios.value(c->clave.casilla); r || filas.empty())
            filas.push_back({r, {}});
        filas.back().casillas.push_back(c);
    }

    // The grid is installed on Contenedor. Column 0 holds the captions and takes all the spare
    // width.
    auto *grid = new QGridLayout(Contenedor);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(3);
    grid->setColumnStretch(0, 1);
    QHash<QString, TqvDBEdit *> edits;
    // Makes the number label and the bound edit for one box, lets colocar place them, and records
    // the edit by column; a second box with the same column replaces the first in the map.
    const auto casilla = [&](const Casilla &c, auto &&colocar) {
        // A box the form prints without a number is keyed by a name.
        const bool numerada = !c.clave.casilla.isEmpty() && c.clave.casilla.front().isDigit();
        auto *numero = new QLabel(numerada ? c.clave.casilla : QString(), Contenedor);
        numero->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        numero->setMinimumWidth(26);
        auto *edit = new TqvDBEdit(Contenedor);
        edit->setObjectName(QStringLiteral("qvDBEdit_") + c.columna);
        edit->setDataSource(Fuente);
        edit->setDataField(c.columna);
        edit->setTag(c.tag);
        edit->setFixedWidth(anchoCasilla(c));
        if (c.tipo != TipoCasilla::Texto)
            edit->setAlignment(Qt::AlignRight);
        edit->setEtiqueta1(numero);
        // The first colouring follows the catalogue's rule for the filing file;
        // MostrarAspectoCasillas repaints it later.
        PintarDisponible(edit, c.abierta(Fichero));
        colocar(numero, edit);
        edits.insert(c.columna, edit);
    };
    // fila is the last grid row used; each title, caption or table line takes the next one by
    // pre-increment, so the first one lands on row 0.
    int fila = -1;
    for (const Fila &f : filas) {
        // A section title takes a grid row of its own above its caption and spans every column
        // (span -1). It is shaded in the unavailable colour.
        if (f.rotulo && !f.rotulo->seccion.isEmpty()) {
            auto *titulo = new QLabel(f.rotulo->seccion, Contenedor);
            QFont negrita = titulo->font();
            negrita.setBold(true);
            titulo->setFont(negrita);
            titulo->setStyleSheet(QStringLiteral("background:%1; padding:2px;").arg(ColorNoDisponible.name()));
            grid->addWidget(titulo, ++fila, 0, 1, -1);
        }
        auto *rotulo = new QLabel(f.rotulo ? f.rotulo->rotulo : QString(), Contenedor);
        // Example: a pro-rata row of five boxes goes into its own horizontal line, while a row of
        // one or two boxes uses grid columns 1 to 4.
        if (f.casillas.size() > MaxCasillasEnColumnas) {
            // A row of a table (the pro-rata rows): its short caption and its
            // boxes in one line of their own, so that the captions above keep
            // their width.
            // The caption wraps, so that the row fits the page's width.
            auto *linea = new QHBoxLayout;
            linea->setSpacing(4);
            rotulo->setWordWrap(true);
            linea->addWidget(rotulo, 1);
            for (const Casilla *c : f.casillas)
                casilla(*c, [&](QLabel *numero, TqvDBEdit *edit) {
                    linea->addWidget(numero);
                    linea->addWidget(edit);
                });
            grid->addLayout(linea, ++fila, 0, 1, -1);
            continue;
        }
        // A row of at most two boxes: the caption goes in column 0, then number and edit pairs in
        // columns 1–2 and 3–4, so these rows share column widths.
        rotulo->setWordWrap(true);
        rotulo->setMinimumWidth(260);
        grid->addWidget(rotulo, ++fila, 0);
        int columna = 1;
        for (const Casilla *c : f.casillas)
            casilla(*c, [&](QLabel *numero, TqvDBEdit *edit) {
                grid->addWidget(numero, fila, columna++);
                grid->addWidget(edit, fila, columna++);
            });
    }
    // Stretching the row after the last one keeps the content at the top. With no rows, fila stays
    // -1 and row 0 stretches.
    grid->setRowStretch(fila + 1, 1);
    return edits;
}

void MostrarAspectoCasillas(const AspectoCasillas &Aspecto, const CatalogoCasillas &Catalogo,
                            const QHash<QString, TqvDBEdit *> &Edits, FicheroCasilla Fichero)
{
    // Finds a key's edit: catalogue lookup, then the column map. It is null when either lookup
    // fails, so boxes not built on these pages are skipped.
    const auto edit = [&](const ClaveCasilla &Clave) -> TqvDBEdit * {
        const Casilla *c = Catalogo.buscar(Clave);
        return c ? Edits.value(c->columna) : nullptr;
    };
    for (const auto &[clave, disponible] : Aspecto.disponibles) {
        const Casilla *c = Catalogo.buscar(clave);
        if (TqvDBEdit *e = edit(clave))
            PintarDisponible(e, disponible && c->tieneSitio(Fichero));
    }
    for (const auto &[clave, rojo] : Aspecto.enRojo) {
        if (TqvDBEdit *e = edit(clave))
            PintarEnRojo(e, rojo);
    }
}

bool CasillaAbiertaEnVentana(const ClaveCasilla &Clave, const CatalogoCasillas &Catalogo,
                             const QHash<QString, TqvDBEdit *> &Edits, const QTabWidget *Paginas)
{
    const Casilla *c = Catalogo.buscar(Clave);
    const TqvDBEdit *e = c ? Edits.value(c->columna) : nullptr;
    // A disabled or read-only edit takes no typing, whatever its tab.
    if (!e || !e->isEnabled() || e->isReadOnly())
        return false;
    // The page that holds the edit decides, and its tab must be both visible and enabled. An edit
    // on no page of Paginas counts as closed.
    for (int i = 0; i < Paginas->count(); ++i) {
        if (Paginas->widget(i)->isAncestorOf(e))
            return Paginas->isTabVisible(i) && Paginas->isTabEnabled(i);
    }
    return false;
}
