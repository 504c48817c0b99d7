#include "host/common/png_writer.h"

#include <png.h>

#include <array>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/system/output_file.h"

namespace vornak {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// libpng's failures end in write_rows' setjmp, without a word on stderr: the caller says
// what failed, once.
[[noreturn]] void quiet_error(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}
void quiet_warning(png_structp, png_const_charp) {}

// libpng reports errors by longjmp; only trivially destructible locals live in here.
bool write_rows(std::FILE* file, const Shot& shot, const png_color* palette, png_bytep* rows) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quiet_error, quiet_warning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(shot.width),
               static_cast<png_uint_32>(shot.height), 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette, 16);
  png_set_rows(png, info, rows);
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

void write_png(const std::filesystem::path& path, const Shot& shot) {
  const auto cannot_write = [&path] {
    // libpng's own failures leave no errno: say no more than that it failed.
    const std::string cause = errno != 0 ? std::strerror(errno) : "write error";
    return std::runtime_error("cannot write " + path.string() + ": " + cause);
  };
  errno = 0;
  std::unique_ptr<std::FILE, FileCloser> file(open_output_file(path));
  if (!file) throw cannot_write();

  std::array<png_color, 16> palette{};
  for (std::size_t i = 0; i < palette.size(); ++i) {
    palette[i] = {widen_level(shot.colours[i].r), widen_level(shot.colours[i].g),
                  widen_level(shot.colours[i].b)};
  }
  std::vector<png_bytep> rows(static_cast<std::size_t>(shot.height));
  for (int y = 0; y < shot.height; ++y) {
    // libpng takes non-const rows but only reads them when writing.
    rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(
        shot.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(shot.width));
  }
  errno = 0;
  if (!write_rows(file.get(), shot, palette.data(), rows.data()) || std::fflush(file.get()) != 0 ||
      std::ferror(file.get()) || std::fclose(file.release()) != 0) {
    throw cannot_write();
  }
}

}  // namespace vornak
