/*
 * Implements a modal search dialog. Inicializar stores the parameters, the split SQL and the
 * column formats. Preparar sizes the window and runs the first search. After that, typing,
 * F2/F4/F5, the other-searches combo, the tariff choice, the discontinued check and header clicks
 * each reposition or re-query. MostrarDatos is the central step: MontarSql builds the statement,
 * parameters go to both the list query and the count query, the count fills the record label, and
 * the list opens. CargarOrigin then records each column's source expression, which is what a
 * header sort orders by. A failure is shown in a box and leaves the list query closed.
 */
#include "components/qvScan.h"

#include "components/qvDBGrid.h"
#include "components/qvIBQuery.h"
#include "components/qvRadioGroup.h"
#include "platform/dataset/DataSetError.h"
#include "platform/dataset/DataSource.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Params.h"
#include "platform/dataset/ValueConversion.h"
#include "platform/firebird/Database.h"
#include "platform/firebird/Error.h"
#include "platform/ui/DialogSeam.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/MessageBox.h"

#include "components/qvFiltroTecleo.h"
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Indexed by m_modo (0 code, 1 name, 2 scan), which is kept within 0..2.
const QString kTituloModo[] = {QStringLiteral(" Búsqueda por Código de "), QStringLiteral(" Búsqueda por Nombre de "),
                               QStringLiteral(" Scan por Nombre de ")};
const QString kComboModo[] = {QStringLiteral("Código"), QStringLiteral("Nombre"), QStringLiteral("Scan por Nombre")};

QLabel *etiqueta(const QString &texto, QWidget *parent, const char *nombre)
{
    auto *label = new QLabel(texto, parent);
    label->setObjectName(QString::fromLatin1(nombre));
    return label;
}

// The glyph of a mode button: a magnifying glass over what the mode looks
// for: digits (the code), the first letters of the name, letters anywhere.
QIcon glifoModo(int modo)
{
    // busca is indexed by modo, and callers pass 0, 1 or 2.
    static const char *const busca[] = {"12", "Ab", "*a*"};
    QPixmap glifo(28, 28);
    glifo.fill(Qt::transparent);
    QPainter p(&glifo);
    p.setRenderHint(QPainter::Antialiasing);
    // The handle is drawn before the lens, so the lens fill covers its inner end.
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(18.5, 18.5), QPointF(26, 26));
    p.setPen(QPen(QColor(0x1F, 0x4E, 0x9A), 2));
    p.setBrush(QColor(0xE8, 0xF0, 0xFF));
    p.drawEllipse(QRectF(1, 1, 20, 20));
    QFont letra = p.font();
    letra.setPixelSize(9);
    letra.setBold(true);
    p.setFont(letra);
    p.setPen(Qt::black);
    p.drawText(QRectF(1, 1, 20, 20), Qt::AlignCenter, QString::fromLatin1(busca[modo]));
    return QIcon(glifo);
}

QToolButton *botonModo(QWidget *parent, const char *nombre, int modo)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedSize(46, 40);
    b->setIcon(glifoModo(modo));
    b->setIconSize(QSize(28, 28));
    return b;
}

// The field name of a "FIELD\tWIDTH\tTITLE" column.
QString campoDe(const QString &columna)
{
    // For example, "NOMBRE\t200\tNombre" gives "NOMBRE" here and "Nombre" from tituloDe.
    return columna.section(QLatin1Char('\t'), 0, 0).trimmed();
}

QString tituloDe(const QString &columna)
{
    return columna.section(QLatin1Char('\t'), 2, 2);
}

} // namespace

