/*
 * Turns the board's content file into a checked BoardContent and derives the records a new game
 * starts from. Load opens the named file and hands its root to Read, which passes each slot node
 * through readSlot and then applies the rules that span several slots. A broken rule is reported
 * on the node at fault, so the error points at the field to correct. FreshRecords works later,
 * from the finished slot list alone.
 */
#include "board/BoardContent.h"

#include "foundation/ContentFile.h"

using Kestrune::Core::ContentFile;
using Kestrune::Core::ContentNode;

namespace {

BoardSlotContent readSlot(const ContentNode& node, int keyKindCount) {
    BoardSlotContent slot;
    slot.position =
        node["position"].asVec2(-Kestrune::Core::kSceneExtent, Kestrune::Core::kSceneExtent);
    slot.unlocked = node["unlocked"].asBool();
    if (slot.unlocked) {
        if (node.has("unlockPrice")) node["unlockPrice"].fail("an open slot has no price");
        if (node.has("keys")) {
            const ContentNode keys = node["keys"];
            if (keys.size() > static_cast<size_t>(BoardContent::kBlanksPerSlot))
                keys.fail("holds " + std::to_string(keys.size()) + " keys; a slot has " +
                          std::to_string(BoardContent::kBlanksPerSlot) + " blanks");
            for (const ContentNode& k : keys.items()) {
                // With 12 key kinds the accepted indices are 0 to 11; with a count of 0 there is
                // no catalogue to check against, so only a broad upper bound applies.
                const int index =
                    keyKindCount > 0 ? k.asInt(0, keyKindCount - 1) : k.asInt(0, 1 << 20);
                slot.keys.push_back(index);
            }
        }
    } else {
        // An empty key list is accepted here, but one with entries is not.
        if (node.has("keys") && node["keys"].size() > 0)
            node["keys"].fail("a locked slot starts empty");
        slot.unlockPrice = node["unlockPrice"].asInt(1, 1 << 30);
    }
    return slot;
}

}  // namespace

std::vector<KeySlotData> BoardContent::FreshRecords() const {
    std::vector<KeySlotData> out;
    out.reserve(slots.size());
    // Records keep the order of slots, because buildBoard gives the grid both lists and they must
    // line up by index.
    for (const BoardSlotContent& s : slots)
        out.push_back(KeySlotData{s.unlocked, s.unlocked ? s.keys : std::vector<int>{}});
    return out;
}

BoardContent BoardContent::Load(int keyKindCount, const std::string& name) {
    const ContentFile file = ContentFile::load(name);
    return Read(file.root(), keyKindCount);
}

BoardContent BoardContent::Read(const ContentNode& root, int keyKindCount) {
    BoardContent board;
    // Minimum and maximum are equal, so 10 is the one value accepted; the result is dropped
    // because the code uses the constant.
    root["blanksPerSlot"].asInt(kBlanksPerSlot, kBlanksPerSlot);
    board.blankSpacing = root["blankSpacing"].asFloat(0.1f, 5.f);

    const ContentNode slots = root["slots"];
    if (slots.size() == 0) slots.fail("must list at least one slot");
    // Open slots leave this untouched: with prices 100, open, 100, the last one fails. Starting at
    // 0 lets the first locked slot pass, as its price is at least 1.
    int lastPrice = 0;
    bool anyOpen = false;
    for (const ContentNode& node : slots.items()) {
        BoardSlotContent slot = readSlot(node, keyKindCount);
        if (slot.unlocked) {
            anyOpen = true;
        } else {
            // Slots are bought in board order, so each one costs more than the one before.
            if (slot.unlockPrice <= lastPrice)
                node["unlockPrice"].fail("must be higher than the previous locked slot's price " +
                                         std::to_string(lastPrice));
            lastPrice = slot.unlockPrice;
        }
        board.slots.push_back(std::move(slot));
    }
    if (!anyOpen) slots.fail("must open at least one slot");

    // Each colour is optional by itself and keeps its BoardLook default when left out.
    if (root.has("look")) {
        const ContentNode look = root["look"];
        BoardLook& l = board.look;
        if (look.has("slotColor")) l.slotColor = look["slotColor"].asColor();
        if (look.has("blankColor")) l.blankColor = look["blankColor"].asColor();
        if (look.has("lockColor")) l.lockColor = look["lockColor"].asColor();
        if (look.has("priceColor")) l.priceColor = look["priceColor"].asColor();
        if (look.has("completedColor")) l.completedColor = look["completedColor"].asColor();
        if (look.has("groundColor")) l.groundColor = look["groundColor"].asColor();
    }
    // Without this block the BoardCamera defaults stand; with it, all three fields are read.
    if (root.has("camera")) {
        const ContentNode cam = root["camera"];
        board.camera.position =
            cam["position"].asVec3(-Kestrune::Core::kSceneExtent, Kestrune::Core::kSceneExtent);
        board.camera.pitch = cam["pitch"].asFloat(0.f, 90.f);
        board.camera.fieldOfView = cam["fieldOfView"].asFloat(10.f, 120.f);
    }
    return board;
}
