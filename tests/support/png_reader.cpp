/*
 * Loads a PNG file into memory, decodes it with libpng and turns the result into a shot. The
 * decoder fills a picture owned by its caller and reports failure as false; the callers above it
 * add the error text. Conversion to a shot then checks the palette, which must fit 16 entries and
 * consist of levels that 6-bit colours widen to.
 */
#include "support/png_reader.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <fstream>
#include <iterator>

#include "host/common/png_writer.h"

namespace vornak::test {
namespace {

// The file's bytes, read by libpng from memory (a path opens on every system, wide ones
// on Windows, where a FILE* from a narrow name would not).
struct Bytes {
  std::string data;
  // Never exceeds data.size(), so the subtraction in read_bytes cannot wrap around.
  std::size_t at = 0;
};

void read_bytes(png_structp png, png_bytep out, png_size_t length) {
  auto* bytes = static_cast<Bytes*>(png_get_io_ptr(png));
  // png_error does not return: it jumps back to the setjmp in read_into, so the copy below is not
  // reached.
  if (bytes->data.size() - bytes->at < length) png_error(png, "the file ends early");
  std::memcpy(out, bytes->data.data() + bytes->at, length);
  bytes->at += length;
}

void set(std::string* error, std::string text) {
  if (error != nullptr) *error = std::move(text);
}

// libpng reports errors by longjmp; only trivially destructible locals live in here.
bool read_into(Bytes* file, PngPicture& picture) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  // Every later libpng error arrives here a second time, with a nonzero setjmp. Both structs are
  // created before it, so their pointers still hold when they are freed.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, file, read_bytes);
  png_read_info(png, info);
  picture.width = static_cast<int>(png_get_image_width(png, info));
  picture.height = static_cast<int>(png_get_image_height(png, info));
  picture.colour_type = png_get_color_type(png, info);
  picture.bit_depth = png_get_bit_depth(png, info);
  // Counts as success with the header fields alone filled in, so read_png can name the colour type
  // in its message.
  if (picture.colour_type != PNG_COLOR_TYPE_PALETTE) {
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
  }
  png_colorp colours = nullptr;
  int count = 0;
  png_get_PLTE(png, info, &colours, &count);
  for (int i = 0; i < count; ++i) {
    picture.palette.push_back({colours[i].red, colours[i].green, colours[i].blue});
  }
  // Unpacks smaller indices to one byte each: five 4-bit pixels take 3 bytes in the file and 5 in
  // the row. Without it the rows would not match the layout of `indices`.
  if (picture.bit_depth < 8) png_set_packing(png);
  png_read_update_info(png, info);
  picture.indices.resize(static_cast<std::size_t>(picture.width) *
                         static_cast<std::size_t>(picture.height));
  for (int y = 0; y < picture.height; ++y) {
    png_read_row(png, picture.indices.data() + static_cast<std::size_t>(y) * picture.width,
                 nullptr);
  }
  // Reads on to the end of the file's chunks, so a file cut off after the last row fails too.
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

int mode_of_size(int width, int height) {
  if (width == 320 && height == 200) return 1;
  if (width == 640 && height == 200) return 2;
  if (width == 640 && height == 480) return 12;
  // An unlisted size is no error; the shot just gets mode 0.
  return 0;
}

std::optional<std::uint8_t> narrow_level(std::uint8_t value) {
  // Rounds to the nearest of 64 levels: 85 gives 5482 / 255 = 21, and so does 86. Widening 21
  // again can match only one of them, and the other is refused.
  const auto level = static_cast<std::uint8_t>((value * 63 + 127) / 255);
  if (widen_level(level) != value) return std::nullopt;
  return level;
}

}  // namespace

std::optional<PngPicture> read_png(const std::filesystem::path& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    set(error, "cannot open " + path.string());
    return std::nullopt;
  }
  Bytes file{{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}};
  PngPicture picture;
  if (!read_into(&file, picture)) {
    set(error, path.string() + " is not a readable PNG");
    return std::nullopt;
  }
  if (picture.colour_type != PNG_COLOR_TYPE_PALETTE) {
    set(error, path.string() + " is not paletted (colour type " +
                   std::to_string(picture.colour_type) + ")");
    return std::nullopt;
  }
  return picture;
}

std::optional<Shot> read_shot_png(const std::filesystem::path& path, std::string* error) {
  auto picture = read_png(path, error);
  if (!picture) return std::nullopt;
  if (picture->palette.size() > 16) {
    set(error, path.string() + " has more than 16 palette entries");
    return std::nullopt;
  }
  Shot shot;
  shot.width = picture->width;
  shot.height = picture->height;
  shot.mode = mode_of_size(shot.width, shot.height);
  shot.pixels = std::move(picture->indices);
  // Entries the file does not have keep the shot's initial colours.
  for (std::size_t i = 0; i < picture->palette.size(); ++i) {
    const auto& entry = picture->palette[i];
    const auto r = narrow_level(entry[0]), g = narrow_level(entry[1]), b = narrow_level(entry[2]);
    if (!r || !g || !b) {
      set(error, path.string() + ": palette entry " + std::to_string(i) +
                     " is not a widened 6-bit colour");
      return std::nullopt;
    }
    shot.colours[i] = {*r, *g, *b};
  }
  return shot;
}

}  // namespace vornak::test
