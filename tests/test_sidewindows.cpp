// The side windows over the board: they open at their designed size and
// place over the maximised board, and closing any one closes all of them,
// each running the closing pattern once, with the board maximised again.

#include <QMdiSubWindow>
#include <map>
#include <string>

#include "board/frmediturl.h"
#include "board/frmeditwavefilenamepath.h"
#include "mainwindow/frmabout.h"
#include "platform/controls.h"
#include "platform/forms.h"
#include "store/modvariables.h"
#include "store/sidewindows.h"
#include "tests/support/program.h"

using namespace testing_support;
using platform::px;

namespace {

// How often each window has been unloaded (its unload event runs once per unload).
std::map<std::string, int>& unloads() {
    static std::map<std::string, int> counts;
    static const bool hooked = [] {
        platform::addForgetHook([](platform::Form* f) { ++counts[f->name()]; });
        return true;
    }();
    (void)hooked;
    return counts;
}

QMdiSubWindow* subOf(platform::Form& f) {
    return qobject_cast<QMdiSubWindow*>(f.widget()->parentWidget());
}

class SideWindowsTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        start();
        frame().window()->resize(px(12060), px(9240));
        unloads().clear();
    }
    // Opens the three side windows that exist, the way the user does.
    void openAll() {
        board().cmdEditURL_Click(2);
        board().cmdSoundRow_Click(4);
        mnuAbout_Click();
        ASSERT_TRUE(frmEditURL.isLoaded() && frmEditWAVEFileNamePath.isLoaded() && frmAbout.isLoaded());
    }
    bool anyLoaded() const {
        return frmEditURL.isLoaded() || frmEditWAVEFileNamePath.isLoaded() || frmAbout.isLoaded();
    }
};

TEST_F(SideWindowsTest, EachOpensAtItsDesignedSizeAndPlaceWhileTheBoardStaysMaximised) {
    ASSERT_EQ(board().windowState(), 2);
    struct Case {
        const char* name;
        std::function<platform::Form&()> open;
        int width, height;
    };
    const Case cases[] = {
        {"frmEditURL",
         [&]() -> platform::Form& {
             board().cmdEditURL_Click(0);
             return frmEditURL();
         },
         10020, 645},
        {"frmEditWAVEFileNamePath",
         [&]() -> platform::Form& {
             board().cmdSoundRow_Click(0);
             return frmEditWAVEFileNamePath();
         },
         10530, 645},
        {"frmAbout",
         [&]() -> platform::Form& {
             mnuAbout_Click();
             return frmAbout();
         },
         6930, 3600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Form& f = c.open();
        QMdiSubWindow* sub = subOf(f);
        ASSERT_NE(sub, nullptr);
        EXPECT_TRUE(sub->isVisible());
        EXPECT_FALSE(sub->isMaximized());
        EXPECT_EQ(f.windowState(), 0);
        // The designed size is the inside, where the controls are placed.
        EXPECT_EQ(sub->pos(), QPoint(px(45), px(435)));
        EXPECT_EQ(f.widget()->size(), QSize(px(c.width), px(c.height)));
        EXPECT_GT(sub->height(), px(c.height));
        EXPECT_EQ(sub->minimumSize(), sub->maximumSize()) << "a fixed border";
        EXPECT_EQ(frame().mdiArea()->activeSubWindow(), sub);
        EXPECT_EQ(board().windowState(), 2);
        EXPECT_EQ(lngWindowState, 2);
    }
    // Opening one never closed another.
    EXPECT_TRUE(frmEditURL.isLoaded() && frmEditWAVEFileNamePath.isLoaded() && frmAbout.isLoaded());
    EXPECT_TRUE(unloads().empty());
}

TEST_F(SideWindowsTest, ClosingAnyOneClosesAllEachOnceAndTheBoardEndsMaximised) {
    struct Case {
        const char* name;
        std::function<void()> close;
    };
    const Case cases[] = {
        {"About by its close box", [] { subOf(frmAbout())->close(); }},
        {"URL editor by its close box", [] { subOf(frmEditURL())->close(); }},
        {"WAV editor by its close box", [] { subOf(frmEditWAVEFileNamePath())->close(); }},
        {"URL editor's Apply", [] { frmEditURL().cmdApply_Click(); }},
        {"WAV editor's Apply", [] { frmEditWAVEFileNamePath().cmdApply_Click(); }},
        {"subUnloadOtherForms", [] { subUnloadOtherForms(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The board in the normal state, so the pattern has to maximise it again.
        board().setWindowState(0);
        ASSERT_EQ(board().windowState(), 0);
        openAll();
        unloads().clear();
        c.close();
        EXPECT_FALSE(anyLoaded());
        EXPECT_EQ(unloads()["frmAbout"], 1);
        EXPECT_EQ(unloads()["frmEditURL"], 1);
        EXPECT_EQ(unloads()["frmEditWAVEFileNamePath"], 1);
        EXPECT_EQ(unloads().count("frmChimewick"), 0u);
        EXPECT_EQ(board().windowState(), 2);
        EXPECT_TRUE(subOf(board()) ? subOf(board())->isMaximized() : true);
        EXPECT_EQ(lngWindowState, 2);
        EXPECT_TRUE(frmChimewick.isLoaded());
    }
}

TEST_F(SideWindowsTest, NothingLoadedMeansNothingClosedAndNothingLoaded) {
    const auto before = platform::loadedForms();
    subUnloadOtherForms();
    sideWindowClosing(false);
    EXPECT_EQ(platform::loadedForms(), before);
    EXPECT_FALSE(anyLoaded());
    EXPECT_TRUE(unloads().empty());
}

TEST_F(SideWindowsTest, FrameTakesItsStandardSizeOnlyInTheNormalState) {
    // Normal and at another size: back to 12060 x 9240 twips.
    frame().window()->resize(500, 400);
    mnuAbout_Click();
    subOf(frmAbout())->close();
    EXPECT_EQ(frame().window()->size(), QSize(px(12060), px(9240)));

    // Maximised: stays maximised, its size untouched by the pattern.
    frame().setWindowState(2);
    ASSERT_EQ(frame().windowState(), 2);
    const QSize maximised = frame().window()->size();
    mnuAbout_Click();
    subOf(frmAbout())->close();
    EXPECT_EQ(frame().windowState(), 2);
    EXPECT_EQ(frame().window()->size(), maximised);
    EXPECT_EQ(board().windowState(), 2);
    EXPECT_EQ(lngWindowState, 2);
}

}  // namespace
