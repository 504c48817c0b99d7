#!/usr/bin/python3
"""Screenshots of vornak's web page in headless Chromium: the title, the menu, the ball with
an answer and the custom ball, in a desktop-sized and a phone-sized viewport.

    web_screenshots.py SITE_DIR OUT_DIR

Writes OUT_DIR/{desktop,phone,phone-landscape}-{title,menu,ball,custom}.png.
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


def main():
    site, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    for name, viewport in VIEWPORTS.items():
        take(os.path.abspath(site), os.path.abspath(out), name, viewport)
        print('%s done' % name)


if __name__ == '__main__':
    main()
