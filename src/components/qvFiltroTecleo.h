#pragma once

#include <QObject>

#include <functional>

class QAction;
class QLineEdit;

// Every text that reaches a line edit from the user goes through one
// filter: a key typed, a paste by Ctrl+V or Shift+Insert, the context
// menu's "Pegar", the middle button's paste of the selection and a drop.
// The filter gives what the box takes of the text (Filtro may change it,
// as a small letter made a capital, or drop characters) or throws to
// refuse it: the exception is reported as any event handler's is, and the
// box keeps what it held. A paste is cut to the box's limit of characters
// (TqvDBEdit::LimiteTecleo, QLineEdit::maxLength). A character beyond the
// first plane (an emoji, two halves of a pair) and an input method's text go
// through it whole.
//
// A box that declares itself a whole number (EsEntero) takes a refusal as
// the end of that typing: the box goes back to what it held before it (the
// field's value for a data-aware edit, else the text it held when the
// typing began), and the notice is no leaving of the box, so that nothing
// it held half typed is written while the notice is up.
class TqvFiltroTecleo : public QObject {
    Q_OBJECT
public:
    using Filtro = std::function<QString(const QString &Insertado)>;
    // Whether the box holds a whole number now (asked at each refusal: a
    // box bound anew takes its new field's kind).
    using EsEntero = std::function<bool()>;

    // Owned by the edit; a second one replaces the first.
    static void Instalar(QLineEdit *Edit, Filtro F, EsEntero Entero = {});
    // The filter of a box whose text the database keeps: it refuses a
    // character the database cannot hold (TextoGuardable). Every data-aware
    // edit and grid cell has it until its window installs its own rule.
    static void InstalarTextoGuardable(QLineEdit *Edit);
    // Insertado when the database holds every character of it (printable
    // ISO-8859-1); else refuses it, naming the box as the window shows it.
    static QString TextoGuardable(const QWidget *Caja, const QString &Insertado);
    // Whether the action is the "Pegar" of an edit's context menu.
    static bool EsAccionPegar(const QAction *Accion);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TqvFiltroTecleo(QLineEdit *Edit, Filtro F, EsEntero Entero);
    // What the filter takes of the text; false when it refused it (and
    // then the edit may be gone: the notice runs an event loop).
    bool filtrar(const QString &Texto, QString &Admitido);
    // The text before this typing, taken while the box holds nothing typed.
    void anotarAntes();
    void restaurar();
    void pegar(const QString &Texto);
    bool metodoEntrada(QEvent *event);
    void menuContextual(const QPoint &Posicion);

    QLineEdit *m_edit;
    Filtro m_filtro;
    EsEntero m_entero;
    QString m_antes;
    bool m_avisando = false;
};
