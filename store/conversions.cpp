#include "store/conversions.h"