TqvScan::TqvScan(QWidget *parent)
    : TqvDialogo(parent),
      m_query(std::make_unique<TqvIBQuery>()),
      m_count(std::make_unique<TqvIBQuery>()),
      m_source(std::make_unique<ds::DataSource>()),
      m_parametros(std::make_unique<ds::Params>())
{
    setObjectName(QStringLiteral("qvScan"));
    setWindowTitle(QStringLiteral("Scan por Nombre"));
    m_query->setObjectName(QStringLiteral("qvQueryScan"));
    m_count->setObjectName(QStringLiteral("qvQueryScanCount"));
    // The source starts no edit by itself, and the grid takes no edits either because its edit
    // triggers are off.
    m_source->setDataSet(m_query.get());
    m_source->setAutoEdit(false);

    auto *arriba = new QHBoxLayout;
    auto *busqueda = new QVBoxLayout;
    busqueda->addWidget(etiqueta(QStringLiteral("Cadena a Buscar"), this, "LabelCadena"));
    wwIncrementalSearchScan = new QLineEdit(this);
    wwIncrementalSearchScan->setObjectName(QStringLiteral("wwIncrementalSearchScan"));
    wwIncrementalSearchScan->setMinimumWidth(150);
    // Every character typed is searched, up to what a search takes.
    wwIncrementalSearchScan->setMaxLength(TqvAnchoTextoBusqueda);
    TqvFiltroTecleo::InstalarTextoGuardable(wwIncrementalSearchScan);
    busqueda->addWidget(wwIncrementalSearchScan);
    arriba->addLayout(busqueda);

    SBF2 = botonModo(this, "SBF2", 0);
    SBF4 = botonModo(this, "SBF4", 1);
    SBF5 = botonModo(this, "SBF5", 2);
    LabelF2 = etiqueta(QStringLiteral("   F2\nCódigo"), this, "LabelF2");
    LabelF4 = etiqueta(QStringLiteral("    F4\nNombre"), this, "LabelF4");
    LabelF5 = etiqueta(QStringLiteral("  F5\nScan"), this, "LabelF5");
    const std::pair<QToolButton *, QLabel *> modos[] = {{SBF2, LabelF2}, {SBF4, LabelF4}, {SBF5, LabelF5}};
    // Each button's index is its mode and is captured by value in its handler.
    for (int i = 0; i < 3; ++i) {
        auto *columna = new QVBoxLayout;
        columna->addWidget(modos[i].second);
        columna->addWidget(modos[i].first);
        arriba->addLayout(columna);
        connect(modos[i].first, &QToolButton::clicked, this, [this, i]() { PulsarBoton(i); });
    }

    auto *otras = new QVBoxLayout;
    LabelOtrasBusquedas = etiqueta(QStringLiteral("Otras Búsquedas por Scan"), this, "LabelOtrasBusquedas");
    LabelOtrasBusquedas->setWordWrap(true);
    ComboBoxOtrasBusquedas = new QComboBox(this);
    ComboBoxOtrasBusquedas->setObjectName(QStringLiteral("ComboBoxOtrasBusquedas"));
    otras->addWidget(LabelOtrasBusquedas);
    otras->addWidget(ComboBoxOtrasBusquedas);
    arriba->addLayout(otras);
    connect(ComboBoxOtrasBusquedas, &QComboBox::activated, this,
            [this](int i) { ui::guardEvent([&]() { otraBusqueda(i); }); });

    auto *opciones = new QVBoxLayout;
    CheckBoxDescatalogados = new QCheckBox(QStringLiteral("Ver Descatalogados"), this);
    CheckBoxDescatalogados->setObjectName(QStringLiteral("CheckBoxDescatalogados"));
    CheckBoxDescatalogados->hide();
    chkDesactivarAutoscan = new QCheckBox(QStringLiteral("Desactivar autoscan"), this);
    chkDesactivarAutoscan->setObjectName(QStringLiteral("chkDesactivarAutoscan"));
    chkDesactivarAutoscan->setToolTip(
        QStringLiteral("Desactiva la búsqueda automática de la información al teclear para bsucar."));
    opciones->addWidget(CheckBoxDescatalogados);
    opciones->addWidget(chkDesactivarAutoscan);
    arriba->addLayout(opciones);
    // Autoscan is on while this box is unchecked. Backspace in the search box checks it (see
    // eventFilter).
    connect(chkDesactivarAutoscan, &QCheckBox::toggled, this, [this](bool on) { m_autoScan = !on; });
    // Toggling the box re-queries, because MontarSql reads this check when building the
    // discontinued filter.
    connect(CheckBoxDescatalogados, &QCheckBox::toggled, this,
            [this]() { ui::guardEvent([this]() { MostrarDatos(); }); });

    RGTarifaVentas = new TqvRadioGroup(this);
    RGTarifaVentas->setObjectName(QStringLiteral("RGTarifaVentas"));
    RGTarifaVentas->setTitle(QStringLiteral(" Tarifa Ventas "));
    RGTarifaVentas->setItems({QStringLiteral("Defecto"), QStringLiteral("Cliente")});
    arriba->addWidget(RGTarifaVentas);
    connect(RGTarifaVentas, &TqvRadioGroup::Click, this, [this]() { ui::guardEvent([this]() { elegirTarifa(); }); });
    LabelAlmacenStock = etiqueta(QStringLiteral("Almacén: "), this, "LabelAlmacenStock");
    arriba->addWidget(LabelAlmacenStock);
    arriba->addStretch();

    qvDBGridScan = new TqvDBGrid(this);
    qvDBGridScan->setObjectName(QStringLiteral("qvDBGridScan"));
    qvDBGridScan->setGuardarColumnas(false);
    qvDBGridScan->setEnterToTab(false);
    qvDBGridScan->setCasillasLogicas(true);
    qvDBGridScan->setSelectionBehavior(QAbstractItemView::SelectRows);
    qvDBGridScan->setEditTriggers(QAbstractItemView::NoEditTriggers);
    qvDBGridScan->setToolTip(QStringLiteral("Pulse Return o Doble-click\npara seleccionar elemento."));
    // Each row is 1.3 times the font height plus 4 pixels. For example, a height of 15 gives 15 *
    // 13 / 10 = 19, plus 4 = 23.
    qvDBGridScan->verticalHeader()->setDefaultSectionSize(qvDBGridScan->fontMetrics().height() * 13 / 10 + 4);
    qvDBGridScan->setDataSource(m_source.get());
    // A double-click on a row accepts the dialog, just as the Aceptar button does.
    connect(qvDBGridScan, &QAbstractItemView::doubleClicked, this, [this]() { BotonAceptar->click(); });
    connect(qvDBGridScan->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int logical) { ui::guardEvent([&]() { tituloPulsado(logical); }); });

    PopupMenuScan = new QMenu(this);
    PopupMenuScan->setObjectName(QStringLiteral("PopupMenuScan"));
    QAction *ascendente = PopupMenuScan->addAction(QStringLiteral("    Ordenar el Campo:  Ascendentemente"));
    QAction *descendente = PopupMenuScan->addAction(QStringLiteral("    Ordenar el Campo:  Descendentemente"));
    connect(ascendente, &QAction::triggered, this,
            [this]() { ui::guardEvent([this]() { OrdenarQuery(true, m_campoOrdenar); }); });
    connect(descendente, &QAction::triggered, this,
            [this]() { ui::guardEvent([this]() { OrdenarQuery(false, m_campoOrdenar); }); });

    auto *abajo = new QHBoxLayout;
    StaticTextNumeroRegistros = etiqueta(QStringLiteral("Nº Reg: "), this, "StaticTextNumeroRegistros");
    BotonF6 = new QPushButton(QStringLiteral("F6   Alta Rápida"), this);
    BotonF6->setObjectName(QStringLiteral("BotonF6"));
    BotonF6->hide();
    LabelComodin = etiqueta(QStringLiteral("El carácter comodín es % (similar a *)\nEjemplo: %Castellana%10%ofic"),
                            this, "LabelComodin");
    BotonAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    BotonAceptar->setObjectName(QStringLiteral("BotonAceptar"));
    BotonAceptar->setDefault(true);
    BotonCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BotonCancelar->setObjectName(QStringLiteral("BotonCancelar"));
    abajo->addWidget(StaticTextNumeroRegistros);
    abajo->addWidget(BotonF6);
    abajo->addWidget(LabelComodin);
    abajo->addStretch();
    abajo->addWidget(BotonAceptar);
    abajo->addWidget(BotonCancelar);
    connect(BotonAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(BotonCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // The F6 handler receives the search box and the current row's first column, or an empty
    // string when the query is closed or has no fields.
    connect(BotonF6, &QPushButton::clicked, this, [this]() {
        ui::guardEvent([this]() {
            if (OnBotonF6Click)
                OnBotonF6Click(wwIncrementalSearchScan,
                               m_query->active() && m_query->fieldCount() > 0 ? m_query->field(0).asString()
                                                                               : QString());
        });
    });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(arriba);
    layout->addWidget(qvDBGridScan, 1);
    layout->addLayout(abajo);

    connect(wwIncrementalSearchScan, &QLineEdit::textEdited, this,
            [this](const QString &texto) { ui::guardEvent([&]() { busquedaAutomatica(texto); }); });
    // Key presses on both the search box and the grid go through eventFilter first.
    wwIncrementalSearchScan->installEventFilter(this);
    qvDBGridScan->installEventFilter(this);
    // The width is the columns' (Preparar): the controls fit in it rather
    // than widen it.
    setMinimumWidth(AnchoVentanaScan(0, false));
    resize(600, 420);
}

TqvScan::~TqvScan()
{
    // Members are destroyed before the base dialog deletes its child widgets, so the grid outlives
    // m_source. Detaching it here keeps it from holding a source that is already gone.
    qvDBGridScan->setDataSource(nullptr);
    m_query->close();
    m_count->close();
}

void TqvScan::Inicializar(const TqvScanParametros &parametros)
{
    m_p = parametros;
    // Out-of-range modes are clamped, so 7 becomes scan mode (2).
    m_modo = std::clamp(parametros.Modo, 0, 2);
    m_textoBusqueda = parametros.TextoBusqueda;
    // Each "_" stands for one code character that the search ignores.
    if (m_p.CaracteresIgnorar != 0)
        m_textoBusqueda = QString(m_p.CaracteresIgnorar, QLatin1Char('_')) + m_textoBusqueda;

    // Format lines have the form "FIELD@WIDTH@TITLE". The grid gets them with tabs instead of '@'.
    // The combo gets everything from the title on. m_long sums the column widths for Preparar.
    ComboBoxOtrasBusquedas->clear();
    m_formatoCamposQuery.clear();
    m_long = 0;
    for (const QString &linea : m_p.FormatoCampos) {
        QString columna = linea;
        m_formatoCamposQuery << columna.replace(QLatin1Char('@'), QLatin1Char('\t'));
        ComboBoxOtrasBusquedas->addItem(linea.section(QLatin1Char('@'), 2));
        m_long += AnchoColumnaScan(linea);
    }
    m_origenDado = !m_p.OrigenFormatoCampos.isEmpty();
    // When no origin list is given, the query's own format list serves as the origin list.
    m_origenFormatoCamposQuery = m_origenDado ? m_p.OrigenFormatoCampos : m_formatoCamposQuery;

    for (TqvIBQuery *q : {m_query.get(), m_count.get()}) {
        q->setDatabase(m_p.Database);
        q->setTransaction(m_p.Transaccion);
    }
    m_partes = DescomponerConsulta(m_p.Sql, true);
    // Each given parameter is re-created in m_parametros with its name, type and value. Later
    // additions, such as the tariff code, therefore go into this copy and not into the caller's
    // list.
    m_parametros->clear();
    if (m_p.Parametros)
        for (int i = 0; i < m_p.Parametros->count(); ++i) {
            const ds::Param &dado = m_p.Parametros->at(i);
            m_parametros->add(dado.name(), dado.dataType()).setValue(dado.value());
        }

    // The first two column titles, cut to 7 characters, label F2 and F4. For example,
    // "Descripción" shows as "Descrip".
    const QString titulo1 = m_formatoCamposQuery.isEmpty() ? QString() : tituloDe(m_formatoCamposQuery.at(0));
    const QString titulo2 = m_formatoCamposQuery.size() > 1 ? tituloDe(m_formatoCamposQuery.at(1)) : QString();
    LabelF2->setText(QStringLiteral("   F2\n") + titulo1.left(7));
    LabelF4->setText(QStringLiteral("   F4\n") + titulo2.left(7));

    const bool grande = m_p.VentanaGrande;
    for (QWidget *w : {static_cast<QWidget *>(ComboBoxOtrasBusquedas), static_cast<QWidget *>(LabelOtrasBusquedas),
                       static_cast<QWidget *>(LabelComodin)})
        w->setVisible(grande);
    // In the small window without FuncionamientoGrande, the given text waits in m_auxTecleado. The
    // first query runs unfiltered, and MostrarDatos then writes the text into the box and
    // positions on it.
    if (!grande) {
        // The first query lists every row; the typed text only positions it.
        if (!m_p.FuncionamientoGrande) {
            m_auxTecleado = m_textoBusqueda;
            m_textoBusqueda.clear();
        } else {
            m_auxTecleado.clear();
        }
    }
    wwIncrementalSearchScan->clear();
    setWindowTitle(m_p.Caption);

    // The tariff choices show each tariff's code and name, and the default tariff starts selected.
    if (m_p.UsarDatosAuxiliares) {
        m_codigoTarifaVentas = m_p.CodigoTarifaVentas;
        m_codigoTarifaCliente = m_p.CodigoTarifaCliente;
        LabelAlmacenStock->setText(QStringLiteral("Almacén: ") + m_p.CodigoAlmacen + QLatin1Char(' ')
                                   + m_p.NombreAlmacen);
        RGTarifaVentas->setItems({QStringLiteral("   Defecto ") + m_p.CodigoTarifaVentas + QLatin1Char(' ')
                                      + m_p.NombreTarifaVentas,
                                  QStringLiteral("   Cliente   ") + m_p.CodigoTarifaCliente + QLatin1Char(' ')
                                      + m_p.NombreTarifaCliente});
        RGTarifaVentas->setItemIndex(0);
    } else {
        m_codigoTarifaVentas.clear();
        m_codigoTarifaCliente.clear();
        LabelAlmacenStock->hide();
        RGTarifaVentas->hide();
    }
    if (m_p.ControlEnRejilla)
        qvDBGridScan->setFocus();
    else
        wwIncrementalSearchScan->setFocus();
}

// An index outside the column list gives an empty field name.
QString TqvScan::campoColumna(int columna) const
{
    if (columna < 0 || columna >= m_formatoCamposQuery.size())
        return {};
    return campoDe(m_formatoCamposQuery.at(columna));
}

void TqvScan::ponerCaption()
{
    // For example, caption "Artículos" in mode 1 over table ARTICULOS gives "Artículos Búsqueda
    // por Nombre de ARTICULOS".
    setWindowTitle(m_p.Caption + kTituloModo[m_modo] + m_partes.Tabla);
    // With nothing selected, the combo shows the current mode as its placeholder.
    ComboBoxOtrasBusquedas->setCurrentIndex(-1);
    ComboBoxOtrasBusquedas->setPlaceholderText(kComboModo[m_modo]);
}

void TqvScan::ponerCampoBusqueda()
{
    // Code mode searches the first column, and every other mode searches the second.
    if (m_modo == 0)
        m_campoBusqueda = campoColumna(0);
    else
        m_campoBusqueda = campoColumna(1);
}

void TqvScan::Preparar()
{
    const bool tarifa = m_p.UsarDatosAuxiliares;
    // The width comes from the summed column widths plus room for the tariff group when it shows.
    resize(AnchoVentanaScan(m_long, tarifa), height());
    BotonF6->hide();
    if (m_p.TablaArticulos) {
        CheckBoxDescatalogados->show();
        BotonF6->setText(m_p.Compras ? QStringLiteral("F6   Alta Rápida") : QStringLiteral("F6   Ver Stocks"));
        BotonF6->show();
    } else if (m_p.TablaClientes) {
        CheckBoxDescatalogados->hide();
        BotonF6->setText(QStringLiteral("F6   Alta Rápida"));
        BotonF6->show();
    }
    // The second column searches (the first when it is the only one); code
    // mode searches the first.
    m_campoBusqueda = m_modo == 0 || m_formatoCamposQuery.size() < 2 ? campoColumna(0) : campoColumna(1);
    ponerCaption();
    // m_primeraVez is cleared only after this load, so the skip in MostrarDatos for an empty first
    // search applies to this call alone.
    m_cargando = true;
    MostrarDatos();
    m_cargando = false;
    m_primeraVez = false;
    // The box is filled only if MostrarDatos has not already put the waiting text there.
    if (wwIncrementalSearchScan->text().isEmpty())
        wwIncrementalSearchScan->setText(m_textoBusqueda);
}

void TqvScan::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The selection is queued until the event loop resumes after the show. For example, with 2
    // ignored characters and the text "__45", it selects "45" and leaves the underscores before
    // the cursor.
    if (m_p.CaracteresIgnorar != 0)
        QTimer::singleShot(0, this, [this]() {
            wwIncrementalSearchScan->setSelection(m_p.CaracteresIgnorar,
                                                  int(wwIncrementalSearchScan->text().size()) - m_p.CaracteresIgnorar);
        });
}

