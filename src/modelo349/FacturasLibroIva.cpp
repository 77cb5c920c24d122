/*
 * Shows the intra-community invoices of the VAT book for the current return, one side at a time
 * (REPERCUTIDO or SOPORTADO). It lists either the invoices the return includes, found by the
 * return's id, or, with ExcluidasSN, those found by that side's date range of the return. Each
 * load goes through cargar: it rebuilds the query, walks every row to total the four amount
 * columns, and writes those totals into the footer under whichever of those columns the grid
 * shows. Sorting, by a header click or by the corner button's column choice, reloads through
 * cargar with an order line and returns to the invoice that was current. The context menu takes an
 * invoice out of the return with a conditional UPDATE inside the query's own transaction.
 * ExcluidasSN and Modelo must be set before the window is shown, because the first load runs from
 * showEvent.
 */
#include "modelo349/FacturasLibroIva.h"

#include "app/ConsultaFacturasLibroIva.h"
#include "app/DialogoAviso.h"
#include "app/DialogoAvisoNew.h"
#include "app/FormatoNumerico.h"
#include "app/ModuloDatosModelo349.h"
#include "app/SeleccionColumnas.h"
#include "app/Varios.h"
#include "components/qvDBGrid.h"
#include "app/AnchosRejilla.h"
#include "modelo349/PieRejilla.h"
#include "platform/dataset/Field.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"
#include "platform/ui/DialogSeam.h"
#include "platform/ui/EventGuard.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

// Static, so shared by every window of this class: the columns last chosen with the corner button,
// and the order line built from them or from a clicked header (empty when a field has no origin in
// the query).
QStringList TFormFacturasLibroIva::OrdenColumnasDefecto;
QString TFormFacturasLibroIva::StringColumnasDefecto;

namespace {

const QString kPorDefecto = QStringLiteral("LIBROIVA.SERIE_LIVA, LIBROIVA.NUMERO_LIVA");

} // namespace

