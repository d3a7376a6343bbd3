// Complex values and the system's one complex arithmetic: plain formulas on the two parts,
// called at very many sites (phasors, impedances, admittances, complex powers).
// Nothing guards against a zero divisor; the floating-point result stands.
#pragma once

struct KsDComplex {
  double re;
  double im;
};

// The compact single-precision form; its routines compute in double and round to single.
struct Complex {
  float re;
  float im;
};

static_assert(sizeof(KsDComplex) == 16 && sizeof(Complex) == 8);

void ComplexMake(KsDComplex& z, double a, double b);
KsDComplex ComplexFromPolar(double a, double b);  // b in radians
KsDComplex ComplexAdd(const KsDComplex& z, const KsDComplex& w);
KsDComplex ComplexSubtract(const KsDComplex& z, const KsDComplex& w);
void ComplexAddInPlace(KsDComplex& z, const KsDComplex& w);
void ComplexSubtractInPlace(KsDComplex& z, const KsDComplex& w);
KsDComplex ComplexAddParts(const KsDComplex& z, double a, double b);
KsDComplex ComplexSubtractParts(const KsDComplex& z, double a, double b);
void ComplexAddPartsInPlace(KsDComplex& z, double a, double b);
KsDComplex ComplexMultiply(const KsDComplex& z, const KsDComplex& w);
KsDComplex ComplexMultiplyRec(const KsDComplex& z, const KsDComplex& w);
KsDComplex ComplexDivide(const KsDComplex& z, const KsDComplex& w);
KsDComplex ComplexDivideRec(const KsDComplex& z, const KsDComplex& w);
KsDComplex ComplexReciprocal(const KsDComplex& z);
KsDComplex ComplexReciprocalRec(const KsDComplex& z);
KsDComplex ComplexScale(const KsDComplex& z, double x);
void ComplexScaleInPlace(KsDComplex& z, double x);
KsDComplex ComplexTimesJ(const KsDComplex& z, double x);  // z times j*x
KsDComplex ComplexNegate(const KsDComplex& z);
KsDComplex ComplexConjugate(const KsDComplex& z);
void ComplexConjugateInPlace(KsDComplex& z);
double ComplexAbs(const KsDComplex& z);
double ComplexAbsSqr(const KsDComplex& z);
double ComplexArg(const KsDComplex& z);  // in (-pi, pi]
bool ComplexEquals(const KsDComplex& z, const KsDComplex& w);
bool ComplexIsZero(const KsDComplex& z);
KsDComplex ComplexSquare(const KsDComplex& z);
KsDComplex ComplexSqrt(const KsDComplex& z);  // principal root
KsDComplex ComplexPower(const KsDComplex& z, double x);
KsDComplex ComplexExp(const KsDComplex& z);
KsDComplex ComplexRotate(const KsDComplex& z, double x);               // angle decreased by x
KsDComplex ComplexAdvance(const KsDComplex& z, double x);              // angle increased by x
KsDComplex ComplexParallel(const KsDComplex& z, const KsDComplex& w);  // z*w / (z+w)
KsDComplex ComplexCoshRec(const KsDComplex& z);
KsDComplex ComplexSinhRec(const KsDComplex& z);
KsDComplex ComplexTanhRec(const KsDComplex& z);
KsDComplex ComplexArcCosh(const KsDComplex& z);

void SingleComplexZero(Complex& c);
void SingleComplexMake(Complex& c, double a, double b);
void SingleComplexAddTo(Complex& c, const Complex& d);
void SingleComplexScale(Complex& c, double x);
void SingleComplexNegate(Complex& c);
void SingleComplexReciprocal(Complex& c);
void SingleComplexSqrt(Complex& c);
void SingleComplexMultiply(Complex& c, const Complex& d, const Complex& e);  // c := d*e
void SingleComplexDivide(Complex& c, const Complex& d, const Complex& e);    // c := d/e
double SingleComplexAbs(const Complex& c);
