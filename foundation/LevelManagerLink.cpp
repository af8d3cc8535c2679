#include "foundation/LevelManagerLink.h"

#include <utility>

namespace Kestrune::SaveManager {

namespace {

struct Link {
    LevelManagerLink::Call loadValues;
    LevelManagerLink::Call saveValues;
};

Link& link() {
    static Link l;  // built on first use: flow code may connect from a static initialiser
    return l;
}

}  // namespace

void LevelManagerLink::Connect(Call loadValues, Call saveValues) {
    link() = Link{std::move(loadValues), std::move(saveValues)};
}

void LevelManagerLink::Disconnect() {
    link() = Link{};
}

bool LevelManagerLink::Connected() {
    return link().loadValues && link().saveValues;
}

bool LevelManagerLink::LoadValues() {
    // Copy: the call may reconnect.
    Call call = link().loadValues;
    return call && call();
}

bool LevelManagerLink::SaveValues() {
    Call call = link().saveValues;
    return call && call();
}

}  // namespace Kestrune::SaveManager
