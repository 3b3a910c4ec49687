// The body of a notice cut into the rows the notice page shows: plain text
// and web addresses, in their order, without the line breaks that only
// separated an address from the text around it.
#pragma once

#include <string>
#include <vector>

// The rows of the body. A row beginning with "http" is shown as a link; a
// row left empty by the trimming is dropped, since it would only add a blank
// line the text does not have.
std::vector<std::string> splitNoticeBody(const std::string& body);

// The text without one line break ("\r\n", "\r" or "\n") at its end, or at
// its start.
std::string removeTrailingLineBreak(const std::string& text);
std::string removeLeadingLineBreak(const std::string& text);
