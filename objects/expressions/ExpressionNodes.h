// Numeric programs as trees of typed nodes. When every step of a program is a library
// operation on numbers, the compiler builds one node per call, specialised for the kinds of
// its operands (constant, float variable or another node), and evaluation runs the tree
// without the value stack: no type tags, no capacity checks, no strings. In a program that
// needs the stack, each numeric argument of its calls becomes one such tree.
//
// Each node knows how its value is represented (integer or float), exactly as the stack
// body of the same operation would have pushed it; reading it as the other type converts the
// way a pop does. Casts change only the static type, so they add no node at all.
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "objects/expressions/ExpressionValues.h"
#include "objects/expressions/PrimitiveStack.h"

class TNumericNode {
 public:
  virtual ~TNumericNode() = default;
  // The value as PopFloat and PopInteger would give it.
  virtual double F() const = 0;
  virtual std::int32_t I() const = 0;
  // How the value is held, as the stack body would push it: tmInteger or tmFloat.
  virtual TTypeMask Representation() const = 0;
};

namespace exprnode {

using I32 = std::int32_t;

inline double ToF(double v) { return v; }
inline double ToF(I32 v) { return v; }
inline I32 ToI(double v) { return TPrimitiveStack::FloatToInteger(v); }
inline I32 ToI(I32 v) { return v; }

// Reads a source as the parameter type of an operation.
template <class T, class Src>
T Get(const Src& s) {
  if constexpr (std::is_same_v<T, double>)
    return s.F();
  else
    return s.I();
}

// Operand sources a node holds inline, so reading a constant or a variable costs no call.
struct FromConst {
  double Fv;
  I32 Iv;
  double F() const { return Fv; }
  I32 I() const { return Iv; }
};
struct FromFloatVar {
  const double* P;
  double F() const { return *P; }
  I32 I() const { return ToI(*P); }
};
struct FromNode {
  const TNumericNode* N;
  double F() const { return N->F(); }
  I32 I() const { return N->I(); }
};

// A node whose value is computed as R by Value() of Derived.
template <class Derived, class R>
class TValueNode : public TNumericNode {
 public:
  double F() const final { return ToF(static_cast<const Derived*>(this)->Value()); }
  I32 I() const final { return ToI(static_cast<const Derived*>(this)->Value()); }
  TTypeMask Representation() const final { return std::is_same_v<R, double> ? tmFloat : tmInteger; }
};

class TFloatVarLeaf final : public TValueNode<TFloatVarLeaf, double> {
 public:
  explicit TFloatVarLeaf(const double* p) : FP(p) {}
  double Value() const { return *FP; }

 private:
  const double* FP;
};
class TIntVarLeaf final : public TValueNode<TIntVarLeaf, I32> {
 public:
  explicit TIntVarLeaf(const I32* p) : FP(p) {}
  I32 Value() const { return *FP; }

 private:
  const I32* FP;
};
class TConstLeaf final : public TNumericNode {
 public:
  TConstLeaf(FromConst c, TTypeMask representation) : FC(c), FRepresentation(representation) {}
  double F() const override { return FC.Fv; }
  I32 I() const override { return FC.Iv; }
  TTypeMask Representation() const override { return FRepresentation; }

 private:
  FromConst FC;
  TTypeMask FRepresentation;
};

// Signature of an operation's Do: result (its representation) and parameter types.
template <class F>
struct TSignature;
template <class R_, class A_>
struct TSignature<R_ (*)(A_)> {
  using R = R_;
  using A = A_;
};
template <class R_, class A_, class B_>
struct TSignature<R_ (*)(A_, B_)> {
  using R = R_;
  using A = A_;
  using B = B_;
};

template <class Op, class A>
class TUnary final : public TValueNode<TUnary<Op, A>, typename TSignature<decltype(&Op::Do)>::R> {
  using G = TSignature<decltype(&Op::Do)>;

