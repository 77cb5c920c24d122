/*
 * Lets the user build a filter for a grid's dataset one field at a time, or load and edit a saved
 * one. The caller registers fields with AnadirCampo, then calls Preparar with the grid and the
 * filter already applied. Choosing a field shows the value page that fits its type, prefilled from
 * the grid's current row. AplicarCampo then passes the typed values to m_filtro, which keeps both
 * the readable entries listed on the right and the where clause. A lookup over FILTROSBUSQUEDAS,
 * limited to the list's name and to public or own filters, loads a saved filter through
 * cargarFiltro, and Modo Experto edits the where clause as text.
 */
#include "app/DialogoFiltrar.h"
#include "app/ConstructorFiltro.h"

#include "app/DialogoAviso.h"
#include "app/DialogoConfirmarProceso.h"
#include "app/FiltrosGuardados.h"
#include "app/ModuloDatos.h"
#include "app/Varios.h"
#include "components/qvCalendario.h"
#include "components/qvDBEditLookupSrc.h"
#include "components/qvDBGrid.h"
#include "components/qvIBDataSet.h"
#include "components/qvIBQuery.h"
#include "components/qvRxMemoryData.h"
#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/Params.h"
#include "platform/system/DecimalSeparator.h"
#include "platform/ui/DialogSeam.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/MessageBox.h"

#include "components/qvFiltroTecleo.h"
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// A memo dialog over some lines; the lines as left when it closes.
QStringList editarLineas(QWidget *parent, const QString &titulo, const QStringList &lineas)
{
    TqvDialogo memo(parent);
    memo.setWindowTitle(titulo);
    memo.resize(600, 400);
    auto *rotulo = new QLabel(QStringLiteral("Cl\u00E1usula Where"), &memo);
    auto *texto = new QPlainTextEdit(&memo);
    texto->setObjectName(QStringLiteral("MemoWhere"));
    rotulo->setBuddy(texto);
    // The lines are stored with the saved filter.
    TqvFiltroTecleo::InstalarTextoGuardable(texto);
    texto->setPlainText(lineas.join(QLatin1Char('\n')));
    auto *cerrar = new QPushButton(QStringLiteral("&Aceptar"), &memo);
    QObject::connect(cerrar, &QPushButton::clicked, &memo, &QDialog::accept);
    auto *layout = new QVBoxLayout(&memo);
    layout->addWidget(rotulo);
    layout->addWidget(texto);
    layout->addWidget(cerrar, 0, Qt::AlignRight);
    ui::DialogRequest request;
    request.kind = QStringLiteral("Memo");
    request.caption = titulo;
    request.text = lineas.join(QLatin1Char('\n'));
    // The memo widget itself travels with the request, as well as the callback that runs it.
    request.dialog = &memo;
    request.run = [&]() { return memo.exec(); };
    // Closed by "Aceptar" the lines are the ones left; otherwise they stay
    // as they were.
    QStringList resultado = lineas;
    if (ui::showDialog(request) == QDialog::Accepted)
        resultado = LineasTexto(texto->toPlainText());
    return resultado;
}

