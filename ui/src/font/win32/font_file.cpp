#include "font/font_file.h"

#include <cstdio>

#include <windows.h>

#include "font/win32/utf16.h"

namespace ui::font {

namespace {

// FreeType's own Windows file access takes file names in the ANSI code page, which cannot name
// every file (a user name outside it puts the user's font folder out of reach). The file is
// opened here by its UTF-16 name instead and read through a stream of FreeType's.

unsigned long readStream(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
  auto* file = static_cast<std::FILE*>(stream->descriptor.pointer);
  if (_fseeki64(file, static_cast<long long>(offset), SEEK_SET) != 0) return count == 0 ? 1 : 0;
  if (count == 0) return 0;  // a seek only: 0 is success
  return static_cast<unsigned long>(std::fread(buffer, 1, count, file));
}

// FreeType calls this when the face goes, and also when opening the face fails.
void closeStream(FT_Stream stream) {
  std::fclose(static_cast<std::FILE*>(stream->descriptor.pointer));
  delete stream;
}

}  // namespace

FT_Error openFontFile(FT_Library library, const std::string& path, FT_Long index, FT_Face* face) {
  const auto wide = toUtf16(path);
  if (!wide) return FT_Err_Cannot_Open_Resource;
  std::FILE* file = _wfopen(wide->c_str(), L"rb");
  if (file == nullptr) return FT_Err_Cannot_Open_Resource;
  long long size = -1;
  if (_fseeki64(file, 0, SEEK_END) == 0) size = _ftelli64(file);
  // FreeType counts stream sizes in an unsigned long: 32 bits on Windows.
  if (size < 0 || size > 0xFFFFFFFFll) {
    std::fclose(file);
    return size < 0 ? FT_Err_Cannot_Open_Resource : FT_Err_Invalid_Stream_Operation;
  }
  auto* stream = new FT_StreamRec{};
  stream->size = static_cast<unsigned long>(size);
  stream->descriptor.pointer = file;
  stream->read = readStream;
  stream->close = closeStream;
  FT_Open_Args args{};
  args.flags = FT_OPEN_STREAM;
  args.stream = stream;
  return FT_Open_Face(library, &args, index, face);
}

}  // namespace ui::font
