/*
 * Decides which box stands beside the board next, builds it from templates and keeps the sequence
 * in the save. awake reads the stored index, entries, current box and count and checks them
 * against the designer's lists, so those lists must be filled first; start then builds a box.
 * SpawnBox uses up the designer's entries, then a box restored from the save, then boxes made by
 * rule. All three kinds are built through PlaceBox, PlaceLock and PlaceReward, which log and skip
 * what they cannot place. SaveSequence derives the box record from spawnedBox, and
 * PutSequenceInState copies the same progress into GameModel.
 */
#include "economy/BoxGenerator.h"

#include <algorithm>
#include <deque>

#include "economy/Box.h"
#include "economy/BoxLock.h"
#include "economy/BoxReward.h"
#include "economy/KeyGenerator.h"
#include "foundation/Keys.h"
#include "foundation/SaveManager.h"
#include "model/GameModel.h"
#include "model/GameSave.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/SaveStore.h"
#include "platform/SceneObject.h"
#include "platform/Scenes.h"
#include "rules/BoxSequence.h"

using Kestrune::SaveManager::Keys;
using Kestrune::SaveManager::SaveManager;
using platform::Ref;
using platform::SceneObject;

namespace {

// Every predefined record is looked at after every action: each key is made once (a deque
// keeps the ones made before where they are).
const std::string& predefinedKey(size_t i) {
    // Callers hold the returned reference while later keys are added; push_back on a deque leaves
    // references to its elements valid, where a vector could move them.
    static std::deque<std::string> keys;
    // The deque's size is the number of the next key, so a first call with i = 3 makes keys 0 to 3
    // in one go.
    while (keys.size() <= i)
        keys.push_back(Keys::PRE_DEFINED_BOX_DATA + std::to_string(keys.size()));
    return keys[i];
}

// A saved record as it is in the store; nullopt (with a warning) when it does not read as one.
std::optional<GeneratedBoxData> readRecord(const std::string& key) {
    // Callers check keyExists first, so a record that was never saved does not cause this warning.
    std::optional<nlohmann::json> json = platform::saveStore().loadRecord(key);
    if (!json) {
        platform::logWarning("BoxGenerator: the saved \"" + key +
                             "\" is not a box record; it is not used");
        return std::nullopt;
    }
    // The stored text can be good JSON and still lack a field or hold the wrong type; get then
    // throws, and the caller sees the same nullopt as for an unreadable record.
    try {
        return json->get<GeneratedBoxData>();
    } catch (const nlohmann::json::exception& e) {
        platform::logWarning("BoxGenerator: the saved \"" + key + "\" is damaged (" + e.what() +
                             "); it is not used");
        return std::nullopt;
    }
}

}  // namespace

// ---- lifecycle ----

void BoxGenerator::awake() {
    // The index can be checked before the entries are loaded because loading replaces entries in
    // place and never changes how many there are. PutSequenceInState comes last, as it copies what
    // the four loads set.
    LoadPreDefinedBoxIndex();
    LoadPreDefinedBoxList();
    LoadGeneratedBoxData();
    LoadGeneratedBoxCountByAlgorithm();
    PutSequenceInState();
    // The box records are saved with every action, as they stand once the first box is up.
    GameSave::AddPart(this, [generator = ref<BoxGenerator>()] {
        // The callback holds a Ref rather than this, so a call after the generator is gone finds
        // null and reports false.
        BoxGenerator* boxes = generator.get();
        if (!boxes) return false;
        // Until a box is up spawnedBox is empty, and SaveGeneratedBoxData would take that as "no
        // box" and delete the record that awake has just read.
        if (boxes->hasStarted()) boxes->SaveSequence();
        return true;
    });
}

void BoxGenerator::onDestroy() {
    GameSave::RemovePart(this);
}

