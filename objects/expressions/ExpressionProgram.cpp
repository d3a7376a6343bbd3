#include "objects/expressions/ExpressionProgram.h"

#include <algorithm>
#include <type_traits>

#include "objects/expressions/ExpressionNodes.h"
#include "objects/expressions/ExpressionOperators.h"
#include "objects/expressions/ExpressionParser.h"

namespace {

enum TRun : std::uint8_t {
  kRunInteger,
  kRunFloat,
  kRunString,
  kRunVarInteger,
  kRunVarFloat,
  kRunVarString,
  kRunCall,
  kRunCallVarArgs,
  kRunNodeInteger,  // a numeric part of the program, evaluated as a node tree
  kRunNodeFloat,
};

[[noreturn]] void RaiseStackNotEmpty() {
  throw EExpressionError(
      "Internal expression state error: stack not empty at end of evaluation.  Please contact "
      "Kestrom for assistance.");
}

// Evaluation of the node tree recurses once per level; deeper programs (long operator chains)
// stay on the value stack, which needs no call stack.
constexpr int kMaxTreeDepth = 200;

// Texts up to this length, the bulk of names and labels, never allocate while evaluating.
constexpr std::size_t kTextRoom = 64;

bool AllConstant(const std::vector<TNumericOperand>& args) {
  for (const TNumericOperand& a : args)
    if (a.Kind != TNumericOperand::kConst) return false;
  return true;
}

// A call on constants is computed once, here: the operations are pure. One that raises
// (1 \ 0) stays a node, so that evaluation raises as it always did.
bool Fold(TNumericOperand& o) {
  TNumericOperand c;
  try {
    c.F = o.Node->F();
    c.I = o.Node->I();
  } catch (const EExpressionError&) {
    return false;
  }
  c.Representation = o.Node->Representation();
  o = c;
  return true;
}

}  // namespace

TExpression::TExpression(std::vector<TOperationStep> steps, std::vector<std::string> texts,
                         std::vector<TFunctionDefinitionRef> functions, bool specialize)
    : FSteps(std::move(steps)),
      FTexts(std::move(texts)),
      FFunctions(std::move(functions)),
      // One entry per step and one argument count per call can never be exceeded.
      FValueStack(2 * static_cast<int>(FSteps.size())) {
  if (specialize) BuildNumericTree();
  if (FRoot) return;
  for (const TOperationStep& s : FSteps)
    if ((s.OpType & tmValueBits) == tmString) {
      FValueStack.ReserveTexts(kTextRoom);
      break;
    }
}

TExpression::~TExpression() = default;

void TExpression::BuildNumericTree() {
  if (FSteps.empty()) return;
  std::vector<std::unique_ptr<TNumericNode>> nodes;
  TNumericNodeBuilder builder(nodes);
  // What each value on the stack would be: numeric or not, and the steps computing it.
  struct TPending {
    bool Numeric;
    TNumericOperand Operand;
    std::size_t First, Last;
  };
  std::vector<TPending> pending;  // the first argument of a call lies last
  std::vector<TNumericOperand> args;
  // Numeric arguments of calls that need the stack: one step each instead of their steps.
  struct TCollapse {
    std::size_t First, Last;
    const TNumericNode* Node;
  };
  std::vector<TCollapse> collapses;
  for (std::size_t i = 0; i < FSteps.size(); ++i) {
    const TOperationStep& s = FSteps[i];
    TPending p{true, TNumericOperand(), i, i};
    TNumericOperand& o = p.Operand;
    switch (s.Run) {
      case kRunInteger:
        o.I = s.IntValue;
        o.F = s.IntValue;
        break;
      case kRunFloat:
        o.F = s.FloatValue;
        o.I = TPrimitiveStack::FloatToInteger(s.FloatValue);
        o.Representation = tmFloat;
        break;
      case kRunVarInteger:
        o.Kind = TNumericOperand::kIntVar;
        o.Var = s.Variable;
        break;
      case kRunVarFloat:
        o.Kind = TNumericOperand::kFloatVar;
        o.Var = s.Variable;
        break;
      case kRunCall:
      case kRunCallVarArgs: {
        const std::size_t n = static_cast<std::size_t>(s.Parameters);
        const auto from = pending.end() - static_cast<std::ptrdiff_t>(n);
        if (n) p.First = from->First;
        int depth = 0;
        bool numeric = s.FuncDef->NumericNode != nullptr;
        for (auto it = from; it != pending.end(); ++it) {
          numeric = numeric && it->Numeric;
          depth = std::max(depth, it->Operand.Depth);
        }
        // Casts add no level, but counting them errs on the safe side.
        if (numeric && depth + 1 <= kMaxTreeDepth) {
          args.clear();
          for (auto it = pending.end(); it != from;) args.push_back((--it)->Operand);
          const std::size_t mark = builder.Count();
          o = s.FuncDef->NumericNode(builder, args.data(), static_cast<int>(n));
          o.Depth = depth + 1;
          if (o.Kind == TNumericOperand::kNode && AllConstant(args) && Fold(o))
            builder.DropSince(mark);
        } else {
          p.Numeric = false;
          for (auto it = from; it != pending.end(); ++it)
            if (it->Numeric && it->First != it->Last)
              collapses.push_back({it->First, it->Last, builder.AsNode(it->Operand)});
        }
        pending.erase(from, pending.end());
        break;
      }
      default:  // texts
        p.Numeric = false;
        break;
    }
    pending.push_back(p);
  }
  const TTypeMask result = FSteps.back().OpType & tmValueBits;
  if (pending.back().Numeric && (result == tmInteger || result == tmFloat)) {
    FRoot = builder.AsNode(pending.back().Operand);
    FIntegerResult = result == tmInteger;
  } else if (!collapses.empty()) {
    std::sort(collapses.begin(), collapses.end(),
              [](const TCollapse& a, const TCollapse& b) { return a.First < b.First; });
    auto c = collapses.begin();
    for (std::size_t i = 0; i < FSteps.size(); ++i) {
      if (c == collapses.end() || i < c->First) {
        FRun.push_back(FSteps[i]);
        continue;
      }
      TOperationStep st = FSteps[c->Last];
      st.Run = c->Node->Representation() == tmFloat ? kRunNodeFloat : kRunNodeInteger;
      st.Node = c->Node;
      FRun.push_back(st);
      i = c->Last;
      ++c;
    }
  } else {
    return;
  }
  FNodes = std::move(nodes);
}

