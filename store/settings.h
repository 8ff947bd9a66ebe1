#pragma once
// The readers of the settings row in tblprogramsetting.

#include <QString>

// The four on/off settings into the frame's menu pairs and the board's boxes.
void subApplyMDIProgramSettings();
QString subReturnChimewickVersion();
QString subReturnChimewickName();
// The name as subReturnChimewickName reads it, without a message box: when
// it cannot be read, the name it read last.
QString chimewickNameQuietly();
// The ten custom colours into lngCustomColours01..10.
void subGloballyLoadfrmChimewickColours();
