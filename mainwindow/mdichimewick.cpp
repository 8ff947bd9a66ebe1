// The frame window: menus, start-up, shut-down, the notification-area icon
// and the program name.

#include "mainwindow/mdichimewick.h"

#include <QCloseEvent>
#include <QCursor>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSystemTrayIcon>
#include <cmath>

#include "board/frmchimewick.h"
#include "colours/colourmenus.h"
#include "mainwindow/frmabout.h"
#include "mainwindow/frmtables.h"
#include "platform/controls.h"
#include "platform/files.h"
#include "platform/services.h"
#include "resources/pictures.h"
#include "store/conversions.h"
#include "store/errors.h"
#include "store/modvariables.h"
#include "store/settings.h"
#include "store/sidewindows.h"

using namespace platform;

platform::FormInstance<MdiChimewick> mdiChimewick;

namespace platform {
QSystemTrayIcon* realTrayIcon();
}

// The Qt window behind the form. It turns Qt events into two callbacks, set in the MdiChimewick
// constructor, and does nothing of its own while they are empty.
class MdiFrameWidget : public QMainWindow {
public:
    std::function<void()> onClose;
    std::function<void(int button)> onMouseDown;

protected:
    // Because the event is ignored on each path, the window disappears only when the handler
    // unloads the form. If the user cancels the question about unsaved rows, nothing has to be
    // restored.
    void closeEvent(QCloseEvent* e) override {
        e->ignore();  // the frame's own shut-down decides
        if (onClose) onClose();
    }
    // Sees the presses on the MDI area's viewport, where the constructor installs it. The button
    // codes are single bits, 1, 2 and 4, so that a receiver can test them with &; another button
    // arrives as 0. The press is then passed on to the base class and keeps its usual effect.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress && onMouseDown) {
            auto* me = static_cast<QMouseEvent*>(e);
            int b = 0;
            if (me->button() == Qt::LeftButton) b = 1;
            if (me->button() == Qt::RightButton) b = 2;
            if (me->button() == Qt::MiddleButton) b = 4;
            onMouseDown(b);
        }
        return QMainWindow::eventFilter(o, e);
    }
};

namespace {
// A menu caption shown as typed ("&" is no shortcut marker).
QString menuText(const QString& s) {
    // "R&D" becomes "R&&D", which a menu shows as "R&D". Left single, the sign would vanish and
    // underline the D.
    QString t = s;
    t.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return t;
}

QAction* item(QMenu* m, const char* caption, bool checkable = false, bool checked = false) {
    QAction* a = m->addAction(QString::fromLatin1(caption));
    a->setCheckable(checkable);
    a->setChecked(checked);
    return a;
}
}  // namespace

// Menus are built before the tray icon is connected, since the icon borrows mnuProgram as its own
// menu.
MdiChimewick::MdiChimewick() : Form("mdiChimewick", new MdiFrameWidget()) {
    frame_ = static_cast<MdiFrameWidget*>(widget());
    frame_->setWindowTitle(QStringLiteral("Alarm Clock"));
    frame_->setWindowIcon(pictures::windowIcon());
    frame_->resize(px(11940), px(8430));
    mdiArea_ = new QMdiArea(frame_);
    mdiArea_->setBackground(QBrush(QColor(0xAB, 0xAB, 0xAB)));  // the application-workspace colour
    frame_->setCentralWidget(mdiArea_);
    // Mouse presses in a scroll area go to its viewport, so a filter on mdiArea_ itself would miss
    // clicks on the background.
    mdiArea_->viewport()->installEventFilter(frame_);
    frame_->onClose = [this] { closeRequested(); };
    frame_->onMouseDown = [this](int b) { MDIForm_MouseDown(b, 0, 0, 0); };
    buildMenus();
    // The message number travels as a mouse X position in twips: 515 is multiplied here and
    // divided back to 515 in MDIForm_MouseMove. The callback captures no this and checks
    // isLoaded() first, because the tray service exists apart from this form.
    services().tray->onShellMessage = [](int m) {
        if (mdiChimewick.isLoaded()) mdiChimewick().MDIForm_MouseMove(0, 0, double(m) * kTwipsPerPixel, 0);
    };
    if (QSystemTrayIcon* icon = platform::realTrayIcon()) icon->setContextMenu(mnuProgram);
}

