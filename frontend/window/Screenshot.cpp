/*
 * Reads the framebuffer bound for reading into a top-down, opaque RGBA image and writes such
 * images as PNG. capture() needs a current GL context and a size that fits the frame; writePng()
 * works on the image alone.
 */
#include "frontend/window/Screenshot.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <system_error>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

// Outside the image the answer is transparent black.
glm::u8vec4 Screenshot::Image::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return glm::u8vec4(0);
    const size_t i = (static_cast<size_t>(y) * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

Screenshot::Image Screenshot::capture(glm::ivec2 size) {
    Image image;
    image.width = size.x;
    image.height = size.y;
    std::vector<std::uint8_t> bottomUp(static_cast<size_t>(size.x) * size.y * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    image.rgba.resize(bottomUp.size());
    const size_t row = static_cast<size_t>(size.x) * 4;
    // OpenGL gives the bottom row first, so rows swap ends: at height 3, row 0 comes from row 2
    // and row 1 stays.
    for (int y = 0; y < size.y; ++y)
        std::copy_n(bottomUp.begin() + static_cast<long>((size.y - 1 - y) * row), row,
                    image.rgba.begin() + static_cast<long>(y * row));
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;  // the window is opaque
    return image;
}

bool Screenshot::writePng(const std::filesystem::path& file, const Image& image,
                          std::string& error) {
    std::error_code ec;
    // A folder that cannot be made is not reported here; it shows when the write after it fails.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (image.width <= 0 || image.height <= 0) {
        error = "there is no frame to save";
        return false;
    }
    if (!stbi_write_png(file.c_str(), image.width, image.height, 4, image.rgba.data(),
                        image.width * 4)) {
        error = "cannot write the screenshot " + file.string();
        return false;
    }
    return true;
}
