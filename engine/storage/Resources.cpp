/*
 * Reads asset files below one root folder into strings or parsed JSON and answers failure with an
 * empty optional and usually a log line. LoadJson goes through LoadText, which checks the path
 * before joining it to the root, so both refuse the same paths.
 */
#include "engine/storage/Resources.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace engine {

namespace {
std::string& Root() {
    // Runs once, on the first use of the root; a variable that is set but empty counts as unset.
    static std::string root = [] {
        const char* env = std::getenv("LANEWEAVER_ASSETS_DIR");
        return std::string(env && *env ? env : LANEWEAVER_ASSETS_DIR);
    }();
    return root;
}

bool SafeRelative(const std::string& p) {
    if (p.empty() || p[0] == '/') return false;
    size_t start = 0;
    while (start <= p.size()) {
        // Compares whole path parts: "a/../b" is refused for its middle part, while "a..b" is a
        // single part and passes.
        size_t slash = p.find('/', start);
        std::string part = p.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part == "..") return false;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return true;
}
}  // namespace

void Resources::SetRoot(std::string dir) {
    Root() = std::move(dir);
}
const std::string& Resources::root() {
    return Root();
}

std::optional<std::string> Resources::LoadText(const std::string& relativePath, bool logMissing) {
    if (!SafeRelative(relativePath)) {
        Log::Error("Resource path \"{0}\" is not inside the assets folder", relativePath);
        return std::nullopt;
    }
    std::ifstream in(Root() + "/" + relativePath, std::ios::binary);
    if (!in) {
        if (logMissing) Log::Error("Resource \"{0}\" was not found in {1}", relativePath, Root());
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::optional<nlohmann::json> Resources::LoadJson(const std::string& name) {
    auto text = LoadText(name + ".json");
    if (!text) return std::nullopt;
    // The last argument turns exceptions off, so bad text comes back as a discarded value.
    auto j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded()) {
        Log::Error("Resource \"{0}\" is not valid JSON", name);
        return std::nullopt;
    }
    return j;
}

}  // namespace engine
