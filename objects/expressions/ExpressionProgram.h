// Compiled expressions: the operation tree flattened into typed reverse-Polish steps, every
// call resolved to one overload and every variable to its bound address, evaluated on a
// value stack of the expression's own.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "objects/expressions/ExpressionValues.h"
#include "objects/expressions/PrimitiveStack.h"

class TOperationNode;
class TNumericNode;

// The result of an evaluation: null, a 32-bit integer, a double or a text.
using TExpressionValue = std::variant<std::monostate, std::int32_t, double, std::string>;

class IExpression {
 public:
  virtual ~IExpression() = default;
  // One thread at a time per expression: the value stack belongs to the expression.
  virtual TExpressionValue Evaluate() = 0;
  // The same into `result`, whose text buffer a text result reuses: a caller evaluating
  // again and again allocates nothing.
  virtual void EvaluateInto(TExpressionValue& result) { result = Evaluate(); }
};

using TStepEnumerationProc = std::function<void(TTypeMask opType,
                                                const TFunctionCallDefinitionPublic* funcDef,
                                                const TExpressionValue& value)>;

class IExpressionDebug {
 public:
  virtual ~IExpressionDebug() = default;
  // Each step in program order: a constant's value, a variable's current value, a call's
  // argument count.
  virtual void EnumerateSteps(const TStepEnumerationProc& proc) const = 0;
};

using IExpressionPtr = std::shared_ptr<IExpression>;

// One step of a program.
struct TOperationStep {
  TTypeMask OpType = 0;  // kind in bits 0-1, static value type in bits 2-3
  std::uint8_t Run = 0;  // how evaluation executes the step
  const TFunctionCallDefinitionPrivate* FuncDef = nullptr;
  void (*Body)(TPrimitiveStack&) = nullptr;
  union {
    void* Variable;
    std::int32_t Parameters;
    std::int32_t IntValue;
    double FloatValue;
    std::size_t StrIndex;  // into the expression's text constants
    const TNumericNode* Node;  // a numeric part of the program
  };
  TOperationStep() : FloatValue(0) {}

  // Fills the step from a tree node: a call keeps its argument count, a variable its bound
  // address and type (raises when the name is not bound), a constant its value; the text of
  // a string constant goes to `texts`, which the expression then owns.
  void New(TTypeMask aOpType, const TExpressionValue& aValue, std::int32_t aParameters,
           std::vector<std::string>& texts);
};

class TExpression final : public IExpression, public IExpressionDebug {
 public:
  // Without `specialize`, the program always runs on the value stack.
  TExpression(std::vector<TOperationStep> steps, std::vector<std::string> texts,
              std::vector<TFunctionDefinitionRef> functions, bool specialize = true);
  ~TExpression() override;
  TExpressionValue Evaluate() override;
  void EvaluateInto(TExpressionValue& result) override;
  void EnumerateSteps(const TStepEnumerationProc& proc) const override;
  int StepCount() const { return static_cast<int>(FSteps.size()); }
  // Whether evaluation runs the node tree instead of the value stack.
  bool IsSpecialized() const { return FRoot != nullptr; }
  // Whether numeric parts of a program that needs the value stack run as node trees.
  bool HasNumericParts() const { return !FRun.empty(); }

 private:
  // The node tree when every step is a library operation on numbers and the tree is shallow
  // enough for evaluation to recurse; otherwise the program to run on the value stack, each
  // numeric argument of its calls one step evaluating a node tree (when there are any).
  void BuildNumericTree();
  // Runs the steps on the value stack and leaves the result on it.
  void RunSteps();

  std::vector<TOperationStep> FSteps;
  std::vector<TOperationStep> FRun;  // FSteps with numeric parts collapsed; empty: none
  std::vector<std::string> FTexts;
  std::vector<TFunctionDefinitionRef> FFunctions;  // keeps the resolved bodies alive
  TPrimitiveStack FValueStack;
  std::vector<std::unique_ptr<TNumericNode>> FNodes;
  const TNumericNode* FRoot = nullptr;
  bool FIntegerResult = false;
};

// Parses and compiles; none for an empty or blank text. Syntax and compile errors raise.
IExpressionPtr CreateExpressionFromText(const std::string& text);

// Without `specialize`, the program always runs on the value stack (tests compare the two).
std::shared_ptr<TExpression> FlattenExpressionTreeIntoRPNAndSimplify(TOperationNode& root,
                                                                     bool specialize = true);
