#include "foundation/files/FileClassUnit.h"

#include "platform/StrUtils.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "foundation/fields/globtype.h"
#include "foundation/text/StringClassUnit.h"
#include "platform/CodePages.h"
#include "platform/FileUtils.h"
#include "platform/Streams.h"
#include "platform/SysUtils.h"
#include "platform/UiServices.h"

namespace {
constexpr std::int64_t kCopyBlock = 8192;

bool StartsTextIgnoringCase(const std::string& s, const std::string& prefix) {
  return s.size() >= prefix.size() && SameText(s.substr(0, prefix.size()), prefix);
}

// Both names are the same existing file (another spelling, a link): copying would empty it.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return std::filesystem::equivalent(NativePath(a), NativePath(b), ec) && !ec;
}
}  // namespace

bool FileClass::askUserForName(std::uint8_t fileMode, const std::string& defExt, const std::string& theFilter,
                               const std::string& dlgTitle, std::string& nameOfFile) {
  if (UiServices().AskFileName(fileMode == 0, defExt, theFilter, dlgTitle, nameOfFile)) return true;
  nameOfFile.clear();
  return false;
}

bool FileClass::openForWrite(TTextFile& f, const std::string& fileName, std::string& message) {
  f.Assign(fileName);
  if (f.Rewrite()) return true;
  message = "An error occurred while trying to open file " + fileName + ".";
  return false;
}

bool FileClass::writeStringList(TTextFile& f, const std::vector<std::string>* list) {
  if (!list) return true;
  for (const std::string& s : *list)
    if (!f.WriteLn(s)) return false;
  return true;
}

bool FileClass::writeHeader(TTextFile& f, const std::string& name, const std::string& content) {
  const std::string tag = UpperCase(name);
  return f.WriteLn("<" + tag + ">") && f.WriteLn(content) && f.WriteLn("</" + tag + ">");
}

bool FileClass::startData(TTextFile& f) { return f.WriteLn("<DATA>"); }
bool FileClass::endData(TTextFile& f) { return f.WriteLn("</DATA>"); }

void FileClass::readlnTrim(TTextFile& f, std::string& line) {
  f.ReadLn(line);
  line = Trim(line);
}

void FileClass::createFile(const std::string& fname) { TFileStream(NativePath(fname), fmCreate); }

bool FileClass::isValidFileName(const std::string& name) { return StringClass::isValidInFileName(Trim(name), true, true); }

std::string FileClass::extractFilePathUnix(const std::string& path) { return ExtractFilePath(path); }

std::string FileClass::extractFileNameUnix(const std::string& path) { return ExtractFileName(path); }

char FileClass::determineDirectoryDelimiter(const std::string& path, char preferredDelim) {
  const std::size_t p = path.find_last_of("/\\");
  return p == std::string::npos ? preferredDelim : path[p];
}

bool FileClass::comparePaths(const std::string& path1, const std::string& path2) {
  const char delim = determineDirectoryDelimiter(path1, '/');
  auto framed = [delim](std::string p) {
    if (p.empty() || p.front() != delim) p.insert(p.begin(), delim);
    if (p.back() != delim) p += delim;
    return p;
  };
  return SameText(framed(path1), framed(path2));
}

std::string FileClass::getRelativePath(const std::string& absPath, const std::string& root) {
  const std::string r = Trim(root);
  if (r.empty()) return absPath;
  const std::string path = Trim(absPath);
  const std::size_t p = path.find(r);
  if (p == std::string::npos) return absPath;
  std::size_t from = p + r.size();
  const char delim = determineDirectoryDelimiter(path, '\\');
  if (r.back() == delim && from > 0) --from;
  return path.substr(from);
}

std::string FileClass::getPathWithEndingSlash(const std::string& path, char preferredSlash) {
  std::string p = Trim(path);
  if (p.empty()) return p;
  const char slash = preferredSlash != '\0' ? preferredSlash : determineDirectoryDelimiter(p, '\0');
  if (slash != '\0' && p.back() != slash) p += slash;
  return p;
}

std::string FileClass::expressAsFullURLPath(const std::string& path, bool secure) {
  std::string p = Trim(path);
  if (!StartsTextIgnoringCase(p, "http://") && !StartsTextIgnoringCase(p, "https://"))
    p.insert(0, secure ? "https://" : "http://");
  if (p.back() != '/') p += '/';
  return p;
}

