#include "objects/expressions/ExpressionValues.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "objects/expressions/ExpressionOperators.h"
#include "platform/StrUtils.h"

namespace {

// Registry key: trimmed of characters at or below the blank, ASCII letters upper-cased.
std::string NameKey(const std::string& name) { return UpperCase(Trim(name)); }

int CompareParameters(const TTypeMaskList& l, const TTypeMaskList& r) {
  return TFunctionParameterComparer::Compare(l, r);
}

using TOverloads = std::vector<TFunctionDefinitionRef>;  // in TFunctionParameterComparer order

// Compiling may run on worker threads while the main thread binds; one lock keeps the
// tables consistent. None of this is on the evaluation path.
struct TRegistries {
  std::mutex Lock;
  std::unordered_map<std::string, TOverloads> Functions;
  std::unordered_map<std::string, TVariableDefinition> Variables;
  std::unordered_map<std::string, std::string> Symbols;

  TRegistries() {
    for (const TOperatorInfo& op : kOperatorTable)
      if (op.FunctionName && op.Symbol) Symbols[NameKey(op.FunctionName)] = op.Symbol;
  }
};

TRegistries& Registries() {
  static TRegistries registries;
  return registries;
}

void AddDefinition(const std::string& name, TExpressionFunction func,
                   void (*plain)(TPrimitiveStack&), TNumericNodeFactory node,
                   const TTypeMaskList& paramTypes, TTypeMask returnType) {
  auto def = std::make_shared<TFunctionCallDefinitionPrivate>();
  def->Name = name;
  def->Parameters.reserve(paramTypes.size());
  for (TTypeMask t : paramTypes) def->Parameters.push_back(t & tmValueBits);
  def->VarArgs = !def->Parameters.empty() && def->Parameters.back() == tmAny;
  def->ReturnType = returnType & tmValueBits;
  def->Func = std::move(func);
  def->PlainFunc = plain;
  def->NumericNode = node;

  TRegistries& r = Registries();
  std::lock_guard<std::mutex> guard(r.Lock);
  TOverloads& list = r.Functions[NameKey(name)];
  auto it = std::lower_bound(list.begin(), list.end(), def->Parameters,
                             [](const TFunctionDefinitionRef& d, const TTypeMaskList& p) {
                               return CompareParameters(d->Parameters, p) < 0;
                             });
  // Expressions compiled against a replaced body keep it alive through their own reference.
  if (it != list.end() && CompareParameters((*it)->Parameters, def->Parameters) == 0)
    *it = std::move(def);
  else
    list.insert(it, std::move(def));
}

const char* TypeText(TTypeMask t) {
  switch (t & tmValueBits) {
    case tmInteger:
      return "integer";
    case tmFloat:
      return "float";
    case tmString:
      return "string";
    default:
      return "...";
  }
}

}  // namespace

int TFunctionParameterComparer::Compare(const TTypeMaskList& l, const TTypeMaskList& r) {
  if (l.size() != r.size()) return static_cast<int>(l.size()) - static_cast<int>(r.size());
  for (std::size_t i = 0; i < l.size(); ++i)
    if (l[i] != r[i]) return static_cast<int>(l[i]) - static_cast<int>(r[i]);
  return 0;
}

void InitializeMathParser() { Registries(); }

void RegisterExpressionFunction(const std::string& name, TExpressionFunction func,
                                const TTypeMaskList& paramTypes, TTypeMask returnType) {
  auto plain = func.target<void (*)(TPrimitiveStack&)>();
  AddDefinition(name, func, plain ? *plain : nullptr, nullptr, paramTypes, returnType);
}

void RegisterNumericExpressionFunction(const std::string& name, void (*body)(TPrimitiveStack&),
                                       TNumericNodeFactory node, const TTypeMaskList& paramTypes,
                                       TTypeMask returnType) {
  AddDefinition(name, body, body, node, paramTypes, returnType);
}

void BindExpressionVariable(const std::string& name, TTypeMask type, void* address) {
  TVariableDefinition def;
  def.Name = name;
  def.VarType = static_cast<TTypeMask>((type & 252) | tmKindVariable);
  def.Variable = address;
  TRegistries& r = Registries();
  std::lock_guard<std::mutex> guard(r.Lock);
  r.Variables[NameKey(name)] = std::move(def);
}

void BindExpressionFloatVariable(const std::string& name, double* address) {
  BindExpressionVariable(name, tmFloat, address);
}

void BindExpressionStringVariable(const std::string& name, std::string* address) {
  BindExpressionVariable(name, tmString, address);
}

void UnbindExpressionVariable(const std::string& name) {
  TRegistries& r = Registries();
  std::lock_guard<std::mutex> guard(r.Lock);
  r.Variables.erase(NameKey(name));
}

bool FindExpressionVariable(const std::string& name, TVariableDefinition& definition) {
  TRegistries& r = Registries();
  std::lock_guard<std::mutex> guard(r.Lock);
  auto it = r.Variables.find(NameKey(name));
  if (it == r.Variables.end()) return false;
  definition = it->second;
  return true;
}

TFunctionDefinitionRef FindExpressionFunction(const std::string& name,
                                              const TTypeMaskList& argTypes) {
  TRegistries& r = Registries();
  std::lock_guard<std::mutex> guard(r.Lock);
  const std::string key = NameKey(name);
  auto found = r.Functions.find(key);
  if (found == r.Functions.end()) return nullptr;
  const TOverloads& overloads = found->second;

  int best = -1;
  std::vector<TFunctionDefinitionRef> winners;
  for (const TFunctionDefinitionRef& def : overloads) {
    const TTypeMaskList& p = def->Parameters;
    if (p.size() > argTypes.size()) continue;
    if (p.size() < argTypes.size() && (p.empty() || p.back() != tmAny)) continue;
    int exact = 0;
    bool ok = true;
    for (std::size_t i = 0; i < p.size() && ok; ++i) {
      if (p[i] == argTypes[i])
        ++exact;
      else
        ok = p[i] == tmAny || (p[i] == tmFloat && argTypes[i] == tmInteger);
    }
    if (!ok) continue;
    if (exact > best) {
      best = exact;
      winners.clear();
    }
    if (exact == best) winners.push_back(def);
  }
  if (winners.empty()) return nullptr;
  if (winners.size() == 1) return winners.front();

  std::string msg =
      "Multiple function match possibilities.  Disambiguate with type casts.\r\n"
      "The following functions match:\r\n";
  auto symbol = r.Symbols.find(key);
  for (const TFunctionDefinitionRef& def : overloads) {
    if (symbol != r.Symbols.end())
      msg += "operator " + symbol->second + "(";
    else
      msg += def->Name + "(";
    msg += TypeMaskListToText(def->Parameters) + ")\r\n";
  }
  throw EExpressionError(msg);
}

std::string TypeMaskListToText(const TTypeMaskList& types) {
  std::string out;
  for (std::size_t i = 0; i < types.size(); ++i) {
    if (i) out += ", ";
    out += TypeText(types[i]);
  }
  return out;
}
