// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <utility>

namespace platform {

/// The most bytes a paste takes from the clipboard: room for the pastes of
/// 100 to 200 MB that the input box is built for.
inline constexpr qint64 maxClipboardBytes = qint64(256) * 1024 * 1024;

/// What reading the clipboard gave.
struct ClipboardText {
    enum class Outcome {
        Text,     ///< `text` is the clipboard's text: empty when it holds none.
        NoAnswer, ///< The clipboard could not be read in time.
        TooLarge  ///< It holds more than maxClipboardBytes, `size` bytes.
    };

    Outcome outcome = Outcome::Text;
    QString text;
    /// The clipboard's size in bytes, where it is known; -1 otherwise.
    qint64 size = -1;

    static ClipboardText of(QString text) { return {Outcome::Text, std::move(text)}; }
    static ClipboardText noAnswer() { return {Outcome::NoAnswer, {}}; }
    static ClipboardText tooLarge(qint64 size) { return {Outcome::TooLarge, {}, size}; }
};

/// The system clipboard, read as plain text.
class Clipboard {
public:
    Clipboard() = default;
    Clipboard(const Clipboard &) = delete;
    Clipboard &operator=(const Clipboard &) = delete;
    virtual ~Clipboard() = default;

    /// The clipboard's text: empty when it holds no text (nothing, a picture,
    /// files); no answer when it could not be read; too large past
    /// maxClipboardBytes.
    virtual ClipboardText text() = 0;
};

} // namespace platform
