// The keyboard's way through each window: from the control that has the
// focus when the window opens, Tab after Tab as real key presses, until the
// focus comes back round.

#include <QApplication>
#include <QTest>
#include <algorithm>

#include "board/frmediturl.h"
#include "board/frmeditwavefilenamepath.h"
#include "colours/colourmenus.h"
#include "colours/frmcustomcolors.h"
#include "tests/support/program.h"

using namespace testing_support;

namespace {

// Each case opens a window through the program's own clicks or handlers, lists the controls
// expected first, and closes it again. The walk records where the focus really goes, starting from
// whatever control holds it after opening, so a window that opens without focus gives an empty
// walk and a failed comparison. The start of the walk is compared in order with the expected list.
// What remains is compared, order ignored, with the window's other reachable controls, so a
// skipped or repeated control fails as well.
class TabOrderTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        startActive();
    }
};

struct Named {
    QWidget* widget;
    QString name;
};

// The focus from the window's first control on, one Tab at a time, until it
// is back on that control (or has gone round more often than the window has
// controls).
std::vector<QWidget*> tabWalk(QWidget* window) {
    std::vector<QWidget*> walk;
    QWidget* first = QApplication::focusWidget();
    if (!first) return walk;
    walk.push_back(first);
    // Bounds the loop when Tab never returns to the first control. With 10 descendant widgets cap
    // is 11, so a walk caught in a smaller ring ends with 12 entries. Labels and containers count
    // too, which only makes the bound more generous.
    const auto cap = window->findChildren<QWidget*>().size() + 1;
    for (qsizetype k = 0; k < cap; ++k) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        // Breaking before the push keeps the first control in the walk once.
        if (now == first) break;
        walk.push_back(now);
    }
    return walk;
}

// Every control of the window that Tab can reach.
std::vector<QWidget*> tabStops(QWidget* window) {
    std::vector<QWidget*> stops;
    // StrongFocus and WheelFocus contain the TabFocus bit and pass the test; ClickFocus alone does
    // not. isVisibleTo asks whether the widget would show if the window did, so a control inside a
    // hidden container is left out.
    for (QWidget* w : window->findChildren<QWidget*>())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(window) && w->isEnabled()) stops.push_back(w);
    return stops;
}

// A widget that is not in the expected list comes back as its class name, so a failure shows what
// kind of control took the place.
QString nameOf(const std::vector<Named>& names, QWidget* w) {
    for (const Named& n : names)
        if (n.widget == w) return n.name;
    return w ? QString::fromLatin1(w->metaObject()->className()) : QStringLiteral("(none)");
}

