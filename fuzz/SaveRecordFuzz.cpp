// Saved records as a damaged or edited save holds them: the store hands back any text under a
// record key, and the game decodes it into a slot record or a box record. Decoding either
// takes it or refuses it with the JSON library's exception, which the loaders turn into a
// warning and a default.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string_view>

#include "economy/GeneratedBoxData.h"
#include "model/KeySlotData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const nlohmann::json record = nlohmann::json::parse(text, nullptr, false);
    if (record.is_discarded()) return 0;
    try {
        KeySlotData slot = record.get<KeySlotData>();
        (void)nlohmann::json(slot).dump();
    } catch (const nlohmann::json::exception&) {
    }
    try {
        GeneratedBoxData box = record.get<GeneratedBoxData>();
        (void)nlohmann::json(box).dump();
    } catch (const nlohmann::json::exception&) {
    }
    return 0;
}
