#pragma once

#include <QString>

#include <functional>

// The hand-over of a 2011 filing file to the agency's validator, and what
// the window offers afterwards: the validator's error report, or the PDF of
// the return it produced.

// What the hand-over shows and opens, given by the window.
struct DialogosValidadorModelo390 {
    // The program's notice with its title (Aviso).
    std::function<void(const QString &Titulo, const QString &Texto)> Aviso;
    // The program's question with the caption "Aviso" and a Cancel button
    // (AvisoNew): true when answered OK.
    std::function<bool(const QString &Texto)> Preguntar;
    // Opens a file with the desktop's program for its kind
    // (desktop::openDocument): false when it cannot.
    std::function<bool(const QString &Fichero)> Abrir;
    // Told true before the validator runs and false once it has ended, so the
    // window can show that it waits (it may take up to the time limit).
    std::function<void(bool Esperando)> Espera;
};

// How long the validator may run before it is ended.
inline constexpr int LimiteValidadorModelo390Ms = 120000;

// Called by the 2011 window's confirmation once the filing file PathFichero
// is saved:
//   EntregarValidadorModelo390_2011(PathFichero, NIF_Empresa, Ejercicio_0, Dialogos);
//
// The validator (RutaValidadorModelo390: the setting "ValidadorModelo390",
// else "miiva11.bat" in the program folder's "Mod_Oficiales/Modelo390") runs
// in its own folder with the argument "/E:" + PathFichero, directly and
// without a shell, and is waited for at most LimiteMs. Its reports of an
// earlier run ("errores.xml", "errores.rst.xml" in that folder) are removed
// first, so only this run's are read. Then the notice "Proceso de Exportación
// finalizado." naming PathFichero, and:
//   - an error report that is not only the tolerated company-type error
//     (ENIFMER), or a result report without "<RST><Justif>": that report is
//     opened, no PDF offered;
//   - otherwise the PDF in the agency folder is offered: the final one
//     ("MOD390_<NIF>_<year>.pdf") with a result report, else the provisional
//     one ("MOD390_<NIF>_<year>Borrador.pdf"), and opened on OK.
// A validator that is missing, cannot start, crashes, runs past the limit (it
// is ended) or fails without a report, a PDF that this run did not write, a
// report that cannot be read and a file that cannot be opened are each told
// in a notice, and nothing further is offered. PlaceError when the PDFs'
// names would leave the agency folder.
void EntregarValidadorModelo390_2011(const QString &PathFichero, const QString &NIF_Empresa, const QString &Ejercicio,
                                     const DialogosValidadorModelo390 &Dialogos,
                                     int LimiteMs = LimiteValidadorModelo390Ms);
