// The case's dated comments, kept in order of date and user so that a comment is found by
// its two key fields with a binary search, and stored in the binary case file's header.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "objects/core/KsObject.h"

class TStream;

// Seen by the field-access protocol as "CaseComment": its text (editable at level 1000), its
// user and date-time (the two key fields).
class TKsCaseComment : public TKsObject {
  KS_CLASS(TKsCaseComment, TKsObject)

 public:
  TKsCaseComment() = default;
  TKsCaseComment(double dateTime, std::string user, std::string comment)
      : DateTime(dateTime), User(std::move(user)), Comment(std::move(comment)) {}
  // One comment record; strings in the form of the file version.
  static TKsOwned<TKsCaseComment> Load(TStream& s, std::int32_t version);
  void Store(TStream& s, std::int32_t version) const;
  int EnterAuthorityLevel(TSGFieldType field, std::int32_t location) const override;

  const std::string& getComment() const { return Comment; }
  void setComment(const std::string& text) { Comment = text; }
  const std::string& getUser() const { return User; }

  double DateTime = 0;  // days since 30 December 1899
  std::string User;
  std::string Comment;
};

// Date-times equal to the millisecond, then users with a to z folded: -1, 0 or +1.
int CompareCaseComments(const TKsCaseComment& a, const TKsCaseComment& b);

class TKsCaseCommentList {
 public:
  TKsCaseCommentList() = default;
  // The list block. Comments dated on or before 4 January 1900 are dropped; the rest are
  // put in key order, so that searches find them even when a file stored them out of order.
  static std::unique_ptr<TKsCaseCommentList> Load(TStream& s, std::int32_t version);
  void Store(TStream& s, std::int32_t version) const;

  // The match or null; index is the match's position or where the keys would be inserted.
  TKsCaseComment* BinarySearchFor(double dateTime, const std::string& user, std::int32_t& index);
  TKsCaseComment* InsertNewCommentAtIndex(std::int32_t index, double dateTime, const std::string& user,
                                          const std::string& comment);

  std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
  TKsCaseComment& operator[](std::int32_t i) { return *items_[static_cast<std::size_t>(i)]; }
  const TKsCaseComment& operator[](std::int32_t i) const { return *items_[static_cast<std::size_t>(i)]; }

 private:
  std::vector<TKsOwned<TKsCaseComment>> items_;
  TKsCaseComment search_;  // the key of searches, so that a search allocates nothing
};
