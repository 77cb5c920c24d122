/*
 * Lets the user pick a folder from a tree built on a file-system model that lists only folders and
 * drives, with just the name column shown. The tree's current index is the selection: every change
 * of it writes that folder's path into the read-only edit, and Seleccionado reads the path back
 * from the tree, not from the edit. ElegirDirectorio builds the dialog on the stack, runs it
 * through the dialog seam and returns the path only when the result is Accepted.
 */
#include "printing/SeleccionarDirectorio.h"

#include "platform/ui/DialogSeam.h"

#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

TFormSeleccionarDirectorio::TFormSeleccionarDirectorio(QWidget *parent)
    : TqvDialogo(parent), Direccion(new QTreeView(this)), Listados(new QLineEdit(this)),
      m_modelo(new QFileSystemModel(this))
{
    setObjectName(QStringLiteral("TFormSeleccionarDirectorio"));
    setWindowTitle(QStringLiteral("Seleccionar Directorio"));
    resize(460, 480);

    // Folders and drives only; files and the "." and ".." entries never appear in the tree.
    m_modelo->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    // Rooting the model at the file system's root makes every drive and folder reachable from the
    // tree.
    m_modelo->setRootPath(QDir::rootPath());
    Direccion->setObjectName(QStringLiteral("Direccion"));
    Direccion->setModel(m_modelo);
    // Column 0 is the name; every column after it is hidden.
    for (int columna = 1; columna < m_modelo->columnCount(); ++columna)
        Direccion->hideColumn(columna);
    Direccion->header()->hide();
    // A right click selects as well as a left one.
    Direccion->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Direccion, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        const QModelIndex indice = Direccion->indexAt(pos);
        if (indice.isValid())
            Direccion->setCurrentIndex(indice);
    });
    // Connected before the opening folder is set below, so that folder's path already fills the
    // edit when the dialog shows.
    connect(Direccion->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &actual) { Listados->setText(m_modelo->filePath(actual)); });
    Listados->setObjectName(QStringLiteral("Listados"));
    Listados->setReadOnly(true);
    // It opens on the user's folder, highlighted and shown as chosen.
    Direccion->setCurrentIndex(m_modelo->index(QDir::homePath()));
    Direccion->scrollTo(Direccion->currentIndex());

    auto *aceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    aceptar->setObjectName(QStringLiteral("Aceptar"));
    connect(aceptar, &QPushButton::clicked, this, &QDialog::accept);
    auto *salir = new QPushButton(QStringLiteral("&Salir"), this);
    salir->setObjectName(QStringLiteral("Salir"));
    connect(salir, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Seleccione carpeta donde guardar Exportación de Listados"), this));
    layout->addWidget(Direccion, 1);
    layout->addWidget(new QLabel(QStringLiteral("Directorio Seleccionado"), this));
    layout->addWidget(Listados);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(aceptar);
    botones->addWidget(salir);
    layout->addLayout(botones);
}

QString TFormSeleccionarDirectorio::Seleccionado() const
{
    const QModelIndex actual = Direccion->currentIndex();
    return actual.isValid() ? m_modelo->filePath(actual) : QString();
}

void TFormSeleccionarDirectorio::Seleccionar(const QString &Carpeta)
{
    // A path the model does not know gives an invalid index: the tree keeps its current folder but
    // the edit is cleared, so Seleccionado can still return the earlier folder.
    const QModelIndex indice = m_modelo->index(Carpeta);
    if (indice.isValid())
        Direccion->setCurrentIndex(indice);
    else
        Listados->clear();
}

QString ElegirDirectorio()
{
    TFormSeleccionarDirectorio dialogo;
    ui::DialogRequest request;
    request.kind = dialogo.objectName();
    request.caption = dialogo.windowTitle();
    request.dialog = &dialogo;
    // Only an Accepted result yields a path; any other result from the seam gives empty text.
    request.run = [&] { return dialogo.exec(); };
    if (ui::showDialog(request) != QDialog::Accepted)
        return QString();
    return dialogo.Seleccionado();
}
