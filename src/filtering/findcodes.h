#pragma once

#include <QString>

#include <optional>

namespace platform {
class RegexEngineFactory;
}

/// The code-list procedures: pick share codes out of free text and remove
/// repeats. A raw code list has CR LF after every line, the last included; a
/// code list has CR LF between lines only.
namespace findcodes {

/// The a-e codes in `text` as a raw code list, or no value when there is none.
/// Throws platform::RegexError when the engine fails.
std::optional<QString> getcodes_ae(const QString &text);
std::optional<QString> getcodes_ae(const QString &text,
                                   const platform::RegexEngineFactory &engines);

/// The t/f codes in `text` as a raw code list, or no value when there is none.
/// Throws platform::RegexError when the engine fails.
std::optional<QString> getcodes_tf(const QString &text);
std::optional<QString> getcodes_tf(const QString &text,
                                   const platform::RegexEngineFactory &engines);

/// `text` as a code list without repeats.
QString uniqcodes(const QString &text);

} // namespace findcodes
