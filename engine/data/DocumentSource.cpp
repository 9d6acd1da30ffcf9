/*
 * Turns an asset path into a document's text, through one process-wide reader or, when none is
 * installed, from a JSON file under the resources folder. The route is picked at the time of the
 * call, so a reader given to Set serves the calls to Read that follow it.
 */
#include "engine/data/DocumentSource.h"

#include <fstream>
#include <sstream>

#include "engine/core/Application.h"

namespace kw {

namespace {
DocumentSource::Reader& Current() {
    static DocumentSource::Reader reader;
    return reader;
}

// Asset paths are relative and stay inside the resources folder.
bool IsSafeAssetPath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
    size_t start = 0;
    // The test is <= so that a trailing slash fails: for "a/" the second turn starts at 2, the
    // size, and finds an empty part.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string_view part(path.data() + start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}
}  // namespace

void DocumentSource::Set(Reader reader) { Current() = std::move(reader); }

std::optional<std::string> DocumentSource::Read(const std::string& assetPath) {
    if (auto& reader = Current()) return reader(assetPath);
    return ReadFromResources(assetPath);
}

std::optional<std::string> DocumentSource::ReadFromResources(const std::string& assetPath) {
    if (!IsSafeAssetPath(assetPath)) return std::nullopt;
    std::ifstream in(Application::resourcesPath() + "/" + assetPath + ".json", std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    // An empty file comes back as an empty string, not as nullopt.
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(text).str();
}

}  // namespace kw
