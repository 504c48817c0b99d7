"""Headless Chromium driven over the DevTools protocol, and a static web server: what the
browser tests of the web page need, on Debian's chromium and python3-websocket alone.

Run with /usr/bin/python3: another python3 first on PATH may not see Debian's module.
"""

import argparse
import base64
import functools
import http.server
import json
import os
import re
import shutil
import subprocess
import tempfile
import threading
import time
import urllib.request

import websocket


class BrowserError(Exception):
    pass


def run_case(description, cases, failure, name, build, files=()):
    """The whole main() of a browser test file: reads `CASE --site DIR [--FILE PATH for
    each of files] --replay VORNAK_REPLAY [--keep DIR]`, serves the site, runs
    cases[CASE](args, work) with args.url the server's and work a folder of its own
    (removed afterwards), and prints whether it passed. failure is the test's own
    exception; name goes into the work folder's name; build is the command that builds
    the page, named when it is missing. Returns the exit status: 0 passed, 1 not."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument('case', choices=sorted(cases))
    parser.add_argument('--site', required=True)
    for option in files:
        parser.add_argument('--' + option, required=True)
    parser.add_argument('--replay', required=True)
    parser.add_argument('--keep', help='where pictures of a failing step go')
    args = parser.parse_args()
    for option in ('replay', 'site') + tuple(files):
        setattr(args, option, os.path.abspath(getattr(args, option)))
    args.keep = args.keep and os.path.abspath(args.keep)
    if not os.path.isfile(os.path.join(args.site, 'vornak.wasm')):
        print('FAIL: no page in %s (%s builds it)' % (args.site, build))
        return 1
    work = tempfile.mkdtemp(prefix='vornak-%s-%s-' % (name, args.case))
    server = StaticServer(args.site)
    args.url = server.url
    started = time.monotonic()
    try:
        cases[args.case](args, work)
    except (failure, BrowserError) as fault:
        print('FAIL: %s: %s' % (args.case, fault))
        return 1
    finally:
        server.close()
        shutil.rmtree(work, ignore_errors=True)
    print('%s passed in %.1f s' % (args.case, time.monotonic() - started))
    return 0


class StaticServer:
    """Serves a folder on 127.0.0.1 at a free port (or the one given: the same site again
    after a pause), as any static server would: no special headers."""

    def __init__(self, folder, port=0):
        handler = functools.partial(_QuietHandler, directory=folder)
        self.httpd = http.server.ThreadingHTTPServer(('127.0.0.1', port), handler)
        self.url = 'http://127.0.0.1:%d/' % self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{'.wasm': 'application/wasm', '.js': 'text/javascript',
                             '.webmanifest': 'application/manifest+json'})

    def log_message(self, *args):
        pass


def read_port(process, pattern, name, seconds):
    """The port a browser started as `process` says it listens on, in the first line of its
    standard error that matches `pattern`; the browser is killed if none comes in time."""
    deadline = time.monotonic() + seconds
    seen = []
    while time.monotonic() < deadline:
        line = process.stderr.readline()
        if not line:
            break
        text = line.decode(errors='replace')
        seen.append(text)
        match = re.search(pattern, text)
        if match:
            return int(match.group(1))
    process.kill()
    raise BrowserError('%s did not start:\n%s' % (name, ''.join(seen[-20:])))


# DevTools modifier bits.
ALT, CTRL, META, SHIFT = 1, 2, 4, 8


class BrowserProcess:
    """What every browser driver here shares: a profile folder (its own unless given, then
    removed at close) kept across restart(), and its process's end: asked to close
    (_ask_to_close(), by default a SIGTERM), then killed if it has not within `close_seconds`."""

    close_seconds = 10

    def _ask_to_close(self):
        self.process.terminate()

    def stop(self):
        if self.process and self.process.poll() is None:
            self._ask_to_close()
            try:
                self.process.wait(self.close_seconds)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.process = None

    def restart(self):
        self.stop()
        self.launch()

    def close(self):
        self.stop()
        if self.own_profile:
            shutil.rmtree(self.profile, ignore_errors=True)


class Chromium(BrowserProcess):
    """One headless Chromium with a profile folder of its own (kept across restart())."""

    def __init__(self, profile=None, width=1024, height=768, autoplay=False,
                 block_storage=False):
        """`autoplay`: sound may start without a gesture (by default the browser's own
        policy holds); `block_storage`: the profile refuses every site's data, IndexedDB
        included."""
        self.profile = profile or tempfile.mkdtemp(prefix='vornak-chromium-')
        self.own_profile = profile is None
        self.size = (width, height)
        self.autoplay = autoplay
        self.process = None
        if block_storage:
            os.makedirs(os.path.join(self.profile, 'Default'), exist_ok=True)
            with open(os.path.join(self.profile, 'Default', 'Preferences'), 'w') as f:
                json.dump({'profile': {'default_content_setting_values': {'cookies': 2}}}, f)
        self.launch()

    def launch(self):
        binary = shutil.which('chromium') or shutil.which('chromium-browser')
        if binary is None:
            raise BrowserError('chromium is not on PATH (scripts/deps.sh installs it)')
        args = [binary, '--headless=new', '--remote-debugging-port=0',
                '--remote-allow-origins=*', '--user-data-dir=' + self.profile,
                '--no-first-run', '--no-default-browser-check', '--disable-extensions',
                '--disable-background-networking', '--disable-component-update',
                '--disable-sync', '--mute-audio',
                '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
                '--disable-backgrounding-occluded-windows',
                '--window-size=%d,%d' % self.size, 'about:blank']
        if self.autoplay:
            args.insert(-1, '--autoplay-policy=no-user-gesture-required')
        if os.geteuid() == 0:
            args.insert(1, '--no-sandbox')  # Chromium refuses to run as root otherwise
        env = dict(os.environ, TZ='UTC')
        self.process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.PIPE, env=env)
        self.port = self._read_port()
        threading.Thread(target=self._drain, daemon=True).start()

    def _read_port(self):
        return read_port(self.process, r'DevTools listening on ws://[^:]+:(\d+)/', 'chromium', 30)

    def _drain(self):
        for _ in self.process.stderr:
            pass

    def page(self):
        """The first tab, as a DevTools session."""
        with urllib.request.urlopen('http://127.0.0.1:%d/json/list' % self.port) as r:
            targets = json.load(r)
        for target in targets:
            if target.get('type') == 'page':
                return Page(target['webSocketDebuggerUrl'])
        raise BrowserError('chromium has no tab')

    def trace(self, seconds, categories):
        """The browser's trace events (all processes) of the next `seconds`."""
        with urllib.request.urlopen('http://127.0.0.1:%d/json/version' % self.port) as r:
            url = json.load(r)['webSocketDebuggerUrl']
        ws = websocket.create_connection(url, timeout=60, suppress_origin=True)
        try:
            ws.send(json.dumps({'id': 1, 'method': 'Tracing.start', 'params': {
                'traceConfig': {'includedCategories': categories},
                'transferMode': 'ReportEvents'}}))
            time.sleep(seconds)
            ws.send(json.dumps({'id': 2, 'method': 'Tracing.end'}))
            events = []
            while True:
                message = json.loads(ws.recv())
                if message.get('method') == 'Tracing.dataCollected':
                    events += message['params']['value']
                elif message.get('method') == 'Tracing.tracingComplete':
                    return events
        finally:
            ws.close()


