#pragma once
// The readers of the settings row in tblprogramsetting.

#include <QString>

// The four on/off settings into the frame's menu pairs and the board's boxes.
void subApplyMDIProgramSettings();
QString subReturnChimewickVersion();
QString subReturnChimewickName();
// The ten custom colours into lngCustomColours01..10.
void subGloballyLoadfrmChimewickColours();
