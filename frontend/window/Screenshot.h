#pragma once

#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <string>
#include <vector>

// The rendered frame as an image: read back from the bound framebuffer (before the swap) and
// written as PNG with stb_image_write.
class Screenshot {
  public:
    struct Image {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgba;  // top row first
        // RGBA of a pixel counted from the top-left corner.
        glm::u8vec4 at(int x, int y) const;
    };

    static Image capture(glm::ivec2 size);
    // Creates the folder; false with `error` set when the file cannot be written.
    static bool writePng(const std::filesystem::path& file, const Image& image, std::string& error);
};
