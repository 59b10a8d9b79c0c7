#include "platform/regex_engine.h"

// Placeholder until the QRegularExpression engine lands.
