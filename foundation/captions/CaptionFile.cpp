#include "foundation/captions/CaptionFile.h"

#include <expat.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/captions/CaptionLists.h"
#include "foundation/math/StreamCodecs.h"
#include "foundation/numtext/NumberFormat.h"
#include "foundation/text/StringClassUnit.h"
#include "platform/FileUtils.h"
#include "platform/ProgramPath.h"
#include "platform/Streams.h"

namespace {
constexpr std::string_view kCaptionFilePrefix = "KsLang_";
constexpr std::string_view kCaptionFileSuffix = "EN.BIN";

// ---- Process-wide state ----

struct TCaptionState {
  std::recursive_mutex mutex;
  std::unique_ptr<TKsCaptionList> list;           // guarded by mutex
  std::atomic<TKsCaptionList*> published{nullptr};  // set once the list is loaded
  std::string directory;
  std::string fileName;
  std::string programFolderOverride;
  std::atomic<std::int32_t> language{1};
};

TCaptionState& State() {
  static TCaptionState state;
  return state;
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

std::unique_ptr<TKsGeneralEntryCaption> NewCaption(TSGType kind) {
  switch (kind) {
    case sgtVAR: return std::make_unique<TKsVARCaption>();
    case sgtDIS: return std::make_unique<TKsDISCaption>();
    case sgtLOG: return std::make_unique<TKsLOGCaption>();
    case sgtMSG: return std::make_unique<TKsMSGCaption>();
    case sgtPMI: return std::make_unique<TKsPMICaption>();
    case sgtBMC: return std::make_unique<TKsBMCCaption>();
    case sgtMEX: return std::make_unique<TKsMEXCaption>();
    case sgtCOP: return std::make_unique<TKsCOPCaption>();
    case sgtDOP: return std::make_unique<TKsDOPCaption>();
  }
  return nullptr;
}

bool IsFieldKind(TSGType kind) { return kind == sgtVAR || kind == sgtDIS; }

// ---- Binary form ----

// Texts a record of a section carries per language.
struct TBinaryRecordShape {
  bool field, header, descr;
  int TextCount() const { return int(field) + int(header) + int(descr); }
};

TBinaryRecordShape RecordShape(TSGType kind, std::int32_t version) {
  switch (kind) {
    case sgtVAR: case sgtDIS: return {true, true, true};
    case sgtMEX: return {true, true, false};
    case sgtCOP: case sgtDOP: return {true, version >= 7, false};
    default: return {true, false, false};
  }
}

class TBinaryCaptionReader {
 public:
  TBinaryCaptionReader(TStream& s, TKsCaptionList& list, std::int32_t version, std::uint8_t type)
      : s_(s), list_(list), version_(version), primary_(type == 1 || type == 2), secondary_(type == 1 || type == 3) {}

  // Key strings: 16-bit counts and ANSI bytes before version 8, 32-bit counts and UTF-8 from it.
  std::string ReadKey() { return ReadStringFromStream(s_, version_ >= 8); }
  std::string ReadText() { return ReadUTF8StringFromStream(s_); }

  void ReadLanguageNames() {
    if (primary_) list_.SetLangName1(ReadKey());
    if (secondary_) list_.SetLangName2(ReadKey());
  }

  // Reads one section; false when its count cannot fit in what remains of the file.
  bool ReadSection(TSGType kind) {
    const std::int32_t count = s_.ReadValue<std::int32_t>();
    if (count <= 0) return true;
    const TBinaryRecordShape shape = RecordShape(kind, version_);
    const int texts = shape.TextCount() * (int(primary_) + int(secondary_));
    const std::int64_t minRecord = 2 * (version_ >= 8 ? 4 : 2) + 4 * texts;
    if (count > s_.Remaining() / minRecord) return false;
    TKsGeneralEntryCaptionList& target = *list_.ListByType(kind);
    for (std::int32_t i = 0; i < count; ++i) {
      std::unique_ptr<TKsGeneralEntryCaption> e = NewCaption(kind);
      e->SetID1(ReadKey());
      e->SetID2(ReadKey());
      if (primary_) {
        e->SetField1(ReadText());
        if (shape.header) e->SetHeader1(ReadText());
        if (shape.descr) e->SetDescr1(ReadText());
      }
      if (secondary_) {
        e->SetField2(ReadText());
        if (shape.header) e->SetHeader2(ReadText());
        if (shape.descr) e->SetDescr2(ReadText());
      }
      target.AddGeneralEntryCaption(std::move(e));  // a repeated key pair keeps the first
    }
    return true;
  }

 private:
  TStream& s_;
  TKsCaptionList& list_;
  std::int32_t version_;
  bool primary_, secondary_;
};

std::string CountText(const TKsGeneralEntryCaptionList* l) { return IntToStrWidth(l->Count(), 0); }

std::string CountsMessage(const TKsCaptionList& list) {
  return CountText(list.GetVARCapList()) + " Case, " + CountText(list.GetDISCapList()) + " Display, " +
         CountText(list.GetCOPCapList()) + " COP, " + CountText(list.GetDOPCapList()) + " DOP, " +
         CountText(list.GetLOGCapList()) + " LOG, " + CountText(list.GetMSGCapList()) + " MSG, " +
         CountText(list.GetPMICapList()) + " PMI, " + CountText(list.GetBMCCapList()) + " BMC, " +
         CountText(list.GetMEXCapList()) + " MEX, " + "caption(s) added. ";
}

const char* const kTruncatedMessage = "ERROR: File ends before its captions are complete.";

// ---- XML form ----

// The parsed document: element names, attributes in order, character data and children.
struct TXmlElement {
  std::string Name;
  std::vector<std::pair<std::string, std::string>> Attributes;
  std::string Text;  // character data directly inside the element
  std::vector<std::unique_ptr<TXmlElement>> Children;

  const std::string* Attribute(std::string_view name) const {
    for (const auto& [n, v] : Attributes)
      if (n == name) return &v;
    return nullptr;
  }
  const TXmlElement* Child(std::string_view name) const {
    for (const auto& c : Children)
      if (c->Name == name) return c.get();
    return nullptr;
  }
  void AppendTextContent(std::string& out) const {
    out += Text;
    for (const auto& c : Children) c->AppendTextContent(out);
  }
};

// Nesting deeper than any caption file needs is refused, so walking the tree stays shallow.
constexpr std::size_t kMaxXmlDepth = 64;

struct TXmlBuilder {
  XML_Parser parser = nullptr;
  std::unique_ptr<TXmlElement> root;
  std::vector<TXmlElement*> open;
  bool tooDeep = false;

  static void XMLCALL Start(void* data, const XML_Char* name, const XML_Char** atts) {
    auto* b = static_cast<TXmlBuilder*>(data);
    if (b->open.size() >= kMaxXmlDepth) {
      b->tooDeep = true;
      XML_StopParser(b->parser, XML_FALSE);
      return;
    }
    auto e = std::make_unique<TXmlElement>();
    e->Name = name;
    for (const XML_Char** a = atts; a[0] != nullptr; a += 2) e->Attributes.emplace_back(a[0], a[1]);
    TXmlElement* raw = e.get();
    if (b->open.empty())
      b->root = std::move(e);
    else
      b->open.back()->Children.push_back(std::move(e));
    b->open.push_back(raw);
  }
  static void XMLCALL End(void* data, const XML_Char*) {
    auto* b = static_cast<TXmlBuilder*>(data);
    if (!b->open.empty()) b->open.pop_back();
  }
  static void XMLCALL Chars(void* data, const XML_Char* s, int len) {
    auto* b = static_cast<TXmlBuilder*>(data);
    if (!b->open.empty()) b->open.back()->Text.append(s, static_cast<std::size_t>(len));
  }
};

// Parses the whole file; null with a message when it cannot be read or is not well-formed.
std::unique_ptr<TXmlElement> ParseXmlFile(const std::string& fileName, std::string& message) {
  TMemoryStream file;
  try {
    file.LoadFromFile(fileName);
  } catch (const std::exception& e) {
    message = std::string("ERROR: File cannot be read: ") + e.what();
    return nullptr;
  }
  TXmlBuilder b;
  b.parser = XML_ParserCreate(nullptr);
  if (b.parser == nullptr) {
    message = "ERROR: Out of memory.";
    return nullptr;
  }
  XML_SetUserData(b.parser, &b);
  XML_SetElementHandler(b.parser, &TXmlBuilder::Start, &TXmlBuilder::End);
  XML_SetCharacterDataHandler(b.parser, &TXmlBuilder::Chars);
  const auto size = static_cast<std::size_t>(file.Size());
  const char* bytes = reinterpret_cast<const char*>(file.Memory());
  // Fed in pieces: the parser takes an int length.
  constexpr std::size_t kPiece = 1 << 20;
  XML_Status status = XML_STATUS_OK;
  std::size_t done = 0;
  do {
    const std::size_t n = std::min(kPiece, size - done);
    status = XML_Parse(b.parser, bytes + done, static_cast<int>(n), done + n == size);
    done += n;
  } while (status == XML_STATUS_OK && done < size);
  if (status != XML_STATUS_OK || b.tooDeep || !b.root) {
    message = b.tooDeep ? std::string("ERROR: File is malformed.  Elements are nested too deeply.")
                        : "ERROR: File is not well-formed XML: " +
                              std::string(XML_ErrorString(XML_GetErrorCode(b.parser))) + " at line " +
                              IntToStrWidth(static_cast<int>(XML_GetCurrentLineNumber(b.parser)), 0) + ".";
    XML_ParserFree(b.parser);
    return nullptr;
  }
  XML_ParserFree(b.parser);
  return std::move(b.root);
}

// Every line feed of a value read from the file becomes CR LF.
std::string WithCrLf(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

std::string TextContent(const TXmlElement& e) {
  std::string text;
  e.AppendTextContent(text);
  return text;
}

const char* const kMalformed = "ERROR: File is malformed.  ";

std::string UnexpectedTag(const std::string& name) { return std::string(kMalformed) + "Unexpected tag \"" + name + "\"."; }

struct TXmlSection {
  std::string_view element;
  TSGType kind;
};
constexpr TXmlSection kXmlSections[] = {
    {"VariableCaptions", sgtVAR},      {"DisplayVariableCaptions", sgtDIS}, {"LogCaptions", sgtLOG},
    {"MessageCaptions", sgtMSG},       {"PopupCaptions", sgtPMI},           {"MiscellaneousCaptions", sgtBMC},
    {"ModelExplorerCaptions", sgtMEX}, {"CaseObjectCaptions", sgtCOP},      {"DisplayObjectCaptions", sgtDOP},
};

// Fills the texts of one language from a "Primary" or "Secondary" element; false with a message
// when a required attribute is missing.
bool ReadLanguageTexts(const TXmlElement& lang, TSGType kind, bool primary, TKsGeneralEntryCaption& e,
                       std::string& message) {
  auto setField = [&](std::string v) { primary ? e.SetField1(std::move(v)) : e.SetField2(std::move(v)); };
  auto setHeader = [&](std::string v) { primary ? e.SetHeader1(std::move(v)) : e.SetHeader2(std::move(v)); };
  auto setDescr = [&](std::string v) { primary ? e.SetDescr1(std::move(v)) : e.SetDescr2(std::move(v)); };
  const std::string tag = primary ? "\"Primary\"" : "\"Secondary\"";
  const std::string* header = lang.Attribute("header");
  if (IsFieldKind(kind)) {
    const std::string* field = lang.Attribute("field");
    if (field == nullptr || header == nullptr) {
      message = kMalformed + tag + " tag requires \"field\" and \"header\" attributes.";
      return false;
    }
    setField(WithCrLf(*field));
    setHeader(WithCrLf(*header));
    const std::string* descr = lang.Attribute("description");
    setDescr(WithCrLf(descr ? *descr : TextContent(lang)));
    return true;
  }
  if (kind == sgtMEX && header == nullptr) {
    message = kMalformed + tag + " tag requires a \"header\" attribute.";
    return false;
  }
  const std::string* caption = lang.Attribute("caption");
  setField(WithCrLf(caption ? *caption : TextContent(lang)));
  if (header != nullptr && (kind == sgtMEX || kind == sgtCOP || kind == sgtDOP)) setHeader(WithCrLf(*header));
  return true;
}

bool ReadXmlSection(const TXmlElement& section, TSGType kind, TKsCaptionList& list, std::string& message) {
  TKsGeneralEntryCaptionList& target = *list.ListByType(kind);
  const bool fieldKind = IsFieldKind(kind);
  const char* entryName = fieldKind ? "Field" : "Caption";
  const char* key1 = fieldKind ? "objectType" : "unit";
  const char* key2 = fieldKind ? "variable" : "id";
  for (const auto& child : section.Children) {
    if (child->Name != entryName) {
      message = UnexpectedTag(child->Name);
      return false;
    }
    const std::string* id1 = child->Attribute(key1);
    const std::string* id2 = child->Attribute(key2);
    if (id1 == nullptr || id2 == nullptr) {
      message = fieldKind ? std::string(kMalformed) + "\"Field\" tag requires \"objectType\" and \"variable\" attributes."
                          : std::string(kMalformed) + "\"Caption\" tag requires \"unit\" and \"id\" attributes.";
      return false;
    }
    std::unique_ptr<TKsGeneralEntryCaption> e = NewCaption(kind);
    e->SetID1(WithCrLf(*id1));
    e->SetID2(WithCrLf(*id2));
    for (const bool primary : {true, false}) {
      if (const TXmlElement* lang = child->Child(primary ? "Primary" : "Secondary"))
        if (!ReadLanguageTexts(*lang, kind, primary, *e, message)) return false;
    }
    target.AddGeneralEntryCaption(std::move(e));  // a repeated key pair keeps the first
  }
  return true;
}
}  // namespace

// ---- Loader ----

TKsCaptionList* GetCaptionList() {
  TCaptionState& st = State();
  if (TKsCaptionList* list = st.published.load(std::memory_order_acquire)) return list;
  std::lock_guard lock(st.mutex);
  if (TKsCaptionList* list = st.published.load(std::memory_order_relaxed)) return list;
  st.list = std::make_unique<TKsCaptionList>();
  InitCaptionFileNames();
  LoadCaptionFile();
  // Published only once filled: other threads never see a list being loaded.
  st.published.store(st.list.get(), std::memory_order_release);
  return st.list.get();
}

void FreeCaptionList() {
  TCaptionState& st = State();
  std::lock_guard lock(st.mutex);
  st.published.store(nullptr, std::memory_order_release);
  st.list.reset();
  st.directory.clear();
  st.fileName.clear();
}

void SetCaptionProgramFolder(const std::string& folder) {
  TCaptionState& st = State();
  std::lock_guard lock(st.mutex);
  st.programFolderOverride = folder;
}

void InitCaptionFileNames() {
  TCaptionState& st = State();
  std::lock_guard lock(st.mutex);
  SetCaptionDirectory(st.programFolderOverride.empty() ? ProgramFolder() : st.programFolderOverride);
  // Without a known folder there is no file name: a bare name would read the current folder.
  st.fileName = st.directory.empty() ? std::string()
                                     : st.directory + std::string(kCaptionFilePrefix) + std::string(kCaptionFileSuffix);
  st.language.store(1, std::memory_order_relaxed);
}

void SetCaptionDirectory(const std::string& directory) {
  if (directory.empty() || !DirectoryExists(directory)) return;
  TCaptionState& st = State();
  std::lock_guard lock(st.mutex);
  st.directory = directory;
  if (!IsSeparator(st.directory.back())) st.directory += PathDelim;
}

std::string GetCaptionDirectory() {
  TCaptionState& st = State();
  std::lock_guard lock(st.mutex);
  return st.directory;
}

std::string GetCaptionFileName() {
  TCaptionState& st = State();
  std::lock_guard lock(st.mutex);
  return st.fileName;
}

std::int32_t GetCaptionLanguage() { return State().language.load(std::memory_order_relaxed); }
void SetCaptionLanguage(std::int32_t language) { State().language.store(language, std::memory_order_relaxed); }

void LoadCaptionFile() {
  TCaptionState& st = State();
  std::lock_guard lock(st.mutex);
  if (!st.list || st.fileName.empty()) return;
  bool singleLanguage = false;
  std::string message;
  std::int32_t version = 0;
  try {
    if (FileExists(st.fileName)) {
      ReadBinaryCaptionFile(st.fileName, *st.list, singleLanguage, message, version);
    } else {
      const std::string xmlName = st.fileName.substr(0, st.fileName.size() - ExtractFileExt(st.fileName).size()) + ".xml";
      if (FileExists(xmlName)) ReadXMLCaptionFile(xmlName, *st.list, singleLanguage, message, version);
    }
  } catch (const std::exception&) {
    // A caption file that cannot be read shows itself only through the fallback texts.
  }
}

bool ReadBinaryCaptionFile(const std::string& fileName, TKsCaptionList& list, bool& singleLanguage,
                           std::string& message, std::int32_t& version) {
  version = 0;
  singleLanguage = false;
  message.clear();
  if (!FileExists(fileName)) return false;
  list.ClearLists();
  TMemoryStream s;
  try {
    s.LoadFromFile(fileName);
    if (s.ReadValue<std::int32_t>() != CaptionFileMagic) {
      message = "ERROR: File does not contain valid captions for Kestrom Tavrin!";
      return false;
    }
    version = s.ReadValue<std::int32_t>();
    if (version > CaptionFileVersion) {
      message = "File written with a newer version. Contact Kestrom Corp.";
      return false;
    }
    const std::uint8_t type = version == 1 ? static_cast<std::uint8_t>(s.ReadValue<std::int32_t>() & 0xFF)
                                           : s.ReadValue<std::uint8_t>();
    list.SetTheType(type);
    singleLanguage = type == 2 || type == 3;
    TBinaryCaptionReader reader(s, list, version, type);
    reader.ReadLanguageNames();
    static constexpr std::pair<TSGType, std::int32_t> kSections[] = {
        {sgtVAR, 0}, {sgtLOG, 2}, {sgtMSG, 2}, {sgtPMI, 3}, {sgtBMC, 4},
        {sgtMEX, 4}, {sgtDIS, 5}, {sgtCOP, 6}, {sgtDOP, 6},
    };
    for (const auto& [kind, since] : kSections) {
      if (kind != sgtVAR && version < since) break;  // VAR is always there
      if (!reader.ReadSection(kind)) {
        message = kTruncatedMessage;
        return false;
      }
    }
  } catch (const EReadError&) {
    message = kTruncatedMessage;
    return false;
  } catch (const EStreamError& e) {
    message = std::string("ERROR: File cannot be read: ") + e.what();
    return false;
  }
  message = CountsMessage(list);
  return true;
}

bool ReadXMLCaptionFile(const std::string& fileName, TKsCaptionList& list, bool& singleLanguage,
                        std::string& message, std::int32_t& version) {
  version = 0;
  singleLanguage = false;
  message.clear();
  const std::unique_ptr<TXmlElement> root = ParseXmlFile(fileName, message);
  if (!root) return false;
  if (root->Name != "KsLangXML") {
    message = "ERROR: File does not contain valid captions for Kestrom Tavrin.";
    return false;
  }
  const std::string* versionText = root->Attribute("version");
  if (versionText == nullptr) {
    message = std::string(kMalformed) + "\"KsLangXML\" tag contains no \"version\" attribute.";
    return false;
  }
  const std::string* typeText = root->Attribute("type");
  if (typeText == nullptr) {
    message = std::string(kMalformed) + "\"KsLangXML\" tag contains no \"type\" attribute.";
    return false;
  }
  int v = 0;
  if (!StringClass::isInteger(*versionText, v)) {
    message = std::string(kMalformed) + "\"KsLangXML\" tag, \"version\" attribute is non-integral.";
    return false;
  }
  version = v;
  std::uint8_t type = 0;
  if (*typeText == "both") type = 1;
  else if (*typeText == "primary") type = 2;
  else if (*typeText == "secondary") type = 3;
  else {
    message = std::string(kMalformed) + "\"KsLangXML\" tag, \"type\" attribute has unexpected value \"" + *typeText + "\".";
    return false;
  }
  list.SetTheType(type);
  singleLanguage = type != 1;

  for (const auto& child : root->Children) {
    if (child->Name == "Language") {
      if (const std::string* p = child->Attribute("primary")) list.SetLangName1(WithCrLf(*p));
      if (const std::string* p = child->Attribute("secondary")) list.SetLangName2(WithCrLf(*p));
      continue;
    }
    const TXmlSection* section = nullptr;
    for (const TXmlSection& s : kXmlSections)
      if (child->Name == s.element) section = &s;
    if (section == nullptr) {
      message = UnexpectedTag(child->Name);
      return false;
    }
    if (!ReadXmlSection(*child, section->kind, list, message)) return false;
  }
  return true;
}