void BoxGenerator::PutSequenceInState() const {
    rules::BoxSequence& sequence = GameModel::I().Edit().boxes;
    sequence.predefinedBoxIndex = predefinedBoxIndex;
    sequence.predefinedBoxCount = static_cast<int>(preDefinedBoxList.size());
    sequence.generatedBoxByAlgorithmCount = generatedBoxByAlgorithmCount;
    // With no box, or one whose locks are done, the state gets a default StandingBox, so the rules
    // do not see locks of a box that is already leaving.
    const Box* box = spawnedBox.get();
    sequence.box = box && !box->IsBoxCompleted() ? box->Model() : rules::StandingBox{};
}

void BoxGenerator::start() {
    SpawnBox();
}

// The flag is ignored: the sequence is saved on going to the background and again on coming back.
void BoxGenerator::onApplicationPause(bool /*paused*/) {
    SaveAll();
}

void BoxGenerator::onApplicationQuit() {
    SaveAll();
}

void BoxGenerator::SaveAll() {
    SaveSequence();
}

void BoxGenerator::SaveSequence() {
    // Lives to the end of the function, so that the index, entries, box record and count are
    // written as one group and cannot disagree with each other after a restart.
    platform::SaveTransaction transaction;
    SavePreDefinedBoxIndex();
    SavePreDefinedBoxList();
    SaveGeneratedBoxData();
    SaveGeneratedBoxCountByAlgorithm();
}

std::string BoxGenerator::describe() const {
    return "predefinedIndex=" + std::to_string(predefinedBoxIndex) + "/" +
           std::to_string(preDefinedBoxList.size()) +
           " algorithmBoxes=" + std::to_string(generatedBoxByAlgorithmCount) +
           (isHaveSavedBox ? " savedBox" : "");
}

// ---- public operations ----

void BoxGenerator::SpawnBox() {
    std::vector<int> lockCounts;
    lockCounts.reserve(preDefinedBoxList.size());
    for (const GeneratedBoxData& box : preDefinedBoxList)
        lockCounts.push_back(static_cast<int>(box.boxLockDataIndexList.size()));
    // The rules get only the lock counts and answer with the entry to use. If they say 3 while the
    // index is 1, entries 1 and 2 are reported and passed over; an answer equal to the list's size
    // means the designed boxes are used up.
    const int next = rules::NextDesignedBox(lockCounts, predefinedBoxIndex);
    for (; predefinedBoxIndex < next; ++predefinedBoxIndex)
        platform::logWarning("BoxGenerator: predefined box " + std::to_string(predefinedBoxIndex) +
                             " has no lock left; it is passed over");
    if (predefinedBoxIndex < static_cast<int>(preDefinedBoxList.size()))
        SpawnPreDefinedBox();
    else
        GenerateBoxByAlgorithm();
    // Must follow the building, since the state takes its model from the new spawnedBox.
    PutSequenceInState();
}

// boxLockIndex is a position in the entry's list, not a catalogue index. Removing position 1 from
// {4, 7, 9} leaves {4, 9}, so later positions move down and the caller must pass the position as
// it is at that moment. Once the sequence is over there is no entry to edit and the call does
// nothing.
void BoxGenerator::RemoveLockFromPreDefinedBoxList(int boxLockIndex) {
    if (predefinedBoxIndex < 0 || predefinedBoxIndex >= static_cast<int>(preDefinedBoxList.size()))
        return;
    std::vector<int>& locks =
        preDefinedBoxList[static_cast<size_t>(predefinedBoxIndex)].boxLockDataIndexList;
    if (boxLockIndex < 0 || boxLockIndex >= static_cast<int>(locks.size())) {
        platform::logWarning("BoxGenerator: lock " + std::to_string(boxLockIndex) +
                             " is not on predefined box " + std::to_string(predefinedBoxIndex));
        return;
    }
    locks.erase(locks.begin() + boxLockIndex);
}

void BoxGenerator::IncreasePreDefinedBoxIndex() {
    // Bounded by the sequence itself: the index may reach its end, where algorithm boxes begin.
    if (predefinedBoxIndex < static_cast<int>(preDefinedBoxList.size())) ++predefinedBoxIndex;
}

int BoxGenerator::GetMaxBoxLockKeyValue() const {
    const Box* box = spawnedBox.get();
    if (!box) return 0;
    std::vector<int> numbers;
    box->LockNumbers(numbers);
    return rules::HighestLockNumber(numbers);
}

