#pragma once
// The side windows that open over the board, in the order they are closed.
// Each is looked at only when its turn comes, so listing one never loads it.

#include <vector>

#include "platform/forms.h"

// Each gives its window when it is loaded and nullptr otherwise.
using SideWindow = platform::Form* (*)();

// Legend, About, URL editor, WAV editor, custom colours.
const std::vector<SideWindow>& sideWindows();