void CopyFileContents(const std::string& source, const std::string& destination) {
  std::string dest = destination;
  if (FileExists(dest) || DirectoryExists(dest)) dest = ExpandFileName(dest);
  if (DirectoryExists(dest)) dest += PathDelim + ExtractFileName(source);
  struct TCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  std::unique_ptr<std::FILE, TCloser> in(std::fopen(NativePath(source).c_str(), "rb"));
  if (!in) throw EFOpenError("Cannot open file " + source);
  std::unique_ptr<std::FILE, TCloser> out(std::fopen(NativePath(dest).c_str(), "wb"));
  if (!out) throw EFOpenError("Cannot create file " + dest);
  std::vector<char> block(kCopyBlock);
  for (;;) {
    const std::size_t got = std::fread(block.data(), 1, block.size(), in.get());
    // A short write (a full disk) raises instead of leaving a cut copy reported as done.
    if (got > 0 && std::fwrite(block.data(), 1, got, out.get()) != got) throw EWriteError("Stream write error");
    if (got < block.size()) break;
  }
  if (std::ferror(in.get())) throw EReadError("Stream read error");
  // Buffered bytes are written at closing; a failure there is a failed copy too.
  if (std::fclose(out.release()) != 0) throw EWriteError("Stream write error");
}

bool FileClass::copyFile(const std::string& source, const std::string& dest, bool overwriteReadOnly) {
  if (source == dest || SameFile(source, dest)) return FileExists(source);
  if (overwriteReadOnly && FileExists(dest)) FileSetReadOnly(dest, false);
  try {
    CopyFileContents(source, dest);
    return true;
  } catch (...) {
    return false;
  }
}

TKsFileType FileClass::GetFileTypeFromExt(const std::string& filename) {
  const std::string ext = ExtractFileExt(filename);
  if (ext.empty()) return KsMisc;
  for (int t = 0; t < KsFileTypeCount; ++t) {
    const auto type = static_cast<TKsFileType>(t);
    if (SameText(std::string(KsFileTypeRec(type).ext), ext)) return type;
  }
  return KsMisc;
}

bool FileClass::CheckFileAttrForSave(const std::string& theFileName, bool notifyUser) {
  if (!FileExists(theFileName) || !FileIsReadOnly(theFileName)) return true;
  if (notifyUser)
    ShowMessageDialog("Cannot save to file " + Trim(theFileName) + " -- File is marked in Windows as Read-Only",
                      mtWarning, mbOK, 0, mrOk, false);
  return false;
}

bool FileClass::PathOfFileExists(const std::string& theFileName) {
  return DirectoryExists(ExtractFilePath(theFileName));
}

std::string FileClass::GetFilenameWithoutLeadingForwardSlash(const std::string& theFileName) {
  return !theFileName.empty() && theFileName.front() == '/' ? theFileName.substr(1) : theFileName;
}

namespace {
const char* const kNotCreated = "Text file stream has not been created";
constexpr std::int32_t kMinBufferSize = 16;

// Splits text at the line break; with the default break a CR, an LF or the pair end a
// line. The last piece is a line when it is not empty, or always when the text was cut
// just before a break.
std::vector<std::string> SplitText(const std::string& text, const std::string& lineBreak, bool cutAtBreak) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  const std::size_t n = text.size();
  if (lineBreak == "\r\n") {
    for (std::size_t i = 0; i < n; ++i) {
      const char c = text[i];
      if (c != '\r' && c != '\n') continue;
      lines.push_back(text.substr(start, i - start));
      if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
      start = i + 1;
    }
  } else if (!lineBreak.empty()) {
    for (std::size_t p; (p = text.find(lineBreak, start)) != std::string::npos; start = p + lineBreak.size())
      lines.push_back(text.substr(start, p - start));
  }
  if (start < n || (cutAtBreak && start == n)) lines.push_back(text.substr(start));
  return lines;
}
}  // namespace

TTextFileStream::TTextFileStream(const std::string& aFileName, std::int32_t aBufferSize, TTextFileType aFileType)
    : FFileName(aFileName), FBufferSize(std::max(aBufferSize, kMinBufferSize)), FFileType(aFileType) {}

TTextFileStream::~TTextFileStream() {
  if (FWriting) {
    try {
      Flush();
    } catch (...) {
      // Cannot be reported from a destructor.
    }
  }
}

void TTextFileStream::ClearState() {
  FWideBuffer.clear();
  FOutBuffer.clear();
  FLeftoverBuffer.clear();
  FNextLine = 0;
  FValid = false;
  FWriting = false;
  FReadPos = 0;
  FReadSize = 0;
}

