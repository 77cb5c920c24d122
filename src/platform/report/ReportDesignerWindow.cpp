#include "platform/report/ReportDesignerWindow.h"

#include "platform/report/LoadedReport.h"
#include "platform/report/ReportCheck.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportPreviewWindow.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/MessageBox.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>

namespace report {

ReportDesignerWindow::ReportDesignerWindow(const QByteArray &document, const ReportDataSets &dataSets,
                                           NumberFormatter formatNumber,
                                           std::function<void(const PreparedReport &, QWidget *owner)> showPreview,
                                           const QString &problem, QWidget *parent)
    : QDialog(parent)
    , m_dataSets(dataSets)
    , m_formatNumber(std::move(formatNumber))
    , m_showPreview(std::move(showPreview))
    , m_problem(new QLabel(this))
    , m_editor(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("ReportDesignerWindow"));
    m_problem->setObjectName(QStringLiteral("Problema"));
    m_problem->setWordWrap(true);
    m_problem->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_problem->setStyleSheet(QStringLiteral("QLabel { color: #b00000; font-weight: bold; }"));
    m_editor->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_editor->setPlainText(QString::fromUtf8(document));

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
    layout->addWidget(m_problem);
    layout->addWidget(m_editor);
    layout->addLayout(buttons);
    resize(900, 700);
    // Where the check can say which line is at fault, it says so.
    QString shown = problem;
    int line = 0;
    if (!problem.isEmpty()) {
        try {
            checkTemplateData(ReportTemplate::fromDocument(document), m_dataSets);
        } catch (const ReportError &e) {
            shown = QString::fromUtf8(e.what());
            line = e.line();
        }
    }
    showProblem(shown, line);
}

QByteArray ReportDesignerWindow::document() const
{
    return m_editor->toPlainText().toUtf8();
}

QString ReportDesignerWindow::problem() const
{
    return m_problem->isHidden() ? QString() : m_problem->text();
}

void ReportDesignerWindow::showProblem(const QString &problem, int line)
{
    m_problem->setText(problem);
    m_problem->setHidden(problem.isEmpty());
    if (line <= 0)
        return;
    const QTextBlock block = m_editor->document()->findBlockByNumber(line - 1);
    if (!block.isValid())
        return;
    QTextCursor cursor(block);
    m_editor->setTextCursor(cursor);
    m_editor->centerCursor();
}

bool ReportDesignerWindow::check()
{
    try {
        checkTemplateData(ReportTemplate::fromDocument(document()), m_dataSets);
        showProblem(QString(), 0);
        return true;
    } catch (const ReportError &e) {
        showProblem(QString::fromUtf8(e.what()), e.line());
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
        pages = LoadedReport(document(), m_dataSets, m_formatNumber).prepare();
    } catch (const ReportError &e) {
        ui::showMessage(QString::fromUtf8(e.what()));
        return;
    }
    if (m_showPreview)
        m_showPreview(pages, this);
    else
        ReportPreviewWindow::showReport(pages, this);
}

void ReportDesignerWindow::save()
{
    if (!check())
        return;
    if (m_store) {
        if (!m_store(document()))
            return;
        m_stored = true;
    }
    accept();
}

} // namespace report
