#pragma once
// What the custom colour editor counts as a colour text. A preview reads
// any text (a text that is no number reads as black); only a colour text
// may be stored.

#include <QString>

// True for the trimmed decimal digits of a value from 0 to 16777215, or
// "&H" followed by one to eight hexadecimal digits and an optional "&" that
// read as such a value. " 255 " counts (it is stored trimmed); "", "abc",
// "-1", "16777216" and "&HFFFF" (which reads as -1) do not.
bool isColourText(const QString& text);
