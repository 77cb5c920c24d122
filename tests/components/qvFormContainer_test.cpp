/*
 * Checks how TqvFormContainer keeps an ordered list of shown forms. ShowFormEx and ShowForm put a
 * form at the end of that list, moving it there if it is already present. DestroyForm takes a form
 * out of the list and deletes it, and LastForm then names the form to go back to. The alignment
 * argument decides each form's geometry. A form that also derives from TqvFormularioSaliente is
 * asked through DejarFormulario before another form replaces it, and a false answer keeps it
 * active and leaves the new form out. Deletions are deferred, so tests flush them before checking
 * a QPointer.
 */
#include "components/qvFormContainer.h"
#include "components/qvFormularioSaliente.h"

#include <QCoreApplication>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

// Dispatches pending DeferredDelete events for every receiver (nullptr) without running an event
// loop, so a widget whose deletion was posted is destroyed before the next expectation.
void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Order trace: showing a gives [a], showing b gives [a, b], and showing a again moves it rather
// than adding it, giving [b, a] with a count of 2; b, no longer active, is hidden.
TEST(qvFormContainerTest, ShowingAgainMovesTheFormToTheEndWithoutDuplicates)
{
    TqvFormContainer container;
    auto *a = new QWidget;
    auto *b = new QWidget;
    container.ShowFormEx(a, false, fcfaClient);
    container.ShowFormEx(b, false, fcfaClient);
    container.ShowFormEx(a, false, fcfaClient);
    EXPECT_EQ(container.FormsOrder(), (QList<QWidget *>{b, a}));
    EXPECT_EQ(container.LastForm(), a);
    EXPECT_EQ(container.ActiveForm(), a);
    EXPECT_EQ(container.FormCount(), 2);
    EXPECT_FALSE(b->isVisible());
}

TEST(qvFormContainerTest, GoingBackDestroysTheCurrentAndShowsThePreviousUntilEmpty)
{
    TqvFormContainer container;
    QPointer<QWidget> a = new QWidget;
    QPointer<QWidget> b = new QWidget;
    container.ShowFormEx(a, false, fcfaClient);
    container.ShowFormEx(b, false, fcfaClient);

    // Removing b leaves a as LastForm; the test shows a itself before checking ActiveForm, and
    // destroying a too empties the container so LastForm is null.
    container.DestroyForm(b);
    flushDeletes();
    EXPECT_TRUE(b.isNull());
    ASSERT_EQ(container.LastForm(), a.data());
    container.ShowFormEx(container.LastForm(), false, fcfaClient);
    EXPECT_EQ(container.ActiveForm(), a.data());

    container.DestroyForm(a);
    flushDeletes();
    EXPECT_EQ(container.LastForm(), nullptr);
    EXPECT_EQ(container.FormCount(), 0);
}

TEST(qvFormContainerTest, DestroyingAFormNotShownStillDestroysItAndKeepsTheOrder)
{
    TqvFormContainer container;
    auto *shown = new QWidget;
    container.ShowFormEx(shown, false, fcfaClient);
    QPointer<QWidget> stranger = new QWidget;
    // The stranger was never shown, yet it is still deleted, and the order [shown] is left
    // untouched.
    container.DestroyForm(stranger);
    flushDeletes();
    EXPECT_TRUE(stranger.isNull());
    EXPECT_EQ(container.FormsOrder(), (QList<QWidget *>{shown}));
}

TEST(qvFormContainerTest, ShowWithDestroyCurrentDestroysThePreviousForm)
{
    TqvFormContainer container;
    QPointer<QWidget> a = new QWidget;
    auto *b = new QWidget;
    container.ShowFormEx(a, false, fcfaClient);
    // Passing true as the second argument destroys the form that was active, so after the flush a
    // is null and only b remains.
    container.ShowForm(b, true);
    flushDeletes();
    EXPECT_TRUE(a.isNull());
    EXPECT_EQ(container.FormsOrder(), (QList<QWidget *>{b}));
}

TEST(qvFormContainerTest, AlignmentPlacesTheForm)
{
    TqvFormContainer container;
    container.resize(400, 300);
    container.show();
    auto *client = new QWidget;
    client->resize(100, 50);
    container.ShowFormEx(client, false, fcfaClient);
    // fcfaClient stretches the form over the whole 400x300 client area and ignores its own 100x50
    // size.
    EXPECT_EQ(client->geometry(), QRect(0, 0, 400, 300));

    auto *centred = new QWidget;
    centred->resize(100, 50);
    container.ShowFormEx(centred, false, fcfaCenter);
    // fcfaCenter keeps the 100x50 size and centres it: x = (400 - 100) / 2 = 150, y = (300 - 50) /
    // 2 = 125.
    EXPECT_EQ(centred->geometry(), QRect(150, 125, 100, 50));
}

// A form that lets go only when told to, counting the times it was asked.
class Saliente : public QWidget, public TqvFormularioSaliente {
public:
    // Counts each question and answers with deja; while this returns false the container keeps the
    // form active.
    bool DejarFormulario() override
    {
        ++preguntas;
        return deja;
    }
    bool deja = false;
    int preguntas = 0;
};

TEST(qvFormContainerTest, AFormThatRefusesToBeLeftStaysShownAndTheOtherIsNotTaken)
{
    TqvFormContainer container;
    container.show();
    auto *escribiendo = new Saliente;
    ASSERT_TRUE(container.ShowFormEx(escribiendo, false, fcfaClient));
    EXPECT_EQ(escribiendo->preguntas, 0);

    QPointer<QWidget> otra = new QWidget;
    // Both entry points ask the active form, so two refused attempts raise preguntas from 0 to 2,
    // and otra is never added.
    EXPECT_FALSE(container.ShowFormEx(otra, false, fcfaClient));
    EXPECT_FALSE(container.ShowForm(otra, false));
    EXPECT_EQ(escribiendo->preguntas, 2);
    EXPECT_EQ(container.ActiveForm(), escribiendo);
    EXPECT_TRUE(escribiendo->isVisible());
    EXPECT_FALSE(container.ContainsForm(otra));

    // Showing it again asks nothing; once it lets go, the other is shown.
    EXPECT_TRUE(container.ShowFormEx(escribiendo, false, fcfaClient));
    EXPECT_EQ(escribiendo->preguntas, 2);
    escribiendo->deja = true;
    // The third question is answered yes, so otra becomes active and escribiendo is hidden.
    EXPECT_TRUE(container.ShowFormEx(otra, false, fcfaClient));
    EXPECT_EQ(container.ActiveForm(), otra.data());
    EXPECT_FALSE(escribiendo->isVisible());

    // A hidden form is not asked: going back shows it without a question.
    escribiendo->deja = false;
    container.DestroyForm(otra);
    flushDeletes();
    EXPECT_TRUE(container.ShowFormEx(escribiendo, false, fcfaClient));
    // The count stays at 3, the last one being the yes given when otra replaced it.
    EXPECT_EQ(escribiendo->preguntas, 3);
}

} // namespace
