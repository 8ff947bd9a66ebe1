#pragma once
// The forgiving conversions of the shared module and the countdown text.
// None depends on the user's locale.

#include <QString>
#include <cstdint>

#include "platform/variant.h"

using platform::Variant;

QString strNoNull(const Variant& varValue);
int16_t intNoNull(const Variant& varValue);
int32_t lngNoNull(const Variant& varValue);
double dblNoNull(const Variant& varValue);
double dblWholeNumber(const double& dblValue);
// Shows its own error box (untitled) and returns "" when varDefault has no
// text form.
QString strPrintCountDownHours(const int32_t& lngSeconds, const Variant& varDefault);
int32_t lngReturnSeconds(const QString& strDateTime);
