#pragma once
// The frame's two menu items that open the colour windows: Help > Legend and
// Utilities > Colors > Modify Custom Colors. Both ignore run-time errors, and
// each window is shown without an owner and not modal.

void mnuLegend_Click();
// Switches to the custom scheme first when it is not ticked, then shows the
// custom colour editor.
void mnuColorCustomModify_Click();
