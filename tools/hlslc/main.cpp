// hlslc: compiles one HLSL entry point to Direct3D bytecode with the system's d3dcompiler_47.dll,
// loaded at run time. Built with mingw-w64 and run under Wine by scripts/windows/compile-shaders.
//   hlslc SOURCE.hlsl ENTRY TARGET OUTPUT
// TARGET is a shader model such as vs_4_0 or ps_4_0. Exit status 0 on success; otherwise the
// compiler's messages go to standard error and the status is 1.
#include <windows.h>
#include <d3dcompiler.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace {

int fail(const std::string& message) {
  std::fprintf(stderr, "hlslc: %s\n", message.c_str());
  return 1;
}

std::string text(ID3DBlob* blob) {
  if (!blob) return {};
  return std::string(static_cast<const char*>(blob->GetBufferPointer()), blob->GetBufferSize());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return fail("usage: hlslc SOURCE.hlsl ENTRY TARGET OUTPUT");
  const char* sourcePath = argv[1];
  const char* entry = argv[2];
  const char* target = argv[3];
  const char* outputPath = argv[4];

  std::ifstream in(sourcePath, std::ios::binary);
  if (!in) return fail(std::string("cannot read ") + sourcePath);
  std::string source{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};

  HMODULE compiler = LoadLibraryW(L"d3dcompiler_47.dll");
  if (!compiler) return fail("cannot load d3dcompiler_47.dll");
  auto compile = reinterpret_cast<pD3DCompile>(
      reinterpret_cast<void*>(GetProcAddress(compiler, "D3DCompile")));
  if (!compile) return fail("d3dcompiler_47.dll has no D3DCompile");

  ID3DBlob* code = nullptr;
  ID3DBlob* messages = nullptr;
  HRESULT hr = compile(source.data(), source.size(), sourcePath, nullptr, nullptr, entry, target,
                       D3DCOMPILE_ENABLE_STRICTNESS | D3DCOMPILE_OPTIMIZATION_LEVEL3, 0, &code,
                       &messages);
  std::string log = text(messages);
  if (messages) messages->Release();
  if (FAILED(hr) || !code) {
    char status[32];
    std::snprintf(status, sizeof status, "%#lx", static_cast<unsigned long>(hr));
    return fail(std::string(sourcePath) + ": " + entry + " (" + target + ") failed: " + status +
                (log.empty() ? "" : "\n" + log));
  }
  if (!log.empty()) std::fprintf(stderr, "%s", log.c_str());

  std::ofstream out(outputPath, std::ios::binary);
  out.write(static_cast<const char*>(code->GetBufferPointer()), std::streamsize(code->GetBufferSize()));
  code->Release();
  out.close();
  if (!out) return fail(std::string("cannot write ") + outputPath);
  return 0;
}
