/*
 * Reads the FontSubstitutes registry key into pairs of family and substitute, each with its
 * character-set suffix removed. substitutesFor then filters that table for one family, comparing
 * names with the font map's familyKey. A key that cannot be opened or queried gives an empty
 * table.
 */
#include "font/installed/windows/font_substitutes.h"

#include <algorithm>

#include <windows.h>

#include "font/font_map.h"
#include "font/win32/utf16.h"

namespace ui::font {

namespace {

std::string withoutCharset(std::string name) {
  if (const auto comma = name.find(','); comma != std::string::npos) name.resize(comma);
  return name;
}

}  // namespace

std::vector<FontSubstitute> readFontSubstitutes() {
  std::vector<FontSubstitute> table;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes", 0,
                    KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
    return table;
  }
  DWORD values = 0, nameMax = 0, dataMax = 0;
  // The longest value name (in characters, without its terminator) and the largest data (in bytes)
  // size both buffers once, for every value.
  if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, &nameMax, &dataMax, nullptr,
                       nullptr) == ERROR_SUCCESS) {
    std::wstring name(nameMax + 1, L'\0');
    std::wstring data(dataMax / sizeof(wchar_t) + 1, L'\0');
    for (DWORD i = 0; i < values; ++i) {
      // RegEnumValueW overwrites both lengths with what it stored, so they are reset to the full
      // buffer sizes before each value.
      DWORD nameLength = DWORD(name.size()), dataBytes = DWORD(data.size() * sizeof(wchar_t)), type = 0;
      if (RegEnumValueW(key, i, name.data(), &nameLength, nullptr, &type, reinterpret_cast<BYTE*>(data.data()),
                        &dataBytes) != ERROR_SUCCESS ||
          type != REG_SZ) {
        continue;
      }
      // The data length can count terminating nulls; they are stripped so they do not become part
      // of the name.
      std::wstring_view value(data.data(), dataBytes / sizeof(wchar_t));
      while (!value.empty() && value.back() == L'\0') value.remove_suffix(1);
      auto family = toUtf8(std::wstring_view(name.data(), nameLength));
      auto substitute = toUtf8(value);
      if (!family || !substitute) continue;
      FontSubstitute s{withoutCharset(std::move(*family)), withoutCharset(std::move(*substitute))};
      // A name that was only a suffix, such as ",0", is empty by now and is dropped.
      if (!s.family.empty() && !s.substitute.empty()) table.push_back(std::move(s));
    }
  }
  RegCloseKey(key);
  return table;
}

std::vector<std::string> substitutesFor(const std::vector<FontSubstitute>& table, std::string_view family) {
  const std::string key = familyKey(family);
  std::vector<std::string> out;
  for (const FontSubstitute& s : table) {
    // Entries for other families are skipped, and so is one that names the family as its own
    // substitute.
    if (familyKey(s.family) != key || familyKey(s.substitute) == key) continue;
    // A substitute whose key is already in out is not added again, so the first spelling in the
    // registry wins.
    if (std::ranges::none_of(out, [&](const std::string& o) { return familyKey(o) == familyKey(s.substitute); })) {
      out.push_back(s.substitute);
    }
  }
  return out;
}

}  // namespace ui::font
