#pragma once

#include <QList>
#include <QObject>

#include <functional>

class QAction;
class QLineEdit;

// Every text that reaches a text box from the user goes through one
// filter: a key typed, a paste by Ctrl+V or Shift+Insert, the context
// menu's "Pegar", the middle button's paste of the selection and a drop.
// A box is a line edit, a multi-line text (QPlainTextEdit, QTextEdit) or an
// editable combo box (its line edit). The filter gives what the box takes
// of the text (Filtro may change it, as a small letter made a capital, or
// drop characters) or throws to refuse it: the exception is reported as any
// event handler's is, and the box keeps what it held. A paste into a line
// edit is cut to the box's limit of characters (TqvDBEdit::LimiteTecleo,
// QLineEdit::maxLength). A character beyond the first plane (an emoji, two
// halves of a pair) and an input method's text go through it whole.
//
// A line edit that declares itself a whole number (EsEntero) takes a
// refusal as the end of that typing: the box goes back to what it held
// before it (the field's value for a data-aware edit, else the text it held
// when the typing began), and the notice is no leaving of the box, so that
// nothing it held half typed is written while the notice is up.
class TqvFiltroTecleo : public QObject {
    Q_OBJECT
public:
    using Filtro = std::function<QString(const QString &Insertado)>;
    // Whether the box holds a whole number now (asked at each refusal: a
    // box bound anew takes its new field's kind).
    using EsEntero = std::function<bool()>;

    // Owned by the box; a second one replaces the first.
    static void Instalar(QWidget *Caja, Filtro F, EsEntero Entero = {});
    // The filter of a box whose text the database keeps: it refuses a
    // character the database cannot hold (TextoGuardable). Every data-aware
    // edit, memo and grid cell has it until its window installs its own
    // rule; so do the dialogs' boxes whose text is stored.
    static void InstalarTextoGuardable(QWidget *Caja);
    // The most characters a multi-line text without a field behind it may
    // hold (what its stored column takes); one with a text field stops at
    // the field's size anyway.
    static void LimitarVarias(QWidget *Caja, int Caracteres);
    // Insertado when the database holds every character of it (printable
    // ISO-8859-1, and the line breaks and tabs of a text of more than one
    // character); else refuses it, naming the box as the window shows it.
    static QString TextoGuardable(const QWidget *Caja, const QString &Insertado);
    // Whether the action is the "Pegar" of an edit's context menu.
    static bool EsAccionPegar(const QAction *Accion);

    // Whether the box has the filter.
    static bool Filtrada(const QWidget *Caja);
    // The boxes under Raiz (itself included) that take typing: line edits
    // (not those of a spin or date box), multi-line texts, editable combo
    // boxes, none of them read-only.
    static QList<QWidget *> CajasDeTexto(const QWidget *Raiz);
    // Those of them without the filter; a box marked as free text (file
    // names and paths, which the database does not keep) is not one.
    static QList<QWidget *> CajasSinFiltro(const QWidget *Raiz);
    static void MarcarTextoLibre(QWidget *Caja);
    // Runs the filter of every box under Raiz over the whole text it holds
    // (a text placed in it by the program too). On the first refusal the
    // user is told, naming the box, the box is shown (its tab page made
    // current) and focused, and the answer is false.
    static bool ComprobarTextos(QWidget *Raiz);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TqvFiltroTecleo(QWidget *Caja, Filtro F, EsEntero Entero);
    // What the filter takes of the text; false when it refused it.
    bool filtrar(const QString &Texto, QString &Admitido) const;
    // The same for what the user is typing or pasting: a whole-number line
    // edit that refuses goes back to what it held before this typing (and
    // then the box may be gone: the notice runs an event loop).
    bool filtrarTecleo(const QString &Texto, QString &Admitido);
    // The text before this typing, taken while the box holds nothing typed.
    void anotarAntes();
    void restaurar();
    void pegar(const QString &Texto);
    bool metodoEntrada(QObject *Destino, QEvent *event);
    void menuContextual(const QPoint &Posicion);
    bool soloLectura() const;
    QString texto() const;

    QWidget *m_caja;
    QWidget *m_combo = nullptr; // the combo box whose line edit m_caja is
    Filtro m_filtro;
    EsEntero m_entero;
    QString m_antes;
    bool m_avisando = false;
};