void TqvScan::MontarSql()
{
    // The search options come from the parameters. The discontinued filter applies only to the
    // article table while its box is unchecked.
    TqvOpcionesBusqueda opciones;
    opciones.Modo = static_cast<TqvModoBusqueda>(m_modo);
    opciones.Distinct = !m_p.ValoresRepetidos;
    opciones.FiltrarEmpresa = m_p.UsarEmpresa;
    opciones.FiltrarGrupo = m_p.UsarGrupoEmpresas;
    opciones.ValorGrupoEmpresas = m_p.ValorGrupoEmpresas;
    opciones.Compras = m_p.Compras;
    opciones.SinDescatalogados = m_p.TablaArticulos && !CheckBoxDescatalogados->isChecked();
    m_sentencia = MontarBusqueda(m_partes, opciones, m_textoBusqueda);
    // Both queries are closed before their SQL is replaced.
    m_query->close();
    m_count->close();
    m_query->setSql(m_sentencia.Lineas);
    m_count->setSql(m_sentencia.LineasContador);
    // The column formats are reapplied to the grid. If that fails, the message is shown but the
    // new statements stay in place.
    try {
        qvDBGridScan->setSelected(m_formatoCamposQuery);
    } catch (const std::exception &e) {
        ui::showMessage(QStringLiteral("Error formateando Campos\n") + QString::fromUtf8(e.what()));
    }
}

