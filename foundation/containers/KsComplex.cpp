#include "foundation/containers/KsComplex.h"

#include <cmath>

void ComplexMake(KsDComplex& z, double a, double b) {
  z.re = a;
  z.im = b;
}

KsDComplex ComplexFromPolar(double a, double b) { return {a * std::cos(b), a * std::sin(b)}; }

KsDComplex ComplexAdd(const KsDComplex& z, const KsDComplex& w) {
  return {z.re + w.re, z.im + w.im};
}

KsDComplex ComplexSubtract(const KsDComplex& z, const KsDComplex& w) {
  return {z.re - w.re, z.im - w.im};
}

void ComplexAddInPlace(KsDComplex& z, const KsDComplex& w) {
  z.re += w.re;
  z.im += w.im;
}

void ComplexSubtractInPlace(KsDComplex& z, const KsDComplex& w) {
  z.re -= w.re;
  z.im -= w.im;
}

KsDComplex ComplexAddParts(const KsDComplex& z, double a, double b) { return {z.re + a, z.im + b}; }

KsDComplex ComplexSubtractParts(const KsDComplex& z, double a, double b) {
  return {z.re - a, z.im - b};
}

void ComplexAddPartsInPlace(KsDComplex& z, double a, double b) {
  z.re += a;
  z.im += b;
}

KsDComplex ComplexMultiply(const KsDComplex& z, const KsDComplex& w) {
  return {z.re * w.re - z.im * w.im, z.im * w.re + z.re * w.im};
}

KsDComplex ComplexMultiplyRec(const KsDComplex& z, const KsDComplex& w) {
  return ComplexMultiply(z, w);
}

KsDComplex ComplexDivide(const KsDComplex& z, const KsDComplex& w) {
  const double k = 1.0 / (w.re * w.re + w.im * w.im);
  return {(z.re * w.re + z.im * w.im) * k, (z.im * w.re - z.re * w.im) * k};
}

KsDComplex ComplexDivideRec(const KsDComplex& z, const KsDComplex& w) {
  return ComplexDivide(z, w);
}

KsDComplex ComplexReciprocal(const KsDComplex& z) {
  const double s = z.re * z.re + z.im * z.im;
  return {z.re / s, -z.im / s};
}

KsDComplex ComplexReciprocalRec(const KsDComplex& z) {
  const double k = 1.0 / (z.re * z.re + z.im * z.im);
  return {z.re * k, -z.im * k};
}

KsDComplex ComplexScale(const KsDComplex& z, double x) { return {z.re * x, z.im * x}; }

void ComplexScaleInPlace(KsDComplex& z, double x) {
  z.re *= x;
  z.im *= x;
}

KsDComplex ComplexTimesJ(const KsDComplex& z, double x) { return {-z.im * x, z.re * x}; }

KsDComplex ComplexNegate(const KsDComplex& z) { return {-z.re, -z.im}; }

KsDComplex ComplexConjugate(const KsDComplex& z) { return {z.re, -z.im}; }

void ComplexConjugateInPlace(KsDComplex& z) { z.im = -z.im; }

double ComplexAbs(const KsDComplex& z) { return std::sqrt(z.re * z.re + z.im * z.im); }

double ComplexAbsSqr(const KsDComplex& z) { return z.re * z.re + z.im * z.im; }

double ComplexArg(const KsDComplex& z) { return std::atan2(z.im, z.re); }

bool ComplexEquals(const KsDComplex& z, const KsDComplex& w) {
  return z.re == w.re && z.im == w.im;
}

bool ComplexIsZero(const KsDComplex& z) { return z.re == 0.0 && z.im == 0.0; }

KsDComplex ComplexSquare(const KsDComplex& z) {
  return {z.re * z.re - z.im * z.im, 2.0 * z.re * z.im};
}

KsDComplex ComplexSqrt(const KsDComplex& z) {
  return ComplexFromPolar(std::sqrt(ComplexAbs(z)), ComplexArg(z) / 2.0);
}

