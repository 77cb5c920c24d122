/*
 * A panel of two lists, the available entries and the chosen ones, with buttons that move entries
 * between them and reorder the chosen list. All state lives in m_listas: every button and double
 * click calls one of its moves through mover, and mostrar then rebuilds both widgets from it. The
 * current-row signals pass the user's selection back to m_listas, except while mostrar is
 * rebuilding, when m_mostrando holds them off. cargar must be called to fill the panel; before
 * that both lists stay empty.
 */
#include "app/PanelListasEmparejadas.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Every button gets the same fixed 32 by 26 size, so the text buttons and the arrow-icon buttons
// line up in their columns.
QToolButton *nuevoBoton(QWidget *parent, const QString &texto, const QString &hint)
{
    auto *boton = new QToolButton(parent);
    boton->setText(texto);
    boton->setToolTip(hint);
    boton->setFixedSize(32, 26);
    return boton;
}

} // namespace

PanelListasEmparejadas::PanelListasEmparejadas(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *etiquetaDisponibles = new QLabel(QStringLiteral("Columnas Disponibles"), this);
    EtiquetaElegidas = new QLabel(this);
    ListaDisponibles = new QListWidget(this);
    ListaDisponibles->setObjectName(QStringLiteral("ListaDisponibles"));
    ListaDisponibles->setToolTip(QStringLiteral("T\u00EDtulo de las columnas\r\ndisponibles."));
    ListaElegidas = new QListWidget(this);
    ListaElegidas->setObjectName(QStringLiteral("ListaElegidas"));
    ListaElegidas->setToolTip(QStringLiteral("T\u00EDtulos de las columnas \r\nque se visualizar\u00E1n."));
    etiquetaDisponibles->setBuddy(ListaDisponibles);
    EtiquetaElegidas->setBuddy(ListaElegidas);

    BotonLlevar = nuevoBoton(this, QStringLiteral(">"), QStringLiteral("Llevar columna a visualizar"));
    BotonLlevarTodas =
        nuevoBoton(this, QStringLiteral(">>"), QStringLiteral("Lleva todas las columnas para visualizar"));
    BotonSacar = nuevoBoton(this, QStringLiteral("<"), QStringLiteral("Sacar columna de la visualizaci\u00F3n"));
    BotonSacarTodas =
        nuevoBoton(this, QStringLiteral("<<"), QStringLiteral("Sacar todas la columnas de la visualizaci\u00F3n"));
    BotonSubir = nuevoBoton(this, QString(), QStringLiteral("Ordena las columnas"));
    BotonSubir->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    BotonBajar = nuevoBoton(this, QString(), QStringLiteral("Ordena las columnas"));
    BotonBajar->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));

    auto *centro = new QVBoxLayout;
    centro->addStretch(1);
    for (QToolButton *boton : {BotonLlevar, BotonLlevarTodas, BotonSacar, BotonSacarTodas})
        centro->addWidget(boton);
    centro->addStretch(1);
    auto *orden = new QVBoxLayout;
    orden->addStretch(1);
    orden->addWidget(BotonSubir);
    orden->addWidget(BotonBajar);
    orden->addStretch(1);

    layout->addWidget(etiquetaDisponibles, 0, 0);
    layout->addWidget(EtiquetaElegidas, 0, 2);
    layout->addWidget(ListaDisponibles, 1, 0);
    layout->addLayout(centro, 1, 1);
    layout->addWidget(ListaElegidas, 1, 2);
    layout->addLayout(orden, 1, 3);

    // The guard matters because mostrar clears and refills this list: without it the row changes
    // raised by that rebuild would overwrite the selection the model has just set.
    connect(ListaDisponibles, &QListWidget::currentRowChanged, this, [this](int fila) {
        if (!m_mostrando)
            m_listas.seleccionarDisponible(fila);
    });
    connect(ListaElegidas, &QListWidget::currentRowChanged, this, [this](int fila) {
        if (!m_mostrando)
            m_listas.seleccionarElegida(fila);
    });
    // Each action names the list that takes focus afterwards; a double click on a row runs the
    // same move as the button beside it.
    connect(BotonLlevar, &QToolButton::clicked, this, [this]() { mover(&ListasEmparejadas::llevar, ListaDisponibles); });
    connect(ListaDisponibles, &QListWidget::itemDoubleClicked, this,
            [this]() { mover(&ListasEmparejadas::llevar, ListaDisponibles); });
    connect(BotonLlevarTodas, &QToolButton::clicked, this,
            [this]() { mover(&ListasEmparejadas::llevarTodas, ListaElegidas); });
    connect(BotonSacar, &QToolButton::clicked, this, [this]() { mover(&ListasEmparejadas::sacar, ListaElegidas); });
    connect(ListaElegidas, &QListWidget::itemDoubleClicked, this,
            [this]() { mover(&ListasEmparejadas::sacar, ListaElegidas); });
    connect(BotonSacarTodas, &QToolButton::clicked, this,
            [this]() { mover(&ListasEmparejadas::sacarTodas, ListaDisponibles); });
    connect(BotonSubir, &QToolButton::clicked, this, [this]() { mover(&ListasEmparejadas::subir, ListaElegidas); });
    connect(BotonBajar, &QToolButton::clicked, this, [this]() { mover(&ListasEmparejadas::bajar, ListaElegidas); });
}

// Loads the model first, so that mostrar draws the lists and selections from what m_listas now
// holds.
void PanelListasEmparejadas::cargar(const QList<ListasEmparejadas::Entrada> &disponibles)
{
    m_listas.cargar(disponibles);
    mostrar();
    ListaDisponibles->setFocus();
}

void PanelListasEmparejadas::setTituloElegidas(const QString &titulo)
{
    EtiquetaElegidas->setText(titulo);
}

// Movimiento is a pointer to a member of ListasEmparejadas that takes no arguments; the view is
// rebuilt only after the move has changed the model.
template <typename Movimiento>
void PanelListasEmparejadas::mover(Movimiento movimiento, QListWidget *foco)
{
    (m_listas.*movimiento)();
    mostrar();
    foco->setFocus();
}

// The flag stays set across both lists, so neither list's row signals reach the model while they
// are being rebuilt.
void PanelListasEmparejadas::mostrar()
{
    m_mostrando = true;
    ListaDisponibles->clear();
    ListaDisponibles->addItems(m_listas.titulos(m_listas.disponibles()));
    // The current row is taken from the model rather than kept from the old widget, because the
    // entries may have moved.
    ListaDisponibles->setCurrentRow(m_listas.seleccionDisponible());
    ListaElegidas->clear();
    ListaElegidas->addItems(m_listas.titulos(m_listas.elegidas()));
    ListaElegidas->setCurrentRow(m_listas.seleccionElegida());
    m_mostrando = false;
}