// "Desde Valor:" and "Hasta Valor:": a typed "." or "," is the program's
// decimal separator, and a second one is refused. Their picture takes a
// number only: a sign, digits with thousands and decimal separators, an
// exponent, or the number in parentheses; any other key is refused.
class EditNumerico : public QLineEdit {
public:
    explicit EditNumerico(QWidget *parent)
        : QLineEdit(parent)
    {
        // The pattern is matched against the whole text, and every part of it is optional. An
        // empty box or a lone sign is accepted, and so are "-1.234,5e3" and "(12)".
        setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[-+]?\\(?[0-9.,]*([eE][-+]?[0-9]*)?\\)?")), this));
        // Typing and pasting go through the one text filter; what is no
        // number the picture drops, a euro sign or an emoji as a letter.
        TqvFiltroTecleo::Instalar(this, [](const QString &Insertado) { return Insertado; });
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        const QString tecla = event->text();
        if (tecla != QLatin1String(".") && tecla != QLatin1String(",")) {
            QLineEdit::keyPressEvent(event);
            return;
        }
        // Example with ',' as the separator: with text "12,5" and no selection, the key is
        // refused. With all of "12,5" selected, resto is empty and the key is typed as ','.
        const QChar separador = decimals::separator();
        // What stays of the text once the key replaces the selection.
        QString resto = text();
        if (hasSelectedText())
            resto.remove(selectionStart(), selectedText().size());
        if (resto.contains(separador)) {
            event->accept();
            return;
        }
        // The replacement event keeps the key code, modifiers, repeat flag and count, and changes
        // only the text. QLineEdit therefore inserts the separator as if it had been typed.
        QKeyEvent sustituta(event->type(), event->key(), event->modifiers(), QString(separador), event->isAutoRepeat(),
                            event->count());
        QLineEdit::keyPressEvent(&sustituta);
    }
};

// A number of the row as the bounds are typed: a plain float's "." is the
// decimal separator there (the bounds read "." as a thousands separator).
QString textoNumerico(const ds::Field &campo)
{
    QString texto = campo.text();
    // Only plain floats are changed; a field with its own text handler keeps its text. With ',' as
    // the separator, "3.5" becomes "3,5".
    if (campo.dataType() == ds::FieldType::Float && !campo.onGetText)
        texto.replace(QLatin1Char('.'), decimals::separator());
    return texto;
}

QPushButton *boton(const QString &texto, QWidget *parent, const char *nombre, const QString &hint = {})
{
    auto *b = new QPushButton(texto, parent);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setToolTip(hint);
    return b;
}

} // namespace

