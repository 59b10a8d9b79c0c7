// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>

namespace platform {

/// A body as it arrives, held in pieces and joined once it is whole, so that
/// taking a piece in never copies or frees the ones before it. Large pieces
/// are kept as they came; small ones are gathered into pieces of 1 MiB, so
/// that a body sent a few bytes at a time takes no more memory than its bytes.
/// Each piece is let go as soon as it is joined, so the body is held about
/// once even then.
class BodyPieces {
public:
    void append(QByteArrayView bytes);
    /// The whole body; leaves nothing behind.
    QByteArray take();
    void clear();

private:
    QByteArrayList m_pieces;
    qint64 m_size = 0;
};

} // namespace platform
