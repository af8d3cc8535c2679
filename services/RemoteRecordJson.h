#pragma once

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "services/InterstitialOptions.h"
#include "services/LevelConfigRemoteData.h"
#include "services/PopupConfig.h"
#include "services/SettingsOptions.h"

namespace Kestrune::RemoteConfig {

// The wire form of the remote records: member names are the field names. Reading fills a
// record that already holds the designer's values, so a member the text leaves out keeps its
// value. A member of the wrong type, a number outside its member's range or a fraction where a
// whole number is wanted throws RemoteRecordJson::MemberError naming the member; the caller
// then keeps the record it had.
namespace RemoteRecordJson {

// Level numbers, loop starts and pop-up levels: far beyond any game's levels.
inline constexpr int kMaxLevelNumber = 1'000'000;
// Seconds an interstitial may wait after a win.
inline constexpr float kMaxWaitSeconds = 600.0f;

class MemberError : public std::runtime_error {
  public:
    MemberError(std::string member, const std::string& what)
        : std::runtime_error(member.empty() ? what : member + ": " + what),
          member_(std::move(member)),
          reason_(what) {}
    // The member's path inside the record ("levelConfigs[1].levelNumber"); empty for the record.
    const std::string& member() const { return member_; }
    const std::string& reason() const { return reason_; }

  private:
    std::string member_;
    std::string reason_;
};

// A member whose name starts with "_" is a designer's note ("_about"), read by nobody.
inline bool IsNote(const std::string& name) {
    return !name.empty() && name[0] == '_';
}

// Reads the members of one JSON object. Strict (the designer's own file): a member the record
// does not have is an error too, since a misspelt name would be dropped without a word; the
// service's texts may carry members of later versions, which are passed over.
class Reader {
  public:
    Reader(const nlohmann::json& j, std::string at, bool strict)
        : j_(j), at_(std::move(at)), strict_(strict) {
        if (!j_.is_object()) throw MemberError(at_, "must be a JSON object, is " + shown(j_));
    }

    void whole(const char* name, int& field, int min, int max) {
        const nlohmann::json* v = find(name);
        if (!v) return;
        const std::string range =
            "must be a whole number from " + std::to_string(min) + " to " + std::to_string(max);
        if (!v->is_number()) fail(name, range + ", is " + shown(*v));
        // Never through get<int>(): 1e20 or 4294967336 would not fit, and 3.7 would become 3.
        // The bounds are far inside the doubles' whole numbers, so the double decides.
        const double d = v->get<double>();
        if (!std::isfinite(d) || std::floor(d) != d || d < min || d > max)
            fail(name, range + ", is " + shown(*v));
        field = static_cast<int>(d);
    }
    void number(const char* name, float& field, float min, float max) {
        const nlohmann::json* v = find(name);
        if (!v) return;
        const double d = v->is_number() ? v->get<double>() : NAN;
        if (!std::isfinite(d) || d < min || d > max)
            fail(name, "must be a number from " + trimmed(min) + " to " + trimmed(max) + ", is " +
                           shown(*v));
        field = static_cast<float>(d);
    }
    void flag(const char* name, bool& field) {
        const nlohmann::json* v = find(name);
        if (!v) return;
        if (!v->is_boolean()) fail(name, "must be true or false, is " + shown(*v));
        field = v->get<bool>();
    }
    void text(const char* name, std::string& field) {
        const nlohmann::json* v = find(name);
        if (!v) return;
        if (!v->is_string()) fail(name, "must be a text, is " + shown(*v));
        field = v->get<std::string>();
    }
    // The elements of a list member, each read by `readOne(element, path)`; absent: nothing.
    template <class T, class F>
    void list(const char* name, std::vector<T>& field, F readOne) {
        const nlohmann::json* v = find(name);
        if (!v) return;
        if (!v->is_array()) fail(name, "must be a list, is " + shown(*v));
        std::vector<T> out;
        out.reserve(v->size());
        for (size_t i = 0; i < v->size(); ++i) {
            T element{};
            readOne((*v)[i], path(name) + "[" + std::to_string(i) + "]", element);
            out.push_back(std::move(element));
        }
        field = std::move(out);
    }
    bool strict() const { return strict_; }

    // Strict: every member must have been one the record knows.
    void done(const char* record) const {
        if (!strict_) return;
        for (const auto& [name, value] : j_.items())
            if (!IsNote(name) && std::find(known_.begin(), known_.end(), name) == known_.end())
                throw MemberError(path(name), std::string("is not a member of ") + record + " (" +
                                                  joined() + ")");
    }

