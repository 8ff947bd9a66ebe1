// The window layer's rules and the shared module's database opener.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTest>

#include "platform/controls.h"
#include "platform/forms.h"
#include "store/modvariables.h"
#include "tests/support/fakes.h"

using namespace testing_support;
using namespace platform;

namespace {

TEST(Controls, CheckBoxFromCodeRaisesClickOnlyOnAChange) {
    CheckBox box;
    int clicks = 0;
    box.onClick = [&] { ++clicks; };
    // A new box already has the value 0, so this raises nothing. Afterwards 1, 1, 0 makes two real
    // changes and so two clicks.
    box.setValue(0);
    EXPECT_EQ(clicks, 0);
    box.setValue(1);
    box.setValue(1);
    EXPECT_EQ(clicks, 1);
    box.setValue(0);
    EXPECT_EQ(clicks, 2);
    box.show();
    // A real click near the left edge, at half height, turns the 0 back into 1 and raises the same
    // event as code does.
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(5, box.height() / 2));
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(box.value(), 1);
}

// The handler reads the box itself, so the list also shows that the new text is in place when the
// event comes.
TEST(Controls, TextBoxRaisesChangeOnEveryChangeAlsoFromCode) {
    TextBox box;
    QStringList seen;
    box.onChange = [&] { seen << box.text(); };
    box.setText("a");
    box.setText("a");  // no change, no event
    box.setText("");
    EXPECT_EQ(seen, (QStringList{"a", ""}));
}

TEST(Controls, ToolTipsAreShownAsPlainText) {
    Label l;
    // Qt would show text that looks like HTML as formatted. The tip is therefore stored escaped,
    // and toolTipText gives back the plain original.
    setToolTipText(&l, "<b>bold</b> & more");
    EXPECT_EQ(toolTipText(&l), "<b>bold</b> & more");
    EXPECT_TRUE(l.toolTip().contains("&lt;b&gt;bold&lt;/b&gt; &amp; more"));
    l.setCaption("<i>x</i>");
    EXPECT_EQ(l.textFormat(), Qt::PlainText);
}

TEST(Controls, TimerWithZeroIntervalNeverFires) {
    // Time passes through the environment's clock, so the test advances whole seconds without
    // waiting.
    TestEnv env(false);
    int fired = 0;
    Timer t([&] { ++fired; });
    t.setEnabled(true);
    env.clock.advance(5000);
    EXPECT_EQ(fired, 0);
    // The timer is still enabled, so giving it an interval starts it: 3000 / 1000 makes three
    // calls. Going back to 0 silences it again.
    t.setInterval(1000);
    env.clock.advance(3000);
    EXPECT_EQ(fired, 3);
    t.setInterval(0);
    env.clock.advance(3000);
    EXPECT_EQ(fired, 3);
}

// Counts the form events it receives, so the test can tell when each one is raised.
class Probe : public Form {
public:
    Probe() : Form("probe", new QWidget()) {}
    void formLoad() override { ++loads; }
    void formUnload() override { ++unloads; }
    void formResize() override { ++resizes; }
    int loads = 0, unloads = 0, resizes = 0;
    std::function<void()> unload_from_handler;
};
// Calling probe() loads the form on first use, while isLoaded() just asks.
FormInstance<Probe> probe;

TEST(Forms, FirstReferenceLoadsAndUnloadIsSafeFromOwnHandler) {
    EXPECT_FALSE(probe.isLoaded());
    Probe& p = probe();
    EXPECT_EQ(p.loads, 1);
    EXPECT_EQ(&probe(), &p);
    EXPECT_EQ(p.loads, 1);
    ASSERT_EQ(loadedForms().size(), 1u);

    p.widget()->resize(300, 200);
    p.show();
    // Counted after show, since sizing and showing may raise resize events of their own.
    const int before = p.resizes;
    p.setWindowState(2);
    EXPECT_EQ(p.resizes, before + 1);  // raised at once
    p.setWindowState(2);
    EXPECT_EQ(p.resizes, before + 1);  // nothing changed, nothing raised

    // Unloading from inside one of its own handlers: the unload event runs
    // now, the object goes once the event loop runs.
    p.unload_from_handler = [&] { probe.unload(); };
    probe.peek()->unload_from_handler();
    EXPECT_FALSE(probe.isLoaded());
    EXPECT_TRUE(loadedForms().empty());
    EXPECT_EQ(p.unloads, 1);  // the object is still there until the event loop runs
    // Runs the pending deletion; p must not be used after this.
    QCoreApplication::sendPostedEvents(nullptr, 0);
    QCoreApplication::processEvents();
}

TEST(ModuleState, StartsAtZero) {
    // These variables are shared by the whole process, so values left by an earlier test are
    // cleared first.
    resetModuleVariables();
    EXPECT_FALSE(booSoundOn);
    EXPECT_FALSE(booCheckAlarms);
    EXPECT_EQ(lngCustomColours01, 0);
    EXPECT_EQ(lngCustomColours10, 0);
    EXPECT_EQ(intColorPick, 0);
    EXPECT_EQ(strCWDate[12], "");
}

TEST(MyDBTest, MissingFileShowsItsTwoMessagesEndsAndCreatesNothing) {
    TestEnv env(false);
    // The end of the process arrives as an exception, which lets the test look at what was shown
    // before it.
    EXPECT_THROW(MyDB(), ProcessEnded);
    ASSERT_EQ(env.dialogs.shown.size(), 2u);
    const QStringList lines = env.dialogs.shown[0].box.text.split('\n');
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], "MyDB ERROR,");
    EXPECT_EQ(lines[1], "FILE PATH:");
    EXPECT_EQ(lines[2], env.folder() + "/chimewick.mdb");
    EXPECT_TRUE(lines[3].startsWith("Error #"));
    // mid(7) skips the seven characters of "Error #" and leaves the number.
    EXPECT_GT(lines[3].mid(7).toInt(), 0);
    EXPECT_FALSE(lines[4].isEmpty());
    EXPECT_EQ(env.dialogs.shown[0].box.title, "");
    EXPECT_EQ(env.dialogs.shown[0].box.icon, Icon::None);
    EXPECT_EQ(env.dialogs.shown[1].box.text, "The application will now close safely, contact your developer.");
    EXPECT_EQ(env.dialogs.shown[1].box.icon, Icon::Information);
    EXPECT_EQ(env.process.endCalls, 1);
    EXPECT_FALSE(QFile::exists(env.dbPath()));
}

TEST(MyDBTest, ConnectionsAreIndependentAndCloseAtShutdownUsesMyDBMessages) {
    TestEnv env;
    auto a = MyDB();
    auto b = MyDB();
    a->close();
    EXPECT_NO_THROW(b->execute("UPDATE tblprogramsetting set booSound = True"));
    EXPECT_NO_THROW(MyDBClose());
    EXPECT_TRUE(env.dialogs.shown.empty());
    // The last open connection is released before the file is removed.
    b.reset();
    QFile::remove(env.dbPath());
    // MyDBClose needs the database file too: without it, it ends the process with the same
    // messages as MyDB.
    EXPECT_THROW(MyDBClose(), ProcessEnded);
    ASSERT_EQ(env.dialogs.shown.size(), 2u);
    EXPECT_TRUE(env.dialogs.shown[0].box.text.startsWith("MyDB ERROR,"));
}

}  // namespace
