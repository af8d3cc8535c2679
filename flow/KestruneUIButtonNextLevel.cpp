#include "flow/KestruneUIButtonNextLevel.h"

#include "flow/GameManager.h"
#include "flow/UIManager.h"
#include "platform/Widgets.h"
#include "ui/ViewBase.h"

void KestruneUIButtonNextLevel::start() {
    platform::Ref<KestruneUIButtonNextLevel> self = ref<KestruneUIButtonNextLevel>();
    if (platform::Button* b = button.get())
        b->onClick.addListener([self] {
            if (KestruneUIButtonNextLevel* me = self.get()) me->OnClick();
        });
}

void KestruneUIButtonNextLevel::OnClick() {
    // Once per showing of the panel the button is on; a panel-less button acts every time.
    auto* view = Kestrune::UIViewManager::ViewBase::Of(object());
    if (view && !view->ClaimShowing()) return;
    Managers::GameManager* gm = Managers::GameManager::Existing();
    if (!gm) return;
    gm->SetupStartLevel();
    Managers::UIManager::I().SetState(Managers::UIState::Init);
}
