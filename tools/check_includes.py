#!/usr/bin/env python3
"""Checks the wall between the portable core and the hosts, include by include.

The core (presentation, flow, ball, responses, custom) includes only C++ standard headers,
its own headers, the port (host/host.h) and the code page table (cp437/cp437.h); files and
threads reach it only through the port. A host includes only the port, the hosts' own
headers and the code page table, never the core's.

    check_includes.py [SRC_DIR]      (default: the src/ beside this tool)

Prints one line per include that breaks the rules and exits 1 when there is any.
"""
import pathlib
import re
import sys

CORE = ("presentation", "flow", "ball", "responses", "custom")
SHARED = ("host/host.h", "cp437/cp437.h")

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


def problems(src: pathlib.Path):
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        part = path.relative_to(src).parts
        in_core = part[0] in CORE
        in_host = part[0] == "host" and len(part) > 2
        if not (in_core or in_host):
            continue
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            kind, name = match.groups()
            where = f"{path.relative_to(src)}:{number}: {kind}{name}{'>' if kind == '<' else kind}"
            if in_core:
                if kind == "<" and name in THROUGH_THE_PORT:
                    yield f"{where}: the core reaches files and threads through the port"
                elif kind == "<" and name not in STANDARD:
                    yield f"{where}: the core includes only C++ standard headers"
                elif kind == '"' and not (name.split("/")[0] in CORE or name in SHARED):
                    yield f"{where}: the core includes only its own headers and the port"
            elif kind == '"' and not (name.startswith("host/") or name in SHARED):
                yield f"{where}: a host includes only the port and the hosts' headers"


def main() -> int:
    src = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent / "src"
    found = list(problems(src))
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
