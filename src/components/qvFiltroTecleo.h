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
// (TqvDBEdit::LimiteTecleo, QLineEdit::maxLength).
class TqvFiltroTecleo : public QObject {
    Q_OBJECT
public:
    using Filtro = std::function<QString(const QString &Insertado)>;

    // Owned by the edit; a second one replaces the first.
    static void Instalar(QLineEdit *Edit, Filtro F);
    // Whether the action is the "Pegar" of an edit's context menu.
    static bool EsAccionPegar(const QAction *Accion);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TqvFiltroTecleo(QLineEdit *Edit, Filtro F);
    // What the filter takes of the text; false when it refused it.
    bool filtrar(const QString &Texto, QString &Admitido) const;
    void pegar(const QString &Texto);
    void menuContextual(const QPoint &Posicion);

    QLineEdit *m_edit;
    Filtro m_filtro;
};