TFormFacturasLibroIva::TFormFacturasLibroIva(TDatosModelo349 &Datos, QWidget *parent)
    : TqvDialogo(parent), m_datos(Datos)
{
    setObjectName(QStringLiteral("TFormFacturasLibroIva"));
    setWindowTitle(QStringLiteral(" Facturas del Libro del Iva"));
    resize(980, 600);
    auto *v = new QVBoxLayout(this);

    LabelTitulo = new QLabel(this);
    LabelTitulo->setObjectName(QStringLiteral("LabelTitulo"));
    QFont negrita = LabelTitulo->font();
    negrita.setBold(true);
    negrita.setPointSizeF(negrita.pointSizeF() * 1.3);
    LabelTitulo->setFont(negrita);
    v->addWidget(LabelTitulo);

    auto *lados = new QHBoxLayout;
    auto *grupo = new QButtonGroup(this);
    grupo->setExclusive(true);
    // Both side buttons go in one exclusive group, so checking one unchecks the other. They are
    // not auto-default, so a focused button never becomes the dialog's default and Enter in the
    // grid does not press it.
    const auto lado = [this, lados, grupo](QPushButton *&b, const char *nombre, const QString &texto) {
        b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setCheckable(true);
        b->setAutoDefault(false);
        b->setMinimumWidth(160);
        grupo->addButton(b);
        lados->addWidget(b);
    };
    lado(qvBotonRepercutido, "qvBotonRepercutido", QStringLiteral("REPERCUTIDO"));
    lado(qvBotonSoportado, "qvBotonSoportado", QStringLiteral("SOPORTADO"));
    lados->addStretch(1);
    v->addLayout(lados);

    qvDBGridConsulta = new TqvDBGrid(this);
    qvDBGridConsulta->setObjectName(QStringLiteral("qvDBGridConsulta"));
    qvDBGridConsulta->setGuardarColumnas(true);
    qvDBGridConsulta->setSelected(ColumnasRejillaFacturasLibroIva());
    qvDBGridConsulta->setDataSource(&m_datos.dsFacturasLibroIva);
    qvDBGridConsulta->setEditTriggers(QAbstractItemView::NoEditTriggers);
    qvDBGridConsulta->setEnterToTab(true);
    qvDBGridConsulta->setMoveByRow(true);
    qvDBGridConsulta->setAlternatingRowColors(true);
    qvDBGridConsulta->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Row height follows the font: a font 16 px high gives int(18.4) + 6 = 24 px.
    qvDBGridConsulta->verticalHeader()->setDefaultSectionSize(int(qvDBGridConsulta->fontMetrics().height() * 1.15) + 6);
    // Leaves room for column titles of two lines.
    qvDBGridConsulta->horizontalHeader()->setMinimumHeight(2 * qvDBGridConsulta->fontMetrics().height() + 6);
    qvDBGridConsulta->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    qvDBGridConsulta->horizontalHeader()->setSectionsClickable(true);
    qvDBGridConsulta->setCornerButtonEnabled(false);
    qvDBGridConsulta->setContextMenuPolicy(Qt::CustomContextMenu);
    v->addWidget(qvDBGridConsulta, 1);

    // Over the indicator column, as in the other lists.
    qvDBGridFacturasIButton = new QToolButton(qvDBGridConsulta);
    qvDBGridFacturasIButton->setObjectName(QStringLiteral("qvDBGridFacturasIButton"));
    qvDBGridFacturasIButton->setToolTip(QStringLiteral("Selección de columnas a Ordenar"));
    qvDBGridFacturasIButton->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    qvDBGridFacturasIButton->setAutoRaise(true);
    qvDBGridFacturasIButton->setFocusPolicy(Qt::NoFocus);
    // Room for it while the list has no rows yet.
    qvDBGridConsulta->verticalHeader()->setMinimumWidth(22);
    // Places the tool button over the corner where the two headers meet, inset by the grid's
    // frame. It runs again whenever either header changes size; raise keeps the button above the
    // viewport.
    const auto colocarEsquina = [this] {
        const int marco = qvDBGridConsulta->frameWidth();
        qvDBGridFacturasIButton->setGeometry(marco, marco, qvDBGridConsulta->verticalHeader()->width(),
                                             qvDBGridConsulta->horizontalHeader()->height());
        qvDBGridFacturasIButton->raise();
    };
    connect(qvDBGridConsulta->verticalHeader(), &QHeaderView::geometriesChanged, this, colocarEsquina);
    connect(qvDBGridConsulta->horizontalHeader(), &QHeaderView::geometriesChanged, this, colocarEsquina);

    // No column cuts its title or a value, after a load or after the grid
    // put back the column layout stored by an earlier run.
    connect(qvDBGridConsulta->model(), &QAbstractItemModel::modelReset, this,
            [this] { AjustarAnchosRejilla(*qvDBGridConsulta); }, Qt::QueuedConnection);

    PieFacturas = new PieRejilla(*qvDBGridConsulta, this);
    PieFacturas->setObjectName(QStringLiteral("PieFacturas"));
    v->addWidget(PieFacturas);

    auto *pie = new QHBoxLayout;
    pie->addStretch(1);
    BitBtnAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    BitBtnAceptar->setObjectName(QStringLiteral("BitBtnAceptar"));
    pie->addWidget(BitBtnAceptar);
    v->addLayout(pie);

    MenuFacturas = new QMenu(this);
    MenuFacturas->setObjectName(QStringLiteral("MenuFacturas"));
    QAction *noIncluir = MenuFacturas->addAction(QStringLiteral("No incluir en este Modelo 349"));
    noIncluir->setObjectName(QStringLiteral("NoIncluirFactura"));
    MenuOrdenar = new QMenu(this);
    MenuOrdenar->setObjectName(QStringLiteral("MenuOrdenar"));
    QAction *asc = MenuOrdenar->addAction(QStringLiteral("Ordenar Facturas:  Ascendentemente"));
    asc->setObjectName(QStringLiteral("OrdenarFacturasAscendentemente"));
    QAction *desc = MenuOrdenar->addAction(QStringLiteral("Ordenar Facturas:  Descendentemente"));
    desc->setObjectName(QStringLiteral("OrdenarFacturasDescendentemente"));

    connect(qvBotonRepercutido, &QPushButton::clicked, this, [this] { ui::guardEvent([this] { qvBotonRepercutidoClick(); }); });
    connect(qvBotonSoportado, &QPushButton::clicked, this, [this] { ui::guardEvent([this] { qvBotonSoportadoClick(); }); });
    connect(BitBtnAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(noIncluir, &QAction::triggered, this, [this] { ui::guardEvent([this] { NoIncluirFactura(); }); });
    connect(asc, &QAction::triggered, this, [this] { ui::guardEvent([this] { OrdenarFacturas(true); }); });
    connect(desc, &QAction::triggered, this, [this] { ui::guardEvent([this] { OrdenarFacturas(false); }); });
    connect(qvDBGridFacturasIButton, &QToolButton::clicked, this,
            [this] { ui::guardEvent([this] { qvDBGridFacturasIButtonClick(); }); });
    connect(qvDBGridConsulta, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { MenuFacturas->popup(qvDBGridConsulta->viewport()->mapToGlobal(pos)); });
    // Entries of Selected() hold the field name before the first tab. value() gives an empty
    // string for an index out of range, so the sort then reports that the field cannot be sorted.
    connect(qvDBGridConsulta->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int columna) {
        NombreCampo = qvDBGridConsulta->Selected().value(columna).section(QLatin1Char('\t'), 0, 0);
        MenuOrdenar->popup(QCursor::pos());
    });
    // Only checks the side; nothing is loaded until the window is first shown.
    qvBotonRepercutido->setChecked(true);
}

