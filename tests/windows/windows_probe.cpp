// What the Windows tests ask of Windows itself (built with mingw, run under wine):
//
//   windows_probe.exe resources PROGRAM.exe
//     the program's resources, read through the calls Explorer uses:
//       version KEY VALUE   each string of the version information (U.S. English, Unicode),
//                           and "version fixed A.B.C.D" for the numeric file version
//       icons N             how many icons ExtractIconEx finds in the file
//       icon SIZE WxH       for each picture of the first icon group, the size Windows
//                           decodes when asked for that size
//       manifest dpiAwareness VALUE   what the manifest Windows reads at start (resource 1)
//                           declares of scaled displays, or "manifest none"
//   windows_probe.exe frame TITLE
//     "LEFT TOP RIGHT BOTTOM": how far the client area of the top-level window TITLE lies
//     inside the window's outer edges (the frame and title bar drawn around it); status 1
//     when there is no such window.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string narrow(const wchar_t* text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
  if (size > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
  return out;
}

void print_version(const wchar_t* path) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(path, &ignored);
  if (size == 0) {
    std::printf("version none\n");
    return;
  }
  std::vector<unsigned char> data(size);
  if (!GetFileVersionInfoW(path, 0, size, data.data())) {
    std::printf("version unreadable\n");
    return;
  }
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length)) {
    std::printf("version fixed %u.%u.%u.%u\n", HIWORD(fixed->dwFileVersionMS),
                LOWORD(fixed->dwFileVersionMS), HIWORD(fixed->dwFileVersionLS),
                LOWORD(fixed->dwFileVersionLS));
  }
  for (const wchar_t* key :
       {L"FileDescription", L"FileVersion", L"InternalName", L"OriginalFilename", L"ProductName",
        L"ProductVersion", L"LegalCopyright", L"CompanyName", L"Comments"}) {
    std::wstring query = std::wstring(L"\\StringFileInfo\\040904B0\\") + key;
    wchar_t* value = nullptr;
    if (VerQueryValueW(data.data(), query.c_str(), reinterpret_cast<void**>(&value), &length) &&
        length > 0) {
      std::printf("version %s %s\n", narrow(key).c_str(), narrow(value).c_str());
    }
  }
}

#pragma pack(push, 2)
struct GroupEntry {  // GRPICONDIRENTRY
  BYTE width, height, colours, reserved;
  WORD planes, bits;
  DWORD bytes;
  WORD id;
};
#pragma pack(pop)

void print_icons(const wchar_t* path) {
  std::printf("icons %u\n", ExtractIconExW(path, -1, nullptr, nullptr, 0));
  HMODULE module = LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  if (!module) return;
  // The first icon group, as Explorer takes it.
  const wchar_t* first = nullptr;
  EnumResourceNamesW(
      module, RT_GROUP_ICON,
      [](HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) -> BOOL {
        *reinterpret_cast<const wchar_t**>(found) = name;
        return FALSE;
      },
      reinterpret_cast<LONG_PTR>(&first));
  HRSRC group = first ? FindResourceW(module, first, RT_GROUP_ICON) : nullptr;
  const auto* header =
      group ? static_cast<const WORD*>(LockResource(LoadResource(module, group))) : nullptr;
  if (header) {
    const auto* entries = reinterpret_cast<const GroupEntry*>(header + 3);
    for (WORD i = 0; i < header[2]; ++i) {
      const int side = entries[i].width == 0 ? 256 : entries[i].width;
      HICON icon = static_cast<HICON>(LoadImageW(module, first, IMAGE_ICON, side, side, 0));
      ICONINFO info{};
      BITMAP bitmap{};
      if (icon && GetIconInfo(icon, &info) &&
          GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap)) {
        std::printf("icon %d %ldx%ld\n", side, bitmap.bmWidth, bitmap.bmHeight);
      } else {
        std::printf("icon %d undecodable\n", side);
      }
      if (info.hbmColor) DeleteObject(info.hbmColor);
      if (info.hbmMask) DeleteObject(info.hbmMask);
      if (icon) DestroyIcon(icon);
    }
  }
  FreeLibrary(module);
}

void print_manifest(const wchar_t* path) {
  HMODULE module = LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  HRSRC found = module ? FindResourceW(module, MAKEINTRESOURCEW(1), RT_MANIFEST) : nullptr;
  const char* data =
      found ? static_cast<const char*>(LockResource(LoadResource(module, found))) : nullptr;
  if (!data) {
    std::printf("manifest none\n");
  } else {
    const std::string text(data, SizeofResource(module, found));
    const auto start = text.find("<dpiAwareness");
    const auto open = text.find('>', start);
    const auto close = text.find("</dpiAwareness>", open);
    std::printf("manifest dpiAwareness %s\n",
                start == std::string::npos || close == std::string::npos
                    ? "(none)"
                    : text.substr(open + 1, close - open - 1).c_str());
  }
  if (module) FreeLibrary(module);
}

int print_frame(const wchar_t* title) {
  HWND window = FindWindowW(nullptr, title);
  RECT outer{}, client{};
  if (!window || !GetWindowRect(window, &outer) || !GetClientRect(window, &client)) return 1;
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  std::printf("%ld %ld %ld %ld\n", origin.x - outer.left, origin.y - outer.top,
              outer.right - origin.x - client.right, outer.bottom - origin.y - client.bottom);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring command = argc == 3 ? argv[1] : L"";
  if (command == L"resources") {
    print_version(argv[2]);
    print_icons(argv[2]);
    print_manifest(argv[2]);
    return 0;
  }
  if (command == L"frame") return print_frame(argv[2]);
  std::fprintf(stderr, "usage: windows_probe resources PROGRAM.exe | frame TITLE\n");
  return 2;
}
