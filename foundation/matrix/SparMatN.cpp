#include "foundation/matrix/SparMatN.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "foundation/containers/KsVector.h"
#include "foundation/math/SortedIntegerSet.h"
#include "foundation/numtext/DecimalConversion.h"
#include "foundation/numtext/NumberFormat.h"
#include "platform/FileUtils.h"
#include "platform/Locale.h"
#include "platform/SysUtils.h"

namespace {

// The typed vectors' storage: p[k] is position k.
template <class V>
auto Slots(V& v) {
  return v.Vector();
}

template <class V>
std::unique_ptr<V> Zeros(std::int32_t n) {
  return V::CreateAndFill(n, false);
}

}  // namespace

bool detail::gSparMatActiveGraph = true;

namespace {

// Below this magnitude a pivot counts as zero and is replaced when used.
constexpr double kSmallPivot = 1e-7;
// Elements fetched ahead when values are copied between the elements and the flat arrays.
constexpr std::size_t kAhead = 64;
// Pivot rows fetched ahead by the factorization (counted in elements of the current rows).
constexpr std::size_t kPivotAhead = 8;
// Valence counts are never cut short: rows of 75 and more neighbours keep classes of their own.
// In one shared top class the row updated last would go first whatever its valence, which on a
// 100,000-bus network tripled the work of every factorization.
constexpr int kNoCap = std::numeric_limits<int>::max();

}  // namespace

// ---------------------------------------------------------------------------------------------
// Number text of the dumps

