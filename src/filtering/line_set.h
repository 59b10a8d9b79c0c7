#pragma once

#include <QStringView>

#include <cstdint>
#include <vector>

namespace filtering {

/// A set of text views for de-duplicating long code lists: open addressing
/// over one flat table of small slots, so that a line costs one probe and no
/// allocation. The viewed texts must outlive the set.
class LineSet {
public:
    /// Adds `line`; false when an equal line was already in the set.
    bool insert(QStringView line);

private:
    struct Slot {
        std::uint32_t hashTag = 0;
        std::uint32_t entry = 0; // index into m_lines plus 1; 0 for an empty slot
    };

    static std::uint64_t hashOf(QStringView line);
    void grow();
    void place(std::uint64_t hash, std::uint32_t entry);

    std::vector<Slot> m_slots = std::vector<Slot>(1024);
    std::vector<QStringView> m_lines;
};

} // namespace filtering
