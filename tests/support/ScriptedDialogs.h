#pragma once

#include "platform/ui/DialogSeam.h"

#include <QStringList>

class QWidget;

#include <deque>
#include <functional>
#include <vector>

// Answers the program's dialogs and modal windows in tests: records what was
// asked and gives the scripted answers (then the default one), never showing
// anything. Installed while it lives. A dialog asked while a unit of work
// holds its commits (its writes and locks) fails the running test.
class ScriptedDialogs : public ui::DialogSeam {
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;

    int show(const ui::DialogRequest &request) override;

    // What the next request is answered with: a fixed answer, or an action
    // that may fill in the request's dialog and gives the answer.
    using Action = std::function<int(const ui::DialogRequest &)>;
    void queueAnswer(int answer);
    void queueAction(Action action) { m_answers.push_back(std::move(action)); }
    void setDefaultAnswer(int answer) { m_defaultAnswer = answer; }
    // Drops the answers not asked for yet.
    void clearAnswers() { m_answers.clear(); }

    // A component test that holds a unit of work's commits by hand to see
    // what a question inside one does says so here.
    bool preguntaEnUnidadRetenida = false;

    const std::vector<ui::DialogRequest> &shown() const { return m_shown; }
    QStringList kinds() const;
    void clear() { m_shown.clear(); }

    // The rules every dialog of the program keeps, checked on each one asked
    // through the seam: its text boxes filtered, its "Aceptar" the one
    // acceptance rule's. A failure of the running test otherwise.
    static void comprobarDialogo(const QWidget *Dialogo);

private:
    std::deque<Action> m_answers;
    int m_defaultAnswer = 1;
    std::vector<ui::DialogRequest> m_shown;
};
