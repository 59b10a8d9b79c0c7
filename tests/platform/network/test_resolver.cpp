// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "test_resolver.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <dlfcn.h>
#include <mutex>
#include <netdb.h>

namespace {

std::mutex lock;
std::condition_variable changed;
int waiting = 0;
bool released = false;
std::atomic<int> counted = 0;

using Lookup = int (*)(const char *, const char *, const addrinfo *, addrinfo **);

int numericLookup(const char *node, const char *service, const addrinfo *hints, addrinfo **result) {
    static const auto system = reinterpret_cast<Lookup>(dlsym(RTLD_NEXT, "getaddrinfo"));
    addrinfo numeric{};
    if (hints != nullptr)
        numeric = *hints;
    numeric.ai_flags |= AI_NUMERICHOST;
    return system(node, service, &numeric, result);
}

// At most a minute, so that a test that forgets to release cannot hang.
void waitForRelease() {
    std::unique_lock<std::mutex> held(lock);
    ++waiting;
    changed.wait_for(held, std::chrono::minutes(1), [] { return released; });
    --waiting;
}

} // namespace

extern "C" int getaddrinfo(const char *node, const char *service, const addrinfo *hints,
                           addrinfo **result) {
    if (node == nullptr || numericLookup(node, service, hints, result) == 0)
        return node == nullptr ? EAI_NONAME : 0;
    if (std::strcmp(node, test_resolver::countedName) == 0) {
        ++counted;
        return numericLookup("127.0.0.1", service, hints, result);
    }
    if (std::strcmp(node, test_resolver::stalledName) == 0)
        waitForRelease();
    return EAI_NONAME;
}

namespace test_resolver {

int countedLookups() {
    return counted;
}

bool stalledLookupWaiting() {
    const std::lock_guard<std::mutex> held(lock);
    return waiting > 0;
}

void releaseStalledLookups() {
    {
        const std::lock_guard<std::mutex> held(lock);
        released = true;
    }
    changed.notify_all();
}

} // namespace test_resolver