void TqvScan::MostrarDatos()
{
    // abrir is false only for the first load of a large window over articles or clients with no
    // text. In that case nothing opens and the count reads "¿?".
    const bool abrir = !(m_p.VentanaGrande && (m_p.TablaArticulos || m_p.TablaClientes) && m_primeraVez
                         && m_textoBusqueda.isEmpty());
    try {
        ds::withControlsDisabled(m_query.get(), [&]() {
            MontarSql();
            // The shared parameters are set first and the statement's own second, so the
            // statement's value wins for a name both define. Names a query does not use are
            // skipped.
            for (TqvIBQuery *q : {m_query.get(), m_count.get()}) {
                for (int i = 0; i < m_parametros->count(); ++i)
                    if (ds::Param *p = q->params().findParam(m_parametros->at(i).name()))
                        p->setValue(m_parametros->at(i).value());
                for (const auto &[nombre, valor] : m_sentencia.Parametros)
                    if (ds::Param *p = q->params().findParam(nombre))
                        p->setValue(valor);
            }
            // The count runs only when it is asked for, the list will open, and a count statement
            // exists. Its first field holds the number, and it is closed again at once.
            if (m_p.ContarRegistros && abrir && !m_sentencia.LineasContador.isEmpty()) {
                m_count->open();
                StaticTextNumeroRegistros->setText(QStringLiteral("Nº Reg: ") + m_count->field(0).asString());
                m_count->close();
            } else {
                StaticTextNumeroRegistros->setText(QStringLiteral("Nº Reg: ¿?"));
            }
            if (abrir)
                m_query->open();
        });
        if (abrir) {
            CargarOrigin();
            // Numeric columns get thousands grouping with up to two decimals, and dates get
            // day/month/year. Other types keep their format.
            for (ds::Field *f : m_query->fields()) {
                switch (f->dataType()) {
                case ds::FieldType::Float:
                case ds::FieldType::Integer:
                case ds::FieldType::LargeInt:
                    f->setDisplayFormat(QStringLiteral("#,##0.##"));
                    break;
                case ds::FieldType::Date:
                case ds::FieldType::DateTime:
                    f->setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
                    break;
                default:
                    break;
                }
            }
        }
    } catch (const fb::Error &e) {
        StaticTextNumeroRegistros->setText(QStringLiteral("Nº Reg: ¿?"));
        GestionErrorMostrarScan(QString::fromUtf8(e.what()));
        return;
    } catch (const std::exception &e) {
        StaticTextNumeroRegistros->setText(QStringLiteral("Nº Reg: ¿?"));
        GestionErrorMostrarScan(QStringLiteral("Error NO base datos: ") + QString::fromUtf8(e.what()));
        return;
    }
    // After a successful load, any waiting text moves into the box and the search text, and the
    // grid positions on it once.
    if (!m_auxTecleado.isEmpty()) {
        m_textoBusqueda = m_auxTecleado;
        wwIncrementalSearchScan->setText(m_auxTecleado);
        m_auxTecleado.clear();
        posicionar();
    }
}

