#pragma once
// The frame window: the multiple-document window that holds the board, the
// menus, the notification-area icon, start-up and shut-down.

#include <QAction>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <cstdint>

#include "platform/forms.h"

class MdiFrameWidget;

class MdiChimewick : public platform::Form {
public:
    MdiChimewick();
    ~MdiChimewick() override;

    QMainWindow* window() const;
    QMdiArea* mdiArea() const { return mdiArea_; }

    // ---- menus ----
    QMenu* mnuProgram;
    QAction* mnuChimewick;
    QAction* mnuCancelMenu;
    QAction* mnuExit;
    QMenu* mnuUtilities;
    QMenu* mnuSound;
    QAction *mnuSoundOn, *mnuSoundOff;
    QMenu* mnuOnAlarmPopupForm;
    QAction *mnuPopupFormOn, *mnuPopupFormOff;
    QMenu* mnuTimeRow;
    QAction *mnuActivateTimeRow, *mnuDeactivateTimeRow;
    QMenu* mnuMinimizeToTray;
    QAction *mnuMinimizedToTrayOn, *mnuMinimizedToTrayOff, *mnuMinimizeToTrayNow;
    QAction* mnuChangeProgramName;
    QAction* mnuDonotAskAnyMoreQuestions;
    QMenu* mnuColors;
    QAction *mnuColorRegular, *mnuColorMatrix, *mnuColorCustom, *mnuColorCustomModify;
    QMenu* mnuHelp;
    QAction *mnuAbout, *mnuLegend;
    QMenu* mnuAdminMode;
    QAction* mnuTables;

    QString caption() const;
    void setCaption(const QString& s);

    // ---- events ----
    void formLoad() override;    // MDIForm_Load
    void formUnload() override;  // MDIForm_Unload
    void formResize() override;  // MDIForm_Resize
    void MDIForm_Load();
    void MDIForm_Unload();
    void MDIForm_Resize();
    void MDIForm_MouseMove(int Button, int Shift, double X, double Y);
    void MDIForm_MouseDown(int Button, int Shift, double X, double Y);
    // The close box.
    void closeRequested();

    // ---- public procedures ----
    void subMinimizeToTray(bool booHide, const QString& strMessage);
    void subRemoveTrayIcon();

    // ---- menu handlers ----
    void mnuChimewick_Click();
    void mnuExit_Click();
    void mnuMinimizeToTrayNow_Click();
    void mnuChangeProgramName_Click();
    void mnuSoundOn_Click();
    void mnuSoundOff_Click();
    void mnuPopupFormOn_Click();
    void mnuPopupFormOff_Click();
    void mnuActivateTimeRow_Click();
    void mnuDeactivateTimeRow_Click();
    void mnuMinimizedToTrayOn_Click();
    void mnuMinimizedToTrayOff_Click();
    void mnuDonotAskAnyMoreQuestions_Click();
    void mnuColorRegular_Click();
    void mnuColorMatrix_Click();
    void mnuColorCustom_Click();

    // ---- private procedures (public for the tests) ----
    void subCheckProgramFiles();
    void subShowMainWindows();
    void subChimewickCaption();
    void subChimewickCaptionModify();
    int16_t intReturnColorPicked();
    void subSetDonotAskAnyMoreQuestions();

    // Set while the shut-down runs: no window is loaded again then.
    bool shuttingDown = false;
    // Set while start-up runs (its own test play of the sound is held back).
    bool startingUp = false;

private:
    void buildMenus();
    void colourScheme(int n);
    bool exitConfirmed();
    MdiFrameWidget* frame_;
    QMdiArea* mdiArea_;
};

extern platform::FormInstance<MdiChimewick> mdiChimewick;
