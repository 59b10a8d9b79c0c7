// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringView>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace filtering {

/// A set of text views for de-duplicating long code lists: open addressing
/// over flat tables of small slots, so that a line costs one probe and no
/// allocation. Lines of up to 12 lower-case ASCII letters and digits, the shape
/// of every code, are kept as numbers, with no text to reach and compare;
/// others as views of their text, which must outlive the set. Lines compare
/// exactly: the caller folds letter case.
///
/// A million different codes fill tables larger than the processor's caches,
/// so that every probe waits for memory. Callers that know their next lines
/// take each line's key first and prefetch its slot, and insert it a few
/// lines later, when the slot has arrived.
class LineSet {
public:
    /// A set sized for about `expectedLines` different lines; it grows past
    /// that as needed.
    explicit LineSet(std::size_t expectedLines = 0);

    /// A line as the set compares it, worked out once.
    struct Key {
        std::uint64_t value = 0; // the packed line, or the hash of its text
        QStringView text;        // empty for a packed line
        bool isPacked = false;
    };
    static Key keyOf(QStringView line);

    /// Starts fetching the slot where `key` goes, without waiting for it.
    void prefetch(const Key &key) const;

    /// Adds the line of `key`; false when an equal line was already in the set.
    bool insert(const Key &key);
    bool insert(QStringView line) { return insert(keyOf(line)); }

private:
    struct Slot {
        std::uint32_t hashTag = 0;
        std::uint32_t entry = 0; // index into m_lines plus 1; 0 for an empty slot
    };

    static std::optional<std::uint64_t> packed(QStringView line);
    bool insertPacked(std::uint64_t key);
    void growPacked();

    static std::uint64_t hashOf(QStringView line);
    bool insertText(QStringView line, std::uint64_t hash);
    void growText();
    void place(std::uint64_t hash, std::uint32_t entry);

    // Packed lines: the number itself, 0 for an empty slot. A large table comes
    // zeroed from the system page by page as it is touched, rather than
    // written over first.
    class KeyTable {
    public:
        explicit KeyTable(std::size_t size);
        std::size_t size() const { return m_size; }
        std::uint64_t &operator[](std::size_t at) { return m_keys[at]; }
        const std::uint64_t &operator[](std::size_t at) const { return m_keys[at]; }

    private:
        void populate();

        struct Free {
            void operator()(std::uint64_t *keys) const { std::free(keys); }
        };
        std::unique_ptr<std::uint64_t[], Free> m_keys;
        std::size_t m_size = 0;
    };
    KeyTable m_keys;
    std::size_t m_keyCount = 0;

    std::vector<Slot> m_slots = std::vector<Slot>(1024);
    std::vector<QStringView> m_lines;
};

} // namespace filtering
