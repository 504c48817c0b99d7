"""Keys of their own for characters the X server's keyboard has none for, through Xlib itself
(ctypes), so the real-window tests need no Python X library.

xdotool types such a character on a spare key that it maps for the moment and maps back
10 ms after the press (--delay 40): a program that looks the key up any later, as on a
loaded machine, finds nothing there and gets no text, or the next such character's. Mapped
for good before the typing, the key means its character whenever it is looked up; like
xdotool's spare key, it is one the keyboard had left empty."""
import ctypes
import sys


def _keysym(character):
    code = ord(character)
    # Latin-1's keysyms are its code points; the rest of Unicode's are offset.
    return code if 0x20 <= code <= 0x7e or 0xa0 <= code <= 0xff else 0x1000000 + code


def bind_characters(text):
    """Maps each character of `text` that no key of DISPLAY's keyboard types to a key of its
    own, the empty keys from the lowest up; returns {character: keycode} of those mapped."""
    x = ctypes.cdll.LoadLibrary('libX11.so.6')
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XDisplayKeycodes.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                   ctypes.POINTER(ctypes.c_int)]
    x.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)
    x.XGetKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int,
                                      ctypes.POINTER(ctypes.c_int)]
    x.XChangeKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                         ctypes.POINTER(ctypes.c_ulong), ctypes.c_int]
    x.XFree.argtypes = [ctypes.c_void_p]
    x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x.XOpenDisplay(None)
    if not display:
        raise RuntimeError('cannot open the display')
    try:
        low, high, per_key = ctypes.c_int(), ctypes.c_int(), ctypes.c_int()
        x.XDisplayKeycodes(display, ctypes.byref(low), ctypes.byref(high))
        count = high.value - low.value + 1
        table = x.XGetKeyboardMapping(display, low.value, count, ctypes.byref(per_key))
        keys = [[table[k * per_key.value + j] for j in range(per_key.value)]
                for k in range(count)]
        x.XFree(table)
        known = {sym for syms in keys for sym in syms}
        empty = [low.value + k for k, syms in enumerate(keys) if not any(syms)]
        bound = {}
        for character in dict.fromkeys(text):
            sym = _keysym(character)
            if sym in known:
                continue
            if not empty:
                raise RuntimeError('no empty key left for %r' % character)
            bound[character] = empty.pop(0)
            x.XChangeKeyboardMapping(display, bound[character], 1,
                                     (ctypes.c_ulong * 1)(sym), 1)
            known.add(sym)
        x.XSync(display, 0)
        return bound
    finally:
        x.XCloseDisplay(display)


if __name__ == '__main__':
    # x_keymap.py TEXT: maps TEXT's characters, then says which keys it gave them.
    for character, keycode in bind_characters(sys.argv[1]).items():
        print('%s keycode %d' % (character, keycode))
