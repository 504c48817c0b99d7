"""Pictures for the real-window proofs: vornak-replay's paletted PNG shots, xwd dumps of the
window, and the comparison of the two through the window's 4:3 scaling.

Standard library only, so the proofs run wherever python3 does.
"""

import operator
import struct
import zlib


class Shot:
    """A replay shot: `pixels` holds one attribute byte per picture pixel, row by row;
    `palette` the 16 colours in force as 3-byte RGB strings."""

    def __init__(self, width, height, pixels, palette):
        self.width, self.height = width, height
        self.pixels, self.palette = pixels, palette

    @property
    def cell_height(self):
        return 8 if self.height <= 200 else 16

    @property
    def attributes(self):
        """How many attributes the mode has: 4 in 320 x 200, 2 in 640 x 200, else 16."""
        return {(320, 200): 4, (640, 200): 2}.get((self.width, self.height), 16)

    @property
    def columns(self):
        return self.width // 8

    def row(self, y):
        return self.pixels[y * self.width:(y + 1) * self.width]

    def rgb_row(self, y):
        return b''.join(self.palette[a] for a in self.row(y))


def _unfilter(raw, width, height):
    """Undoes PNG's per-row filters for one byte per pixel."""
    out = bytearray(width * height)
    previous = bytes(width)
    stride = width + 1
    for y in range(height):
        kind = raw[y * stride]
        line = bytearray(raw[y * stride + 1:(y + 1) * stride])
        if kind == 1:
            for x in range(1, width):
                line[x] = (line[x] + line[x - 1]) & 255
        elif kind == 2:
            line = bytearray((a + b) & 255 for a, b in zip(line, previous))
        elif kind == 3:
            for x in range(width):
                left = line[x - 1] if x else 0
                line[x] = (line[x] + ((left + previous[x]) >> 1)) & 255
        elif kind == 4:
            for x in range(width):
                a = line[x - 1] if x else 0
                b = previous[x]
                c = previous[x - 1] if x else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        elif kind != 0:
            raise ValueError('unknown PNG filter %d' % kind)
        out[y * width:(y + 1) * width] = line
        previous = bytes(line)
    return bytes(out)


def load_shot(path):
    with open(path, 'rb') as f:
        data = f.read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError('%s is not a PNG file' % path)
    pos, idat, palette = 8, [], []
    width = height = 0
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            width, height, depth, colour_type, _, _, interlace = struct.unpack('>IIBBBBB', body)
            if (depth, colour_type, interlace) != (8, 3, 0):
                raise ValueError('%s is not an 8-bit paletted PNG' % path)
        elif kind == b'PLTE':
            palette = [body[i:i + 3] for i in range(0, length, 3)]
        elif kind == b'IDAT':
            idat.append(body)
        pos += 12 + length
    palette += [b'\x00\x00\x00'] * (256 - len(palette))
    return Shot(width, height, _unfilter(zlib.decompress(b''.join(idat)), width, height), palette)


