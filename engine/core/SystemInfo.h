// Facts about the device and the application that game code asks for: system memory in
// megabytes, the platform's name, the application's version and product name. Memory is
// read once from the operating system; tests may pin it.
#pragma once
#include <optional>
#include <string>

namespace engine {

class SystemInfo {
public:
    static int SystemMemorySizeMB();               // 0 when unknown
    static void OverrideSystemMemoryMB(std::optional<int> mb) { overrideMB = mb; }
    static std::string Platform();                 // of the current engine ("Linux", "Android")
    static std::string Version();                  // the application's version
    static std::string ProductName();

private:
    static inline std::optional<int> overrideMB;
};

}  // namespace engine
