#include "foundation/math/SmallHelpers.h"

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <netdb.h>
#include <numbers>
#include <thread>
#include <unistd.h>
#include <vector>

#include "foundation/numtext/DateTimeText.h"
#include "foundation/numtext/NumberFormat.h"
#include "foundation/numtext/NumberParse.h"
#include "platform/Counters.h"
#include "platform/MainQueue.h"
#include "platform/Random.h"
#include "platform/Threads.h"

namespace fs = std::filesystem;

double ComplexTimesConjugateParts(double ar, double ai, double br, double bi, double& imaginary,
                                  double& real) {
  real = ar * br + ai * bi;
  imaginary = ai * br - ar * bi;
  return real;
}

double ComplexTimesConjugate(const KsDComplex& a, const KsDComplex& b, double& imaginary, double& real) {
  return ComplexTimesConjugateParts(a.re, a.im, b.re, b.im, imaginary, real);
}

void ComplexMulRotation(const KsDComplex& z, double s, double c, KsDComplex& result) {
  const double re = z.re * c + z.im * s, im = z.im * c - z.re * s;
  result.re = re;
  result.im = im;
}

double GaussianRandom(double sigma) {
  double u1, u2;
  do u1 = Random(); while (u1 == 0);
  do u2 = Random(); while (u2 == 0);
  return std::sqrt(-2 * std::log(u1)) * std::cos(2 * std::numbers::pi * u2) * sigma;
}

float PointToRectangleDistance(float x1, float y2, float x2, float y1, float px, float py) {
  const float gx = px < x1 ? x1 - px : (px > x2 ? px - x2 : 0.0f);
  const float gy = py < y1 ? y1 - py : (py > y2 ? py - y2 : 0.0f);
  return std::sqrt(gx * gx + gy * gy);
}

TColor DefaultPlotColor(int index) {
  static constexpr TColor kColors[17] = {0xFFFF,   0xFF00,   0xFFFF00, 0xFF,     0xFF00FF, 0x80,
                                         0x8080,   0x800080, 0x8000,   0xFF0000, 0x800000, 0,
                                         0x808080, 0x808080, 0x808000, 0xC0C0C0, 0xC0C0C0};
  return kColors[((index % 17) + 17) % 17];
}

void SetSignedStatus(bool on, int& n) {
  if (on)
    n = n == -1 ? 0 : std::abs(n);
  else
    n = n == 0 ? -1 : -std::abs(n);
}

void ToggleSignedStatus(int& n) {
  if (n == 0)
    n = -1;
  else if (n == -1)
    n = 0;
  else
    n = -n;
}

void SetSignedStatusFromText(const std::string& text, int& n) {
  std::size_t i = 0;
  while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ') ++i;
  if (i < text.size() && (text[i] == 'N' || text[i] == 'n')) {
    SetSignedStatus(false, n);
    return;
  }
  n = StrToIntDefault(text, n);
}

void WaitUntilPerformanceCount(std::int64_t target, int milliseconds) {
  while (QueryPerformanceCounter() < target) {
    std::this_thread::sleep_for(std::chrono::milliseconds(std::max(milliseconds, 0)));
    if (IsMainThread()) ProcessMainQueue();
  }
}

bool TryTextToDateTime(const std::string& text, TDateTime& value) {
  if (TryStrToDateTime(text, value)) return true;
  value = -693594;
  return false;
}

std::string DateTimeToMDYHM(TDateTime dt) {
  const detail::TDateParts p = detail::DecodeDateTime(dt);
  return IntToStrZeroPad(p.month, 2) + "/" + IntToStrZeroPad(p.day, 2) + "/" +
         IntToStrZeroPad(p.year, 4) + " " + IntToStrZeroPad(p.hour, 2) + ":" +
         IntToStrZeroPad(p.minute, 2);
}

std::string ComputerName() {
  char buf[257] = {};
  if (gethostname(buf, sizeof buf - 1) != 0) return "";
  return buf;
}

std::string LocalIPAddresses() {
  const std::string host = ComputerName();
  addrinfo hints{};
  hints.ai_family = AF_INET;
  addrinfo* res = nullptr;
  if (host.empty() || getaddrinfo(host.c_str(), nullptr, &hints, &res) != 0 || !res)
    return "Error Getting Address";
  std::string out;
  std::vector<std::string> seen;
  for (addrinfo* a = res; a; a = a->ai_next) {
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr, text, sizeof text);
    if (std::find(seen.begin(), seen.end(), text) != seen.end()) continue;  // one per socket type
    seen.emplace_back(text);
    if (!out.empty()) out += ", ";
    out += text;
  }
  freeaddrinfo(res);
  return out;
}

void FitWindowOnDesktop(int width, int height, int& left, int& top, float scale, const TRect& desktop) {
  if (scale > 1) scale /= 100;
  const int w = static_cast<int>(std::nearbyint(scale * width));
  const int h = static_cast<int>(std::nearbyint(scale * height));
  if (left + w > desktop.Right) left = desktop.Right - w;
  if (left < desktop.Left) left = desktop.Left;
  if (top + h > desktop.Bottom) top = desktop.Bottom - h;
  if (top < desktop.Top) top = desktop.Top;
}

bool RotateNumberedFiles(const std::string& fileName, int keep) {
  const fs::path path(fileName);
  const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
  const std::string ext = path.extension().string();
  const std::string base = path.stem().string();
  // Only base+ext (number 0) and base_N+ext belong to the history; other files that merely
  // start with the base name are left alone.
  std::vector<std::pair<long long, fs::path>> history;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.size() < base.size() + ext.size() || name.compare(0, base.size(), base) != 0 ||
        name.compare(name.size() - ext.size(), ext.size(), ext) != 0)
      continue;
    const std::string middle = name.substr(base.size(), name.size() - base.size() - ext.size());
    if (middle.empty()) {
      history.emplace_back(0, entry.path());
    } else if (middle.size() > 1 && middle.size() <= 10 && middle[0] == '_' &&
               std::all_of(middle.begin() + 1, middle.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      history.emplace_back(std::stoll(middle.substr(1)), entry.path());
    }
  }
  std::sort(history.begin(), history.end());  // by number: "_10" after "_2"
  bool ok = true;
  while (static_cast<int>(history.size()) > std::max(keep, 0)) {
    if (!fs::remove(history.back().second, ec)) ok = false;
    history.pop_back();
  }
  for (int k = static_cast<int>(history.size()) - 1; k >= 0; --k) {
    const fs::path target = dir / (base + "_" + std::to_string(k + 1) + ext);
    if (history[k].second == target) continue;
    if (fs::exists(target, ec)) {
      ok = false;
      continue;
    }
    fs::rename(history[k].second, target, ec);
    if (ec) ok = false;
  }
  return ok;
}
