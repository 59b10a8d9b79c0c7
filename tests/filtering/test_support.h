#pragma once

#include <QString>
#include <QStringList>

#include <optional>

using namespace Qt::StringLiterals;

/// A raw code list of `lines`: CR LF after each, or no value when empty.
inline std::optional<QString> rawList(const QStringList &lines) {
    if (lines.isEmpty())
        return std::nullopt;
    return lines.join(u"\r\n"_s) + u"\r\n"_s;
}

/// The lines of a raw code list (none for no value).
inline QStringList linesOf(const std::optional<QString> &list) {
    if (!list)
        return {};
    QStringList lines = list->split(u"\r\n"_s);
    lines.removeLast();
    return lines;
}

/// Text with the given UTF-16 code unit in the middle of `before` and `after`.
inline QString withUnit(const QString &before, char16_t unit, const QString &after) {
    return before + QChar(unit) + after;
}
