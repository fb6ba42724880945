// The outcome of reading a character file: a value, or one line of text naming the file,
// the item and the problem ("dino/skeleton.json: slot \"tail\": unknown bone \"tial\"").
// Readers never throw and never log; the caller decides what to do with a broken file.
#pragma once
#include <string>
#include <utility>

namespace skeleton {

template <class T>
struct LoadResult {
    T value{};
    std::string error;  // empty on success

    bool Ok() const { return error.empty(); }
    explicit operator bool() const { return Ok(); }

    static LoadResult Success(T v) { return {std::move(v), {}}; }
    static LoadResult Failure(std::string message) { return {T{}, std::move(message)}; }
};

}  // namespace skeleton
