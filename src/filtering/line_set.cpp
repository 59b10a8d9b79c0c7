#include "filtering/line_set.h"

#include <stdexcept>

namespace filtering {

std::uint64_t LineSet::hashOf(QStringView line) {
    // FNV-1a over the code units, then mixed so that the low bits spread.
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const QChar unit : line)
        hash = (hash ^ unit.unicode()) * 0x100000001b3u;
    return hash ^ (hash >> 29);
}

bool LineSet::insert(QStringView line) {
    const std::uint64_t hash = hashOf(line);
    const std::uint32_t tag = std::uint32_t(hash >> 32);
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot slot = m_slots[at];
        if (slot.entry == 0)
            break;
        if (slot.hashTag == tag && m_lines[slot.entry - 1] == line)
            return false;
    }
    if (m_lines.size() >= UINT32_MAX)
        throw std::length_error("too many different lines");
    m_lines.push_back(line);
    // At most half full, so that probes stay short.
    if (m_lines.size() * 2 > m_slots.size())
        grow();
    else
        place(hash, std::uint32_t(m_lines.size()));
    return true;
}

void LineSet::grow() {
    m_slots.assign(m_slots.size() * 4, Slot{});
    for (std::size_t i = 0; i < m_lines.size(); ++i)
        place(hashOf(m_lines[i]), std::uint32_t(i + 1));
}

void LineSet::place(std::uint64_t hash, std::uint32_t entry) {
    const std::size_t mask = m_slots.size() - 1;
    std::size_t at = hash & mask;
    while (m_slots[at].entry != 0)
        at = (at + 1) & mask;
    m_slots[at] = Slot{std::uint32_t(hash >> 32), entry};
}

} // namespace filtering