void TqvScan::GestionErrorMostrarScan(const QString &texto)
{
    ui::showErrorBox(QStringLiteral("Error en el Scan, detalles:\n") + texto, this);
    m_query->close();
}

// For each select-list line, the expression is cut at the first comma or space, and the visible
// name is the alias after AS, or else the part after the first dot. For example, "A.NOMBRE AS
// DESCRIPCION," gives origin "A.NOMBRE" for field DESCRIPCION, and "A.CODIGO," gives "A.CODIGO"
// for CODIGO.
void TqvScan::CargarOrigin()
{
    qvDBGridScan->setSelected(m_formatoCamposQuery);
    for (QString linea : m_partes.Lineas) {
        linea = linea.trimmed();
        if (linea.startsWith(QStringLiteral("SELECT "), Qt::CaseInsensitive))
            linea = linea.mid(7).trimmed();
        if (linea.isEmpty())
            continue;
        const int fin = linea.indexOf(QRegularExpression(QStringLiteral("[, ]")));
        const QString expresion = fin < 0 ? linea : linea.left(fin);
        const int punto = expresion.indexOf(QLatin1Char('.'));
        const QString columna = punto < 0 ? expresion : expresion.mid(punto + 1);
        const int as = linea.indexOf(QStringLiteral(" AS "), 0, Qt::CaseInsensitive);
        QString visible = columna;
        if (as >= 0) {
            visible = linea.mid(as + 4).section(QRegularExpression(QStringLiteral("[,\\s]")), 0, 0, QString::SectionSkipEmpty);
            visible.remove(QRegularExpression(QStringLiteral("[,. ]")));
        }
        // Only fields that appear in the column formats get an origin, and the first matching
        // format ends the search.
        for (const QString &formato : std::as_const(m_formatoCamposQuery)) {
            if (campoDe(formato).compare(visible, Qt::CaseInsensitive) != 0)
                continue;
            if (ds::Field *f = m_query->findField(visible))
                f->setOrigin(expresion);
            break;
        }
    }
}

