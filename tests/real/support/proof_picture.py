"""Pictures for the real-window proofs: vornak-replay's paletted PNG shots, dumps of the
window, and the comparison of the two through the window's 4:3 scaling.

PIL (python3-pil) reads and writes the pictures and ImageMagick reads xwd's dumps; run it
with /usr/bin/python3, which sees Debian's modules.
"""

import io
import operator
import re
import subprocess

from PIL import Image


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


def load_shot(path):
    with Image.open(path) as image:
        if image.format != 'PNG' or image.mode != 'P':
            raise ValueError('%s is not a paletted PNG' % path)
        flat = image.getpalette() or []
        palette = [bytes(flat[i:i + 3]) for i in range(0, len(flat) - 2, 3)]
        palette += [b'\x00\x00\x00'] * (256 - len(palette))
        return Shot(image.width, image.height, image.tobytes(), palette)


class WindowDump:
    """A picture of the window as rows of RGB bytes."""

    def __init__(self, image):
        self.image = image.convert('RGB')
        self.width, self.height = self.image.size
        self.bytes_per_line = 3 * self.width
        self.data = self.image.tobytes()


class DumpFailed(Exception):
    """The window could not be dumped (it went away, say); the message says why."""


def _other_window_went_away(window, error):
    """Whether xwd failed on a window other than the one asked for: it looks at every window
    of the screen, and one that another program closes meanwhile makes it give up."""
    found = re.search(r'BadWindow.*?Resource id in failed request:\s*(0x[0-9a-fA-F]+)', error,
                      re.S)
    return bool(found) and int(found.group(1), 16) != int(str(window), 0)


def dump_window(window, frame=None):
    """The window as the X server shows it: xwd's dump, read by ImageMagick. `frame` (left,
    top, right, bottom) is cut off its edges: a frame the program's toolkit draws itself
    around the client area, inside the X window (wine without a window manager)."""
    try:
        for _ in range(5):
            xwd = subprocess.run(['xwd', '-id', str(window), '-silent'], capture_output=True,
                                 timeout=60)
            error = xwd.stderr.decode(errors='replace').strip()
            if xwd.returncode == 0 or not _other_window_went_away(window, error):
                break
        if xwd.returncode != 0 or not xwd.stdout:
            raise DumpFailed('xwd: %s' % error)
        ppm = subprocess.run(['convert', 'xwd:-', 'ppm:-'], input=xwd.stdout,
                             capture_output=True, timeout=60)
    except subprocess.TimeoutExpired as timeout:
        raise DumpFailed('%s did not finish within 60 s' % timeout.cmd[0]) from None
    if ppm.returncode != 0:
        raise DumpFailed('convert: %s' % ppm.stderr.decode(errors='replace').strip())
    image = Image.open(io.BytesIO(ppm.stdout))
    if frame:
        left, top, right, bottom = frame
        image = image.crop((left, top, image.width - right, image.height - bottom))
    return WindowDump(image)


def load_dump(path):
    """A window dump that xwd wrote to a file, read by ImageMagick."""
    ppm = subprocess.run(['convert', 'xwd:' + path, 'ppm:-'], capture_output=True, timeout=60)
    if ppm.returncode != 0:
        raise DumpFailed('convert: %s' % ppm.stderr.decode(errors='replace').strip())
    return WindowDump(Image.open(io.BytesIO(ppm.stdout)))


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
        self._getter = operator.itemgetter(*[3 * x + c for x in columns for c in range(3)])

    def rgb_row(self, dump, y):
        """The RGB bytes of picture row y as the window shows it."""
        at = self.window_rows[y] * dump.bytes_per_line
        return bytes(self._getter(dump.data[at:at + dump.bytes_per_line]))

    def bars_black(self, dump):
        """True when everything outside the picture and its band is black."""
        x0, y0, w, h = self.place
        b = band_thickness(h)
        x0, y0 = max(0, x0 - b), max(0, y0 - b)
        x1 = min(dump.width, self.place[0] + w + b)
        y1 = min(dump.height, self.place[1] + h + b)
        bars = [(0, 0, x0, dump.height), (x1, 0, dump.width, dump.height),
                (x0, 0, x1, y0), (x0, y1, x1, dump.height)]
        return not any(dump.image.crop(bar).getbbox() for bar in bars
                       if bar[0] < bar[2] and bar[1] < bar[3])


def cells_differing(dump, shot, cells):
    """How many picture pixels of some text cells differ between a window dump and a shot,
    each read through the window's 4:3 scaling (Sampler). cells holds ROW, COLUMN, COUNT
    triples, one after the other: COUNT cells of text row ROW from column COLUMN on, both
    counted from 1."""
    sampler = Sampler(dump.width, dump.height, shot.width, shot.height)
    wrong = 0
    for row, column, count in zip(cells[0::3], cells[1::3], cells[2::3]):
        a, b = 3 * (column - 1) * 8, 3 * (column - 1 + count) * 8
        for y in range((row - 1) * shot.cell_height, row * shot.cell_height):
            shown, expected = sampler.rgb_row(dump, y)[a:b], shot.rgb_row(y)[a:b]
            wrong += sum(shown[i:i + 3] != expected[i:i + 3] for i in range(0, b - a, 3))
    return wrong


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
    """Writes RGB rows as a PNG, for looking at a failure."""
    Image.frombytes('RGB', (width, height), b''.join(rgb_rows)).save(path)
