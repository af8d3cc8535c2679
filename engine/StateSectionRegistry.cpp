/*
 * Keeps named provider callbacks and turns their results into one JSON object or into the value of
 * a single section. add() checks the name and stores the provider; collect() and collectSection()
 * run providers through provided(), which turns an exception into an error value, so one failing
 * section does not cost the others. Providers run from copies because they may call back into the
 * registry.
 */
#include "engine/StateSectionRegistry.h"

#include <algorithm>
#include <array>
#include <exception>

#include "platform/Log.h"

namespace engine {

namespace {

bool isPlainWord(const std::string& name) {
    if (name.empty()) return false;
    // The ranges are spelled out so that the result does not depend on the locale: a space, a dot
    // or a non-ASCII letter fails.
    return std::all_of(name.begin(), name.end(), [](char ch) {
        return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
               ch == '_' || ch == '-';
    });
}

}  // namespace

bool StateSectionRegistry::isReserved(const std::string& name) {
    static constexpr std::array<const char*, 6> kReserved{"frame", "time",    "seed",
                                                          "scene", "objects", "log"};
    // Case counts: "log" is reserved, "Log" is not.
    return std::any_of(kReserved.begin(), kReserved.end(),
                       [&](const char* r) { return name == r; });
}

bool StateSectionRegistry::add(const std::string& name, Provider provider) {
    if (!isPlainWord(name) || isReserved(name) || !provider) {
        platform::logWarning("State section \"" + name +
                             "\" refused: the name must be a plain word not used by " +
                             "the dump itself, with a provider");
        return false;
    }
    for (auto& [n, p] : sections_)
        if (n == name) {
            // A known name keeps its place in the list and only swaps its provider, so names stay
            // unique and collect() never writes one key twice.
            p = std::move(provider);
            return true;
        }
    sections_.emplace_back(name, std::move(provider));
    return true;
}

void StateSectionRegistry::remove(const std::string& name) {
    std::erase_if(sections_, [&](const auto& s) { return s.first == name; });
}

bool StateSectionRegistry::has(const std::string& name) const {
    return std::any_of(sections_.begin(), sections_.end(),
                       [&](const auto& s) { return s.first == name; });
}

std::vector<std::string> StateSectionRegistry::names() const {
    std::vector<std::string> out;
    out.reserve(sections_.size());
    for (auto& s : sections_) out.push_back(s.first);
    return out;
}

namespace {

nlohmann::json provided(const StateSectionRegistry::Provider& provider) {
    try {
        return provider();
    } catch (const std::exception& e) {
        return nlohmann::json{{"error", e.what()}};
    } catch (...) {
        return nlohmann::json{{"error", "unknown failure"}};
    }
}

}  // namespace

nlohmann::json StateSectionRegistry::collect() const {
    nlohmann::json out = nlohmann::json::object();
    // A copy: a provider may add or remove sections while it runs.
    auto sections = sections_;
    for (auto& [name, provider] : sections) out[name] = provided(provider);
    return out;
}

nlohmann::json StateSectionRegistry::collectSection(const std::string& name) const {
    for (const auto& [n, provider] : sections_)
        if (n == name) {
            const Provider copy = provider;  // it may remove its own section while it runs
            return provided(copy);
        }
    // A provider may also return null, so has() is what tells an unknown name from an empty
    // section.
    return nullptr;
}

}  // namespace engine
