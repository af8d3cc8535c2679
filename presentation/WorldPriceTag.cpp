/*
 * Matches the coin's visibility to the first character of the text on each update: "25" shows it,
 * "Free" hides it.
 */
#include "presentation/WorldPriceTag.h"

#include <cctype>

#include "platform/Rendering.h"

void WorldPriceTag::update() {
    platform::WorldText* t = text.get();
    platform::MeshRenderer* c = coin.get();
    if (!t || !c) return;
    const std::string& s = t->text();
    // The cast keeps a negative char within the range isdigit accepts.
    const bool amount = !s.empty() && std::isdigit(static_cast<unsigned char>(s.front()));
    if (c->enabled() != amount) c->setEnabled(amount);
}

void WorldPriceTag::onCloned(const platform::CloneMap& map) {
    text = map.remap(text);
    coin = map.remap(coin);
}
