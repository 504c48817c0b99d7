#!/usr/bin/env python3
"""Checks the layers of the program, include by include.

The core is three layers, each including only C++ standard headers, the port
(port/host.h), the code page table (cp437/cp437.h) and the layers at or below it:

    screens/  ->  program/  ->  runtime/  ->  port/

Files and threads reach the core only through the port. A host (host/NAME/) includes the
port, the code page table, the shared host code (host/common/), the shared services
(host/speech/, and host/system/: one header per service of the operating system, whose
implementation host/posix/ or host/windows/ gives), the POSIX services (host/posix/) where
it runs on POSIX, and its own folder; never the core, and never another host.

    check_includes.py [SRC_DIR]      (default: the src/ beside this tool)

Prints one line per include that breaks the rules and exits 1 when there is any.
"""
import pathlib
import re
import sys

# Each core layer and the layers it may include.
LAYERS = {
    "runtime": ("runtime",),
    "program": ("program", "runtime"),
    "screens": ("screens", "program", "runtime"),
}
SHARED = ("port/host.h", "cp437/cp437.h")
# What every host may include beside its own folder; the POSIX services only where the host
# itself runs on a POSIX system.
HOST_SHARED = ("host/common/", "host/speech/", "host/system/")
POSIX_HOSTS = ("sdl", "sim", "web", "posix", "speech", "common")

STANDARD = set("""
algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv
chrono cinttypes climits clocale cmath compare complex concepts condition_variable coroutine
csetjmp csignal cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype
deque exception execution format forward_list functional initializer_list iomanip ios iosfwd
istream iterator latch limits list locale map memory memory_resource mutex new numbers numeric
optional ostream queue random ranges ratio regex scoped_allocator semaphore set shared_mutex
source_location span sstream stack stdexcept stop_token streambuf string string_view
syncstream system_error tuple type_traits typeindex typeinfo unordered_map unordered_set
utility valarray variant vector version
""".split())
# Standard, but the core's files and threads go through the port.
THROUGH_THE_PORT = {"filesystem", "fstream", "iostream", "thread", "future"}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def host_may_include(host: str, name: str) -> bool:
    if name in SHARED or name.startswith(f"host/{host}/"):
        return True
    if any(name.startswith(shared) for shared in HOST_SHARED):
        return True
    return name.startswith("host/posix/") and host in POSIX_HOSTS


def problems(src: pathlib.Path):
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        part = path.relative_to(src).parts
        layer = part[0] if part[0] in LAYERS else None
        host = part[1] if part[0] == "host" and len(part) > 2 else None
        if not (layer or host):
            continue
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            kind, name = match.groups()
            where = f"{path.relative_to(src)}:{number}: {kind}{name}{'>' if kind == '<' else kind}"
            if layer:
                if kind == "<" and name in THROUGH_THE_PORT:
                    yield f"{where}: the core reaches files and threads through the port"
                elif kind == "<" and name not in STANDARD:
                    yield f"{where}: the core includes only C++ standard headers"
                elif kind == '"' and not (name.split("/")[0] in LAYERS[layer] or name in SHARED):
                    below = ", ".join(LAYERS[layer])
                    yield f"{where}: {layer}/ includes only {below}/ and the port"
            elif kind == '"' and not host_may_include(host, name):
                yield (f"{where}: host/{host}/ includes only the port, host/common/, "
                       "the shared host services and its own folder")


def main() -> int:
    src = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).parents[2] / "src"
    found = list(problems(src))
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
