#include "filtering/filter_command.h"

// Placeholder body until the command lands.
namespace filtering {
void filter(platform::MainView &) {}
} // namespace filtering
