#pragma once

#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

// How an embedded window is placed in the container.
enum TFormContainerAlign {
    fcfaDefault,        // the window keeps its size, at the top left
    fcfaNone,           // the window keeps its size and position
    fcfaCenter,         // the window keeps its size, centred
    fcfaClient,         // the window fills the container
    fcfaTopLeft,        // the window keeps its size, at the top left
    fcfaMainFormCenter, // the window keeps its size, centred
};

// Hosts the program's windows inside the main window, one at a time, and
// remembers the order in which they were last shown so that closing the
// current one can bring back the one before.
class TqvFormContainer : public QWidget {
    Q_OBJECT
public:
    explicit TqvFormContainer(QWidget *parent = nullptr);
    ~TqvFormContainer() override;

    // Embeds the form (when it is not embedded yet) and shows it aligned,
    // optionally destroying the form shown before; then gives it the focus.
    // The form shown before is left first (DejarFormularioActivo): when it
    // refuses, nothing changes and the answer is false.
    // Transition effects and background options are not offered.
    bool ShowFormEx(QWidget *AForm, bool DestroyCurrent, TFormContainerAlign Align);
    // The same, keeping the alignment the form had, without focusing it.
    bool ShowForm(QWidget *AForm, bool DestroyCurrent);
    // Asks the form shown now to let go of what is being typed in it
    // (TqvFormularioSaliente), as switching to another form does. True when
    // it may be hidden (or holds nothing to ask about).
    bool DejarFormularioActivo();
    // Removes the form from the container and destroys it.
    void DestroyForm(QWidget *AForm);
    // The form shown most recently, or nullptr.
    QWidget *LastForm() const;

    // The form shown now, or nullptr.
    QWidget *ActiveForm() const { return m_active; }
    // Whether the container holds the form, and how many it holds.
    bool ContainsForm(const QWidget *form) const;
    int FormCount() const { return int(m_forms.size()); }
    // Forms in the order of their last showing, the most recent last.
    QList<QWidget *> FormsOrder() const;

    void setBackgroundPicture(const QPixmap &picture);
    const QPixmap &backgroundPicture() const { return m_picture; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    struct Embedded {
        QPointer<QWidget> form;
        TFormContainerAlign align;
    };
    void embed(QWidget *form, TFormContainerAlign align);
    void place(const Embedded &embedded);
    void present(QWidget *form, bool destroyCurrent);
    void forget(QWidget *form);
    Embedded *find(const QWidget *form);

    QList<Embedded> m_forms;
    QList<QPointer<QWidget>> m_order;
    QPointer<QWidget> m_active;
    QPixmap m_picture;
};