int BoxGenerator::GetRewardListIndex(const BoxRewardData* boxRewardData) const {
    // Without this test a null argument would match an empty catalogue slot and return its
    // position.
    if (!boxRewardData) return -1;
    // Kinds are matched by address, so another object with equal contents is not found.
    for (size_t i = 0; i < allBoxRewardDataList.size(); ++i)
        if (allBoxRewardDataList[i].get() == boxRewardData) return static_cast<int>(i);
    return -1;
}

// ---- placing ----

Box* BoxGenerator::PlaceBox(int boxTypeIndex) {
    if (boxTypeList.empty()) {
        platform::logError("BoxGenerator: no box templates are set; no box was made");
        return nullptr;
    }
    const int last = static_cast<int>(boxTypeList.size()) - 1;
    // An index out of range still gives a box: with two templates, 5 becomes 1 and -1 becomes 0.
    // An empty list has returned above, so last is at least 0.
    const int type = std::clamp(boxTypeIndex, 0, last);
    const std::shared_ptr<SceneObject>& tmpl = boxTypeList[static_cast<size_t>(type)];
    if (!tmpl) {
        platform::logError("BoxGenerator: box template " + std::to_string(type) + " is missing");
        return nullptr;
    }
    SceneObject* game = boxGameTr.get();
    const SceneObject* spawn = boxSpawnTr.get();
    // Falls back from the spawn place to the game place and then to the origin. The parent is the
    // game place in every case, whichever position is used.
    const glm::vec3 at = spawn ? spawn->position() : game ? game->position() : glm::vec3(0.0f);
    SceneObject* copy = platform::scenes().instantiate(*tmpl, at, tmpl->rotation(), game).get();
    Box* box = copy ? copy->getComponent<Box>() : nullptr;
    if (!box) {
        platform::logError("BoxGenerator: the box template carries no Box");
        // The copy is already in the scene, so it has to be removed here or it would stay there
        // with nothing referring to it.
        if (copy) platform::scenes().destroy(*copy);
        return nullptr;
    }
    // Set before any lock or reward is placed. The failure paths above return without touching it,
    // so spawnedBox then still refers to the previous box, if there is one.
    spawnedBox = box->ref<Box>();
    return box;
}

bool BoxGenerator::PlaceLock(Box& box, int lockDataIndex) {
    if (lockDataIndex < 0 || lockDataIndex >= static_cast<int>(allBoxLockDataList.size())) {
        platform::logWarning("BoxGenerator: lock data " + std::to_string(lockDataIndex) +
                             " is not in the catalogue");
        return false;
    }
    // A place counts as free while it has no child. The copy below is parented to the place, which
    // is what makes the next call move on to the following one.
    SceneObject* place = box.GetFirstEmptySlotTransform();
    if (!place) {
        platform::logWarning("BoxGenerator: the box has no free lock place left");
        return false;
    }
    if (!defaultBoxLock) {
        platform::logError("BoxGenerator: no lock template is set");
        return false;
    }
    SceneObject* copy =
        platform::scenes()
            .instantiate(*defaultBoxLock, place->position(), place->rotation(), place)
            .get();
    BoxLock* lock = copy ? copy->getComponent<BoxLock>() : nullptr;
    if (!lock) {
        platform::logError("BoxGenerator: the lock template carries no BoxLock");
        if (copy) platform::scenes().destroy(*copy);
        return false;
    }
    box.AddLockToList(*lock);
    // Gives the lock its way back to the box and its look. The catalogue's own reference is passed
    // on because SaveGeneratedBoxData later finds the index by comparing it.
    lock->SetBoxLockData(box, allBoxLockDataList[static_cast<size_t>(lockDataIndex)]);
    return true;
}