void TTextFileStream::SetFileType(TTextFileType fileType) {
  if (FValid) throw EStreamError("Cannot set text file type after stream has been opened");
  FFileType = fileType;
}

void TTextFileStream::Reset() {
  if (FWriting) Flush();
  FStream.reset();
  ClearState();
  FStream = std::make_unique<TFileStream>(NativePath(FFileName), fmOpenRead);
  FValid = true;
  unsigned char mark[3] = {};
  const std::int64_t got = FStream->Read(mark, 3);
  const bool le = got >= 2 && mark[0] == 0xFF && mark[1] == 0xFE;
  const bool be = got >= 2 && mark[0] == 0xFE && mark[1] == 0xFF;
  const bool utf8 = got >= 3 && mark[0] == 0xEF && mark[1] == 0xBB && mark[2] == 0xBF;
  std::int64_t skip = 0;
  if (FFileType == tftAuto) {
    FFileType = le ? tftUTF16LE : be ? tftUTF16BE : utf8 ? tftUTF8 : tftANSI;
    skip = le || be ? 2 : utf8 ? 3 : 0;
  } else if ((FFileType == tftUTF16LE && le) || (FFileType == tftUTF16BE && be)) {
    skip = 2;
  } else if (FFileType == tftUTF8 && utf8) {
    skip = 3;
  }
  FStream->SetPosition(skip);
  FReadPos = skip;
  FReadSize = FStream->Size();
}

void TTextFileStream::OpenForWriting(bool append) {
  if (FWriting) Flush();
  FStream.reset();
  ClearState();
  if (append && FileExists(FFileName)) {
    FStream = std::make_unique<TFileStream>(NativePath(FFileName), fmOpenReadWrite);
    if (FFileType == tftAuto) {
      unsigned char mark[3] = {};
      const std::int64_t got = FStream->Read(mark, 3);
      if (got >= 2 && mark[0] == 0xFF && mark[1] == 0xFE)
        FFileType = tftUTF16LE;
      else if (got >= 2 && mark[0] == 0xFE && mark[1] == 0xFF)
        FFileType = tftUTF16BE;
      else if (got >= 3 && mark[0] == 0xEF && mark[1] == 0xBB && mark[2] == 0xBF)
        FFileType = tftUTF8;
      else
        FFileType = tftANSI;
    }
    FStream->Seek(0, TSeekOrigin::soEnd);
  } else {
    FStream = std::make_unique<TFileStream>(NativePath(FFileName), fmCreate);
    if (FFileType == tftAuto) FFileType = tftUTF8;
    if (FFileType == tftUTF8) FStream->WriteBuffer("\xEF\xBB\xBF", 3);
    if (FFileType == tftUTF16LE) FStream->WriteBuffer("\xFF\xFE", 2);
    if (FFileType == tftUTF16BE) FStream->WriteBuffer("\xFE\xFF", 2);
  }
  FValid = true;
  FWriting = true;
}

void TTextFileStream::Rewrite() { OpenForWriting(false); }
void TTextFileStream::Append() { OpenForWriting(true); }

bool TTextFileStream::Eof() {
  if (!FStream) throw EStreamError(kNotCreated);
  if (FWriting) return FStream->Position() >= FStream->Size();
  return FReadPos >= FReadSize && FNextLine >= FWideBuffer.size();
}

std::string TTextFileStream::Encode(const std::string& text) const {
  switch (FFileType) {
    case tftUTF16LE: return EncodeText(text, TCodePage::cpUTF16LE);
    case tftUTF16BE: return EncodeText(text, TCodePage::cpUTF16BE);
    case tftANSI: return EncodeText(text, AnsiCodePage());
    default: return text;
  }
}

std::string TTextFileStream::Decode(const char* bytes, std::size_t count) const {
  switch (FFileType) {
    case tftUTF16LE: return DecodeText(bytes, count, TCodePage::cpUTF16LE);
    case tftUTF16BE: return DecodeText(bytes, count, TCodePage::cpUTF16BE);
    case tftANSI: return DecodeText(bytes, count, AnsiCodePage());
    default: return DecodeText(bytes, count, TCodePage::cpUTF8);
  }
}

