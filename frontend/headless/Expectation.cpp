/*
 * Decides whether one value of a state dump meets a script's expectation. The path is looked up
 * first, then the operator picks the comparison: equality and ordering share one numeric
 * tolerance, while contains takes its meaning from the path and the type of the value found. A
 * failure carries a message with the actual value or the reason there is nothing to compare.
 * Nothing is kept between checks.
 */
#include "frontend/headless/Expectation.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>

#include "engine/Utf8.h"
#include "frontend/headless/StateDump.h"
#include "frontend/headless/StatePath.h"

namespace {

// A string is taken as it stands, not through StateDump::text, so the fragment searched for is
// exactly the expected characters.
std::string asText(const nlohmann::json& v) {
    return v.is_string() ? v.get<std::string>() : StateDump::text(v);
}

bool numbersEqual(double a, double b) {
    // The scale never drops below 1, so near zero the tolerance is an absolute 1e-6: 0 and
    // 0.000002 differ, while 1000000 and 1000000.5 are equal because 0.5 is within 1.
    const double scale = std::max({1.0, std::fabs(a), std::fabs(b)});
    return std::fabs(a - b) <= 1e-6 * scale;
}

// -1, 0, 1; nullopt when the two cannot be ordered.
std::optional<int> order(const nlohmann::json& a, const nlohmann::json& b) {
    if (a.is_number() && b.is_number()) {
        const double x = a.get<double>(), y = b.get<double>();
        // Tolerance comes before ordering, so 2.0000001 against 2 gives 0: `<` fails and `<=`
        // holds, in step with `==`.
        if (numbersEqual(x, y)) return 0;
        return x < y ? -1 : 1;
    }
    if (a.is_string() && b.is_string()) {
        // Texts order by their characters, not by numeric value: "10" comes before "9".
        const int c = a.get_ref<const std::string&>().compare(b.get_ref<const std::string&>());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    return std::nullopt;
}

bool logContains(const nlohmann::json& log, const std::string& fragment) {
    if (!log.is_array()) return false;
    return std::any_of(log.begin(), log.end(), [&](const nlohmann::json& line) {
        // A line may be an object with a text member or a bare string; other shapes never match.
        const nlohmann::json& text =
            line.is_object() && line.contains("text") ? line["text"] : line;
        return text.is_string() &&
               text.get_ref<const std::string&>().find(fragment) != std::string::npos;
    });
}

}  // namespace

bool Expectation::equal(const nlohmann::json& a, const nlohmann::json& b) {
    if (a.is_number() && b.is_number()) return numbersEqual(a.get<double>(), b.get<double>());
    // Only top-level numbers get the tolerance; numbers inside lists or objects compare exactly,
    // and the text "5" is not the number 5.
    return a == b;
}

ExpectationResult Expectation::check(const nlohmann::json& state, const std::string& path,
                                     CompareOp op, const nlohmann::json& expected) {
    const nlohmann::json* actual = StatePath::find(state, path);
    if (!actual) return {false, "(no value at " + engine::Utf8::excerpt(path) + ")"};
    ExpectationResult r{false, {}};
    std::string note;  // why the comparison could not be made, after the value
    switch (op) {
        case CompareOp::Equal:
            r.passed = equal(*actual, expected);
            break;
        case CompareOp::NotEqual:
            r.passed = !equal(*actual, expected);
            break;
        case CompareOp::Less:
        case CompareOp::LessEqual:
        case CompareOp::Greater:
        case CompareOp::GreaterEqual: {
            auto o = order(*actual, expected);
            if (!o) {
                note = " (cannot be ordered against " +
                       engine::Utf8::excerpt(StateDump::text(expected)) + ")";
                break;
            }
            r.passed =
                (op == CompareOp::Less && *o < 0) || (op == CompareOp::LessEqual && *o <= 0) ||
                (op == CompareOp::Greater && *o > 0) || (op == CompareOp::GreaterEqual && *o >= 0);
            break;
        }
        case CompareOp::Contains:
            // Must precede the list branch, which would compare whole log entries instead of
            // searching within their text.
            if (path == "log") {
                r.passed = logContains(*actual, asText(expected));
                if (!r.passed) {
                    std::ostringstream why;
                    why << "(" << actual->size()
                        << " log lines since the last dump, none with that text)";
                    return {false, why.str()};
                }
            } else if (actual->is_string()) {
                r.passed = actual->get_ref<const std::string&>().find(asText(expected)) !=
                           std::string::npos;
            } else if (actual->is_array()) {
                r.passed = std::any_of(actual->begin(), actual->end(),
                                       [&](const nlohmann::json& e) { return equal(e, expected); });
            } else if (actual->is_object()) {
                // The type test comes first because reading a non-string as a string throws.
                r.passed = expected.is_string() && actual->contains(expected.get<std::string>());
            } else {
                note = " (contains needs a text, a list or an object)";
            }
            break;
    }
    // The value as text only for a message: a whole subtree in one helps nobody.
    if (!r.passed) r.actual = engine::Utf8::excerpt(StateDump::text(*actual), 400) + note;
    return r;
}
