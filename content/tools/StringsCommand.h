// "strings": checks the interface text tables (one JSON object of key -> text per
// language) and writes them into the asset tree. Every table must hold exactly the same
// keys, every text must be non-empty, and the file name must be a language of the game.
// Not a translator and not a formatter: texts are copied as they are (re-serialised).
#pragma once
#include <string>
#include <vector>

namespace content {

// The nine language names as the game stores them (its `Languages` values).
const std::vector<std::string>& GameLanguages();

// args: <output folder> <table.json>...
int RunStringsCommand(const std::vector<std::string>& args);

}  // namespace content
