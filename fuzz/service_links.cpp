// Fuzzes the service configuration file (ServiceLinks::Load): any bytes give a set of
// addresses in which every address kept passes the safety checks, the rest empty.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/FuzzScratch.h"
#include "game/services/ServiceLinks.h"

using Quillby::Sketchory::ServiceLinks;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path file = fuzz::ScratchFolder("services") / "services.json";
    fuzz::WriteInput(file, data, size);
    const ServiceLinks links = ServiceLinks::Load(file);
    for (const std::string* web : {&links.privacyPolicy, &links.childrenPolicy, &links.termsOfUse, &links.storePage,
                                   &links.videoChannel, &links.facebook, &links.instagram})
        if (!web->empty() && !ServiceLinks::IsSafeWebAddress(*web)) std::abort();
    if (!links.feedbackMail.empty() && !ServiceLinks::IsSafeMailbox(links.feedbackMail)) std::abort();
    return 0;
}
