// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace platform {

/// How the owner of a selection answered one request.
enum class SelectionAnswer {
    Given,   ///< The data came.
    Refused, ///< The owner answered that it cannot give that target.
    NoOwner, ///< Nobody holds the selection: it is empty.
    NoAnswer ///< No answer before the deadline, or the display failed.
};

/// One conversation with the owner of a selection. Every request counts
/// against one deadline that the conversation was opened with.
class SelectionOwner {
public:
    SelectionOwner() = default;
    SelectionOwner(const SelectionOwner &) = delete;
    SelectionOwner &operator=(const SelectionOwner &) = delete;
    virtual ~SelectionOwner() = default;

    /// The names of the targets the owner offers, in `names`.
    virtual SelectionAnswer targets(QList<QByteArray> &names) = 0;
    /// The selection converted to `target`, its bytes in `data`.
    virtual SelectionAnswer convert(const QByteArray &target, QByteArray &data) = 0;
};

/// The targets that hold the selection as text, the best first; file lists
/// and pictures are no text, whatever else they can become.
QList<QByteArray> textTargetsAmong(const QList<QByteArray> &offered);

/// The text of `data` as the owner gave it for `target`.
QString decodeSelectionText(const QByteArray &target, const QByteArray &data);

/// The selection's text: empty when it holds none (nothing, files, a
/// picture), no value when its owner did not answer in time.
std::optional<QString> readSelectionText(SelectionOwner &owner);

} // namespace platform
