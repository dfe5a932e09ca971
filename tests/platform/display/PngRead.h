// Reading PNG files back with libpng, and a temporary folder, for the tests.
#pragma once

#include <png.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace kx::test {

namespace fs = std::filesystem;

// Lets tests work in a folder named after the process id, which goes away with its object, and
// decodes a PNG file into one flat buffer of RGBA bytes.
struct TTempDir {
    fs::path Path;
    explicit TTempDir(const std::string& prefix = "kx-png-") {
        Path = fs::temp_directory_path() / (prefix + std::to_string(::getpid()));
        fs::create_directories(Path);
    }
    ~TTempDir() {
        // The error_code overload reports failure without throwing, since an exception leaving a
        // destructor would end the process.
        std::error_code ec;
        fs::remove_all(Path, ec);
    }
};

struct TRead {
    bool Ok = false;
    png_uint_32 Width = 0, Height = 0;
    bool FileAlpha = false; // the file has an alpha channel
    std::vector<png_byte> Rgba;
};

inline TRead ReadPng(const fs::path& file) {
    TRead r;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return r;
    // Must come before format is set to RGBA below, which would turn the alpha flag on whatever
    // the file holds.
    r.FileAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_RGBA;
    r.Width = image.width;
    r.Height = image.height;
    // The size follows the format just requested: 3 x 2 pixels in RGBA take 24 bytes.
    r.Rgba.resize(PNG_IMAGE_SIZE(image));
    r.Ok = png_image_finish_read(&image, nullptr, r.Rgba.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return r;
}

} // namespace kx::test
