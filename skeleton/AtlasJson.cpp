// The atlas description reader and its checks.
// Page file names are checked with engine::Files::IsSafeName.
#include "skeleton/AtlasJson.h"

#include <exception>

#include "engine/core/Files.h"
#include "skeleton/JsonFields.h"

namespace skeleton {
namespace {
using json::Fields;
using json::Quote;

// Builds an Atlas from its JSON description. ReadAtlasJson checks the format name and hands each
// page to ReadPage, which stores the page and then passes its regions to ReadRegion, so the page
// size is known before rectangles are tested against it. The helpers report a bad field by
// throwing; ReadAtlasJson catches this and returns a Failure with the message, dropping the partly
// filled atlas.
constexpr int kMaxPageSize = 16384;

std::string Rect(int x, int y, int w, int h) {
    return std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(w) + "x" + std::to_string(h);
}

void ReadRegion(const nlohmann::json& j, const std::string& file, const std::string& pageWhere,
                const std::shared_ptr<AtlasPage>& page, Atlas& atlas, size_t index) {
    auto region = std::make_shared<AtlasRegion>();
    region->name = Fields::NameOf(j, pageWhere + ": regions[" + std::to_string(index) + "]", "name");
    Fields f(j, file + ": region " + Quote(region->name),
             {"name", "x", "y", "width", "height", "offsetX", "offsetY", "originalWidth", "originalHeight"});
    // Searches the whole atlas, not just this page, since FindRegion takes only a name and would
    // return the first of two.
    if (atlas.FindRegion(region->name)) f.Fail("is defined twice");
    region->page = page;
    region->x = f.Int("x", 0, 0, kMaxPageSize);
    region->y = f.Int("y", 0, 0, kMaxPageSize);
    // The Int calls below take a default, so a missing size is reported here first.
    if (!f.Has("width") || !f.Has("height")) f.Fail("\"width\" and \"height\" are required");
    region->width = f.Int("width", 0, 1, kMaxPageSize);
    region->height = f.Int("height", 0, 1, kMaxPageSize);
    // A rectangle may touch the edge: on a page 512 wide, x 448 with width 64 ends at 512 and
    // passes, while x 449 ends at 513 and fails. The limit on each value keeps the sums far from
    // int overflow.
    if (region->x + region->width > page->width || region->y + region->height > page->height)
        f.Fail("rectangle " + Rect(region->x, region->y, region->width, region->height) + " reaches outside its " +
               std::to_string(page->width) + "x" + std::to_string(page->height) + " page");
    region->offsetX = f.Int("offsetX", 0, 0, kMaxPageSize);
    region->offsetY = f.Int("offsetY", 0, 0, kMaxPageSize);
    // Without an original size, the image is taken to end where the packed pixels do: offset 3 and
    // width 50 give 53.
    region->originalWidth = f.Int("originalWidth", region->offsetX + region->width, 1, 4 * kMaxPageSize);
    region->originalHeight = f.Int("originalHeight", region->offsetY + region->height, 1, 4 * kMaxPageSize);
    // Catches an original size given too small: offset 3 and width 50 fit an original width of 60
    // but not 52.
    if (region->offsetX + region->width > region->originalWidth || region->offsetY + region->height > region->originalHeight)
        f.Fail("trimmed pixels at offset " + std::to_string(region->offsetX) + "," + std::to_string(region->offsetY) +
               " do not fit the original " + std::to_string(region->originalWidth) + "x" +
               std::to_string(region->originalHeight) + " image");
    atlas.regions.push_back(std::move(region));
}

void ReadPage(const nlohmann::json& j, const std::string& file, Atlas& atlas, size_t index) {
    static const std::initializer_list<std::string_view> keys = {"file", "width", "height", "alpha", "filter", "wrap", "regions"};
    auto page = std::make_shared<AtlasPage>();
    page->name = Fields::NameOf(j, file + ": pages[" + std::to_string(index) + "]", "file");
    Fields f(j, file + ": page " + Quote(page->name), keys);
    if (!engine::Files::IsSafeName(page->name)) f.Fail("the file must be a plain file name beside the atlas (no folders, no \"..\")");
    // This page joins the list only further down, so it is compared with earlier pages and not
    // with itself.
    for (const auto& other : atlas.pages)
        if (other->name == page->name) f.Fail("is listed twice");
    if (!f.Has("width") || !f.Has("height")) f.Fail("\"width\" and \"height\" are required");
    page->width = f.Int("width", 0, 1, kMaxPageSize);
    page->height = f.Int("height", 0, 1, kMaxPageSize);
    std::string alpha = f.String("alpha", "straight");
    if (alpha != "straight" && alpha != "premultiplied") f.Fail("\"alpha\" must be \"straight\" or \"premultiplied\"");
    page->premultipliedTexture = alpha == "premultiplied";
    std::string filter = f.String("filter", "linear");
    // Without this check a misspelt value would silently become Linear in the next line; `alpha`
    // and `wrap` are tested for the same reason.
    if (filter != "linear" && filter != "nearest") f.Fail("\"filter\" must be \"linear\" or \"nearest\"");
    page->filter = filter == "nearest" ? PageFilter::Nearest : PageFilter::Linear;
    std::string wrap = f.String("wrap", "clamp");
    if (wrap != "clamp" && wrap != "repeat") f.Fail("\"wrap\" must be \"clamp\" or \"repeat\"");
    page->wrap = wrap == "repeat" ? PageWrap::Repeat : PageWrap::Clamp;
    // Copied rather than moved, as the regions read below still need `page` for their own
    // pointers.
    atlas.pages.push_back(page);
    const nlohmann::json& regions = f.Array("regions", true);
    for (size_t i = 0; i < regions.size(); ++i) ReadRegion(regions[i], file, f.Where(), page, atlas, i);
}
}  // namespace

LoadResult<std::shared_ptr<Atlas>> ReadAtlasJson(std::string_view text, const std::string& file) {
    try {
        nlohmann::json root = json::ParseObject(text, file);
        Fields top(root, file, {"format", "pages"});
        // An exact match, so a file with another format name stops before its pages are read.
        if (top.String("format") != "sketchory-atlas 1") top.Fail("\"format\" must be \"sketchory-atlas 1\"");
        auto atlas = std::make_shared<Atlas>();
        const nlohmann::json& pages = top.Array("pages", true);
        // An atlas needs at least one page, while a page may have an empty region list.
        if (pages.empty()) top.Fail("has no pages");
        for (size_t i = 0; i < pages.size(); ++i) ReadPage(pages[i], file, *atlas, i);
        return LoadResult<std::shared_ptr<Atlas>>::Success(std::move(atlas));
    } catch (const json::JsonError& e) {
        return LoadResult<std::shared_ptr<Atlas>>::Failure(e.message);
    } catch (const std::exception& e) {
        // Anything else a malformed file can raise ends as its one line too.
        return LoadResult<std::shared_ptr<Atlas>>::Failure(file + ": cannot be read (" + e.what() + ")");
    }
}

}  // namespace skeleton
