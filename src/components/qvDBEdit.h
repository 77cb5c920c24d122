#pragma once

#include "components/qvControlDatos.h"
#include "components/qvResalteFoco_p.h"

#include <QLineEdit>

// The data-aware edit of every data-entry window: Enter and Down move to
// the next control and Up to the previous one, the focused edit turns pale
// yellow and bold, its caption labels red and bold, and "." or "," typed in
// a float field becomes the program's decimal separator (but see
// PuntoDeMiles).
class TqvDBEdit : public QLineEdit, public TqvControlDatos {
    Q_OBJECT
public:
    explicit TqvDBEdit(QWidget *parent = nullptr);
    ~TqvDBEdit() override;

    int Tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    // The most characters the user may type or paste (0: as many as a text
    // field stores; negative: no limit, for a box whose own rule refuses a
    // longer text on leaving, quoting it). Unlike setMaxLength, a longer
    // value the field holds is shown whole.
    int LimiteTecleo() const { return m_limiteTecleo; }
    void setLimiteTecleo(int caracteres) { m_limiteTecleo = caracteres; }
    // The most characters typing and pasting may leave in the box (0: no
    // limit): the limit above, and never more than a text field stores.
    int LimiteCaracteres() const;
    // An amount box whose field reads its text as the box shows it, grouped
    // by thousands ("1.000,50"): a "." typed stays the thousands point when
    // the decimal separator is ",", and only the keypad's decimal key
    // becomes the separator. A field described as such an amount
    // (ImporteConMiles) is read so without it.
    bool PuntoDeMiles() const { return m_puntoDeMiles; }
    void setPuntoDeMiles(bool Miles) { m_puntoDeMiles = Miles; }

    // Writes the typed text into the field when it changed since it was
    // shown; errors of the field (a value that does not convert) go on.
    void UpdateRecord();
    // Takes back what was typed since the field was shown: the edit shows
    // its field again and has nothing left to write.
    void Descartar();
    // The text as the user typed it: the edit's text, but with the keys
    // that a float field turned into the decimal separator or dropped as
    // they were typed ("abc" where the edit shows ","), for a notice that
    // refuses it.
    QString Tecleado() const { return m_desviado ? m_tecleado : text(); }

    // A box that shows its field and never takes typing, whatever the
    // dataset allows (a figure the program counts itself).
    void setSoloLectura(bool SoloLectura)
    {
        m_soloLectura = SoloLectura;
        updateReadOnly();
    }

signals:
    // Focus entry and exit, after the edit's own work (the typed text is in
    // the field by the time Exit is told). Texto is the text the box was
    // left with, before the field's display took its place again (a 0
    // typed shows as an empty box, but was typed).
    void Enter();
    void Exit(const QString &Texto);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showField() override;
    void enlaceCambiado() override { updateReadOnly(); }
    void etiquetaCambiada(QLabel *anterior, QLabel *nueva) override;
    void updateReadOnly();
    bool insideGrid() const;
    bool floatField() const;
    void labelDestroyed();

    bool cabe(const QString &insertado) const;
    void anotarTecla(QChar Tecla);
    void anotarBorrado(int Tecla);

    int m_tag = 0;
    int m_limiteTecleo = 0;
    bool m_puntoDeMiles = false;
    bool m_soloLectura = false;
    bool m_modified = false;
    bool m_showing = false;
    // The keys as typed, while they differ from the text (m_desviado).
    QString m_tecleado;
    bool m_desviado = false;
    // While a key that m_tecleado accounts for changes the text.
    bool m_anotando = false;
    TqvResalteFoco m_resalte;
};
