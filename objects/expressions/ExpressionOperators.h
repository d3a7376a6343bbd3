// The operations of the expression language: precedence, implementing function and symbol.
#pragma once

#include <cstdint>

enum TOperation : std::uint8_t {
  opNone,
  opNegate,
  opPlus,
  opAdd,
  opSubtract,
  opMultiply,
  opDivide,
  opGT,
  opLT,
  opGTE,
  opLTE,
  opNE,
  opEQ,
  opBitwiseAnd,
  opBitwiseOr,
  opBitwiseXor,
  opBitwiseComplement,
  opLogicalAnd,
  opLogicalOr,
  opLogicalXor,
  opLogicalComplement,
  opShiftLeft,
  opShiftRight,
  opMod,
  opExp,
  opFactorial,
  opIntDiv,
  opFunction,
  opGrouping,
};

struct TOperatorInfo {
  int Precedence;            // higher binds tighter
  const char* FunctionName;  // nullptr for literals, variables and calls
  const char* Symbol;        // nullptr where messages have none
};

// Indexed by TOperation.
inline constexpr TOperatorInfo kOperatorTable[] = {
    {14, nullptr, nullptr},                        // opNone
    {11, "__Negate", "-"},                         // opNegate
    {11, "__NOP", nullptr},                        // opPlus
    {9, "__Add", "+"},                             // opAdd
    {9, "__Subtract", "-"},                        // opSubtract
    {10, "__Multiply", "*"},                       // opMultiply
    {10, "__Divide", "/"},                         // opDivide
    {4, "__GreaterThan", ">"},                     // opGT
    {4, "__LessThan", "<"},                        // opLT
    {4, "__GreaterThanEqual", ">="},               // opGTE
    {4, "__LessThanEqual", "<="},                  // opLTE
    {4, "__NotEqual", "<>"},                       // opNE
    {4, "__Equal", "=="},                          // opEQ
    {7, "__BitwiseAnd", "bitand"},                 // opBitwiseAnd
    {5, "__BitwiseOr", "bitor"},                   // opBitwiseOr
    {6, "__BitwiseXor", "bitxor"},                 // opBitwiseXor
    {11, "__BitwiseComplement", "bitnot"},         // opBitwiseComplement
    {2, "__LogicalAnd", "and"},                    // opLogicalAnd
    {0, "__LogicalOr", "or"},                      // opLogicalOr
    {1, "__LogicalXor", "xor"},                    // opLogicalXor
    {3, "__LogicalComplement", "not"},             // opLogicalComplement
    {8, "__ShiftLeft", "shl"},                     // opShiftLeft
    {8, "__ShiftRight", "shr"},                    // opShiftRight
    {10, "__Mod", "mod"},                          // opMod
    {12, "__Pow", "^"},                            // opExp
    {11, "__Factorial", "!"},                      // opFactorial
    {10, "__IntDiv", "\\"},                        // opIntDiv
    {13, nullptr, nullptr},                        // opFunction
    {13, "__NOP", nullptr},                        // opGrouping
};
static_assert(sizeof(kOperatorTable) / sizeof(kOperatorTable[0]) == opGrouping + 1);
