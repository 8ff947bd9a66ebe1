// The board window: its design with every control's events wired, its own
// load, resize and mouse-move events, the colour scheme painter and the
// setting check boxes.

#include "board/frmchimewick.h"

#include <QFile>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>

#include "board/engine.h"
#include "mainwindow/mdichimewick.h"
#include "platform/services.h"
#include "resources/pictures.h"
#include "store/conversions.h"
#include "store/modvariables.h"
#include "store/settings.h"
#include "store/sidewindows.h"

using namespace platform;

// Builds the alarm board window and keeps its look in step with the scheme and settings. The
// constructor creates the controls on one picture-carrying surface, wires their events to methods
// of the form, and puts the surface into the main window as a frameless child. Form_Load then sets
// the start state, paints the colours, loads the rows and applies stored settings, in that order.
// Mouse moves and a change to window state 2 turn alarm checking on through the shared
// booCheckAlarms flag. The check box handlers keep each box, its caption and its two menu items in
// agreement.
platform::FormInstance<FrmChimewick> frmChimewick;

namespace {

// The board's own surface: it carries the scheme's background picture and
// reports mouse moves.
class BoardSurface : public QWidget {
public:
    std::function<void()> onMouseMove;
    QPixmap picture;

protected:
    // The base class handles the event first, then the callback runs. The callback is empty until
    // the form's constructor sets it, hence the test before the call.
    void mouseMoveEvent(QMouseEvent* e) override {
        QWidget::mouseMoveEvent(e);
        if (onMouseMove) onMouseMove();
    }
    // Tiles the picture from the surface's top left corner; ClockLabel counts on that origin to
    // line its own part up. Without a picture only the plain background shows.
    void paintEvent(QPaintEvent* e) override {
        QWidget::paintEvent(e);
        if (picture.isNull()) return;
        QPainter p(this);
        p.drawTiledPixmap(rect(), picture);
    }
};

// The clock label changes every second. It paints the part of the board's
// picture that lies under it itself, so a new text repaints the label alone
// and not the board surface (and its picture) beneath it. Its size is fixed,
// so a new text asks for no new layout either.
class ClockLabel : public Label {
public:
    // The surface is both the Qt parent and the source of colour and picture. As the parent owns
    // the label, surface_ stays valid for as long as the label can paint.
    explicit ClockLabel(BoardSurface* surface) : Label(surface), surface_(surface) {
        // Promises Qt that paintEvent covers every pixel, so Qt does not draw the parent beneath
        // first. In return paintEvent must fill the whole rectangle, or the digits of the previous
        // second would show through.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        {
            // This painter lives in its own block so that it ends before Label::paintEvent opens
            // another; Qt allows only one active painter on a widget at a time.
            QPainter p(this);
            // The plain fill comes first and keeps the promise of an opaque paint even when there
            // is no picture or it has transparent parts.
            p.fillRect(rect(), surface_->palette().color(QPalette::Window));
            // The label's position in the surface is the offset into the tile, so the pattern runs
            // on without a seam. With a picture 100 pixels wide and the label at x = 384, drawing
            // starts at picture column 84.
            if (!surface_->picture.isNull()) p.drawTiledPixmap(rect(), surface_->picture, pos());
        }
        Label::paintEvent(e);
    }

private:
    BoardSurface* surface_;
};

// This pair of overloads lets the design code take a picture as either a QPixmap or a QImage.
QPixmap asPixmap(const QPixmap& p) {
    return p;
}
// Overload resolution may leave this one without a caller; the attribute keeps the compiler from
// warning about that.
[[maybe_unused]] QPixmap asPixmap(const QImage& i) {
    return QPixmap::fromImage(i);
}

// The icon size is set to the picture's own size, since a button would otherwise shrink a larger
// picture to the style's default icon size.
void setPicture(Button* b, const QPixmap& pm) {
    b->setIcon(QIcon(pm));
    b->setIconSize(pm.size());
}

