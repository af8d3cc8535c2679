#pragma once

#include <deque>
#include <functional>
#include <string>

#include "board/KeyData.h"
#include "foundation/Singleton.h"
#include "platform/Ref.h"

namespace platform {
class SceneObject;
}

// A new kind's first appearance: a short banner over the combo banner's strip with the key (its
// bow, in its colours) and its number, and the fanfare; it waits for a combo's banner to go. Each
// kind is unlocked once, and the saved unlocked count says which were, so a kind never has its
// banner twice. While the tutorial's pointers show, banners wait for its end rather than cover
// them; kinds unlocked in a tutorial left unfinished get theirs when a later session finishes it.
// It takes no taps.
class NewKindBanner : public Kestrune::Core::Singleton<NewKindBanner> {
  public:
    static constexpr float kGrowTime = 0.3f;
    static constexpr float kStayTime = 1.6f;
    static constexpr float kShrinkTime = 0.3f;

    // Whether the tutorial's pointers show now: its manager answers while it lives (the banner
    // knows nothing of the tutorial); without one nothing holds a banner back.
    inline static std::function<bool()> tutorialShowsPointers;

    // The number of the key on the banner now; 0 while none shows.
    int ShowingKeyNumber() const;
    // Kinds waiting for their banner.
    int Waiting() const { return static_cast<int>(waiting.size()); }

    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;
    std::string describe() const override;

  private:
    void KindUnlocked(const KeyDataRef& kind);
    bool HeldBack() const;
    void Show(const KeyDataRef& kind);

    std::deque<KeyDataRef> waiting;
    KeyDataRef showing;
    platform::Ref<platform::SceneObject> banner;
};
