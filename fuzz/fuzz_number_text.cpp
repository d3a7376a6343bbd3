// Number, date, time and angle texts as users type them and files hold them; each value read
// is written back through the formatters with a width and decimals from the input.
#include <cmath>
#include <cstdint>
#include <string>

#include "foundation/numtext/DateTimeText.h"
#include "foundation/math/MapProjections.h"
#include "foundation/numtext/NumberFormat.h"
#include "foundation/numtext/NumberParse.h"
#include "foundation/math/SmallHelpers.h"
#include "fuzz/FuzzSupport.h"
#include "platform/Locale.h"
#include "platform/StrUtils.h"

namespace {

void FormatBack(double x, int width, int decimals) {
  FloatToStrWidth(x, width, decimals);
  FloatToStrWidthUS(x, width, decimals);
  FloatToStrFixedPrecision(x, width, decimals);
  FloatToStrFitWidth(x, width, decimals, (width & 1) != 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ksfuzz::TInput in(data, size);
  const std::uint8_t which = in.Byte();
  const int width = in.Byte() % 40 - 2;     // -2 .. 37
  const int decimals = in.Byte() % 20 - 2;  // -2 .. 17
  const std::string text = in.RestText();
  try {
    switch (which % 8) {
      case 0: {
        bool ok = false;
        FormatBack(StrToFloatDefOk(text, 0, ok), width, decimals);
        FormatBack(StrToFloatDefault(RemoveThousandSeparators(text), 1), width, decimals);
        FormatBack(StrToFloatImpliedDecimals(text, decimals < 0 ? 0 : decimals), width, decimals);
        break;
      }
      case 1:
        IntToStrWidth(StrToIntDefault(text, -1), width);
        IntToStrZeroPad(StrToIntDefault2(text, -1), width);
        StrToWordDefault(text, 7);
        StrToByteDefault(text, 7);
        TextToBoolean(text);
        {
          int status = width;
          SetSignedStatusFromText(text, status);
        }
        ExtractNumberText(text, (width & 1) != 0);
        break;
      case 2: {
        double re = 0, im = 0;
        TextToComplex(text, re, im);
        ComplexToText(re, im, width, decimals);
        break;
      }
      case 3: {
        double seconds = 0;
        if (ParseTimeOfDay(text, seconds, (width & 1) != 0) && std::isfinite(seconds))
          TimeOfDayToText(seconds, decimals < 0 ? 0 : decimals % 7, true, (width & 2) != 0, false);
        HalfLastDigitMicroseconds(text);
        break;
      }
      case 4: {
        TDateTime dt = 0;
        const TFormatSettings& fs = UserFormatSettings();
        if (TryStrToDateTime(text, dt, fs) && std::isfinite(dt))
          FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", dt);
        if (TryStrToDate(text, dt, fs) && std::isfinite(dt)) FormatDateTime("ddddd", dt);
        if (TryStrToTime(text, dt, fs) && std::isfinite(dt)) FormatDateTime("tt", dt);
        break;
      }
      case 5:
        Text8ToDate(text);
        TextToDateSkipPrefix(text);
        break;
      case 6: {
        // A date-time pattern is text too: it is read for every letter it holds.
        const double day = (width + 2) * 1000.0 + (decimals + 2) / 20.0;
        FormatDateTime(text, day);
        break;
      }
      default: {
        double lat = 0, lon = 0;
        std::string back;
        if (ParseLatitudeText(text, (width & 1) != 0, lat))
          LatitudeToText(lat, (width & 2) != 0, back, width, decimals);
        if (ParseLongitudeText(text, (width & 1) != 0, lon))
          LongitudeToText(lon, (width & 2) != 0, back, width, decimals);
        break;
      }
    }
  } catch (const Exception&) {
    // Readers that raise (the strict conversions) refuse with their conversion error.
  }
  return 0;
}
