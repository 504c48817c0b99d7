#!/usr/bin/env python3
"""Asks an X window to close as a window manager's close button does: WM_DELETE_WINDOW.

    python3 x_close_window.py WINDOW_ID
"""
import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import x_client_message  # noqa: E402


def close(win):
    x_client_message.send(win, 'WM_PROTOCOLS', ['WM_DELETE_WINDOW'])


if __name__ == '__main__':
    close(sys.argv[1])
