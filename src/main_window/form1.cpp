#include "main_window/form1.h"
