// Packs PNG pictures of the icon, one per size, into a Windows icon file (.ico) whose
// entries hold the PNG data as it is (read by Windows since Vista, and by windres).
//
//   ico_pack <out.ico> <icon-16.png> <icon-32.png> ...
//
// Each PNG must be square, 1 to 256 pixels a side, 8-bit RGBA (rsvg-convert's output);
// the entries keep the order given.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

std::uint32_t big_endian32(const Bytes& data, std::size_t at) {
  return std::uint32_t{data[at]} << 24 | std::uint32_t{data[at + 1]} << 16 |
         std::uint32_t{data[at + 2]} << 8 | std::uint32_t{data[at + 3]};
}

void put16(Bytes& out, unsigned value) {
  out.push_back(static_cast<unsigned char>(value & 0xff));
  out.push_back(static_cast<unsigned char>(value >> 8 & 0xff));
}

void put32(Bytes& out, std::uint32_t value) {
  put16(out, value & 0xffff);
  put16(out, value >> 16);
}

// The PNG's side in pixels, or an error message.
std::string check_png(const Bytes& png, unsigned& side) {
  static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // The signature, then the IHDR chunk: length, "IHDR", width, height, depth, colour type.
  if (png.size() < 33 || !std::equal(signature, signature + 8, png.begin()) ||
      std::string(png.begin() + 12, png.begin() + 16) != "IHDR") {
    return "not a PNG file";
  }
  const std::uint32_t width = big_endian32(png, 16);
  const std::uint32_t height = big_endian32(png, 20);
  if (width != height || width < 1 || width > 256) return "not square of 1 to 256 pixels";
  if (png[24] != 8 || png[25] != 6) return "not 8-bit RGBA";
  side = width;
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: ico_pack <out.ico> <icon.png>...\n";
    return 2;
  }
  std::vector<Bytes> pictures;
  std::vector<unsigned> sides;
  for (int i = 2; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    Bytes png{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    unsigned side = 0;
    const std::string problem = in.bad() ? "cannot be read" : check_png(png, side);
    if (!problem.empty()) {
      std::cerr << "ico_pack: " << argv[i] << ": " << problem << "\n";
      return 1;
    }
    pictures.push_back(std::move(png));
    sides.push_back(side);
  }

  // ICONDIR, then one ICONDIRENTRY per picture, then the pictures.
  Bytes out;
  put16(out, 0);
  put16(out, 1);  // an icon (2 would be a cursor)
  put16(out, static_cast<unsigned>(pictures.size()));
  std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * pictures.size());
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    const unsigned char side = static_cast<unsigned char>(sides[i] == 256 ? 0 : sides[i]);
    out.push_back(side);  // width, 0 meaning 256
    out.push_back(side);  // height
    out.push_back(0);     // no palette
    out.push_back(0);     // reserved
    put16(out, 1);        // colour planes
    put16(out, 32);       // bits per pixel
    put32(out, static_cast<std::uint32_t>(pictures[i].size()));
    put32(out, offset);
    offset += static_cast<std::uint32_t>(pictures[i].size());
  }
  for (const Bytes& png : pictures) out.insert(out.end(), png.begin(), png.end());

  std::ofstream file(argv[1], std::ios::binary);
  file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  file.close();
  if (!file) {
    std::cerr << "ico_pack: cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