void TExpression::RunSteps() {
  TPrimitiveStack& stack = FValueStack;
  // A body that raised last time may have left entries behind.
  stack.Clear();
  for (const TOperationStep& s : FRun.empty() ? FSteps : FRun) {
    switch (s.Run) {
      case kRunInteger:
        stack.PushInteger(s.IntValue);
        break;
      case kRunFloat:
        stack.PushFloat(s.FloatValue);
        break;
      case kRunString:
        stack.PushString(FTexts[s.StrIndex]);
        break;
      case kRunVarInteger:
        stack.PushInteger(*static_cast<const std::int32_t*>(s.Variable));
        break;
      case kRunVarFloat:
        stack.PushFloat(*static_cast<const double*>(s.Variable));
        break;
      case kRunVarString:
        stack.PushString(*static_cast<const std::string*>(s.Variable));
        break;
      case kRunCallVarArgs:
        stack.PushInteger(s.Parameters);
        [[fallthrough]];
      case kRunCall:
        if (s.Body)
          s.Body(stack);
        else
          s.FuncDef->Func(stack);
        break;
      case kRunNodeInteger:
        stack.PushInteger(s.Node->I());
        break;
      case kRunNodeFloat:
        stack.PushFloat(s.Node->F());
        break;
    }
  }
}

TExpressionValue TExpression::Evaluate() {
  if (FRoot) {
    if (FIntegerResult) return FRoot->I();
    return FRoot->F();
  }
  RunSteps();
  TPrimitiveStack& stack = FValueStack;
  TExpressionValue result;
  if (!FSteps.empty()) {
    switch (FSteps.back().OpType & tmValueBits) {
      case tmInteger:
        result = stack.PopInteger();
        break;
      case tmFloat:
        result = stack.PopFloat();
        break;
      case tmString:
        result = stack.PopString();
        break;
      default:
        break;
    }
  }
  if (stack.Count() != 0) RaiseStackNotEmpty();
  return result;
}

void TExpression::EvaluateInto(TExpressionValue& result) {
  if (FRoot || FSteps.empty() || (FSteps.back().OpType & tmValueBits) != tmString) {
    result = Evaluate();
    return;
  }
  RunSteps();
  TPrimitiveStack& stack = FValueStack;
  // Checked before the result is touched: a failed evaluation leaves it as it was.
  if (stack.Count() != 1) RaiseStackNotEmpty();
  std::string* text = std::get_if<std::string>(&result);
  if (!text) {
    text = &result.emplace<std::string>();
    text->reserve(kTextRoom);  // it trades buffers with the stack from now on
  }
  stack.PopString(*text);
}