void TTextFileStream::FillLines() {
  if (!FStream) throw EStreamError(kNotCreated);
  const std::size_t unit = static_cast<std::size_t>(UnitSize());
  const bool bigEndian = FFileType == tftUTF16BE;
  auto unitAt = [&](const std::string& s, std::size_t i) -> unsigned {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (unit == 1) return b0;
    const auto b1 = static_cast<unsigned char>(s[i + 1]);
    return bigEndian ? (b0 << 8 | b1) : (b1 << 8 | b0);
  };
  const bool defaultBreak = FLineBreak == "\r\n";
  const std::string encodedBreak = Encode(FLineBreak);

  std::string chunk;
  chunk.swap(FLeftoverBuffer);
  FReadPos += static_cast<std::int64_t>(chunk.size());
  auto readMore = [&](std::size_t want) {
    const std::size_t had = chunk.size();
    chunk.resize(had + want);
    const std::int64_t got = FStream->Read(chunk.data() + had, static_cast<std::int64_t>(want));
    chunk.resize(had + static_cast<std::size_t>(std::max<std::int64_t>(got, 0)));
    FReadPos += std::max<std::int64_t>(got, 0);
    return got > 0;
  };
  const auto size = static_cast<std::size_t>(FBufferSize);
  readMore(chunk.size() < size / 2 ? size - chunk.size() : size / 2);

  // Where the chunk can be cut: the start of its last line break, and the break's length.
  auto lastBreak = [&](std::size_t& cut, std::size_t& length) {
    const std::size_t whole = chunk.size() / unit * unit;
    if (defaultBreak) {
      std::size_t end = whole;
      // A CR at the very end may be the first half of a CR LF split between reads.
      if (end >= unit && unitAt(chunk, end - unit) == '\r') end -= unit;
      for (std::size_t p = end; p >= unit;) {
        p -= unit;
        const unsigned u = unitAt(chunk, p);
        if (u != '\r' && u != '\n') continue;
        if (u == '\n' && p >= unit && unitAt(chunk, p - unit) == '\r') {
          cut = p - unit;
          length = 2 * unit;
        } else {
          cut = p;
          length = unit;
        }
        return true;
      }
      return false;
    }
    if (encodedBreak.empty()) return false;
    for (std::size_t p = chunk.rfind(encodedBreak); p != std::string::npos;
         p = p == 0 ? std::string::npos : chunk.rfind(encodedBreak, p - 1)) {
      if (p % unit != 0) continue;
      cut = p;
      length = encodedBreak.size();
      return true;
    }
    return false;
  };

  bool cutAtBreak = false;
  if (FReadPos < FReadSize) {
    std::size_t cut = 0, length = 0;
    // A chunk without a line break grows until it holds one, so no byte is dropped.
    bool found = lastBreak(cut, length);
    while (!found && FReadPos < FReadSize && readMore(size)) found = lastBreak(cut, length);
    if (found && FReadPos < FReadSize) {  // else the file ended while growing: deliver it whole
      FLeftoverBuffer.assign(chunk, cut + length, std::string::npos);
      chunk.resize(cut);
      FReadPos -= static_cast<std::int64_t>(FLeftoverBuffer.size());
      cutAtBreak = true;
    }
  }
  if (FFileType == tftANSI && !FFoundNULLs && chunk.find('\0') != std::string::npos) FFoundNULLs = true;
  FWideBuffer = SplitText(Decode(chunk.data(), chunk.size()), FLineBreak, cutAtBreak);
  FNextLine = 0;
}

std::string& TTextFileStream::NextLine() {
  if (!FStream) throw EStreamError(kNotCreated);
  if (FWriting) throw EStreamError("Cannot read from write-only stream");
  while (FNextLine >= FWideBuffer.size()) {
    if (FReadPos >= FReadSize) throw EStreamError("End of file reached");
    FillLines();
  }
  return FWideBuffer[FNextLine];
}

std::string TTextFileStream::PeekLn() { return NextLine(); }

std::string TTextFileStream::ReadLn() {
  std::string line = std::move(NextLine());  // delivered lines are never read again
  ++FNextLine;
  return line;
}

void TTextFileStream::Write(const std::string& aString) {
  if (!FStream) throw EStreamError(kNotCreated);
  if (!FWriting) throw EStreamError("Cannot write to read-only stream");
  FOutBuffer += Encode(aString);
  if (FOutBuffer.size() > static_cast<std::size_t>(FBufferSize)) Flush();
}

void TTextFileStream::WriteLn(const std::string& aString) { Write(aString + FLineBreak); }

void TTextFileStream::Flush() {
  if (!FStream || !FWriting || FOutBuffer.empty()) return;
  FStream->WriteBuffer(FOutBuffer.data(), static_cast<std::int64_t>(FOutBuffer.size()));
  FOutBuffer.clear();
}
