// The legend and the custom colour editor, as real windows of the running
// program on the offscreen platform, with recorded message boxes and a
// scripted colour chooser.

#include <QMdiSubWindow>
#include <QTest>

#include "colours/colourmenus.h"
#include "colours/colourtext.h"
#include "colours/frmcustomcolors.h"
#include "colours/frmlegend.h"
#include "mainwindow/frmabout.h"
#include "platform/database.h"
#include "store/modvariables.h"
#include "tests/support/program.h"

using namespace testing_support;
using namespace platform;

namespace {

class ColoursTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        setenv("TZ", "UTC", 1);
    }
    FrmCustomColors& editor() { return frmCustomColors(); }
    QMdiSubWindow* subOf(Form& f) { return qobject_cast<QMdiSubWindow*>(f.widget()->parentWidget()); }
    // The settings row's field as stored in the file.
    QString stored(const QString& field) {
        auto rs = Database::open(env->dbPath())->openRecordset("tblprogramsetting", RecordsetKind::Snapshot);
        if (rs->eof()) return "<no row>";
        rs->moveFirst();
        const Variant v = rs->field(field);
        return v.isNull() ? "<null>" : v.text();
    }
    void closeBox(Form& f) { subOf(f)->close(); }
    void enter(TextBox* box, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(box, Qt::Key_Return, mods); }
};

TEST_F(ColoursTest, ShowingAWindowActivatesItAndRaisesItsFocusEvent) {
    start();
    mnuLegend_Click();
    ASSERT_TRUE(frmLegend.isLoaded());
    EXPECT_TRUE(frmLegend().visible());
    EXPECT_EQ(frame().mdiArea()->activeSubWindow(), subOf(frmLegend()));
    EXPECT_EQ(frmLegend().windowState(), 0);  // not maximised along with the board
    EXPECT_EQ(backColor(frmLegend().widget()), 0xFFFFFF);
    mnuColorCustomModify_Click();
    EXPECT_EQ(frame().mdiArea()->activeSubWindow(), subOf(editor()));
    EXPECT_EQ(editor().widget()->focusWidget(), editor().txtCustomColours[0]);
}

}  // namespace
