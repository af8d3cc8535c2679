/*
 * Runs a reward box from its arrival to its exit. It slides in on start, holds the locks still to
 * be fed and the rewards to be paid, and reports both to the rules and the dump. OpenFlap starts
 * the ending: the lid turns, then a routine bursts the rewards one by one while sharing the earned
 * money among them, sends the box to the exit place and asks the generator for the next one. Locks
 * and rewards are held as Refs that can go dead, so readers test each entry before using it.
 */
#include "economy/Box.h"

#include <algorithm>
#include <sstream>

#include "economy/BoxGenerator.h"
#include "economy/BoxLock.h"
#include "economy/BoxReward.h"
#include "economy/CurrencyManager.h"
#include "economy/EconomyCues.h"
#include "economy/KeyGenerator.h"
#include "foundation/ProgressEvents.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "platform/Tweens.h"

using platform::Ref;
using platform::SceneObject;

namespace {

// The box's jolt as its lid opens.
constexpr float kOpenJolt = 0.12f;
constexpr float kOpenJoltDuration = 0.35f;

// A place counts as empty while it has no child object, so whatever fills it must be parented to
// it. Gives null when all places are taken or gone.
SceneObject* firstEmpty(const std::vector<Ref<SceneObject>>& places) {
    for (const Ref<SceneObject>& p : places)
        if (SceneObject* place = p.get(); place && place->childCount() == 0) return place;
    return nullptr;
}

// Compares by identity, which keeps a lock or reward added twice in its list only once.
template <class T>
bool containsRef(const std::vector<Ref<T>>& list, const T& item) {
    return std::any_of(list.begin(), list.end(), [&](const Ref<T>& r) { return r.get() == &item; });
}

}  // namespace

// ---- arriving and leaving ----

void Box::start() {
    MoveIn();
}

void Box::MoveIn() {
    // Ends any tween still running on the box, so that two moves do not pull it in different
    // directions.
    platform::tweens().kill(object());
    platform::tweens()
        .localMove(object(), glm::vec3(0.0f), kMoveInDuration)
        .setEase(platform::Ease::OutBack);
}

// The target is the local origin, as in MoveIn, so where the box goes depends on its parent:
// MoveOutPosition first hangs it under the exit place. The box is destroyed on arrival.
void Box::MoveOut() {
    platform::tweens().kill(object());
    Ref<SceneObject> self = objectRef();
    platform::tweens()
        .localMove(object(), glm::vec3(0.0f), kMoveOutDuration)
        .setEase(platform::Ease::Linear)
        .onComplete([self] {
            SceneObject* box = self.get();
            if (!box) return;
            platform::tweens().kill(*box);
            platform::scenes().destroy(*box);
        });
}

void Box::MoveOutPosition() {
    BoxGenerator* generator = BoxGenerator::Existing();
    SceneObject* out = generator ? generator->boxOutTr.get() : nullptr;
    if (!out) {
        platform::logWarning(
            "Box: no exit place is set; the opened box is removed where it stands");
        platform::tweens().kill(object());
        platform::scenes().destroy(object());
        return;
    }
    object().setParent(out, true);
    MoveOut();
}

// ---- places and lists ----

SceneObject* Box::GetFirstEmptySlotTransform() const {
    return firstEmpty(boxLockSlotList);
}

SceneObject* Box::GetFirstEmptyRewardSpawnTransform() const {
    return firstEmpty(rewardSpawnPointList);
}

void Box::AddLockToList(BoxLock& lock) {
    if (!containsRef(boxLockList, lock)) boxLockList.push_back(lock.ref<BoxLock>());
}

void Box::RemoveLockFromList(BoxLock& lock) {
    std::erase_if(boxLockList, [&](const Ref<BoxLock>& r) { return r.get() == &lock; });
}

void Box::ClearLockList() {
    boxLockList.clear();
}

void Box::AddRewardToList(BoxReward& reward) {
    if (!containsRef(boxRewardList, reward)) boxRewardList.push_back(reward.ref<BoxReward>());
}

void Box::RemoveRewardFromList(BoxReward& reward) {
    std::erase_if(boxRewardList, [&](const Ref<BoxReward>& r) { return r.get() == &reward; });
}

std::vector<Ref<BoxLock>> Box::GetBoxLockListByKeyData(const KeyDataRef& selectedKeysData) const {
    std::vector<Ref<BoxLock>> out;
    if (!selectedKeysData) return out;
    for (const Ref<BoxLock>& l : boxLockList) {
        const BoxLock* lock = l.get();
        if (lock && lock->boxLockData && lock->boxLockData->keyData == selectedKeysData)
            out.push_back(l);
    }
    return out;
}

// Counts entries, not live locks: a lock that is gone keeps the box incomplete until its entry is
// removed.
bool Box::IsBoxCompleted() const {
    return boxLockList.empty();
}

std::vector<int> Box::GetRewardIndexList() const {
    std::vector<int> out;
    BoxGenerator* generator = BoxGenerator::Existing();
    for (const Ref<BoxReward>& r : boxRewardList) {
        const BoxReward* reward = r.get();
        if (!reward) continue;  // already burst
        const BoxRewardDataRef data = reward->boxRewardData.lock();
        // Without a generator each live reward still gets an entry, as -1.
        out.push_back(generator ? generator->GetRewardListIndex(data.get()) : -1);
    }
    return out;
}

// ---- opening ----

