#include "engine/core/Files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace engine::Files {
namespace fs = std::filesystem;

namespace {
constexpr std::string_view kTemporaryMark = ".tmp-";
// A temporary file this old belongs to no write in progress, whoever owns its process id.
constexpr auto kStaleTemporaryAge = std::chrono::minutes(10);

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

std::string Errno(const fs::path& p, const char* what) {
    return std::string(what) + " " + p.string() + ": " + std::strerror(errno);
}

// Temporary files this process is writing right now; the stale-file sweep leaves them.
std::mutex activeMutex;
std::set<fs::path>& Active() {
    static std::set<fs::path> active;
    return active;
}

struct ActiveTemporary {
    explicit ActiveTemporary(fs::path p) : path(std::move(p)) {
        std::lock_guard lock(activeMutex);
        Active().insert(path);
    }
    ~ActiveTemporary() {
        std::lock_guard lock(activeMutex);
        Active().erase(path);
    }
    fs::path path;
};

bool SyncPath(const fs::path& p) {
    int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_DIRECTORY);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool SyncFolderOf(const fs::path& file) {
    fs::path parent = file.parent_path();
    return SyncPath(parent.empty() ? fs::path(".") : parent);
}

// The process id in "<name>.tmp-<pid>-<n>", or 0 when `name` is not of that form.
long TemporaryOwner(std::string_view name) {
    size_t mark = name.rfind(kTemporaryMark);
    if (mark == std::string_view::npos || mark == 0) return 0;
    std::string_view rest = name.substr(mark + kTemporaryMark.size());
    size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash + 1 == rest.size()) return 0;
    long pid = 0;
    for (size_t i = 0; i < rest.size(); ++i) {
        if (i == dash) continue;
        if (rest[i] < '0' || rest[i] > '9') return 0;
        if (i < dash && pid < 100000000) pid = pid * 10 + (rest[i] - '0');
    }
    return pid;
}
}  // namespace

namespace {
// Opens `file` for reading without blocking (a FIFO or a device must not hang the reader)
// and refuses what is not a regular file; -1 with *error on failure.
int OpenRegular(const fs::path& file, struct stat& st, std::string* error) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        SetError(error, Errno(file, "cannot open"));
        return -1;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        SetError(error, "not a regular file: " + file.string());
        return -1;
    }
    return fd;
}

enum class ReadEnd { Done, Failed, TooLong };

// Reads until the end or `limit` bytes; TooLong, when `refuseLonger`, on more than `limit`
// bytes (the file grew while being read).
ReadEnd ReadUpTo(int fd, uint64_t limit, bool refuseLonger, std::vector<uint8_t>& out) {
    uint8_t buf[65536];
    for (;;) {
        const size_t want = refuseLonger ? sizeof buf : size_t(std::min<uint64_t>(sizeof buf, limit - out.size()));
        if (want == 0) return ReadEnd::Done;
        ssize_t n = ::read(fd, buf, want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return ReadEnd::Failed;
        if (n == 0) return ReadEnd::Done;
        if (out.size() + size_t(n) > limit) return ReadEnd::TooLong;
        out.insert(out.end(), buf, buf + n);
    }
}
}  // namespace

std::optional<std::vector<uint8_t>> ReadAll(const fs::path& file, std::string* error, uint64_t maxBytes) {
    struct stat st {};
    int fd = OpenRegular(file, st, error);
    if (fd < 0) return std::nullopt;
    if (uint64_t(st.st_size) > maxBytes) {  // refused before any of it is read
        ::close(fd);
        SetError(error, "file too large: " + file.string());
        return std::nullopt;
    }
    std::vector<uint8_t> out;
    out.reserve(size_t(st.st_size));
    const ReadEnd end = ReadUpTo(fd, maxBytes, true, out);
    ::close(fd);
    if (end != ReadEnd::Done) {
        SetError(error, end == ReadEnd::TooLong ? "file too large: " + file.string() : "cannot read " + file.string());
        return std::nullopt;
    }
    return out;
}

std::optional<std::vector<uint8_t>> ReadStart(const fs::path& file, size_t bytes, std::string* error) {
    struct stat st {};
    int fd = OpenRegular(file, st, error);
    if (fd < 0) return std::nullopt;
    std::vector<uint8_t> out;
    const ReadEnd end = ReadUpTo(fd, bytes, false, out);
    ::close(fd);
    if (end != ReadEnd::Done) {
        SetError(error, "cannot read " + file.string());
        return std::nullopt;
    }
    return out;
}

bool EnsureDirectory(const fs::path& dir, std::string* error) {
    if (dir.empty()) return true;
    std::error_code ec;
    if (fs::is_directory(dir, ec)) return true;
    // The folders about to be made, so each can be synced into its parent afterwards.
    std::vector<fs::path> made;
    for (fs::path p = dir; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
        made.push_back(p);
        if (p == p.parent_path()) break;
    }
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir)) {
        SetError(error, "cannot create folder " + dir.string() + ": " + ec.message());
        return false;
    }
    // Deepest first, then each parent: a power cut must not lose a folder reported made.
    for (const fs::path& p : made) {
        SyncPath(p);
        SyncFolderOf(p);
    }
    return true;
}

bool WriteAtomic(const fs::path& file, std::span<const uint8_t> data, std::string* error) {
    static std::atomic<unsigned> counter{0};
    if (!EnsureDirectory(file.parent_path(), error)) return false;
    fs::path tmp = file;
    tmp += std::string(kTemporaryMark) + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    ActiveTemporary active(tmp);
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
    const bool synced = ::fsync(fd) == 0;
    const int syncErrno = errno;
    const bool closed = ::close(fd) == 0;  // closed whatever the sync said
    if (!synced || !closed) {
        if (!synced) errno = syncErrno;
        SetError(error, Errno(tmp, "cannot flush"));
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), file.c_str()) != 0) {
        SetError(error, Errno(file, "cannot replace"));
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename lives in the folder: until the folder is synced a power cut can undo it.
    if (!SyncFolderOf(file)) {
        SetError(error, Errno(file.parent_path(), "cannot flush the folder"));
        return false;
    }
    return true;
}

bool WriteAtomic(const fs::path& file, std::string_view text, std::string* error) {
    return WriteAtomic(file, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), error);
}

bool IsTemporaryName(std::string_view name) { return TemporaryOwner(name) > 0; }

size_t RemoveStaleTemporaries(const fs::path& dir) {
    std::error_code ec;
    fs::directory_iterator it(dir, ec), end;
    if (ec) return 0;
    const long self = long(::getpid());
    const auto now = fs::file_time_type::clock::now();
    size_t removed = 0;
    for (; it != end; it.increment(ec)) {
        if (ec) break;
        const fs::path p = it->path();
        const long owner = TemporaryOwner(p.filename().string());
        if (owner <= 0 || !it->is_regular_file(ec)) continue;
        {
            std::lock_guard lock(activeMutex);
            if (Active().count(p)) continue;  // being written right now
        }
        // Another running process may be writing it; unless it is old, leave it to that one.
        const bool ownerAlive = owner != self && (::kill(pid_t(owner), 0) == 0 || errno == EPERM);
        const auto written = fs::last_write_time(p, ec);
        if (ownerAlive && !ec && now - written < kStaleTemporaryAge) continue;
        if (fs::remove(p, ec)) ++removed;
    }
    return removed;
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
