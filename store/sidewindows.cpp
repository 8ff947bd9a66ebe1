// The side-window closing pattern: the frame back to its standard size, the
// board maximised, and every other side window closed, each closing running
// its own pattern once.

#include "store/sidewindows.h"

#include "board/frmchimewick.h"
#include "mainwindow/mdichimewick.h"
#include "mainwindow/sideforms.h"
#include "store/modvariables.h"
#include "store/settings.h"

using platform::ignoreErrors;

void subSetMDIFormSize() {
    if (!mdiChimewick.isLoaded()) return;
    ignoreErrors([] { mdiChimewick().setHeightTwips(9240); });
    ignoreErrors([] { mdiChimewick().setWidthTwips(12060); });
}

void subUnloadOtherForms() {
    // A window whose unload is already running is passed over by unloadForm.
    for (SideWindow window : sideWindows())
        ignoreErrors([window] {
            if (platform::Form* f = window()) platform::unloadForm(f);
        });
}

void sideWindowClosing(bool customColourEditor) {
    if (customColourEditor) ignoreErrors([] { subGloballyLoadfrmChimewickColours(); });
    ignoreErrors([] { subSetMDIFormSize(); });
    lngWindowState = 2;
    // During shut-down the board may already be gone: never load it again.
    if (frmChimewick.isLoaded() && !frmChimewick.peek()->unloading)
        ignoreErrors([] { frmChimewick().setWindowState(lngWindowState); });
    ignoreErrors([] { subUnloadOtherForms(); });
}
