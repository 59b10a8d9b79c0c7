// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/network/body_pieces.h"

namespace platform {

namespace {

// Must stay at least ownPiece, so that whatever append() gathers fits a fresh piece without
// reallocating it.
constexpr qsizetype gathered = 1024 * 1024;
// A piece this large is worth its own allocation.
constexpr qsizetype ownPiece = 256 * 1024;

} // namespace

void BodyPieces::append(QByteArrayView bytes) {
    if (bytes.isEmpty())
        return;
    m_size += bytes.size();
    if (bytes.size() >= ownPiece) {
        m_pieces.append(bytes.toByteArray());
        return;
    }
    // Bytes are never split: with 100 bytes of capacity left, 101 arriving bytes open a new piece
    // and the 100 stay unused.
    if (m_pieces.isEmpty() || m_pieces.last().capacity() - m_pieces.last().size() < bytes.size()) {
        m_pieces.append(QByteArray());
        m_pieces.last().reserve(gathered);
    }
    m_pieces.last().append(bytes);
}

QByteArray BodyPieces::take() {
    // A lone piece is moved out, so its bytes are not copied again.
    if (m_pieces.size() == 1) {
        QByteArray body = std::move(m_pieces.first());
        clear();
        return body;
    }
    QByteArray body;
    // Reserved whole, so that no append below moves what is already joined.
    body.reserve(qsizetype(m_size));
    for (QByteArray &piece : m_pieces) {
        body.append(piece);
        piece = QByteArray();
    }
    clear();
    return body;
}

void BodyPieces::clear() {
    m_pieces.clear();
    m_size = 0;
}

} // namespace platform
