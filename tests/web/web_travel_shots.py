#!/usr/bin/python3
"""Screenshots of vornak's page where it travels, in headless Chromium at 1024 x 768:

    web_travel_shots.py SITE_DIR SINGLE_FILE OUT_DIR

  one-file-start.png   vornak.html opened as a file: "Press any key to start", and the
                       line on where answ.dat is kept
  one-file-menu.png    the same at the main menu
  offline-menu.png     the served site after a first visit, reloaded with the server gone
                       and the network off, at the main menu
  folder-file.png      the site's index.html opened as a file
"""

import os
import shutil
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import browser  # noqa: E402
import travel_test  # noqa: E402
import web_test  # noqa: E402


def main():
    site, single, out = (os.path.abspath(a) for a in sys.argv[1:4])
    os.makedirs(out, exist_ok=True)
    work = tempfile.mkdtemp(prefix='vornak-travel-shots-')
    try:
        alone = os.path.join(work, 'vornak.html')
        shutil.copy(single, alone)
        session = web_test.Session('file://' + alone, work, 'one-file')
        try:
            session.page.wait_for("!!document.getElementById('storage-note')")
            session.screenshot(os.path.join(out, 'one-file-start.png'))
            session.start()
            session.await_trace(1)
            time.sleep(0.5)
            session.screenshot(os.path.join(out, 'one-file-menu.png'))
        finally:
            session.close()

        copy = os.path.join(work, 'site')
        shutil.copytree(site, copy)
        server = browser.StaticServer(copy)
        session = web_test.Session(server.url, work, 'offline')
        try:
            travel_test.await_worker(session.page, 'the service worker',
                                     lambda kept: len(kept) == 1)
            server.close()
            session.page.call('Network.enable')
            session.page.call('Network.emulateNetworkConditions', offline=True, latency=0,
                              downloadThroughput=-1, uploadThroughput=-1)
            session.reload()
            session.start()
            session.await_trace(1)
            time.sleep(0.5)
            session.screenshot(os.path.join(out, 'offline-menu.png'))
        finally:
            session.close()

        chromium = browser.Chromium()
        try:
            page = chromium.page()
            page.navigate('file://' + os.path.join(site, 'index.html'))
            time.sleep(1.5)
            page.screenshot(os.path.join(out, 'folder-file.png'))
        finally:
            chromium.close()
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    main()
