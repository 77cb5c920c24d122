/*
 * Applies the page-1 click rules of the 2012 return to two hashes: the box texts, and the set of
 * dependent controls that currently take input. Click changes the texts and states that follow
 * from one box. AjustarTrasLeer rebuilds every state from the texts alone, so after the texts are
 * read back it must run before activa gives meaningful answers.
 */
#include "modelo390/engine/MarcasModelo390_2012.h"

namespace {

const QString X = QStringLiteral("X");
const QString SI = QStringLiteral("SI");
const QString NO = QStringLiteral("NO");

} // namespace

MarcasModelo390_2012::MarcasModelo390_2012() = default;

const QStringList &MarcasModelo390_2012::ClavesGrupo()
{
    static const QStringList claves = {"NumGrupo",   "Dominante",        "Dependiente",     "Art.6.5_SI",
                                       "Art.6.5_NO", "UltAutoliquid_SI", "UltAutoliquid_NO"};
    return claves;
}

// A control is active only by being present in m_activas; the stored bool is never read.
void MarcasModelo390_2012::activar(const QString &Clave, bool Activa)
{
    if (Activa)
        m_activas.insert(Clave, true);
    else
        m_activas.remove(Clave);
}

void MarcasModelo390_2012::par(const QString &Pulsada, const QString &Otra, bool EsSi)
{
    // Exactly one of a yes/no pair is marked after any click; a click on
    // the marked yes box moves the mark to no, and the other way round.
    const QString si = EsSi ? Pulsada : Otra;
    const QString no = EsSi ? Otra : Pulsada;
    // Trace: a click on an unmarked yes (EsSi) marks yes and clears no. A click on an unmarked no
    // (not EsSi) leaves marcaSi false, so no is marked and yes is cleared.
    const bool marcaSi = EsSi ? texto(si) != X : texto(no) == X;
    asignar(si, marcaSi ? X : QString());
    asignar(no, marcaSi ? QString() : X);
}

void MarcasModelo390_2012::Click(const QString &Clave)
{
    const bool marcada = texto(Clave) == X;
    if (Clave == QLatin1String("RegDevMensual") || Clave == QLatin1String("OpTercerasPax")) {
        asignar(Clave, marcada ? QString() : X);
    } else if (Clave == QLatin1String("DecSustitutiva")) {
        asignar(Clave, marcada ? QString() : X);
        activar(QStringLiteral("JustDecAnterior"), !marcada);
    } else if (Clave == QLatin1String("GrupoEntidades")) {
        asignar(Clave, marcada ? QString() : X);
        // Unmarking the group clears all seven boxes before closing them, so no hidden answer
        // remains; marking the group only opens them.
        for (const QString &c : ClavesGrupo()) {
            if (marcada)
                asignar(c, QString());
            activar(c, !marcada);
        }
    } else if (Clave == QLatin1String("Dominante")) {
        // Dominante and Dependiente exclude each other: a click clears the other box before
        // toggling its own. Dominante closes the dominant entity's NIF only when it becomes
        // marked.
        asignar(QStringLiteral("Dependiente"), QString());
        asignar(Clave, marcada ? QString() : X);
        if (!marcada)
            activar(QStringLiteral("NIFEntidadDominante"), false);
    } else if (Clave == QLatin1String("Dependiente")) {
        asignar(QStringLiteral("Dominante"), QString());
        asignar(Clave, marcada ? QString() : X);
        activar(QStringLiteral("NIFEntidadDominante"), !marcada);
    } else if (Clave == QLatin1String("Art.6.5_SI") || Clave == QLatin1String("UltAutoliquid_SI")) {
        QString otra = Clave;
        otra.replace(QStringLiteral("_SI"), QStringLiteral("_NO"));
        par(Clave, otra, true);
    } else if (Clave == QLatin1String("Art.6.5_NO") || Clave == QLatin1String("UltAutoliquid_NO")) {
        QString otra = Clave;
        otra.replace(QStringLiteral("_NO"), QStringLiteral("_SI"));
        par(Clave, otra, false);
    } else if (Clave == QLatin1String("ConcursoAcreedores_1")) {
        const QString antes = texto(Clave);
        // Cycles NO to SI, and anything else (SI or empty) to NO. The second question is cleared
        // every time and opened only after SI.
        asignar(Clave, antes == NO ? SI : NO);
        asignar(QStringLiteral("ConcursoAcreedores_2"), QString());
        activar(QStringLiteral("ConcursoAcreedores_2"), texto(Clave) == SI);
    } else if (Clave == QLatin1String("ConcursoAcreedores_2")) {
        // SI becomes NO, NO becomes SI, and empty becomes NO.
        asignar(Clave, texto(Clave) == SI ? NO : texto(Clave) == NO ? SI : NO);
    }
}

void MarcasModelo390_2012::AjustarTrasLeer()
{
    const QString segunda = QStringLiteral("ConcursoAcreedores_2");
    // The first question gets its default before the second question's state is derived from it.
    if (texto(QStringLiteral("ConcursoAcreedores_1")).isEmpty()) {
        asignar(QStringLiteral("ConcursoAcreedores_1"), NO);
        asignar(segunda, QString());
    }
    activar(segunda, texto(QStringLiteral("ConcursoAcreedores_1")) == SI);
    const bool grupo = texto(QStringLiteral("GrupoEntidades")) == X;
    for (const QString &c : ClavesGrupo())
        activar(c, grupo);
    activar(QStringLiteral("NIFEntidadDominante"), texto(QStringLiteral("Dependiente")) == X);
    activar(QStringLiteral("JustDecAnterior"), texto(QStringLiteral("DecSustitutiva")) == X);
}
