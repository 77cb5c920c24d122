/*
 * Tests what data links hear from a dataset through a DataSource. The fixture chains a
 * TableDataSet to a DataSource and a RecordingLink, and take() drains the words the link heard.
 * The tests cover the notifications for each kind of operation and the nesting of disableControls
 * and enableControls. They also cover a post pulling a control's pending text through updateData,
 * the autoEdit and enabled switches of the source, a focus request stopping at the first link that
 * takes it, and links and sources unhooking themselves when either side is destroyed.
 */
#include "dataset_fixture.h"

#include "platform/dataset/DataSource.h"

#include <gtest/gtest.h>

using dstest::RecordingLink;
using dstest::TableDataSet;

#include <memory>

using ds::DataSetState;

namespace {

struct DataSetLinks : ::testing::Test {
    TableDataSet set;
    ds::DataSource source;
    RecordingLink link;

    void SetUp() override
    {
        // The source is given its dataset before the link joins, so the link starts out attached
        // to an inactive dataset.
        source.setDataSet(&set);
        link.setDataSource(&source);
    }
    // Returns what the link has heard so far and clears it, so each check sees only the latest
    // step.
    QStringList take()
    {
        QStringList heard = link.heard;
        link.heard.clear();
        return heard;
    }
};

} // namespace

TEST_F(DataSetLinks, LinksHearWhatHappens)
{
    struct Step {
        const char *name;
        std::function<void()> run;
        QStringList expected;
    };
    // The steps run in order on one set, and each expectation depends on where the previous step
    // left it. moveBy(5) from record 2 of 4 stops at record 4, so it reports scrolled:2. A further
    // next at the end reports nothing. Jumping back with first reports "changed" rather than a
    // scroll.
    const std::vector<Step> steps = {
        {"open", [&] { set.open(); }, {"active"}},
        {"next", [&] { set.next(); }, {"scrolled:1"}},
        {"moveBy", [&] { set.moveBy(5); }, {"scrolled:2"}},
        {"next at eof", [&] { set.next(); }, {}},
        {"first", [&] { set.first(); }, {"changed"}},
        {"edit", [&] { set.edit(); }, {"editing", "record"}},
        {"set", [&] { set.fieldByName("NAME").setAsString("x"); }, {"record:NAME"}},
        {"post", [&] { set.post(); }, {"update", "browsing", "changed"}},
        {"append", [&] { set.append(); }, {"editing", "changed"}},
        {"cancel", [&] { set.cancel(); }, {"browsing", "changed"}},
        {"delete", [&] { set.remove(); }, {"changed"}},
        {"locate", [&] { set.locate("ID", 4); }, {"changed"}},
        {"close", [&] { set.close(); }, {"inactive"}},
    };
    // The trace names the failing step in any error message.
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        step.run();
        EXPECT_EQ(take(), step.expected);
    }
}

TEST_F(DataSetLinks, DisabledControlsHearOnceAtTheEnd)
{
    set.open();
    take();
    int scrolls = 0;
    set.onAfterScroll = [&](ds::DataSet &) { ++scrolls; };

    // Disabling counts: two disables need two enables before the links hear anything.
    set.disableControls();
    set.disableControls();
    EXPECT_TRUE(set.controlsDisabled());
    set.next();
    set.next();
    set.edit();
    set.fieldByName("NAME").setAsString("x");
    set.enableControls();
    EXPECT_EQ(take(), QStringList());
    // Scroll events on the dataset itself still fire while the controls are disabled.
    EXPECT_EQ(scrolls, 2); // the dataset's own events still run
    set.enableControls();
    EXPECT_FALSE(set.controlsDisabled());
    // After the last enable, the links get one summary of the final state instead of every step.
    EXPECT_EQ(take(), QStringList({"editing", "changed"}));

    set.enableControls(); // one too many does nothing
    EXPECT_EQ(take(), QStringList());
}

TEST_F(DataSetLinks, DisabledWhileOpeningOrClosingTellsOnlyTheStateChange)
{
    // Open and close done while disabled are reported only as the active or inactive change.
    set.disableControls();
    set.open();
    set.last();
    set.enableControls();
    EXPECT_EQ(take(), QStringList({"active"}));

    set.disableControls();
    set.close();
    set.enableControls();
    EXPECT_EQ(take(), QStringList({"inactive"}));

    set.disableControls();
    set.enableControls(); // nothing changed while closed
    EXPECT_EQ(take(), QStringList());
}

