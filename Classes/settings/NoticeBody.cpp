#include "settings/NoticeBody.h"

#include "utils/PELinkUtils.h"

std::string removeTrailingLineBreak(const std::string& text) {
  if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0)
    return text.substr(0, text.size() - 2);
  if (!text.empty() && (text.back() == '\r' || text.back() == '\n')) return text.substr(0, text.size() - 1);
  return text;
}

std::string removeLeadingLineBreak(const std::string& text) {
  if (text.compare(0, 2, "\r\n") == 0) return text.substr(2);
  if (!text.empty() && (text.front() == '\r' || text.front() == '\n')) return text.substr(1);
  return text;
}

std::vector<std::string> splitNoticeBody(const std::string& body) {
  const std::vector<std::string> pieces = splitUrls(body);
  std::vector<std::string> rows;
  for (size_t i = 0; i < pieces.size(); ++i) {
    std::string piece = pieces[i];
    // Each piece loses the line break that separates it from the next piece
    // and the one that separates it from the previous piece.
    if (i + 1 < pieces.size() || pieces.size() == 1) piece = removeTrailingLineBreak(piece);
    if (i > 0) piece = removeLeadingLineBreak(piece);
    if (!piece.empty()) rows.push_back(std::move(piece));
  }
  return rows;
}
