/*
 * Builds an ordered list of font folders and looks in it for the bold and the regular face. The
 * order of the list is the order of preference, but a file lying directly in one of the folders
 * beats one found deeper in an earlier folder. One face can stand in for the other, and only when
 * both are missing does the search throw.
 */
#include "frontend/window/FontLocator.h"

#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr const char* kRegular = "DejaVuSans.ttf";
constexpr const char* kBold = "DejaVuSans-Bold.ttf";

// Splits a colon-separated list and skips empty entries: "/a::/b" adds /a/fonts and /b/fonts.
void addDataDirs(std::vector<fs::path>& out, const std::string& list) {
    std::stringstream ss(list);
    std::string dir;
    while (std::getline(ss, dir, ':'))
        if (!dir.empty()) out.push_back(fs::path(dir) / "fonts");
}

// The error_code overload makes a missing or unreadable path count as no file instead of throwing,
// so the search goes on.
bool isFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

}  // namespace

std::vector<fs::path> FontLocator::searchFolders(const fs::path& contentDir) {
    std::vector<fs::path> folders;
    if (!contentDir.empty()) folders.push_back(contentDir / "fonts");
    // Used as it stands, without "fonts" appended, unlike the content and data folders.
    if (const char* env = std::getenv("KK_FONT_DIR"); env && *env) folders.push_back(env);
    folders.push_back("/usr/share/fonts/truetype/dejavu");
    folders.push_back("/usr/share/fonts/dejavu");
    folders.push_back("/usr/share/fonts/TTF");
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        folders.push_back(fs::path(xdg) / "fonts");
    if (const char* home = std::getenv("HOME"); home && *home) {
        folders.push_back(fs::path(home) / ".local/share/fonts");
        folders.push_back(fs::path(home) / ".fonts");
    }
    const char* dataDirs = std::getenv("XDG_DATA_DIRS");
    addDataDirs(folders, dataDirs && *dataDirs ? dataDirs : "/usr/local/share:/usr/share");
    return folders;
}

fs::path FontLocator::findFile(const std::vector<fs::path>& folders, const char* fileName) {
    // All folders get this cheap direct look before any of them is walked.
    for (const fs::path& folder : folders)
        if (isFile(folder / fileName)) return folder / fileName;
    // Up to three levels deeper (fonts/truetype/dejavu/...); links are not followed.
    for (const fs::path& folder : folders) {
        // An error ends the walk of this folder only; the next folder starts with a fresh code.
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) continue;
        for (fs::recursive_directory_iterator
                 it(folder, fs::directory_options::skip_permission_denied, ec),
             end;
             !ec && it != end; it.increment(ec)) {
            if (it->path().filename() == fileName && isFile(it->path())) return it->path();
            // Depth 0 is the folder's own entries, so files in folder/a/b/c are still seen but
            // directories in there are not entered.
            if (it.depth() >= 3) it.disable_recursion_pending();
        }
    }
    return {};
}

FontLocator::Fonts FontLocator::find(const fs::path& contentDir) {
    const std::vector<fs::path> folders = searchFolders(contentDir);
    Fonts fonts;
    fonts.bold = findFile(folders, kBold);
    fonts.regular = findFile(folders, kRegular);
    if (fonts.bold.empty()) fonts.bold = fonts.regular;
    if (fonts.regular.empty()) fonts.regular = fonts.bold;
    // Still empty here means both faces are missing, since the two lines above copy whichever was
    // found.
    if (fonts.regular.empty()) {
        std::string where;
        for (const fs::path& f : folders) where += "\n  " + f.string();
        throw std::runtime_error(
            std::string("the window needs the font ") + kBold + " (or " + kRegular +
            ") and found neither. Install Debian's fonts-dejavu-core "
            "(sudo apt-get install fonts-dejavu-core), or copy the font into content/fonts/. "
            "Looked in:" +
            where);
    }
    return fonts;
}
