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
    for (platform::Form* f : sideForms())
        if (f) ignoreErrors([f] { platform::unloadForm(f); });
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