bool BoxGenerator::PlaceReward(Box& box, int rewardDataIndex, SceneObject* place) {
    // The order of the tests matters: the range is checked before the list is indexed, and the
    // entry before its template is read.
    if (rewardDataIndex < 0 || rewardDataIndex >= static_cast<int>(allBoxRewardDataList.size()) ||
        !allBoxRewardDataList[static_cast<size_t>(rewardDataIndex)] ||
        !allBoxRewardDataList[static_cast<size_t>(rewardDataIndex)]->boxReward) {
        platform::logWarning("BoxGenerator: reward data " + std::to_string(rewardDataIndex) +
                             " is not in the catalogue");
        return false;
    }
    // Predefined and saved boxes pass null and fill places in order; SpawnBoxByAlgorithm passes
    // the exact place that it chose.
    if (!place) place = box.GetFirstEmptyRewardSpawnTransform();
    if (!place) {
        platform::logWarning("BoxGenerator: the box has no free reward place left");
        return false;
    }
    const BoxRewardDataRef& data = allBoxRewardDataList[static_cast<size_t>(rewardDataIndex)];
    SceneObject* copy =
        platform::scenes()
            .instantiate(*data->boxReward, place->position(), place->rotation(), place)
            .get();
    BoxReward* reward = copy ? copy->getComponent<BoxReward>() : nullptr;
    if (!reward) {
        platform::logError("BoxGenerator: the reward template carries no BoxReward");
        if (copy) platform::scenes().destroy(*copy);
        return false;
    }
    // This is the object GetRewardListIndex looks for, so the reward can be turned back into its
    // catalogue index.
    reward->boxRewardData = data;
    box.AddRewardToList(*reward);
    return true;
}

// ---- the three kinds of box ----

void BoxGenerator::SpawnPreDefinedBox() {
    // Relies on SpawnBox having checked the index. The entry is copied because preDefinedBoxList
    // is live state that RemoveLockFromPreDefinedBoxList edits, and the loops below must not run
    // over a list that changes.
    const GeneratedBoxData entry = preDefinedBoxList[static_cast<size_t>(predefinedBoxIndex)];
    Box* box = PlaceBox(entry.boxTypeIndex);
    if (!box) return;
    box->isPreDefinedBox = true;
    box->earnedMoneyAmount = entry.earnedMoneyAmount;
    SpawnPreDefinedBoxLocks(*box, entry);
    SpawnPreDefinedBoxRewards(*box, entry);
}

void BoxGenerator::SpawnPreDefinedBoxLocks(Box& box, const GeneratedBoxData& entry) {
    for (int index : entry.boxLockDataIndexList) PlaceLock(box, index);
}

void BoxGenerator::SpawnPreDefinedBoxRewards(Box& box, const GeneratedBoxData& entry) {
    for (int index : entry.boxRewardDataIndexList) PlaceReward(box, index, nullptr);
}

void BoxGenerator::GenerateBoxByAlgorithm() {
    // A restored box returns before the count is raised, so putting it back does not make the next
    // boxes by rule look further along than they are.
    if (isHaveSavedBox) {
        platform::log("SAVED BOX GENERATED");
        SpawnBoxBySavedData();
        return;
    }
    platform::log("NORMAL ALGORITHM BOX GENERATED");
    SpawnBoxByAlgorithm();
    // Raised after the box is made, so madeCount is the number made before it: 0 for the first, 1
    // for the second.
    generatedBoxByAlgorithmCount += 1;
    // The count and the box it counted are saved together: a kill in between would make a
    // new box (and count it again) at the next launch. The rest of the sequence is as saved.
    const GameSave::ChangesOnly changes;
    SaveSequence();
}

void BoxGenerator::SpawnBoxBySavedData() {
    // Cleared before anything can fail, so the saved data is used at most once; if the template
    // cannot be placed, the next SpawnBox makes a box by rule.
    isHaveSavedBox = false;
    Box* box = PlaceBox(savedBoxTypeIndex);
    if (!box) return;
    box->earnedMoneyAmount = savedEarnedMoneyAmount;
    SpawnBoxLockBySavedData(*box);
    SpawnBoxRewardsBySavedData(*box);
}

void BoxGenerator::SpawnBoxLockBySavedData(Box& box) {
    for (int index : savedLockDataIndexList) PlaceLock(box, index);
}

