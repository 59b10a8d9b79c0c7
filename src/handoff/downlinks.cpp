#include "handoff/downlinks.h"

namespace findcodes {

std::optional<QString> downlinks;

} // namespace findcodes