namespace {

// Exponent form: one digit, the separator, precision-1 digits, "E", the exponent's sign and at
// least `digits` exponent digits (rounded half away from zero on the exact value).
std::string ExponentText(double x, int precision, int digits, char separator) {
  if (std::isnan(x)) return "NAN";
  if (std::isinf(x)) return x > 0 ? "INF" : "-INF";
  if (precision < 1) precision = 1;
  if (precision > detail::kMaxExactDigits) precision = detail::kMaxExactDigits;
  std::string mantissa(precision, '0');
  int exponent = 0;
  std::string text;
  if (x != 0.0) {
    if (x < 0) text = "-";
    detail::TDecimalDigits d;
    detail::ExactLeadingDigits(std::fabs(x), d);
    detail::RoundDigits(d, precision);
    for (int i = 0; i < d.n && i < precision; ++i) mantissa[i] = d.d[i];
    exponent = d.point - 1;
  }
  text += mantissa[0];
  if (precision > 1) {
    text += separator;
    text.append(mantissa, 1, std::string::npos);
  }
  text += 'E';
  text += exponent < 0 ? '-' : '+';
  std::string e = IntToStrWidth(exponent < 0 ? -exponent : exponent, -1);
  if (static_cast<int>(e.size()) < digits) e.insert(0, digits - e.size(), '0');
  return text + e;
}

void WriteLine(TTextFile& F, const std::string& line) {
  if (!F.WriteLn(line)) throw EWriteError("I/O error writing " + F.Name());
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Row lists

TSparMatLL::~TSparMatLL() {
  TMatEle* e = Head;
  while (e != nullptr) {
    TMatEle* next = e->next;
    pool_->Free(e);
    e = next;
  }
  if (Head != nullptr) ++pool_->Stamp;
}

int TSparMatLL::Count() const {
  int c = 0;
  for (const TMatEle* e = Head; e != nullptr; e = e->next) ++c;
  return c;
}

TMatEle* TSparMatLL::Add(TMatEle* p) {
  p->next = Head;
  Head = p;
  if (Tail == nullptr) Tail = p;
  ++pool_->Stamp;
  return p;
}

TMatEle* TSparMatLL::AddAtEnda(TMatEle* p) {
  if (Tail == nullptr) return Add(p);
  p->next = nullptr;
  Tail->next = p;
  Tail = p;
  ++pool_->Stamp;
  return p;
}

TMatEle* TSparMatLL::AddSortedbyCol(TMatEle* p) {
  TMatEle** link = &Head;
  while (*link != nullptr && (*link)->col < p->col) link = &(*link)->next;
  p->next = *link;
  if (*link == nullptr) Tail = p;
  *link = p;
  ++pool_->Stamp;
  return p;
}

bool TSparMatLL::RemoveByCol(std::int32_t tcol) {
  TMatEle* prev = nullptr;
  TMatEle* e = Head;
  while (e != nullptr && e->col != tcol) {
    prev = e;
    e = e->next;
  }
  if (e == nullptr) return false;
  if (prev == nullptr) Head = e->next;
  else prev->next = e->next;
  if (Tail == e) Tail = prev;
  if (diag == e) diag = nullptr;
  if (e->sym != nullptr && e->sym != e && e->sym->sym == e) e->sym->sym = nullptr;
  pool_->Free(e);
  ++pool_->Stamp;
  return true;
}

TMatEle* TSparMatLL::SetValue(std::int32_t trow, std::int32_t tcol, double tvalue, bool insert,
                              bool sorted, bool inc) {
  for (TMatEle* e = Head; e != nullptr; e = e->next) {
    if (e->row == trow && e->col == tcol) {
      e->value = inc ? e->value + tvalue : tvalue;
      ++pool_->Values;
      return e;
    }
  }
  if (!insert) return nullptr;
  TMatEle* p = pool_->Create(trow, tcol, tvalue);
  return sorted ? AddSortedbyCol(p) : Add(p);
}

namespace {
// A work vector must reach every column of the row.
template <class V>
void CheckWork(const TMatEle* head, const V& work) {
  for (const TMatEle* e = head; e != nullptr; e = e->next)
    if (e->col < 1 || e->col > work.Count()) RaiseListIndexError(e->col);
}
}  // namespace

void TSparMatLL::LoadSWRbyCol(TKsDVector& SWR) const {
  CheckWork(Head, SWR);
  double* w = Slots(SWR);
  for (const TMatEle* e = Head; e != nullptr; e = e->next) w[e->col] = e->value;
}

void TSparMatLL::UnloadSWRbyCol(TKsDVector& SWR) {
  CheckWork(Head, SWR);
  double* w = Slots(SWR);
  ++pool_->Values;
  for (TMatEle* e = Head; e != nullptr; e = e->next) {
    e->value = w[e->col];
    w[e->col] = 0.0;
  }
}

void TSparMatLL::LoadBSWRbyCol(TKsBVector& BSWR) const {
  CheckWork(Head, BSWR);
  bool* b = Slots(BSWR);
  for (const TMatEle* e = Head; e != nullptr; e = e->next) b[e->col] = true;
}

void TSparMatLL::UnloadBSWRbyCol(TKsBVector& BSWR) const {
  CheckWork(Head, BSWR);
  bool* b = Slots(BSWR);
  for (const TMatEle* e = Head; e != nullptr; e = e->next) b[e->col] = false;
}

void TSparMatLL::ZeroOut() {
  ++pool_->Values;
  for (TMatEle* e = Head; e != nullptr; e = e->next) e->value = 0.0;
}

void TSparMatLL::Negate() {
  ++pool_->Values;
  for (TMatEle* e = Head; e != nullptr; e = e->next) e->value = 0.0 - e->value;
}

double TSparMatLL::Sum() const {
  double s = 0.0;
  for (const TMatEle* e = Head; e != nullptr; e = e->next) s += e->value;
  return s;
}

void TSparMatLL::Write(TTextFile& F) const {
  for (const TMatEle* e = Head; e != nullptr; e = e->next)
    WriteLine(F, IntToStrWidth(e->row, 5) + " " + IntToStrWidth(e->col, 5) + " " +
                     FloatToStrWidthUS(e->value, 10, 5));
}

// ---------------------------------------------------------------------------------------------
// The compiled pattern: the elements of every row in pivot order laid out contiguously, so that
// the numeric factorization and the substitutions run over flat arrays instead of chasing list
// links. It is rebuilt whenever the pool's stamp, the pivot order or a row's diagonal no longer
// match.
//
// The factors are kept twice: in the elements, where callers read them, and packed in
// elimination order for the substitutions. The packed copy is current while the pool's value
// stamp is the one it was made under; any value change through the matrix or its row lists
// moves that stamp, and the next substitution copies the values in again from the elements.

struct TSparMat::TPlan {
  std::uint64_t stamp = 0;
  std::int32_t n = -1;
  std::vector<std::int32_t> perm;  // perm[k], k = 1..n
  std::vector<std::int32_t> pos;   // by row number: its position
  std::vector<TMatEle*> diag;      // by row number: the diagonal the plan was made with
  // Every element, rows in pivot order and each in list order: the element, its column, the
  // position of its column, and the packed factor value.
  std::vector<TMatEle*> ele;
  std::vector<std::int32_t> col, epos;
  std::vector<double> val;
  std::vector<std::int32_t> kStart, kDiag;  // by position: row start (kStart[n+1] = end), diagonal
  // For an L element: where its column's pivot and the end of that row's U part lie (saves
  // dependent loads); the end is stored negated when the U part covers consecutive positions.
  std::vector<std::int32_t> lpiv, lend;
  std::uint64_t values = 0;  // pool value stamp the packed factors match; 0: none
};

namespace {
// U parts shorter than this are updated element by element even when their positions run on.
constexpr std::int32_t kMinRun = 4;
}  // namespace

TSparMat::TPlan& TSparMat::Plan(bool CheckOrder) {
  if (!plan_) plan_ = std::make_unique<TPlan>();
  TPlan& p = *plan_;
  const std::int32_t n = fn;
  // The rows' ranges depend on the structure only; the order is checked for the full passes.
  if (!CheckOrder && p.stamp == pool_.Stamp && p.n == n) return p;
  bool ok = p.stamp == pool_.Stamp && p.n == n && (n == 0 || (RowPerm && RowPerm->Count() >= n));
  if (ok && n > 0)
    ok = std::memcmp(p.perm.data() + 1, Slots(*RowPerm) + 1, sizeof(std::int32_t) * n) == 0;
  if (ok) return p;

  p.stamp = 0;
  p.values = 0;
  if (n > 0 && (!RowPerm || RowPerm->Count() < n))
    throw Exception("Sparse matrix has no pivot order");
  static const std::int32_t kNone[1] = {0};
  const std::int32_t* perm = n > 0 ? Slots(*RowPerm) : kNone;
  p.perm.assign(1, 0);
  p.perm.insert(p.perm.end(), perm + 1, perm + n + 1);
  p.pos.assign(n + 1, 0);
  for (std::int32_t k = 1; k <= n; ++k) {
    const std::int32_t r = perm[k];
    if (r < 1 || r > n) RaiseListIndexError(r);
    if (p.pos[r] != 0)
      throw Exception("Sparse matrix pivot order lists row " + std::to_string(r) + " twice");
    p.pos[r] = k;
  }
  p.diag.assign(n + 1, nullptr);
  p.ele.clear();
  p.col.clear();
  p.epos.clear();
  p.kStart.assign(n + 2, 0);
  p.kDiag.assign(n + 1, 0);
  for (std::int32_t k = 1; k <= n; ++k) {
    const std::int32_t r = perm[k];
    const TSparMatLL& row = *fRow[r];
    p.kStart[k] = static_cast<std::int32_t>(p.ele.size());
    std::int32_t d = -1;
    for (TMatEle* e = row.Head; e != nullptr; e = e->next) {
      if (e->col < 1 || e->col > n) RaiseListIndexError(e->col);
      if (e == row.diag) d = static_cast<std::int32_t>(p.ele.size());
      p.ele.push_back(e);
      p.col.push_back(e->col);
      p.epos.push_back(p.pos[e->col]);
    }
    if (d < 0) throw Exception("Sparse matrix row " + std::to_string(r) + " has no diagonal element");
    p.kDiag[k] = d;
    p.diag[r] = row.diag;
  }
  const std::size_t nnz = p.ele.size();
  p.kStart[n + 1] = static_cast<std::int32_t>(nnz);
  p.val.assign(nnz, 0.0);
  p.lpiv.assign(nnz, 0);
  p.lend.assign(nnz, 0);
  for (std::int32_t k = 1; k <= n; ++k)
    for (std::int32_t i = p.kStart[k]; i < p.kDiag[k]; ++i) {
      const std::int32_t c = p.epos[i];
      const std::int32_t ub = p.kDiag[c] + 1, ue = p.kStart[c + 1];
      bool run = ue - ub >= kMinRun;
      for (std::int32_t u = ub + 1; u < ue && run; ++u) run = p.epos[u] == p.epos[u - 1] + 1;
      p.lpiv[i] = p.kDiag[c];
      p.lend[i] = run ? -ue : ue;
    }
  p.n = n;
  p.stamp = pool_.Stamp;
  return p;
}

TSparMat::TPlan& TSparMat::CheckedPlan() {
  TPlan* p = &Plan();
  for (std::int32_t r = 1; r <= fn; ++r) {
    if (fRow[r]->diag != p->diag[r]) {
      p->stamp = 0;
      p = &Plan();
      break;
    }
  }
  return *p;
}

// The substitutions' view of the plan, with the packed factors brought up to date.
TSparMat::TPlan& TSparMat::SolvePlan(bool CheckOrder) {
  TPlan& p = Plan(CheckOrder);
  if (p.values != pool_.Values) {
    TMatEle* const* ele = p.ele.data();
    const std::size_t nnz = p.ele.size();
    for (std::size_t i = 0; i < nnz; ++i) {
      if (i + kAhead < nnz) __builtin_prefetch(ele[i + kAhead]);
      p.val[i] = ele[i]->value;
    }
    p.values = pool_.Values;
  }
  return p;
}

// ---------------------------------------------------------------------------------------------
// Matrix storage

TSparMat::TSparMat(std::int32_t tn, std::int32_t tTheMatrixType) : TheMatrixType(tTheMatrixType) {
  fn = tn > 0 ? tn : 0;
  fRow.reserve(fn + 1);
  for (std::int32_t r = 0; r <= fn; ++r) fRow.push_back(std::make_unique<TSparMatLL>(pool_));
}

std::unique_ptr<TSparMat> TSparMat::CreateCopy(const TSparMat& OrigSparMat) {
  auto m = std::make_unique<TSparMat>(OrigSparMat.fn, OrigSparMat.TheMatrixType);
  for (std::int32_t r = 1; r <= OrigSparMat.fn; ++r)
    for (const TMatEle* e = OrigSparMat.fRow[r]->Head; e != nullptr; e = e->next)
      m->SMSetValue(r, e->col, e->value, true, false, false);
  m->SMAddFillTinney2();
  m->SMSetDiag();
  return m;
}

TSparMat::~TSparMat() {
  // The pool releases every element at once; the lists need not hand them back one by one.
  for (auto& r : fRow) r->Detach();
  if (Column)
    for (auto& c : *Column) c->Detach();
}

void TSparMat::SetN(std::int32_t NewN) {
  if (NewN <= fn) return;
  for (std::int32_t r = fn + 1; r <= NewN; ++r) {
    fRow.push_back(std::make_unique<TSparMatLL>(pool_));
    if (Column) Column->push_back(std::make_unique<TSparMatLL>(pool_));
    if (SWR) SWR->Add(0.0);
    if (InPath) InPath->Add(false);
    if (RowPerm) RowPerm->Add(0);
  }
  fn = NewN;
}

TSparMatLL& TSparMat::Row(std::int32_t RowIndex) const {
  if (RowIndex < 0 || RowIndex > fn) RaiseListIndexError(RowIndex);
  return *fRow[RowIndex];
}

void TSparMat::SMInitializeSWR() {
  SWR = Zeros<TKsDVector>(fn);
  SWRInitialized = true;
}

void TSparMat::SMInitColumn() {
  SMDeleteAllColumns();
  Column = std::make_unique<TSparMatLLList>();
  Column->reserve(fn + 1);
  for (std::int32_t c = 0; c <= fn; ++c) Column->push_back(std::make_unique<TSparMatLL>(pool_));
}

void TSparMat::SMDeleteAllColumns() { Column.reset(); }

void TSparMat::SMReset() {
  SMBuilt = false;
  SMFactored = false;
  SMTransposed = false;
}

bool TSparMat::SMSetDiag() {
  bool all = true;
  for (std::int32_t r = 1; r <= fn; ++r) {
    TSparMatLL& row = *fRow[r];
    TMatEle* e = row.Head;
    while (e != nullptr && e->col != r) e = e->next;
    if (e == nullptr) {
      all = false;
    } else if (row.diag != e) {
      row.diag = e;
      ++pool_.Stamp;
    }
  }
  return all;
}

TMatEle* TSparMat::SMAdd(std::int32_t trow, std::int32_t tcol, double tvalue, bool sorted) {
  if (trow > fn) SetN(trow);
  TSparMatLL& row = Row(trow);
  TMatEle* p = pool_.Create(trow, tcol, tvalue);
  return sorted ? row.AddSortedbyCol(p) : row.Add(p);
}

void TSparMat::SMInitSym(std::int32_t trow, std::int32_t tcol, TMatEle*& sym1, TMatEle*& sym2) {
  TSparMatLL& r1 = Row(trow);
  TSparMatLL& r2 = Row(tcol);
  sym1 = pool_.Create(trow, tcol, 0.0);
  sym2 = pool_.Create(tcol, trow, 0.0);
  sym1->sym = sym2;
  sym2->sym = sym1;
  r1.Add(sym1);
  r2.Add(sym2);
}

bool TSparMat::SMRemove(std::int32_t trow, std::int32_t tcol) {
  TSparMatLL& row = Row(trow);
  TMatEle* e = row.Head;
  while (e != nullptr && e->col != tcol) e = e->next;
  if (e == nullptr) return false;
  // Partner links are not always mutual (SMSetValueSym can leave one-sided ones): clear every
  // link into the element from its partner row as well.
  if (tcol >= 0 && tcol <= fn && tcol != trow)
    for (TMatEle* x = fRow[tcol]->Head; x != nullptr; x = x->next)
      if (x->sym == e) x->sym = nullptr;
  return row.RemoveByCol(tcol);
}

TMatEle* TSparMat::SMSetValue(std::int32_t trow, std::int32_t tcol, double tvalue, bool insert,
                              bool sorted, bool inc) {
  if (insert && trow > fn) SetN(trow);
  return Row(trow).SetValue(trow, tcol, tvalue, insert, sorted, inc);
}

TMatEle* TSparMat::SMSetValueSym(std::int32_t trow, std::int32_t tcol, double tvalue, bool insert,
                                 bool sorted, bool inc) {
  TMatEle* a = SMSetValue(trow, tcol, tvalue, insert, sorted, inc);
  if (a != nullptr && a->sym != nullptr) {
    TMatEle* s = a->sym;
    s->value = inc ? s->value + tvalue : tvalue;
    ++pool_.Values;
    s->sym = a;
    return nullptr;
  }
  TMatEle* b = SMSetValue(tcol, trow, tvalue, insert, sorted, inc);
  if (a != nullptr) a->sym = b;
  if (b != nullptr) b->sym = a;
  return b;
}

double TSparMat::SMGetValue(std::int32_t trow, std::int32_t tcol) const {
  for (const TMatEle* e = Row(trow).Head; e != nullptr; e = e->next)
    if (e->col == tcol) return e->value;
  return 0.0;
}

TMatEle* TSparMat::SMGetMatrixElement(std::int32_t trow, std::int32_t tcol) const {
  for (TMatEle* e = Row(trow).Head; e != nullptr; e = e->next)
    if (e->col == tcol) return e;
  return nullptr;
}

void TSparMat::SMSetSymPointers() {
  for (std::int32_t r = 1; r <= fn; ++r)
    for (TMatEle* e = fRow[r]->Head; e != nullptr; e = e->next) e->sym = nullptr;
  for (std::int32_t i = 1; i <= fn; ++i) {
    for (TMatEle* e = fRow[i]->Head; e != nullptr; e = e->next) {
      if (e->sym != nullptr || e->col < 1 || e->col > fn) continue;
      TMatEle* p = fRow[e->col]->Head;
      while (p != nullptr && p->col != i) p = p->next;
      if (p != nullptr) {
        e->sym = p;
        p->sym = e;
      }
    }
  }
  SymPointersSet = true;
}

void TSparMat::SMZeroOut() {
  // While the compiled pattern is current it lists every element of rows 1..n: zero them from
  // there rather than chasing the row links.
  ++pool_.Values;
  if (plan_ && plan_->stamp == pool_.Stamp && plan_->n == fn) {
    TMatEle* const* ele = plan_->ele.data();
    const std::size_t nnz = plan_->ele.size();
    for (std::size_t i = 0; i < nnz; ++i) {
      if (i + kAhead < nnz) __builtin_prefetch(ele[i + kAhead], 1);
      ele[i]->value = 0.0;
    }
    return;
  }
  for (std::int32_t r = 1; r <= fn; ++r) fRow[r]->ZeroOut();
}

void TSparMat::SMNegate() {
  for (std::int32_t r = 1; r <= fn; ++r) fRow[r]->Negate();
}

void TSparMat::SMSetDiagValues(double TheValue) {
  for (std::int32_t r = 1; r <= fn; ++r) SMSetValue(r, r, TheValue, true, true, false);
}

int TSparMat::SMCount() const {
  int c = 0;
  for (std::int32_t r = 1; r <= fn; ++r) c += fRow[r]->Count();
  return c;
}

bool TSparMat::SMReadFromDisk(const std::string&) { return false; }

void TSparMat::SMWrite(TTextFile& F) const {
  WriteLine(F, IntToStrWidth(fn, 5) + " " + IntToStrWidth(fn, 5));
  for (std::int32_t r = 1; r <= fn; ++r) fRow[r]->Write(F);
}

void TSparMat::WriteMatlabLines(TTextFile& F, const std::string& Name, bool Filter,
                                double Threshold, int Width, int Decimals, bool ExpNot) const {
  if (!Name.empty()) WriteLine(F, Name + " = sparse(" + IntToStrWidth(fn, -1) + ");");
  const char separator = UserFormatSettings().DecimalSeparator;
  for (std::int32_t r = 1; r <= fn; ++r)
    for (const TMatEle* e = fRow[r]->Head; e != nullptr; e = e->next) {
      if (Filter && !(std::fabs(e->value) > Threshold)) continue;
      const std::string value = ExpNot ? ExponentText(e->value, Width, Decimals, separator)
                                       : FloatToStrWidthUS(e->value, Width, Decimals);
      if (!Name.empty())
        WriteLine(F, Name + "(" + IntToStrWidth(r, -1) + "," + IntToStrWidth(e->col, -1) +
                         ")=" + value + ";");
      else
        WriteLine(F, IntToStrWidth(r, 5) + " " + IntToStrWidth(e->col, 5) + " " + value);
    }
}

void TSparMat::SMWriteMatlab(TTextFile& F, const std::string& Name, int Width, int Decimals,
                             bool Filter, double Threshold) const {
  WriteMatlabLines(F, Name, Filter, Threshold, Width, Decimals, false);
}

void TSparMat::SMWriteMatlabInExpNot(TTextFile& F, const std::string& Name, int Precision,
                                     int Digits, bool Filter, double Threshold) const {
  WriteMatlabLines(F, Name, Filter, Threshold, Precision, Digits, true);
}

void TSparMat::DumpToFile(const std::string& FileName) const {
  TTextFile F;
  F.Assign(FileName);
  if (!F.Rewrite()) throw EFOpenError("Cannot create file \"" + FileName + "\"");
  const char separator = UserFormatSettings().DecimalSeparator;
  for (std::int32_t r = 1; r <= fn; ++r)
    for (const TMatEle* e = fRow[r]->Head; e != nullptr; e = e->next)
      WriteLine(F, IntToStrWidth(r, -1) + "," + IntToStrWidth(e->col, -1) + "," +
                       ExponentText(e->value, 15, 3, separator));
  if (!F.Close()) throw EWriteError("I/O error writing " + FileName);
}

// ---------------------------------------------------------------------------------------------
// Ordering and fill-in

void TSparMat::CheckColumns() const {
  for (std::int32_t r = 1; r <= fn; ++r)
    for (const TMatEle* e = fRow[r]->Head; e != nullptr; e = e->next)
      if (e->col < 1 || e->col > fn) RaiseListIndexError(e->col);
}

void TSparMat::EnsureRowPerm() {
  if (!RowPerm) RowPerm = Zeros<TKsIVector>(fn);
  else if (RowPerm->Count() < fn) RowPerm->SetCount(fn);
}

namespace {

// Symbolic elimination of row p: every pair of p's unordered neighbours (c, c2) that are not yet
// connected gets a zero element in both rows. mark is all false on entry and on return.
void AddFillForRow(TSparMatLLList& rows, TMatElePool& pool, std::int32_t p, const bool* ordered,
                   bool* mark) {
  for (TMatEle* e = rows[p]->Head; e != nullptr; e = e->next) {
    const std::int32_t c = e->col;
    if (ordered[c]) continue;
    TSparMatLL& rc = *rows[c];
    for (TMatEle* x = rc.Head; x != nullptr; x = x->next) mark[x->col] = true;
    for (TMatEle* e2 = e->next; e2 != nullptr; e2 = e2->next) {
      const std::int32_t c2 = e2->col;
      if (mark[c2] || ordered[c2]) continue;
      rc.Add(pool.QCreate(c, c2));
      mark[c2] = true;
      rows[c2]->Add(pool.QCreate(c2, c));
    }
    for (TMatEle* x = rc.Head; x != nullptr; x = x->next) mark[x->col] = false;
  }
}

}  // namespace

void TSparMat::SMAddFillForRow(std::int32_t p, TKsBVector& Ordered, TKsBVector& Marks) {
  Row(p);
  CheckColumns();
  if (Ordered.Count() < fn || Marks.Count() < fn) RaiseListIndexError(fn);
  AddFillForRow(fRow, pool_, p, Slots(Ordered), Slots(Marks));
  SymPointersSet = false;
}

namespace {

// The graph the orderings eliminate from, read straight from the row lists: exact for any
// pattern, but every count and mark walks whole rows, eliminated columns included.
class TListGraph {
 public:
  TListGraph(TSparMatLLList& rows, TMatElePool& pool, std::int32_t n)
      : rows_(rows), pool_(pool), ordered_(new bool[n + 1]()), mark_(new bool[n + 1]()) {}
  bool IsOrdered(std::int32_t c) const { return ordered_[c]; }
  int Count(std::int32_t i, int cap) const {
    int count = 0;
    for (const TMatEle* e = rows_[i]->Head; e != nullptr && count < cap; e = e->next)
      if (!ordered_[e->col]) ++count;
    return count;
  }
  void Order(std::int32_t r) { ordered_[r] = true; }
  void Fill(std::int32_t r) { AddFillForRow(rows_, pool_, r, ordered_.get(), mark_.get()); }
  template <class F>
  void ForUnordered(std::int32_t r, F f) const {
    for (const TMatEle* e = rows_[r]->Head; e != nullptr; e = e->next)
      if (!ordered_[e->col]) f(e->col);
  }

 private:
  TSparMatLLList& rows_;
  TMatElePool& pool_;
  std::unique_ptr<bool[]> ordered_, mark_;
};

// The same graph for a clean pattern (structurally symmetric, one diagonal per row, no repeated
// column): each row keeps only its uneliminated columns, in list order, with an exact count, so
// elimination costs the active degrees rather than the full (filled) rows. It adds the same
// fill elements to the row lists in the same order as TListGraph.
class TActiveGraph {
 public:
  TActiveGraph(TSparMatLLList& rows, TMatElePool& pool, std::int32_t n)
      : rows_(rows), pool_(pool), ordered_(n + 1, 0), tag_(n + 1, 0), count_(n + 1, 0), act_(n + 1) {
    for (std::int32_t r = 1; r <= n; ++r) {
      std::vector<std::int32_t>& a = act_[r];
      for (const TMatEle* e = rows[r]->Head; e != nullptr; e = e->next) a.push_back(e->col);
      std::reverse(a.begin(), a.end());  // the list head is the back: fill enters there
      count_[r] = static_cast<int>(a.size());
    }
  }
  // Structurally symmetric, one diagonal per row, no repeated column.
  static bool Applies(const TSparMatLLList& rows, std::int32_t n) {
    std::vector<std::int32_t> ptr(n + 2, 0), cols, tcnt(n + 2, 0);
    for (std::int32_t r = 1; r <= n; ++r) {
      const std::size_t first = cols.size();
      for (const TMatEle* e = rows[r]->Head; e != nullptr; e = e->next) cols.push_back(e->col);
      std::sort(cols.begin() + first, cols.end());
      bool diag = false;
      for (std::size_t i = first; i < cols.size(); ++i) {
        if (i > first && cols[i] == cols[i - 1]) return false;
        if (cols[i] == r) diag = true;
        ++tcnt[cols[i]];
      }
      if (!diag) return false;
      ptr[r + 1] = static_cast<std::int32_t>(cols.size());
    }
    std::vector<std::int32_t> tpos(n + 2, 0), tcols(cols.size());
    for (std::int32_t c = 1; c <= n; ++c) tpos[c + 1] = tpos[c] + tcnt[c];
    for (std::int32_t r = 1; r <= n; ++r)
      for (std::int32_t i = ptr[r]; i < ptr[r + 1]; ++i) tcols[tpos[cols[i]]++] = r;
    return tcols == cols;
  }

  bool IsOrdered(std::int32_t c) const { return ordered_[c] != 0; }
  int Count(std::int32_t i, int cap) const { return count_[i] < cap ? count_[i] : cap; }
  void Order(std::int32_t r) {
    ordered_[r] = 1;
    for (std::int32_t c : act_[r])
      if (!ordered_[c]) --count_[c];
  }
  void Fill(std::int32_t p) {
    Compact(p);
    const std::vector<std::int32_t>& ap = act_[p];
    // ap is in reverse list order: position i's successors in the list are ap[i-1] .. ap[0].
    for (std::size_t i = ap.size(); i-- > 0;) {
      const std::int32_t c = ap[i];
      if (i > 0) {
        ++epoch_;
        Compact(c);
        for (std::int32_t x : act_[c]) tag_[x] = epoch_;
      }
      for (std::size_t i2 = i; i2-- > 0;) {
        const std::int32_t c2 = ap[i2];
        if (tag_[c2] == epoch_) continue;
        rows_[c]->Add(pool_.QCreate(c, c2));
        tag_[c2] = epoch_;
        rows_[c2]->Add(pool_.QCreate(c2, c));
        act_[c].push_back(c2);
        act_[c2].push_back(c);
        ++count_[c];
        ++count_[c2];
      }
    }
  }
  template <class F>
  void ForUnordered(std::int32_t r, F f) const {
    const std::vector<std::int32_t>& a = act_[r];
    for (std::size_t i = a.size(); i-- > 0;)
      if (!ordered_[a[i]]) f(a[i]);
  }

 private:
  // Drops eliminated columns, keeping the order of the rest.
  void Compact(std::int32_t r) {
    std::vector<std::int32_t>& a = act_[r];
    a.erase(std::remove_if(a.begin(), a.end(), [&](std::int32_t c) { return ordered_[c] != 0; }),
            a.end());
  }

  TSparMatLLList& rows_;
  TMatElePool& pool_;
  std::vector<std::uint8_t> ordered_;
  std::vector<std::uint32_t> tag_;
  std::uint32_t epoch_ = 0;
  std::vector<int> count_;
  std::vector<std::vector<std::int32_t>> act_;
};

// Tinney scheme 2: minimum valence first, one class per valence.
template <class G>
void Tinney2(G& g, TSparMatLLList& rows, std::int32_t n, std::int32_t* perm) {
  // Valence classes: doubly linked lists of rows, each entered at its head. A row with repeated
  // columns can count beyond n, so the classes grow as needed.
  std::vector<std::int32_t> valence(n + 1, 0), prev(n + 1, 0), next(n + 1, 0);
  std::vector<std::int32_t> classHead(n + 2, 0);
  std::int32_t top = 0;  // no class above this one holds a row
  auto unlink = [&](std::int32_t r) {
    if (prev[r] != 0) next[prev[r]] = next[r];
    else classHead[valence[r]] = next[r];
    if (next[r] != 0) prev[next[r]] = prev[r];
    prev[r] = next[r] = 0;
  };
  auto pushHead = [&](std::int32_t r) {
    if (static_cast<std::size_t>(valence[r]) >= classHead.size()) classHead.resize(valence[r] + 1, 0);
    top = std::max(top, valence[r]);
    const std::int32_t h = classHead[valence[r]];
    prev[r] = 0;
    next[r] = h;
    if (h != 0) prev[h] = r;
    classHead[valence[r]] = r;
  };

  std::int32_t k = 0;
  for (std::int32_t i = 1; i <= n; ++i) {
    valence[i] = g.Count(i, kNoCap);
    if (valence[i] <= 2) {
      g.Order(i);
      perm[++k] = i;
    }
  }
  for (std::int32_t i = 1; i <= n; ++i)
    if (!g.IsOrdered(i)) pushHead(i);

  // A row held back by FillPriority has an unordered neighbour without it, which is eligible;
  // so a search of every class always succeeds.
  auto eligible = [&](std::int32_t r) {
    if (rows[r]->FillPriority == 0) return true;
    bool ok = true;
    g.ForUnordered(r, [&](std::int32_t c) {
      if (rows[c]->FillPriority == 0) ok = false;
    });
    return ok;
  };

  int j = 1;
  while (k < n) {
    std::int32_t r = 0;
    int wraps = 0;
    while (r == 0) {
      if (j > top) {
        // Every remaining row sits in a class below the pointer (held back, then passed):
        // search again from the lowest class.
        j = 0;
        if (++wraps > 1) {
          for (int c = 0; c <= top && r == 0; ++c) r = classHead[c];
          break;
        }
      }
      for (std::int32_t x = classHead[j]; x != 0; x = next[x])
        if (eligible(x)) {
          r = x;
          break;
        }
      if (r == 0) ++j;
    }
    if (r == 0) throw Exception("Sparse matrix ordering found no row to eliminate");
    perm[++k] = r;
    g.Order(r);
    unlink(r);
    g.Fill(r);
    g.ForUnordered(r, [&](std::int32_t c) {
      const int count = g.Count(c, kNoCap);
      if (count != valence[c]) {
        unlink(c);
        valence[c] = count;
        pushHead(c);
        if (count < j) j = count;
      }
    });
  }
}

}  // namespace

void TSparMat::SMAddFillTinney2() {
  const std::int32_t n = fn;
  EnsureRowPerm();
  std::int32_t* perm = Slots(*RowPerm);
  if (n == 1) {
    perm[1] = 1;
    SMSetDiag();
    return;
  }
  CheckColumns();
  if (detail::gSparMatActiveGraph && TActiveGraph::Applies(fRow, n)) {
    TActiveGraph g(fRow, pool_, n);
    Tinney2(g, fRow, n, perm);
  } else {
    TListGraph g(fRow, pool_, n);
    Tinney2(g, fRow, n, perm);
  }
  OrderRowsAndSetDiag();
  SymPointersSet = false;
}

void TSparMat::GivenOrderSteps() {
  const std::int32_t n = fn;
  const std::int32_t* perm = Slots(*RowPerm);
  CheckColumns();
  for (std::int32_t k = 1; k <= n; ++k)
    if (perm[k] < 1 || perm[k] > n) RaiseListIndexError(perm[k]);
  auto run = [&](auto& g) {
    for (std::int32_t k = 1; k <= n; ++k) {
      g.Order(perm[k]);
      g.Fill(perm[k]);
    }
  };
  if (detail::gSparMatActiveGraph && TActiveGraph::Applies(fRow, n)) {
    TActiveGraph g(fRow, pool_, n);
    run(g);
  } else {
    TListGraph g(fRow, pool_, n);
    run(g);
  }
  OrderRowsAndSetDiag();
  SymPointersSet = false;
}

void TSparMat::SMAddFillGivenOrder(const TKsIVector& Order) {
  if (Order.Count() < fn) RaiseListIndexError(Order.Count() + 1);
  EnsureRowPerm();
  std::memcpy(Slots(*RowPerm) + 1, Slots(Order) + 1, sizeof(std::int32_t) * fn);
  GivenOrderSteps();
}

void TSparMat::SMAddFillNoOrdering() {
  EnsureRowPerm();
  std::int32_t* perm = Slots(*RowPerm);
  for (std::int32_t k = 1; k <= fn; ++k) perm[k] = k;
  GivenOrderSteps();
}

namespace {

// Minimum degree on an explicit elimination graph, with the refinements that make it hold up on
// large meshed networks: a row's degree counts the rows it is tied to outside its own group (its
// external degree), and rows whose closed neighbourhoods become equal are merged into one group
// that is eliminated as a whole. Ties go to the row whose degree changed last, at first the
// lowest row number. adj holds each row's neighbours, no repeats, no diagonal.
std::vector<std::int32_t> MinimumDegree(std::int32_t n, std::vector<std::vector<std::int32_t>> adj) {
  std::vector<std::uint8_t> gone(n + 1, 0);  // eliminated, or merged into another row's group
  std::vector<std::int32_t> weight(n + 1, 1), degree(n + 1, 0), head(n + 1, 0), next(n + 1, 0),
      prev(n + 1, 0), memberNext(n + 1, 0), memberLast(n + 1, 0);
  std::vector<std::uint32_t> tag(n + 1, 0);
  std::vector<std::int64_t> hash(n + 1, 0);
  std::uint32_t epoch = 0;
  auto unlink = [&](std::int32_t r) {
    if (prev[r] != 0) next[prev[r]] = next[r];
    else head[degree[r]] = next[r];
    if (next[r] != 0) prev[next[r]] = prev[r];
    prev[r] = next[r] = 0;
  };
  auto pushHead = [&](std::int32_t r) {
    const std::int32_t h = head[degree[r]];
    prev[r] = 0;
    next[r] = h;
    if (h != 0) prev[h] = r;
    head[degree[r]] = r;
  };
  auto compact = [&](std::int32_t r) {
    std::vector<std::int32_t>& a = adj[r];
    a.erase(std::remove_if(a.begin(), a.end(), [&](std::int32_t c) { return gone[c] != 0; }),
            a.end());
  };
  for (std::int32_t r = n; r >= 1; --r) {
    degree[r] = static_cast<std::int32_t>(adj[r].size());
    memberLast[r] = r;
    pushHead(r);
  }
  std::vector<std::int32_t> order(1, 0), touched;
  order.reserve(n + 1);
  std::int32_t least = 0;
  while (static_cast<std::int32_t>(order.size()) <= n) {
    while (head[least] == 0) ++least;
    const std::int32_t p = head[least];
    unlink(p);
    for (std::int32_t v = p; v != 0; v = memberNext[v]) order.push_back(v);
    gone[p] = 1;
    compact(p);
    touched = adj[p];
    std::vector<std::int32_t>().swap(adj[p]);
    // The eliminated group's neighbours become one clique.
    for (std::size_t i = 0; i < touched.size(); ++i) {
      const std::int32_t c = touched[i];
      compact(c);
      ++epoch;
      for (std::int32_t x : adj[c]) tag[x] = epoch;
      for (std::size_t j = i + 1; j < touched.size(); ++j) {
        const std::int32_t c2 = touched[j];
        if (tag[c2] == epoch) continue;
        adj[c].push_back(c2);
        adj[c2].push_back(c);
      }
    }
    // Neighbours with equal closed neighbourhoods merge: found through a hash of the set.
    for (std::int32_t c : touched) {
      std::int64_t h = c;
      for (std::int32_t x : adj[c]) h += x;
      hash[c] = h;
    }
    std::sort(touched.begin(), touched.end(), [&](std::int32_t a, std::int32_t b) {
      return hash[a] != hash[b] ? hash[a] < hash[b] : a < b;
    });
    for (std::size_t i = 0; i < touched.size(); ++i) {
      const std::int32_t a = touched[i];
      if (gone[a]) continue;
      for (std::size_t j = i + 1; j < touched.size() && hash[touched[j]] == hash[a]; ++j) {
        const std::int32_t b = touched[j];
        if (gone[b] || adj[a].size() != adj[b].size()) continue;
        ++epoch;
        tag[a] = epoch;
        for (std::int32_t x : adj[a]) tag[x] = epoch;
        bool same = tag[b] == epoch;
        for (std::size_t x = 0; x < adj[b].size() && same; ++x) same = tag[adj[b][x]] == epoch;
        if (!same) continue;
        gone[b] = 1;
        unlink(b);
        std::vector<std::int32_t>().swap(adj[b]);
        weight[a] += weight[b];
        memberNext[memberLast[a]] = b;
        memberLast[a] = memberLast[b];
      }
    }
    for (std::int32_t c : touched) {
      if (gone[c]) continue;
      compact(c);
      std::int32_t d = 0;
      for (std::int32_t x : adj[c]) d += weight[x];
      if (d != degree[c]) {
        unlink(c);
        degree[c] = d;
        pushHead(c);
      }
      least = std::min(least, d);
    }
    least = 0;
  }
  return order;
}

}  // namespace

void TSparMat::SMMinimumDegreeOrder(TKsIVector& Order) const {
  const std::int32_t n = fn;
  CheckColumns();
  // The pattern of A + A^T without the diagonal.
  std::vector<std::vector<std::int32_t>> adj(n + 1);
  for (std::int32_t r = 1; r <= n; ++r)
    for (const TMatEle* e = fRow[r]->Head; e != nullptr; e = e->next)
      if (e->col != r) {
        adj[r].push_back(e->col);
        adj[e->col].push_back(r);
      }
  for (std::int32_t r = 1; r <= n; ++r) {
    std::sort(adj[r].begin(), adj[r].end());
    adj[r].erase(std::unique(adj[r].begin(), adj[r].end()), adj[r].end());
  }
  const std::vector<std::int32_t> order = MinimumDegree(n, std::move(adj));
  if (Order.Count() < n) Order.SetCount(n);
  std::memcpy(Slots(Order) + 1, order.data() + 1, sizeof(std::int32_t) * n);
}

void TSparMat::SMChangeLinkType(TSparMatLLList& OldHead, TSparMatLLList& NewHead) {
  const std::int32_t n = fn;
  if (!RowPerm || RowPerm->Count() < n) throw Exception("Sparse matrix has no pivot order");
  if (static_cast<std::int32_t>(OldHead.size()) <= n || static_cast<std::int32_t>(NewHead.size()) <= n)
    RaiseListIndexError(n);
  const std::int32_t* perm = Slots(*RowPerm);
  for (std::int32_t k = n; k >= 1; --k) {
    const std::int32_t r = perm[k];
    if (r < 1 || r > n) RaiseListIndexError(r);
    TSparMatLL& old = *OldHead[r];
    TMatEle* e = old.Head;
    while (e != nullptr) {
      TMatEle* following = e->next;
      const std::int32_t c = e->col;
      if (c < 1 || c > n) RaiseListIndexError(c);
      e->col = r;
      TSparMatLL& dest = *NewHead[c];
      e->next = dest.Head;
      dest.Head = e;
      if (dest.Tail == nullptr) dest.Tail = e;
      e = following;
    }
    old.Detach();
  }
}

void TSparMat::SMOrderRows() {
  CheckColumns();
  OrderRows(false);
}

void TSparMat::OrderRowsAndSetDiag() {
  // The orderings have checked every column already.
  if (!OrderRows(true)) SMSetDiag();
}

bool TSparMat::OrderRows(bool SetDiag) {
  const std::int32_t n = fn;
  if (!RowPerm || RowPerm->Count() < n) throw Exception("Sparse matrix has no pivot order");
  const std::int32_t* perm = Slots(*RowPerm);
  std::vector<std::int32_t> pos(n + 1, 0);
  bool permutation = true;
  for (std::int32_t k = 1; k <= n && permutation; ++k) {
    const std::int32_t r = perm[k];
    if (r < 1 || r > n || pos[r] != 0) permutation = false;
    else pos[r] = k;
  }
  if (!permutation) {
    // Moving the elements out to column lists and back is defined for any order; it raises
    // for a row outside 1..n.
    SMInitColumn();
    SMChangeLinkType(fRow, *Column);
    SMChangeLinkType(*Column, fRow);
    SMDeleteAllColumns();
    return false;
  }
  // Moving every element out to its column list and back leaves each row sorted by the
  // position of its columns, elements of the same column keeping their order: do that sort
  // directly, row by row.
  std::vector<std::pair<std::int32_t, TMatEle*>> items;
  for (std::int32_t r = 1; r <= n; ++r) {
    TSparMatLL& row = *fRow[r];
    items.clear();
    for (TMatEle* e = row.Head; e != nullptr; e = e->next) items.emplace_back(pos[e->col], e);
    if (items.empty()) continue;
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i + 1 < items.size(); ++i) items[i].second->next = items[i + 1].second;
    items.back().second->next = nullptr;
    row.Head = items.front().second;
    row.Tail = items.back().second;
    if (SetDiag) {
      // As SMSetDiag: the first element of the row's own column, if any.
      for (const auto& item : items)
        if (item.second->col == r) {
          row.diag = item.second;
          break;
        }
    }
  }
  ++pool_.Stamp;
  return SetDiag;
}

// ---------------------------------------------------------------------------------------------
// Numeric factorization

namespace {
enum TFactorMode { fmPlain, fmCorrect, fmObs, fmObsInitial };
}

int TSparMat::FactorRows(std::int32_t& local_ErrorRow, std::int32_t& local_ErrorPos, int Mode,
                         TKsIVector* ZeroDiagonalIndexList, const TKsIVector* isPseudoIndex) {
  TPlan& p = CheckedPlan();
  const std::int32_t n = fn;
  if (!SWR || SWR->Count() < n) SMInitializeSWR();
  // The work row is indexed by position here, so that a U part over consecutive positions is
  // one contiguous update. Every entry still receives its updates in the same order.
  double* w = Slots(*SWR);
  const std::size_t nnz = p.ele.size();
  TMatEle* const* ele = p.ele.data();
  double* val = p.val.data();
  const std::int32_t* epos = p.epos.data();
  const std::int32_t* lpiv = p.lpiv.data();
  const std::int32_t* lend = p.lend.data();
  // The element values are read when their row is scattered and written when it is gathered,
  // so the random accesses to the elements overlap the arithmetic.
  local_ErrorRow = 0;
  local_ErrorPos = 0;
  int count = 0;
  for (std::int32_t k = 1; k <= n; ++k) {
    const std::int32_t s = p.kStart[k], d = p.kDiag[k], e = p.kStart[k + 1];
    for (std::int32_t i = s; i < e; ++i) {
      if (static_cast<std::size_t>(i) + kAhead < nnz) __builtin_prefetch(ele[i + kAhead], 1);
      w[epos[i]] = ele[i]->value;
    }
    for (std::int32_t i = s; i < d; ++i) {
      // The pivot rows lie anywhere earlier in the factors: fetch a few L elements ahead.
      if (static_cast<std::size_t>(i) + kPivotAhead < nnz) __builtin_prefetch(val + lpiv[i + kPivotAhead]);
      const std::int32_t c = epos[i];
      const std::int32_t dc = lpiv[i];
      double piv = val[dc];
      if (std::fabs(piv) < kSmallPivot) {
        local_ErrorRow = p.perm[k];
        local_ErrorPos = n;
        val[dc] = kSmallPivot;
        ele[dc]->value = kSmallPivot;
        piv = kSmallPivot;
      }
      const double m = w[c] / piv;
      w[c] = m;
      const std::int32_t ue = lend[i];
      if (ue < 0) {
        double* __restrict wu = w + epos[dc + 1];
        const double* __restrict vu = val + dc + 1;
        for (std::int32_t t = 0, len = -ue - (dc + 1); t < len; ++t) wu[t] -= m * vu[t];
      } else {
        for (std::int32_t u = dc + 1; u < ue; ++u) w[epos[u]] -= m * val[u];
      }
    }
    // Gathered in list order: of repeated columns the first takes the value, the others zero.
    for (std::int32_t i = s; i < e; ++i) {
      const double v = w[epos[i]];
      val[i] = v;
      ele[i]->value = v;
      w[epos[i]] = 0.0;
    }
    if (std::fabs(val[d]) < kSmallPivot) {
      ++count;
      switch (Mode) {
        case fmCorrect:
          val[d] = ele[d]->value = 1.0;
          if (ZeroDiagonalIndexList != nullptr) ZeroDiagonalIndexList->Add(k);
          break;
        case fmObs:
        case fmObsInitial:
          ele[d]->testInt = k;
          if (Mode == fmObsInitial || isPseudoIndex->IndexOf(k) > 0) val[d] = ele[d]->value = 1.0;
          ZeroDiagonalIndexList->Add(k);
          break;
        default:
          break;
      }
    }
  }
  p.values = pool_.Values;
  SMFactored = true;
  return count;
}

int TSparMat::SMFactorGeneralFunction(std::int32_t& local_ErrorRow, std::int32_t& local_ErrorPos,
                                      bool CorrectZeroDiagonal, TKsIVector* ZeroDiagonalIndexList) {
  return FactorRows(local_ErrorRow, local_ErrorPos, CorrectZeroDiagonal ? fmCorrect : fmPlain,
                    ZeroDiagonalIndexList, nullptr);
}

int TSparMat::SMFactor(std::int32_t& local_ErrorRow, std::int32_t& local_ErrorPos) {
  return SMFactorGeneralFunction(local_ErrorRow, local_ErrorPos, false, nullptr);
}

int TSparMat::SMFactorAndCorrectZerosOnDiagonal(std::int32_t& local_ErrorRow,
                                                std::int32_t& local_ErrorPos,
                                                TKsIVector* ZeroDiagonalIndexList) {
  return SMFactorGeneralFunction(local_ErrorRow, local_ErrorPos, true, ZeroDiagonalIndexList);
}

int TSparMat::SMFactorObs(bool InitialIter, const TKsIVector& isPseudoIndex,
                          std::int32_t& local_ErrorRow, std::int32_t& local_ErrorPos,
                          TKsIVector& ZeroDiagonalIndexList) {
  return FactorRows(local_ErrorRow, local_ErrorPos, InitialIter ? fmObsInitial : fmObs,
                    &ZeroDiagonalIndexList, &isPseudoIndex);
}

// ---------------------------------------------------------------------------------------------
// Substitution

namespace {
void CheckRhs(const TKsDVector& B, std::int32_t n) {
  if (B.Count() < n) RaiseListIndexError(B.Count() + 1);
}
}  // namespace

void TSparMat::SMForwrdKsD(TKsDVector& B) {
  CheckRhs(B, fn);
  TPlan& p = SolvePlan(true);
  double* b = Slots(B);
  const std::int32_t* col = p.col.data();
  const double* val = p.val.data();
  for (std::int32_t k = 1; k <= fn; ++k) {
    const std::int32_t r = p.perm[k];
    double x = b[r];
    for (std::int32_t i = p.kStart[k], d = p.kDiag[k]; i < d; ++i) x -= b[col[i]] * val[i];
    b[r] = x;
  }
}

void TSparMat::SMForwrdKsDObs(const TKsIVector*, TKsDVector& B) { SMForwrdKsD(B); }

// A pivot below the threshold is replaced, in the element and in the packed copy.
double TSparMat::UsablePivot(TPlan& p, std::int32_t k) {
  const std::int32_t d = p.kDiag[k];
  if (std::fabs(p.val[d]) < kSmallPivot) {
    p.val[d] = kSmallPivot;
    p.ele[d]->value = kSmallPivot;
  }
  return p.val[d];
}

void TSparMat::SMBackwrdKsD(TKsDVector& B, std::int32_t& local_ErrorRow,
                            std::int32_t& local_ErrorPos) {
  CheckRhs(B, fn);
  TPlan& p = SolvePlan(true);
  local_ErrorRow = 0;
  double* b = Slots(B);
  const std::int32_t* col = p.col.data();
  const double* val = p.val.data();
  for (std::int32_t k = fn; k >= 1; --k) {
    const std::int32_t r = p.perm[k];
    const std::int32_t d = p.kDiag[k];
    double x = b[r];
    for (std::int32_t i = d + 1, e = p.kStart[k + 1]; i < e; ++i) x -= b[col[i]] * val[i];
    if (std::fabs(val[d]) < kSmallPivot) {
      local_ErrorRow = r;
      local_ErrorPos = k;
    }
    b[r] = x / UsablePivot(p, k);
  }
}

void TSparMat::SMMultiplyKsD(const TKsDVector& X, TKsDVector& B) const {
  if (!RowPerm || RowPerm->Count() < fn) throw Exception("Sparse matrix has no pivot order");
  CheckRhs(X, fn);
  CheckRhs(B, fn);
  const std::int32_t* perm = Slots(*RowPerm);
  const double* x = Slots(X);
  double* b = Slots(B);
  for (std::int32_t k = 1; k <= fn; ++k) {
    const std::int32_t r = perm[k];
    if (r < 1 || r > fn) RaiseListIndexError(r);
    double s = 0.0;
    for (const TMatEle* e = fRow[r]->Head; e != nullptr; e = e->next) {
      if (e->col < 1 || e->col > fn) RaiseListIndexError(e->col);
      s += x[e->col] * e->value;
    }
    b[r] = s;
  }
}

// ---------------------------------------------------------------------------------------------
// Factorization paths

void TSparMat::SMFactorPathAdd(std::int32_t TheRow, bool Initialize) {
  if (!InPath || InPath->Count() < fn) InPath = Zeros<TKsBVector>(fn);
  if (Initialize) SMFactorPathDestroy();
  bool* in = Slots(*InPath);
  TFPathEle* first = nullptr;
  TFPathEle* last = nullptr;
  const TMatEle* e = Row(TheRow).diag;
  while (e != nullptr) {
    const std::int32_t c = e->col;
    if (c < 1 || c > fn) RaiseListIndexError(c);
    if (in[c]) break;
    TFPathEle* pe = pathPool_.New();
    pe->num = c;
    pe->prev = last;
    if (last != nullptr) last->next = pe;
    else first = pe;
    last = pe;
    in[c] = true;
    if (FPathHD == nullptr) FPathEnd = pe;
    const TMatEle* d = fRow[c]->diag;
    e = d != nullptr ? d->next : nullptr;
  }
  if (first == nullptr) return;
  if (FPathHD != nullptr) {
    last->next = FPathHD;
    FPathHD->prev = last;
  }
  FPathHD = first;
}

void TSparMat::SMFactorPathBuild(const TMathUnitIntegerList* RowList) {
  if (RowList == nullptr) return;
  bool first = true;
  for (const TMathUnitIntegerListElement* e = RowList->Head; e != nullptr; e = e->Next) {
    SMFactorPathAdd(e->TheInt, first);
    first = false;
  }
}

void TSparMat::SMFactorPathDestroy() {
  bool* in = InPath ? Slots(*InPath) : nullptr;
  const std::int32_t limit = InPath ? InPath->Count() : 0;
  TFPathEle* p = FPathHD;
  while (p != nullptr) {
    TFPathEle* next = p->next;
    if (p->num >= 1 && p->num <= limit) in[p->num] = false;
    pathPool_.Free(p);
    p = next;
  }
  FPathHD = nullptr;
  FPathEnd = nullptr;
}

void TSparMat::SMFastForwrdKsD(TKsDVector& B, bool BuildFactorPath,
                               const TMathUnitIntegerList* RowList) {
  if (BuildFactorPath) SMFactorPathBuild(RowList);
  if (FPathHD == nullptr) return;
  CheckRhs(B, fn);
  TPlan& p = SolvePlan(false);
  const bool* in = Slots(*InPath);
  double* b = Slots(B);
  const std::int32_t* col = p.col.data();
  const double* val = p.val.data();
  for (const TFPathEle* pe = FPathHD; pe != nullptr; pe = pe->next) {
    const std::int32_t r = pe->num;
    const std::int32_t k = p.pos[r];
    double x = b[r];
    for (std::int32_t i = p.kStart[k], d = p.kDiag[k]; i < d; ++i)
      if (in[col[i]]) x -= b[col[i]] * val[i];
    b[r] = x;
  }
}

void TSparMat::SMFastBackwrdKsD(TKsDVector& B) {
  if (FPathEnd == nullptr) return;
  CheckRhs(B, fn);
  TPlan& p = SolvePlan(false);
  const bool* in = Slots(*InPath);
  double* b = Slots(B);
  const std::int32_t* col = p.col.data();
  const double* val = p.val.data();
  for (const TFPathEle* pe = FPathEnd; pe != nullptr; pe = pe->prev) {
    const std::int32_t r = pe->num;
    const std::int32_t k = p.pos[r];
    double x = b[r];
    for (std::int32_t i = p.kDiag[k] + 1, e = p.kStart[k + 1]; i < e; ++i)
      if (in[col[i]]) x -= b[col[i]] * val[i];
    b[r] = x / UsablePivot(p, k);
  }
}

// ---------------------------------------------------------------------------------------------
// Transposition and diagonal repair

void TSparMat::SMTranspose(bool Factored) {
  SMTransposed = !SMTransposed;
  if (!SymPointersSet) SMSetSymPointers();
  ++pool_.Values;
  if (Factored) {
    TPlan& p = Plan();
    for (std::int32_t k = 1; k <= fn; ++k) {
      for (std::int32_t i = p.kStart[k], d = p.kDiag[k]; i < d; ++i) {
        TMatEle* e = p.ele[i];
        if (e->sym == nullptr) throw Exception("Sparse matrix element has no partner");
        const double v = e->value;
        const double dv = p.ele[p.kDiag[p.epos[i]]]->value;
        e->value = e->sym->value / dv;
        e->sym->value = v * dv;
      }
    }
  } else {
    for (std::int32_t r = 1; r <= fn; ++r)
      for (TMatEle* e = fRow[r]->Head; e != nullptr; e = e->next)
        if (r < e->col && e->sym != nullptr) std::swap(e->value, e->sym->value);
  }
}

void TSparMat::CheckDiagonalWith(double Repair, bool Count, int& DiagonalZeros,
                                 std::vector<TMatEle*>* ZeroList) {
  DiagonalZeros = 0;
  ++pool_.Values;
  for (std::int32_t r = 1; r <= fn; ++r) {
    TSparMatLL& row = *fRow[r];
    TMatEle* e = row.Head;
    while (e != nullptr && e->col != r) e = e->next;
    if (e != nullptr) {
      if (e->value == 0.0) {
        e->value = Repair;
        if (Count) ++DiagonalZeros;
        if (ZeroList != nullptr) ZeroList->push_back(e);
      }
    } else {
      row.AddAtEnda(pool_.Create(r, r, Repair));
      if (Count) ++DiagonalZeros;
    }
  }
  SMSetDiag();
}

void TSparMat::SMCheckDiagonal(int& DiagonalZeros) {
  CheckDiagonalWith(1.0, true, DiagonalZeros, nullptr);
}

void TSparMat::SMCheckDiagonalSEObs(int& DiagonalZeros, std::vector<TMatEle*>& ZeroDiagonalIndexList) {
  CheckDiagonalWith(1.0, true, DiagonalZeros, &ZeroDiagonalIndexList);
}

void TSparMat::SMCheckDiagonalForFault() {
  int unused = 0;
  CheckDiagonalWith(1e-5, false, unused, nullptr);
}

void TSparMat::SMRemoveLowerTriangularMatrix() {
  for (std::int32_t r = 1; r <= fn; ++r) {
    TSparMatLL& row = *fRow[r];
    if (row.diag == nullptr) continue;
    bool found = false;
    for (const TMatEle* e = row.Head; e != nullptr; e = e->next)
      if (e == row.diag) found = true;
    if (!found || row.Head == row.diag) continue;
    TMatEle* e = row.Head;
    while (e != row.diag) {
      TMatEle* next = e->next;
      // Leave no partner pointing at the freed element.
      if (e->sym != nullptr && e->sym != e && e->sym->sym == e) e->sym->sym = nullptr;
      pool_.Free(e);
      e = next;
    }
    row.Head = row.diag;
    ++pool_.Stamp;
  }
  SymPointersSet = false;
}