void BoxGenerator::SpawnBoxRewardsBySavedData(Box& box) {
    for (int index : boxRewardDataIndexList) PlaceReward(box, index, nullptr);
}

void BoxGenerator::SpawnBoxByAlgorithm() {
    Box* box = PlaceBox(rules::RuleBox::kTemplate);
    if (!box) return;
    // Empty references are left out here so that rewardPlaces counts usable places and reward i
    // belongs to places[i]. Indexing rewardSpawnPointList directly would shift the two against
    // each other after a gap.
    std::vector<Ref<SceneObject>> places;
    for (const Ref<SceneObject>& p : box->rewardSpawnPointList)
        if (p) places.push_back(p);
    platform::Random& random = platform::random();
    // The rules choose from plain numbers and the random function alone; scene objects are touched
    // only afterwards. With no designed boxes the last designed money is taken as 0.
    const rules::RuleBox made = rules::MakeRuleBox(
        {.madeCount = generatedBoxByAlgorithmCount,
         .unlockedKeyNumber = KeyGenerator::I().DecidedProgression().unlockedKeyNumber,
         .lockCatalogueSize = static_cast<int>(allBoxLockDataList.size()),
         .rewardPlaces = static_cast<int>(places.size()),
         .lastDesignedMoney =
             preDefinedBoxList.empty() ? 0 : preDefinedBoxList.back().earnedMoneyAmount,
         .moneyIncrease = endlessBoxIncreaseAmount},
        [&random](int low, int high) { return random.range(low, high); });
    box->earnedMoneyAmount = made.money;

    if (allBoxLockDataList.empty())
        platform::logError("BoxGenerator: the lock catalogue is empty; the box gets no locks");
    // asked and locks run in parallel: what the rule wanted, and the index to use in its place
    // when the catalogue is too short. They differ only where a warning is due.
    for (size_t i = 0; i < made.locks.size(); ++i) {
        if (made.asked[i] != made.locks[i])
            platform::logWarning("BoxGenerator: lock data " + std::to_string(made.asked[i]) +
                                 " is outside the lock catalogue; using " +
                                 std::to_string(made.locks[i]));
        PlaceLock(*box, made.locks[i]);
    }
    for (size_t i = 0; i < made.rewards.size(); ++i)
        if (SceneObject* place = places[i].get()) PlaceReward(*box, made.rewards[i], place);
}

// ---- saving ----

void BoxGenerator::SavePreDefinedBoxIndex() {
    GameSave::WriteInt(Keys::PRE_DEFINED_BOX_INDEX, predefinedBoxIndex);
}

// An index equal to the size is valid and means the sequence is finished. With 10 entries, 10 is
// kept, 12 is repaired to 10 and -1 to 0.
void BoxGenerator::LoadPreDefinedBoxIndex() {
    predefinedBoxIndex = SaveManager::LoadValue<int>(Keys::PRE_DEFINED_BOX_INDEX, 0);
    const int size = static_cast<int>(preDefinedBoxList.size());
    if (predefinedBoxIndex < 0 || predefinedBoxIndex > size) {
        const int fixed = std::clamp(predefinedBoxIndex, 0, size);
        SaveManager::WarnRepaired(Keys::PRE_DEFINED_BOX_INDEX, std::to_string(predefinedBoxIndex),
                                  "outside the sequence of " + std::to_string(size) + " boxes",
                                  std::to_string(fixed));
        predefinedBoxIndex = fixed;
    }
}

// The entries are saved with their opened locks already taken out, so a designed box that was
// partly opened comes back with just the remaining ones.
void BoxGenerator::SavePreDefinedBoxList() {
    for (size_t i = 0; i < preDefinedBoxList.size(); ++i)
        GameSave::WriteRecord(predefinedKey(i), preDefinedBoxList[i]);
}

