#include "engine/JsonFile.h"

#include <fstream>
#include <iterator>

#include "engine/Utf8.h"

namespace engine {

JsonFile JsonFile::read(const std::filesystem::path& file) {
    JsonFile out;
    const std::string name = "\"" + file.string() + "\"";
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (status.type() == std::filesystem::file_type::not_found) {
        out.missing = true;
        out.error = name + ": no such file";
        return out;
    }
    if (status.type() != std::filesystem::file_type::regular) {
        out.error = name + ": not a regular file";
        return out;
    }
    std::ifstream in(file, std::ios::binary);
    std::string text;
    if (in) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.is_open() || in.bad()) {
        out.error = name + ": cannot be read";
        return out;
    }
    try {
        out.value = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {  // a syntax error, or a number beyond a double
        // what() starts with the library's own tag; the rest names line and column.
        std::string what = e.what();
        if (auto pos = what.find("] ");
            what.rfind("[json.exception", 0) == 0 && pos != std::string::npos)
            what.erase(0, pos + 2);
        // The library quotes what it last read, which may be anything: a few hundred bytes of
        // UTF-8 at most.
        out.error = name + ": " + Utf8::excerpt(what, 300);
    }
    return out;
}

}  // namespace engine