// Text that each row's hidden URL box starts with, before rows are loaded or edited.
const char* kDesignUrl = "https://duckduckgo.com";

}  // namespace

// The order matters: the controls must exist before the tab order reads their pointers, and the
// clock timer is switched on only when everything its handler may touch has been built. The
// surface passed to Form is what widget() returns, which is why the casts to BoardSurface in this
// file hold.
FrmChimewick::FrmChimewick() : Form("frmChimewick", new BoardSurface()) {
    auto* surface = static_cast<BoardSurface*>(widget());
    // Without tracking, Qt reports moves only while a mouse button is held, and plain movement
    // over the board would never reach Form_MouseMove.
    surface->setMouseTracking(true);
    surface->onMouseMove = [this] { Form_MouseMove(); };
    surface->resize(px(12015), px(8190));
    setVbFont(surface, QStringLiteral("Arial"), 9.75);
    surface->setWindowIcon(pictures::windowIcon());

    buildRows();
    buildOthers();
    setTabOrder();

    // The timer callbacks capture this. The form owns the timers through unique_ptr members, so
    // they end with it.
    tmrChimewick = std::make_unique<Timer>([this] { tmrChimewick_Timer(); }, true);
    tmrAlarmSoundFlash = std::make_unique<Timer>([this] { tmrAlarmSoundFlash_Timer(); });
    tmrAlarmSound = std::make_unique<Timer>([this] { tmrAlarmSound_Timer(); });
    tmrAlarmSoundFlash->setInterval(300);
    tmrChimewick->setInterval(1000);

    // A child of the frame, without a caption.
    auto* sub = mdiChimewick().mdiArea()->addSubWindow(surface, Qt::FramelessWindowHint | Qt::SubWindow);
    // A frameless subwindow has no border to allow for, so giving it the surface's size shows
    // exactly the whole board.
    sub->resize(surface->size());
    setFrameWidget(sub);

    tmrChimewick->setEnabled(true);  // enabled in the design: runs from the load on
}

FrmChimewick::~FrmChimewick() {
    // The handlers capture this, so they are cut off before the members go away; a focus or change
    // event during the widgets' teardown must not call into a half-destroyed form.
    detachHandlers(widget());
}