TFormDialogoFiltrar::TFormDialogoFiltrar(QWidget *parent)
    : TqvDialogo(parent)
{
    setObjectName(QStringLiteral("FormDialogoFiltrar"));
    setWindowTitle(QStringLiteral("Filtrar Información"));

    auto *arriba = new QHBoxLayout;
    arriba->addWidget(new QLabel(QStringLiteral("Filtro Actual: "), this));
    qvDBEditLookupNombreFiltro = new TqvDBEditLookup(this);
    qvDBEditLookupNombreFiltro->setObjectName(QStringLiteral("qvDBEditLookupNombreFiltro"));
    qvDBEditLookupNombreFiltro->setFixedWidth(260);
    // The two parameters are filled in by enlazarBusquedaFiltros, once Preparar knows the list
    // name.
    qvDBEditLookupNombreFiltro->setSQL(
        {QStringLiteral("SELECT NOMBREFILTRO,"),
         QStringLiteral("  NOMBREQUERY, IDFILTROSBUSQUEDAS, CAMPOSSELECCIONADOS, CLAUSULAWHERE, CAMPOSORDENACION,"
                        " COLUMNASGRIDVISUALIZAR, PRIVADO, FILTRODEFECTO, USUARIOALTA, OBSERVACIONES"),
         QStringLiteral("FROM FILTROSBUSQUEDAS"),
         QStringLiteral("WHERE (NombreQuery = :ParNombreQuery) And ( (Privado = 0) Or ( (Privado = 1) And "
                        "(UsuarioAlta = :ParUsuarioAlta) ) )"),
         QStringLiteral("ORDER BY NOMBREFILTRO;")});
    qvDBEditLookupNombreFiltro->setFormatoCampos({QStringLiteral("NOMBREFILTRO@35@Filtro")});
    qvDBEditLookupNombreFiltro->Caption_Ventana = QStringLiteral("Filtros");
    // Confirming a choice in the lookup loads that filter into the dialog.
    qvDBEditLookupNombreFiltro->OnConfirmarCambios = [this](TqvDBEditLookup &) { cargarFiltro(); };
    // "Nuevo Filtro" names no saved filter: however the search is opened
    // ("Seleccionar Filtro", F2, F4 or F5 in the box), it starts from every
    // filter of the list.
    qvDBEditLookupNombreFiltro->Texto_Sin_Valor = QStringLiteral("Nuevo Filtro");
    arriba->addWidget(qvDBEditLookupNombreFiltro);
    BotonSeleccionarFiltro =
        boton(QStringLiteral("Seleccionar &Filtro"), this, "BotonSeleccionarFiltro", QStringLiteral("Recuperar Filtro Almacenado"));
    arriba->addWidget(BotonSeleccionarFiltro);
    arriba->addStretch();
    connect(BotonSeleccionarFiltro, &QPushButton::clicked, this,
            ui::guarded([this](auto &&...) { qvDBEditLookupNombreFiltro->Scan(0); }));

    auto *izquierda = new QVBoxLayout;
    izquierda->addWidget(new QLabel(QStringLiteral("Campos Disponibles"), this));
    ListBoxOrigenCampos = new QListWidget(this);
    ListBoxOrigenCampos->setObjectName(QStringLiteral("ListBoxOrigenCampos"));
    izquierda->addWidget(ListBoxOrigenCampos);
    connect(ListBoxOrigenCampos, &QListWidget::itemClicked, this,
            ui::guarded([this](QListWidgetItem *item) { ElegirCampo(ListBoxOrigenCampos->row(item)); }));

    auto *centro = new QVBoxLayout;
    centro->addWidget(new QLabel(QStringLiteral("Campo seleccionado"), this));
    EditCampoSeleccionado = new QLineEdit(this);
    EditCampoSeleccionado->setObjectName(QStringLiteral("EditCampoSeleccionado"));
    EditCampoSeleccionado->setReadOnly(true);
    EditCampoSeleccionado->setEnabled(false);
    centro->addWidget(EditCampoSeleccionado);
    QPushButton *borrarTodo = boton(QStringLiteral("Borrar Todo el Filtro"), this, "BotonBorrarTodo");
    QPushButton *aplicar = boton(QStringLiteral("Aplicar Campo Seleccionado al Filtro"), this, "BotonAplicarCampo");
    QPushButton *borrar = boton(QStringLiteral("Borrar Campo del Filtro Seleccionado"), this, "BotonBorrarCampo");
    for (QPushButton *b : {borrarTodo, aplicar, borrar})
        centro->addWidget(b);
    connect(borrarTodo, &QPushButton::clicked, this, ui::guarded([this](auto &&...) {
                // The list on the right is redrawn after m_filtro changes, as after every change
                // to its entries.
                m_filtro.BorrarTodo();
                mostrarLista();
            }));
    connect(aplicar, &QPushButton::clicked, this, ui::guarded([this](auto &&...) { AplicarCampo(); }));
    connect(borrar, &QPushButton::clicked, this, ui::guarded([this](auto &&...) { borrarSeleccionado(); }));

    PaginasValores = new QStackedWidget(this);
    auto *texto = new QGroupBox(QStringLiteral("Texto"), this);
    auto *lt = new QGridLayout(texto);
    lt->addWidget(new QLabel(QStringLiteral("Información a Buscar"), texto), 0, 0, 1, 2);
    EditTexto = new QLineEdit(texto);
    EditTexto->setObjectName(QStringLiteral("EditTexto"));
    EditTexto->setClearButtonEnabled(true);
    TqvFiltroTecleo::InstalarTextoGuardable(EditTexto);
    lt->addWidget(EditTexto, 1, 0, 1, 2);
    RadioIgual = new QRadioButton(QStringLiteral("Igual"), texto);
    RadioDistinto = new QRadioButton(QStringLiteral("Distinto"), texto);
    // Igual starts checked, so AplicarCampo passes false for "distinct" unless Distinto is chosen.
    RadioIgual->setChecked(true);
    lt->addWidget(RadioIgual, 2, 0);
    lt->addWidget(RadioDistinto, 2, 1);
    lt->addWidget(new QLabel(QStringLiteral("Comodines:\n*  Cualquier Letra\n?  Una Letra"), texto), 3, 0, 1, 2);
    // Return in the text box applies the chosen field at once.
    connect(EditTexto, &QLineEdit::returnPressed, this, ui::guarded([this](auto &&...) { AplicarCampo(); }));

    auto *numeros = new QGroupBox(QStringLiteral("Numéricos"), this);
    auto *ln = new QGridLayout(numeros);
    EditDesde = new EditNumerico(numeros);
    EditDesde->setObjectName(QStringLiteral("EditDesde"));
    EditHasta = new EditNumerico(numeros);
    EditHasta->setObjectName(QStringLiteral("EditHasta"));
    for (QLineEdit *e : {EditDesde, EditHasta})
        e->setClearButtonEnabled(true);
    ln->addWidget(new QLabel(QStringLiteral("Desde Valor:"), numeros), 0, 0);
    ln->addWidget(EditDesde, 0, 1);
    ln->addWidget(new QLabel(QStringLiteral("Hasta Valor:"), numeros), 1, 0);
    ln->addWidget(EditHasta, 1, 1);
    // Return moves from Desde to Hasta, and Return in Hasta applies the field.
    connect(EditDesde, &QLineEdit::returnPressed, EditHasta, qOverload<>(&QWidget::setFocus));
    connect(EditHasta, &QLineEdit::returnPressed, this, ui::guarded([this](auto &&...) { AplicarCampo(); }));

    auto *fechas = new QGroupBox(QStringLiteral("Fechas"), this);
    auto *lf = new QGridLayout(fechas);
    FechaDesde = new QDateEdit(fechas);
    FechaHasta = new QDateEdit(fechas);
    for (QDateEdit *f : {FechaDesde, FechaHasta}) {
        // Both date boxes share the same lower bound, popup calendar, day/month/year display and
        // the TqvCalendario::Espanol setup.
        f->setMinimumDate(QDate(1999, 1, 1));
        f->setCalendarPopup(true);
        f->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        TqvCalendario::Espanol(f);
    }
    lf->addWidget(new QLabel(QStringLiteral("Desde Fecha:"), fechas), 0, 0);
    lf->addWidget(FechaDesde, 0, 1);
    lf->addWidget(new QLabel(QStringLiteral("Hasta Fecha:"), fechas), 1, 0);
    lf->addWidget(FechaHasta, 1, 1);

    auto *logico = new QGroupBox(QStringLiteral("Lógico"), this);
    auto *ll = new QVBoxLayout(logico);
    ll->addWidget(new QLabel(QStringLiteral("Seleccione valor:"), logico));
    ComboLogico = new QComboBox(logico);
    ComboLogico->addItem(QStringLiteral("Verdadero"), 1);
    ComboLogico->addItem(QStringLiteral("Falso"), 0);
    ll->addWidget(ComboLogico);
    // The pages must stay in this order, because paginaDe's values are used directly as indexes of
    // this stack.
    for (QWidget *p : {static_cast<QWidget *>(texto), static_cast<QWidget *>(numeros), static_cast<QWidget *>(fechas),
                       static_cast<QWidget *>(logico)})
        PaginasValores->addWidget(p);
    // Hidden until a field with a value page is chosen.
    PaginasValores->hide();
    centro->addWidget(PaginasValores);
    centro->addStretch();

    auto *derecha = new QVBoxLayout;
    derecha->addWidget(new QLabel(QStringLiteral("Líneas del Filtro Actual"), this));
    ListBoxFiltro = new QListWidget(this);
    ListBoxFiltro->setObjectName(QStringLiteral("ListBoxFiltro"));
    ListBoxFiltro->setToolTip(QStringLiteral("Composición del Filtro Actual"));
    derecha->addWidget(ListBoxFiltro);
    connect(ListBoxFiltro, &QListWidget::itemDoubleClicked, this, ui::guarded([this](auto &&...) {
                // A double-click makes the row current, and that is the row borrarSeleccionado
                // removes after the confirmation.
                if (ConfirmarProceso(QStringLiteral("Confirmación"), QStringLiteral("\n\r    ¿Desea Borrar este Filtro?")))
                    borrarSeleccionado();
            }));
    BotonModoExperto = boton(QStringLiteral("Modo Experto"), this, "BotonModoExperto");
    BotonGuardar = boton(QStringLiteral("&Guardar"), this, "BotonGuardar", QStringLiteral("Almacena las modificaciones del filtro"));
    derecha->addWidget(BotonModoExperto);
    derecha->addWidget(BotonGuardar);
    connect(BotonModoExperto, &QPushButton::clicked, this, ui::guarded([this](auto &&...) { modoExperto(); }));
    connect(BotonGuardar, &QPushButton::clicked, this, ui::guarded([this](auto &&...) { Guardar(); }));

    auto *medio = new QHBoxLayout;
    medio->addLayout(izquierda, 1);
    medio->addLayout(centro, 1);
    medio->addLayout(derecha, 1);

    auto *abajo = new QHBoxLayout;
    QPushButton *observaciones = boton(QStringLiteral("Modificar Observaciones"), this, "BotonObservaciones");
    connect(observaciones, &QPushButton::clicked, this, ui::guarded([this](auto &&...) {
                editarLineas(this, QStringLiteral("Modifique las observaciones"), {});
            }));
    BotonAceptar = boton(QStringLiteral("&Aceptar"), this, "BotonAceptar");
    BotonCancelar = boton(QStringLiteral("&Cancelar"), this, "BotonCancelar");
    // Without auto-default, neither button becomes the Return button when it has focus. Return is
    // left to the edit boxes and to keyPressEvent.
    BotonAceptar->setAutoDefault(false);
    BotonCancelar->setAutoDefault(false);
    connect(BotonAceptar, &QPushButton::clicked, this, ui::guarded([this](auto &&...) { aceptar(); }));
    // Cancelar rejects directly, while Aceptar goes through aceptar().
    connect(BotonCancelar, &QPushButton::clicked, this, &QDialog::reject);
    abajo->addWidget(observaciones);
    abajo->addStretch();
    abajo->addWidget(BotonAceptar);
    abajo->addWidget(BotonCancelar);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(arriba);
    layout->addLayout(medio, 1);
    layout->addLayout(abajo);
    resize(820, 460);
}

