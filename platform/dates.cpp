#include "platform/dates.h"
