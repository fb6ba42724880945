// SHA-256 through OpenSSL EVP (one-shot digest per array). The hex digits come from the
// game's HexText so every listing line uses one hex spelling.
#include "app/sketchory-dat/Sha256.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

#include "game/painting/SaveDataListing.h"

namespace Quillby::Sketchory::DatTool {

std::string Sha256Hex(std::span<const uint8_t> bytes) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // Failure here means OpenSSL itself is broken (no memory, no SHA-256); nothing to recover.
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size()) != 1 ||
        EVP_DigestFinal_ex(ctx.get(), digest, &length) != 1)
        throw std::runtime_error("SHA-256 through OpenSSL failed");
    return HexText(std::span<const uint8_t>(digest, length));
}

}  // namespace Quillby::Sketchory::DatTool
