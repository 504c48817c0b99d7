#!/usr/bin/env python3
"""Asks the window manager to maximise a window, or to give that up, as its title bar's
button does: a _NET_WM_STATE message to the root window.

    python3 x_window_state.py WINDOW_ID add|remove
"""
import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import x_client_message  # noqa: E402

if __name__ == '__main__':
    action = {'add': 1, 'remove': 0}[sys.argv[2]]
    x_client_message.send(sys.argv[1], '_NET_WM_STATE',
                          [action, '_NET_WM_STATE_MAXIMIZED_VERT', '_NET_WM_STATE_MAXIMIZED_HORZ',
                           1], to_root=True)  # 1: asked by an application