void BoxGenerator::LoadPreDefinedBoxList() {
    platform::SaveStore& store = platform::saveStore();
    // Runs over the designer's list, not the store: an entry without a record keeps its designed
    // contents, and records past the end of the list are not read.
    for (size_t i = 0; i < preDefinedBoxList.size(); ++i) {
        const std::string key = predefinedKey(i);
        if (!store.keyExists(key)) continue;
        std::optional<GeneratedBoxData> record = readRecord(key);
        if (!record) continue;  // the designer's entry stays
        preDefinedBoxList[i] = ValidRecord(*record, key);
    }
}

void BoxGenerator::SaveGeneratedBoxData() {
    const Box* box = spawnedBox.get();
    // For a finished box the record is deleted instead of written, so LoadGeneratedBoxData finds
    // nothing and the box is not put back to be opened again.
    if (box && !box->IsBoxCompleted()) {
        GeneratedBoxData record;
        // The template is not remembered on the box, so it is worked out from the number of lock
        // places: 6 or fewer give 0, 7 or more give 1. Adding a third template or resizing one
        // needs a change here.
        record.boxTypeIndex =
            static_cast<int>(box->boxLockSlotList.size()) > kSmallTemplateMaxLockPlaces ? 1 : 0;
        record.earnedMoneyAmount = box->earnedMoneyAmount;
        for (const Ref<BoxLock>& l : box->boxLockList) {
            const BoxLock* lock = l.get();
            if (!lock) continue;
            const auto it =
                std::find(allBoxLockDataList.begin(), allBoxLockDataList.end(), lock->boxLockData);
            // Locks are stored as catalogue positions, so one whose data is not in the catalogue
            // has nothing to store and is left out.
            if (it == allBoxLockDataList.end()) continue;
            record.boxLockDataIndexList.push_back(
                static_cast<int>(it - allBoxLockDataList.begin()));
        }
        // May hold -1 for a reward of no catalogued kind; ValidRecord drops those on loading.
        record.boxRewardDataIndexList = box->GetRewardIndexList();
        GameSave::WriteRecord(Keys::GENERATED_BOX_DATA, record);
    } else {
        GameSave::Delete(Keys::GENERATED_BOX_DATA);
    }
}

void BoxGenerator::LoadGeneratedBoxData() {
    isHaveSavedBox = false;
    if (!platform::saveStore().keyExists(Keys::GENERATED_BOX_DATA)) return;
    std::optional<GeneratedBoxData> record = readRecord(Keys::GENERATED_BOX_DATA);
    if (!record) return;
    const GeneratedBoxData valid = ValidRecord(*record, Keys::GENERATED_BOX_DATA);
    // Tested after validation, because a record can lose its last lock there. Returning now leaves
    // isHaveSavedBox false, which is what sends GenerateBoxByAlgorithm on to a new box.
    if (valid.boxLockDataIndexList.empty()) {
        platform::logWarning(
            "BoxGenerator: the saved current box has no usable lock; a new box will be made "
            "instead");
        return;
    }
    // Kept in fields because the box is not built until SpawnBoxBySavedData runs, which may be
    // well after awake.
    savedBoxTypeIndex = valid.boxTypeIndex;
    savedEarnedMoneyAmount = valid.earnedMoneyAmount;
    savedLockDataIndexList = valid.boxLockDataIndexList;
    boxRewardDataIndexList = valid.boxRewardDataIndexList;
    isHaveSavedBox = true;
}

void BoxGenerator::SaveGeneratedBoxCountByAlgorithm() {
    GameSave::WriteInt(Keys::GENERATED_BOX_COUNT_BY_ALGORITHM, generatedBoxByAlgorithmCount);
}

void BoxGenerator::LoadGeneratedBoxCountByAlgorithm() {
    generatedBoxByAlgorithmCount =
        SaveManager::LoadCount(Keys::GENERATED_BOX_COUNT_BY_ALGORITHM, 0, 0, kMaxAlgorithmBoxCount);
}

// ---- checking saved records ----

int BoxGenerator::LockPlaceCount(int boxTypeIndex) const {
    // Read from the template, so no box needs to stand in the scene. A missing template counts as
    // 0 places, which makes ValidRecord drop every lock.
    if (boxTypeIndex < 0 || boxTypeIndex >= static_cast<int>(boxTypeList.size())) return 0;
    const auto& tmpl = boxTypeList[static_cast<size_t>(boxTypeIndex)];
    const Box* box = tmpl ? tmpl->getComponent<Box>() : nullptr;
    return box ? static_cast<int>(box->boxLockSlotList.size()) : 0;
}

