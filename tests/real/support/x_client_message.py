"""Sends an X client message as a window manager or a desktop would, through Xlib itself
(ctypes), so the real-window tests need no Python X library."""
import ctypes
import sys

SUBSTRUCTURE = (1 << 19) | (1 << 20)  # SubstructureNotify and SubstructureRedirect


class _ClientMessage(ctypes.Structure):
    _fields_ = [('type', ctypes.c_int), ('serial', ctypes.c_ulong),
                ('send_event', ctypes.c_int), ('display', ctypes.c_void_p),
                ('window', ctypes.c_ulong), ('message_type', ctypes.c_ulong),
                ('format', ctypes.c_int), ('data', ctypes.c_long * 5)]


class _Event(ctypes.Union):
    _fields_ = [('xclient', _ClientMessage), ('pad', ctypes.c_long * 24)]


def send(win, message_type, data, to_root=False):
    """Sends `message_type` with `data` (atom names or numbers, up to five) about window
    `win`: to the window itself, or to the root window for the window manager."""
    x = ctypes.cdll.LoadLibrary('libX11.so.6')
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XFlush.argtypes = [ctypes.c_void_p]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x.XInternAtom.restype = ctypes.c_ulong
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                             ctypes.POINTER(_Event)]
    d = x.XOpenDisplay(None)
    if not d:
        sys.exit('cannot open the display')
    e = _Event()
    e.xclient.type = 33  # ClientMessage
    e.xclient.window = int(win)
    e.xclient.message_type = x.XInternAtom(d, message_type.encode(), 0)
    e.xclient.format = 32
    for i, value in enumerate(data):
        e.xclient.data[i] = x.XInternAtom(d, value.encode(), 0) if isinstance(value, str) else value
    target = x.XDefaultRootWindow(d) if to_root else int(win)
    x.XSendEvent(d, target, 0, SUBSTRUCTURE if to_root else 0, ctypes.byref(e))
    x.XFlush(d)
    x.XCloseDisplay(d)
