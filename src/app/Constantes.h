#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The schema versions the program needs, in the order the upgrade visits
// them. Some of them bring a list of statements whose last one inserts the
// version row into BDN7; the others have none and never get a row.
extern const QStringList Actualizar_Version;
// The version whose statements create the Modelo 390 page tables.
extern const QString VersionTablasModelo390;

extern const QStringList Lista_Actualizaciones_0;
extern const QStringList Lista_Actualizaciones_1;
extern const QStringList Lista_Actualizaciones_5;
extern const QStringList Lista_Actualizaciones_7;
extern const QStringList Lista_Actualizaciones_10;
extern const QStringList Lista_Actualizaciones_11;
extern const QStringList Lista_Actualizaciones_12;
extern const QStringList Lista_Actualizaciones_13;
extern const QStringList Lista_Actualizaciones_14;

// The generators of the Modelo 349 tables, which every user needs to use.
extern const QStringList GeneradoresModelo349;

// One position of the upgrade: its version code, its statements (nullptr
// when it has none) and the log file written when one of them fails.
//
// The statements before InicioDatos change the structure, each committed by
// itself (a later statement can only use a column once it is committed); one
// whose object is already there counts as done, so a step stopped half-way
// goes on where it stopped. From InicioDatos to the end, the version row
// included, the statements run in one transaction: all of them are kept or
// none. -1: only the version row. A statement listed in Opcionales may fail
// (it is logged) without stopping its step.
struct VersionBD {
    QString Codigo;
    const QStringList *Sentencias;
    QString FicheroLog;
    int InicioDatos = -1;
    QList<int> Opcionales = {};
};

// The positions, in the order of Actualizar_Version.
const QList<VersionBD> &VersionesBD();