KsDComplex ComplexPower(const KsDComplex& z, double x) {
  return ComplexFromPolar(std::pow(ComplexAbs(z), x), x * ComplexArg(z));
}

KsDComplex ComplexExp(const KsDComplex& z) {
  const double e = std::exp(z.re);
  return {e * std::cos(z.im), e * std::sin(z.im)};
}

KsDComplex ComplexRotate(const KsDComplex& z, double x) {
  return ComplexFromPolar(ComplexAbs(z), ComplexArg(z) - x);
}

KsDComplex ComplexAdvance(const KsDComplex& z, double x) {
  return ComplexFromPolar(ComplexAbs(z), ComplexArg(z) + x);
}

KsDComplex ComplexParallel(const KsDComplex& z, const KsDComplex& w) {
  return ComplexDivideRec(ComplexMultiplyRec(z, w), ComplexAdd(z, w));
}

KsDComplex ComplexCoshRec(const KsDComplex& z) {
  const double ep = std::exp(z.re);
  const double em = std::exp(-z.re);
  return {(ep + em) / 2.0 * std::cos(z.im), (ep - em) / 2.0 * std::sin(z.im)};
}

KsDComplex ComplexSinhRec(const KsDComplex& z) {
  const double ep = std::exp(z.re);
  const double em = std::exp(-z.re);
  return {(ep - em) / 2.0 * std::cos(z.im), (ep + em) / 2.0 * std::sin(z.im)};
}

KsDComplex ComplexTanhRec(const KsDComplex& z) {
  return ComplexDivide(ComplexSinhRec(z), ComplexCoshRec(z));
}

KsDComplex ComplexArcCosh(const KsDComplex& z) {
  const KsDComplex u =
      ComplexAdd(z, ComplexSqrt(ComplexAddParts(ComplexMultiply(z, z), -1.0, 0.0)));
  return {std::log(ComplexAbs(u)), ComplexArg(u)};
}

void SingleComplexZero(Complex& c) {
  c.re = 0.0f;
  c.im = 0.0f;
}

void SingleComplexMake(Complex& c, double a, double b) {
  c.re = static_cast<float>(a);
  c.im = static_cast<float>(b);
}

void SingleComplexAddTo(Complex& c, const Complex& d) {
  c.re = static_cast<float>(static_cast<double>(c.re) + d.re);
  c.im = static_cast<float>(static_cast<double>(c.im) + d.im);
}

void SingleComplexScale(Complex& c, double x) {
  c.re = static_cast<float>(c.re * x);
  c.im = static_cast<float>(c.im * x);
}

void SingleComplexNegate(Complex& c) {
  c.re = -c.re;
  c.im = -c.im;
}

void SingleComplexReciprocal(Complex& c) {
  const double re = c.re;
  const double im = c.im;
  const double s = re * re + im * im;
  c.re = static_cast<float>(re / s);
  c.im = static_cast<float>(-im / s);
}

void SingleComplexSqrt(Complex& c) {
  const KsDComplex r = ComplexSqrt({c.re, c.im});
  c.re = static_cast<float>(r.re);
  c.im = static_cast<float>(r.im);
}

void SingleComplexMultiply(Complex& c, const Complex& d, const Complex& e) {
  const double dr = d.re, di = d.im, er = e.re, ei = e.im;
  c.re = static_cast<float>(dr * er - di * ei);
  c.im = static_cast<float>(di * er + dr * ei);
}

void SingleComplexDivide(Complex& c, const Complex& d, const Complex& e) {
  const double dr = d.re, di = d.im, er = e.re, ei = e.im;
  const double s = er * er + ei * ei;
  c.re = static_cast<float>((dr * er + di * ei) / s);
  c.im = static_cast<float>((di * er - dr * ei) / s);
}

double SingleComplexAbs(const Complex& c) {
  const double re = c.re;
  const double im = c.im;
  return std::sqrt(re * re + im * im);
}
