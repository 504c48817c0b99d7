"""Headless Firefox driven over WebDriver BiDi, on Debian's firefox-esr and python3-websocket
alone: the same calls as browser.py's Chromium and Page, for the tests that run the page in
both browsers.

Run with /usr/bin/python3: another python3 first on PATH may not see Debian's module.
"""

import base64
import json
import os
import shutil
import subprocess
import tempfile
import threading

import websocket

from browser import ALT, CTRL, META, SHIFT, BrowserError, BrowserPage, BrowserProcess, read_port

# The WebDriver code points of the keys the tests press by name.
KEYS = {
    'Enter': '\ue007', 'Escape': '\ue00c', 'Backspace': '\ue003', 'Tab': '\ue004',
    'ArrowLeft': '\ue012', 'ArrowUp': '\ue013', 'ArrowRight': '\ue014', 'ArrowDown': '\ue015',
    'Home': '\ue011', 'End': '\ue010', 'Insert': '\ue016', 'Delete': '\ue017',
    'PageUp': '\ue00e', 'PageDown': '\ue00f', 'Cancel': '\ue001', 'Pause': '\ue00b',
    'F10': '\ue03a',
}
MODIFIERS = ((SHIFT, '\ue008'), (CTRL, '\ue009'), (ALT, '\ue00a'), (META, '\ue03d'))

# Quiet: no first-run pages, no calls home. (The remote agent sets its own recommended
# preferences besides; the autoplay policy stays Firefox's own unless asked.)
QUIET_PREFERENCES = {
    'browser.shell.checkDefaultBrowser': False,
    'browser.startup.homepage_override.mstone': 'ignore',
    'browser.aboutwelcome.enabled': False,
    'datareporting.policy.dataSubmissionEnabled': False,
    'datareporting.healthreport.uploadEnabled': False,
    'toolkit.telemetry.reportingpolicy.firstRun': False,
    'app.update.disabledForTesting': True,
    'browser.safebrowsing.malware.enabled': False,
    'browser.safebrowsing.phishing.enabled': False,
    'browser.safebrowsing.downloads.remote.enabled': False,
    'network.captive-portal-service.enabled': False,
    'network.connectivity-service.enabled': False,
    'messaging-system.rsexperimentloader.enabled': False,
    'extensions.update.enabled': False,
    # A test machine has no sound card, and without one Firefox's audio contexts never
    # leave 'suspended'; its mock audio backend stands in for the card (the autoplay
    # policy still holds).
    'media.cubeb.force_mock_context': True,
}
AUTOPLAY_PREFERENCES = {'media.autoplay.default': 0, 'media.autoplay.block-webaudio': False}


class Firefox(BrowserProcess):
    """One headless Firefox with a profile folder of its own (kept across restart())."""

    def __init__(self, profile=None, width=1024, height=768, autoplay=False):
        """`autoplay`: sound may start without a gesture (by default the browser's own
        policy holds)."""
        self.profile = profile or tempfile.mkdtemp(prefix='vornak-firefox-')
        self.own_profile = profile is None
        self.size = (width, height)
        self.process = None
        self.errors = []  # the browser's own lines on stderr, the last few
        preferences = dict(QUIET_PREFERENCES, **(AUTOPLAY_PREFERENCES if autoplay else {}))
        with open(os.path.join(self.profile, 'user.js'), 'w') as f:
            for name, value in preferences.items():
                f.write('user_pref(%s, %s);\n' % (json.dumps(name), json.dumps(value)))
        self.launch()

    def launch(self):
        binary = shutil.which('firefox-esr') or shutil.which('firefox')
        if binary is None:
            raise BrowserError('firefox-esr is not on PATH (scripts/deps.sh installs it)')
        args = [binary, '--headless', '--remote-debugging-port=0', '--profile', self.profile,
                '--no-remote', 'about:blank']
        env = dict(os.environ, TZ='UTC', MOZ_HEADLESS_WIDTH=str(self.size[0]),
                   MOZ_HEADLESS_HEIGHT=str(self.size[1]), MOZ_CRASHREPORTER_DISABLE='1')
        self.process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.PIPE, env=env)
        self.port = self._read_port()
        threading.Thread(target=self._drain, daemon=True).start()

    def _read_port(self):
        return read_port(self.process, r'WebDriver BiDi listening on ws://[^:]+:(\d+)', 'firefox',
                         60)

    def _drain(self):
        for line in self.process.stderr:
            self.errors = (self.errors + [line.decode(errors='replace').rstrip()])[-50:]

    def page(self):
        """The first tab, in a BiDi session of its own."""
        return Page(self.port, self.size)

    close_seconds = 20

    def _ask_to_close(self):
        try:
            # Closed as the user closes it: the profile's storage written out.
            Page(self.port, self.size).send('browser.close')
        except (BrowserError, OSError, websocket.WebSocketException):
            self.process.terminate()