QStringList TqvScan::camposPermitidos() const
{
    // Both field names and origin expressions are accepted as sort keys.
    QStringList permitidos;
    for (ds::Field *f : m_query->fields())
        permitidos << f->fieldName() << f->origin();
    return permitidos;
}

void TqvScan::OrdenarQuery(bool Ascendente, const QString &Campo)
{
    // A blank field, or one not in the allowed list, only shows a message and leaves the query as
    // it was.
    if (Campo.trimmed().isEmpty() || !CampoOrdenable(Campo, camposPermitidos())) {
        ui::showMessage(QStringLiteral("Error, Imposible Ordenar por este Campo"));
        return;
    }
    ds::withControlsDisabled(m_query.get(), [&]() {
        m_query->close();
        // The SQL is replaced only when the ordered lines differ. The query is prepared and
        // reopened either way, and the origins are reloaded afterwards.
        const QStringList lineas = LineasOrdenadas(m_query->sql(), Campo, Ascendente);
        if (lineas != m_query->sql())
            m_query->setSql(lineas);
        m_query->PrepararQuery();
        m_query->open();
    });
    CargarOrigin();
}

void TqvScan::posicionar()
{
    // Nothing happens while the query is closed, no search column is set, or that column is
    // absent.
    const ds::Field *campo = m_query->active() && !m_campoBusqueda.isEmpty() ? m_query->findField(m_campoBusqueda)
                                                                              : nullptr;
    if (!campo)
        return;
    const QString texto = wwIncrementalSearchScan->text();
    // A column that is no text (a key searched by name) is positioned on
    // only by a text that is one of its values; any other text is on no row
    // of it, and the search itself says what holds it.
    if (!ds::isTextType(campo->dataType())) {
        // A text that does not convert to the column's type, such as "12a" for an integer key,
        // leaves the position unchanged.
        try {
            ds::value::toType(texto, campo->dataType(), 0, campo->fieldName());
        } catch (const ds::DataSetError &) {
            return;
        }
    }
    // This is a case-insensitive prefix search, so "gar" lands on the first row whose column
    // starts with "García".
    m_query->locate(m_campoBusqueda, texto, ds::LocateOption::CaseInsensitive | ds::LocateOption::PartialKey);
}