TFormDialogoFiltrar::~TFormDialogoFiltrar() = default;

// The four lists grow together, so a row of ListBoxOrigenCampos is also an index into the titles,
// field names and origins. An empty origin marks a field that cannot be filtered.
void TFormDialogoFiltrar::AnadirCampo(const QString &Titulo, const QString &Nombre, const QString &Origen)
{
    m_titulos << Titulo;
    m_nombres << Nombre;
    m_origenes << Origen;
    ListBoxOrigenCampos->addItem(Titulo);
}

void TFormDialogoFiltrar::Preparar(TqvDBGrid *Grid, const QStringList &FiltroAplicado,
                                   const QStringList &SentenciaWhere)
{
    // Records the grid and takes the list name from the grid's dataset, or an empty name when
    // there is none. It then loads the applied filter, and the lookup text, NumeroFiltro -1 and
    // the "Guardar" caption mark the filter as not yet saved.
    m_grid = Grid;
    ds::DataSet *lista = Grid ? Grid->DataSet() : nullptr;
    m_nombreLista = lista ? lista->objectName() : QString();
    setWindowTitle(CaptionDialogoFiltrar(m_nombreLista));
    m_filtro.Entradas = FiltroAplicado;
    m_filtro.ClausulaWhere = SentenciaWhere;
    mostrarLista();
    qvDBEditLookupNombreFiltro->setText(qvDBEditLookupNombreFiltro->Texto_Sin_Valor);
    NuevoFiltro = true;
    NumeroFiltro = -1;
    BotonGuardar->setText(QStringLiteral("Guardar"));
    // This comes last, because the lookup's ParNombreQuery parameter takes the m_nombreLista set
    // above.
    enlazarBusquedaFiltros();
}

