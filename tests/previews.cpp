// Writes pictures for a person to look at, and checks nothing: every drawn
// picture with a contact sheet of them enlarged, each side window over the
// board, and the board with a row in each colour band. Run it through
// scripts/write-previews.sh; the test suite does not.

#include <QApplication>
#include <QDir>
#include <QMdiSubWindow>
#include <QPainter>
#include <cstdio>
#include <functional>
#include <vector>

#include "board/frmchimewick.h"
#include "board/frmediturl.h"
#include "board/frmeditwavefilenamepath.h"
#include "mainwindow/frmabout.h"
#include "mainwindow/mdichimewick.h"
#include "platform/controls.h"
#include "platform/forms.h"
#include "resources/pictures.h"
#include "store/modvariables.h"
#include "tests/support/fakes.h"

using namespace testing_support;

namespace {

// Reports a failure on the error stream and returns false, so the caller can go on with the other
// pictures and still end with a failing result.
bool save(const QImage& img, const QString& path) {
    if (img.save(path)) return true;
    std::fprintf(stderr, "could not write %s\n", qPrintable(path));
    return false;
}

// The pictures one by one, and a sheet of them enlarged on the colour of the
// button each sits on.
bool writePictures(const QString& out) {
    const QColor face(240, 240, 240), red(255, 128, 128), green(128, 255, 128);
    struct Button {
        const char* name;
        // Holds the drawing function itself; nothing is drawn until the loop below calls it.
        std::function<QPixmap()> draw;
        QColor backing;
    };
    const Button buttons[] = {
        {"sound", pictures::soundButton, face},
        {"openurl", pictures::openUrlButton, face},
        {"editurl", pictures::editUrlButton, face},
        {"clear", pictures::clearButton, face},
        {"load", pictures::loadButton, red},
        {"save", pictures::saveButton, green},
        {"apply", pictures::applyButton, green},
        {"clearwriting", pictures::clearWritingButton, red},
        {"defaultpath", pictures::defaultPathButton, face},
        {"soundtest", pictures::soundTestButton, QColor(255, 128, 0)},
    };
    struct Tile {
        QImage img;
        QColor backing;
        int zoom;
    };
    std::vector<Tile> tiles;
    bool ok = QDir().mkpath(out);
    for (const Button& b : buttons) {
        const QImage img = b.draw().toImage();
        // The save stands before "&& ok" on purpose: the other way round, one failure would skip
        // the saving of every later picture.
        ok = save(img, out + "/" + b.name + ".png") && ok;
        // Wide pictures are enlarged less: one 41 pixels wide is drawn 4 times its size, one of 40
        // pixels 8 times, which makes 320.
        tiles.push_back({img, b.backing, img.width() > 40 ? 4 : 8});
    }
    for (int s : {16, 24, 32, 48, 64}) {
        const QImage img = pictures::clockImage(s);
        ok = save(img, QStringLiteral("%1/icon%2.png").arg(out).arg(s)) && ok;
        tiles.push_back({img, face, s <= 32 ? 8 : 4});
    }
    const char* schemes[] = {"regular", "matrix", "custom"};
    // The index is both the scheme number given to the drawing function and the place of its name
    // in the list. The backgrounds get files but no tile on the sheet.
    for (int s = 0; s < 3; ++s) ok = save(pictures::background(s), out + "/background" + schemes[s] + ".png") && ok;
    // These four appear on the sheet only, at twice their size, and get no file of their own here.
    for (const QImage& img :
         {pictures::aboutPicture(), pictures::olderPicture1(), pictures::olderPicture2(), pictures::flagPicture()})
        tiles.push_back({img, face, 2});

    // The tiles in rows no wider than 1400 pixels.
    const int gap = 12, maxWidth = 1400;
    std::vector<QRect> places;
    int x = gap, y = gap, rowHeight = 0, width = 0;
    for (const Tile& t : tiles) {
        const QSize sz = t.img.size() * t.zoom;
        // A tile that would pass the right limit starts a new row: at x = 1000 a tile 400 wide
        // needs 1412, more than 1400, so it goes to x = 12 below. The test x > gap keeps a tile
        // too wide for any row from leaving an empty row above it.
        if (x + sz.width() + gap > maxWidth && x > gap) {
            x = gap;
            y += rowHeight + gap;
            rowHeight = 0;
        }
        places.emplace_back(QPoint(x, y), sz);
        x += sz.width() + gap;
        rowHeight = std::max(rowHeight, sz.height());
        // By now x includes the gap after the tile, so the widest row also gives the sheet its
        // right margin.
        width = std::max(width, x);
    }
    // Here y is still the top of the last row, so that row's height and a closing gap are added.
    QImage sheet(width, y + rowHeight + gap, QImage::Format_RGB32);
    sheet.fill(QColor(90, 90, 100));
    QPainter p(&sheet);
    for (size_t i = 0; i < tiles.size(); ++i) {
        // The backing goes down first, so that it shows through any transparent pixels of the
        // picture.
        p.fillRect(places[i], tiles[i].backing);
        // The fast transformation does no smoothing, so each pixel becomes a plain block and can
        // be judged by eye.
        p.drawImage(places[i], tiles[i].img.scaled(places[i].size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
    }
    p.end();
    return save(sheet, out + "/sheet.png") && ok;
}

// The program on the test services, shown, at 08:00 on Jan 05, 2012.
class Program {
public:
    // The services in env_ are in place before this body runs. The clock is set before the window
    // is shown, so that whatever reads the time while the forms are built finds 08:00.
    Program() {
        resetModuleVariables();
        env_.writeFile(QStringLiteral("alarm.wav"), QByteArray("RIFF"));
        env_.clock.set(at(QStringLiteral("2012-01-05 08:00:00")));
        mdiChimewick().show();
    }
    // The forms go while env_ still stands, since members are destroyed after this body. Deletions
    // that Qt has put off are carried out at once, so that no widget lives on into the next
    // Program.
    ~Program() {
        platform::destroyAllForms();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        resetModuleVariables();
    }
    // Setting a text moves no focus, so the handlers for leaving the date and time fields are
    // called by hand.
    void row(int i, const QString& date, const QString& time, const QString& details) {
        auto& b = frmChimewick();
        b.txtCWDate[i]->setText(date);
        b.txtCWDate_LostFocus(i);
        b.txtCWTime[i]->setText(time);
        b.txtCWTime_LostFocus(i);
        b.txtCWDetails[i]->setText(details);
    }

private:
    TestEnv env_;
};

// Pending events are handled first, so the picture shows the current state. The widget's parent is
// grabbed, to take in what surrounds the form; the form must therefore have a parent.
QImage grab(platform::Form& f) {
    QCoreApplication::processEvents();
    return f.widget()->parentWidget()->grab().toImage();
}

bool writeSideWindows(const QString& out) {
    Program program;
    mdiChimewick().window()->resize(platform::px(12060), platform::px(9240));
    auto& b = frmChimewick();
    b.txtURL[2]->setText("https://example.org/alarm/notes");
    b.cmdEditURL_Click(2);
    b.txtWAVEFileNamePath[4]->setText("/home/someone/sounds/wake.wav");
    b.cmdSoundRow_Click(4);
    mnuAbout_Click();
    bool ok = QDir().mkpath(out);
    ok = save(grab(frmEditURL()), out + "/frmEditURL.png") && ok;
    ok = save(grab(frmEditWAVEFileNamePath()), out + "/frmEditWAVEFileNamePath.png") && ok;
    ok = save(grab(frmAbout()), out + "/frmAbout.png") && ok;
    // The plain picture is saved before this double click, so the two files show the form before
    // and after it.
    frmAbout().lblAboutBox_DblClick(0);
    ok = save(grab(frmAbout()), out + "/frmAbout-egg.png") && ok;
    return save(mdiChimewick().window()->grab().toImage(), out + "/frame.png") && ok;
}

// Against the clock's 08:00 on Jan 05, row 0 is an hour ahead, row 1 has no date and a time half
// an hour past, row 2 is five minutes ahead and row 3 belongs to the day before.
bool writeBoard(const QString& path) {
    Program program;
    program.row(0, "Jan 05, 2012", "09:00", "Dentist at nine");
    program.row(1, "", "07:30", "Wake up (every day)");
    program.row(2, "Jan 05, 2012", "08:05", "Bus leaves");
    program.row(3, "Jan 04, 2012", "18:00", "Yesterday's call");
    mdiChimewick().window()->resize(804, 616);
    // The fake clock stands still, so the timer would not fire by itself; its handler is called
    // directly to bring the rows up to date.
    frmChimewick().tmrChimewick_Timer();
    QCoreApplication::processEvents();
    return save(mdiChimewick().window()->grab().toImage(), path);
}

}  // namespace

// Ends with 2 for wrong usage, 1 when a picture could not be written and 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    // Qt picks its platform when the application object is made, so this must come before it. A
    // platform already chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("TZ", "UTC");
    QApplication app(argc, argv);
    const QString out = QString::fromLocal8Bit(argv[1]);
    bool ok = writePictures(out + "/pictures");
    ok = writeSideWindows(out + "/side-windows") && ok;
    ok = writeBoard(out + "/board.png") && ok;
    std::printf("%s: %s\n", ok ? "written" : "not all written", qPrintable(QDir(out).absolutePath()));
    return ok ? 0 : 1;
}
