// The addresses of the maker's pages, the feedback mailbox and the store listing, read
// from one configuration file of the asset tree ("Config/services.json"); none is built
// into the code. Each web address must be an https address without spaces or control
// characters and the mailbox a plain address (letters, digits and ".", "_", "%", "+",
// "-" before and after one "@"); anything else is dropped with a log line, and the link
// that needs it then does nothing. Nothing a player can change is ever opened.
#pragma once
#include <filesystem>
#include <string>

namespace Quillby::Sketchory {

struct ServiceLinks {
    std::string privacyPolicy, childrenPolicy, termsOfUse;
    std::string storePage, videoChannel, facebook, instagram;
    std::string feedbackMail;  // the address only, without "mailto:"

    // The file's addresses; the missing or refused ones empty (logged).
    static ServiceLinks Load(const std::filesystem::path& file);
    static bool IsSafeWebAddress(const std::string& url);
    static bool IsSafeMailbox(const std::string& address);

    // What the settings use; empty until the app installs the asset tree's.
    static const ServiceLinks& Current();
    static void Install(ServiceLinks links);
};

}  // namespace Quillby::Sketchory