// Cuts both links from the tray back to this form. The icon does not own its context menu, which
// belongs to the frame's menu bar, so it must not keep the pointer. The tray service may already
// be gone, hence the test.
MdiChimewick::~MdiChimewick() {
    if (services().tray) services().tray->onShellMessage = nullptr;
    if (QSystemTrayIcon* icon = platform::realTrayIcon()) icon->setContextMenu(nullptr);
}

QMainWindow* MdiChimewick::window() const {
    return frame_;
}
// Qt reads "[*]" in a title as the unsaved-changes marker; doubled, it
// shows as typed.
QString MdiChimewick::caption() const {
    // Reverses the doubling done by setCaption, so that the rename prompt offers the name as it
    // was typed: "Clock[*][*]" in the title comes back as "Clock[*]".
    QString t = frame_->windowTitle();
    return t.replace(QStringLiteral("[*][*]"), QStringLiteral("[*]"));
}
void MdiChimewick::setCaption(const QString& s) {
    QString t = s;
    frame_->setWindowTitle(t.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]")));
}

// Creates the menus first and connects the handlers after that. The check marks given here are
// only starting values; MDIForm_Load later sets those of the colours and of the limited questions
// from the stored settings.
void MdiChimewick::buildMenus() {
    QMenuBar* bar = frame_->menuBar();
    mnuProgram = bar->addMenu(QStringLiteral("Program"));
    mnuChimewick = item(mnuProgram, "Alarm Clock");
    // No handler is connected to this item below: choosing it just closes the menu.
    mnuCancelMenu = item(mnuProgram, "Cancel Menu Selection");
    mnuExit = item(mnuProgram, "Exit");

    mnuUtilities = bar->addMenu(QStringLiteral("Utilities"));
    mnuSound = mnuUtilities->addMenu(QStringLiteral("Sound"));
    mnuSoundOn = item(mnuSound, "Sound On", true, true);
    mnuSoundOff = item(mnuSound, "Sound Off", true, false);
    mnuOnAlarmPopupForm = mnuUtilities->addMenu(QStringLiteral("On Alarm Popup Form"));
    mnuPopupFormOn = item(mnuOnAlarmPopupForm, "Popup Form On", true, false);
    mnuPopupFormOff = item(mnuOnAlarmPopupForm, "Popup Form Off", true, true);
    mnuTimeRow = mnuUtilities->addMenu(QStringLiteral("Time Row"));
    mnuActivateTimeRow = item(mnuTimeRow, "Activate Time Row", true, false);
    mnuDeactivateTimeRow = item(mnuTimeRow, "Deactivate Time Row", true, true);
    mnuMinimizeToTray = mnuUtilities->addMenu(QStringLiteral("Minimize To Tray"));
    mnuMinimizedToTrayOn = item(mnuMinimizeToTray, "Minimize To Tray Allowed", true, true);
    mnuMinimizedToTrayOff = item(mnuMinimizeToTray, "Minimized To Tray Disabled", true, false);
    mnuMinimizeToTrayNow = item(mnuMinimizeToTray, "Minimize To Tray Now");
    mnuChangeProgramName = item(mnuUtilities, "Change Program Name");
    mnuDonotAskAnyMoreQuestions = item(mnuUtilities, "Limit Application Questions Asked", true, false);
    mnuColors = mnuUtilities->addMenu(QStringLiteral("Colors"));
    mnuColorRegular = item(mnuColors, "Regular", true, true);
    mnuColorMatrix = item(mnuColors, "Matrix", true, false);
    mnuColorCustom = item(mnuColors, "Custom", true, false);
    mnuColorCustomModify = item(mnuColors, "Modify Custom Colors");

    mnuHelp = bar->addMenu(QStringLiteral("Help"));
    mnuAbout = item(mnuHelp, "About");
    mnuLegend = item(mnuHelp, "Legend");

    mnuAdminMode = bar->addMenu(QStringLiteral("Administration Mode"));
    mnuTables = item(mnuAdminMode, "Tables");
    mnuAdminMode->setEnabled(false);
    mnuAdminMode->menuAction()->setEnabled(false);

    // The checked state is the program's to set: a click only raises the handler.
    auto on = [](QAction* a, auto&& f) {
        // Qt flips a checkable action before it emits triggered, so flipping it once more restores
        // the mark the handler expects to find. setChecked emits toggled but not triggered, so
        // this does not call the handler again.
        QObject::connect(a, &QAction::triggered, a, [a, f](bool) {
            if (a->isCheckable()) a->setChecked(!a->isChecked());  // undo Qt's own toggle
            f();
        });
    };
    on(mnuChimewick, [this] { mnuChimewick_Click(); });
    on(mnuExit, [this] { mnuExit_Click(); });
    on(mnuSoundOn, [this] { mnuSoundOn_Click(); });
    on(mnuSoundOff, [this] { mnuSoundOff_Click(); });
    on(mnuPopupFormOn, [this] { mnuPopupFormOn_Click(); });
    on(mnuPopupFormOff, [this] { mnuPopupFormOff_Click(); });
    on(mnuActivateTimeRow, [this] { mnuActivateTimeRow_Click(); });
    on(mnuDeactivateTimeRow, [this] { mnuDeactivateTimeRow_Click(); });
    on(mnuMinimizedToTrayOn, [this] { mnuMinimizedToTrayOn_Click(); });
    on(mnuMinimizedToTrayOff, [this] { mnuMinimizedToTrayOff_Click(); });
    on(mnuMinimizeToTrayNow, [this] { mnuMinimizeToTrayNow_Click(); });
    on(mnuChangeProgramName, [this] { mnuChangeProgramName_Click(); });
    on(mnuDonotAskAnyMoreQuestions, [this] { mnuDonotAskAnyMoreQuestions_Click(); });
    on(mnuColorRegular, [this] { mnuColorRegular_Click(); });
    on(mnuColorMatrix, [this] { mnuColorMatrix_Click(); });
    on(mnuColorCustom, [this] { mnuColorCustom_Click(); });
    on(mnuAbout, [] { mnuAbout_Click(); });
    on(mnuColorCustomModify, [] { mnuColorCustomModify_Click(); });
    on(mnuLegend, [] { mnuLegend_Click(); });
    on(mnuTables, [] { ignoreErrors([] { frmTables().show(); }); });
}

