/*
 * Builds the designer dialog: a problem label above a plain-text editor, with check, preview and
 * save buttons and a close that goes through reject. check parses the editor's text and tests its
 * data reads against the offered datasets, showing any error above the source and moving to its
 * line. Preview and save both run check first and stop when it fails. Change detection compares
 * the editor's text with m_storedText, set by the constructor and setStoredDocument. reject asks
 * before closing a changed source and runs the left-unstored hook only when it really closes
 * unstored.
 */
#include "platform/report/ReportDesignerWindow.h"

#include "platform/report/LoadedReport.h"
#include "platform/report/ReportCheck.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportPreviewWindow.h"
#include "platform/ui/DialogSeam.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/MessageBox.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

namespace report {

namespace {

// Leaving with a changed source, through the dialog seam: Enter and Escape
// keep the designer open, so no key press throws the changes away.
ReportDesignerWindow::LeaveAnswer askLeave(QWidget *designer)
{
    const QString text = QStringLiteral("Los cambios de la plantilla no se han guardado y se perderán al cerrar "
                                        "el diseñador.\r\n\r\n¿Qué desea hacer con ellos?");
    const QString store = QStringLiteral("&Guardarlos");
    const QString drop = QStringLiteral("&Descartarlos");
    const QString keep = QStringLiteral("&Seguir editando");
    ui::DialogRequest request;
    request.kind = QStringLiteral("CambiosPlantilla");
    request.caption = designer->windowTitle();
    request.text = text;
    // The three answers go to the seam one per line, with their accelerator ampersands removed.
    request.details = QStringList{store, drop, keep}.join(QLatin1Char('\n')).remove(QLatin1Char('&'));
    request.run = [&] {
        QMessageBox box(QMessageBox::Question, request.caption, text, QMessageBox::NoButton, designer);
        QPushButton *storeButton = box.addButton(store, QMessageBox::AcceptRole);
        QPushButton *dropButton = box.addButton(drop, QMessageBox::DestructiveRole);
        QPushButton *keepButton = box.addButton(keep, QMessageBox::RejectRole);
        box.setDefaultButton(keepButton);
        box.setEscapeButton(keepButton);
        box.exec();
        // Enter and Escape both land on keepButton, and a close that clicks no button also falls
        // to KeepEditing.
        if (box.clickedButton() == storeButton)
            return int(ReportDesignerWindow::Store);
        if (box.clickedButton() == dropButton)
            return int(ReportDesignerWindow::Drop);
        return int(ReportDesignerWindow::KeepEditing);
    };
    // The seam's integer is mapped back explicitly, so any value other than 1 or 2 means keep
    // editing.
    switch (ui::showDialog(request)) {
    case ReportDesignerWindow::Store:
        return ReportDesignerWindow::Store;
    case ReportDesignerWindow::Drop:
        return ReportDesignerWindow::Drop;
    default:
        return ReportDesignerWindow::KeepEditing;
    }
}

// A text as the editor gives it back (its line ends).
QString asEdited(const QByteArray &document)
{
    // Passing the bytes through a QTextDocument gives the text in the form the editor returns, so
    // changed() compares like with like rather than raw bytes.
    QTextDocument edited;
    edited.setPlainText(QString::fromUtf8(document));
    return edited.toPlainText();
}

} // namespace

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
    // The baseline starts as the opened text read back from the editor; the dialog then replaces
    // it with the field's bytes through setStoredDocument.
    m_storedText = m_editor->toPlainText();

    auto *buttons = new QHBoxLayout;
    auto addButton = [&](const QString &caption, const QString &name, auto action) {
        auto *button = new QPushButton(caption, this);
        button->setObjectName(name);
        buttons->addWidget(button);
        // Each action is wrapped by ui::guarded before being connected; the clicked flag is
        // ignored.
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
    // "Cerrar" calls the overridden reject, so it asks about changes like Escape and the close
    // box.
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
    // Only a load problem triggers the check. When the check throws a ReportError, its message and
    // line replace the load message; otherwise the load message stays with no line.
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

void ReportDesignerWindow::setStoredDocument(const QByteArray &document)
{
    m_storedText = asEdited(document);
}

bool ReportDesignerWindow::changed() const
{
    return m_editor->toPlainText() != m_storedText;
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
    // A line past the end of the source leaves the cursor where it was.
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
        // A passing check clears any problem shown before.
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
        // The report is loaded anew from the editor's text, so the preview shows unsaved edits;
        // preparation errors go to a message box, not the problem label.
        pages = LoadedReport(document(), m_dataSets, m_formatNumber).prepare();
    } catch (const ReportError &e) {
        ui::showMessage(QString::fromUtf8(e.what()));
        return;
    }
    // The designer is passed as owner so the preview takes input while this modal dialog blocks
    // the rest.
    if (m_showPreview)
        m_showPreview(pages, this);
    else
        ReportPreviewWindow::showReport(pages, this);
}

void ReportDesignerWindow::save()
{
    if (!check())
        return;
    // With a store, stored() turns true only when it takes the document; a refusal leaves the
    // designer open with the text.
    if (m_store) {
        if (!m_store(document()))
            return;
        m_stored = true;
    }
    // Without a store the dialog closes accepted with stored() false, and the caller takes
    // document().
    accept();
}

void ReportDesignerWindow::reject()
{
    if (changed()) {
        switch (askLeave(this)) {
        case Store:
            // Closes only once checked and taken; otherwise the designer
            // stays with what was typed, its refusal told.
            ui::guardEvent([this] { save(); });
            // Returns even after a successful save, because accept has already closed the dialog;
            // QDialog::reject and the left-unstored hook must not run after it.
            return;
        case Drop:
            break;
        case KeepEditing:
            return;
        }
    }
    // Reached only when closing unstored, either unchanged or with changes dropped; the hook runs
    // before the dialog itself rejects.
    if (m_leftUnstored)
        ui::guardEvent(m_leftUnstored);
    QDialog::reject();
}

} // namespace report
