// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the benchmarks of the real window share: the pastes' sizes, the
// unbroken line they paste and how the memory an action adds is read.

#include "paste_generator.h"
#include "peak_memory.h"

#include <QString>

#include <functional>
#include <malloc.h>

constexpr qsizetype megabyte = 1'000'000;
constexpr double mebibyte = 1024.0 * 1024.0;

/// One line of `megabytes` MB with no place to break, the same in every run.
inline QString unbrokenLine(qsizetype megabytes) {
    return pastegen::generateUnbrokenLine(megabytes * megabyte, 2026);
}

/// The memory that `action` adds to the process at its peak, in MiB. Memory
/// freed before is given back to the system first, so that the action finds
/// the heap as a new process would.
inline double addedMebibytes(const std::function<void()> &action) {
    malloc_trim(0);
    peak_memory::reset();
    const qint64 before = peak_memory::bytes();
    action();
    return double(peak_memory::bytes() - before) / mebibyte;
}