// ---- start-up ----------------------------------------------------------------

void MdiChimewick::formLoad() {
    MDIForm_Load();
}

// The order matters: the files are checked before the database is first used, and the colour
// scheme is read before the colour menu is marked and the windows are shown. startingUp is true
// for the whole run of steps.
void MdiChimewick::MDIForm_Load() {
    startingUp = true;
    // Each step runs even when the one before it failed.
    auto step = [](auto&& f) {
        try {
            f();
        } catch (const RuntimeError& e) {
            showError(QStringLiteral("Err_MDIForm_Load"), e, true);
        } catch (const std::exception& e) {
            // Wraps any other standard exception in a RuntimeError with the Engine code, so that
            // showError can report both kinds alike.
            showError(QStringLiteral("Err_MDIForm_Load"), RuntimeError(dberr::Engine, QString::fromUtf8(e.what())),
                      true);
        }
    };
    step([this] { mnuAdminMode->menuAction()->setEnabled(false); });
    step([this] { subCheckProgramFiles(); });
    step([] { MyDBProbe(); });
    step([] {
        // A second start is told that the program is already running and then ends with code 0,
        // whereas a missing database ends it with code 1.
        if (!services().process->acquireInstanceLock()) {
            const QString name = subReturnChimewickName();
            services().dialogs->message({QStringLiteral("The application,\r\n") + name +
                                             QStringLiteral(" is already activated and running.\r\nYou may find it on "
                                                            "your task bar or to the bottom right within your task "
                                                            "tray icons."),
                                         QStringLiteral("CLICK TO END,"), Buttons::Ok, Icon::None});
            services().process->end(0);
        }
    });
    step([this] { subSetDonotAskAnyMoreQuestions(); });
    step([this] { subChimewickCaption(); });
    step([this] { intColorPick = intReturnColorPicked(); });
    step([this] {
        // With any other code, 5 for example, the marks stay as buildMenus set them, on Regular,
        // though intColorPick itself keeps the 5.
        if (intColorPick >= 0 && intColorPick <= 2) {
            mnuColorRegular->setChecked(intColorPick == 0);
            mnuColorMatrix->setChecked(intColorPick == 1);
            mnuColorCustom->setChecked(intColorPick == 2);
        }
    });
    step([this] { subShowMainWindows(); });
    step([] { subApplyMDIProgramSettings(); });
    booCheckAlarms = true;
    startingUp = false;
    MyDBProgramRunning();
}

