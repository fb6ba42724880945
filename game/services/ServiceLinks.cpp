/*
 * Loads the service addresses from a JSON file, checks each one, and keeps the set the program
 * uses. Load only builds and returns a value; it takes effect when Install moves it into the
 * shared instance that Current exposes. An unreadable file, broken JSON or a refused entry leaves
 * the fields concerned empty.
 */
#include "game/services/ServiceLinks.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace Quillby::Sketchory {

namespace {
// Created on the first call, so Current works before Install, giving empty addresses.
ServiceLinks& Installed() {
    static ServiceLinks links;
    return links;
}

// Spelled out as ASCII ranges because isalnum depends on the locale; bytes above 0x7f never pass.
bool Plain(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
}  // namespace

bool ServiceLinks::IsSafeWebAddress(const std::string& url) {
    constexpr std::string_view scheme = "https://";
    if (url.size() <= scheme.size() || url.compare(0, scheme.size(), scheme) != 0) return false;
    // Unsigned matters: with a signed char, bytes from 0x80 up would be negative and be refused as
    // control characters.
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f || c == '"' || c == '\\' || c == '<' || c == '>') return false;
    return url[scheme.size()] != '/';
}

bool ServiceLinks::IsSafeMailbox(const std::string& address) {
    const size_t at = address.find('@');
    if (at == std::string::npos || at == 0 || at + 1 >= address.size() || address.find('@', at + 1) != std::string::npos)
        return false;
    for (size_t i = 0; i < address.size(); ++i) {
        const unsigned char c = address[i];
        if (i == at || Plain(c) || c == '.' || c == '-') continue;
        if (i < at && (c == '_' || c == '%' || c == '+')) continue;
        return false;
    }
    return true;
}

ServiceLinks ServiceLinks::Load(const std::filesystem::path& file) {
    ServiceLinks links;
    std::ifstream in(file);
    if (!in) {
        engine::Log::Error("service addresses: cannot read " + file.string());
        return links;
    }
    // The false turns parse exceptions off; malformed text comes back as a discarded value, tested
    // next.
    nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        engine::Log::Error("service addresses: " + file.string() + " is not a JSON object");
        return links;
    }
    // Writes to its target only after the check has passed, so a missing or refused key costs that
    // one address and the others are still read.
    auto read = [&](const char* key, std::string& into, bool mailbox) {
        auto it = json.find(key);
        if (it == json.end() || !it->is_string()) {
            engine::Log::Warning(std::string("service addresses: no \"") + key + "\" in " + file.string());
            return;
        }
        const std::string value = it->get<std::string>();
        if (mailbox ? IsSafeMailbox(value) : IsSafeWebAddress(value)) into = value;
        else engine::Log::Error(std::string("service addresses: refused \"") + key + "\" in " + file.string());
    };
    read("privacyPolicy", links.privacyPolicy, false);
    read("childrenPolicy", links.childrenPolicy, false);
    read("termsOfUse", links.termsOfUse, false);
    read("storePage", links.storePage, false);
    read("videoChannel", links.videoChannel, false);
    read("facebook", links.facebook, false);
    read("instagram", links.instagram, false);
    read("feedbackMail", links.feedbackMail, true);
    return links;
}

const ServiceLinks& ServiceLinks::Current() { return Installed(); }
void ServiceLinks::Install(ServiceLinks links) { Installed() = std::move(links); }

}  // namespace Quillby::Sketchory
