#include "modelo390/PaginaCasillas.h"

#include "components/qvDBEdit.h"
#include "modelo390/engine/CatalogoCasillas.h"
#include "modelo390/ColoresModelo390.h"
#include "modelo390/engine/RotulosModelo390.h"

#include <QFont>
#include <QGridLayout>
#include <QLabel>

namespace {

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

} // namespace

QHash<QString, TqvDBEdit *> ConstruirPaginaCasillas(QWidget *Contenedor, const CatalogoCasillas &Catalogo,
                                                    int Pagina, const std::vector<RotuloFila> &Rotulos,
                                                    ds::DataSource *Fuente)
{
    QHash<QString, const RotuloFila *> inicios;
    for (const RotuloFila &r : Rotulos) {
        if (r.pagina == Pagina)
            inicios.insert(r.casilla, &r);
    }

    auto *grid = new QGridLayout(Contenedor);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(3);
    grid->setColumnStretch(0, 1);
    QHash<QString, TqvDBEdit *> edits;
    int fila = -1;
    int columna = 1;
    for (const Casilla *c : Catalogo.pagina(Pagina)) {
        if (!c->visible)
            continue;
        if (const RotuloFila *r = inicios.value(c->clave.casilla); r || fila < 0) {
            if (r && !r->seccion.isEmpty()) {
                auto *titulo = new QLabel(r->seccion, Contenedor);
                QFont negrita = titulo->font();
                negrita.setBold(true);
                titulo->setFont(negrita);
                titulo->setStyleSheet(QStringLiteral("background:%1; padding:2px;").arg(ColorNoDisponible.name()));
                grid->addWidget(titulo, ++fila, 0, 1, -1);
            }
            auto *rotulo = new QLabel(r ? r->rotulo : QString(), Contenedor);
            rotulo->setWordWrap(true);
            rotulo->setMinimumWidth(260);
            grid->addWidget(rotulo, ++fila, 0);
            columna = 1;
        }
        // A box the form prints without a number is keyed by a name.
        const bool numerada = !c->clave.casilla.isEmpty() && c->clave.casilla.front().isDigit();
        auto *numero = new QLabel(numerada ? c->clave.casilla : QString(), Contenedor);
        numero->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        numero->setMinimumWidth(26);
        grid->addWidget(numero, fila, columna++);

        auto *edit = new TqvDBEdit(Contenedor);
        edit->setObjectName(QStringLiteral("qvDBEdit_") + c->columna);
        edit->setDataSource(Fuente);
        edit->setDataField(c->columna);
        edit->setTag(c->tag);
        edit->setFixedWidth(anchoCasilla(*c));
        if (c->tipo != TipoCasilla::Texto)
            edit->setAlignment(Qt::AlignRight);
        edit->setEtiqueta1(numero);
        PintarDisponible(edit, !c->soloLectura);
        grid->addWidget(edit, fila, columna++);
        edits.insert(c->columna, edit);
    }
    grid->setRowStretch(fila + 1, 1);
    return edits;
}
