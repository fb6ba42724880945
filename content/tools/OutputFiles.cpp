// Plain file output for the content tool.
#include "content/tools/OutputFiles.h"

#include <fstream>
#include <sstream>
#include <system_error>
#include <unistd.h>

#include "content/tools/ContentError.h"

namespace content {

// Bytes go to a temporary file in the target's own folder, which is then renamed over the target;
// the text overload takes the same route. Problems are reported under the target's name, not the
// temporary one.
void WriteFile(const std::filesystem::path& file, std::span<const uint8_t> bytes) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) Fail(file.string(), "cannot create its folder: " + ec.message());
    std::filesystem::path temp = file;
    // The process id keeps two builds running at once from writing to the same temporary file.
    temp += ".part-" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) Fail(file.string(), "cannot be written");
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) Fail(file.string(), "cannot be put in place: " + ec.message());
}

void WriteFile(const std::filesystem::path& file, std::string_view text) {
    WriteFile(file, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) Fail(file.string(), "cannot be read");
    std::ostringstream s;
    // An empty file inserts nothing and sets the fail bit on s, but str() still returns an empty
    // string.
    s << in.rdbuf();
    return s.str();
}

}  // namespace content
