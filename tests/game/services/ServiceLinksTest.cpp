// The service addresses: only plain https pages and plain mailboxes from the file are used.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/services/ServiceLinks.h"

using Quillby::Sketchory::ServiceLinks;
namespace fs = std::filesystem;

// Checks the rules for web addresses and mailboxes directly, and then through Load with a mixed, a
// missing, a broken and the shipped file. Load passes no error on: an entry it cannot use comes
// back as an empty string. An empty link therefore stands for refused, missing and unreadable
// alike.
TEST(ServiceLinksTest, OnlySafeAddressesAreKept) {
    const std::pair<const char*, bool> pages[] = {
        {"https://maker.test/privacy", true},  {"https://maker.test/a?b=c&d=e", true},
        {"http://maker.test/privacy", false},  {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},        {"https://maker.test/a b", false},
        {"https://maker.test/\n", false},      {"https://", false},
        {"https:///local", false},             {"HTTPS://maker.test", false},
    };
    for (const auto& [url, safe] : pages) EXPECT_EQ(ServiceLinks::IsSafeWebAddress(url), safe) << url;
    // Exactly one @ with text on both sides. A "?" or "&" is refused because in a mailto link it
    // starts or adds a field such as cc or body.
    const std::pair<const char*, bool> mailboxes[] = {
        {"feedback@maker.test", true},         {"first.last+games@maker-studio.test", true},
        {"feedback@maker.test?cc=x@y.z", false}, {"a@b@c", false},
        {"@maker.test", false},                {"feedback@", false},
        {"feed back@maker.test", false},       {"feedback@maker.test&body=x", false},
    };
    for (const auto& [address, safe] : mailboxes) EXPECT_EQ(ServiceLinks::IsSafeMailbox(address), safe) << address;
}

TEST(ServiceLinksTest, TheFileGivesEachLinkOrLeavesItEmpty) {
    const fs::path dir = fs::path(SKETCHORY_BINARY_DIR) / "test-data" / "service-links";
    fs::create_directories(dir);
    // The temporary stream closes at the end of the statement, so Load finds the whole file. One
    // bad entry, such as the number 12, must not cost the good ones.
    std::ofstream(dir / "services.json") << R"({"privacyPolicy": "https://maker.test/privacy",
        "termsOfUse": "http://maker.test/terms", "feedbackMail": "feedback@maker.test", "storePage": 12})";
    const ServiceLinks links = ServiceLinks::Load(dir / "services.json");
    EXPECT_EQ(links.privacyPolicy, "https://maker.test/privacy");
    EXPECT_EQ(links.termsOfUse, "") << "refused";
    EXPECT_EQ(links.storePage, "") << "not text";
    EXPECT_EQ(links.videoChannel, "") << "missing";
    EXPECT_EQ(links.feedbackMail, "feedback@maker.test");
    EXPECT_EQ(ServiceLinks::Load(dir / "missing.json").privacyPolicy, "");
    // Text that does not parse gives the same empty links as a file that is not there.
    std::ofstream(dir / "broken.json") << "{ not json";
    EXPECT_EQ(ServiceLinks::Load(dir / "broken.json").feedbackMail, "");
}

TEST(ServiceLinksTest, TheShippedFileHasEveryAddress) {
    const ServiceLinks links = ServiceLinks::Load(fs::path(SKETCHORY_BINARY_DIR) / "assets" / "Config" / "services.json");
    // Load empties what it refuses, so a filled link has also passed the address rules. A new link
    // has to be added to this list by hand to be covered.
    for (const std::string* a : {&links.privacyPolicy, &links.childrenPolicy, &links.termsOfUse, &links.storePage,
                                 &links.videoChannel, &links.facebook, &links.instagram, &links.feedbackMail})
        EXPECT_FALSE(a->empty());
}