void TExpression::EnumerateSteps(const TStepEnumerationProc& proc) const {
  for (const TOperationStep& s : FSteps) {
    TExpressionValue v;
    switch (s.Run) {
      case kRunInteger:
        v = s.IntValue;
        break;
      case kRunFloat:
        v = s.FloatValue;
        break;
      case kRunString:
        v = FTexts[s.StrIndex];
        break;
      case kRunVarInteger:
        v = *static_cast<const std::int32_t*>(s.Variable);
        break;
      case kRunVarFloat:
        v = *static_cast<const double*>(s.Variable);
        break;
      case kRunVarString:
        v = *static_cast<const std::string*>(s.Variable);
        break;
      default:
        v = s.Parameters;
        break;
    }
    proc(s.OpType, s.FuncDef, v);
  }
}

void TOperationStep::New(TTypeMask aOpType, const TExpressionValue& aValue,
                         std::int32_t aParameters, std::vector<std::string>& texts) {
  OpType = aOpType;
  switch (aOpType & tmKindBits) {
    case tmKindCall:
      Parameters = aParameters;
      break;
    case tmKindVariable: {
      const std::string& written = std::get<std::string>(aValue);
      TVariableDefinition def;
      if (!FindExpressionVariable(written, def))
        throw EExpressionError("Variable " + written + " not defined.");
      OpType = def.VarType;
      Variable = def.Variable;
      switch (def.VarType & tmValueBits) {
        case tmInteger:
          Run = kRunVarInteger;
          break;
        case tmFloat:
          Run = kRunVarFloat;
          break;
        default:
          Run = kRunVarString;
          break;
      }
      break;
    }
    default:
      switch (aOpType) {
        case tmInteger:
          IntValue = std::get<std::int32_t>(aValue);
          Run = kRunInteger;
          break;
        case tmFloat:
          FloatValue = std::get<double>(aValue);
          Run = kRunFloat;
          break;
        default:
          StrIndex = texts.size();
          texts.push_back(std::get<std::string>(aValue));
          Run = kRunString;
          break;
      }
      break;
  }
}

static_assert(std::is_same_v<TNodeData, TExpressionValue>, "a node value is a step value");

std::shared_ptr<TExpression> FlattenExpressionTreeIntoRPNAndSimplify(TOperationNode& root,
                                                                     bool specialize) {
  std::vector<TOperationStep> steps;
  std::vector<std::string> names;  // the function name of each call step
  std::vector<std::string> texts;
  root.PostOrderTraverseRight2Left([&](TOperationNode& n) {
    TOperationStep st;
    std::string name;
    if ((n.TheType & tmKindBits) == tmKindCall) {
      // An operator or group carries the name of its function; a call its own name.
      if (n.TheOperation != opFunction)
        n.TheData = std::string(kOperatorTable[n.TheOperation].FunctionName);
      name = std::get<std::string>(n.TheData);
    }
    st.New(n.TheType, n.TheData, static_cast<std::int32_t>(n.Parameters.size()), texts);
    steps.push_back(st);
    names.push_back(std::move(name));
  });

  std::vector<TFunctionDefinitionRef> functions;
  std::vector<TTypeMask> types;  // static value types of the values the steps leave
  TTypeMaskList args;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    TOperationStep& st = steps[i];
    if ((st.OpType & tmKindBits) == tmKindCall) {
      const std::size_t n = static_cast<std::size_t>(st.Parameters);
      args.clear();
      for (std::size_t k = 0; k < n; ++k) {  // the first argument lies on top
        args.push_back(types.back() & tmValueBits);
        types.pop_back();
      }
      TFunctionDefinitionRef def = FindExpressionFunction(names[i], args);
      if (!def) throw EExpressionError("Function matching " + names[i] + " not found.");
      st.OpType = static_cast<TTypeMask>(tmKindCall | def->ReturnType);
      st.FuncDef = def.get();
      st.Body = def->PlainFunc;
      st.Run = def->VarArgs ? kRunCallVarArgs : kRunCall;
      if (std::find(functions.begin(), functions.end(), def) == functions.end())
        functions.push_back(std::move(def));
    }
    types.push_back(st.OpType);
  }
  return std::make_shared<TExpression>(std::move(steps), std::move(texts), std::move(functions),
                                       specialize);
}

IExpressionPtr CreateExpressionFromText(const std::string& text) {
  std::unique_ptr<TOperationNode> root = ParseExpressionText(text);
  if (!root) return nullptr;
  return FlattenExpressionTreeIntoRPNAndSimplify(*root);
}