// Creates the thirteen rows and stores each control under its row index, the index the handlers
// receive. The loop count must match the size of the arrays in the header, and the pointers stored
// there are used without null checks later.
void FrmChimewick::buildRows() {
    QWidget* s = widget();
    for (int i = 0; i < 13; ++i) {
        // Rows are 480 units apart: row 0 starts at 840 and row 12 at 840 + 480 * 12 = 6600. With
        // boxes 375 high the last row ends at 6975, just above the bottom panel at 7080.
        const int top = 840 + 480 * i;
        auto* set = make<Button>(s, 50, top, 495, 255);
        setBackColor(set, 0x80FF);
        set->setFlat(true);
        setToolTipText(set, QStringLiteral("Sets the current date & time (plus the time row values) to this row."));
        cmdSetDateTime[i] = set;
        // The index is captured by value, so each button keeps its own row after the loop variable
        // is gone. The other row handlers do the same.
        set->onClick = [this, i] { cmdSetDateTime_Click(i); };

        auto* m24 = make<Label>(s, 600, top, 255, 255);
        m24->setCaption(QStringLiteral("24"));
        m24->setOpaque(true);
        setForeColor(m24, 0xC000C0);
        setToolTipText(m24, QStringLiteral("This row is working on a 24 hour clock cycle."));
        m24->hide();
        lbl24[i] = m24;

        auto* date = make<TextBox>(s, 840, top, 1575, 375);
        setVbFont(date, QStringLiteral("Arial"), 12);
        date->setTypingLimit(12);
        txtCWDate[i] = date;

        auto* time = make<TextBox>(s, 2400, top, 735, 375);
        setVbFont(time, QStringLiteral("Arial"), 12);
        // Five characters are enough for a time such as 23:59.
        time->setTypingLimit(5);
        if (i == 0) setToolTipText(time, QStringLiteral("Leave the date blank to make a 24 hr clock."));
        txtCWTime[i] = time;

        auto* count = make<Label>(s, 3120, top, 1455, 375);
        setVbFont(count, QStringLiteral("Arial"), 8.25);
        count->setSingleBorder(true);
        count->setAlignment(Qt::AlignCenter);
        count->setOpaque(true);
        lblCountDownHours[i] = count;

        auto* num = make<Label>(s, 4560, top, 255, 375);
        // The shown number is one higher than the index: index 0 reads 1 and index 12 reads 13.
        num->setCaption(QString::number(i + 1));
        setForeColor(num, 0xC000C0);
        num->setSingleBorder(true);
        num->setAlignment(Qt::AlignCenter);
        num->setOpaque(true);
        lblRowNumber[i] = num;

        auto* desc = make<TextBox>(s, 4800, top, 5655, 375);
        setVbFont(desc, QStringLiteral("Arial"), 12);
        desc->setTypingLimit(50);
        setToolTipText(desc, QStringLiteral("Description of your date and time event."));
        txtCWDetails[i] = desc;

        auto* wav = make<TextBox>(s, 10440, top, 180, 375);
        setBackColor(wav, 0xFF00FF);
        // This box is never meant to be seen: it stores the row's sound path as text, and the
        // sound-file editor writes its result here.
        wav->hide();
        txtWAVEFileNamePath[i] = wav;

        auto* snd = make<Button>(s, 10560, top, 255, 375);
        setPicture(snd, asPixmap(pictures::soundButton()));
        setToolTipText(snd, QStringLiteral("Change sound file path."));
        cmdSoundRow[i] = snd;
        snd->onClick = [this, i] { cmdSoundRow_Click(i); };

        auto* url = make<TextBox>(s, 10800, top, 180, 375);
        setBackColor(url, 0xFF00FF);
        url->setText(QString::fromLatin1(kDesignUrl));
        // Hidden storage like the sound path box, filled by the URL editor on Apply.
        url->hide();
        txtURL[i] = url;

        auto* open = make<Button>(s, 10920, top, 330, 375);
        setPicture(open, asPixmap(pictures::openUrlButton()));
        setToolTipText(open, QStringLiteral("Create and go to this rows event URL."));
        cmdOpenURL[i] = open;
        open->onClick = [this, i] { cmdOpenURL_Click(i); };

        auto* edit = make<Button>(s, 11251, top, 190, 375);
        setPicture(edit, asPixmap(pictures::editUrlButton()));
        setToolTipText(edit, QStringLiteral("Edit this rows URL."));
        cmdEditURL[i] = edit;
        edit->onClick = [this, i] { cmdEditURL_Click(i); };

        auto* marker = make<Label>(s, 11455, top, 135, 375);
        // The question mark stands for a row without a URL text of its own. The URL editor
        // switches it to an exclamation mark and puts the URL into the tooltip, or restores both
        // when the text is empty.
        marker->setCaption(QStringLiteral("?"));
        setToolTipText(marker, QStringLiteral("Reveals the URL description."));
        marker->setOpaque(true);
        setBackColor(marker, 0x80FFFF);
        setForeColor(marker, 0x80);
        setVbFont(marker, QStringLiteral("Arial"), 8.25, true);
        marker->setAlignment(Qt::AlignCenter);
        lblUrlToolTip[i] = marker;

        auto* clear = make<Button>(s, 11640, top, 255, 375);
        setBackColor(clear, 0x8080FF);
        // The picture is shrunk to fit inside the button with 4 pixels to spare each way. At 15
        // twips to the pixel, 255 by 375 is 17 by 25 pixels, which leaves 13 by 21, and the
        // narrower side decides because the aspect ratio is kept.
        setPicture(clear, asPixmap(pictures::clearButton())
                              .scaled(px(255) - 4, px(375) - 4, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        setToolTipText(clear, QStringLiteral("Clear this row."));
        cmdClearRow[i] = clear;
        clear->onClick = [this, i] { cmdClearRow_Click(i); };

        // The text box handlers are attached once the whole row exists, so one that touches
        // another control of its row finds it already built.
        date->onChange = [this, i] { txtCWDate_Change(i); };
        time->onChange = [this, i] { txtCWTime_Change(i); };
        desc->onChange = [this, i] { txtCWDetails_Change(i); };
        // The key goes in by reference, so the handler can change it.
        time->onKeyPress = [this, i](int& k) { txtCWTime_KeyPress(i, k); };
        date->onKeyUp = [this, i](int code, int shift) { txtCWDate_KeyUp(i, code, shift); };
        time->onKeyUp = [this, i](int code, int shift) { txtCWTime_KeyUp(i, code, shift); };
        date->onLostFocus = [this, i] { txtCWDate_LostFocus(i); };
        time->onLostFocus = [this, i] { txtCWTime_LostFocus(i); };
        desc->onLostFocus = [this, i] { txtCWDetails_LostFocus(i); };
        date->onDblClick = [this, i] { txtCWDate_DblClick(i); };
        time->onDblClick = [this, i] { txtCWTime_DblClick(i); };
    }
}

// Creates all that is not repeated per row. Controls made on s are placed relative to the board,
// those made on b relative to the bottom panel, so moving the panel moves its contents along.
void FrmChimewick::buildOthers() {
    QWidget* s = widget();
    auto heading = [&](int l, int t, int w, int h, const char* text, double pt, bool bold) {
        auto* lab = make<Label>(s, l, t, w, h);
        lab->setCaption(QString::fromLatin1(text));
        setVbFont(lab, QStringLiteral("Arial"), pt, bold);
        return lab;
    };
    lblSetButton = heading(240, 600, 615, 255, "set", 8.25, false);
    lblSetButton->setAlignment(Qt::AlignCenter);
    lblCWDate = heading(840, 600, 1575, 255, "DATE", 11.25, true);
    lblCWDate->setAlignment(Qt::AlignCenter);
    lblCWTime = heading(2400, 600, 735, 255, "TIME", 11.25, true);
    lblRows = heading(4440, 600, 495, 255, "row #", 8.25, false);
    lblEventDesc = heading(5520, 600, 4215, 255, "EVENT DESCRIPTION", 11.25, true);
    // Created directly and not through make, because its constructor needs the BoardSurface itself
    // and not just any parent; it therefore has to be placed in a separate step.
    txtCurrentDateTime = new ClockLabel(static_cast<BoardSurface*>(s));
    placeTwips(txtCurrentDateTime, 5760, 360, 3855, 255);
    txtCurrentDateTime->setCaption(QStringLiteral("SYSTEM DATE AND TIME COUNTER"));
    setVbFont(txtCurrentDateTime, QStringLiteral("Arial"), 9.75);
    txtCurrentDateTime->setAlignment(Qt::AlignCenter);
    // Locked only after placeTwips has run, so that it is the design size that gets fixed.
    txtCurrentDateTime->setFixedSize(txtCurrentDateTime->size());

    // Makes one box of the time row. It starts hidden because chkTimeRow starts unticked;
    // chkTimeRow_Click shows and hides the three together.
    auto jump = [&](int left, int limit, const char* tip) {
        auto* b = make<TextBox>(s, left, 120, 855, 375);
        b->setText(QStringLiteral("0"));
        setVbFont(b, QStringLiteral("Arial"), 12);
        b->setAlignment(Qt::AlignCenter);
        b->setTypingLimit(limit);
        setToolTipText(b, QString::fromLatin1(tip));
        b->hide();
        return b;
    };
    txtJumpDay = jump(1680, 3, "Time Row: Sets the DAYS build time. (push the SET button)");
    txtJumpHour = jump(2520, 3, "Time Row: Sets the HOURS build time. (push the SET button)");
    // Minutes get one more character than days and hours: up to 9999, which is 6 days, 22 hours
    // and 39 minutes.
    txtJumpMinutes = jump(3360, 4, "Time Row: Sets the MINUTES build time. (push the SET button)");
    txtJumpDay->onDblClick = [this] { txtJumpDay_DblClick(); };
    txtJumpHour->onDblClick = [this] { txtJumpHour_DblClick(); };
    txtJumpMinutes->onDblClick = [this] { txtJumpMinutes_DblClick(); };
    txtJumpDay->onKeyDown = [this](int code, int shift) { txtJumpDay_KeyDown(code, shift); };
    txtJumpHour->onKeyDown = [this](int code, int shift) { txtJumpHour_KeyDown(code, shift); };
    txtJumpMinutes->onKeyDown = [this](int code, int shift) { txtJumpMinutes_KeyDown(code, shift); };
    txtJumpDay->onGotFocus = [this] { txtJumpDay_GotFocus(); };
    txtJumpHour->onGotFocus = [this] { txtJumpHour_GotFocus(); };
    txtJumpMinutes->onGotFocus = [this] { txtJumpMinutes_GotFocus(); };
    txtJumpDay->onLostFocus = [this] { txtJumpDay_LostFocus(); };
    txtJumpHour->onLostFocus = [this] { txtJumpHour_LostFocus(); };
    txtJumpMinutes->onLostFocus = [this] { txtJumpMinutes_LostFocus(); };

    picBottom = make<QWidget>(s, 840, 7080, 9615, 1095);
    setBackColor(picBottom, 0xFFFFFF);
    // From here on positions count from the panel's corner: the load button at 120, 120 lies at
    // 960, 7200 on the board.
    QWidget* b = picBottom;

    cmdLoad = make<Button>(b, 120, 120, 1575, 855);
    setBackColor(cmdLoad, 0x8080FF);
    setVbFont(cmdLoad, QStringLiteral("Arial"), 12, true);
    setPicture(cmdLoad, asPixmap(pictures::loadButton()));
    setToolTipText(cmdLoad, QStringLiteral("Revert back to the last time this form of data was saved."));
    cmdLoad->onClick = [this] { cmdLoad_Click(); };

    auto check = [&](int t, int w, const char* caption, bool ticked) {
        auto* c = make<CheckBox>(b, 2400, t, w, 255);
        c->setText(QString::fromLatin1(caption));
        c->setChecked(ticked);
        return c;
    };
    // Caption and tick are given separately and must agree here. The captions are repeated in the
    // click handlers, which rewrite them on a change, so a new wording has to go into both places.
    chkSoundOnOff = check(0, 1335, "Sound [on]", true);
    chkShow = check(240, 3375, "On Alarm Popup the Form [off]", false);
    chkTimeRow = check(480, 3375, "Time Row [Deactivated]", false);
    setToolTipText(chkTimeRow, QStringLiteral("The time row appears at the top of this application and will calculate "
                                              "your build times by either DAYS/HOURS/MINUTES."));
    chkMinimizeToTray = check(720, 3375, "Minimize to Tray [Allowed]", true);
    setToolTipText(
        chkMinimizeToTray,
        QStringLiteral("This allows the user to hide the application to the task icons to the bottom right."));
    // Attached after the boxes got their design ticks, so setting those ticks runs no handler: no
    // test sound and no access to the main window's menu while the board is still being built.
    chkSoundOnOff->onClick = [this] { chkSoundOnOff_Click(); };
    chkShow->onClick = [this] { chkShow_Click(); };
    chkTimeRow->onClick = [this] { chkTimeRow_Click(); };
    chkMinimizeToTray->onClick = [this] { chkMinimizeToTray_Click(); };

    txtSoundOffTimes = make<TextBox>(b, 3720, 30, 495, 225);
    txtSoundOffTimes->setText(QStringLiteral("1"));
    txtSoundOffTimes->setTypingLimit(3);
    setBackColor(txtSoundOffTimes, 0xC0C0FF);
    setVbFont(txtSoundOffTimes, QStringLiteral("Arial"), 6.75);
    txtSoundOffTimes->setAlignment(Qt::AlignCenter);
    txtSoundOffTimes->setFrame(false);
    setToolTipText(txtSoundOffTimes, QStringLiteral("Number of Times to Sound off the Alarm at intervals of 15 "
                                                    "seconds between WAV file plays."));
    txtSoundOffTimes->onLostFocus = [this] { txtSoundOffTimes_LostFocus(); };

    cmdSnooze = make<Button>(b, 4230, 0, 3255, 290);
    cmdSnooze->setText(QStringLiteral("click me to turn off the alarm"));
    setBackColor(cmdSnooze, 0xC0C0FF);
    // Stays out of sight until there is an alarm to turn off; Form_Load hides it as well.
    cmdSnooze->hide();
    cmdSnooze->onClick = [this] { cmdSnooze_Click(); };

    cmdSave = make<Button>(b, 7920, 120, 1575, 855);
    setBackColor(cmdSave, 0x80FF80);
    setVbFont(cmdSave, QStringLiteral("Arial"), 12, true);
    setPicture(cmdSave, asPixmap(pictures::saveButton()));
    setToolTipText(cmdSave, QStringLiteral("Save all of your changes and URL descriptions."));
    cmdSave->onClick = [this] { cmdSave_Click(); };

    // Sits on the board and not on the panel, with the same left edge and size as the clear
    // buttons of the rows, so it continues their column.
    cmdClearForm = make<Button>(s, 11640, 7080, 255, 375);
    setBackColor(cmdClearForm, 0x8080FF);
    setPicture(cmdClearForm, asPixmap(pictures::clearButton())
                                 .scaled(px(255) - 4, px(375) - 4, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    setToolTipText(cmdClearForm, QStringLiteral("Clear the entire Form."));
    cmdClearForm->onClick = [this] { cmdClearForm_Click(); };
}

// Tab runs through date, time and details of each row, 39 boxes in all, and then through the
// bottom panel and the time row. Boxes that are hidden can stay in the list, as Qt passes over
// them when moving the focus.
void FrmChimewick::setTabOrder() {
    std::vector<QWidget*> order;
    for (int i = 0; i < 13; ++i) {
        order.push_back(txtCWDate[i]);
        order.push_back(txtCWTime[i]);
        order.push_back(txtCWDetails[i]);
    }
    for (QWidget* w :
         {static_cast<QWidget*>(cmdLoad), static_cast<QWidget*>(chkSoundOnOff), static_cast<QWidget*>(chkShow),
          static_cast<QWidget*>(chkTimeRow), static_cast<QWidget*>(chkMinimizeToTray), static_cast<QWidget*>(cmdSave),
          static_cast<QWidget*>(txtJumpDay), static_cast<QWidget*>(txtJumpHour), static_cast<QWidget*>(txtJumpMinutes),
          static_cast<QWidget*>(txtSoundOffTimes), static_cast<QWidget*>(cmdSnooze)})
        order.push_back(w);
    // The row buttons and the clear-board button follow, row by row.
    platform::setTabOrder(widget(), order);
}

// ---- the window's own events -----------------------------------------------

void FrmChimewick::formLoad() {
    Form_Load();
}
void FrmChimewick::formResize() {
    Form_Resize();
}

// Sets the start values first and applies the stored board settings last, so what those set stands
// over the defaults given here. The steps are wrapped one by one in ignoreErrors, to keep a
// failing step, such as loading the rows, from holding up the ones after it.
void FrmChimewick::Form_Load() {
    ignoreErrors([] { subApplyMDIProgramSettings(); });
    lngAlarmsToPlay = 0;
    ignoreErrors([this] { subSetMainForeAndBackGroundColors(); });
    booCheckAlarms = true;
    booDataChanged = false;
    booSoundOn = true;
    ignoreErrors([this] { chkSoundOnOff->setValue(1); });
    ignoreErrors([this] { basLoadChimewicks(false); });
    cmdSnooze->setVisible(false);
    tmrChimewick->setInterval(1000);
    ignoreErrors([this] { subApplyChimewickFormProgramSettings(); });
}

// Records the window state on each resize. State 2 also turns alarm checking on, fits the main
// window's size and unloads the other forms; any other state is only recorded.
void FrmChimewick::Form_Resize() {
    lngWindowState = windowState();
    if (lngWindowState == 2) {
        booCheckAlarms = true;
        ignoreErrors([] { subSetMDIFormSize(); });
        ignoreErrors([] { subUnloadOtherForms(); });
    }
}

// Runs for each mouse move over the surface, so it has to stay as cheap as this.
void FrmChimewick::Form_MouseMove() {
    booCheckAlarms = true;
}

// ---- colour scheme painter ---------------------------------------------------

void FrmChimewick::subSetMainForeAndBackGroundColors() {
    // F colours the headings, check boxes, clock and most row texts, D only the event
    // descriptions, R the row numbers and 24 hour labels, and B the backgrounds. Buttons, URL
    // markers and the time row boxes are not in the lists below and keep their design colours.
    long F, B, D, R;
    QString file;
    switch (intColorPick) {
        case 0:
            F = 0x0, B = 0xFFFFFF, D = 0x0, R = 0xC000C0, file = QStringLiteral("/backgroundregular.bmp");
            break;
        case 1:
            // The comma operator works from left to right, so R takes the F assigned just before
            // it.
            F = 0xFF00, B = 0x4000, D = 0x0, R = F, file = QStringLiteral("/backgroundmatrix.bmp");
            break;
        case 2:
            // The custom colours are fetched anew on each call, before they are read on the next
            // line.
            ignoreErrors([] { subGloballyLoadfrmChimewickColours(); });
            F = lngCustomColours01, B = lngCustomColours02, D = lngCustomColours08, R = F;
            file = QStringLiteral("/backgroundcustom.bmp");
            break;
        default:
            // An unknown scheme number leaves before anything is painted: the present look stays,
            // and the unset colours are never read.
            return;
    }
    for (QWidget* w :
         {static_cast<QWidget*>(lblRows), static_cast<QWidget*>(lblSetButton), static_cast<QWidget*>(chkSoundOnOff),
          static_cast<QWidget*>(chkShow), static_cast<QWidget*>(chkTimeRow), static_cast<QWidget*>(chkMinimizeToTray),
          static_cast<QWidget*>(lblCWDate), static_cast<QWidget*>(lblCWTime), static_cast<QWidget*>(lblEventDesc),
          static_cast<QWidget*>(txtCurrentDateTime)})
        setForeColor(w, F);
    for (int i = 0; i < 13; ++i) {
        setForeColor(lblRowNumber[i], R);
        setForeColor(lbl24[i], R);
        setForeColor(txtCWDate[i], F);
        setForeColor(txtCWTime[i], F);
        setForeColor(lblCountDownHours[i], F);
        setForeColor(txtCWDetails[i], D);
    }
    // The surface itself must be in this list, because ClockLabel fills its background from the
    // surface's Window colour.
    for (QWidget* w : {picBottom, static_cast<QWidget*>(chkSoundOnOff), static_cast<QWidget*>(chkShow),
                       static_cast<QWidget*>(chkTimeRow), static_cast<QWidget*>(chkMinimizeToTray),
                       static_cast<QWidget*>(lblRows), static_cast<QWidget*>(lblSetButton), widget(),
                       static_cast<QWidget*>(lblCWDate), static_cast<QWidget*>(lblCWTime),
                       static_cast<QWidget*>(lblEventDesc), static_cast<QWidget*>(txtCurrentDateTime)})
        setBackColor(w, B);
    for (int i = 0; i < 13; ++i) {
        setBackColor(lblRowNumber[i], B);
        setBackColor(lbl24[i], B);
        setBackColor(txtCWDate[i], B);
        setBackColor(txtCWTime[i], B);
        setBackColor(lblCountDownHours[i], B);
        setBackColor(txtCWDetails[i], B);
    }

    const QString path = services().process->programFolder() + file;
    QPixmap board(path);
    // A missing or unreadable file gives a null pixmap, and the former picture then stays.
    // Changing from scheme 0 to 1 without backgroundmatrix.bmp thus shows the new colours over the
    // regular picture.
    if (!board.isNull()) {
        static_cast<BoardSurface*>(widget())->picture = board;
        widget()->update();
    }
    QPixmap frame(path);
    if (!frame.isNull()) mdiChimewick().mdiArea()->setBackground(QBrush(frame));
}

// ---- setting check boxes -----------------------------------------------------

namespace {
// Makes the caption and the two opposite menu items follow the box, never the other way round, so
// call it after the box has its new value. A ticked sound box gives "Sound [on]", the on item
// checked and the off item unchecked. QAction::setChecked emits toggled but not triggered.
void pair(CheckBox* box, const char* on, const char* off, QAction* onItem, QAction* offItem) {
    const bool ticked = box->value() != 0;
    box->setText(QString::fromLatin1(ticked ? on : off));
    onItem->setChecked(ticked);
    offItem->setChecked(!ticked);
}
}  // namespace

// The flag is set before the menu and sound steps, so code they call already sees the new state.
// Ticking the box by hand plays a sound as a test; unticking it stops whatever the sound service
// is playing.
void FrmChimewick::chkSoundOnOff_Click() {
    auto& m = mdiChimewick();
    booSoundOn = chkSoundOnOff->value() != 0;
    if (booSoundOn) {
        ignoreErrors([&] { pair(chkSoundOnOff, "Sound [on]", "Sound [off]", m.mnuSoundOn, m.mnuSoundOff); });
        // Start-up re-ticks the box after applying a stored "off": no test play then.
        if (mdiChimewick.isLoaded() && mdiChimewick.peek()->startingUp) return;
        // Draws the new caption at once; otherwise it would wait for the return to the event loop,
        // after the sound has been dealt with.
        widget()->repaint();
        subSoundAlarm();
    } else {
        ignoreErrors([&] { pair(chkSoundOnOff, "Sound [on]", "Sound [off]", m.mnuSoundOn, m.mnuSoundOff); });
        // Sound off is silence now, not after the sound that is playing.
        ignoreErrors([] { services().sound->stop(); });
    }
}

void FrmChimewick::chkShow_Click() {
    auto& m = mdiChimewick();
    pair(chkShow, "On Alarm Popup the Form [on]", "On Alarm Popup the Form [off]", m.mnuPopupFormOn, m.mnuPopupFormOff);
}

void FrmChimewick::chkTimeRow_Click() {
    auto& m = mdiChimewick();
    // A failure in the menu part is kept away from the steps below, so the time row still appears
    // or disappears with the tick.
    ignoreErrors([&] {
        pair(chkTimeRow, "Time Row [Activated]", "Time Row [Deactivated]", m.mnuActivateTimeRow,
             m.mnuDeactivateTimeRow);
    });
    txtJumpDay->setVisible(chkTimeRow->value() != 0);
    txtJumpHour->setVisible(chkTimeRow->value() != 0);
    txtJumpMinutes->setVisible(chkTimeRow->value() != 0);
    // The double-click handlers run on switching off as well as on, so they must also work on
    // hidden boxes.
    txtJumpDay_DblClick();
    txtJumpHour_DblClick();
    txtJumpMinutes_DblClick();
}

void FrmChimewick::chkMinimizeToTray_Click() {
    auto& m = mdiChimewick();
    pair(chkMinimizeToTray, "Minimize to Tray [Allowed]", "Minimize to Tray [Disabled]", m.mnuMinimizedToTrayOn,
         m.mnuMinimizedToTrayOff);
}
