#pragma once

// What must hold of a company's Modelo 349 returns whatever its users did,
// each alone or two at once: every header's counts and totals are those of
// its stored lines; every invoice linked to a return is held by a line of
// that return of the invoice's operator; no line is without its return; and
// no return confirmed stays confirmed with anything of it changed.
//
// A test takes the company's state when it starts (Inicio) and checks it
// when it ends (Comprobar): what did not hold at the start (a company made
// by hand) is not counted against it.
#include "platform/firebird/Statement.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class Invariantes349 {
public:
    // Runs a select on the company as another connection sees it.
    using Filas = std::function<QList<fb::Row>(const QString &)>;

    // What does not hold now, one sentence each.
    static QStringList Incumplidos(const Filas &filas);

    void Inicio(const Filas &filas);
    // A test failure for each new breach, and for each return confirmed at
    // the start and still confirmed whose header, lines or invoices changed.
    void Comprobar(const Filas &filas) const;

private:
    // Each confirmed return, by key: everything stored of it, as text.
    static QMap<int, QString> Confirmadas(const Filas &filas);

    bool m_iniciado = false;
    QSet<QString> m_incumplidosAlInicio;
    QMap<int, QString> m_confirmadasAlInicio;
};
