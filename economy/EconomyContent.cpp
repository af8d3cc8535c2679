/*
 * Turns the three content documents for keys, economy and boxes into one EconomyContent, checking
 * ranges and cross-references on the way. Keys are read first because the economy limits and the
 * lock catalogue depend on how many there are. Within the boxes, locks, rewards and templates come
 * before the predefined boxes, whose indices are checked against those lists. A broken rule is
 * reported through fail on the node concerned, so the message can point at the entry to correct.
 */
#include "economy/EconomyContent.h"

#include <cmath>
#include <set>

#include "foundation/ContentFile.h"

using Kestrune::Core::ContentFile;
using Kestrune::Core::ContentNode;

namespace {

// Numbers are drawn on the key body in the inside colour; below this contrast they are hard
// to read on a phone in daylight.
constexpr float kMinNumberContrast = 3.0f;

// Undoes the sRGB curve for a channel from 0 to 1: a straight line near black, a power curve above
// it.
float channel(float v) {
    return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}
// Green weighs most and blue least, following the eye's sensitivity. The weights add up to 1, so
// white gives 1; alpha is ignored.
float luminance(glm::vec4 c) {
    return 0.2126f * channel(c.x) + 0.7152f * channel(c.y) + 0.0722f * channel(c.z);
}
// Divides the lighter by the darker, so the order of the arguments does not matter. Equal colours
// give 1, white on black gives (1 + 0.05) / (0 + 0.05) = 21. The 0.05 also prevents a division by
// zero for black.
float contrast(glm::vec4 a, glm::vec4 b) {
    const float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// Finds the enum value whose name equals the node's text exactly, case included. Names passed over
// are collected on the way, so a failed search can list every accepted one. Nothing is returned
// after fail, so fail must not come back.
template <class E>
E enumByName(const ContentNode& node, std::initializer_list<std::pair<const char*, E>> names) {
    const std::string s = node.asString();
    std::string known;
    for (const auto& [name, value] : names) {
        if (s == name) return value;
        known += (known.empty() ? "" : ", ") + std::string(name);
    }
    node.fail("\"" + s + "\" is not one of " + known);
}

std::vector<KeyDataRef> readKeys(const ContentNode& root) {
    // Lift time for kinds that set none of their own: the document's value if given, else 0.15.
    // The range is the same as for a single kind.
    const float defaultLift =
        root.has("selectedAnimTime") ? root["selectedAnimTime"].asFloat(0.01f, 2.0f) : 0.15f;
    const ContentNode list = root["keys"];
    if (list.size() == 0) list.fail("must hold at least one key kind");
    std::vector<KeyDataRef> keys;
    int previous = 0;
    for (const ContentNode& k : list.items()) {
        auto data = std::make_shared<KeyData>();
        data->keyNumber = k["number"].asInt(1, 1000000000);
        // Strictly rising numbers also make them unique, and with them the names built from them
        // below. 2, 4, 8 passes; 2, 4, 4 fails at the third kind.
        if (!keys.empty() && data->keyNumber <= previous)
            k["number"].fail("must be higher than the number of the kind before it (" +
                             std::to_string(previous) + ")");
        previous = data->keyNumber;
        data->name = "Key_" + std::to_string(data->keyNumber);
        data->keyOutsideMaterial = {data->name + "_Outside", k["outsideColor"].asColor()};
        data->keyInsideMaterial = {data->name + "_Inside", k["insideColor"].asColor()};
        // Uses the same two colours that readBoxes later copies to the locks, so the check covers
        // the lock numbers as well.
        const float c = contrast(data->keyInsideMaterial.color, data->keyOutsideMaterial.color);
        if (c < kMinNumberContrast)
            k["insideColor"].fail("contrasts only " + std::to_string(c) +
                                  ":1 with outsideColor; the number needs " +
                                  std::to_string(kMinNumberContrast) + ":1 to stay readable");
        // Giving either field asks for a particular mesh, and both are then read: bow "round" with
        // 2 teeth becomes "key-round-2". With neither, meshName keeps its default.
        if (k.has("bow") || k.has("teeth")) {
            const std::string bow = k["bow"].asString();
            if (bow != "round" && bow != "square" && bow != "shield" && bow != "hexagon")
                k["bow"].fail("\"" + bow + "\" is not one of round, square, shield, hexagon");
            data->meshName = "key-" + bow + "-" + std::to_string(k["teeth"].asInt(1, 3));
        }
        data->selectedAnimTime =
            k.has("selectedAnimTime") ? k["selectedAnimTime"].asFloat(0.01f, 2.0f) : defaultLift;
        keys.push_back(std::move(data));
    }
    return keys;
}

void readEconomy(const ContentNode& root, EconomyContent& out) {
    using namespace CurrencySystem;
    // Two currencies under one save key would overwrite each other's stored balance, so used keys
    // are remembered here.
    std::set<std::string> saveKeys;
    bool haveDollar = false, haveGem = false;
    for (const ContentNode& c : root["currencies"].items()) {
        auto so = std::make_shared<CurrencySO>();
        so->CurrencyType =
            enumByName<CurrencyType>(c["currencyType"], {{"Null", CurrencyType::Null},
                                                         {"Soft", CurrencyType::Soft},
                                                         {"Hard", CurrencyType::Hard}});
        so->SoftCurrencyType = enumByName<SoftCurrencyType>(
            c["softCurrencyType"],
            {{"Null", SoftCurrencyType::Null}, {"Dollar", SoftCurrencyType::Dollar}});
        so->HardCurrencyType = enumByName<HardCurrencyType>(
            c["hardCurrencyType"],
            {{"Null", HardCurrencyType::Null}, {"Gem", HardCurrencyType::Gem}});
        if (so->CurrencyType == CurrencyType::Null) c["currencyType"].fail("must be Soft or Hard");
        // Exactly one subtype may be set, the one that fits the type. CurrencyManager's lookup by
        // type compares only that one, while SameKindAs compares both, and this rule keeps the two
        // in agreement.
        if (so->CurrencyType == CurrencyType::Soft &&
            (so->SoftCurrencyType == SoftCurrencyType::Null ||
             so->HardCurrencyType != HardCurrencyType::Null))
            c.fail("a Soft currency names its softCurrencyType and has hardCurrencyType Null");
        if (so->CurrencyType == CurrencyType::Hard &&
            (so->HardCurrencyType == HardCurrencyType::Null ||
             so->SoftCurrencyType != SoftCurrencyType::Null))
            c.fail("a Hard currency names its hardCurrencyType and has softCurrencyType Null");
        so->Icon = c.getSprite("icon");
        so->Description = c.getString("description", "");
        so->DisplayName = c.getString("displayName", "");
        so->UniqueSaveKey = c["uniqueSaveKey"].asString();
        if (so->UniqueSaveKey.empty()) c["uniqueSaveKey"].fail("must not be empty");
        if (!saveKeys.insert(so->UniqueSaveKey).second)
            c["uniqueSaveKey"].fail("\"" + so->UniqueSaveKey + "\" is used by another currency");
        so->InitialAmount = c["initialAmount"].asFloat(0.0f, 1.0e9f);
        // Compares with the currencies accepted so far; a second one of the same kind could not be
        // reached, because lookups stop at the first match.
        for (const CurrencySORef& other : out.currencies)
            if (other->SameKindAs(*so)) c.fail("the same currency kind is listed twice");
        haveDollar = haveDollar || so->SoftCurrencyType == SoftCurrencyType::Dollar;
        haveGem = haveGem || so->HardCurrencyType == HardCurrencyType::Gem;
        out.currencies.push_back(std::move(so));
    }
    // Soft entries can only be Dollar and hard ones only Gem, and repeats fail, so passing both
    // checks leaves exactly two currencies, in either order.
    if (!haveDollar) root["currencies"].fail("must list the soft currency Dollar");
    if (!haveGem) root["currencies"].fail("must list the hard currency Gem");

    // Needs the keys to be loaded already: the number of kinds caps how many can be unlocked at
    // the start.
    const int kinds = static_cast<int>(out.keys.size());
    // Read as a whole number and then held as a float, which represents each integer up to this
    // limit exactly.
    out.getKeyPrice = static_cast<float>(root["getKeyPrice"].asInt(0, 1000000));
    out.incMoneyAmount = root["incMoneyAmount"].asInt(0, 1000000);
    out.multiMergeBonusMoneyAmount = root["multiMergeBonusMoneyAmount"].asInt(0, 1000000);
    out.defaultUnlockedItemCount = root["defaultUnlockedItemCount"].asInt(1, kinds);
    // The lowest dealt kind must leave at least one unlocked kind to deal.
    out.minSpawnableKeyIndex =
        root["minSpawnableKeyIndex"].asInt(0, out.defaultUnlockedItemCount - 1);
}

void readBoxes(const ContentNode& root, EconomyContent& out) {
    const int kinds = static_cast<int>(out.keys.size());
    out.endlessBoxIncreaseAmount = root["endlessBoxIncreaseAmount"].asInt(0, 1000000);

    // Lock data index i asks for key index i: algorithm boxes count lock indices from the
    // unlocked key number, so both catalogues must start together.
    const ContentNode locks = root["lockCatalogue"];
    // The value is not kept; the call is there for its range, which accepts nothing but 0.
    locks["firstKey"].asInt(0, 0);
    // May stop short of the last key kind: lastKey 4 gives five locks, with indices 0 to 4, even
    // if there are more keys. The upper bound keeps out.keys in range below.
    const int lastKey = locks["lastKey"].asInt(0, kinds - 1);
    for (int i = 0; i <= lastKey; ++i) {
        const KeyDataRef& key = out.keys[static_cast<size_t>(i)];
        auto lock = std::make_shared<BoxLockData>();
        lock->name = "Lock_" + std::to_string(key->keyNumber);
        // Shares the key's own object instead of copying it, because a lock recognises its key by
        // identity.
        lock->keyData = key;
        lock->boxLockNumber = key->keyNumber;
        lock->boxLockKeyInsideMaterial = {lock->name + "_Inside", key->keyInsideMaterial.color};
        lock->boxLockKeyOutsideMaterial = {lock->name + "_Outside", key->keyOutsideMaterial.color};
        out.locks.push_back(std::move(lock));
    }

    const ContentNode rewards = root["rewards"];
    if (rewards.size() < 3)
        rewards.fail("must hold at least three reward kinds (algorithm boxes draw from 0 to 2)");
    for (const ContentNode& r : rewards.items()) {
        EconomyContent::RewardKind kind;
        kind.name = r["name"].asString();
        kind.rewardType =
            enumByName<RewardType>(r["rewardType"], {{"MoneyStack", RewardType::MoneyStack},
                                                     {"Gold", RewardType::Gold},
                                                     {"Diamond", RewardType::Diamond}});
        kind.color = r["color"].asColor();
        out.rewards.push_back(kind);
    }

    const ContentNode templates = root["boxTemplates"];
    // The count is fixed because the position carries meaning: index 0 is the small template and
    // index 1 the large one, each with its own range of lock places.
    if (templates.size() != 2) templates.fail("must hold exactly two box templates (small, large)");
    for (size_t i = 0; i < templates.size(); ++i) {
        const ContentNode t = templates.at(i);
        EconomyContent::BoxTemplate tmpl;
        tmpl.name = t["name"].asString();
        // A box with more than 6 lock places is saved as template 1; algorithm boxes need 12.
        tmpl.lockPlaces = i == 0 ? t["lockPlaces"].asInt(1, 6) : t["lockPlaces"].asInt(12, 24);
        tmpl.rewardPlaces = t["rewardPlaces"].asInt(1, 8);
        tmpl.bodyColor = t["bodyColor"].asColor();
        tmpl.flapColor = t["flapColor"].asColor();
        out.boxTemplates.push_back(tmpl);
    }

    // Order matters here, since the generator plays these boxes in sequence and the last one has a
    // further use as base money.
    const ContentNode boxes = root["predefinedBoxes"];
    if (boxes.size() == 0)
        boxes.fail(
            "must hold at least one box (the last one gives the algorithm boxes' base money)");
    for (const ContentNode& b : boxes.items()) {
        GeneratedBoxData box;
        // Bounded by the templates just read, so the lookup that follows stays inside the list.
        box.boxTypeIndex = b["template"].asInt(0, static_cast<int>(out.boxTemplates.size()) - 1);
        const EconomyContent::BoxTemplate& tmpl =
            out.boxTemplates[static_cast<size_t>(box.boxTypeIndex)];
        box.earnedMoneyAmount = b["money"].asInt(0, 1000000000);
        const ContentNode lockList = b["locks"];
        if (lockList.size() == 0)
            lockList.fail("must hold at least one lock (a box without locks never opens)");
        // Each lock needs a place of its own, so a template with 6 places refuses a seventh lock.
        if (static_cast<int>(lockList.size()) > tmpl.lockPlaces)
            lockList.fail("has " + std::to_string(lockList.size()) + " locks; template " +
                          tmpl.name + " has " + std::to_string(tmpl.lockPlaces) + " lock places");
        // The same index may appear several times, giving a box several locks for one key kind.
        // Each index must lie inside the lock catalogue, which can be shorter than the key list.
        for (const ContentNode& l : lockList.items())
            box.boxLockDataIndexList.push_back(l.asInt(0, static_cast<int>(out.locks.size()) - 1));
        // Unlike the locks, this list may be empty; only the upper limit is checked.
        const ContentNode rewardList = b["rewards"];
        if (static_cast<int>(rewardList.size()) > tmpl.rewardPlaces)
            rewardList.fail("has " + std::to_string(rewardList.size()) + " rewards; template " +
                            tmpl.name + " has " + std::to_string(tmpl.rewardPlaces) +
                            " reward places");
        for (const ContentNode& r : rewardList.items())
            box.boxRewardDataIndexList.push_back(
                r.asInt(0, static_cast<int>(out.rewards.size()) - 1));
        out.predefinedBoxes.push_back(std::move(box));
    }
}

}  // namespace

// Builds the content from documents already in memory. The file names are passed along to label
// the documents, and the order of the three reads matters, as the later two use out.keys.
EconomyContent EconomyContent::FromJson(const nlohmann::json& keys, const nlohmann::json& economy,
                                        const nlohmann::json& boxes) {
    EconomyContent out;
    const ContentFile keysFile("keys.json", keys);
    const ContentFile economyFile("economy.json", economy);
    const ContentFile boxesFile("boxes.json", boxes);
    out.keys = readKeys(keysFile.root());
    readEconomy(economyFile.root(), out);
    readBoxes(boxesFile.root(), out);
    return out;
}

// Opens all three documents before reading any, then follows the same order as FromJson; a change
// to that order belongs in both.
EconomyContent EconomyContent::Load() {
    const ContentFile keys = ContentFile::load("keys");
    const ContentFile economy = ContentFile::load("economy");
    const ContentFile boxes = ContentFile::load("boxes");
    EconomyContent out;
    out.keys = readKeys(keys.root());
    readEconomy(economy.root(), out);
    readBoxes(boxes.root(), out);
    return out;
}