class WindowDump:
    """An xwd dump of the window as rows of RGB bytes."""

    def __init__(self, data):
        h = struct.unpack('>25I', data[:100])
        header_size, self.width, self.height, byte_order = h[0], h[4], h[5], h[7]
        bits_per_pixel, self.bytes_per_line, ncolors = h[11], h[12], h[19]
        masks = h[14:17]
        # A window reaching past the screen's edge is dumped only as far as the screen goes.
        self.clipped = (self.width, self.height) != (h[20], h[21])
        if bits_per_pixel != 32:
            raise ValueError('xwd dump with %d bits per pixel' % bits_per_pixel)
        self.data = data
        self.start = header_size + ncolors * 12
        # Where each of red, green and blue sits among a pixel's four bytes.
        shifts = []
        for mask in masks:
            if mask not in (0xFF, 0xFF00, 0xFF0000, 0xFF000000):
                raise ValueError('xwd dump with colour mask %#x' % mask)
            shifts.append(mask.bit_length() // 8 - 1)
        self.channel_bytes = [s if byte_order == 0 else 3 - s for s in shifts]

    def rgb(self, x, y):
        at = self.start + y * self.bytes_per_line + 4 * x
        return bytes(self.data[at + c] for c in self.channel_bytes)


def band_thickness(picture_height):
    """The band of the border colour around the picture: 2.5 % of its height, rounded."""
    return (picture_height + 20) // 40


def picture_rectangle(window_width, window_height):
    """The largest 4:3 picture that fits the window with its band, centred."""
    for h in range(min(window_height, window_width * 3 // 4 + 1), 0, -1):
        w = (h * 8 + 3) // 6
        b = band_thickness(h)
        if w + 2 * b <= window_width and h + 2 * b <= window_height:
            return (window_width - w) // 2, (window_height - h) // 2, w, h
    return 0, 0, window_width, window_height


class Sampler:
    """Reads a picture of width x height back out of a window dump: each picture pixel from
    the window pixel at the centre of the area it is scaled to. At whole factors, and at any
    scale of 2 or more, that window pixel shows the picture pixel alone, whether the window
    scales sharply (area-weighted) or by the nearest pixel."""

    def __init__(self, window_width, window_height, width, height):
        self.width, self.height = width, height
        self.place = picture_rectangle(window_width, window_height)
        x0, y0, w, h = self.place
        self.window_rows = [y0 + (2 * y + 1) * h // (2 * height) for y in range(height)]
        columns = [x0 + (2 * x + 1) * w // (2 * width) for x in range(width)]
        self.columns = columns
        self._getters = {}

    def _getter(self, dump):
        key = tuple(dump.channel_bytes)
        if key not in self._getters:
            indices = [4 * x + c for x in self.columns for c in dump.channel_bytes]
            self._getters[key] = operator.itemgetter(*indices)
        return self._getters[key]

    def rgb_row(self, dump, y):
        """The RGB bytes of picture row y as the window shows it."""
        at = dump.start + self.window_rows[y] * dump.bytes_per_line
        return bytes(self._getter(dump)(dump.data[at:at + dump.bytes_per_line]))

    def bars_black(self, dump):
        """True when everything outside the picture and its band is black."""
        x0, y0, w, h = self.place
        b = band_thickness(h)
        x0, y0 = max(0, x0 - b), max(0, y0 - b)
        w = min(dump.width, self.place[0] + w + b) - x0
        h = min(dump.height, self.place[1] + h + b) - y0
        sides = list(range(0, x0)) + list(range(x0 + w, dump.width))
        whole = list(range(dump.width))
        for y in range(dump.height):
            xs = sides if y0 <= y < y0 + h else whole
            if not xs:
                continue
            at = dump.start + y * dump.bytes_per_line
            row = dump.data[at:at + dump.bytes_per_line]
            if any(row[4 * x + c] for x in xs for c in dump.channel_bytes):
                return False
        return True


class Difference:
    """What differs between a window dump and a shot, in picture pixels."""

    def __init__(self):
        self.count = 0
        self.box = None  # x0, y0, x1, y1, exclusive ends
        self.cells = {}  # (row, column) -> differing pixels
        self.pairs = {}  # (shot attribute, shown attribute or colour) -> pixels
        self.note = ''

    def add(self, shot, x, y, shown_rgb):
        self.count += 1
        if self.box is None:
            self.box = [x, y, x + 1, y + 1]
        else:
            b = self.box
            b[0], b[1] = min(b[0], x), min(b[1], y)
            b[2], b[3] = max(b[2], x + 1), max(b[3], y + 1)
        cell = (y // shot.cell_height + 1, x // 8 + 1)
        self.cells[cell] = self.cells.get(cell, 0) + 1
        expected = shot.pixels[y * shot.width + x]
        shown = [a for a in range(shot.attributes) if shot.palette[a] == shown_rgb]
        shown_name = 'attribute %s' % '/'.join(map(str, shown)) if shown else \
            'colour #%s (in no palette entry)' % shown_rgb.hex()
        key = ('attribute %d' % expected, shown_name)
        self.pairs[key] = self.pairs.get(key, 0) + 1

    def __bool__(self):
        return self.count > 0 or bool(self.note)

    def describe(self):
        if not self:
            return 'no difference'
        lines = []
        if self.note:
            lines.append(self.note)
        if self.count:
            x0, y0, x1, y1 = self.box
            lines.append('%d picture pixels differ, within x %d..%d, y %d..%d' %
                         (self.count, x0, x1 - 1, y0, y1 - 1))
            cells = sorted(self.cells.items(), key=lambda kv: (-kv[1], kv[0]))
            lines.append('text cells (row, column: pixels): ' + ', '.join(
                '%d,%d: %d' % (r, c, n) for (r, c), n in cells[:12]) +
                (' and %d more' % (len(cells) - 12) if len(cells) > 12 else ''))
            pairs = sorted(self.pairs.items(), key=lambda kv: -kv[1])
            lines.append('replay shows -> window shows: ' + '; '.join(
                '%s -> %s: %d' % (a, b, n) for (a, b), n in pairs[:6]))
        return '\n'.join(lines)


class Expectation:
    """A shot to look for in the window. `cursor_cell` (row, column) is the cell where the
    line editor's cursor blinks: its underline rows may show either the picture or one
    uniform colour (the cursor); everything else must be exact."""

    def __init__(self, shot, cursor_cell=None):
        self.shot = shot
        self.rows = [shot.rgb_row(y) for y in range(shot.height)]
        self.cursor_rows, self.cursor_x = set(), None
        if cursor_cell is not None:
            row, column = cursor_cell
            ch = shot.cell_height
            underline = max(1, ch // 8)
            self.cursor_rows = set(range(row * ch - underline, row * ch))
            self.cursor_x = (3 * (column - 1) * 8, 3 * column * 8)

    def row_matches(self, y, shown):
        expected = self.rows[y]
        if shown == expected:
            return True
        if y not in self.cursor_rows:
            return False
        a, b = self.cursor_x
        span = shown[a:b]
        return (shown[:a] == expected[:a] and shown[b:] == expected[b:] and
                span == span[:3] * ((b - a) // 3))

    def matches(self, dump, sampler):
        """True when the window shows the picture; stops at the first row that differs."""
        for y in range(self.shot.height):
            if not self.row_matches(y, sampler.rgb_row(dump, y)):
                return False
        return sampler.bars_black(dump)

    def difference(self, dump, sampler):
        """Everything that differs, for the report."""
        shot, diff = self.shot, Difference()
        for y in range(shot.height):
            shown = sampler.rgb_row(dump, y)
            if self.row_matches(y, shown):
                continue
            expected = self.rows[y]
            for x in range(shot.width):
                if shown[3 * x:3 * x + 3] != expected[3 * x:3 * x + 3]:
                    diff.add(shot, x, y, shown[3 * x:3 * x + 3])
        if not diff and not sampler.bars_black(dump):
            diff.note = 'the window outside the 4:3 picture and its band is not black'
        return diff


def write_png(path, width, height, rgb_rows):
    """Writes RGB rows as a plain PNG, for looking at a failure."""
    raw = b''.join(b'\x00' + row for row in rgb_rows)

    def chunk(kind, body):
        return (struct.pack('>I', len(body)) + kind + body +
                struct.pack('>I', zlib.crc32(kind + body) & 0xFFFFFFFF))

    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n')
        f.write(chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b'IDAT', zlib.compress(raw, 6)))
        f.write(chunk(b'IEND', b''))
