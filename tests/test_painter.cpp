// The colour scheme painter on the running board, rendered offscreen: the
// colours at each painted place, the controls it leaves alone, the scheme's
// background picture on the board and the frame, and repeated painting.

#include <QFile>
#include <QMdiArea>

#include "resources/pictures.h"
#include "store/modvariables.h"
#include "tests/support/program.h"

using namespace testing_support;
using namespace platform;

namespace {

// Fixture that paints through the program's own painter and checks the result in two ways: the
// colours each control holds, and pixels of the rendered board and frame. Pictures and custom
// colours are put in place before a test calls start(), so start-up already finds them.
class PainterTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        // A fatal failure here keeps the test body from running, so no test compares pixels
        // against pictures that were never written.
        ASSERT_TRUE(pictures::writePictureFiles(env->folder()));
        // The three texts differ in notation: two are hexadecimal, and '4194304' is the decimal
        // form of 0x400000. The custom case expects 0x00FFFF, 0x400000 and 0x80FF, so both
        // notations have to be read correctly.
        env->sql(
            "UPDATE tblprogramsetting SET strCustomColours01 = '&H00FFFF&', strCustomColours02 = '4194304', "
            "strCustomColours08 = '&H80FF&';");
    }
    // The painter takes no argument and reads the scheme from the global intColorPick, so that
    // must be set first. Codes outside 0 to 2 are passed on unchanged.
    void paint(int scheme) {
        intColorPick = int16_t(scheme);
        board().subSetMainForeAndBackGroundColors();
    }
    QImage boardImage() { return board().widget()->grab().toImage(); }
    // The frame's picture is the texture of its background brush; with no picture set the result
    // is a null image.
    QImage frameImage() { return frame().mdiArea()->background().texture().toImage(); }
    QImage bmp(const char* name) { return QImage(env->folder() + "/" + name); }
    // Alpha is forced to opaque here and in rgb(), so pixels of images with and without an alpha
    // channel compare by colour alone.
    static QRgb at(const QImage& img, QPoint p) { return img.pixel(p) | 0xFF000000u; }
    // Scheme colours carry blue in the high byte and red in the low one: 0x80FF is red 255, green
    // 128, blue 0.
    static QRgb rgb(long bgr) { return vbColor(bgr).rgb() | 0xFF000000u; }
    // A pixel of a control, in board coordinates.
    QPoint in(QWidget* w, QPoint local) { return w->mapTo(board().widget(), local); }

    // Every colour the painter could set, and what the board and the frame show.
    struct Snapshot {
        // Text colour then ground colour for each control, in the fixed order snapshot() visits
        // them; equality goes by position.
        std::vector<long> colours;
        QImage board, frame;
        bool operator==(const Snapshot& o) const {
            return colours == o.colours && board == o.board && frame == o.frame;
        }
    };
    Snapshot snapshot() {
        auto& b = board();
        // The row buttons and the load, save and snooze buttons are not listed, so a change to
        // them shows only through the board image.
        std::vector<QWidget*> all = {b.widget(),      b.picBottom, b.lblRows,      b.lblSetButton,
                                     b.lblCWDate,     b.lblCWTime, b.lblEventDesc, b.txtCurrentDateTime,
                                     b.chkSoundOnOff, b.chkShow,   b.chkTimeRow,   b.chkMinimizeToTray};
        // The casts give the braced list one element type; without them the loop over different
        // control classes would not compile. The URL markers are included so that painting them by
        // mistake makes snapshots differ.
        for (int i = 0; i < 13; ++i)
            for (QWidget* w : {static_cast<QWidget*>(b.lblRowNumber[i]), static_cast<QWidget*>(b.lbl24[i]),
                               static_cast<QWidget*>(b.txtCWDate[i]), static_cast<QWidget*>(b.txtCWTime[i]),
                               static_cast<QWidget*>(b.lblCountDownHours[i]), static_cast<QWidget*>(b.txtCWDetails[i]),
                               static_cast<QWidget*>(b.lblUrlToolTip[i])})
                all.push_back(w);
        Snapshot s;
        // Colours are read from hidden controls too, such as a "24" marker not in use, which the
        // board image cannot show.
        for (QWidget* w : all) {
            s.colours.push_back(foreColor(w));
            s.colours.push_back(backColor(w));
        }
        s.board = boardImage();
        s.frame = frameImage();
        return s;
    }
};

// What one scheme should give: F is the general text colour, B the ground, D the text of the
// details boxes, and R the text of the row numbers and "24" markers.
struct SchemeCase {
    int code;
    long F, B, D, R;
    const char* picture;
};

