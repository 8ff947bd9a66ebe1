#include "store/sidewindows.h"

#include "board/frmchimewick.h"
#include "mainwindow/mdichimewick.h"
#include "mainwindow/sideforms.h"
#include "store/modvariables.h"
#include "store/settings.h"

namespace {
template <class F>
void ignoring(F&& f) {
    try {
        f();
    } catch (const std::exception&) {
    }
}
}  // namespace

void subSetMDIFormSize() {
    if (!mdiChimewick.isLoaded()) return;
    ignoring([] { mdiChimewick().setHeightTwips(9240); });
    ignoring([] { mdiChimewick().setWidthTwips(12060); });
}

void subUnloadOtherForms() {
    for (platform::Form* f : sideForms())
        if (f) ignoring([f] { platform::unloadForm(f); });
}

void sideWindowClosing(bool customColourEditor) {
    if (customColourEditor) ignoring([] { subGloballyLoadfrmChimewickColours(); });
    ignoring([] { subSetMDIFormSize(); });
    lngWindowState = 2;
    // During shut-down the board may already be gone: never load it again.
    if (frmChimewick.isLoaded() && !frmChimewick.peek()->unloading)
        ignoring([] { frmChimewick().setWindowState(lngWindowState); });
    ignoring([] { subUnloadOtherForms(); });
}
