#include "ScriptedDialogs.h"

#include "AvisosMostrados.h"

ScriptedDialogs::ScriptedDialogs()
{
    ui::setDialogSeam(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    ui::setDialogSeam(nullptr);
}

void ScriptedDialogs::queueAnswer(int answer)
{
    m_answers.push_back([answer](const ui::DialogRequest &) { return answer; });
}

int ScriptedDialogs::show(const ui::DialogRequest &request)
{
    ui::DialogRequest recorded = request;
    recorded.run = nullptr;
    recorded.dialog = nullptr; // it does not outlive the request
    m_shown.push_back(recorded);
    avisos_mostrados::anotar(recorded);
    if (m_answers.empty())
        return m_defaultAnswer;
    const Action action = std::move(m_answers.front());
    m_answers.pop_front();
    return action(request);
}

QStringList ScriptedDialogs::kinds() const
{
    QStringList kinds;
    for (const ui::DialogRequest &request : m_shown)
        kinds << request.kind;
    return kinds;
}
