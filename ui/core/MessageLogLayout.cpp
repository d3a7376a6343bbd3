#include "ui/core/MessageLogLayout.h"

namespace {

int Channel(TColor c, int shift) { return (c >> shift) & 0xFF; }

TColor Rgb(int r, int g, int b) { return static_cast<TColor>(r | (g << 8) | (b << 16)); }

constexpr TColor kGutter = 0xF0F0F0;

}  // namespace

TColor BlendColor(TColor a, TColor b) {
  int out[3];
  for (int k = 0; k < 3; ++k) {
    const int ca = Channel(a, 8 * k), cb = Channel(b, 8 * k);
    out[k] = ca + (128 * (cb - ca)) / 256;  // integer division truncates toward zero
  }
  return Rgb(out[0], out[1], out[2]);
}

TColor BracketPenColor(std::int32_t depth) {
  // White blended toward purple, blue, green and red; computed once.
  static const TColor kPens[4] = {BlendColor(0xFFFFFF, Rgb(128, 0, 128)), BlendColor(0xFFFFFF, Rgb(0, 0, 255)),
                                  BlendColor(0xFFFFFF, Rgb(0, 128, 0)), BlendColor(0xFFFFFF, Rgb(255, 0, 0))};
  const std::int32_t k = depth % 4;
  return kPens[k < 0 ? k + 4 : k];
}

std::int32_t LogRowHeight(std::int32_t defaultRowHeight, std::int32_t indent, std::int32_t prevIndent,
                          std::int32_t nextIndent) {
  const std::int32_t h = defaultRowHeight / 2;
  std::int32_t height = defaultRowHeight;
  if (prevIndent < indent) height += (indent - prevIndent) * h;
  if (nextIndent < indent) height += (indent - nextIndent) * h;
  return height;
}

TLogRowLayout ComputeLogRowLayout(const TRect& R, std::int32_t drh, std::int32_t L, std::int32_t P,
                                  std::int32_t N) {
  const std::int32_t h = drh / 2;
  TLogRowLayout out;
  out.Height = LogRowHeight(drh, L, P, N);
  out.TextTop = R.Top + (P < L ? (L - P) * h : 0);
  out.TextLeft = R.Left + L * h + 3;
  const std::int32_t band = L * h;
  if (band >= 1) out.Bands.push_back({{R.Right - band, R.Top, R.Right, R.Bottom}, true});
  if (P < L) out.Bands.push_back({{R.Left, R.Top, R.Right - band, R.Top + (L - P) * h}, P == 0});
  if (N < L) out.Bands.push_back({{R.Left, R.Bottom - ((L - N) * h + 1), R.Right - band, R.Bottom}, N == 0});
  if (band >= 1) out.Bands.push_back({{R.Left, R.Top, R.Left + band, R.Bottom}, true});

  const std::int32_t yM = out.TextTop + drh / 2;
  for (std::int32_t i = L; i >= 1; --i) {
    const std::int32_t xL = R.Left + i * h - h / 2;
    const std::int32_t xR = R.Right - (i * h - h / 2);
    if (P < i) {
      const std::int32_t yT = R.Top + (i - P) * h - h / 2;
      out.Lines.push_back({i, {{xR, yM}, {xR, yT}, {xL, yT}, {xL, yM}}});
    } else {
      out.Lines.push_back({i, {{xL, R.Top}, {xL, yM}}});
      out.Lines.push_back({i, {{xR, R.Top}, {xR, yM}}});
    }
    if (N < i) {
      const std::int32_t yB = R.Bottom - ((i - N) * h - h / 2) - 1;
      out.Lines.push_back({i, {{xR, yM - 1}, {xR, yB}, {xL, yB}, {xL, yM - 1}}});
    } else {
      out.Lines.push_back({i, {{xL, R.Bottom - 1}, {xL, yM - 1}}});
      out.Lines.push_back({i, {{xR, R.Bottom - 1}, {xR, yM - 1}}});
    }
  }
  return out;
}

TLogRowColors ComputeLogRowColors(bool enabled, bool selected, TColor lineColor, TColor fillColor,
                                  const TLogSystemColors& sys) {
  TLogRowColors c;
  if (selected) {
    c.Text = sys.HighlightText;
    c.Background = enabled ? sys.Highlight : Rgb(192, 192, 192);
  } else {
    c.Text = enabled ? lineColor : Rgb(128, 128, 128);
    c.Background = sys.Window;
  }
  const TColor B = c.Background;
  c.Gutter = selected ? BlendColor(kGutter, B) : kGutter;
  if (fillColor >= 0) c.Background = BlendColor(fillColor, B);
  return c;
}