void TFormDialogoFiltrar::enlazarBusquedaFiltros()
{
    // The saved filters are read where "Guardar" stores them, whatever kind
    // of dataset the list is; the list's own database only stands in where
    // there is no shared saved-filter dataset.
    const ds::SqlDataSet *origen = filtrosBusquedas();
    // Falls back to the grid's dataset only when it is an SQL dataset. With neither, the lookup
    // keeps whatever database it had, but its parameters are still set.
    if (!origen || !origen->database())
        origen = dynamic_cast<const ds::SqlDataSet *>(m_grid ? m_grid->DataSet() : nullptr);
    if (origen && origen->database()) {
        qvDBEditLookupNombreFiltro->setDataBase(origen->database());
        qvDBEditLookupNombreFiltro->setTransaccion(origen->transaction());
    }
    qvDBEditLookupNombreFiltro->ParamByName(QStringLiteral("ParNombreQuery"))->setValue(m_nombreLista);
    qvDBEditLookupNombreFiltro->ParamByName(QStringLiteral("ParUsuarioAlta"))->setValue(UsuarioActivo);
}

void TFormDialogoFiltrar::aceptar()
{
    accept();
}

bool TFormDialogoFiltrar::Aceptable()
{
    // True when there is no AlAceptar handler; otherwise the handler decides from the current
    // where clause.
    return !AlAceptar || AlAceptar(m_filtro.ClausulaWhere);
}

