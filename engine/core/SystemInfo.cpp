/*
 * Reports memory size from /proc/meminfo, unless a value is pinned, and takes the application
 * facts from the current engine, with fixed fallbacks when there is none.
 */
#include "engine/core/SystemInfo.h"

#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"

namespace engine {

int SystemInfo::SystemMemorySizeMB() {
    if (overrideMB) return *overrideMB;
    // A static local, so the file is read at most once, on the first call without an override.
    static const int measured = [] {
        std::ifstream in("/proc/meminfo");
        std::string key;
        long long kb = 0;
        while (in >> key) {
            if (key == "MemTotal:") {
                in >> kb;
                // The figure is in kilobytes: 8388608 gives 8192.
                return int(kb / 1024);
            }
            std::string rest;
            std::getline(in, rest);
        }
        return 0;
    }();
    return measured;
}

std::string SystemInfo::Platform() { return Engine::HasCurrent() ? Engine::Current().Config().platform : "Linux"; }
std::string SystemInfo::Version() { return Engine::HasCurrent() ? Engine::Current().Config().version : ""; }
std::string SystemInfo::ProductName() { return Engine::HasCurrent() ? Engine::Current().Config().productName : ""; }

}  // namespace engine
