// Builds the 8 x 8 and 8 x 16 glyph tables of the 256 code page 437 codes.
//
//   font_gen <Uni2-VGA8.psf.gz> <Uni2-VGA16.psf.gz> <out.cpp>
//
// The glyphs come from the console fonts (PSF1 with a Unicode table), looked up through
// each code's Unicode character. Box-drawing lines and block elements are drawn here from
// their geometry, so that double lines are double and every line meets its neighbour at
// the cell edge. A glyph that one font lacks is taken from the other (rows doubled or
// halved); the few that both lack are drawn by hand below.
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cp437/cp437.h"

namespace {

using Glyph = std::vector<std::uint8_t>;  // one byte per row, leftmost pixel in the top bit

// ---------------------------------------------------------------------------------------
// PSF1 fonts

struct PsfFont {
  int height = 0;
  std::vector<Glyph> glyphs;
  std::map<char32_t, int> index;  // first glyph that shows a character

  std::optional<Glyph> find(char32_t ch) const {
    auto it = index.find(ch);
    if (it == index.end()) return std::nullopt;
    return glyphs[static_cast<std::size_t>(it->second)];
  }
};

std::vector<std::uint8_t> read_gzip(const std::string& path) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) throw std::runtime_error("cannot open " + path);
  std::vector<std::uint8_t> data;
  std::array<std::uint8_t, 4096> buffer{};
  for (;;) {
    int n = gzread(file, buffer.data(), static_cast<unsigned>(buffer.size()));
    if (n < 0) {
      gzclose(file);
      throw std::runtime_error("cannot read " + path);
    }
    if (n == 0) break;
    data.insert(data.end(), buffer.begin(), buffer.begin() + n);
  }
  gzclose(file);
  return data;
}

PsfFont load_psf1(const std::string& path, int expected_height) {
  const std::vector<std::uint8_t> data = read_gzip(path);
  if (data.size() < 4 || data[0] != 0x36 || data[1] != 0x04)
    throw std::runtime_error(path + ": not a PSF1 font");
  const int mode = data[2];
  PsfFont font;
  font.height = data[3];
  if (font.height != expected_height)
    throw std::runtime_error(path + ": glyphs are " + std::to_string(font.height) +
                             " rows high, expected " + std::to_string(expected_height));
  if ((mode & 0x02) == 0) throw std::runtime_error(path + ": no Unicode table");
  const std::size_t count = (mode & 0x01) != 0 ? 512 : 256;
  const std::size_t bitmap_end = 4 + count * static_cast<std::size_t>(font.height);
  if (data.size() < bitmap_end) throw std::runtime_error(path + ": truncated");
  for (std::size_t g = 0; g < count; ++g) {
    auto begin = data.begin() + static_cast<std::ptrdiff_t>(4 + g * font.height);
    font.glyphs.emplace_back(begin, begin + font.height);
  }
  // The table lists, glyph by glyph, the characters it shows, ended by 0xFFFF;
  // 0xFFFE starts combining sequences, which are of no use here.
  std::size_t glyph = 0;
  bool in_sequence = false;
  for (std::size_t i = bitmap_end; i + 1 < data.size() && glyph < count; i += 2) {
    const unsigned value = data[i] | (data[i + 1] << 8);
    if (value == 0xFFFF) {
      ++glyph;
      in_sequence = false;
    } else if (value == 0xFFFE) {
      in_sequence = true;
    } else if (!in_sequence) {
      font.index.emplace(static_cast<char32_t>(value), static_cast<int>(glyph));
    }
  }
  return font;
}

// ---------------------------------------------------------------------------------------
// Drawing from geometry

class Canvas {
 public:
  explicit Canvas(int height) : rows_(static_cast<std::size_t>(height), 0) {}
  int height() const { return static_cast<int>(rows_.size()); }
  void fill(int x0, int x1, int y0, int y1) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        rows_[static_cast<std::size_t>(y)] |= static_cast<std::uint8_t>(0x80 >> x);
  }
  void set(int x, int y) { fill(x, x, y, y); }
  Glyph glyph() const { return rows_; }

 private:
  Glyph rows_;
};

enum class Line : std::uint8_t { None, Single, Double };

struct Arms {
  Line up = Line::None, down = Line::None, left = Line::None, right = Line::None;
};