void TqvScan::PulsarBoton(int Modo)
{
    try {
        m_modo = std::clamp(Modo, 0, 2);
        ponerCaption();
        // Scan mode, like name mode, searches the second column.
        m_campoBusqueda = m_modo == 0 ? campoColumna(0) : campoColumna(1);
        // The box text is taken before positioning and re-querying, so both use what is typed.
        m_textoBusqueda = wwIncrementalSearchScan->text();
        posicionar();
        MostrarDatos();
        wwIncrementalSearchScan->setFocus();
    } catch (...) {
        // A mode change never fails the window.
    }
}

void TqvScan::otraBusqueda(int indice)
{
    // The origin list is used when one was given and the index falls within it. Otherwise the
    // query's format list is used, and '@' is turned into tabs because origin lines may still use
    // it.
    const QStringList &lista =
        m_origenDado && indice < m_origenFormatoCamposQuery.size() ? m_origenFormatoCamposQuery : m_formatoCamposQuery;
    QString campo = indice < lista.size() ? campoDe(QString(lista.at(indice)).replace(QLatin1Char('@'), QLatin1Char('\t')))
                                          : QString();
    // A blank field from the list falls back to the query column at the same index, which is empty
    // when the index is out of range.
    if (campo.isEmpty())
        campo = campoColumna(indice);
    m_campoBusqueda = campo;
    const QString item = ComboBoxOtrasBusquedas->itemText(indice);
    // Index 0 returns to code mode with the standard caption. Index 1 is a name search titled with
    // the item. Any later index is a scan that also asks for the text.
    if (indice == 0) {
        m_modo = 0;
        ponerCaption();
    } else if (indice == 1) {
        m_modo = 1;
        setWindowTitle(m_p.Caption + QStringLiteral(" Búsqueda por ") + item);
    } else {
        m_modo = 2;
        setWindowTitle(m_p.Caption + QStringLiteral(" Scan por ") + item);
        ui::DialogRequest request;
        request.kind = QStringLiteral("InputBox");
        request.caption = QStringLiteral("Scan por ") + item.toUpper();
        request.text = QStringLiteral("Cadena a Buscar");
        QString texto = wwIncrementalSearchScan->text();
        // The input dialog edits texto by reference. The box takes the new text only when the
        // dialog request reports acceptance.
        request.run = [&]() {
            bool ok = false;
            texto = QInputDialog::getText(this, request.caption, request.text, QLineEdit::Normal, texto, &ok);
            return ok ? 1 : 0;
        };
        if (ui::showDialog(request))
            wwIncrementalSearchScan->setText(texto);
    }
    // An unqualified field gets the query's qualifier, so "NOMBRE" with qualifier "A" becomes
    // "A.NOMBRE". MontarBusqueda reads it from m_partes on the next query.
    if (!campo.contains(QLatin1Char('.')))
        campo = m_partes.Cualificador + QLatin1Char('.') + campo;
    m_partes.ColumnaNombre = campo;
    m_textoBusqueda = wwIncrementalSearchScan->text();
    // The query re-runs only when there is text to search.
    if (!m_textoBusqueda.isEmpty()) {
        MostrarDatos();
        wwIncrementalSearchScan->setFocus();
    }
}

