#pragma once

#include "platform/clipboard.h"

namespace platform {

/// The application's clipboard through QGuiApplication::clipboard().
class QtClipboard final : public Clipboard {
public:
    std::optional<QString> text() override;
};

} // namespace platform