void TFormDialogoFiltrar::activarColumna(const QString &Nombre)
{
    if (!m_grid)
        return;
    const QStringList columnas = m_grid->Selected();
    for (int i = 0; i < columnas.size(); ++i) {
        // The grid's selected entries are tab-separated. Only the text before the first tab is
        // compared, and the first match becomes the selected index. Without a grid, nothing
        // changes.
        if (columnas.at(i).section(QLatin1Char('\t'), 0, 0) == Nombre) {
            m_grid->setSelectedIndex(i);
            return;
        }
    }
}

void TFormDialogoFiltrar::mostrarLista()
{
    // ListBoxFiltro's rows stay in step with m_filtro.Entradas, which borrarSeleccionado relies on
    // when it removes an entry by row.
    ListBoxFiltro->clear();
    ListBoxFiltro->addItems(m_filtro.Entradas);
}

int TFormDialogoFiltrar::paginaDe(const ds::Field *campo) const
{
    // A null field (no grid, no dataset or no matching name) and any unlisted type have no value
    // page, so the result is -1.
    if (!campo)
        return -1;
    switch (campo->dataType()) {
    case ds::FieldType::String:
    case ds::FieldType::Memo:
        return Texto;
    case ds::FieldType::Boolean:
        return Logico;
    case ds::FieldType::SmallInt:
    case ds::FieldType::Integer:
    case ds::FieldType::LargeInt:
    case ds::FieldType::Float:
        return Numericos;
    case ds::FieldType::Date:
    case ds::FieldType::DateTime:
        return Fechas;
    default:
        return -1;
    }
}