// m_mostrada makes the first load happen once, not each time the window is shown again.
void TFormFacturasLibroIva::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_mostrada)
        return;
    m_mostrada = true;
    // The grid takes the focus as the window opens, so that its stored
    // column layout is in place before the user's first press on it.
    qvDBGridConsulta->setFocus();
    // click() emits clicked, so the first load runs through the same handler as a press by the
    // user.
    ui::guardEvent([this] { qvBotonRepercutido->click(); });
}

void TFormFacturasLibroIva::qvBotonRepercutidoClick()
{
    // Set here too, because cargar reads the side from this button's state.
    qvBotonRepercutido->setChecked(true);
    CargarValores();
    aspecto(QColor(140, 192, 229), QColor(Qt::darkBlue), QColor(225, 250, 255));
}

void TFormFacturasLibroIva::qvBotonSoportadoClick()
{
    qvBotonSoportado->setChecked(true);
    CargarValores();
    aspecto(QColor(192, 220, 192), QColor(Qt::darkGreen), QColor(226, 254, 239));
}

// Titulo colours the grid's header sections and the footer, Letra their text, and Alterna the
// alternate rows.
void TFormFacturasLibroIva::aspecto(const QColor &Titulo, const QColor &Letra, const QColor &Alterna)
{
    qvDBGridConsulta->setStyleSheet(
        QStringLiteral("QTableView { alternate-background-color: %1; } "
                       "QHeaderView::section { background: %2; color: %3; font-weight: bold; }")
            .arg(Alterna.name(), Titulo.name(), Letra.name()));
    PieFacturas->setStyleSheet(
        QStringLiteral("background: %1; color: %2; font-weight: bold;").arg(Titulo.name(), Letra.name()));
}

// Reloads with an empty order argument, so this window adds no order line of its own.
void TFormFacturasLibroIva::CargarValores()
{
    cargar(QString());
}

// The query is closed before its SQL is replaced. The side is passed as "R" or "S". The title
// tells whether excluded or included invoices are shown, with the model number and the return's
// period.
void TFormFacturasLibroIva::cargar(const QString &Orden)
{
    TqvIBQuery &q = m_datos.qFacturasLibroIva;
    const ds::DataSet &t = m_datos.tModelo349;
    const bool repercutido = qvBotonRepercutido->isChecked();
    q.close();
    q.setSql(LineasFacturasLibroIva(ExcluidasSN, Orden));
    const QString periodo = t.fieldByName(QStringLiteral("PERIODO_349")).asString();
    LabelTitulo->setText((ExcluidasSN ? QStringLiteral("Facturas Excluidas en el Modelo %1  (")
                                      : QStringLiteral("Facturas Incluidas en el Modelo %1  ("))
                             .arg(Modelo) +
                         periodo + QStringLiteral(")"));
    q.paramByName(QStringLiteral("ParTipoIva")).setAsString(repercutido ? QStringLiteral("R") : QStringLiteral("S"));
    if (ExcluidasSN) {
        // The return's ranges end on their last day.
        const QString desde = repercutido ? QStringLiteral("FECHADESDEREPER_349") : QStringLiteral("FECHADESDESOPOR_349");
        const QString hasta = repercutido ? QStringLiteral("FECHAHASTAREPER_349") : QStringLiteral("FECHAHASTASOPOR_349");
        // Both bounds are passed at midnight. A Hasta of 30 June becomes 1 July at 00:00, one day
        // past the range's last day.
        q.paramByName(QStringLiteral("ParFechaDesde")).setAsDateTime(QDateTime(t.fieldByName(desde).asDateTime().date(), {}));
        q.paramByName(QStringLiteral("ParFechaHasta"))
            .setAsDateTime(QDateTime(t.fieldByName(hasta).asDateTime().date().addDays(1), {}));
    } else {
        q.paramByName(QStringLiteral("ParIdModelo")).setValue(t.fieldByName(QStringLiteral("IDMODELO_349")).value());
    }
    // Totals are reset before the walk, so a reload never adds to the previous ones. The cursor is
    // left on the first row afterwards. The walk runs with the query's controls disabled.
    ds::withControlsDisabled(&q, [&] {
        q.open();
        BaseImponible = ImporteIva = ImporteRecargo = TotalFactura = 0;
        for (q.first(); !q.eof(); q.next()) {
            BaseImponible += q.fieldByName(QStringLiteral("SUMBASEIMPONIBLE_LIVA")).asFloat();
            ImporteIva += q.fieldByName(QStringLiteral("SUMIMPORTEIVA_LIVA")).asFloat();
            ImporteRecargo += q.fieldByName(QStringLiteral("SUMIMPORTERECARGO_LIVA")).asFloat();
            TotalFactura += q.fieldByName(QStringLiteral("TOTALFACTURA_LIVA")).asFloat();
        }
        q.first();
    });
    qvDBGridConsultaUpdateFooter();
}

