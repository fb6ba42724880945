// Fuzzes the service configuration file (ServiceLinks::Load): any bytes give a set of
// addresses in which every address kept passes the safety checks, the rest empty.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/core/Log.h"
#include "game/services/ServiceLinks.h"

using Quillby::Sketchory::ServiceLinks;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path file = [] {
        auto d = std::filesystem::temp_directory_path() / ("sketchory-fuzz-services-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        engine::Log::SetEnabled(false);
        return d / "services.json";
    }();
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    const ServiceLinks links = ServiceLinks::Load(file);
    for (const std::string* web : {&links.privacyPolicy, &links.childrenPolicy, &links.termsOfUse, &links.storePage,
                                   &links.videoChannel, &links.facebook, &links.instagram})
        if (!web->empty() && !ServiceLinks::IsSafeWebAddress(*web)) std::abort();
    if (!links.feedbackMail.empty() && !ServiceLinks::IsSafeMailbox(links.feedbackMail)) std::abort();
    return 0;
}
