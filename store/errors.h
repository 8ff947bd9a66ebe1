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

// One user action that runs several procedures which each report their own
// errors: while it lasts, a failure already reported in it (the same number
// and description, such as a database file that cannot be opened) shows no
// second box. Actions nest; the outermost one counts.
class OneBoxPerFailure {
public:
    OneBoxPerFailure();
    ~OneBoxPerFailure();
    OneBoxPerFailure(const OneBoxPerFailure&) = delete;
    OneBoxPerFailure& operator=(const OneBoxPerFailure&) = delete;
};
