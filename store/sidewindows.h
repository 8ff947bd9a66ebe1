#pragma once
// Keeping the frame in its standard arrangement when a side window closes.

// The frame to 9240 twips high, then 12060 wide (a frame in the normal state).
void subSetMDIFormSize();
// Unloads the side windows that are loaded; loads none.
void subUnloadOtherForms();
// The closing pattern every side window runs in its unload event.
void sideWindowClosing(bool customColourEditor);
