#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

// The answers of page 1 of the 2012 return that the stored return does not
// hold (yes/no boxes "X" or empty, the insolvency questions "SI", "NO" or
// empty), keyed by their names in "OtrosXML.ini", and which of the controls
// that depend on them take input. The window shows them; the rules of a
// click live here.
class MarcasModelo390_2012 {
public:
    MarcasModelo390_2012();

    QString texto(const QString &Clave) const { return m_textos.value(Clave); }
    void asignar(const QString &Clave, const QString &Texto) { m_textos.insert(Clave, Texto); }
    // The controls with a state: "JustDecAnterior", the seven of the group
    // regime, "NIFEntidadDominante" and "ConcursoAcreedores_2".
    bool activa(const QString &Clave) const { return m_activas.contains(Clave); }

    // A click on the box of that name: "DecSustitutiva", "RegDevMensual",
    // "GrupoEntidades", "Dominante", "Dependiente", "Art.6.5_SI",
    // "Art.6.5_NO", "UltAutoliquid_SI", "UltAutoliquid_NO", "OpTercerasPax",
    // "ConcursoAcreedores_1", "ConcursoAcreedores_2". Other names do nothing.
    void Click(const QString &Clave);
    // The states after the answers were read back: the first insolvency
    // question "NO" when empty, the second open only after "SI", the group
    // regime's boxes while it is marked, the dominant entity's NIF while the
    // entity is dependent, the earlier return's number while the return is
    // a substitute one.
    void AjustarTrasLeer();

    // The seven boxes that the group regime opens.
    static const QStringList &ClavesGrupo();

private:
    void activar(const QString &Clave, bool Activa);
    void par(const QString &Pulsada, const QString &Otra, bool EsSi);

    QHash<QString, QString> m_textos;
    QHash<QString, bool> m_activas;
};
