#include "caseio/protection/KsCaseComments.h"

#include <algorithm>
#include <cmath>

#include "foundation/math/StreamCodecs.h"
#include "foundation/numtext/DateTimeText.h"
#include "objects/core/KsFieldTable.h"
#include "objects/core/KsRecordStream.h"
#include "platform/Streams.h"
#include "platform/SysUtils.h"

namespace {

std::string DateTimeText(const TKsObject& obj, std::int32_t, int, int) {
  return FormatDateTime("c", static_cast<const TKsCaseComment&>(obj).DateTime);
}
double DateTimeValue(const TKsObject& obj, std::int32_t, bool& valid) {
  valid = true;
  return static_cast<const TKsCaseComment&>(obj).DateTime;
}

constexpr TKsFieldRow kCommentRows[] = {
    KsProperty<&TKsCaseComment::getComment, &TKsCaseComment::setComment>(ksfield::CaseComment, "CaseComment")
        .Auth(1000),
    KsProperty<&TKsCaseComment::getUser>(ksfield::CaseCommentUser, "CaseCommentUser"),
    KsCustomField(ksfield::Datetime, "Datetime", SGFieldTypeSingle, &DateTimeText, &DateTimeValue),
};

// The least a stored comment takes: date, two empty strings, extension length.
std::int64_t LeastCommentSize(std::int32_t version) {
  return 8 + 2 * (version >= KsFirstUTF8StringVersion ? 4 : 2) + 4;
}

// Milliseconds since the epoch of date-times; values beyond any real date are clamped so
// that a damaged value still compares.
std::int64_t Milliseconds(double dt) {
  constexpr double kLimit = 1e15;
  double ms = dt * 86400000.0;
  if (!(ms > -kLimit)) ms = -kLimit;  // also NaN
  if (ms > kLimit) ms = kLimit;
  return std::llround(ms);
}

int CompareUpperAscii(const std::string& a, const std::string& b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    auto ca = static_cast<unsigned char>(a[i]);
    auto cb = static_cast<unsigned char>(b[i]);
    if (ca >= 'a' && ca <= 'z') ca = static_cast<unsigned char>(ca - 32);
    if (cb >= 'a' && cb <= 'z') cb = static_cast<unsigned char>(cb - 32);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace

KS_CLASS_IMPL(TKsCaseComment, .Name = "CaseComment", .PrettyName = "Case Comment", .Path = "Case Information",
              .Fields = kCommentRows, .Keys = KsKeys({ksfield::Datetime, 0}, {ksfield::CaseCommentUser, 0}),
              .RowsOnly = true)

int TKsCaseComment::EnterAuthorityLevel(TSGFieldType field, std::int32_t) const {
  return field == ksfield::CaseComment ? 1000 : -1;
}

int CompareCaseComments(const TKsCaseComment& a, const TKsCaseComment& b) {
  const std::int64_t ma = Milliseconds(a.DateTime), mb = Milliseconds(b.DateTime);
  if (ma != mb) return ma < mb ? -1 : 1;
  return CompareUpperAscii(a.User, b.User);
}

TKsOwned<TKsCaseComment> TKsCaseComment::Load(TStream& s, std::int32_t version) {
  TKsRecordReader r(s, version);
  TKsOwned<TKsCaseComment> c(new TKsCaseComment());
  c->DateTime = r.ReadDouble();
  c->User = r.ReadString();
  c->Comment = r.ReadString();
  const std::int32_t ext = r.ReadInteger();
  if (ext < 0) throw EReadError("Negative comment extension length");
  r.Skip(ext);  // trailing data of a later layout
  return c;
}

void TKsCaseComment::Store(TStream& s, std::int32_t version) const {
  TKsRecordWriter w(s, version);
  w.WriteDouble(DateTime);
  w.WriteString(User);
  w.WriteString(Comment);
  w.WriteInteger(0);
}

std::unique_ptr<TKsCaseCommentList> TKsCaseCommentList::Load(TStream& s, std::int32_t version) {
  TKsRecordReader r(s, version);
  auto list = std::make_unique<TKsCaseCommentList>();
  const std::int32_t n = r.ReadCount32(LeastCommentSize(version));
  for (std::int32_t i = 0; i < n; ++i) {
    auto c = TKsCaseComment::Load(s, version);
    // Unset (0) and very early dates mark no real comment; non-finite ones are damage.
    if (std::isfinite(c->DateTime) && c->DateTime > 5.0) list->items_.push_back(std::move(c));
  }
  std::stable_sort(list->items_.begin(), list->items_.end(),
                   [](const auto& a, const auto& b) { return CompareCaseComments(*a, *b) < 0; });
  return list;
}

void TKsCaseCommentList::Store(TStream& s, std::int32_t version) const {
  s.WriteValue<std::int32_t>(Count());
  for (const auto& c : items_) c->Store(s, version);
}

TKsCaseComment* TKsCaseCommentList::BinarySearchFor(double dateTime, const std::string& user,
                                                    std::int32_t& index) {
  search_.DateTime = dateTime;
  search_.User = user;
  std::int32_t low = 0, high = Count() - 1;
  bool found = false;
  while (low <= high) {
    const std::int32_t mid = low + (high - low) / 2;
    const int c = CompareCaseComments(*items_[static_cast<std::size_t>(mid)], search_);
    if (c < 0) {
      low = mid + 1;
    } else {
      high = mid - 1;
      if (c == 0) found = true;
    }
  }
  index = low;
  return found ? items_[static_cast<std::size_t>(low)].get() : nullptr;
}

TKsCaseComment* TKsCaseCommentList::InsertNewCommentAtIndex(std::int32_t index, double dateTime,
                                                            const std::string& user,
                                                            const std::string& comment) {
  index = std::clamp(index, 0, Count());
  auto it = items_.insert(items_.begin() + index, TKsOwned<TKsCaseComment>(new TKsCaseComment(dateTime, user, comment)));
  return it->get();
}
