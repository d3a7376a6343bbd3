// Streams handed in by the automation server stand in for files: each is copied into a
// temporary file and gets a stream number; wherever an auxiliary file is read by name, the
// number in angle brackets ("<3>") stands for that file. One holder exists for the program;
// every operation takes its lock, as automation calls arrive on other threads.
#pragma once

#include <mutex>
#include <string>
#include <vector>

class TStream;

class TLocalStreamHolder {
 public:
  TLocalStreamHolder() = default;
  // Deletes the temporary files still held.
  ~TLocalStreamHolder();
  TLocalStreamHolder(const TLocalStreamHolder&) = delete;
  TLocalStreamHolder& operator=(const TLocalStreamHolder&) = delete;

  // Copies the whole stream (from its start) into a new temporary file with a unique name and
  // returns its number: the first free slot, else a new one. Raises the platform's error when
  // no temporary file can be made.
  int AddStream(TStream& stream);
  // Deletes the stream's file and frees its slot; unknown numbers are ignored.
  void RemoveStream(int streamId);
  // The file a name stands for: "<n>" of a live stream gives its file; anything else comes
  // back trimmed.
  std::string GetRealFileName(const std::string& inFileName);
  void ClearAllStreams();
  // The folder temporary files go to (the system's, unless set).
  void SetTemporaryFolder(const std::string& folder);

 private:
  std::mutex lock_;
  std::vector<std::string> streams_;
  std::string folder_;
};

TLocalStreamHolder& LocalStreamHolder();