void TqvScan::busquedaAutomatica(const QString &texto)
{
    // Every edit first repositions within the rows already loaded. A large window with
    // FuncionamientoGrande stops there and never re-queries while typing.
    posicionar();
    if (m_p.VentanaGrande && m_p.FuncionamientoGrande)
        return;
    m_auxTecleado = texto;
    // Otherwise the text waits in m_auxTecleado, and the query re-runs only past 4 characters with
    // autoscan on. For example, "Garcí" re-queries, while "Garc" only positions.
    if (texto.size() > 4 && m_autoScan) {
        m_textoBusqueda = texto;
        m_auxTecleado.clear();
        MostrarDatos();
    }
}

void TqvScan::tituloPulsado(int columna)
{
    qvDBGridScan->setSelectedIndex(columna);
    // The sort key is the column's field, or the origin expression CargarOrigin recorded for it.
    m_campoOrdenar = campoColumna(columna);
    if (ds::Field *f = m_query->findField(m_campoOrdenar); f && !f->origin().isEmpty())
        m_campoOrdenar = f->origin();
    CargarOrigin();
    const QString titulo = columna < m_formatoCamposQuery.size() ? tituloDe(m_formatoCamposQuery.at(columna)) : QString();
    const QList<QAction *> acciones = PopupMenuScan->actions();
    acciones.at(0)->setText(QStringLiteral("Ordenar Ascendente por el Campo:   ") + titulo);
    acciones.at(1)->setText(QStringLiteral("Ordenar Descendente por el Campo:   ") + titulo);
    // The menu only pops up on a real screen, not on the offscreen platform.
    if (QApplication::platformName() != QLatin1String("offscreen"))
        PopupMenuScan->popup(QCursor::pos());
}

void TqvScan::elegirTarifa()
{
    // The tariff parameter is created as a string the first time. It takes the customer's code
    // when the second item is chosen, and the default code otherwise, including when nothing is
    // chosen.
    ds::Param *tarifa = m_parametros->findParam(QStringLiteral("ParCodigoTarifa"));
    if (!tarifa)
        tarifa = &m_parametros->add(QStringLiteral("ParCodigoTarifa"), ds::FieldType::String);
    tarifa->setValue(RGTarifaVentas->ItemIndex() == 1 ? m_codigoTarifaCliente : m_codigoTarifaVentas);
    MostrarDatos();
}

bool TqvScan::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *tecla = static_cast<QKeyEvent *>(event);
    bool tomada = true;
    ui::guardEvent([&]() {
        // The filter runs before the box handles the key, so the search text is the box's text
        // from before this key.
        m_textoBusqueda = wwIncrementalSearchScan->text();
        switch (tecla->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            BotonAceptar->click();
            break;
        case Qt::Key_F2:
            PulsarBoton(0);
            break;
        case Qt::Key_F4:
            PulsarBoton(1);
            break;
        case Qt::Key_F5:
            PulsarBoton(2);
            break;
        case Qt::Key_F6:
            BotonF6->click();
            break;
        // Down in the box moves the focus to the grid. In the grid, the key goes on so the grid
        // can move its row.
        case Qt::Key_Down:
            if (watched == wwIncrementalSearchScan)
                qvDBGridScan->setFocus();
            else
                tomada = false;
            break;
        // Backspace in the box turns autoscan off, yet the key still reaches the box to delete.
        case Qt::Key_Backspace:
            if (watched == wwIncrementalSearchScan)
                chkDesactivarAutoscan->setChecked(true);
            tomada = false;
            break;
        default:
            tomada = false;
        }
    });
    // A key this filter handled is consumed here; any other key goes to the base filter.
    return tomada || QDialog::eventFilter(watched, event);
}
