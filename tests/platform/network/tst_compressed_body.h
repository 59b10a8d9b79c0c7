// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

/// The inflater of gzip and deflate bodies on bytes as they come.
class TestCompressedBody : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void inflatesWholeStreams_data();
    void inflatesWholeStreams();
    void brokenStreamsFailWithTheirOwnKind_data();
    void brokenStreamsFailWithTheirOwnKind();
};