void Box::OpenFlap() {
    if (isCompleted) return;
    // Set before the lid moves, so a second call during the animation cannot pay out or spawn the
    // next box again.
    isCompleted = true;
    EconomyCues::OnBoxOpening(object().position());
    Ref<Box> self = ref<Box>();
    // Shared by both paths: run at once when there is no lid, otherwise when the lid's tween
    // completes. It looks the box up again because the box may be gone by then.
    auto opened = [self] {
        Box* box = self.get();
        if (!box) return;
        // The open box jolts and shows what it paid (with its last feed): its reward bursts
        // out and the payout stands over it, large, while the coins fly to the wallet.
        EconomyCues::OnBoxPaid(box->object().position(), box->earnedMoneyAmount);
        platform::tweens()
            .punchScale(box->object(), glm::vec3(kOpenJolt), kOpenJoltDuration, 6)
            .setEase(platform::Ease::OutQuad);
        platform::startRoutine(*box, box->DestroyBoxRewardRoutine());
    };
    SceneObject* lid = flap.get();
    if (!lid) {
        opened();
        return;
    }
    platform::tweens().kill(*lid);
    platform::tweens()
        .localRotate(*lid, glm::vec3(120.0f, 0.0f, 0.0f), kFlapDuration)
        .setEase(platform::Ease::OutBack)
        .onComplete(opened);
}

platform::Routine Box::DestroyBoxRewardRoutine() {
    // A copy, because the routine pauses between rewards and boxRewardList may change while it
    // waits.
    const std::vector<Ref<BoxReward>> rewards = boxRewardList;
    // The box's money flies to the wallet with its rewards, shared out among them; whatever
    // no reward carried (none left, or one gone meanwhile) flies from the box itself.
    int live = 0;
    for (const Ref<BoxReward>& r : rewards) live += r.get() ? 1 : 0;
    const float money = static_cast<float>(std::max(earnedMoneyAmount, 0));
    const float share = live > 0 ? money / static_cast<float>(live) : 0.0f;
    float sent = 0.0f;
    for (const Ref<BoxReward>& r : rewards) {
        if (BoxReward* reward = r.get()) {
            // The last reward takes what is left rather than its share, so rounding loses nothing:
            // with 10 for three rewards, two carry about 3.33 and the third carries 10 minus what
            // was sent. If one vanishes during a wait, live never reaches 0, and its 3.33 is still
            // unsent after the loop and flies from the box.
            const float carried = --live == 0 ? money - sent : share;
            sent += carried;
            const glm::vec3 at = reward->object().position() + glm::vec3(0.0f, 1.0f, 0.0f) -
                                 0.3f * glm::vec3(0.0f, 0.0f, 1.0f);
            EconomyCues::OnRewardCollected(*reward, carried, at);
            platform::scenes().destroy(reward->object());
        }
        co_await platform::WaitSeconds{kRewardInterval};
    }
    if (money - sent > 0.0f) EconomyCues::OnCoinsSent(object().position(), money - sent);
    co_await platform::WaitSeconds{kAfterRewardsWait};
    // With no exit place set, this destroys the box, so the steps after it must not use its
    // members.
    MoveOutPosition();
    BoxGenerator::I().SpawnBox();
    ProgressEvents::OnBoxOpened();
}

// ---- dump ----

int Box::RewardsLeft() const {
    return static_cast<int>(
        std::count_if(boxRewardList.begin(), boxRewardList.end(),
                      [](const Ref<BoxReward>& r) { return static_cast<bool>(r); }));
}

std::vector<int> Box::LockNumbers() const {
    std::vector<int> out;
    LockNumbers(out);
    return out;
}

// Clearing first lets a caller reuse one list between readings. Locks that are gone or have no
// data are skipped, so the result can be shorter than boxLockList.
void Box::LockNumbers(std::vector<int>& out) const {
    out.clear();
    for (const Ref<BoxLock>& l : boxLockList)
        if (const BoxLock* lock = l.get(); lock && lock->boxLockData)
            out.push_back(lock->boxLockData->boxLockNumber);
}

// A snapshot for the rules. Unlike LockNumbers it adds one kind per entry of boxLockList, even for
// a dead lock, so positions in lockKinds match the list.
rules::StandingBox Box::Model() const {
    rules::StandingBox box;
    box.present = true;
    box.predefined = isPreDefinedBox;
    box.money = earnedMoneyAmount;
    const KeyGenerator* generator = KeyGenerator::Existing();
    box.lockKinds.reserve(boxLockList.size());
    for (const Ref<BoxLock>& l : boxLockList) {
        const BoxLock* lock = l.get();
        const KeyData* data =
            lock && lock->boxLockData ? lock->boxLockData->keyData.get() : nullptr;
        const int kind = generator && data ? generator->CatalogueIndexOf(data) : -1;
        box.lockKinds.push_back(kind >= 0 ? kind : -2);  // -2: asks for nothing on the board
    }
    return box;
}

// Points the copied Refs at the clone's own lid, places, locks and rewards; otherwise the clone
// would act on those of the box it was copied from.
void Box::onCloned(const platform::CloneMap& map) {
    flap = map.remap(flap);
    for (auto& p : boxLockSlotList) p = map.remap(p);
    for (auto& l : boxLockList) l = map.remap(l);
    for (auto& p : rewardSpawnPointList) p = map.remap(p);
    for (auto& r : boxRewardList) r = map.remap(r);
}

std::string Box::describe() const {
    std::ostringstream out;
    out << (isPreDefinedBox ? "predefined" : "generated") << " money=" << earnedMoneyAmount
        << " locks=[";
    const std::vector<int> numbers = LockNumbers();
    // The comma goes before each number but the first, giving for example locks=[2,5].
    for (size_t i = 0; i < numbers.size(); ++i) out << (i ? "," : "") << numbers[i];
    out << "] rewards=" << RewardsLeft();
    if (isCompleted) out << " opening";
    return out.str();
}