class BrowserPage:
    """What every tab session here shares, on its own evaluate()."""

    def wait_for(self, expression, timeout=30, what=None, pause=0.02):
        """Polls `expression` until it is truthy; returns its value."""
        deadline = time.monotonic() + timeout
        while True:
            value = self.evaluate(expression)
            if value:
                return value
            if time.monotonic() > deadline:
                raise BrowserError('timed out waiting for %s' % (what or expression))
            time.sleep(pause)


class Page(BrowserPage):
    """A DevTools session with one tab."""

    def __init__(self, url):
        self.ws = websocket.create_connection(url, timeout=60, suppress_origin=True)
        self.next_id = 0
        self.events = []
        self.call('Page.enable')
        self.call('Runtime.enable')

    def call(self, method, **params):
        self.next_id += 1
        ident = self.next_id
        self.ws.send(json.dumps({'id': ident, 'method': method, 'params': params}))
        while True:
            message = json.loads(self.ws.recv())
            if message.get('id') == ident:
                if 'error' in message:
                    raise BrowserError('%s: %s' % (method, message['error']))
                return message.get('result', {})
            if 'method' in message:
                self.events.append(message)

    def evaluate(self, expression, wait=False):
        result = self.call('Runtime.evaluate', expression=expression, returnByValue=True,
                           awaitPromise=wait)
        if 'exceptionDetails' in result:
            details = result['exceptionDetails']
            text = details.get('exception', {}).get('description') or details.get('text')
            raise BrowserError('%s: %s' % (expression[:60], text))
        return result['result'].get('value')

    def before_scripts(self, source):
        self.call('Page.addScriptToEvaluateOnNewDocument', source=source)

    def navigate(self, url):
        self.call('Page.navigate', url=url)

    def reload(self):
        self.call('Page.reload', ignoreCache=False)

    def viewport(self, width, height, scale=1, mobile=False):
        self.call('Emulation.setDeviceMetricsOverride', width=width, height=height,
                  deviceScaleFactor=scale, mobile=mobile)

    def screenshot(self, path):
        data = self.call('Page.captureScreenshot', format='png')['data']
        with open(path, 'wb') as f:
            f.write(base64.b64decode(data))

    def key(self, key, code, text='', modifiers=0, virtual=0):
        """One key going down and up, as the keyboard would send it."""
        down = {'type': 'keyDown' if text else 'rawKeyDown', 'key': key, 'code': code,
                'modifiers': modifiers, 'windowsVirtualKeyCode': virtual,
                'nativeVirtualKeyCode': virtual}
        if text:
            down.update(text=text, unmodifiedText=text)
        self.call('Input.dispatchKeyEvent', **down)
        self.call('Input.dispatchKeyEvent', type='keyUp', key=key, code=code,
                  modifiers=modifiers, windowsVirtualKeyCode=virtual,
                  nativeVirtualKeyCode=virtual)

    def click(self, x, y):
        """The left mouse button, down and up at (x, y)."""
        for kind in ('mousePressed', 'mouseReleased'):
            self.call('Input.dispatchMouseEvent', type=kind, x=x, y=y, button='left',
                      buttons=1 if kind == 'mousePressed' else 0, clickCount=1)

    def emulate_touch(self):
        """A touch screen: coarse pointer, touch points, taps as touch events."""
        self.call('Emulation.setTouchEmulationEnabled', enabled=True, maxTouchPoints=5)

    def tap(self, x, y):
        """A finger down and up at (x, y), as a touch screen sends it."""
        point = [{'x': x, 'y': y, 'radiusX': 4, 'radiusY': 4, 'force': 1, 'id': 0}]
        self.call('Input.dispatchTouchEvent', type='touchStart', touchPoints=point)
        self.call('Input.dispatchTouchEvent', type='touchEnd', touchPoints=[])

    def set_file(self, selector, path):
        document = self.call('DOM.getDocument')['root']['nodeId']
        node = self.call('DOM.querySelector', nodeId=document, selector=selector)['nodeId']
        self.call('DOM.setFileInputFiles', nodeId=node, files=[path])

    def close(self):
        self.ws.close()