TEST_F(PainterTest, EachSchemePaintsTheNamedPlacesAndLoadsItsPicture) {
    start();
    // Regular comes last because the board already starts in it; after two other schemes its
    // colours can only come from a fresh painting.
    const std::vector<SchemeCase> cases = {
        {1, 0xFF00, 0x4000, 0x0, 0xFF00, "backgroundmatrix.bmp"},
        {2, 0x00FFFF, 0x400000, 0x80FF, 0x00FFFF, "backgroundcustom.bmp"},
        {0, 0x0, 0xFFFFFF, 0x0, 0xC000C0, "backgroundregular.bmp"},
    };
    // The marker has to be visible for the pixel scan further down; index 4 is row 5.
    board().lbl24[4]->show();  // row 5 rings every day
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        lngCustomColours01 = 0x123;  // not stored: the custom reload replaces it
        paint(c.code);
        auto& b = board();
        EXPECT_EQ(backColor(b.widget()), c.B);
        EXPECT_EQ(backColor(b.picBottom), c.B);
        for (QWidget* w : {static_cast<QWidget*>(b.lblRows), static_cast<QWidget*>(b.lblSetButton),
                           static_cast<QWidget*>(b.lblCWDate), static_cast<QWidget*>(b.lblCWTime),
                           static_cast<QWidget*>(b.lblEventDesc), static_cast<QWidget*>(b.txtCurrentDateTime),
                           static_cast<QWidget*>(b.chkSoundOnOff), static_cast<QWidget*>(b.chkShow),
                           static_cast<QWidget*>(b.chkTimeRow), static_cast<QWidget*>(b.chkMinimizeToTray)}) {
            EXPECT_EQ(foreColor(w), c.F);
            EXPECT_EQ(backColor(w), c.B);
        }
        for (int i = 0; i < 13; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(foreColor(b.lblRowNumber[i]), c.R);
            EXPECT_EQ(foreColor(b.lbl24[i]), c.R);
            EXPECT_EQ(foreColor(b.txtCWDate[i]), c.F);
            EXPECT_EQ(foreColor(b.txtCWTime[i]), c.F);
            EXPECT_EQ(foreColor(b.lblCountDownHours[i]), c.F);
            EXPECT_EQ(foreColor(b.txtCWDetails[i]), c.D);
            for (QWidget* w : {static_cast<QWidget*>(b.lblRowNumber[i]), static_cast<QWidget*>(b.lbl24[i]),
                               static_cast<QWidget*>(b.txtCWDate[i]), static_cast<QWidget*>(b.txtCWTime[i]),
                               static_cast<QWidget*>(b.lblCountDownHours[i]), static_cast<QWidget*>(b.txtCWDetails[i])})
                EXPECT_EQ(backColor(w), c.B);
            // Never painted: the URL markers and the row buttons keep their design colours.
            EXPECT_EQ(foreColor(b.lblUrlToolTip[i]), 0x80);
            EXPECT_EQ(backColor(b.lblUrlToolTip[i]), 0x80FFFF);
            EXPECT_EQ(backColor(b.cmdSetDateTime[i]), 0x80FF);
            EXPECT_EQ(backColor(b.cmdClearRow[i]), 0x8080FF);
        }
        EXPECT_EQ(backColor(b.cmdLoad), 0x8080FF);
        EXPECT_EQ(backColor(b.cmdSave), 0x80FF80);
        EXPECT_EQ(backColor(b.cmdSnooze), 0xC0C0FF);
        EXPECT_EQ(backColor(b.txtSoundOffTimes), 0xC0C0FF);

        // What the board shows: opaque controls in B, the picture wherever no
        // opaque control covers the surface (the headings and the clock are
        // see-through), and the frame behind the board in the same picture.
        const QImage img = boardImage(), pic = bmp(c.picture);
        // Stops the test here, since every pixel comparison below needs a loaded picture.
        ASSERT_FALSE(pic.isNull());
        // The picture lies unscaled from the board's top left corner, so a point in board
        // coordinates is the same point in the picture. The heading and clock checks rely on this
        // as well.
        EXPECT_EQ(at(img, QPoint(5, 5)), at(pic, QPoint(5, 5)));
        const QPoint heading = in(b.lblEventDesc, QPoint(1, 1));
        EXPECT_EQ(at(img, heading), at(pic, heading));
        const QPoint clock = in(b.txtCurrentDateTime, QPoint(1, 1));
        EXPECT_EQ(at(img, clock), at(pic, clock));
        EXPECT_EQ(at(img, in(b.picBottom, QPoint(3, 3))), rgb(c.B));
        EXPECT_EQ(at(img, in(b.lblCountDownHours[4], QPoint(3, 3))), rgb(c.B));
        EXPECT_EQ(at(img, in(b.lblRowNumber[4], QPoint(3, 3))), rgb(c.B));
        EXPECT_EQ(at(img, in(b.txtCWDetails[4], QPoint(b.txtCWDetails[4]->width() - 5, 6))), rgb(c.B));
        EXPECT_EQ(at(img, in(b.lblUrlToolTip[4], QPoint(1, 1))), rgb(0x80FFFF));
        // The "24" marker is opaque too: B above and below its text, which
        // shows between (its right edge lies under the date box).
        const QRect marker = b.lbl24[4]->rect().adjusted(0, 0, -2, 0);
        // Counts pixels between the top and bottom lines that differ from B. A marker filled with
        // B but lacking its caption would leave this at zero.
        int inText = 0;
        for (int y = marker.top(); y <= marker.bottom(); ++y)
            for (int x = marker.left(); x <= marker.right(); ++x) {
                const QRgb px = at(img, in(b.lbl24[4], QPoint(x, y)));
                if (y == marker.top() || y == marker.bottom())
                    EXPECT_EQ(px, rgb(c.B)) << x << "," << y;
                else if (px != rgb(c.B))
                    ++inText;
            }
        EXPECT_GT(inText, 0) << "the caption shows";
        EXPECT_EQ(at(frameImage(), QPoint(5, 5)), at(pic, QPoint(5, 5)));
    }
}

