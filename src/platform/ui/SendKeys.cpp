/*
 * Turns a keystroke macro into strokes, each a Qt key code, the modifiers held for it and the text
 * it types, then sends each as a press and a release to the focus widget. The whole macro is
 * parsed before anything is sent, so an unknown or unclosed key name throws with nothing
 * delivered. Delivery happens at once or is queued on the application object.
 */
#include "platform/ui/SendKeys.h"

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include <stdexcept>
#include <vector>

namespace ui {

namespace {

struct Stroke {
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
};

int namedKey(const QString &name)
{
    // Names match in any case; F1 to F12 are computed from the number, so "F5" gives Qt::Key_F1 +
    // 4, while "F13" or any other unknown name gives 0.
    static const QHash<QString, int> keys = {
        {QStringLiteral("TAB"), Qt::Key_Tab},      {QStringLiteral("ENTER"), Qt::Key_Return},
        {QStringLiteral("ESC"), Qt::Key_Escape},   {QStringLiteral("UP"), Qt::Key_Up},
        {QStringLiteral("DOWN"), Qt::Key_Down},    {QStringLiteral("LEFT"), Qt::Key_Left},
        {QStringLiteral("RIGHT"), Qt::Key_Right},  {QStringLiteral("HOME"), Qt::Key_Home},
        {QStringLiteral("END"), Qt::Key_End},      {QStringLiteral("PGUP"), Qt::Key_PageUp},
        {QStringLiteral("PGDN"), Qt::Key_PageDown}, {QStringLiteral("DEL"), Qt::Key_Delete},
        {QStringLiteral("BS"), Qt::Key_Backspace},
    };
    const QString upper = name.toUpper();
    if (keys.contains(upper))
        return keys.value(upper);
    if (upper.size() >= 2 && upper.at(0) == QLatin1Char('F')) {
        bool ok = false;
        const int n = upper.mid(1).toInt(&ok);
        if (ok && n >= 1 && n <= 12)
            return Qt::Key_F1 + n - 1;
    }
    return 0;
}

std::vector<Stroke> parse(const QString &macro)
{
    std::vector<Stroke> strokes;
    Qt::KeyboardModifiers held;
    for (int i = 0; i < macro.size(); ++i) {
        const QChar c = macro.at(i);
        // Modifier signs build up until the next key and are cleared after it, so "^+a" sends
        // Control and Shift on that one stroke only.
        if (c == QLatin1Char('+')) {
            held |= Qt::ShiftModifier;
            continue;
        }
        if (c == QLatin1Char('^')) {
            held |= Qt::ControlModifier;
            continue;
        }
        if (c == QLatin1Char('%')) {
            held |= Qt::AltModifier;
            continue;
        }
        Stroke stroke{0, held, QString()};
        if (c == QLatin1Char('{')) {
            // "{}}" names the closing brace itself.
            const int close = macro.indexOf(QLatin1Char('}'), i + 2);
            if (close < 0)
                throw std::invalid_argument("Unclosed key name in keystroke macro");
            const QString name = macro.mid(i + 1, close - i - 1);
            i = close;
            // A one-character name types that character, with its upper-case code as the key, just
            // as a plain character would.
            if (name.size() == 1) {
                stroke.key = name.at(0).toUpper().unicode();
                stroke.text = name;
            } else {
                stroke.key = namedKey(name);
                if (!stroke.key)
                    throw std::invalid_argument("Unknown key name in keystroke macro: " + name.toStdString());
                // Shift with Tab becomes Qt's Backtab key; only Tab and Enter get a text, other
                // named keys type none.
                if (stroke.key == Qt::Key_Tab && (held & Qt::ShiftModifier))
                    stroke.key = Qt::Key_Backtab;
                if (stroke.key == Qt::Key_Tab)
                    stroke.text = QStringLiteral("\t");
                else if (stroke.key == Qt::Key_Return)
                    stroke.text = QStringLiteral("\r");
            }
        } else {
            // The key is the upper-case code, so "a" and "A" both give Qt::Key_A while the text
            // keeps the case typed.
            stroke.key = c.toUpper().unicode();
            stroke.text = c;
        }
        strokes.push_back(stroke);
        held = {};
    }
    return strokes;
}

void deliver(const std::vector<Stroke> &strokes)
{
    for (const Stroke &stroke : strokes) {
        // The focus is looked up for each stroke, so a key that moves the focus sends the next one
        // to the new widget; with no focus the rest are dropped.
        QWidget *target = QApplication::focusWidget();
        if (!target)
            return;
        QPointer<QWidget> guard(target);
        QKeyEvent press(QEvent::KeyPress, stroke.key, stroke.modifiers, stroke.text);
        QApplication::sendEvent(target, &press);
        // A press that destroys its target skips the release.
        if (!guard)
            continue;
        QKeyEvent release(QEvent::KeyRelease, stroke.key, stroke.modifiers, stroke.text);
        QApplication::sendEvent(guard, &release);
    }
}

} // namespace

void sendKeys(const QString &macro, bool wait)
{
    std::vector<Stroke> strokes = parse(macro);
    // Without an application object there is no loop to queue on, so the keys go at once.
    if (wait || !qApp) {
        deliver(strokes);
        return;
    }
    QMetaObject::invokeMethod(qApp, [strokes = std::move(strokes)]() { deliver(strokes); }, Qt::QueuedConnection);
}

} // namespace ui
