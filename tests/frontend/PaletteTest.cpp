// The colours the game ships, measured as a player sees them: every two key kinds that can lie
// on the board together stay apart for normal vision and for the three kinds of colour
// blindness, and every label, price and piece stands out from what it is drawn on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "economy/KeyGenerator.h"

namespace {

using nlohmann::json;

json content(const std::string& name) {
    std::ifstream in(std::filesystem::path(KK_SOURCE_CONTENT_DIR) / (name + ".json"));
    return json::parse(in);
}

// "#RRGGBB" or "#RRGGBBAA", channels 0..1.
glm::vec4 colour(const std::string& hex) {
    auto channel = [&](size_t at) {
        return static_cast<float>(std::stoi(hex.substr(at, 2), nullptr, 16)) / 255.0f;
    };
    return {channel(1), channel(3), channel(5), hex.size() >= 9 ? channel(7) : 1.0f};
}

float toLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
glm::vec3 toLinear(glm::vec4 c) {
    return {toLinear(c.x), toLinear(c.y), toLinear(c.z)};
}

float luminance(glm::vec4 c) {
    return glm::dot(toLinear(c), glm::vec3(0.2126f, 0.7152f, 0.0722f));
}

// WCAG contrast ratio.
float contrast(glm::vec4 a, glm::vec4 b) {
    const float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// A see-through colour laid over an opaque one.
glm::vec4 over(glm::vec4 top, glm::vec4 under) {
    return {glm::mix(glm::vec3(under), glm::vec3(top), top.w), 1.0f};
}

// Dichromat simulation on linear RGB (Machado, Oliveira and Fernandes 2009, severity 1),
// rows as written in the paper; glm matrices are column-major, hence the transpose.
enum class Vision { Normal, Protan, Deutan, Tritan };
glm::mat3 simulation(Vision v) {
    switch (v) {
        case Vision::Protan:
            return glm::transpose(glm::mat3(0.152286f, 1.052583f, -0.204868f, 0.114503f, 0.786281f,
                                            0.099216f, -0.003882f, -0.048116f, 1.051998f));
        case Vision::Deutan:
            return glm::transpose(glm::mat3(0.367322f, 0.860646f, -0.227968f, 0.280085f, 0.672501f,
                                            0.047413f, -0.011820f, 0.042940f, 0.968881f));
        case Vision::Tritan:
            return glm::transpose(glm::mat3(1.255528f, -0.076749f, -0.178779f, -0.078411f,
                                            0.930809f, 0.147602f, 0.004733f, 0.691367f, 0.303900f));
        case Vision::Normal:
            break;
    }
    return glm::mat3(1.0f);
}

// CIELAB (D65) of a colour as seen with `vision`.
glm::vec3 lab(glm::vec4 c, Vision vision) {
    const glm::vec3 rgb = glm::clamp(simulation(vision) * toLinear(c), 0.0f, 1.0f);
    const glm::mat3 toXyz =
        glm::transpose(glm::mat3(0.4124564f, 0.3575761f, 0.1804375f, 0.2126729f, 0.7151522f,
                                 0.0721750f, 0.0193339f, 0.1191920f, 0.9503041f));
    const glm::vec3 xyz = toXyz * rgb / glm::vec3(0.95047f, 1.0f, 1.08883f);
    auto f = [](float t) {
        return t > 216.0f / 24389.0f ? std::cbrt(t) : (24389.0f / 27.0f * t + 16.0f) / 116.0f;
    };
    const glm::vec3 g(f(xyz.x), f(xyz.y), f(xyz.z));
    return {116.0f * g.y - 16.0f, 500.0f * (g.x - g.y), 200.0f * (g.y - g.z)};
}

// CIE76 colour difference.
float deltaE(glm::vec4 a, glm::vec4 b, Vision vision) {
    return glm::distance(lab(a, vision), lab(b, vision));
}

constexpr float kMinKindDifference = 20.0f;
constexpr float kMinContrast = 3.0f;

struct Kind {
    int number;
    glm::vec4 outside, inside;
    std::string bow;
    int teeth;
};

std::vector<Kind> kinds() {
    std::vector<Kind> out;
    const json keys = content("keys");
    for (const json& k : keys["keys"])
        out.push_back({k["number"].get<int>(), colour(k["outsideColor"]), colour(k["insideColor"]),
                       k.value("bow", std::string()), k.value("teeth", 0)});
    return out;
}

// Twelve kinds are dealt at once, the one just retired waits on the board until its keys are
// removed, and merges run ahead of the unlocked kinds: half an hour of autoplay holds seventeen
// neighbouring kinds at once. Kinds closer than this can lie side by side.
constexpr int kTogether = 2 * rules::KeyProgression::kRetireFromUnlockedCount;

TEST(Palette, KindsOnTheBoardTogetherDifferForEveryKindOfVision) {
    const std::vector<Kind> all = kinds();
    ASSERT_GT(all.size(), static_cast<size_t>(kTogether));
    const struct {
        Vision vision;
        const char* name;
    } visions[] = {{Vision::Normal, "normal"},
                   {Vision::Protan, "protanopia"},
                   {Vision::Deutan, "deuteranopia"},
                   {Vision::Tritan, "tritanopia"}};
    for (const auto& v : visions) {
        float worst = 1e9f;
        std::string pair;
        for (size_t i = 0; i < all.size(); ++i)
            for (size_t j = i + 1; j < all.size() && j < i + kTogether; ++j) {
                const float d = deltaE(all[i].outside, all[j].outside, v.vision);
                if (d < worst) {
                    worst = d;
                    pair = std::to_string(all[i].number) + " and " + std::to_string(all[j].number);
                }
            }
        EXPECT_GE(worst, kMinKindDifference) << v.name << ": kinds " << pair;
        std::cout << "[ palette  ] smallest difference, " << v.name << ": " << worst << " (kinds "
                  << pair << ")\n";
    }
}

TEST(Palette, EveryKindCarriesAShapeCueItsNeighboursDoNotShare) {
    const std::vector<Kind> all = kinds();
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_FALSE(all[i].bow.empty()) << "kind " << all[i].number;
        EXPECT_GE(all[i].teeth, 1) << "kind " << all[i].number;
        // The twelve kinds dealt together never look alike in shape.
        for (size_t j = i + 1;
             j < all.size() && j < i + rules::KeyProgression::kRetireFromUnlockedCount; ++j)
            EXPECT_FALSE(all[i].bow == all[j].bow && all[i].teeth == all[j].teeth)
                << "kinds " << all[i].number << " and " << all[j].number;
    }
}

TEST(Palette, NumbersLabelsAndPricesStandOutFromWhatTheyAreDrawnOn) {
    struct Case {
        std::string what;
        glm::vec4 text, ground;
    };
    std::vector<Case> cases;
    for (const Kind& k : kinds())
        cases.push_back({"number on key " + std::to_string(k.number), k.inside, k.outside});
    const json panelFile = content("panels");
    const json& panels = panelFile["gamePanel"];
    for (const char* b : {"getKeyButton", "shuffleButton", "mergeButton"})
        cases.push_back({std::string("label of ") + b, colour(panels[b]["textColor"]),
                         colour(panels[b]["color"])});
    cases.push_back({"get-key price", colour(panels["getKeyPrice"]["textColor"]),
                     colour(panels["getKeyButton"]["color"])});
    const json board = content("board");
    const json& look = board["look"];
    const glm::vec4 slot = colour(look["slotColor"]), floor = colour(look["groundColor"]);
    // The price stands on the first locked slot, whose cover is drawn opaque.
    glm::vec4 cover = colour(look["lockColor"]);
    cover.w = 1.0f;
    cases.push_back({"slot price", colour(look["priceColor"]), cover});
    cases.push_back({"slot price over a see-through cover", colour(look["priceColor"]),
                     over(colour(look["lockColor"]), slot)});
    cases.push_back({"empty tray on the table", slot, floor});
    const json boxes = content("boxes");
    for (const json& t : boxes["boxTemplates"]) {
        cases.push_back(
            {"body of box " + t["name"].get<std::string>(), colour(t["bodyColor"]), floor});
        cases.push_back(
            {"lid of box " + t["name"].get<std::string>(), colour(t["flapColor"]), floor});
    }
    for (const Case& c : cases) EXPECT_GE(contrast(c.text, c.ground), kMinContrast) << c.what;
}

TEST(Palette, TheMeasuresAgreeWithKnownFigures) {
    // Black on white is 21:1; pure red and green are 2.9:1 apart in luminance.
    EXPECT_NEAR(contrast(colour("#000000"), colour("#FFFFFF")), 21.0f, 1e-3f);
    EXPECT_NEAR(contrast(colour("#FF0000"), colour("#00FF00")), 2.91f, 0.01f);
    // White is L 100, a 0, b 0; red and green, told apart by normal vision, nearly merge for
    // a deuteranope.
    const glm::vec3 white = lab(colour("#FFFFFF"), Vision::Normal);
    EXPECT_NEAR(white.x, 100.0f, 0.05f);
    EXPECT_NEAR(white.y, 0.0f, 0.05f);
    EXPECT_NEAR(white.z, 0.0f, 0.05f);
    const glm::vec3 red = lab(colour("#FF0000"), Vision::Normal);
    EXPECT_NEAR(red.x, 53.24f, 0.1f);
    EXPECT_NEAR(red.y, 80.09f, 0.2f);
    EXPECT_NEAR(red.z, 67.20f, 0.2f);
    EXPECT_GT(deltaE(colour("#D03030"), colour("#30A030"), Vision::Normal), 60.0f);
    EXPECT_LT(deltaE(colour("#B8860B"), colour("#6B8E23"), Vision::Deutan),
              deltaE(colour("#B8860B"), colour("#6B8E23"), Vision::Normal) * 0.5f);
}

}  // namespace
