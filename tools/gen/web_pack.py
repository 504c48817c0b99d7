#!/usr/bin/python3
"""The web page's build steps that work on the finished site (build-web/site/):

    web_pack.py worker --site DIR --template FILE --version V
        writes DIR/service-worker.js from FILE: its cache is named for the version and a
        hash of every other file of the site, and it keeps all of them
    web_pack.py single --site DIR --out FILE
        writes the whole page as one HTML file: style and scripts inline, the wasm as
        base64 and the speaker's worklet as text, both in script elements of type
        text/plain that the page's script reads (travel.js)
    web_pack.py dist --site DIR --single FILE --version V --out DIR
        writes vornak-V-web.zip (the site in a folder vornak-V-web/, with the one-file page
        beside its files), vornak-V.html (the one-file page) and SHA256SUMS
"""

import argparse
import base64
import hashlib
import json
import os
import re
import sys
import zipfile

WORKER = 'service-worker.js'
SINGLE = 'vornak.html'


def site_files(site):
    """Every file of the site but the worker itself, sorted."""
    names = []
    for folder, _, files in os.walk(site):
        for name in files:
            path = os.path.relpath(os.path.join(folder, name), site).replace(os.sep, '/')
            if path != WORKER and path != SINGLE:
                names.append(path)
    return sorted(names)


def read(path, mode='rb'):
    with open(path, mode) as f:
        return f.read()


def write_if_changed(path, data):
    """Writes only a changed file, so that what depends on it is not made again."""
    if os.path.exists(path) and read(path) == data:
        return
    tmp = path + '.tmp'
    with open(tmp, 'wb') as f:
        f.write(data)
    os.replace(tmp, path)


def worker(args):
    names = site_files(args.site)
    digest = hashlib.sha256()
    for name in names:
        data = read(os.path.join(args.site, name))
        digest.update(b'%s\0%d\0' % (name.encode(), len(data)))
        digest.update(data)
    template = read(args.template, 'r')
    text = (template.replace("'@VERSION@'", json.dumps('%s-%s' % (args.version,
                                                                   digest.hexdigest()[:16])))
            .replace("'@FILES@'", json.dumps(['./'] + names)))
    if '@VERSION@' in text or '@FILES@' in text:
        sys.exit('web_pack.py: %s lacks its placeholders' % args.template)
    write_if_changed(os.path.join(args.site, WORKER), text.encode())


def inline_script(text, name):
    if re.search(r'</script', text, re.I):
        sys.exit('web_pack.py: %s holds "</script", which would end its element' % name)
    return text


def single(args):
    site = args.site
    page = read(os.path.join(site, 'index.html'), 'r')

    def style(match):
        return '<style>\n%s</style>' % read(os.path.join(site, match.group(1)), 'r')

    def script(match):
        name = match.group(1)
        return '<script>\n%s</script>' % inline_script(read(os.path.join(site, name), 'r'), name)

    def icon(match):
        name = match.group(2)
        kind = 'image/svg+xml' if name.endswith('.svg') else 'image/png'
        data = base64.b64encode(read(os.path.join(site, name))).decode()
        return '%sdata:%s;base64,%s"' % (match.group(1), kind, data)

    page = re.sub(r'<link rel="stylesheet" href="([^"]+)">', style, page)
    page = re.sub(r'<link rel="manifest"[^>]*>\n?', '', page)
    page = re.sub(r'(<link rel="icon"[^>]*href=")([^"]+)"', icon, page)
    wasm = base64.b64encode(read(os.path.join(site, 'vornak.wasm'))).decode()
    lines = '\n'.join(wasm[i:i + 120] for i in range(0, len(wasm), 120))
    worklet = inline_script(read(os.path.join(site, 'speaker-worklet.js'), 'r'),
                            'speaker-worklet.js')
    embedded = ('<script type="text/plain" id="vornak-wasm">\n%s\n</script>\n'
                '<script type="text/plain" id="vornak-worklet">\n%s</script>\n' % (lines, worklet))
    first = page.index('<script src=')
    page = page[:first] + embedded + page[first:]
    page = re.sub(r'<script src="([^"]+)"></script>', script, page)
    if re.search(r'(src|href)="(?!data:)[^"#]', page):
        sys.exit('web_pack.py: the one-file page still refers to a file')
    write_if_changed(args.out, page.encode())


ZIP_TIME = (1980, 1, 1, 0, 0, 0)  # the same bytes from the same site


def dist(args):
    os.makedirs(args.out, exist_ok=True)
    folder = 'vornak-%s-web' % args.version
    archive = os.path.join(args.out, folder + '.zip')
    entries = [(name, os.path.join(args.site, name)) for name in site_files(args.site)]
    entries.append((WORKER, os.path.join(args.site, WORKER)))
    entries.append((SINGLE, args.single))
    tmp = archive + '.tmp'
    with zipfile.ZipFile(tmp, 'w', zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        for name, path in sorted(entries):
            info = zipfile.ZipInfo('%s/%s' % (folder, name), ZIP_TIME)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            z.writestr(info, read(path))
    os.replace(tmp, archive)
    single_name = 'vornak-%s.html' % args.version
    write_if_changed(os.path.join(args.out, single_name), read(args.single))
    sums = ''.join('%s  %s\n' % (hashlib.sha256(read(os.path.join(args.out, n))).hexdigest(), n)
                   for n in (os.path.basename(archive), single_name))
    write_if_changed(os.path.join(args.out, 'SHA256SUMS'), sums.encode())
    print('%s\n%s\n%s' % (archive, os.path.join(args.out, single_name),
                          os.path.join(args.out, 'SHA256SUMS')))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    steps = parser.add_subparsers(dest='step', required=True)
    w = steps.add_parser('worker')
    w.add_argument('--site', required=True)
    w.add_argument('--template', required=True)
    w.add_argument('--version', required=True)
    s = steps.add_parser('single')
    s.add_argument('--site', required=True)
    s.add_argument('--out', required=True)
    d = steps.add_parser('dist')
    d.add_argument('--site', required=True)
    d.add_argument('--single', required=True)
    d.add_argument('--version', required=True)
    d.add_argument('--out', required=True)
    args = parser.parse_args()
    {'worker': worker, 'single': single, 'dist': dist}[args.step](args)


if __name__ == '__main__':
    main()
