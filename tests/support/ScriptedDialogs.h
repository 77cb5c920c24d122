#pragma once

#include "platform/ui/DialogSeam.h"

#include <QStringList>

#include <deque>
#include <vector>

// Answers the program's dialogs and modal windows in tests: records what was
// asked and gives the scripted answers (then the default one), never showing
// anything. Installed while it lives.
class ScriptedDialogs : public ui::DialogSeam {
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;

    int show(const ui::DialogRequest &request) override;

    void queueAnswer(int answer) { m_answers.push_back(answer); }
    void setDefaultAnswer(int answer) { m_defaultAnswer = answer; }

    const std::vector<ui::DialogRequest> &shown() const { return m_shown; }
    QStringList kinds() const;
    void clear() { m_shown.clear(); }

private:
    std::deque<int> m_answers;
    int m_defaultAnswer = 1;
    std::vector<ui::DialogRequest> m_shown;
};
