// SHA-256 for the saved-drawing inspector, through OpenSSL's EVP interface. Not a hash
// of our own; only the tool links OpenSSL.
#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace Quillby::Sketchory::DatTool {

// Lowercase hex digest of the bytes.
std::string Sha256Hex(std::span<const uint8_t> bytes);

}  // namespace Quillby::Sketchory::DatTool
