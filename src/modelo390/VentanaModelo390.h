#pragma once

#include <QDialog>
#include <QHash>
#include <QList>
#include <QStringList>

class QTabWidget;

// What every Modelo 390 return window does around its showing: its opening
// (FormShow) runs once, at the first shown event that is not the system's,
// and its closing (FormClose) once, when the window is done; a window freed
// while shown closes first (cerrarSiMostrada, from the window's own
// destructor). Errors of either go to the program's reporter.
//
// Only the confirmation stores a return: closing the window ("Cerrar", the
// close box, Escape, the program asked to end) first leaves the box being
// typed in, then names the boxes changed since the window opened or last
// stored its return and asks before dropping them; "No", the default,
// keeps the window open with what was typed. "Nueva Liquidación" asks the
// same before its new return replaces those boxes.
class TFormVentanaModelo390 : public QDialog {
    Q_OBJECT
protected:
    explicit TFormVentanaModelo390(QWidget *parent) : QDialog(parent) {}

    virtual void FormShow() = 0;
    virtual void FormClose() = 0;
    void cerrarSiMostrada();

    // The pages whose boxes the question watches.
    virtual QTabWidget *paginasCasillas() const = 0;
    // How the question names a box of the pages ("La casilla 01 de la página
    // 2"); empty for a control that is no box of its own (a picker whose
    // choice goes into boxes).
    virtual QString nombreCasillaCambiada(const QWidget *Control) const = 0;
    // The boxes as they are now count as stored: the window opened, or its
    // confirmation stored them.
    void recordarCasillasGuardadas();
    // The names of the boxes that differ from those stored, each once, in
    // the order of the pages.
    QStringList casillasSinConfirmar() const;
    // True when a new return may replace the boxes: the box being typed in
    // left (towards Boton, the button pressed), and nothing unconfirmed, or
    // the user answered "Sí" to dropping it.
    bool dejarNuevaLiquidacion(QWidget *Boton);

    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    QList<QWidget *> casillas() const;
    static QString valorCasilla(const QWidget *Control);
    // True when the window may close: nothing unconfirmed, or the user
    // answered "Sí" to dropping it.
    bool dejarCerrar();
    // The box being typed in left, then the unconfirmed boxes asked about:
    // what is lost (Perdida, "al cerrar la ventana") and by what question.
    bool dejarCambios(QWidget *Boton, const QString &Perdida, const QString &Pregunta);

    bool m_mostrada = false;
    QHash<const QWidget *, QString> m_guardadas;
};