bool TFormDialogoFiltrar::ElegirCampo(int Indice)
{
    // Out-of-range rows are ignored and leave the current choice in place.
    if (Indice < 0 || Indice >= m_titulos.size())
        return false;
    // These are shown before the origin check; limpiarCampo hides them again if the field is
    // refused.
    PaginasValores->show();
    EditCampoSeleccionado->setEnabled(true);
    if (m_origenes.at(Indice).isEmpty()) {
        // The notice names the field by its field name, not by its title.
        Aviso(QStringLiteral("\t\n\t\nCampo no Válido"), QStringLiteral("No se puede Filtrar por el campo: ") + m_nombres.at(Indice));
        limpiarCampo();
        return false;
    }
    m_campo = Indice;
    ListBoxOrigenCampos->setCurrentRow(Indice);
    EditCampoSeleccionado->setText(m_titulos.at(Indice));
    ds::DataSet *set = m_grid ? m_grid->DataSet() : nullptr;
    // The field is looked up by name in the grid's dataset. It can be null, which paginaDe turns
    // into -1.
    ds::Field *campo = set ? set->findField(m_nombres.at(Indice)) : nullptr;
    activarColumna(m_nombres.at(Indice));
    const int pagina = paginaDe(campo);
    // With no value page, the field still stays chosen, so AplicarCampo adds it as an entry with
    // no condition.
    if (pagina < 0) {
        PaginasValores->hide();
        return true;
    }
    PaginasValores->setCurrentIndex(pagina);
    // Defaults come from the current row only when the dataset is open and not empty. Otherwise
    // text starts empty, numbers start at "0" and dates start at today.
    const bool hayFila = set && set->active() && !set->isEmpty();
    const QVariant valor = hayFila ? campo->value() : QVariant();
    switch (pagina) {
    case Texto:
        EditTexto->setText(hayFila && !campo->isNull() ? campo->asString() : QString());
        EditTexto->setFocus();
        break;
    case Numericos:
        EditDesde->setText(hayFila && !campo->isNull() ? textoNumerico(*campo) : QStringLiteral("0"));
        // Hasta copies Desde, so both bounds start at the row's number, or both at "0".
        EditHasta->setText(EditDesde->text());
        EditDesde->setFocus();
        break;
    case Fechas: {
        const QDate fecha = hayFila && !campo->isNull() ? campo->asDateTime().date() : QDate::currentDate();
        FechaDesde->setDate(fecha);
        FechaHasta->setDate(fecha);
        FechaDesde->setFocus();
        break;
    }
    case Logico:
        // Always starts at Verdadero, whatever the row holds.
        ComboLogico->setCurrentIndex(0);
        break;
    }
    return true;
}

void TFormDialogoFiltrar::limpiarCampo()
{
    // With m_campo at -1, AplicarCampo does nothing until another field is chosen.
    m_campo = -1;
    ListBoxOrigenCampos->setCurrentRow(-1);
    PaginasValores->hide();
    EditCampoSeleccionado->clear();
    EditCampoSeleccionado->setEnabled(false);
}

void TFormDialogoFiltrar::AplicarCampo()
{
    if (m_campo < 0)
        return;
    const QString origen = m_origenes.at(m_campo);
    const QString titulo = m_titulos.at(m_campo);
    ds::DataSet *set = m_grid ? m_grid->DataSet() : nullptr;
    // The page is worked out again from the field's type, so it matches the page ElegirCampo
    // showed.
    const int pagina = paginaDe(set ? set->findField(m_nombres.at(m_campo)) : nullptr);
    switch (pagina) {
    case Texto:
        m_filtro.AnadirTexto(origen, titulo, EditTexto->text(), RadioDistinto->isChecked());
        break;
    case Numericos:
        if (!m_filtro.AnadirNumerico(origen, titulo, EditDesde->text(), EditHasta->text())) {
            // The notice names the box, which keeps its text and the focus.
            const bool desde = !EditDesde->text().trimmed().isEmpty() && ::NumeroFiltro(EditDesde->text()).isEmpty();
            QLineEdit *mal = desde ? EditDesde : EditHasta;
            Aviso(QStringLiteral("Error"), QStringLiteral("El valor indicado no es un número.\r\n\r\n%1 \"%2\"")
                                               .arg(desde ? QStringLiteral("Desde Valor:") : QStringLiteral("Hasta Valor:"),
                                                    mal->text().trimmed()));
            mal->setFocus();
            mal->selectAll();
            return;
        }
        break;
    case Fechas:
        m_filtro.AnadirFechas(origen, titulo, FechaDesde->date(), FechaHasta->date());
        break;
    case Logico:
        // The combo's data is 1 for Verdadero and 0 for Falso.
        m_filtro.AnadirLogico(origen, titulo, ComboLogico->currentData().toInt() == 1);
        break;
    default:
        // A field without a value page: an entry with no condition.
        m_filtro.Entradas << titulo + QStringLiteral(" () ");
        break;
    }
    // After a successful apply, the list is redrawn and the choice cleared. A refused number
    // returns earlier and keeps both.
    mostrarLista();
    limpiarCampo();
}

