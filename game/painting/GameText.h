// Numbers as the game writes them into texts and log lines: a float in its shortest
// general form, the decimal that reads back to the same float ("37.5", "100",
// "33.333332", "1E-05"), with "Infinity", "-Infinity" and "NaN" for the special values.
#pragma once
#include <string>

namespace Quillby::Sketchory {

std::string FloatString(float value);

}  // namespace Quillby::Sketchory
