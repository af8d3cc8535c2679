/*
 * Reads the HUD layout from content into plain structs, with limits on sizes, positions, anchors
 * and fonts. Load opens the file and Read walks it from the canvas to the game panel, the money
 * panel and the optional landscape and combo banner parts. Small local helpers do the checking,
 * and the public Read functions expose some of them so that other content files follow the same
 * rules. Optional parts are guarded by has and keep the header's defaults when left out; the first
 * bad value ends the whole read.
 */
#include "flow/PanelsContent.h"

#include <algorithm>

#include "foundation/ContentFile.h"

namespace {

using Kestrune::Core::ContentNode;

// Zero is refused because a widget needs some extent, while exactly 4000 still passes. The message
// spells out the limit, so it has to change together with kMaxUnits.
glm::vec2 sizeOf(const ContentNode& n) {
    const glm::vec2 s = n.asVec2();
    constexpr float kMaxUnits = PanelsContent::kMaxUnits;
    if (s.x <= 0.0f || s.y <= 0.0f || s.x > kMaxUnits || s.y > kMaxUnits)
        n.fail("must be two sizes between 0 and 4000");
    return s;
}

// Negative values are allowed here, unlike in sizeOf, because a position is an offset that can go
// either way from the anchor.
glm::vec2 positionOf(const ContentNode& n) {
    return n.asVec2(-PanelsContent::kMaxUnits, PanelsContent::kMaxUnits);
}

// Both ends are allowed, so a widget can be tied to an edge or corner: (0.5, 1) passes and (0.5,
// 1.2) fails.
glm::vec2 anchorOf(const ContentNode& n) {
    const glm::vec2 a = n.asVec2();
    if (a.x < 0.0f || a.x > 1.0f || a.y < 0.0f || a.y > 1.0f)
        n.fail("must be two fractions between 0 and 1");
    return a;
}

PanelsContent::ButtonLook button(const ContentNode& n) {
    PanelsContent::ButtonLook b;
    b.anchor = anchorOf(n["anchor"]);
    b.position = positionOf(n["position"]);
    b.size = sizeOf(n["size"]);
    b.color = n["color"].asColor();
    b.text = n["text"].asString();
    b.textColor = n["textColor"].asColor();
    b.fontSize = n["fontSize"].asFloat(4.0f, 400.0f);
    // Left out, the offset stays at zero.
    if (n.has("textOffset")) b.textOffset = positionOf(n["textOffset"]);
    // The lower bound lets a file write -1 itself, with the same meaning as leaving the field out.
    // The index is not compared with the clip list here, only held to 1000.
    b.clickSound = n.has("clickSound") ? n["clickSound"].asInt(-1, 1000) : -1;
    return b;
}

// Has no anchor or size of its own to read: a balance is given by a position, one icon size and
// its text style.
PanelsContent::BalanceLook balance(const ContentNode& n) {
    PanelsContent::BalanceLook b;
    b.position = positionOf(n["position"]);
    b.iconSize = n["iconSize"].asFloat(4.0f, 400.0f);
    b.textColor = n["textColor"].asColor();
    b.fontSize = n["fontSize"].asFloat(4.0f, 400.0f);
    return b;
}

}  // namespace

// This and the three functions below only pass on to the local helpers, so a limit changed in a
// helper also changes for the files that read through them, such as the level panels.
PanelsContent::ButtonLook PanelsContent::ReadButton(const ContentNode& node) {
    return button(node);
}
glm::vec2 PanelsContent::ReadSize(const ContentNode& node) {
    return sizeOf(node);
}
glm::vec2 PanelsContent::ReadPosition(const ContentNode& node) {
    return positionOf(node);
}
glm::vec2 PanelsContent::ReadAnchor(const ContentNode& node) {
    return anchorOf(node);
}

// Read checks landscape entries against this list, so a widget that is to become placeable must be
// added here before content can name it. The vector is built on the first call and lives to the
// end of the program, so the reference may be kept.
const std::vector<std::string>& PanelsContent::LandscapeWidgetNames() {
    static const std::vector<std::string> names{
        "MoneyPanel",     "DollarIcon",   "DollarText",      "GemIcon",
        "GemText",        "GetKeyButton", "ShuffleButton",   "MergeButton",
        "SettingsButton", "LevelText",    "ComboBannerPlace"};
    return names;
}

PanelsContent PanelsContent::Load(const std::string& name) {
    return Read(Kestrune::Core::ContentFile::load(name).root());
}