// A missing database ends the program, a missing sound file only brings a warning. The answers to
// these messages are not read, so OK and Cancel lead to the same result.
void MdiChimewick::subCheckProgramFiles() {
    const QString folder = services().process->programFolder();
    const QString db = folder + QStringLiteral("/chimewick.mdb");
    const QString wav = folder + QStringLiteral("/alarm.wav");
    auto& d = *services().dialogs;
    if (!files::existsNormal(db)) {
        const QString title = QStringLiteral("ERROR! DATABASE FILE NOT FOUND");
        d.message({QStringLiteral("Missing the file:\r\n") + db, title, Buttons::OkCancel, Icon::None});
        d.message({QStringLiteral("The program cannot continue without the database."), title, Buttons::OkCancel,
                   Icon::None});
        services().process->end(1);
    }
    if (!files::existsNormal(wav)) {
        d.message({QStringLiteral("Missing the file:\r\n") + wav, QStringLiteral("DEFAULT WAV FILE NOT FOUND"),
                   Buttons::OkCancel, Icon::None});
        d.message({QStringLiteral("The program CAN continue without:\r\n") + wav, QStringLiteral("ABLE TO CONTINUE..."),
                   Buttons::OkCancel, Icon::None});
    }
}

// Serves both start-up and the first item of the Program menu. The frame is shown in its normal
// state, the other windows are unloaded, and the board is then shown, with state 2, maximised, set
// last, after the frame has its size. An error in one of these steps does not stop the next.
void MdiChimewick::subShowMainWindows() {
    lngWindowState = 0;
    ignoreErrors([this] {
        setWindowState(0);
        show();
    });
    ignoreErrors([] { subUnloadOtherForms(); });
    ignoreErrors([] { frmChimewick().show(); });
    ignoreErrors([] { subSetMDIFormSize(); });
    ignoreErrors([] { frmChimewick().setWindowState(2); });
    booCheckAlarms = true;
}

void MdiChimewick::mnuChimewick_Click() {
    subShowMainWindows();
}

// Reads the first settings row only. An empty table or a failed read gives 0, the Regular scheme,
// so the caller needs no error handling of its own.
int16_t MdiChimewick::intReturnColorPicked() {
    try {
        auto rs = MyDB()->openRecordset(QStringLiteral("tblprogramsetting"), RecordsetKind::Snapshot);
        if (rs->eof()) return 0;
        rs->moveFirst();
        const int16_t v = intNoNull(rs->field(QStringLiteral("intColorPick")));
        rs->close();
        return v;
    } catch (const RuntimeError& e) {
        showError(QStringLiteral("intReturnColorPicked"), e, true);
        return 0;
    }
}

void MdiChimewick::subSetDonotAskAnyMoreQuestions() {
    try {
        auto rs = MyDB()->openRecordset(QStringLiteral("tblprogramsetting"), RecordsetKind::Snapshot);
        // With no settings row the mark is cleared, so questions are asked. A failed read, by
        // contrast, leaves the mark as it was.
        if (rs->eof()) {
            mnuDonotAskAnyMoreQuestions->setChecked(false);
            return;
        }
        rs->moveFirst();
        mnuDonotAskAnyMoreQuestions->setChecked(settingIsOn(rs->field(QStringLiteral("booDonotAskAnyMore"))));
        rs->close();
    } catch (const RuntimeError& e) {
        showError(QStringLiteral("subSetDonotAskAnyMoreQuestions"), e, true);
    }
}

// ---- shut-down ---------------------------------------------------------------

bool MdiChimewick::exitConfirmed() {
    // Unsaved rows are not thrown away without a word; dismissing the
    // question (Escape, its close box) keeps the program and the rows.
    if (!booDataChanged || mnuDonotAskAnyMoreQuestions->isChecked() || !frmChimewick.isLoaded()) return true;
    const Answer a = services().dialogs->message(
        {QStringLiteral("The alarm board has changes that are not saved.\r\nSave them before closing?"),
         QStringLiteral("SAVE CHANGES BEFORE CLOSING?"), Buttons::YesNoCancel, Icon::None});
    // No lets the program close and drops the changes; Yes goes on to the save, whose result
    // decides.
    if (a == Answer::No) return true;
    if (a != Answer::Yes) return false;
    return frmChimewick().basSaveChimewicks();  // a failed save keeps the program open
}

