#pragma once

#include <functional>

#include <QList>
#include <QString>
#include <QStringList>

class TDatosModelo349;

// What the filing file of a Modelo 349 return is made of, read from the
// return and its lines.
struct LineaFichero349 {
    QString Pais;
    QString Nif;
    QString Nombre;
    QString Clave;
    double Base = 0;            // operator lines
    QString RectEjercicio;      // rectifications
    QString RectPeriodo;
    double RectBase = 0;
    double RectAnterior = 0;
};

struct DeclaracionFichero349 {
    QString Ejercicio;
    QString Nif;
    QString Nombre;
    QString Telefono;
    QString Persona;
    QString Complementaria;
    QString Sustitutiva;
    QString DeclaracionAnterior;
    QString Periodo;
    QString CambioPeriodicidad;
    int NumeroOperadores = 0;
    double ImporteOperadores = 0;
    int NumeroRectificaciones = 0;
    double ImporteRectificaciones = 0;
    QList<LineaFichero349> Rectificaciones;
    QList<LineaFichero349> Operadores;
};

// The 500-character records of the agency's design and the incidences the
// checks found. Only an amount that its field cannot hold blocks the file:
// it is an incidence, counted in ImportesQueNoCaben, and no file is written.
struct FicheroModelo349 {
    QStringList Registros;
    QStringList Incidencias;
    QString TipoDeclaracion; // positions 121-122 of the first record
    int ImportesQueNoCaben = 0;
};

// The current return of the data module with its lines, in their datasets'
// order; both line datasets are left on their first line.
DeclaracionFichero349 LeerDeclaracion349(TDatosModelo349 &Datos);

// How far the records are: called after each operator record with the
// operator records done and their number plus one.
using AvanceFichero349 = std::function<void(int Hechos, int Total)>;

// Telematica: way of filing "T" (internet), else "C" (DVD). Decimales: the
// company's decimals for the amount check.
FicheroModelo349 GenerarFichero349(const DeclaracionFichero349 &Declaracion, bool Telematica, int Decimales,
                                   const AvanceFichero349 &Avance = {});

// "OPE" + year + "." + tax id + ".349." + period, with only the letters and
// digits of the tax id and of the period; PlaceError when the year is not
// four digits or the tax id or period is empty after that.
QString NombreFichero349(const QString &Ejercicio, const QString &Nif, const QString &Periodo);

// The records as lines ended by CR LF, in characters of ISO-8859-1 only:
// any other character (or a control character) is written "?" and named in
// Incidencias, one line per record and character.
QString TextoFichero349(const QStringList &Registros, QStringList &Incidencias);