PanelsContent PanelsContent::Read(const ContentNode& root) {
    PanelsContent c;

    const ContentNode canvas = root["canvas"];
    // Goes through sizeOf, so neither side of the reference resolution can be zero or negative.
    c.referenceResolution = sizeOf(canvas["referenceResolution"]);
    c.matchWidthOrHeight = canvas["matchWidthOrHeight"].asFloat(0.0f, 1.0f);

    const ContentNode game = root["gamePanel"];
    c.getKeyButton = button(game["getKeyButton"]);
    c.shuffleButton = button(game["shuffleButton"]);
    // The hint is optional as a whole. Without it both texts stay empty and the other values are
    // the header's; once the node is there, its position, size, texts, colour and font size are
    // read without further presence checks.
    if (game.has("shuffleHint")) {
        const ContentNode h = game["shuffleHint"];
        c.shuffleHint.position = positionOf(h["position"]);
        c.shuffleHint.size = sizeOf(h["size"]);
        c.shuffleHint.text = h["text"].asString();
        c.shuffleHint.confirmText = h["confirmText"].asString();
        c.shuffleHint.textColor = h["textColor"].asColor();
        c.shuffleHint.fontSize = h["fontSize"].asFloat(4.0f, 400.0f);
        c.shuffleHint.confirmSeconds = h.getSeconds("confirmSeconds", 3.0f, 30.0f);
    }
    c.mergeButton = button(game["mergeButton"]);
    // The price is a node beside the button, not inside it, so its place and style are set apart
    // from the button's.
    const ContentNode price = game["getKeyPrice"];
    c.getKeyPrice.position = positionOf(price["position"]);
    c.getKeyPrice.size = sizeOf(price["size"]);
    c.getKeyPrice.iconSprite = price.getSprite("iconSprite");
    c.getKeyPrice.iconSize = price["iconSize"].asFloat(4.0f, 400.0f);
    c.getKeyPrice.textColor = price["textColor"].asColor();
    c.getKeyPrice.fontSize = price["fontSize"].asFloat(4.0f, 400.0f);

    const ContentNode money = root["moneyPanel"];
    c.moneyPanelAnchor = anchorOf(money["anchor"]);
    c.moneyPanelPosition = positionOf(money["position"]);
    c.moneyPanelSize = sizeOf(money["size"]);
    c.moneyPanelColor = money["color"].asColor();
    c.softCurrencyPrefix = money["softCurrencyPrefix"].asString();
    c.hardCurrencyPrefix = money["hardCurrencyPrefix"].asString();
    c.dollar = balance(money["dollar"]);
    c.gem = balance(money["gem"]);
    if (root.has("landscape")) {
        const ContentNode land = root["landscape"];
        // Marks that the file has a landscape part. The other fields cannot show this, since zero
        // vectors and an empty widget list are also their defaults.
        c.landscape.present = true;
        const std::vector<std::string>& names = LandscapeWidgetNames();
        for (const ContentNode& w : land["widgets"].items()) {
            LandscapeLook::Widget widget;
            widget.name = w["name"].asString();
            // A misspelt name stops the load here, instead of being stored as an entry that
            // matches no widget.
            if (std::find(names.begin(), names.end(), widget.name) == names.end())
                w["name"].fail("is not a widget the landscape layout places");
            widget.place.anchor = anchorOf(w["anchor"]);
            widget.place.position = positionOf(w["position"]);
            widget.place.size = sizeOf(w["size"]);
            c.landscape.widgets.push_back(std::move(widget));
        }
        // The box's three places are read whenever there is a landscape part; only the camera
        // shift and the table width below may be left out, and both then stay zero.
        const ContentNode box = land["box"];
        c.landscape.boxPlace = box["place"].asVec3(-100.0f, 100.0f);
        c.landscape.boxSpawn = box["spawn"].asVec3(-100.0f, 100.0f);
        c.landscape.boxOut = box["out"].asVec3(-100.0f, 100.0f);
        if (land.has("cameraShift"))
            c.landscape.cameraShift = land["cameraShift"].asVec3(-50.0f, 50.0f);
        if (land.has("tableWidth"))
            c.landscape.tableWidth = land["tableWidth"].asFloat(0.0f, 200.0f);
    }
    // Read from the root and not from the landscape part, so it applies to a file without one.
    // Left out, the banner keeps the place set in the header.
    if (root.has("comboBanner")) {
        const ContentNode banner = root["comboBanner"];
        c.comboBanner.anchor = anchorOf(banner["anchor"]);
        c.comboBanner.position = positionOf(banner["position"]);
        c.comboBanner.size = sizeOf(banner["size"]);
    }
    return c;
}
