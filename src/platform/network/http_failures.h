#pragma once

#include "platform/http_client.h"

#include <QString>

namespace platform {

/// A failure of `kind` that says `description` to the user.
inline HttpFailure httpFailure(HttpFailureKind kind, QString description) {
    return HttpFailure{.kind = kind, .description = std::move(description)};
}

/// "64 MiB" for a whole number of mebibytes, else the number of bytes.
QString sizeText(qint64 bytes);

/// The failure of a body that grew past `limit` bytes.
HttpFailure tooLarge(qint64 limit);

} // namespace platform