// The one way out for the user: the Exit item and the window's close box both come here, so both
// ask about unsaved rows. Unloading then runs formUnload, which ends the process.
void MdiChimewick::mnuExit_Click() {
    if (!exitConfirmed()) return;
    mdiChimewick.unload();
}

void MdiChimewick::closeRequested() {
    mnuExit_Click();
}

// shuttingDown has to be set before any window closes. Closing can bring resize events, and
// MDIForm_Resize would otherwise reach for the board while it is being unloaded.
void MdiChimewick::formUnload() {
    shuttingDown = true;
    // The child windows close first: the side windows, the board last.
    ignoreErrors([] { subUnloadOtherForms(); });
    ignoreErrors([] { frmChimewick.unload(); });
    MDIForm_Unload();
}

void MdiChimewick::MDIForm_Unload() {
    ignoreErrors([] { MyDBClose(); });
    ignoreErrors([this] { subRemoveTrayIcon(); });
    ignoreErrors([this] {
        // A copy of the list is walked, so forms that drop out of the original while being
        // unloaded do not disturb the loop. It runs from the last form to the first and skips this
        // one, whose unloading is already under way.
        auto list = loadedForms();
        for (auto it = list.rbegin(); it != list.rend(); ++it)
            if (*it != this) unloadForm(*it);
    });
    services().process->end(0);
}

// ---- the notification-area icon and the window state -----------------------

void MdiChimewick::subMinimizeToTray(bool booHide, const QString& strMessage) {
    // Puts up the tray icon with a fresh tip and, when booHide is set, takes the frame out of
    // sight first. An empty strMessage asks for the standard tip; any other text is an alarm
    // notice to be shown behind the name.
    Tray& tray = *services().tray;
    if (booHide) {
        // The recorded state is 1, minimised, whether the frame is hidden or goes to the task bar.
        lngWindowState = 1;
        // Without a notification area a hidden frame could never come back:
        // it goes to the task bar instead.
        if (tray.available())
            ignoreErrors([this] { hide(); });
        else
            ignoreErrors([this] { setWindowState(1); });
    }
    // The alarm tip must not wait on a message box before the sound: a name
    // that cannot be read now is the one read last.
    QString name;
    ignoreErrors([&] { name = strMessage.isEmpty() ? subReturnChimewickName() : chimewickNameQuietly(); });
    // The name "Alarm Clock" gives "[Alarm Clock] Double LEFT Click me.", and with the message
    // "Tea" it gives "[Alarm Clock..]Tea". For a notice the name is cut to 15 characters, so that
    // brackets, dots and name take at most 19 of the 63 kept below and leave at least 44 for the
    // message.
    QString tip = strMessage.isEmpty() ? QStringLiteral("[") + name + QStringLiteral("] Double LEFT Click me.")
                                       : QStringLiteral("[") + name.left(15) + QStringLiteral("..]") + strMessage;
    tip = tip.left(63);
    ignoreErrors([&] { tray.add(tip); });
}

void MdiChimewick::subRemoveTrayIcon() {
    ignoreErrors([] { services().tray->remove(); });
}

void MdiChimewick::MDIForm_MouseMove(int, int, double X, double) {
    // Undoes the scaling done in the tray callback. 515 and 516 are the Windows message numbers
    // for a double-click of the left button and a press of the right one.
    const int m = int(std::lround(X / kTwipsPerPixel));
    if (m == 515) {
        // Brings the frame back from the tray: alarm checking is switched on, the normal state set
        // and the window shown, then raised and activated so that it does not stay behind other
        // programs.
        booCheckAlarms = true;
        lngWindowState = 0;
        setWindowState(0);
        show();
        frame_->raise();
        frame_->activateWindow();
    } else if (m == 516) {
        mnuProgram->popup(QCursor::pos());
    }
}

void MdiChimewick::MDIForm_MouseDown(int Button, int, double, double) {
    // Bit 2 is the right button. The menu opens at the cursor because the frame's callback passes
    // zeros instead of a position.
    if (Button & 2) mnuProgram->popup(QCursor::pos());
}

void MdiChimewick::formResize() {
    MDIForm_Resize();
}