TEST_F(PainterTest, SchemeCodeOutsideZeroToTwoPaintsNothing) {
    // Stored before start(), so the program comes up with the invalid code and the board has never
    // been painted.
    env->sql("UPDATE tblprogramsetting SET intColorPick = 3;");
    start();
    // The board keeps its design and shows no picture, nor does the frame.
    EXPECT_FALSE(board().lblCWDate->property("vbForeColor").isValid());
    EXPECT_FALSE(board().txtCWDetails[0]->property("vbBackColor").isValid());
    // These values equal the regular scheme's B and R, so they alone could not tell an unpainted
    // board from a regular one. The missing properties above and the null texture below make that
    // difference.
    EXPECT_EQ(backColor(board().picBottom), 0xFFFFFF);
    EXPECT_EQ(foreColor(board().lblRowNumber[0]), 0xC000C0);
    EXPECT_TRUE(frame().mdiArea()->background().texture().isNull());
    // Over a painted board it changes nothing either.
    paint(1);
    // Matrix differs from the design colours, so a painter that fell back to regular for an
    // unknown code would be noticed.
    const Snapshot matrix = snapshot();
    paint(3);
    EXPECT_TRUE(snapshot() == matrix);
    paint(-1);
    EXPECT_TRUE(snapshot() == matrix);
}

TEST_F(PainterTest, PaintingTwiceGivesWhatPaintingOnceGives) {
    start();
    for (int scheme : {0, 1, 2}) {
        SCOPED_TRACE(scheme);
        paint(scheme);
        const Snapshot once = snapshot();
        paint(scheme);
        EXPECT_TRUE(snapshot() == once);
    }
}

TEST_F(PainterTest, RegularMatrixCustomRegularEndsWhereItBegan) {
    start();
    const Snapshot regular = snapshot();
    paint(1);
    // Shows that a snapshot can tell two schemes apart; otherwise the final equality would prove
    // nothing.
    EXPECT_FALSE(snapshot() == regular);
    paint(2);
    paint(0);
    EXPECT_TRUE(snapshot() == regular);
}

TEST_F(PainterTest, AMissingPictureLeavesTheLastOneAndTheColoursChangeAllTheSame) {
    start();
    paint(1);
    // Removed only after matrix is on show, so there is an earlier picture to keep. If the removal
    // failed, the regular picture would load and the case would not arise.
    ASSERT_TRUE(QFile::remove(env->folder() + "/backgroundregular.bmp"));
    paint(0);
    const QImage matrix = bmp("backgroundmatrix.bmp");
    EXPECT_EQ(at(boardImage(), QPoint(5, 5)), at(matrix, QPoint(5, 5)));
    EXPECT_EQ(at(frameImage(), QPoint(5, 5)), at(matrix, QPoint(5, 5)));
    // The colours are regular's, not matrix's 0x4000 and 0xFF00, though the matrix picture stays.
    EXPECT_EQ(backColor(board().picBottom), 0xFFFFFF);
    EXPECT_EQ(foreColor(board().lblRowNumber[0]), 0xC000C0);
}

TEST_F(PainterTest, CustomWithoutASettingsRowPaintsTheColoursHeld) {
    start();
    // Deleted after start(), so the custom scheme's reload finds no row and the three globals keep
    // what is assigned next.
    env->sql("DELETE FROM tblprogramsetting;");
    // All three values differ from those SetUp stored, so a colour left over from the table would
    // fail the checks.
    lngCustomColours01 = 0x0000FF;
    lngCustomColours02 = 0x00FF00;
    lngCustomColours08 = 0xFF0000;
    paint(2);
    EXPECT_EQ(foreColor(board().txtCWTime[3]), 0x0000FF);
    EXPECT_EQ(backColor(board().txtCWTime[3]), 0x00FF00);
    EXPECT_EQ(foreColor(board().txtCWDetails[3]), 0xFF0000);
    // The missing row is passed over without a message to the user.
    EXPECT_TRUE(env->dialogs.shown.empty());
}

}  // namespace
