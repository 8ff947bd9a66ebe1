#pragma once
// The side windows that open over the board, in the order they are closed.

#include <vector>

#include "platform/forms.h"

// The loaded side windows: legend, About, URL editor, WAV editor, custom
// colours (those that exist in this build and are loaded).
std::vector<platform::Form*> sideForms();