void MdiChimewick::MDIForm_Resize() {
    // The code below calls up the board, which must not happen once the windows are being
    // unloaded.
    if (shuttingDown) return;
    ignoreErrors([this] {
        lngWindowState = windowState();
        // Normal or maximised turns alarm checking on. Minimised goes on into the tray only if the
        // board's check box is set and a tray is there.
        if (lngWindowState == 0 || lngWindowState == 2) {
            booCheckAlarms = true;
        } else if (lngWindowState == 1) {
            // Without a notification area there is nothing to hide into: the
            // frame stays minimised and the icon keeps its tip (an alarm
            // notice included).
            if (frmChimewick().chkMinimizeToTray->value() != 0 && services().tray->available()) {
                // The empty message asks for the standard tip, so an alarm notice ends once the
                // frame is hidden this way.
                subRemoveTrayIcon();
                subMinimizeToTray(true, QString());
            }
        }
    });
}

// Unlike minimising the frame, this does not consult the board's check box.
void MdiChimewick::mnuMinimizeToTrayNow_Click() {
    subMinimizeToTray(true, QString());
}

// ---- the program name --------------------------------------------------------

void MdiChimewick::subChimewickCaption() {
    try {
        // Carries the stored name to the title, the first menu item and the tray tip. Title and
        // menu each have their own marker to escape, "[*]" in one and "&" in the other. The false
        // below renews the icon without hiding the window.
        const QString name = subReturnChimewickName();
        setCaption(name);
        mnuChimewick->setText(menuText(name));
        subRemoveTrayIcon();
        subMinimizeToTray(false, QString());
    } catch (const RuntimeError& e) {
        showError(QStringLiteral("subChimewickCaption"), e, true);
    }
}

void MdiChimewick::subChimewickCaptionModify() {
    // Asks until the trimmed name has at most 50 characters, stores it, then lets
    // subChimewickCaption spread it. An input of nothing but spaces counts as empty and changes
    // nothing in the table.
    try {
        QString name;
        for (;;) {
            // Worked out anew on each round, so after a name that is too long the prompt offers
            // the current title again, not the rejected text. The recordset only tells whether a
            // settings row exists.
            QString def;
            {
                auto rs = MyDB()->openRecordset(QStringLiteral("tblprogramsetting"), RecordsetKind::Table);
                if (rs->eof()) {
                    def = QStringLiteral("Alarm Clock");
                } else {
                    rs->moveFirst();
                    rs->close();
                    def = caption().trimmed();
                }
            }
            name = services()
                       .dialogs
                       ->input(QStringLiteral("TYPE THE NAME OF YOUR PROGRAM:"), QStringLiteral("MODIFY PROGRAM NAME"),
                               def)
                       .trimmed();
            // 50 characters pass. With 51, the message shows the first 50 and the question is
            // asked again; the name is not shortened by itself.
            if (name.size() <= 50) break;
            services().dialogs->message(
                {QStringLiteral(
                     "Your program name can only be 50 characters long, here is where it will truncate:\r\n") +
                     name.left(50),
                 QStringLiteral("OOPS! YOUR PROGRAM NAME IS TOO LONG, Please Try Again..."), Buttons::Ok,
                 Icon::Critical});
        }
        if (!name.isEmpty()) {
            {
                auto rs = MyDB()->openRecordset(QStringLiteral("tblprogramsetting"), RecordsetKind::Table);
                // An empty table first gets a row with the default name, because moveFirst and
                // edit below need one to work on.
                if (rs->eof()) {
                    rs->addNew();
                    rs->setField(QStringLiteral("strprogramname"), Variant(QStringLiteral("Alarm Clock")));
                    rs->update();
                }
                rs->close();
            }
            auto rs = MyDB()->openRecordset(QStringLiteral("tblprogramsetting"), RecordsetKind::Table);
            rs->moveFirst();
            rs->edit();
            // Stored first: a failed store leaves the old name everywhere.
            rs->setField(QStringLiteral("strprogramname"), Variant(name));
            rs->update();
            rs->close();
            setCaption(name);
        }
    } catch (const RuntimeError& e) {
        // The name, the title and the tip stay as they were; reading the
        // name back would only report the same failure a second time.
        showError(QStringLiteral("subChimewickCaptionModify"), e, true);
        return;
    }
    // Reached after a successful store and also after an empty input. The name is read back from
    // the table, so title, menu and tip show what is stored.
    subRemoveTrayIcon();
    subChimewickCaption();
}

void MdiChimewick::mnuChangeProgramName_Click() {
    subChimewickCaptionModify();
}
