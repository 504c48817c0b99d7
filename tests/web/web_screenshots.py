#!/usr/bin/python3
"""Screenshots of vornak's web page in headless Chromium: the title, the menu, the ball with
an answer and the custom ball, in a desktop-sized and a phone-sized viewport; and the page
around the program: the start screen on a desktop and on a phone (a touch screen), the calm
title, the notice of a browser that refuses storage, and the end on a phone.

    web_screenshots.py SITE_DIR OUT_DIR

Writes OUT_DIR/{desktop,phone,phone-landscape}-{title,menu,ball,custom}.png and
OUT_DIR/{start-desktop,start-phone,calm-title,storage-refused,end-phone}.png.
"""

import os
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(ROOT, 'tests', 'web'))

import browser  # noqa: E402
import web_test  # noqa: E402

VIEWPORTS = {
    'desktop': (1024, 768, 1, False),
    'phone': (390, 844, 2, True),
    'phone-landscape': (844, 390, 2, True),
}
# The road to each picture: the lines typed at each wait, and the picture taken at the wait
# named.
ROAD = ['b', 'is it going to rain', 'q', 'c', 'a', '4', '14', 'b', '300', '50', 'c']
SHOTS = {1: 'menu', 3: 'ball', 12: 'custom'}


def take(site, out, name, viewport):
    width, height, scale, mobile = viewport
    server = browser.StaticServer(site)
    session = web_test.Session(server.url, out, name, width=width, height=height)
    try:
        session.page.viewport(width, height, scale, mobile)
        session.page.reload()
        time.sleep(0.3)
        session.await_start_note()
        session.start()
        time.sleep(6)  # the title's lines are up
        session.screenshot(os.path.join(out, '%s-title.png' % name))
        for n, line in enumerate(ROAD + [''], 1):
            session.await_trace(n)
            if n in SHOTS:
                time.sleep(0.3)
                session.screenshot(os.path.join(out, '%s-%s.png' % (name, SHOTS[n])))
            if n > max(SHOTS):
                break
            web_test.type_line(session.page, line)
    finally:
        session.close()
        server.close()


def page_screens(site, out):
    """The start and end screens, the calm title and the storage notice."""
    server = browser.StaticServer(site)
    shot = lambda session, name: session.screenshot(os.path.join(out, name + '.png'))
    try:
        session = web_test.Session(server.url, out, 'start-desktop')
        try:
            shot(session, 'start-desktop')
            session.page.evaluate("document.getElementById('calm').click()")
            session.start()
            # The title's background cycles from the start: a moment when it is not black.
            session.page.wait_for('%s !== 0' % web_test.BACKGROUND_COLOUR, timeout=5)
            shot(session, 'calm-title')
        finally:
            session.close()
        session = web_test.Session(server.url, out, 'storage', block_storage=True)
        try:
            shot(session, 'storage-refused')
        finally:
            session.close()
        session = web_test.Session(server.url, out, 'phone', width=390, height=844, touch=True)
        try:
            shot(session, 'start-phone')
            session.page.tap(195, 12)
            for n, line in enumerate(['b', 'is it going to rain', 'n'], 1):
                session.await_trace(n)
                web_test.type_on_screen_keyboard(session.page, line + '\n')
            session.page.wait_for("!document.getElementById('again').hidden", what='the end')
            time.sleep(0.3)
            shot(session, 'end-phone')
        finally:
            session.close()
    finally:
        server.close()


def main():
    site, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    page_screens(os.path.abspath(site), os.path.abspath(out))
    print('page screens done')
    for name, viewport in VIEWPORTS.items():
        take(os.path.abspath(site), os.path.abspath(out), name, viewport)
        print('%s done' % name)


if __name__ == '__main__':
    main()
