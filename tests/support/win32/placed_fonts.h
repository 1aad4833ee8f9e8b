#pragma once
// Fonts that the Windows font and text tests place themselves: Wine's own font folder is empty.
// Each test process works in a folder of its own under the temporary folder, removed at its end.
#include <filesystem>
#include <string>

namespace test_support {

// A fresh, empty folder for this process, named after `name`; its path has a character outside
// the ANSI code pages, as a user's name may.
std::filesystem::path scratchFolder(const std::string& name);

// A CJK TrueType collection of the build machine (two faces), reached through Wine's drive Z:.
std::filesystem::path hostCjkCollection();

// Writes the built-in face `number` (from 1) as a font file.
void writeBuiltinFont(int number, const std::filesystem::path& file);

}  // namespace test_support
