#pragma once
// The readers of the settings row in tblprogramsetting.

#include <QString>

#include "platform/variant.h"

// An on/off field of the settings row: a flag, a number that is not 0, or
// the text "True", "Yes" or "On" in any letter case is on; anything else,
// Null included, is off. Every reader of an on/off setting goes through it.
bool settingIsOn(const platform::Variant& v);

// The four on/off settings into the frame's menu pairs and the board's boxes.
void subApplyMDIProgramSettings();
QString subReturnChimewickVersion();
QString subReturnChimewickName();
// The name as subReturnChimewickName reads it, without a message box: when
// it cannot be read, the name it read last.
QString chimewickNameQuietly();
// The ten custom colours into lngCustomColours01..10.
void subGloballyLoadfrmChimewickColours();
