// The list of side windows in their closing order.

#include "mainwindow/sideforms.h"

#include "board/frmediturl.h"
#include "board/frmeditwavefilenamepath.h"
#include "colours/frmcustomcolors.h"
#include "colours/frmlegend.h"
#include "mainwindow/frmabout.h"

namespace {
// The window's instance is a template argument, not a captured value, so each instantiation is a
// plain function that fits the SideWindow pointer type.
template <auto& instance>
platform::Form* side() {
    return instance.peek();
}
}  // namespace

const std::vector<SideWindow>& sideWindows() {
    // Built on the first call and kept, so the returned reference stays valid between calls.
    static const std::vector<SideWindow> list = {
        side<frmLegend>, side<frmAbout>, side<frmEditURL>, side<frmEditWAVEFileNamePath>, side<frmCustomColors>,
    };
    return list;
}
