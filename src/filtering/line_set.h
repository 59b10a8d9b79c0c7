#pragma once

#include <QStringView>

#include <cstdint>
#include <optional>
#include <vector>

namespace filtering {

/// A set of text views for de-duplicating long code lists: open addressing
/// over flat tables of small slots, so that a line costs one probe and no
/// allocation. Lines of up to 12 lower-case ASCII letters and digits, the shape
/// of every code, are kept as numbers, with no text to reach and compare;
/// others as views of their text, which must outlive the set. Lines compare
/// exactly: the caller folds letter case.
class LineSet {
public:
    /// Adds `line`; false when an equal line was already in the set.
    bool insert(QStringView line);

private:
    struct Slot {
        std::uint32_t hashTag = 0;
        std::uint32_t entry = 0; // index into m_lines plus 1; 0 for an empty slot
    };

    static std::optional<std::uint64_t> packed(QStringView line);
    bool insertPacked(std::uint64_t key);
    void growPacked();

    static std::uint64_t hashOf(QStringView line);
    bool insertText(QStringView line);
    void growText();
    void place(std::uint64_t hash, std::uint32_t entry);

    // Packed lines: the number itself, 0 for an empty slot.
    std::vector<std::uint64_t> m_keys = std::vector<std::uint64_t>(1024);
    std::size_t m_keyCount = 0;

    std::vector<Slot> m_slots = std::vector<Slot>(1024);
    std::vector<QStringView> m_lines;
};

} // namespace filtering
