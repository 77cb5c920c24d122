#pragma once

#include <QWidget>

#include <functional>
#include <memory>

class QIcon;
class QToolButton;

namespace ds {
class DataSet;
class DataSource;
}

// The record navigator bar of the list/record windows: the ten buttons that
// move through, edit and refresh the dataset of its data source (each
// enabled as the dataset's state allows), followed by buttons of the
// window's own. A click on any of them first leaves the box being typed in
// (TqvControlDatos::SalirDelControlActivo).
class TDBNavegador : public QWidget {
    Q_OBJECT
public:
    enum Boton { nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh };
    static constexpr int NumBotones = nbRefresh + 1;

    explicit TDBNavegador(QWidget *parent = nullptr);
    ~TDBNavegador() override;

    ds::DataSource *DataSource() const;
    void setDataSource(ds::DataSource *source);

    // Ask before a delete (on by default).
    bool ConfirmDelete = true;
    // The name the delete question gives the record it deletes (the
    // dataset's current one); without it, or empty, the question names none.
    std::function<QString(ds::DataSet &)> NombreRegistro;

    QToolButton *boton(Boton b) const { return m_botones[b]; }
    // A button of the window's own, after the others; its click is the
    // window's business.
    QToolButton *AnadirBoton(const QString &nombre, const QString &hint, const QIcon &icono);
    // As a click on the button: nothing when it is disabled; the box being
    // typed in is left first, as a click leaves it.
    void BtnClick(Boton b);
    // Every button follows the dataset's state again.
    void ActualizarBotones();

    // Called before the platform action of a button; the action is skipped
    // when it returns false.
    std::function<bool(Boton)> BeforeAction;

private:
    class Enlace;
    void accion(Boton b);

    std::unique_ptr<Enlace> m_enlace;
    QToolButton *m_botones[NumBotones];
};