struct BoxChar {
  char32_t ch;
  Arms arms;
};

constexpr Line N = Line::None, S = Line::Single, D = Line::Double;

// Up, down, left, right.
constexpr std::array<BoxChar, 40> kBoxChars = {{
    {0x2500, {N, N, S, S}}, {0x2502, {S, S, N, N}}, {0x250C, {N, S, N, S}}, {0x2510, {N, S, S, N}},
    {0x2514, {S, N, N, S}}, {0x2518, {S, N, S, N}}, {0x251C, {S, S, N, S}}, {0x2524, {S, S, S, N}},
    {0x252C, {N, S, S, S}}, {0x2534, {S, N, S, S}}, {0x253C, {S, S, S, S}}, {0x2550, {N, N, D, D}},
    {0x2551, {D, D, N, N}}, {0x2552, {N, S, N, D}}, {0x2553, {N, D, N, S}}, {0x2554, {N, D, N, D}},
    {0x2555, {N, S, D, N}}, {0x2556, {N, D, S, N}}, {0x2557, {N, D, D, N}}, {0x2558, {S, N, N, D}},
    {0x2559, {D, N, N, S}}, {0x255A, {D, N, N, D}}, {0x255B, {S, N, D, N}}, {0x255C, {D, N, S, N}},
    {0x255D, {D, N, D, N}}, {0x255E, {S, S, N, D}}, {0x255F, {D, D, N, S}}, {0x2560, {D, D, N, D}},
    {0x2561, {S, S, D, N}}, {0x2562, {D, D, S, N}}, {0x2563, {D, D, D, N}}, {0x2564, {N, S, D, D}},
    {0x2565, {N, D, S, S}}, {0x2566, {N, D, D, D}}, {0x2567, {S, N, D, D}}, {0x2568, {D, N, S, S}},
    {0x2569, {D, N, D, D}}, {0x256A, {S, S, D, D}}, {0x256B, {D, D, S, S}}, {0x256C, {D, D, D, D}},
}};

struct Span {
  int from, to;  // inclusive
};

// Where the strokes lie, in the style of the console fonts: vertical lines two pixels wide,
// horizontal lines one pixel high; a double line is two such strokes with a gap between.
struct Strokes {
  Span single_column{3, 4};
  Span left_column{1, 2}, right_column{5, 6};
  Span single_row, top_row, bottom_row;
  explicit Strokes(int height) {
    const int centre = height == 8 ? 4 : 7;  // where the fonts draw ─
    single_row = {centre, centre};
    top_row = {centre - 1, centre - 1};
    bottom_row = {centre + 1, centre + 1};
  }
};

bool present(Line line) {
  return line != Line::None;
}

Line strongest(Line a, Line b) {
  return a > b ? a : b;
}

// Joins follow the usual rules of box drawing: single lines meet at the centre; a double
// line that turns keeps its outer stroke round the outside and its inner stroke round the
// inside; a single line ending on a double one stops at the near stroke when it runs on
// past, else at the far one; crossing lines of different kinds run straight through.
Glyph draw_box(const Arms& a, int height) {
  Canvas c(height);
  const Strokes s(height);
  const int bottom = height - 1;
  const Line across = strongest(a.left, a.right);
  const Line along = strongest(a.up, a.down);

  auto vertical = [&](Span column, int end_of_up, int start_of_down) {
    if (present(a.up)) c.fill(column.from, column.to, 0, end_of_up);
    if (present(a.down)) c.fill(column.from, column.to, start_of_down, bottom);
  };
  auto horizontal = [&](Span row, int end_of_left, int start_of_right) {
    if (present(a.left)) c.fill(0, end_of_left, row.from, row.to);
    if (present(a.right)) c.fill(start_of_right, 7, row.from, row.to);
  };

  const bool both_across = present(a.left) && present(a.right);
  const bool both_along = present(a.up) && present(a.down);

  // The vertical strokes.
  if (along == Line::Single) {
    if (across == Line::Double) {
      vertical(s.single_column, both_across && !present(a.down) ? s.top_row.to : s.bottom_row.to,
               both_across && !present(a.up) ? s.bottom_row.from : s.top_row.from);
    } else {
      vertical(s.single_column, s.single_row.to, s.single_row.from);
    }
  } else if (along == Line::Double) {
    if (across == Line::Double) {
      vertical(s.left_column, present(a.left) ? s.top_row.to : s.bottom_row.to,
               present(a.left) ? s.bottom_row.from : s.top_row.from);
      vertical(s.right_column, present(a.right) ? s.top_row.to : s.bottom_row.to,
               present(a.right) ? s.bottom_row.from : s.top_row.from);
    } else {
      vertical(s.left_column, s.single_row.to, s.single_row.from);
      vertical(s.right_column, s.single_row.to, s.single_row.from);
    }
  }

  // The horizontal strokes.
  if (across == Line::Single) {
    if (along == Line::Double) {
      horizontal(s.single_row,
                 both_along && !present(a.right) ? s.left_column.to : s.right_column.to,
                 both_along && !present(a.left) ? s.right_column.from : s.left_column.from);
    } else {
      horizontal(s.single_row, s.single_column.to, s.single_column.from);
    }
  } else if (across == Line::Double) {
    if (along == Line::Double) {
      horizontal(s.top_row, present(a.up) ? s.left_column.to : s.right_column.to,
                 present(a.up) ? s.right_column.from : s.left_column.from);
      horizontal(s.bottom_row, present(a.down) ? s.left_column.to : s.right_column.to,
                 present(a.down) ? s.right_column.from : s.left_column.from);
    } else {
      horizontal(s.top_row, s.single_column.to, s.single_column.from);
      horizontal(s.bottom_row, s.single_column.to, s.single_column.from);
    }
  }
  return c.glyph();
}