 public:
  explicit TUnary(A a) : FA(a) {}
  typename G::R Value() const { return Op::Do(Get<typename G::A>(FA)); }

 private:
  A FA;
};

// The second operand is evaluated first, as the program pushes it first.
template <class Op, class A, class B>
class TBinary final
    : public TValueNode<TBinary<Op, A, B>, typename TSignature<decltype(&Op::Do)>::R> {
  using G = TSignature<decltype(&Op::Do)>;

 public:
  TBinary(A a, B b) : FA(a), FB(b) {}
  typename G::R Value() const {
    const typename G::B b = Get<typename G::B>(FB);
    return Op::Do(Get<typename G::A>(FA), b);
  }

 private:
  A FA;
  B FB;
};

// IIF evaluates both branches, the last argument first, and the condition last.
template <class T, class A, class B>
class TChoice final : public TValueNode<TChoice<T, A, B>, T> {
 public:
  TChoice(const TNumericNode* c, A a, B b) : FC(c), FA(a), FB(b) {}
  T Value() const {
    const T b = Get<T>(FB);
    const T a = Get<T>(FA);
    return FC->I() != 0 ? a : b;
  }

 private:
  const TNumericNode* FC;
  A FA;
  B FB;
};

// Operations over any number of arguments: all are evaluated, the last first, before the
// fold runs from the first. A fold has Start(first), Next(acc, x) and Finish(acc, count).
template <class Fold>
class TVariadic final : public TValueNode<TVariadic<Fold>, typename Fold::R> {
 public:
  explicit TVariadic(std::vector<const TNumericNode*> args)
      : FArgs(std::move(args)), FValues(FArgs.size()) {}
  typename Fold::R Value() const {
    for (std::size_t k = FArgs.size(); k-- > 0;)
      FValues[k] = Get<typename Fold::T>(FromNode{FArgs[k]});
    typename Fold::R acc = Fold::Start(FValues[0]);
    for (std::size_t k = 1; k < FValues.size(); ++k) Fold::Next(acc, FValues[k]);
    return Fold::Finish(acc, static_cast<I32>(FValues.size()));
  }

 private:
  std::vector<const TNumericNode*> FArgs;
  // One evaluation at a time per expression, as for the value stack.
  mutable std::vector<typename Fold::T> FValues;
};

}  // namespace exprnode

// An operand while the tree is built: a constant, a variable or a node.
struct TNumericOperand {
  enum TKind : std::uint8_t { kConst, kFloatVar, kIntVar, kNode };
  TKind Kind = kConst;
  int Depth = 1;  // of the node tree that computes it
  double F = 0;   // constant: as PopFloat gives it
  std::int32_t I = 0;  // constant: as PopInteger gives it
  TTypeMask Representation = tmInteger;  // constant: how it is held
  const void* Var = nullptr;
  const TNumericNode* Node = nullptr;
};

// Owns the nodes of one program.
class TNumericNodeBuilder {
 public:
  explicit TNumericNodeBuilder(std::vector<std::unique_ptr<TNumericNode>>& nodes) : FNodes(nodes) {}

  template <class N, class... A>
  TNumericOperand Add(A&&... a) {
    auto n = std::make_unique<N>(std::forward<A>(a)...);
    TNumericOperand o;
    o.Kind = TNumericOperand::kNode;
    o.Node = n.get();
    FNodes.push_back(std::move(n));
    return o;
  }

  // The operand as a node; constants and variables get a leaf.
  const TNumericNode* AsNode(const TNumericOperand& o) {
    switch (o.Kind) {
      case TNumericOperand::kConst:
        return Add<exprnode::TConstLeaf>(exprnode::FromConst{o.F, o.I}, o.Representation).Node;
      case TNumericOperand::kFloatVar:
        return Add<exprnode::TFloatVarLeaf>(static_cast<const double*>(o.Var)).Node;
      case TNumericOperand::kIntVar:
        return Add<exprnode::TIntVarLeaf>(static_cast<const std::int32_t*>(o.Var)).Node;
      default:
        return o.Node;
    }
  }

