#pragma once

#include "modelo390/engine/AspectoCasillas.h"
#include "modelo390/engine/ClaveCasilla.h"
#include "modelo390/engine/RolCasilla.h"
#include "modelo390/engine/ValoresTrabajoModelo390Anterior.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

class ValoresCasillas;
struct ReglasModelo390Anterior;
struct ResultadoPagina6;

// The editing of the boxes of the 2012 and 2011 returns, without widgets:
// the rules that run when the user enters and leaves a box, and what they
// remember between events (the value a box was entered with, and the
// working values of boxes 93, 103, 104 and 112, which the confirmation
// files). The window tells it what happened and applies what it answers:
// the boxes' new values, written into the ValoresCasillas it passes, and
// which boxes open, close or turn red.
//
// Each layout brings its rules (ReglasModelo390Anterior): the recalculation
// of RecalculoModelo390Anterior and the territory split of
// RepartoTerritorioModelo390Anterior. A rule that fails midway leaves the
// values, and the working values, as they were.
class EdicionModelo390Anterior {
public:
    // The compensation of earlier years in the ledger, read only when a rule
    // goes back to the annual settlement.
    using LeerACompensar = std::function<double()>;

    EdicionModelo390Anterior(const ReglasModelo390Anterior &Reglas, int Decimales, LeerACompensar ACompensar);

    // The rule a box runs when left; Ninguno for a box without one.
    RolCasilla Rol(const ClaveCasilla &Clave) const;

    // The user enters a box whose field holds Valor (nullopt when empty).
    // Guardado is the box as the window's ValoresCasillas holds it (the
    // record's text in 2011), put back when what is typed does not fit; by
    // default Valor.
    void Entrar(const ClaveCasilla &Clave, std::optional<double> Valor, const QVariant &Guardado = {});

    // The user leaves a box with the text Texto in it (what was typed, or
    // the box's own text). Valores holds the return's boxes as stored, the
    // box left already with what its field took from the text; EnEdicion
    // tells whether the record is being edited or inserted.
    //   - A base of pages 2 to 4, box 85 or a percentage runs only while
    //     the record is being edited, and only when its value differs from
    //     the one it was entered with; a field emptied since always
    //     differs (one empty from the start and left so does not).
    //   - Box 93 and the exempt supplies (103, 104, 112) read the typed
    //     amount ("." as thousands separator), an empty text as 0; an
    //     unreadable text runs nothing and the working value stays. An
    //     amount runs its rule when it differs from the value the box was
    //     entered with or from the working value; a box entered empty and
    //     left empty, its working value 0, runs nothing.
    // An amount the box cannot hold (LimiteImporteModelo390Anterior), in
    // its field or typed into box 93 or an exempt supply, runs no rule: the
    // box takes back the value it was entered with, and ErrorModelo390 says
    // which box and what it admits.
    // Every amount the rules compute is held to the company's decimals as
    // it is written. Every box they changed is checked before the exit
    // ends: one the stored return cannot hold (its limit, or the 2011
    // return's 14 characters) refuses the box left, naming both. Any
    // refusal or failure leaves Valores and the working values as they
    // were, the box left back at the value it was entered with.
    // Whatever the box's own rule, while the record is being edited every
    // total of pages 2 to 4 that adds a box the exit changed (the box left,
    // or one its rule set), or a total so re-added, is added up again from
    // the layout's sums table (SumarTotalesCambiados), the results after
    // them; a total typed into keeps what was typed. Box 108 is added up again when a box it
    // adds was changed by the exit: the box left (typed or emptied) or one
    // that its rule set (99 after a base of page 2).
    AspectoCasillas Salir(const ClaveCasilla &Clave, const QString &Texto, ValoresCasillas &Valores, bool EnEdicion);

    // The confirmation: box 108 added up once more, so that the return
    // files the sum of the boxes it files.
    void Confirmar(ValoresCasillas &Valores) const;

    // A new return was loaded (Valores as the loaders left them): box 93 of
    // the return shown before is forgotten, the exempt supplies are kept as
    // loaded, and page 6 is shown by the lock rule.
    AspectoCasillas NuevaLiquidacion(const ValoresCasillas &Valores, const ResultadoPagina6 &Resultado);
    // A stored return is opened: the working values are its stored boxes (a
    // reopened return never files 0 over them), and page 6 is shown as its
    // boxes stand.
    AspectoCasillas DeclaracionAbierta(const ValoresCasillas &Valores);

    const ValoresTrabajoModelo390Anterior &Trabajo() const { return m_trabajo; }

private:
    AspectoCasillas salirRegla(const ClaveCasilla &Clave, const QString &Texto, ValoresCasillas &Valores,
                               bool EnEdicion);
    // The boxes box 108 adds as the box values hold them (the exempt
    // supplies apart: their working values count, and their own rule adds
    // 108 up again), the box being left at the value it was entered with;
    // none for that box when it was not the one entered.
    std::vector<std::optional<QVariant>> terminosVolumen(const ClaveCasilla &Clave,
                                                         const ValoresCasillas &Valores) const;
    // The territory percentages together within 100, told when one of
    // them changes: the box takes back the value it was entered with.
    void comprobarSumaTerritorios(const ClaveCasilla &Clave, ValoresCasillas &Valores) const;
    void comprobarLimite(const ClaveCasilla &Clave, double Importe, ValoresCasillas &Valores) const;
    bool cambiada(const ClaveCasilla &Clave, const ValoresCasillas &Valores, bool EnEdicion) const;
    // RechazoModelo390 naming the box left (Clave) and the first box the
    // rules changed since Inicio that the stored return cannot hold.
    void comprobarCalculadas(const ClaveCasilla &Clave, const ValoresCasillas &Inicio,
                             const ValoresCasillas &Valores) const;
    // The value a box 93 or an exempt supply left with Valor is taken to
    // change from, given its working value Trabajo.
    double anterior(double Valor, double Trabajo) const;
    double trabajoExento(int Tag) const;
    // Box 85 closed while a split holds; otherwise open, and the percentages
    // and box 93 closed while box 85 holds an amount (the lock rule).
    AspectoCasillas reparto(const ValoresCasillas &Valores, bool Reparto) const;
    AspectoCasillas pagina6(const ValoresCasillas &Valores) const;
    void rojo110(const ValoresCasillas &Valores, AspectoCasillas &Aspecto) const;

    const ReglasModelo390Anterior &m_reglas;
    int m_decimales;
    LeerACompensar m_aCompensar;
    double m_baseAnterior = 0;
    bool m_entradaVacia = false;
    // The box last entered and its value then.
    ClaveCasilla m_entrada;
    QVariant m_valorEntrada;
    ValoresTrabajoModelo390Anterior m_trabajo;
};
