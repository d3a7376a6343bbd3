// Value types of the expression language and its process-wide registries: overloaded
// functions by name, variables bound to caller storage, and operator symbols for messages.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/SysUtils.h"

// Bits 2-3: value type (4 integer, 8 float, 12 string, 0 any / variadic marker).
// Bits 0-1: kind of a compiled step (0 constant, 1 variable, 2 call, 3 invalid).
using TTypeMask = std::uint8_t;
constexpr TTypeMask tmAny = 0;
constexpr TTypeMask tmInteger = 4;
constexpr TTypeMask tmFloat = 8;
constexpr TTypeMask tmString = 12;
constexpr TTypeMask tmValueBits = 12;
constexpr TTypeMask tmKindBits = 3;
constexpr TTypeMask tmKindConstant = 0;
constexpr TTypeMask tmKindVariable = 1;
constexpr TTypeMask tmKindCall = 2;
constexpr TTypeMask tmKindInvalid = 3;

using TTypeMaskList = std::vector<TTypeMask>;

class TPrimitiveStack;
struct TNumericOperand;
class TNumericNodeBuilder;
// Builds the node that computes a call from its operands (see ExpressionNodes.h).
using TNumericNodeFactory = TNumericOperand (*)(TNumericNodeBuilder&, const TNumericOperand* args,
                                                int count);
// A body pops its arguments (first argument first) and pushes exactly one result.
using TExpressionFunction = std::function<void(TPrimitiveStack&)>;

// Errors of the expression language: syntax, compilation and evaluation.
class EExpressionError : public Exception {
  using Exception::Exception;
};

// Order of a name's overloads: shorter parameter lists first, then by the first differing
// mask (0 before 4 before 8 before 12); 0 for equal lists.
struct TFunctionParameterComparer {
  static int Compare(const TTypeMaskList& left, const TTypeMaskList& right);
};

class TFunctionCallDefinitionPublic {
 public:
  virtual ~TFunctionCallDefinitionPublic() = default;
  std::string Name;          // as registered
  TTypeMaskList Parameters;  // each 0, 4, 8 or 12
  bool VarArgs = false;      // the list ends in 0
  TTypeMask ReturnType = 0;  // 4, 8 or 12
};

class TFunctionCallDefinitionPrivate : public TFunctionCallDefinitionPublic {
 public:
  TExpressionFunction Func;
  // The body as a plain function when it is one: saves an indirection per call.
  void (*PlainFunc)(TPrimitiveStack&) = nullptr;
  // Library operations on numbers also come as tree nodes; none for every other body.
  TNumericNodeFactory NumericNode = nullptr;
};

class TVariableDefinition {
 public:
  std::string Name;
  TTypeMask VarType = 0;      // value type OR 1: 5, 9 or 13
  void* Variable = nullptr;   // std::int32_t*, double* or std::string*, owned by the caller
};

using TFunctionDefinitionRef = std::shared_ptr<const TFunctionCallDefinitionPrivate>;

// Creates the registries that do not exist yet; any number of calls.
void InitializeMathParser();

// A body given as a plain function is called directly, without the closure's indirection.
void RegisterExpressionFunction(const std::string& name, TExpressionFunction func,
                                const TTypeMaskList& paramTypes, TTypeMask returnType);

// A library body together with the node that computes the same on numbers (none where only
// the body exists); the node must give exactly what the body pushes.
void RegisterNumericExpressionFunction(const std::string& name, void (*body)(TPrimitiveStack&),
                                       TNumericNodeFactory node, const TTypeMaskList& paramTypes,
                                       TTypeMask returnType);

// Binds a name to storage of the caller: type 4 an std::int32_t, 8 a double, 12 a std::string.
// A later binding of the same name replaces the earlier one.
void BindExpressionVariable(const std::string& name, TTypeMask type, void* address);
void BindExpressionFloatVariable(const std::string& name, double* address);
void BindExpressionStringVariable(const std::string& name, std::string* address);
// A name that is not bound is ignored.
void UnbindExpressionVariable(const std::string& name);
// False when the name is not bound.
bool FindExpressionVariable(const std::string& name, TVariableDefinition& definition);

// The overload that the argument types select; none when no overload accepts them.
// Raises EExpressionError when several overloads match equally well.
TFunctionDefinitionRef FindExpressionFunction(const std::string& name, const TTypeMaskList& argTypes);

// "integer, float, ..." for the masks.
std::string TypeMaskListToText(const TTypeMaskList& types);