void TFormFacturasLibroIva::qvDBGridConsultaUpdateFooter()
{
    // Values are formatted with the mask for the program's number of decimals.
    const QString mascara = Formato(Decimales);
    const std::pair<const char *, double> sumas[] = {{"SUMBASEIMPONIBLE_LIVA", BaseImponible},
                                                     {"SUMIMPORTEIVA_LIVA", ImporteIva},
                                                     {"SUMIMPORTERECARGO_LIVA", ImporteRecargo},
                                                     {"TOTALFACTURA_LIVA", TotalFactura}};
    // Under the columns the grid shows now (the user may have chosen others).
    QStringList campos;
    for (const QString &columna : qvDBGridConsulta->Selected())
        campos << columna.section(QLatin1Char('\t'), 0, 0);
    // Clears every footer cell first, so a column no longer shown does not keep an old total. A
    // total whose column is not in the grid is not shown at all.
    PieFacturas->vaciar();
    for (const auto &[campo, suma] : sumas) {
        const int columna = campos.indexOf(QString::fromLatin1(campo));
        if (columna >= 0)
            PieFacturas->setTexto(columna, FormatearNumero(mascara, suma));
    }
    AjustarAnchosRejilla(*qvDBGridConsulta);
}

void TFormFacturasLibroIva::OrdenarFacturas(bool Ascendente)
{
    // Maps the clicked field to its origin in the query. An empty origin leaves the order line
    // empty, and OrdenarqvDBGridConsulta then refuses the sort.
    StringColumnasDefecto = OrigenFacturaLibroIva(NombreCampo);
    OrdenarqvDBGridConsulta(Ascendente);
}

void TFormFacturasLibroIva::qvDBGridFacturasIButtonClick()
{
    // The choice starts from the grid's initial column list when there is one, otherwise from the
    // columns shown now. An empty choice returns without sorting and without a warning.
    qvDBGridConsulta->CargarListaInicial();
    const QStringList *inicial = qvDBGridConsulta->ListaInicialColumnas();
    SeleccionOrdenColumnas(inicial ? *inicial : qvDBGridConsulta->Selected(), OrdenColumnasDefecto, qvDBGridConsulta);
    StringColumnasDefecto.clear();
    if (OrdenColumnasDefecto.isEmpty())
        return;
    QStringList origenes;
    // One field without an origin drops the whole list, so a partial order is never applied. For
    // example, two chosen fields whose origins are A and B give "A, B", then " ASC".
    for (const QString &campo : OrdenColumnasDefecto) {
        const QString origen = OrigenFacturaLibroIva(campo);
        if (origen.isEmpty()) {
            origenes.clear();
            break;
        }
        origenes << origen;
    }
    StringColumnasDefecto = origenes.join(QStringLiteral(", "));
    OrdenarqvDBGridConsulta(true);
}

