#include "filtering/findcodes.h"

// Placeholder bodies until the procedures land.
namespace findcodes {
std::optional<QString> getcodes_ae(const QString &) { return std::nullopt; }
std::optional<QString> getcodes_tf(const QString &) { return std::nullopt; }
QString uniqcodes(const QString &) { return {}; }
} // namespace findcodes
