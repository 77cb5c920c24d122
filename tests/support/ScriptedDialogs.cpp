#include "ScriptedDialogs.h"

ScriptedDialogs::ScriptedDialogs()
{
    ui::setDialogSeam(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    ui::setDialogSeam(nullptr);
}

int ScriptedDialogs::show(const ui::DialogRequest &request)
{
    ui::DialogRequest recorded = request;
    recorded.run = nullptr;
    m_shown.push_back(recorded);
    if (m_answers.empty())
        return m_defaultAnswer;
    const int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

QStringList ScriptedDialogs::kinds() const
{
    QStringList kinds;
    for (const ui::DialogRequest &request : m_shown)
        kinds << request.kind;
    return kinds;
}
