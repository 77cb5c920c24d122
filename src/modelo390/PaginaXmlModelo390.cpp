/*
 * A page with an XML text editor under a fixed-height strip of two buttons. Only the second button
 * is connected: its click hands the editor's whole text to the Guardar callback given at
 * construction. What happens to the text after that is up to the callback.
 */
#include "modelo390/PaginaXmlModelo390.h"

#include "platform/ui/EventGuard.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

PaginaXmlModelo390::PaginaXmlModelo390(std::function<void(const QString &)> Guardar, QWidget *parent)
    : QWidget(parent), m_guardar(std::move(Guardar))
{
    setObjectName(QStringLiteral("TabSheetMemo"));
    auto *columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    auto *panel = new QWidget(this);
    panel->setFixedHeight(41);
    auto *fila = new QHBoxLayout(panel);
    const auto boton = [&](QToolButton *&b, const char *nombre, const QString &titulo) {
        b = new QToolButton(panel);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setText(titulo);
        b->setAutoRaise(true);
        fila->addWidget(b);
    };
    boton(SpeedButton1, "SpeedButton1", QStringLiteral("Cargar XML"));
    boton(SpeedButton2, "SpeedButton2", QStringLiteral("Guardar Cambios  en  XML"));
    fila->addStretch(1);
    columna->addWidget(panel);
    Memo1 = new QPlainTextEdit(QStringLiteral("Memo1"), this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    columna->addWidget(Memo1, 1);
    // The clicked signal's bool is ignored; the handler runs wrapped in ui::guarded.
    connect(SpeedButton2, &QToolButton::clicked, this, ui::guarded([this](bool) { SpeedButton2Click(); }));
}

void PaginaXmlModelo390::SpeedButton2Click()
{
    m_guardar(Memo1->toPlainText());
}
