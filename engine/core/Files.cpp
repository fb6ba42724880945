#include "engine/core/Files.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace engine::Files {
namespace fs = std::filesystem;

namespace {
void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

std::string Errno(const fs::path& p, const char* what) {
    return std::string(what) + " " + p.string() + ": " + std::strerror(errno);
}
}  // namespace

std::optional<std::vector<uint8_t>> ReadAll(const fs::path& file, std::string* error, uint64_t maxBytes) {
    FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) {
        SetError(error, Errno(file, "cannot open"));
        return std::nullopt;
    }
    std::vector<uint8_t> out;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        if (out.size() + n > maxBytes) {
            std::fclose(f);
            SetError(error, "file too large: " + file.string());
            return std::nullopt;
        }
        out.insert(out.end(), buf, buf + n);
    }
    bool failed = std::ferror(f);
    std::fclose(f);
    if (failed) {
        SetError(error, "cannot read " + file.string());
        return std::nullopt;
    }
    return out;
}

bool EnsureDirectory(const fs::path& dir, std::string* error) {
    if (dir.empty()) return true;
    std::error_code ec;
    if (fs::is_directory(dir, ec)) return true;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir)) {
        SetError(error, "cannot create folder " + dir.string() + ": " + ec.message());
        return false;
    }
    return true;
}

bool WriteAtomic(const fs::path& file, std::span<const uint8_t> data, std::string* error) {
    static std::atomic<unsigned> counter{0};
    if (!EnsureDirectory(file.parent_path(), error)) return false;
    fs::path tmp = file;
    tmp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        SetError(error, Errno(tmp, "cannot create"));
        return false;
    }
    size_t done = 0;
    while (done < data.size()) {
        ssize_t w = ::write(fd, data.data() + done, data.size() - done);
        if (w < 0) {
            if (errno == EINTR) continue;
            SetError(error, Errno(tmp, "cannot write"));
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        done += size_t(w);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        SetError(error, Errno(tmp, "cannot flush"));
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), file.c_str()) != 0) {
        SetError(error, Errno(file, "cannot replace"));
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

bool WriteAtomic(const fs::path& file, std::string_view text, std::string* error) {
    return WriteAtomic(file, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), error);
}

bool IsSafeName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == '\0') return false;
    return true;
}

bool IsSafeRelativePath(std::string_view relative) {
    if (relative.empty() || relative.front() == '/' || relative.front() == '\\') return false;
    size_t start = 0;
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string_view::npos) end = relative.size();
        if (!IsSafeName(relative.substr(start, end - start))) return false;
        start = end + 1;
    }
    return true;
}

}  // namespace engine::Files
