#include "foundation/captions/CaptionLists.h"

#include <algorithm>

namespace {
const std::string& EmptyText() {
  static const std::string empty;
  return empty;
}

bool HasNonAscii(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Three-way comparison in UTF-16 code-unit order. UTF-8 byte order matches it except where a
// character beyond U+FFFF meets one from U+E000 to U+FFFF, so only non-ASCII texts convert.
int CompareUtf16(std::string_view a, std::string_view b) {
  if (!HasNonAscii(a) && !HasNonAscii(b)) {
    const int c = a.compare(b);
    return (c > 0) - (c < 0);
  }
  std::vector<char16_t> ua, ub;
  detail::AppendUtf16(a, ua);
  detail::AppendUtf16(b, ub);
  const auto c = std::lexicographical_compare_three_way(ua.begin(), ua.end(), ub.begin(), ub.end());
  return (c > 0) - (c < 0);
}

const std::string& SortText(const TKsGeneralEntryCaption& e, TFieldSortCol by) {
  switch (by) {
    case fsID1Asc: case fsID1Desc: return e.ID1();
    case fsID2Asc: case fsID2Desc: return e.ID2();
    case fsFld1Asc: case fsFld1Desc: return e.Field1();
    case fsFld2Asc: case fsFld2Desc: return e.Field2();
    case fsHdr1Asc: case fsHdr1Desc: return e.Header1();
    case fsHdr2Asc: case fsHdr2Desc: return e.Header2();
    case fsDsc1Asc: case fsDsc1Desc: return e.Descr1();
    case fsDsc2Asc: case fsDsc2Desc: return e.Descr2();
    default: return e.ID1();
  }
}

// Ascending order of the sort; descending orders negate it.
int CompareEntries(const TKsGeneralEntryCaption& a, const TKsGeneralEntryCaption& b, TFieldSortCol by) {
  if (by == fsKeysAsc || by == fsKeysDesc) {
    // An empty ID2 may stand on either side of its ID1 group; putting it first keeps the
    // comparison a strict ordering, which the sort needs.
    const int c = CompareUtf16(a.ID1(), b.ID1());
    return c != 0 ? c : CompareUtf16(a.ID2(), b.ID2());
  }
  return CompareUtf16(SortText(a, by), SortText(b, by));
}

bool IsDescending(TFieldSortCol by) { return (static_cast<int>(by) & 1) != 0; }
}  // namespace

namespace {
// Appends the normalised form of key. Bytes up to 0x20 are always whole characters in UTF-8,
// so trimming bytes trims characters.
void AppendNormalizedKey(std::string& out, std::string_view key) {
  std::size_t first = 0, last = key.size();
  while (first < last && static_cast<unsigned char>(key[first]) <= 0x20) ++first;
  while (last > first && static_cast<unsigned char>(key[last - 1]) <= 0x20) --last;
  for (std::size_t i = first; i < last; ++i) {
    const char c = key[i];
    out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
}
}  // namespace

std::string NormalizeCaptionKey(std::string_view key) {
  std::string out;
  AppendNormalizedKey(out, key);
  return out;
}

std::string CaptionHashKey(std::string_view normalizedID1, std::string_view normalizedID2) {
  std::string key;
  key.reserve(normalizedID1.size() + normalizedID2.size() + 2);
  key += '\x01';
  key += normalizedID1;
  key += '\x02';
  key += normalizedID2;
  return key;
}

const std::string& TKsGeneralEntryCaption::Header1() const { return EmptyText(); }
const std::string& TKsGeneralEntryCaption::Header2() const { return EmptyText(); }
const std::string& TKsGeneralEntryCaption::Descr1() const { return EmptyText(); }
const std::string& TKsGeneralEntryCaption::Descr2() const { return EmptyText(); }

TKsGeneralEntryCaptionList::TKsGeneralEntryCaptionList() : TObjectHashTable(9, 0.75f, true) {}

bool TKsGeneralEntryCaptionList::AddGeneralEntryCaption(std::unique_ptr<TKsGeneralEntryCaption> theECap) {
  if (!theECap) return false;
  const std::string key = theECap->HashKey();
  if (ValueOf(key) != nullptr) return false;
  Add(theECap.release());
  return true;
}

bool TKsGeneralEntryCaptionList::UpdateGeneralEntryCaption(const TKsGeneralEntryCaption& theECap) {
  auto* present = static_cast<TKsGeneralEntryCaption*>(ValueOf(theECap.HashKey()));
  if (present == nullptr) return false;
  if (!theECap.Field1().empty()) present->SetField1(theECap.Field1());
  if (!theECap.Field2().empty()) present->SetField2(theECap.Field2());
  return true;
}

bool TKsGeneralEntryCaptionList::UpdateWithHeaders(const TKsGeneralEntryCaption& theECap) {
  auto* present = static_cast<TKsGeneralEntryCaption*>(ValueOf(theECap.HashKey()));
  if (present == nullptr) return false;
  if (!theECap.Field1().empty()) present->SetField1(theECap.Field1());
  if (!theECap.Header1().empty()) present->SetHeader1(theECap.Header1());
  if (!theECap.Descr1().empty()) present->SetDescr1(theECap.Descr1());
  if (!theECap.Field2().empty()) present->SetField2(theECap.Field2());
  if (!theECap.Header2().empty()) present->SetHeader2(theECap.Header2());
  if (!theECap.Descr2().empty()) present->SetDescr2(theECap.Descr2());
  return true;
}

TKsGeneralEntryCaption* TKsGeneralEntryCaptionList::FindGeneralEntryCaption(std::string_view tID1,
                                                                             std::string_view tID2) const {
  // Every object in these tables is an entry: only AddGeneralEntryCaption files objects.
  // Built in one buffer: lookups run for every caption, header and message shown.
  std::string key;
  key.reserve(tID1.size() + tID2.size() + 2);
  key += '\x01';
  AppendNormalizedKey(key, tID1);
  key += '\x02';
  AppendNormalizedKey(key, tID2);
  return static_cast<TKsGeneralEntryCaption*>(ValueOf(key));
}

void TKsGeneralEntryCaptionList::GetSortedList(std::vector<TKsGeneralEntryCaption*>& TheList,
                                               TFieldSortCol SortBy) const {
  TheList.clear();
  TheList.reserve(static_cast<std::size_t>(Count()));
  for (IHashable* obj : *this) TheList.push_back(static_cast<TKsGeneralEntryCaption*>(obj));
  const bool desc = IsDescending(SortBy);
  std::stable_sort(TheList.begin(), TheList.end(), [SortBy, desc](const auto* a, const auto* b) {
    const int c = CompareEntries(*a, *b, SortBy);
    return desc ? c > 0 : c < 0;
  });
}

TKsCaptionList::TKsCaptionList()
    : VARCapList(std::make_unique<TKsVARCaptionList>()),
      DISCapList(std::make_unique<TKsDISCaptionList>()),
      COPCapList(std::make_unique<TKsCOPCaptionList>()),
      DOPCapList(std::make_unique<TKsDOPCaptionList>()),
      LOGCapList(std::make_unique<TKsLOGCaptionList>()),
      MSGCapList(std::make_unique<TKsMSGCaptionList>()),
      PMICapList(std::make_unique<TKsPMICaptionList>()),
      BMCCapList(std::make_unique<TKsBMCCaptionList>()),
      MEXCapList(std::make_unique<TKsMEXCaptionList>()),
      fLangName1("English") {}

TKsCaptionList::~TKsCaptionList() = default;

void TKsCaptionList::ClearLists() {
  for (int t = sgtVAR; t <= sgtDOP; ++t) ListByType(t)->Clear();
}

TKsGeneralEntryCaptionList* TKsCaptionList::ListByType(int TheType) const {
  switch (TheType) {
    case sgtVAR: return VARCapList.get();
    case sgtDIS: return DISCapList.get();
    case sgtLOG: return LOGCapList.get();
    case sgtMSG: return MSGCapList.get();
    case sgtPMI: return PMICapList.get();
    case sgtBMC: return BMCCapList.get();
    case sgtMEX: return MEXCapList.get();
    case sgtCOP: return COPCapList.get();
    case sgtDOP: return DOPCapList.get();
    default: return nullptr;
  }
}
