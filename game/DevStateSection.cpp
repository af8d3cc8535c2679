/*
 * Reports the settings screen, the test panel and the frame-rate overlay as one JSON object for
 * the state dump. awake registers a callback under the section's name, onDestroy removes it, and
 * Collect reads the three references each time the callback runs, so they may be filled in after
 * awake. A part that is not there leaves its fields out instead of writing nulls.
 */
#include "game/DevStateSection.h"

#include <cmath>

#include "flow/FPSDisplay.h"
#include "flow/GameTestPanel.h"
#include "flow/SettingsScreen.h"
#include "platform/Audio.h"
#include "platform/SceneObject.h"
#include "platform/StateSections.h"
#include "platform/Widgets.h"
#include "presentation/SFXManager.h"

namespace {

using nlohmann::json;

// Keeps four decimals, working in double so that float noise does not reach the dump: 0.1f widens
// to 0.100000001..., scales to about 1000.00001, rounds to 1000 and comes out as 0.1.
json rounded(glm::vec3 v) {
    const auto r = [](float f) { return std::round(static_cast<double>(f) * 1e4) / 1e4; };
    return json::array({r(v.x), r(v.y), r(v.z)});
}

// Looks only at the slider's first child, so the value label must stay there. The child count is
// checked before child(0) is asked for.
std::string labelOf(const platform::Slider* s) {
    if (!s || s->object().childCount() == 0) return {};
    const auto* l = s->object().child(0).getComponent<platform::Label>();
    return l ? l->text() : std::string();
}

}  // namespace

json DevStateSection::Collect() const {
    json out = json::object();
    if (const SettingsScreen* s = screen.get()) {
        out["settingsOpen"] = s->IsOpen();
        out["debugTools"] = s->debugToolsEnabled;
        out["soundsEnabled"] = s->SoundsEnabled();
        out["musicEnabled"] = SFXManager::MusicEnabled();
        out["music"] = platform::audio().music();
        out["hapticsEnabled"] = s->HapticsEnabled();
    }
    if (const FPSDisplay* o = overlay.get())
        out["overlay"] = {{"on", o->isActiveAndEnabled()}, {"text", o->Text()}};
    if (const GameTestPanel* p = panel.get()) {
        out["panelShown"] = p->object().activeInHierarchy();
        const GameTestPanel::Controls& c = p->GetControls();
        out["counterButtonText"] = c.counterButtonText ? c.counterButtonText->text() : "";
        out["clearSaveAsking"] = c.clearSaveConfirm && c.clearSaveConfirm->activeInHierarchy();
        if (const platform::VirtualCamera* cam = c.gameVirtualCam.get()) {
            out["followOffset"] = rounded(cam->followOffset());
            out["lookAtOffset"] = rounded(cam->lookAtOffset());
        }
        out["defaultFollowOffset"] = rounded(p->DefaultFollowOffset());
        out["defaultLookAtOffset"] = rounded(p->DefaultLookAtOffset());
        json labels = json::object();
        // Entries are keyed by object name, so the sliders need distinct names; with two alike,
        // the later one in this list would replace the earlier. Unset sliders are skipped.
        for (const auto* s : {c.camFollowOffSetSliderX.get(), c.camFollowOffSetSliderY.get(),
                              c.camFollowOffSetSliderZ.get(), c.camLookAimOffSetSliderX.get(),
                              c.camLookAimOffSetSliderY.get(), c.camLookAimOffSetSliderZ.get(),
                              c.gameSpeedSlider.get()})
            if (s) labels[s->object().name()] = labelOf(s);
        out["sliderLabels"] = labels;
    }
    return out;
}

void DevStateSection::awake() {
    // The callback holds a reference it can test rather than a bare this, so a call after the
    // component is gone yields an empty object.
    const platform::Ref<DevStateSection> self = ref<DevStateSection>();
    platform::stateSections().add(kSectionName,
                                  [self] { return self ? self->Collect() : json::object(); });
}

void DevStateSection::onDestroy() {
    platform::stateSections().remove(kSectionName);
}