class Page(BrowserPage):
    """A BiDi session with the browser's first tab: what browser.Page offers, where the
    tests use it."""

    def __init__(self, port, size):
        self.ws = websocket.create_connection('ws://127.0.0.1:%d/session' % port, timeout=60,
                                              suppress_origin=True)
        self.next_id = 0
        self.log = []  # the page's console messages and uncaught errors
        self.call('session.new', capabilities={})
        self.call('session.subscribe', events=['log.entryAdded'])
        tree = self.call('browsingContext.getTree', maxDepth=0)
        self.context = tree['contexts'][0]['context']
        self.call('browsingContext.setViewport', context=self.context,
                  viewport={'width': size[0], 'height': size[1]})

    def send(self, method, **params):
        self.next_id += 1
        self.ws.send(json.dumps({'id': self.next_id, 'method': method, 'params': params}))
        return self.next_id

    def call(self, method, **params):
        ident = self.send(method, **params)
        while True:
            message = json.loads(self.ws.recv())
            if message.get('id') == ident:
                if message.get('type') == 'error':
                    raise BrowserError('%s: %s: %s' % (method, message.get('error'),
                                                       message.get('message')))
                return message.get('result', {})
            if message.get('method') == 'log.entryAdded':
                entry = message['params']
                self.log.append('%s: %s' % (entry.get('level'), entry.get('text')))

    def _evaluate(self, expression, ownership='none'):
        result = self.call('script.evaluate', expression=expression,
                           target={'context': self.context}, awaitPromise=True,
                           resultOwnership=ownership, userActivation=False)
        if result.get('type') == 'exception':
            details = result['exceptionDetails']
            raise BrowserError('%s: %s' % (expression[:60], details.get('text')))
        return result['result']

    def evaluate(self, expression, wait=False):
        """The expression's value (a promise's once settled), as JSON carries it."""
        value = self._evaluate('(async () => JSON.stringify((await (%s)) ?? null))()'
                               % expression)
        return json.loads(value['value'])

    def before_scripts(self, source):
        self.call('script.addPreloadScript', functionDeclaration='() => {\n%s\n}' % source)

    def navigate(self, url):
        self.call('browsingContext.navigate', context=self.context, url=url, wait='complete')

    def reload(self):
        self.call('browsingContext.reload', context=self.context, wait='complete')

    def screenshot(self, path):
        data = self.call('browsingContext.captureScreenshot', context=self.context)['data']
        with open(path, 'wb') as f:
            f.write(base64.b64decode(data))

    def key(self, key, code, text='', modifiers=0, virtual=0):
        """One key going down and up, with its modifiers held around it, as the keyboard
        sends it. (Firefox finds the code and key code from the key itself.)"""
        value = KEYS.get(key, key)
        held = [point for bit, point in MODIFIERS if modifiers & bit]
        actions = [{'type': 'keyDown', 'value': p} for p in held]
        actions += [{'type': 'keyDown', 'value': value}, {'type': 'keyUp', 'value': value}]
        actions += [{'type': 'keyUp', 'value': p} for p in reversed(held)]
        self.call('input.performActions', context=self.context,
                  actions=[{'type': 'key', 'id': 'keyboard', 'actions': actions}])

    def set_file(self, selector, path):
        node = self._evaluate('document.querySelector(%s)' % json.dumps(selector), 'root')
        self.call('input.setFiles', context=self.context,
                  element={'sharedId': node['sharedId']}, files=[path])

    def close(self):
        try:
            self.call('session.end')
        except (BrowserError, OSError, websocket.WebSocketException):
            pass
        self.ws.close()
