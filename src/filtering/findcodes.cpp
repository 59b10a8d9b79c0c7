#include "filtering/findcodes.h"
