// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/network/body_pieces.h"

namespace platform {

namespace {

constexpr qsizetype gathered = 1024 * 1024;
// A piece this large is worth its own allocation.
constexpr qsizetype ownPiece = 256 * 1024;

} // namespace

void BodyPieces::append(QByteArrayView bytes) {
    if (bytes.isEmpty())
        return;
    if (bytes.size() >= ownPiece) {
        m_pieces.append(bytes.toByteArray());
        return;
    }
    if (m_pieces.isEmpty() || m_pieces.last().capacity() - m_pieces.last().size() < bytes.size()) {
        m_pieces.append(QByteArray());
        m_pieces.last().reserve(gathered);
    }
    m_pieces.last().append(bytes);
}

QByteArray BodyPieces::take() {
    QByteArray body = m_pieces.size() == 1 ? m_pieces.first() : m_pieces.join();
    clear();
    return body;
}

void BodyPieces::clear() {
    m_pieces.clear();
}

} // namespace platform
