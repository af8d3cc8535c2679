#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace Kestrune::Core {
class ContentNode;
}

// The layout of the board's HUD, from content/panels.json. Positions and sizes are in
// reference-resolution units (1080 x 1920 portrait), relative to each widget's anchor.
struct PanelsContent {
    struct ButtonLook {
        glm::vec2 anchor{0.5f, 0.0f};
        glm::vec2 position{0.0f};
        glm::vec2 size{300.0f, 150.0f};
        glm::vec4 color{1.0f};
        std::string text;
        glm::vec4 textColor{1.0f};
        float fontSize = 48.0f;
        glm::vec2 textOffset{0.0f};
        int clickSound = -1;  // index in the clip list played on a click; -1: none
    };
    struct BalanceLook {
        glm::vec2 position{0.0f};
        float iconSize = 96.0f;
        glm::vec4 textColor{1.0f};
        float fontSize = 64.0f;
    };
    struct PriceLook {
        glm::vec2 position{0.0f};
        glm::vec2 size{300.0f, 70.0f};
        std::string iconSprite;
        float iconSize = 52.0f;
        glm::vec4 textColor{1.0f};
        float fontSize = 44.0f;
    };

    glm::vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.5f;

    ButtonLook getKeyButton;
    ButtonLook shuffleButton;
    // The line under the shuffle button's name: what a shuffle does, and the ask for a second
    // tap before the first shuffle.
    struct HintLook {
        glm::vec2 position{0.0f, -46.0f};
        glm::vec2 size{420.0f, 80.0f};
        std::string text;
        std::string confirmText;
        glm::vec4 textColor{1.0f};
        float fontSize = 30.0f;
        float confirmSeconds = 3.0f;
    } shuffleHint;
    ButtonLook mergeButton;
    PriceLook getKeyPrice;

    glm::vec2 moneyPanelAnchor{0.5f, 1.0f};
    glm::vec2 moneyPanelPosition{0.0f};
    glm::vec2 moneyPanelSize{1000.0f, 140.0f};
    glm::vec4 moneyPanelColor{0.0f, 0.0f, 0.0f, 0.3f};
    std::string softCurrencyPrefix;
    std::string hardCurrencyPrefix;
    BalanceLook dollar;
    BalanceLook gem;

    // Where the combo banner shows, over nothing the player needs: between the balances and the
    // box. The board and the box are framed clear of it.
    struct PlaceLook {
        glm::vec2 anchor{0.5f, 1.0f};
        glm::vec2 position{0.0f, -250.0f};
        glm::vec2 size{700.0f, 120.0f};
    } comboBanner;

    // The layout of a landscape screen, where the panels stand beside the board: a new place
    // for each named widget, and the box's places on the table. Without it a landscape screen
    // keeps the portrait places.
    struct LandscapeLook {
        bool present = false;
        struct Widget {
            std::string name;
            PlaceLook place;
        };
        std::vector<Widget> widgets;
        glm::vec3 boxPlace{0.0f}, boxSpawn{0.0f}, boxOut{0.0f};
        float tableWidth = 0.0f;  // world units; 0 keeps the table's width
        // How far the camera moves along the table, so that the board and the box beside it
        // stand in the middle of the screen's part the panels leave free.
        glm::vec3 cameraShift{0.0f};
    } landscape;
    // The widgets a landscape layout may place.
    static const std::vector<std::string>& LandscapeWidgetNames();

    // Reads content/<name>.json; a wrong file throws Kestrune::Core::ContentError naming the
    // file and field.
    static PanelsContent Load(const std::string& name = "panels");
    static PanelsContent Read(const Kestrune::Core::ContentNode& root);
    // One button's look; the HUD files of the game share this form.
    static ButtonLook ReadButton(const Kestrune::Core::ContentNode& node);
    static glm::vec2 ReadSize(const Kestrune::Core::ContentNode& node);
    static glm::vec2 ReadAnchor(const Kestrune::Core::ContentNode& node);
    // A position from a widget's anchor: within kMaxUnits either way (past that it is off the
    // canvas whatever its anchor).
    static glm::vec2 ReadPosition(const Kestrune::Core::ContentNode& node);
    static constexpr float kMaxUnits = 4000.0f;
};
