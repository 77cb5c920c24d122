/*
 * Builds a three-page dialog for saving a filter: name, notes and the two marks on the first page,
 * then one PanelListasEmparejadas for grid columns and one for sort fields. The caller fills both
 * panels through IntroducirColumnasDisonibles before showing it. Aceptar copies the chosen column
 * entries into ColumnasGridVisualizar, while the sort choice is read later through
 * ValoresVisualizoOrden. An event filter on the default-filter box ties it to the private box.
 */
#include "app/InsertarFiltroQuery.h"

#include "app/PanelListasEmparejadas.h"
#include "components/qvFiltroTecleo.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Entries are tab-separated, with the field name first and the title third; a shorter entry yields
// an empty string.
QString tituloDe(const QString &entrada)
{
    return entrada.section(QLatin1Char('\t'), 2, 2);
}

QString campoDe(const QString &entrada)
{
    return entrada.section(QLatin1Char('\t'), 0, 0);
}

} // namespace

TFormInsertarFiltro::TFormInsertarFiltro(QWidget *parent) : TqvDialogo(parent)
{
    setObjectName(QStringLiteral("FormInsertarFiltro"));
    setWindowTitle(QStringLiteral("Insertar Filtro Actual"));
    Paginas = new QTabWidget(this);

    auto *datos = new QWidget;
    auto *formulario = new QFormLayout(datos);
    EditNombre = new QLineEdit(datos);
    EditNombre->setObjectName(QStringLiteral("EditNombre"));
    EditNombre->setMaxLength(50);
    TqvFiltroTecleo::InstalarTextoGuardable(EditNombre);
    MemoObservaciones = new QPlainTextEdit(datos);
    MemoObservaciones->setObjectName(QStringLiteral("MemoObservaciones"));
    TqvFiltroTecleo::InstalarTextoGuardable(MemoObservaciones);
    // The saved filter's notes column takes 1,024 characters.
    TqvFiltroTecleo::LimitarVarias(MemoObservaciones, 1024);
    CheckBoxPrivado = new QCheckBox(QStringLiteral(" Filtro Privado"), datos);
    CheckBoxPrivado->setObjectName(QStringLiteral("CheckBoxPrivado"));
    CheckBoxActivo = new QCheckBox(QStringLiteral(" Filtro Activo"), datos);
    CheckBoxActivo->setObjectName(QStringLiteral("CheckBoxActivo"));
    // Watched so that eventFilter sees when focus leaves this box.
    CheckBoxActivo->installEventFilter(this);
    formulario->addRow(QStringLiteral("Nombre"), EditNombre);
    formulario->addRow(QStringLiteral("Observaciones"), MemoObservaciones);
    formulario->addRow(QString(), CheckBoxPrivado);
    formulario->addRow(QString(), CheckBoxActivo);
    Paginas->addTab(datos, QStringLiteral("&1 Datos Principales"));

    ListasColumnas = new PanelListasEmparejadas;
    ListasColumnas->setObjectName(QStringLiteral("ListasColumnas"));
    ListasColumnas->setTituloElegidas(QStringLiteral("Columnas a Visualizar"));
    Paginas->addTab(ListasColumnas, QStringLiteral("&2 Columnas Filtro"));

    ListasOrden = new PanelListasEmparejadas;
    ListasOrden->setObjectName(QStringLiteral("ListasOrden"));
    ListasOrden->setTituloElegidas(QStringLiteral("Orden de Columnas"));
    // The sort page has no "all" moves.
    ListasOrden->BotonLlevarTodas->hide();
    ListasOrden->BotonSacarTodas->hide();
    Paginas->addTab(ListasOrden, QStringLiteral("&3 Orden de Campos"));

    BotonAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    BotonCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    // The button does not become the default button when it takes focus.
    BotonAceptar->setAutoDefault(false);
    connect(BotonAceptar, &QPushButton::clicked, this, [this]() {
        // Read before accept() closes the dialog; after Cancelar, ColumnasGridVisualizar keeps its
        // previous content.
        ColumnasGridVisualizar = ListasColumnas->listas().valoresElegidos();
        accept();
    });
    connect(BotonCancelar, &QPushButton::clicked, this, &QDialog::reject);
    auto *botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(BotonAceptar);
    botones->addWidget(BotonCancelar);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Paginas, 1);
    layout->addLayout(botones);
    resize(560, 400);
}

void TFormInsertarFiltro::IntroducirColumnasDisonibles(const QStringList &Columnas,
                                                       const QStringList &CamposOrdenacionGuardar,
                                                       const QStringList &ListaGuardada, bool NuevoFiltro)
{
    QList<ListasEmparejadas::Entrada> columnas, campos;
    for (const QString &entrada : Columnas) {
        // Both lists show the same titles, but the column list keeps the whole entry as its value
        // and the sort list keeps only the field name.
        columnas.append({tituloDe(entrada), entrada});
        campos.append({tituloDe(entrada), campoDe(entrada)});
    }
    ListasColumnas->cargar(columnas);
    if (NuevoFiltro) {
        ListasColumnas->listas().llevarTodas();
    } else {
        QStringList titulos;
        for (const QString &entrada : ListaGuardada)
            titulos << tituloDe(entrada);
        // Saved columns are matched by title, not by whole entry, so an entry whose other fields
        // changed is still chosen.
        ListasColumnas->listas().elegirTitulos(titulos);
    }
    ListasColumnas->mostrar();
    ListasOrden->cargar(campos);
    // Saved sort fields are matched by value, which is the field name.
    ListasOrden->listas().elegirValores(CamposOrdenacionGuardar);
    ListasOrden->mostrar();
    EditNombre->setFocus();
}

QStringList TFormInsertarFiltro::ValoresVisualizoOrden() const
{
    return ListasOrden->listas().valoresElegidos();
}

bool TFormInsertarFiltro::eventFilter(QObject *watched, QEvent *event)
{
    // A default filter is meant for its own user: leaving the box checked
    // makes the filter private as well (the user may uncheck that again).
    if (watched == CheckBoxActivo && event->type() == QEvent::FocusOut && CheckBoxActivo->isChecked())
        CheckBoxPrivado->setChecked(true);
    // The event is always passed on, so the check box still handles its own loss of focus.
    return QDialog::eventFilter(watched, event);
}
