#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "flow/PanelsContent.h"
#include "platform/Tweens.h"
#include "ui/SlideDirection.h"
#include "ui/TransitionType.h"

namespace Kestrune::Core {
class ContentNode;
}
class UIObjectTransition;

// The level label and the won, lost and gesture panels, from content/level_panels.json, in
// the HUD's reference units.
struct LevelPanelsContent {
    struct TextLook {
        glm::vec2 anchor{0.5f};
        glm::vec2 position{0.0f};
        glm::vec2 size{600.0f, 100.0f};
        std::string text;
        glm::vec4 color{1.0f};
        float fontSize = 48.0f;
    };
    // The designer-set values of a panel's transition; a field the file leaves out keeps the
    // transition's own default.
    struct TransitionLook {
        bool turnOnAtStart = false;
        float turnOnDelayTime = 1.0f;
        std::optional<platform::Ease> animEase;
        std::vector<std::pair<float, float>> customAnimCurve;  // used when not empty
        TransitionType turnOnTransition = TransitionType::Scale;
        float turnOnScaleValue = 1.0f;
        SlideDirection slideInFrom = SlideDirection::Up;
        float turnOnFadeValue = 1.0f;
        float turnOnDuration = 0.5f;
        TransitionType turnOffTransition = TransitionType::Scale;
        SlideDirection slideOutTo = SlideDirection::Up;
        float turnOffDuration = 0.5f;

        void ApplyTo(UIObjectTransition& transition) const;
    };
    struct PanelLook {
        glm::vec2 anchor{0.5f};
        glm::vec2 position{0.0f};
        glm::vec2 size{900.0f, 900.0f};
        glm::vec4 color{0.0f, 0.0f, 0.0f, 0.8f};
        TextLook title;
        TransitionLook transition;
    };

    TextLook levelText;
    PanelLook winPanel;
    PanelsContent::ButtonLook winNextLevelButton;
    PanelLook lostPanel;
    TextLook lostLevelText;
    PanelsContent::ButtonLook lostReloadLevelButton;
    PanelsContent::ButtonLook lostNextLevelButton;
    PanelLook gesturePanel;

    static std::optional<platform::Ease> EaseByName(const std::string& name);

    // Reads content/<name>.json; a wrong file throws Kestrune::Core::ContentError naming the
    // file and field.
    static LevelPanelsContent Load(const std::string& name = "level_panels");
    static LevelPanelsContent Read(const Kestrune::Core::ContentNode& root);
};