// Shades repeat every 4 columns and 2 rows, so they tile across cells of either height.
bool shade_ink(char32_t ch, int x, int y) {
  const bool light = (y % 2 == 0) ? (x % 4 == 3) : (x % 4 == 1);
  switch (ch) {
    case 0x2591:
      return light;
    case 0x2592:
      return (x + y) % 2 == 1;
    default:  // 0x2593
      return !light;
  }
}

std::optional<Glyph> draw_block(char32_t ch, int height) {
  Canvas c(height);
  const int half = height / 2;
  switch (ch) {
    case 0x2580:  // ▀
      c.fill(0, 7, 0, half - 1);
      break;
    case 0x2584:  // ▄
      c.fill(0, 7, half, height - 1);
      break;
    case 0x2588:  // █
      c.fill(0, 7, 0, height - 1);
      break;
    case 0x258C:  // ▌
      c.fill(0, 3, 0, height - 1);
      break;
    case 0x2590:  // ▐
      c.fill(4, 7, 0, height - 1);
      break;
    case 0x2591:
    case 0x2592:
    case 0x2593:
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < 8; ++x)
          if (shade_ink(ch, x, y)) c.set(x, y);
      break;
    case 0x25A0:  // ■, centred
      if (height == 8)
        c.fill(2, 5, 2, 5);
      else
        c.fill(1, 6, 5, 10);
      break;
    default:
      return std::nullopt;
  }
  return c.glyph();
}

std::optional<Glyph> draw_procedural(char32_t ch, int height) {
  for (const BoxChar& box : kBoxChars)
    if (box.ch == ch) return draw_box(box.arms, height);
  return draw_block(ch, height);
}

// ---------------------------------------------------------------------------------------
// Drawn by hand: what neither font has, and 8 x 8 forms where halving the 8 x 16 glyph
// would run its lines together.

struct HandDrawn {
  char32_t ch;
  int height;
  Glyph rows;
};

const std::vector<HandDrawn>& hand_drawn() {
  static const std::vector<HandDrawn> glyphs = {
      {0x25BA, 8, {0x80, 0xE0, 0xF8, 0xFE, 0xF8, 0xE0, 0x80, 0x00}},  // ►
      {0x25C4, 8, {0x02, 0x0E, 0x3E, 0xFE, 0x3E, 0x0E, 0x02, 0x00}},  // ◄
      {0x25BA,
       16,
       {0x00, 0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE, 0xFC, 0xF8, 0xF0, 0xE0, 0xC0, 0x80, 0x00,
        0x00}},
      {0x25C4,
       16,
       {0x00, 0x02, 0x06, 0x0E, 0x1E, 0x3E, 0x7E, 0xFE, 0x7E, 0x3E, 0x1E, 0x0E, 0x06, 0x02, 0x00,
        0x00}},
      {0x2261, 8, {0x00, 0x7E, 0x00, 0x7E, 0x00, 0x7E, 0x00, 0x00}},  // ≡
  };
  return glyphs;
}