TEST_F(DataSetLinks, PostTakesTheControlsPendingText)
{
    // A link standing in for an editor. updateData writes its unsaved text into NAME.
    struct EditLink : ds::DataLink {
        QString pending;
        void updateData() override
        {
            if (!pending.isEmpty())
                dataSet()->fieldByName("NAME").setAsString(pending);
        }
    } edit;
    edit.setDataSource(&source);
    set.open();
    set.edit();
    edit.pending = "typed";
    // Moving while in edit posts the record. The post first asks links for their data, so row 0
    // (ID 1) gets "typed".
    set.next(); // nothing set through fields, but the control holds text
    EXPECT_EQ(set.table[0].value(1).toString(), "typed");
}

TEST_F(DataSetLinks, SourceStartsEditingOnlyWithAutoEdit)
{
    set.open();
    // link.edit() goes through the source. With autoEdit off, it returns false and the set stays
    // in Browse.
    source.setAutoEdit(false);
    EXPECT_FALSE(link.edit());
    EXPECT_EQ(set.state(), DataSetState::Browse);
    source.setAutoEdit(true);
    EXPECT_TRUE(link.edit());
    EXPECT_EQ(set.state(), DataSetState::Edit);
    EXPECT_TRUE(link.editing());
}

TEST_F(DataSetLinks, DisabledSourceShowsAnInactiveDataSet)
{
    set.open();
    take();
    // While disabled, the source reports Inactive and passes nothing on. Enabling it again reports
    // active.
    source.setEnabled(false);
    EXPECT_EQ(source.state(), DataSetState::Inactive);
    EXPECT_EQ(take(), QStringList({"inactive"}));
    set.next();
    EXPECT_EQ(take(), QStringList());
    source.setEnabled(true);
    EXPECT_EQ(take(), QStringList({"active"}));
}

TEST_F(DataSetLinks, FocusRequestStopsAtTheFirstLinkThatTakesIt)
{
    RecordingLink second;
    second.setDataSource(&source);
    set.open();
    // The appended record has a NULL ID, which the required check refuses at post.
    set.append(); // ID is required
    take();
    second.heard.clear();
    link.takeFocus = true;
    EXPECT_THROW(set.post(), ds::DataSetError);
    // Before the failure, every link is asked for its data. The first link takes the focus on ID,
    // so the second is never asked.
    EXPECT_EQ(take(), QStringList({"update", "focus:ID"}));
    EXPECT_EQ(second.heard, QStringList({"update"}));
}

TEST_F(DataSetLinks, LinksFollowSourceAndDataSetChanges)
{
    set.open();
    TableDataSet other;
    other.open();
    take();
    // Both datasets are open, so switching between them reports only a change, not inactive and
    // then active.
    source.setDataSet(&other);
    EXPECT_EQ(take(), QStringList({"changed"})); // active before and after

    auto doomed = std::make_unique<TableDataSet>();
    doomed->open();
    source.setDataSet(doomed.get());
    take();
    // Destroying the dataset behind the source tells its links inactive and clears the source's
    // dataset.
    doomed.reset();
    EXPECT_EQ(take(), QStringList({"inactive"}));
    EXPECT_EQ(source.dataSet(), nullptr);

    source.setDataSet(&set);
    EXPECT_EQ(take(), QStringList({"active"}));
    {
        ds::DataSource shortLived;
        shortLived.setDataSet(&set);
        RecordingLink gone;
        gone.setDataSource(&shortLived);
        EXPECT_TRUE(gone.active());
    } // the link goes first, then its source: neither is left dangling
    set.next();
    EXPECT_EQ(take(), QStringList({"scrolled:1"}));
}

TEST_F(DataSetLinks, SourceDestroyedBeforeItsLink)
{
    RecordingLink orphan;
    {
        ds::DataSource temporary;
        temporary.setDataSet(&set);
        orphan.setDataSource(&temporary);
        set.open();
    }
    // The link hears inactive when its source is destroyed, and its dataSource() becomes nullptr.
    EXPECT_EQ(orphan.heard, QStringList({"active", "inactive"}));
    EXPECT_EQ(orphan.dataSource(), nullptr);
    set.next(); // the dataset no longer knows the source
}
