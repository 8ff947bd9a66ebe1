#pragma once
// The error box of the program's handlers: the procedure's name, the error
// number and its description, one per line.

#include <QString>

#include "platform/variant.h"

// "<proc>\n<number>\n<description>"
QString errorText(const QString& proc, const platform::RuntimeError& e);

// Shows errorText() in a box with OK only and no icon, titled "ERROR" when
// `titled`, untitled otherwise.
void showError(const QString& proc, const platform::RuntimeError& e, bool titled);