std::optional<Glyph> find_hand_drawn(char32_t ch, int height) {
  for (const HandDrawn& g : hand_drawn())
    if (g.ch == ch && g.height == height) return g.rows;
  return std::nullopt;
}

Glyph double_rows(const Glyph& g) {
  Glyph out;
  for (std::uint8_t row : g) {
    out.push_back(row);
    out.push_back(row);
  }
  return out;
}

Glyph halve_rows(const Glyph& g) {
  Glyph out;
  for (std::size_t y = 0; y + 1 < g.size(); y += 2)
    out.push_back(static_cast<std::uint8_t>(g[y] | g[y + 1]));
  return out;
}

bool has_ink(const Glyph& g) {
  for (std::uint8_t row : g)
    if (row != 0) return true;
  return false;
}

// Codes that show nothing: the null, the space and the non-breaking space.
bool blank_code(int code) {
  return code == 0x00 || code == 0x20 || code == 0xFF;
}

struct GlyphSets {
  std::array<Glyph, 256> small;  // 8 x 8
  std::array<Glyph, 256> large;  // 8 x 16
};

GlyphSets build(const PsfFont& font8, const PsfFont& font16) {
  GlyphSets sets;
  for (int code = 0; code < 256; ++code) {
    const char32_t ch = vornak::cp437_to_unicode(static_cast<std::uint8_t>(code));
    Glyph& small = sets.small[static_cast<std::size_t>(code)];
    Glyph& large = sets.large[static_cast<std::size_t>(code)];
    if (blank_code(code)) {
      small.assign(8, 0);
      large.assign(16, 0);
      continue;
    }
    auto pick = [&](int height, const PsfFont& own, const PsfFont& other) -> Glyph {
      if (auto g = draw_procedural(ch, height)) return *g;
      if (auto g = own.find(ch)) return *g;
      if (auto g = find_hand_drawn(ch, height)) return *g;
      if (auto g = other.find(ch)) return height == 8 ? halve_rows(*g) : double_rows(*g);
      throw std::runtime_error("no glyph for code " + std::to_string(code));
    };
    small = pick(8, font8, font16);
    large = pick(16, font16, font8);
    if (!has_ink(small) || !has_ink(large))
      throw std::runtime_error("blank glyph for code " + std::to_string(code));
  }
  return sets;
}

void write_table(std::ostream& out, const char* name, const std::array<Glyph, 256>& glyphs,
                 int height) {
  out << "const std::array<std::array<std::uint8_t, " << height << ">, 256> " << name << " = {{\n";
  for (int code = 0; code < 256; ++code) {
    out << "    {{";
    const Glyph& g = glyphs[static_cast<std::size_t>(code)];
    for (int y = 0; y < height; ++y) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02X", g[static_cast<std::size_t>(y)]);
      out << (y == 0 ? "" : ", ") << hex;
    }
    char comment[16];
    std::snprintf(comment, sizeof comment, "0x%02X", code);
    out << "}},  // " << comment << "\n";
  }
  out << "}};\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: font_gen <Uni2-VGA8.psf.gz> <Uni2-VGA16.psf.gz> <out.cpp>\n";
    return 2;
  }
  try {
    const PsfFont font8 = load_psf1(argv[1], 8);
    const PsfFont font16 = load_psf1(argv[2], 16);
    const GlyphSets sets = build(font8, font16);
    const std::string path = argv[3];
    const std::string temporary = path + ".tmp";
    {
      std::ofstream out(temporary);
      out << "// Generated by font_gen from the console fonts. Do not edit.\n"
             "#include \"runtime/screen/font.h\"\n\n"
             "namespace vornak::font_tables {\n\n";
      write_table(out, "kGlyphs8x8", sets.small, 8);
      out << "\n";
      write_table(out, "kGlyphs8x16", sets.large, 16);
      out << "\n}  // namespace vornak::font_tables\n";
      if (!out) throw std::runtime_error("cannot write " + temporary);
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0)
      throw std::runtime_error("cannot write " + path);
  } catch (const std::exception& e) {
    std::cerr << "font_gen: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
