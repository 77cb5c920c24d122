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
class TqvFiltroTecleo : public QObject {
    Q_OBJECT
public:
    using Filtro = std::function<QString(const QString &Insertado)>;

    // Owned by the edit; a second one replaces the first.
    static void Instalar(QLineEdit *Edit, Filtro F);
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
    TqvFiltroTecleo(QLineEdit *Edit, Filtro F);
    // What the filter takes of the text; false when it refused it.
    bool filtrar(const QString &Texto, QString &Admitido) const;
    void pegar(const QString &Texto);
    bool metodoEntrada(QEvent *event);
    void menuContextual(const QPoint &Posicion);

    QLineEdit *m_edit;
    Filtro m_filtro;
};
