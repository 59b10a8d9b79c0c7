// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "filtering/line_set.h"

#include <algorithm>
#include <array>
#include <bit>
#include <new>
#include <stdexcept>
#include <sys/mman.h>
#include <utility>

namespace filtering {

namespace {

// The place of a key in a table of `mask` + 1 slots: the high bits of a
// multiplicative hash, which spread keys that differ only in their low digits.
std::size_t slotOf(std::uint64_t key, std::size_t mask) {
    return std::size_t((key * 0x9e3779b97f4a7c15u) >> 32) & mask;
}

// The digit of each lower-case letter and digit in a packed line; 0 for every
// other unit below 128.
constexpr std::array<std::uint8_t, 128> packedDigits = [] {
    std::array<std::uint8_t, 128> digits{};
    for (char16_t c = u'0'; c <= u'9'; ++c)
        digits[c] = std::uint8_t(1 + (c - u'0'));
    for (char16_t c = u'a'; c <= u'z'; ++c)
        digits[c] = std::uint8_t(11 + (c - u'a'));
    return digits;
}();

// Packed keys fill their table to three quarters: probes then run over a slot
// or two more, side by side in memory, which costs far less than a table
// twice as large that the caches hold less of.
bool isFull(std::size_t count, std::size_t size) {
    return count * 4 > size * 3;
}

} // namespace

LineSet::KeyTable::KeyTable(std::size_t size)
    : m_keys(static_cast<std::uint64_t *>(std::calloc(size, sizeof(std::uint64_t))))
    , m_size(size) {
    if (!m_keys)
        throw std::bad_alloc();
    populate();
}

void LineSet::KeyTable::populate() {
#if defined(MADV_POPULATE_WRITE)
    // A probe reads a slot before a key is written to it: each new page would
    // fault twice, once for the shared page of zeros and once to copy it.
    // Every page of a large table gets keys, so all are made writable at once.
    // Kernels without this leave the pages to fault as before.
    constexpr std::uintptr_t page = 4096;
    const std::size_t bytes = m_size * sizeof(std::uint64_t);
    if (bytes < 256 * page)
        return;
    const auto begin = (reinterpret_cast<std::uintptr_t>(m_keys.get()) + page - 1) & ~(page - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(m_keys.get()) + bytes) & ~(page - 1);
    madvise(reinterpret_cast<void *>(begin), end - begin, MADV_POPULATE_WRITE);
#endif
}

LineSet::LineSet(std::size_t expectedLines)
    : m_keys(std::bit_ceil(std::max<std::size_t>(1024, expectedLines * 4 / 3 + 1))) {}

LineSet::Key LineSet::keyOf(QStringView line) {
    if (const std::optional<std::uint64_t> key = packed(line))
        return {*key, {}, true};
    return {hashOf(line), line, false};
}

void LineSet::prefetch(const Key &key) const {
    if (key.isPacked)
        __builtin_prefetch(&m_keys[slotOf(key.value, m_keys.size() - 1)]);
    else
        __builtin_prefetch(&m_slots[key.value & (m_slots.size() - 1)]);
}

bool LineSet::insert(const Key &key) {
    return key.isPacked ? insertPacked(key.value) : insertText(key.text, key.value);
}

std::optional<std::uint64_t> LineSet::packed(QStringView line) {
    // Lower-case letters and digits in base 37, digit 0 unused, so that lines
    // of different lengths differ too: 37^12 is below 2^63, and no key is 0.
    constexpr qsizetype maxLength = 12;
    if (line.isEmpty() || line.size() > maxLength)
        return std::nullopt;
    std::uint64_t key = 0;
    for (const QChar unit : line) {
        const char16_t c = unit.unicode();
        const std::uint64_t digit = c < packedDigits.size() ? packedDigits[c] : 0;
        if (digit == 0)
            return std::nullopt;
        key = key * 37 + digit;
    }
    return key;
}

bool LineSet::insertPacked(std::uint64_t key) {
    const std::size_t mask = m_keys.size() - 1;
    std::size_t at = slotOf(key, mask);
    for (; m_keys[at] != 0; at = (at + 1) & mask)
        if (m_keys[at] == key)
            return false;
    m_keys[at] = key;
    if (isFull(++m_keyCount, m_keys.size()))
        growPacked();
    return true;
}

void LineSet::growPacked() {
    KeyTable old(m_keys.size() * 2);
    std::swap(old, m_keys);
    const std::size_t mask = m_keys.size() - 1;
    for (std::size_t slot = 0; slot < old.size(); ++slot) {
        const std::uint64_t key = old[slot];
        if (key == 0)
            continue;
        std::size_t at = slotOf(key, mask);
        while (m_keys[at] != 0)
            at = (at + 1) & mask;
        m_keys[at] = key;
    }
}

std::uint64_t LineSet::hashOf(QStringView line) {
    // FNV-1a over the code units, then mixed so that the low bits spread.
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const QChar unit : line)
        hash = (hash ^ unit.unicode()) * 0x100000001b3u;
    return hash ^ (hash >> 29);
}

bool LineSet::insertText(QStringView line, std::uint64_t hash) {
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
        growText();
    else
        place(hash, std::uint32_t(m_lines.size()));
    return true;
}

void LineSet::growText() {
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
