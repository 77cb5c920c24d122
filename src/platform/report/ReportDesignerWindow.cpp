#include "platform/report/ReportDesignerWindow.h"

#include "platform/report/LoadedReport.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportPreviewWindow.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/MessageBox.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace report {

ReportDesignerWindow::ReportDesignerWindow(const LoadedReport &loaded,
                                           std::function<void(const PreparedReport &)> showPreview, QWidget *parent)
    : QDialog(parent), m_loaded(loaded), m_showPreview(std::move(showPreview)), m_editor(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("ReportDesignerWindow"));
    m_editor->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_editor->setPlainText(QString::fromUtf8(loaded.document()));

    auto *buttons = new QHBoxLayout;
    auto addButton = [&](const QString &caption, const QString &name, auto action) {
        auto *button = new QPushButton(caption, this);
        button->setObjectName(name);
        buttons->addWidget(button);
        connect(button, &QPushButton::clicked, this, ui::guarded([action](bool) { action(); }));
    };
    addButton(QStringLiteral("&Comprobar"), QStringLiteral("Comprobar"), [this] {
        if (check())
            ui::showMessage(QStringLiteral("La plantilla es correcta."));
    });
    addButton(QStringLiteral("&Vista previa"), QStringLiteral("VistaPrevia"), [this] { preview(); });
    addButton(QStringLiteral("&Guardar"), QStringLiteral("Guardar"), [this] { save(); });
    buttons->addStretch();
    auto *close = new QPushButton(QStringLiteral("Cerrar"), this);
    close->setObjectName(QStringLiteral("Cerrar"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_editor);
    layout->addLayout(buttons);
    resize(900, 700);
}

QByteArray ReportDesignerWindow::document() const
{
    return m_editor->toPlainText().toUtf8();
}

bool ReportDesignerWindow::check()
{
    try {
        ReportTemplate::fromDocument(document());
        return true;
    } catch (const ReportError &e) {
        ui::showMessage(QString::fromUtf8(e.what()));
        return false;
    }
}

void ReportDesignerWindow::preview()
{
    if (!check())
        return;
    PreparedReport pages;
    try {
        pages = LoadedReport(document(), m_loaded.dataSets(), m_loaded.formatNumber()).prepare();
    } catch (const ReportError &e) {
        ui::showMessage(QString::fromUtf8(e.what()));
        return;
    }
    if (m_showPreview)
        m_showPreview(pages);
    else
        ReportPreviewWindow::showReport(pages);
}

void ReportDesignerWindow::save()
{
    if (check())
        accept();
}

} // namespace report