int BoxGenerator::RewardPlaceCount(int boxTypeIndex) const {
    if (boxTypeIndex < 0 || boxTypeIndex >= static_cast<int>(boxTypeList.size())) return 0;
    const auto& tmpl = boxTypeList[static_cast<size_t>(boxTypeIndex)];
    const Box* box = tmpl ? tmpl->getComponent<Box>() : nullptr;
    return box ? static_cast<int>(box->rewardSpawnPointList.size()) : 0;
}

// Builds a fresh record and copies across only what fits. The template is settled first because it
// sets how many locks and rewards there is room for.
GeneratedBoxData BoxGenerator::ValidRecord(const GeneratedBoxData& record,
                                           const std::string& what) const {
    GeneratedBoxData out;
    auto warn = [&](const std::string& text) {
        platform::logWarning("BoxGenerator: the saved \"" + what + "\" " + text);
    };

    out.boxTypeIndex = record.boxTypeIndex;
    if (out.boxTypeIndex < 0 || out.boxTypeIndex >= static_cast<int>(boxTypeList.size())) {
        // Guesses the template from the saved lock count, as saving does from the lock places: 7
        // locks give 1. The next step brings that down to 0 when fewer than two templates exist.
        out.boxTypeIndex =
            static_cast<int>(record.boxLockDataIndexList.size()) > kSmallTemplateMaxLockPlaces ? 1
                                                                                               : 0;
        out.boxTypeIndex =
            std::min(out.boxTypeIndex, std::max(0, static_cast<int>(boxTypeList.size()) - 1));
        warn("names box template " + std::to_string(record.boxTypeIndex) +
             ", which does not exist; using template " + std::to_string(out.boxTypeIndex));
    }

    out.earnedMoneyAmount = record.earnedMoneyAmount;
    if (out.earnedMoneyAmount < 0) {
        warn("pays " + std::to_string(record.earnedMoneyAmount) + ", a negative amount; it pays 0");
        out.earnedMoneyAmount = 0;
    }

    int dropped = 0;
    // Unknown indices go before the list is cut to size, so they do not use up places. With 8
    // saved locks, one of them unknown, and 6 places, 7 remain and the last one is cut.
    for (int index : record.boxLockDataIndexList) {
        if (index >= 0 && index < static_cast<int>(allBoxLockDataList.size()))
            out.boxLockDataIndexList.push_back(index);
        else
            ++dropped;
    }
    if (dropped > 0)
        warn("had " + std::to_string(dropped) +
             " lock(s) outside the lock catalogue; they were dropped");
    const int lockPlaces = LockPlaceCount(out.boxTypeIndex);
    if (static_cast<int>(out.boxLockDataIndexList.size()) > lockPlaces) {
        warn("had more locks than its box has places; the last " +
             std::to_string(out.boxLockDataIndexList.size() - static_cast<size_t>(lockPlaces)) +
             " were dropped");
        out.boxLockDataIndexList.resize(static_cast<size_t>(lockPlaces));
    }

    // The counter is shared with the locks above and has to start again for the rewards.
    dropped = 0;
    for (int index : record.boxRewardDataIndexList) {
        if (index >= 0 && index < static_cast<int>(allBoxRewardDataList.size()))
            out.boxRewardDataIndexList.push_back(index);
        else
            ++dropped;
    }
    if (dropped > 0)
        warn("had " + std::to_string(dropped) +
             " reward(s) outside the reward catalogue; they were dropped");
    const int rewardPlaces = RewardPlaceCount(out.boxTypeIndex);
    if (static_cast<int>(out.boxRewardDataIndexList.size()) > rewardPlaces) {
        warn("had more rewards than its box has places; the extra ones were dropped");
        out.boxRewardDataIndexList.resize(static_cast<size_t>(rewardPlaces));
    }
    return out;
}