void TFormFacturasLibroIva::OrdenarqvDBGridConsulta(bool Orden)
{
    // Only a column of the list reaches the sort line.
    if (StringColumnasDefecto.isEmpty()) {
        Aviso(QStringLiteral("Error"), QStringLiteral("Imposible Ordenar por Este Campo"));
        return;
    }
    TqvIBQuery &q = m_datos.qFacturasLibroIva;
    // The current invoice's id is kept before the reload and found again afterwards. An inactive
    // or empty query keeps nothing, and the cursor stays on the first row.
    const QVariant actual = q.active() && !q.isEmpty() ? q.fieldByName(QStringLiteral("IDLIBROIVA_LIVA")).value()
                                                       : QVariant();
    // The side and the return stay those of the list shown.
    cargar(StringColumnasDefecto + (Orden ? QStringLiteral(" ASC") : QStringLiteral(" DESC")));
    if (actual.isValid())
        q.locate(QStringLiteral("IDLIBROIVA_LIVA"), actual);
    qvDBGridConsulta->setFocus();
}

void TFormFacturasLibroIva::NoIncluirFactura()
{
    if (!AvisoNew(QStringLiteral("No incluir en este Modelo 349"),
                  QStringLiteral("¿ Desea No incluir esta Factura en el Modelo 349 ?"), true))
        return;
    TqvIBQuery &q = m_datos.qFacturasLibroIva;
    // Does nothing when the list has no current invoice, even after confirmation.
    if (!q.active() || q.isEmpty() || q.fieldByName(QStringLiteral("IDLIBROIVA_LIVA")).isNull())
        return;
    // A confirmed return keeps its invoices until it is unconfirmed, also
    // when another user confirmed it after this window read it.
    m_datos.RechazarSiConfirmado();
    const QVariant idModelo = m_datos.tModelo349.fieldByName(QStringLiteral("IDMODELO_349")).value();
    fb::Transaction &transaccion = *q.transaction();
    // Refused, nothing of it stays in the transaction: the return's row it
    // locked would hold up every other user's write into that return.
    const auto deshacer = [&transaccion] {
        if (transaccion.active() && !transaccion.commitsHeld()) {
            try {
                transaccion.rollbackRetaining();
            } catch (...) {
            }
        }
    };
    // Any exit that is not dismissed rolls the transaction back, including a throw from
    // RechazarSiGuardadaConfirmada or from the UPDATE.
    auto rechazada = qScopeGuard(deshacer);
    m_datos.RechazarSiGuardadaConfirmada(q, idModelo);
    // Only an invoice this return still holds: the list may have been read
    // before another user took it out, or into another return.
    fb::Statement s(q.database(), &transaccion);
    // Both ids must match, so the UPDATE touches no row when the invoice is now in another return
    // or in none.
    s.setSql(QStringLiteral("UPDATE LIBROIVA SET ID_MODELO349_LIVA = NULL WHERE IDLIBROIVA_LIVA = :IDLIBROIVA "
                            "AND ID_MODELO349_LIVA = :IDMODELO349"));
    s.setParam(QStringLiteral("IDLIBROIVA"), q.fieldByName(QStringLiteral("IDLIBROIVA_LIVA")).value());
    s.setParam(QStringLiteral("IDMODELO349"), idModelo);
    s.execute();
    if (s.rowsAffected() == 0) {
        // Read before CargarValores, which replaces the current row.
        const QString factura = (q.fieldByName(QStringLiteral("SERIE_LIVA")).asString().trimmed() + QLatin1Char(' ')
                                 + q.fieldByName(QStringLiteral("NUMERO_LIVA")).asString().trimmed())
                                    .trimmed();
        // Dismissed and then run at once, so the rollback happens before the reload and the notice
        // rather than when the method returns.
        rechazada.dismiss();
        deshacer();
        CargarValores();
        Aviso(QStringLiteral("Aviso"),
              QStringLiteral("La factura %1 ya no está incluida en esta declaración: otro usuario la ha quitado de "
                             "ella o la ha pasado a otra después de que esta lista se leyera. No se ha cambiado "
                             "nada; la lista muestra ahora las facturas guardadas.")
                  .arg(factura));
        return;
    }
    rechazada.dismiss();
    // Retaining commit: the query's transaction stays open for the reload that follows.
    if (transaccion.active())
        transaccion.commitRetaining();
    CargarValores();
}

void VerFacturasLibroIva(TDatosModelo349 &Datos, bool Excluidas, QWidget *parent)
{
    TFormFacturasLibroIva ventana(Datos, parent);
    // Set before exec, so the first load in showEvent already uses them.
    ventana.ExcluidasSN = Excluidas;
    ventana.Modelo = 349;
    ui::DialogRequest request;
    request.kind = QStringLiteral("TFormFacturasLibroIva");
    request.caption = ventana.windowTitle();
    request.dialog = &ventana;
    request.run = [&ventana] { return ventana.exec(); };
    ui::showDialog(request);
}
