#include "foundation/containers/DataList.h"

#include "platform/StrUtils.h"

#include <cstdint>
#include <limits>

#include "foundation/numtext/NumberFormat.h"
#include "platform/Streams.h"

namespace {

std::string IntText(std::int32_t v) { return IntToStrWidth(v, 0); }

void WriteLine(TStream& F, const std::string& line) {
  std::string text = line;
  text += "\r\n";
  F.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
}

void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
  std::string out;
  out.reserve(s.size());
  std::size_t pos = 0;
  for (;;) {
    const std::size_t hit = s.find(from, pos);
    if (hit == std::string::npos) break;
    out.append(s, pos, hit - pos);
    out += to;
    pos = hit + from.size();
  }
  out.append(s, pos, std::string::npos);
  s.swap(out);
}

std::int32_t CompareIntegers(const TInteger* a, const TInteger* b) {
  return a->theinteger < b->theinteger ? -1 : (a->theinteger > b->theinteger ? 1 : 0);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TIntegerList

void TIntegerList::ReadFromDelimString(const std::string& thestring, char ch) {
  std::size_t pos = 0;
  for (;;) {
    const std::size_t hit = thestring.find(ch, pos);
    if (hit == std::string::npos) break;
    Add(new TInteger(StrToInt(thestring.substr(pos, hit - pos))));
    pos = hit + 1;
  }
  Add(new TInteger(StrToInt(thestring.substr(pos))));
}

void TIntegerList::AddInt(std::int32_t TheInt) {
  std::int32_t i = 0;
  while (i < Count() && At(i)->theinteger < TheInt) ++i;
  Insert(i, new TInteger(TheInt));
}

std::int32_t TIntegerList::FindInt(std::int32_t theint) const {
  const TInteger probe(theint);
  return Find(&probe, CompareIntegers);
}

void TIntegerList::DeleteDuplicates() {
  std::int32_t i = 0;
  while (i < Count() - 1) {
    if (At(i)->theinteger == At(i + 1)->theinteger)
      DeleteFree(i);
    else
      ++i;
  }
}

void TIntegerList::WriteToFile(TStream& F) const {
  for (const TInteger* p : *this) {
    WriteLine(F, IntToStrWidth(p->theinteger, 10));
  }
}

std::string TIntegerList::ListInString() const {
  std::string out;
  for (std::int32_t i = 0; i < Count(); ++i) {
    if (i > 0) out += ',';
    out += IntText(At(i)->theinteger);
  }
  return out;
}

std::int32_t TIntegerList::FindAvailableInt() {
  if (Count() > 1) Sort(CompareIntegers);
  std::int32_t candidate = 1;
  while (FindInt(candidate) >= 0) ++candidate;
  return candidate;
}

// ---------------------------------------------------------------------------------------------
// TIntegerRange and its comparisons

std::string TIntegerRange::Display() const {
  if (start == finish) return IntText(start);
  return IntText(start) + "-" + IntText(finish);
}

std::int32_t CompareRanges(const TIntegerRange* a, const TIntegerRange* b) {
  if (a->start != b->start) return a->start < b->start ? -1 : 1;
  if (a->finish != b->finish) return a->finish < b->finish ? -1 : 1;
  return 0;
}

std::int32_t CompareRangeToInteger(const TIntegerRange* probe, const TIntegerRange* r) {
  const std::int32_t x = probe->start;
  if (r->finish < x) return 1;
  if (x < r->start) return -1;
  return 0;
}

// ---------------------------------------------------------------------------------------------
// TIntegerRangeList

TIntegerRangeList::TIntegerRangeList(const std::string& thestring, bool cleanup) {
  ReadSuccessful = ReadFromDelimString(thestring, cleanup);
}

void TIntegerRangeList::SortAndClean() {
  // Already in normal form (as after every removal of a delimited text but the first):
  // sorting and merging would change nothing.
  bool normal = true;
  for (std::int32_t i = 0; normal && i + 1 < Count(); ++i) {
    const TIntegerRange* a = At(i);
    const TIntegerRange* b = At(i + 1);
    normal = CompareRanges(a, b) < 0 &&
             static_cast<std::int64_t>(b->start) > static_cast<std::int64_t>(a->finish) + 1;
  }
  if (normal) return;
  HeapSort(CompareRanges);
  CleanUpRanges();
}

bool TIntegerRangeList::ReadFromDelimString(const std::string& thestring, bool cleanup) {
  std::string text = thestring;
  ReplaceAll(text, ",-", "-");
  ReplaceAll(text, "-,", "-");
  // Walks the text with a cursor: cutting each piece off the front, or looking for a "-"
  // beyond the next ",", made a long list cost time in the square of its length.
  const std::string_view all(text);
  try {
    std::size_t at = 0;
    while (at < all.size()) {
      const std::size_t c = all.find(',', at);
      const std::string_view piece =
          all.substr(at, c == std::string_view::npos ? std::string_view::npos : c - at);
      const std::size_t d = piece.find('-');
      std::int32_t s, f;
      if (d != std::string_view::npos) {
        s = StrToInt(Trim(piece.substr(0, d)));
        f = StrToInt(Trim(piece.substr(d + 1)));
      } else {
        s = f = StrToInt(Trim(piece));
      }
      AddRange(s, f, false);
      at = c == std::string_view::npos ? all.size() : c + 1;
    }
  } catch (const EConvertError&) {
    return false;
  }
  HeapSort(CompareRanges);
  if (cleanup) CleanUpRanges();
  return true;
}

bool TIntegerRangeList::AddFromDelimString(const std::string& thestring, bool cleanup) {
  const TIntegerRangeList temp(thestring, cleanup);
  ReadSuccessful = temp.ReadSuccessful;
  // Sorting and merging once gives what sorting and merging after each added range gives:
  // the merge keeps each run's first start and largest finish whatever the order of arrival.
  if (ReadSuccessful && temp.Count() > 0) {
    for (const TIntegerRange* r : temp) Add(new TIntegerRange(r->start, r->finish));
    SortAndClean();
  }
  return ReadSuccessful;
}

bool TIntegerRangeList::RemoveFromDelimString(const std::string& thestring, bool cleanup) {
  const TIntegerRangeList temp(thestring, cleanup);
  if (temp.ReadSuccessful)
    for (const TIntegerRange* r : temp) DeleteRange(r->start, r->finish);
  ReadSuccessful = temp.ReadSuccessful;
  return ReadSuccessful;
}

std::string TIntegerRangeList::Display() const {
  std::string out;
  for (std::int32_t i = 0; i < Count(); ++i) {
    if (i > 0) out += ',';
    out += At(i)->Display();
  }
  return out;
}

std::int32_t TIntegerRangeList::FindInt(std::int32_t theint) const {
  if (Count() == 0) return -1;
  const TIntegerRange probe(theint, theint);
  return Find(&probe, CompareRangeToInteger);
}

void TIntegerRangeList::FindIntLoc(std::int32_t theint, bool& inlist, std::int32_t& location) const {
  if (Count() == 0) {
    inlist = false;
    location = -1;
    return;
  }
  const TIntegerRange probe(theint, theint);
  FindLoc(&probe, CompareRangeToInteger, inlist, location);
}

void TIntegerRangeList::AddRange(std::int32_t start, std::int32_t finish, bool cleanup) {
  Add(new TIntegerRange(start, finish));
  if (cleanup) SortAndClean();
}

void TIntegerRangeList::CleanUpRanges() {
  std::int32_t i = 0;
  while (i < Count() - 1) {
    TIntegerRange* a = At(i);
    const TIntegerRange* b = At(i + 1);
    // 64-bit so that a range ending at the largest integer does not overflow.
    if (static_cast<std::int64_t>(b->start) <= static_cast<std::int64_t>(a->finish) + 1) {
      a->finish = std::max(a->finish, b->finish);
      DeleteFree(i + 1);
    } else {
      ++i;
    }
  }
}

void TIntegerRangeList::DeleteRange(std::int32_t start, std::int32_t finish) {
  if (start > finish) return;
  SortAndClean();
  if (Count() == 0) return;

  // Index of the range containing v, or of the last range wholly below it (-1 when none).
  auto locate = [this](std::int32_t v, bool& in) {
    std::int32_t loc;
    FindIntLoc(v, in, loc);
    return in ? loc : std::max(loc - 1, -1);
  };
  bool sIn, fIn;
  const std::int32_t s = locate(start, sIn);
  std::int32_t f = locate(finish, fIn);
  // Frees the ranges at s + 1 .. last.
  auto freeAfterS = [&](std::int32_t last) {
    for (std::int32_t k = s + 1; k <= last && s + 1 < Count(); ++k) DeleteFree(s + 1);
  };
  // Ranges stored high to low can make the two ends disagree; then nothing is removed.
  const auto valid = [this](std::int32_t i) { return i >= 0 && i < Count(); };

  if (sIn && fIn) {
    if (f < s) return;
    freeAfterS(f - 1);
    if (f != s) f = s + 1;
    if (s == f) {
      TIntegerRange* r = At(s);
      if (r->start == start && r->finish == finish)
        DeleteFree(s);
      else if (r->start == start)
        r->start = finish + 1;
      else if (r->finish == finish)
        r->finish = start - 1;
      else {
        Insert(s, new TIntegerRange(r->start, start - 1));
        r->start = finish + 1;
      }
    } else {
      if (!valid(s + 1)) return;
      TIntegerRange* a = At(s);
      TIntegerRange* b = At(s + 1);
      if (a->start == start && b->finish == finish) {
        DeleteFree(s + 1);
        DeleteFree(s);
      } else if (a->start == start) {
        b->start = finish + 1;
        DeleteFree(s);
      } else if (b->finish == finish) {
        a->finish = start - 1;
        DeleteFree(s + 1);
      } else {
        b->start = finish + 1;
        a->finish = start - 1;
      }
    }
  } else if (sIn) {
    freeAfterS(f);
    TIntegerRange* a = At(s);
    if (a->start == start)
      DeleteFree(s);
    else
      a->finish = start - 1;
  } else if (fIn) {
    if (f <= s) return;
    freeAfterS(f - 1);
    if (!valid(s + 1)) return;
    TIntegerRange* b = At(s + 1);
    if (b->finish == finish)
      DeleteFree(s + 1);
    else
      b->start = finish + 1;
  } else {
    freeAfterS(f);
  }
  Pack();
}

void TIntegerRangeList::SetSameAs(const TIntegerRangeList& otherrange) {
  if (&otherrange == this) return;
  RemoveAll();
  for (const TIntegerRange* r : otherrange) Add(new TIntegerRange(r->start, r->finish));
}

std::int32_t TIntegerRangeList::Minimum() const { return Count() == 0 ? -1 : At(0)->start; }

std::int32_t TIntegerRangeList::Maximum() const { return Count() == 0 ? -1 : At(Count() - 1)->finish; }

void TIntegerRangeList::WriteToFile(TStream& F) const {
  for (const TIntegerRange* r : *this) WriteLine(F, r->Display());
}

std::int32_t TIntegerRangeList::CountIntegers() const {
  std::int64_t n = 0;
  for (const TIntegerRange* r : *this) n += static_cast<std::int64_t>(r->finish) - r->start + 1;
  return static_cast<std::int32_t>(n);
}
