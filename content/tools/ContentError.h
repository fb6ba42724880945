// The one way the content tool fails: a file and what is wrong with it, reported by main()
// as a single line "<file>: <problem>" so a broken source is named plainly in the build log.
// Not a logger and not for warnings; thrown only for problems the source's author must fix.
#pragma once
#include <string>
#include <utility>

namespace content {

struct ContentError {
    std::string file;
    std::string problem;
};

[[noreturn]] inline void Fail(std::string file, std::string problem) {
    throw ContentError{std::move(file), std::move(problem)};
}

}  // namespace content