TEST_F(TabOrderTest, EachWindowOpensOnItsFirstControlAndTabsInItsOrder) {
    // order is a function rather than a finished list because the control pointers are to be read
    // after open has run.
    struct Case {
        const char* window;
        // Opens the window the way the user does; returns its surface.
        std::function<QWidget*()> open;
        // The controls in tab order, as they must come from the first focus on.
        std::function<std::vector<Named>()> order;
        // Undoes what open did, so that the next case does not start with this window still
        // loaded.
        std::function<void()> close;
    };
    auto& b = board();
    const std::vector<Case> cases = {
        {"frmChimewick",
         [&] {
             b.chkTimeRow->setValue(1);  // the time-row boxes shown
             return b.widget();
         },
         [&] {
             std::vector<Named> v;
             // Tab goes across a row before it goes down: 13 rows of three boxes give the first 39
             // stops.
             for (int i = 0; i < 13; ++i) {
                 v.push_back({b.txtCWDate[i], QStringLiteral("txtCWDate(%1)").arg(i)});
                 v.push_back({b.txtCWTime[i], QStringLiteral("txtCWTime(%1)").arg(i)});
                 v.push_back({b.txtCWDetails[i], QStringLiteral("txtCWDetails(%1)").arg(i)});
             }
             v.insert(v.end(), {{b.cmdLoad, "cmdLoad"},
                                {b.chkSoundOnOff, "chkSoundOnOff"},
                                {b.chkShow, "chkShow"},
                                {b.chkTimeRow, "chkTimeRow"},
                                {b.chkMinimizeToTray, "chkMinimizeToTray"},
                                {b.cmdSave, "cmdSave"},
                                {b.txtJumpDay, "txtJumpDay"},
                                {b.txtJumpHour, "txtJumpHour"},
                                {b.txtJumpMinutes, "txtJumpMinutes"}});
             return v;
         },
         [&] { b.chkTimeRow->setValue(0); }},
        {"frmEditURL",
         [&] {
             QTest::mouseClick(b.cmdEditURL[2], Qt::LeftButton);
             return frmEditURL().widget();
         },
         [] {
             auto& e = frmEditURL();
             return std::vector<Named>{
                 {e.txtEditURL, "txtEditURL"}, {e.cmdApply, "cmdApply"}, {e.cmdClearForm, "cmdClearForm"}};
         },
         [] { frmEditURL.unload(); }},
        {"frmEditWAVEFileNamePath",
         [&] {
             QTest::mouseClick(b.cmdSoundRow[2], Qt::LeftButton);
             return frmEditWAVEFileNamePath().widget();
         },
         [] {
             auto& e = frmEditWAVEFileNamePath();
             return std::vector<Named>{{e.txtEditWAVEFileNamePath, "txtEditWAVEFileNamePath"},
                                       {e.cmdApply, "cmdApply"},
                                       {e.cmdClearForm, "cmdClearForm"},
                                       {e.cmdDefaultPath, "cmdDefaultPath"},
                                       {e.cmdSoundTest, "cmdSoundTest"}};
         },
         [] { frmEditWAVEFileNamePath.unload(); }},
        {"frmCustomColors",
         [] {
             mnuColorCustomModify_Click();
             return frmCustomColors().widget();
         },
         [] {
             auto& e = frmCustomColors();
             std::vector<Named> v;
             // The array index is not the tab position: index 7 comes second. The text box names
             // count from 1 with two digits, so that stop reads txtCustomColours08, while the
             // matching button keeps its index as cmdColorPicker(7).
             const int screenOrder[8] = {0, 7, 1, 2, 3, 4, 5, 6};
             for (int k : screenOrder)
                 v.push_back(
                     {e.txtCustomColours[k], QStringLiteral("txtCustomColours%1").arg(k + 1, 2, 10, QChar('0'))});
             for (int k : screenOrder) v.push_back({e.cmdColorPicker[k], QStringLiteral("cmdColorPicker(%1)").arg(k)});
             v.insert(v.end(),
                      {{e.cmdShowLegend, "cmdShowLegend"}, {e.cmdApply, "cmdApply"}, {e.cmdClearForm, "cmdClearForm"}});
             return v;
         },
         [] { frmCustomColors.unload(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        QWidget* window = c.open();
        const std::vector<Named> order = c.order();
        const std::vector<QWidget*> walk = tabWalk(window);

        QStringList want, got;
        for (const Named& n : order) want << n.name;
        // Cut at the length of the expected list; later stops are judged through rest. A walk that
        // is too short gives a shorter string and fails here.
        for (size_t k = 0; k < walk.size() && k < order.size(); ++k) got << nameOf(order, walk[k]);
        EXPECT_EQ(got.join(' ').toStdString(), want.join(' ').toStdString()) << "from the first focus on";

        // After these, every other control of the window once, and then
        // round to the first again.
        std::vector<QWidget*> rest(walk.begin() + std::min(walk.size(), order.size()), walk.end());
        std::vector<QWidget*> others;
        for (QWidget* w : tabStops(window))
            if (std::none_of(order.begin(), order.end(), [w](const Named& n) { return n.widget == w; }))
                others.push_back(w);
        // Sorting by address makes the order irrelevant but keeps duplicates, so a control reached
        // twice still breaks the equality.
        std::sort(rest.begin(), rest.end());
        std::sort(others.begin(), others.end());
        EXPECT_EQ(rest, others) << "the other controls, each once, after the ordered ones";
        // isAncestorOf is false for widgets of another window, which catches a Tab that leaves
        // this one.
        for (QWidget* w : walk) EXPECT_TRUE(window->isAncestorOf(w)) << "Tab stays in the window";

        c.close();
        // Delivers events still queued from closing before the next case opens its window and
        // relies on the focus.
        QCoreApplication::processEvents();
    }
}

}  // namespace
