// One-line windows opened with the case: window identity keys, the list of one-line window
// environments that is stored with the case (name, placement, zoom and 3D view of each open
// one-line), and the process-wide one-line settings. No one-line window exists yet; what opens
// windows goes through a host whose default opens nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TKsRecordReader;
class TKsRecordWriter;
class TPowerSystem;

// "FormType_name_text": the name with every character that is not an ASCII letter or digit
// replaced by "_", the text upper-cased, without folder and trimmed.
std::string BuildFormIdentityKey(const std::string& formType, const std::string& name, const std::string& text);
// The prefix up to the first "_", the name up to the next, the text after it (at most 256).
void SplitFormIdentityKey(const std::string& key, std::string& prefix, std::string& name, std::string& text);

struct TOnelineEnvironment {
  std::string onelinename;  // the display file name without folder
  float perwidth = 80, perheight = 80, perleft = 0, pertop = 0;
  float zoom = 100, zoomXLeft = 0, zoomYTop = 0;
  std::uint8_t DisplayIn3D = 0;
  double xobspos = 0, yobspos = 0, zobspos = 0, XYAngle = 0, ZAngle = 0;
  bool Maximized = false;

  void Store(TKsRecordWriter& w, std::int32_t version) const;
  void Load(TKsRecordReader& r, std::int32_t version);
};

// The program's environment list.
std::vector<TOnelineEnvironment>& OnelineEnvironmentList();
void FreeOnelineEnvironmentList();
std::int16_t CountOnelineEnvironments();
// The count and each environment, as the binary case file holds them; a read with a count of
// 0 keeps the list as it was, otherwise the read list replaces it.
void StoreOnelineEnvironments(TKsRecordWriter& w, std::int32_t version);
void LoadOnelineEnvironments(TKsRecordReader& r, std::int32_t version);

// The one-line display mode (a case open sets 10) and the counter that names new one-lines.
std::uint16_t& OnelineDisplayMode();
std::int32_t& NewOnelineCounter();

// The message shown for a display file whose format is not recognised.
void ShowUnrecognizedFormatMessage(const std::string& fileName);
// The support address that message names (a setting).
std::string& SupportContactAddress();