  // Nodes made since Count() was `count` are dropped: their value was folded into a constant.
  std::size_t Count() const { return FNodes.size(); }
  void DropSince(std::size_t count) { FNodes.resize(count); }

  // Calls f with the operand as the source type that reads it cheapest.
  template <class F>
  TNumericOperand WithSource(const TNumericOperand& o, F&& f) {
    switch (o.Kind) {
      case TNumericOperand::kConst:
        return f(exprnode::FromConst{o.F, o.I});
      case TNumericOperand::kFloatVar:
        return f(exprnode::FromFloatVar{static_cast<const double*>(o.Var)});
      default:
        return f(exprnode::FromNode{AsNode(o)});
    }
  }

 private:
  std::vector<std::unique_ptr<TNumericNode>>& FNodes;
};

namespace exprnode {

inline void Push(TPrimitiveStack& s, double v) { s.PushFloat(v); }
inline void Push(TPrimitiveStack& s, I32 v) { s.PushInteger(v); }
template <class T>
T Pop(TPrimitiveStack& s) {
  if constexpr (std::is_same_v<T, double>)
    return s.PopFloat();
  else
    return s.PopInteger();
}

// The stack bodies of the same operations: the first argument is popped first.
template <class Op>
void UnaryBody(TPrimitiveStack& s) {
  using G = TSignature<decltype(&Op::Do)>;
  Push(s, Op::Do(Pop<typename G::A>(s)));
}
template <class Op>
void BinaryBody(TPrimitiveStack& s) {
  using G = TSignature<decltype(&Op::Do)>;
  const typename G::A a = Pop<typename G::A>(s);
  Push(s, Op::Do(a, Pop<typename G::B>(s)));
}

// The argument count lies on top, then the arguments from the first.
template <class Fold>
void VariadicBody(TPrimitiveStack& s) {
  const I32 n = s.PopInteger();
  typename Fold::R acc = Fold::Start(Pop<typename Fold::T>(s));
  for (I32 k = 1; k < n; ++k) Fold::Next(acc, Pop<typename Fold::T>(s));
  Push(s, Fold::Finish(acc, n));
}

// Node factories attached to library overloads; the compiler computes the depth.

inline TNumericOperand MakeNop(TNumericNodeBuilder&, const TNumericOperand* args, int) {
  return args[0];
}

template <class Op>
TNumericOperand MakeUnary(TNumericNodeBuilder& b, const TNumericOperand* args, int) {
  return b.WithSource(args[0], [&](auto a) { return b.Add<TUnary<Op, decltype(a)>>(a); });
}

template <class Op>
TNumericOperand MakeBinary(TNumericNodeBuilder& b, const TNumericOperand* args, int) {
  return b.WithSource(args[0], [&](auto x) {
    return b.WithSource(args[1], [&](auto y) {
      return b.Add<TBinary<Op, decltype(x), decltype(y)>>(x, y);
    });
  });
}

template <class T>
TNumericOperand MakeChoice(TNumericNodeBuilder& b, const TNumericOperand* args, int) {
  const TNumericNode* c = b.AsNode(args[0]);
  return b.WithSource(args[1], [&](auto x) {
    return b.WithSource(args[2], [&](auto y) {
      return b.Add<TChoice<T, decltype(x), decltype(y)>>(c, x, y);
    });
  });
}

template <class Fold>
TNumericOperand MakeVariadic(TNumericNodeBuilder& b, const TNumericOperand* args, int n) {
  std::vector<const TNumericNode*> nodes;
  nodes.reserve(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) nodes.push_back(b.AsNode(args[k]));
  return b.Add<TVariadic<Fold>>(std::move(nodes));
}

}  // namespace exprnode
