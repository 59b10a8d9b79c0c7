#include "filtering/filter_command.h"
