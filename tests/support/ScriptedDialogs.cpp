#include "ScriptedDialogs.h"

#include "AvisosMostrados.h"

#include "components/qvDialogo.h"
#include "components/qvFiltroTecleo.h"
#include "platform/firebird/Transaction.h"

#include <QAbstractButton>

#include <gtest/gtest.h>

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

void ScriptedDialogs::comprobarDialogo(const QWidget *Dialogo)
{
    // Every box that takes typing goes through the one text filter, or is
    // marked as free text (a file's name).
    for (const QWidget *caja : TqvFiltroTecleo::CajasSinFiltro(Dialogo))
        ADD_FAILURE() << "The box " << caja->metaObject()->className() << " \""
                      << caja->objectName().toStdString() << "\" of " << Dialogo->metaObject()->className()
                      << " takes typing without the text filter";
    // A dialog that closes with "Aceptar" refuses through the one rule.
    for (const QAbstractButton *boton : Dialogo->findChildren<QAbstractButton *>()) {
        if (QString(boton->text()).remove(QLatin1Char('&')) == QLatin1String("Aceptar")
            && !qobject_cast<const TqvDialogo *>(Dialogo))
            ADD_FAILURE() << Dialogo->metaObject()->className() << " has \"Aceptar\" but is no TqvDialogo";
    }
}

int ScriptedDialogs::show(const ui::DialogRequest &request)
{
    if (request.dialog)
        comprobarDialogo(request.dialog);
    // No unit of work holds its writes and locks while the user is asked:
    // another user would wait on it, or be refused, until this one answers.
    if (fb::Transaction::heldCount() > 0 && !preguntaEnUnidadRetenida)
        ADD_FAILURE() << "\"" << request.kind.toStdString() << "\" " << request.text.left(80).simplified().toStdString()
                      << " is shown while a unit of work holds its commits";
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