void TFormDialogoFiltrar::borrarSeleccionado()
{
    const int fila = ListBoxFiltro->currentRow();
    // Nothing is removed when no row is current.
    if (fila < 0)
        return;
    m_filtro.Borrar(fila);
    mostrarLista();
}

void TFormDialogoFiltrar::modoExperto()
{
    // The entries on the right are left as they are; only the where clause is edited.
    m_filtro.ClausulaWhere =
        editarLineas(this, QStringLiteral("Modifique la Claúsula \"Where\""), m_filtro.ClausulaWhere);
}

void TFormDialogoFiltrar::cargarFiltro()
{
    TqvRxMemoryData *fila = qvDBEditLookupNombreFiltro->DataSetResultado();
    // NuevoFiltro is set first, so the filter counts as new unless the saved record is found
    // below.
    NuevoFiltro = true;
    // A record for another list is refused before anything is copied, and the dialog keeps its
    // filter and NumeroFiltro.
    if (fila->fieldByName(QStringLiteral("NOMBREQUERY")).asString() != m_nombreLista) {
        ui::showMessage(QStringLiteral("El formato no era el esperado"));
        BotonGuardar->setText(QStringLiteral("Guardar"));
        return;
    }
    // Each text column of the record is split into lines: grid columns, entries, where clause and
    // sort fields.
    ColumnasGrid = LineasTexto(fila->fieldByName(QStringLiteral("COLUMNASGRIDVISUALIZAR")).asString());
    m_filtro.Entradas = LineasTexto(fila->fieldByName(QStringLiteral("CAMPOSSELECCIONADOS")).asString());
    m_filtro.ClausulaWhere = LineasTexto(fila->fieldByName(QStringLiteral("CLAUSULAWHERE")).asString());
    CamposOrdenacion = LineasTexto(fila->fieldByName(QStringLiteral("CAMPOSORDENACION")).asString());
    NumeroFiltro = fila->fieldByName(QStringLiteral("IDFILTROSBUSQUEDAS")).asInteger();
    mostrarLista();
    // Guardar becomes "Cambiar", and the filter stops being new, only when the shared saved-filter
    // dataset is open and holds the record's id.
    if (TqvIBDataSet *filtros = filtrosAbiertos()) {
        filtros->refresh();
        if (filtros->locate(QStringLiteral("IDFILTROSBUSQUEDAS"), NumeroFiltro)) {
            NuevoFiltro = false;
            BotonGuardar->setText(QStringLiteral("Cambiar"));
        }
    }
}

void TFormDialogoFiltrar::keyPressEvent(QKeyEvent *event)
{
    // Escape goes through Cancelar, so it rejects just as the button does.
    if (event->key() == Qt::Key_Escape) {
        BotonCancelar->click();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Return in Desde Fecha moves to Hasta Fecha; in Hasta Fecha it applies the field.
        if (FechaDesde->hasFocus()) {
            FechaHasta->setFocus();
            return;
        }
        if (FechaHasta->hasFocus()) {
            ui::guardEvent([this]() { AplicarCampo(); });
            return;
        }
        // Return anywhere else is swallowed, so QDialog's own Return handling never closes the
        // dialog through a default button.
        return;
    }
    QDialog::keyPressEvent(event);
}