  private:
    const nlohmann::json* find(const char* name) {
        known_.push_back(name);
        auto it = j_.find(name);
        return it == j_.end() ? nullptr : &*it;
    }
    std::string path(const std::string& name) const {
        return at_.empty() ? name : at_ + "." + name;
    }
    [[noreturn]] void fail(const char* name, const std::string& what) const {
        throw MemberError(path(name), what);
    }
    std::string joined() const {
        std::string out;
        for (const std::string& k : known_) out += (out.empty() ? "" : ", ") + k;
        return out;
    }
    static std::string shown(const nlohmann::json& v) {
        std::string s = v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        if (s.size() > 60) s = s.substr(0, 57) + "...";
        return s;
    }
    static std::string trimmed(float f) {
        std::string s = std::to_string(f);
        s.erase(s.find_last_not_of('0') + 1);
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }

    const nlohmann::json& j_;
    std::string at_;
    bool strict_;
    std::vector<std::string> known_;
};

inline void read(const nlohmann::json& j, const std::string& at, bool strict, LevelConfig& r) {
    Reader in(j, at, strict);
    in.whole("levelNumber", r.levelNumber, 1, kMaxLevelNumber);
    in.flag("isEnabled", r.isEnabled);
    in.done("a level switch");
}

inline void read(const nlohmann::json& j, const std::string& at, bool strict,
                 LevelConfigRemoteData& r) {
    Reader in(j, at, strict);
    in.list("levelConfigs", r.levelConfigs,
            [strict](const nlohmann::json& e, const std::string& path, LevelConfig& c) {
                read(e, path, strict, c);
            });
    in.whole("levelToLoopFrom", r.levelToLoopFrom, 1, kMaxLevelNumber);
    in.done("the level record");
}

inline void read(const nlohmann::json& j, const std::string& at, bool strict, SettingsOptions& r) {
    Reader in(j, at, strict);
    in.flag("isSoundEnabledOnStart", r.isSoundEnabledOnStart);
    in.flag("isHapticEnabledOnStart", r.isHapticEnabledOnStart);
    in.done("the settings record");
}

inline void read(const nlohmann::json& j, const std::string& at, bool strict,
                 InterstitialOptions& r) {
    Reader in(j, at, strict);
    in.text("interPlacement", r.interPlacement);
    in.number("interWinWaitTime", r.interWinWaitTime, 0.0f, kMaxWaitSeconds);
    in.done("the interstitial record");
}

inline void read(const nlohmann::json& j, const std::string& at, bool strict, PopupConfig& r) {
    Reader in(j, at, strict);
    in.whole("rateUsPopupLevel", r.rateUsPopupLevel, 0, kMaxLevelNumber);
    in.done("the pop-up record");
}

// The whole record or nothing: `record` changes only when every member reads.
template <class T>
void Read(const nlohmann::json& j, T& record, bool strict) {
    T result = record;
    read(j, "", strict, result);
    record = std::move(result);
}

}  // namespace RemoteRecordJson

// A service's text: members of later versions are passed over.
inline void from_json(const nlohmann::json& j, LevelConfig& r) {
    RemoteRecordJson::Read(j, r, false);
}
inline void from_json(const nlohmann::json& j, LevelConfigRemoteData& r) {
    RemoteRecordJson::Read(j, r, false);
}
inline void from_json(const nlohmann::json& j, SettingsOptions& r) {
    RemoteRecordJson::Read(j, r, false);
}
inline void from_json(const nlohmann::json& j, InterstitialOptions& r) {
    RemoteRecordJson::Read(j, r, false);
}
inline void from_json(const nlohmann::json& j, PopupConfig& r) {
    RemoteRecordJson::Read(j, r, false);
}

inline void to_json(nlohmann::json& j, const LevelConfig& r) {
    j = {{"levelNumber", r.levelNumber}, {"isEnabled", r.isEnabled}};
}
inline void to_json(nlohmann::json& j, const LevelConfigRemoteData& r) {
    j = {{"levelConfigs", r.levelConfigs}, {"levelToLoopFrom", r.levelToLoopFrom}};
}
inline void to_json(nlohmann::json& j, const SettingsOptions& r) {
    j = {{"isSoundEnabledOnStart", r.isSoundEnabledOnStart},
         {"isHapticEnabledOnStart", r.isHapticEnabledOnStart}};
}
inline void to_json(nlohmann::json& j, const InterstitialOptions& r) {
    j = {{"interPlacement", r.interPlacement}, {"interWinWaitTime", r.interWinWaitTime}};
}
inline void to_json(nlohmann::json& j, const PopupConfig& r) {
    j = {{"rateUsPopupLevel", r.rateUsPopupLevel}};
}

}  // namespace Kestrune::RemoteConfig
